/*
 * Holds the common part of the battle result screens: it builds their widget tree, finds the parts
 * again by name, keeps the video button in step with the ad service and leads on to the next
 * battle. A showing runs from OpenScreen through the animation's StartRoll event and the roller's
 * RollFinish to CloseScreen, with the virtual handlers supplying what differs per screen. The
 * animator is switched on at both ends because the screens turn it off once the roll is done.
 * DescribeState reads the screens through the hub and reports the one that is up.
 */
#include "hub/BattleResultPanel.h"

#include "battle/BattleTable.h"
#include "core/UiBuilder.h"
#include "core/UiParts.h"
#include "hub/BattleLosePanel.h"
#include "hub/BattleWinBossPanel.h"
#include "hub/BattleWinPanel.h"
#include "hub/BossRoller.h"
#include "hub/GamingPanel.h"
#include "hub/GamingPanelResultScore.h"
#include "hub/MainUI.h"
#include "hub/ScalerRoller.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "services/AdManager.h"

#include <nlohmann/json.hpp>

namespace Vantor {

namespace {

using platform::Color;
using platform::GameObject;

const Color kBackdrop{0.02f, 0.04f, 0.10f, 0.62f};
const Color kGlow = Color::FromRgb(0xfff0a0, 0.55f);

}  // namespace

// The Refs are left empty rather than copied, since they would point into the source screen's
// widgets. mClosing and mVideoUsed start false as well, whatever state the source is in.
BattleResultPanel::BattleResultPanel(const BattleResultPanel& other)
    : BasePanel(other), mVideoFalseColor(other.mVideoFalseColor) {}

// ---------------------------------------------------------------------------------------------------------
// Building

GameObject& BattleResultPanel::BuildScreen(platform::Transform& canvas, const std::string& name,
                                           const std::string& title, Color title_color,
                                           const std::string& video_label) {
    // The names given here are a contract with Awake, which looks the parts up by the same paths,
    // such as "VideoBut/PlayIcon". Renaming or moving a widget means changing both places.
    GameObject& panel = UiBuilder::Stretch(canvas, name);
    panel.AddComponent<platform::Animator>().SetController(kController);
    platform::Transform& root = panel.transform();

    // The dim stops under the HUD's top band, so that the score and its multiplication stay in view. It
    // takes the taps: nothing behind a result screen is pressed through it.
    UiBuilder::Image(root, "Backdrop", "ui/white", {0.5f, 0.5f}, {0, -210}, {1080, 1500}, kBackdrop);
    UiBuilder::Decor(root, "Glow", "ui/glow", {0.5f, 1.0f}, {0, -480}, {1000, 420}, kGlow);
    UiBuilder::Label(root, "Title", title, {0.5f, 1.0f}, {0, -480}, {1000, 170}, 120, true, title_color);

    // The reward line sits where the reel stands: the reel covers it while it rolls and hides when done.
    GameObject& reward = UiBuilder::Widget(root, "Reward", {0.5f, 0.5f}, {0, -30}, {640, 160});
    UiBuilder::Decor(reward.transform(), "Coin", "ui/coin", {0.5f, 0.5f}, {-190, 0}, {130, 130},
                     Color::white());
    UiBuilder::Label(reward.transform(), "RewardText", "", {0.5f, 0.5f}, {70, 0}, {420, 160}, 130, true,
                     Color::FromRgb(0xffd54a));

    // The reel window; the roller builds its frame and reels into it.
    UiBuilder::Widget(root, "Window", {0.5f, 0.5f}, {0, -30}, {640, 520});

    platform::Button& video = UiBuilder::Button(root, "VideoBut", "ui/button_blue", "", {0.5f, 0.5f},
                                                {0, -520}, {520, 150}, Color::white());
    UiBuilder::Decor(video.transform(), "PlayIcon", "ui/icon_play", {0.5f, 0.5f}, {-185, 0}, {80, 80},
                     Color::white());
    UiBuilder::Decor(video.transform(), "CoinIcon", "ui/coin", {0.5f, 0.5f}, {-105, 0}, {76, 76},
                     Color::white());
    UiBuilder::Label(video.transform(), "Text", video_label, {0.5f, 0.5f}, {80, 0}, {260, 150}, 76);
    UiBuilder::Decor(video.transform(), "WaitingCircle", "ui/spinner", {0.5f, 0.5f}, {205, 0}, {76, 76},
                     Color::white());

    UiBuilder::Button(root, "NextBut", "ui/button_green", "NEXT", {0.5f, 0.5f}, {0, -700}, {400, 130},
                      Color::white());
    return panel;
}

// Derived screens call this first in their own Awake and then use what it found, as
// BattleLosePanel does with mScalerRoller. A part that is not found leaves its Ref empty, which is
// why the methods below test each one before use.
void BattleResultPanel::Awake() {
    BasePanel::Awake();
    const GameObject& root = gameObject();
    mAnimator = root.GetComponent<platform::Animator>();
    mButtonNext = UiParts::Child(root, "NextBut");
    mButtonVideo = UiParts::Child(root, "VideoBut");
    mVideoButton = UiParts::ChildComponent<platform::Button>(root, "VideoBut");
    mVideoPlayIcon = UiParts::ChildComponent<platform::Image>(root, "VideoBut/PlayIcon");
    mVideoCoinIcon = UiParts::ChildComponent<platform::Image>(root, "VideoBut/CoinIcon");
    mVideoText = UiParts::ChildComponent<platform::Text>(root, "VideoBut/Text");
    mVideoWaitingCircle = UiParts::Child(root, "VideoBut/WaitingCircle");
    mRewardText = UiParts::ChildComponent<platform::Text>(root, "Reward/RewardText");
    GameOverText = UiParts::ChildComponent<platform::Text>(root, "Title");
    mScalerRoller = UiParts::ChildComponent<ScalerRoller>(root, "Window/Roller");

    // The click handlers are virtual, so this one wiring reaches whichever screen the object
    // really is.
    if (platform::Button* next = UiParts::ChildComponent<platform::Button>(root, "NextBut"))
        next->onClick().AddListener([this] { OnClickNext(); }, this);
    if (platform::Button* video = mVideoButton.get())
        video->onClick().AddListener([this] { OnClickVideo(); }, this);
    // The roller is started by the animation and not by a timer here: the event name must match
    // the one in the animation, or the roll never begins and the buttons stay hidden.
    if (platform::Animator* animator = mAnimator.get())
        animator->AddEventHandler("StartRoll", *this, [this] { StartRoll(); });
}

void BattleResultPanel::Update() {
    RefreshVideoButton();
}

void BattleResultPanel::RefreshVideoButton() {
    // Read once, so that the clickable state, the waiting circle and the three tints agree within
    // a frame. The circle is the inverse of the others: it shows only while no video is ready.
    const bool ready = HaveRewardVideo();
    if (platform::Button* button = mVideoButton.get()) button->SetInteractable(ready);
    if (GameObject* circle = mVideoWaitingCircle.get()) circle->SetActive(!ready);
    const Color tint = ready ? Color::white() : mVideoFalseColor;
    if (platform::Text* text = mVideoText.get()) text->SetColor(tint);
    if (platform::Image* icon = mVideoCoinIcon.get()) icon->SetColor(tint);
    if (platform::Image* icon = mVideoPlayIcon.get()) icon->SetColor(tint);
}

// ---------------------------------------------------------------------------------------------------------
// Buttons, video and the way on

void BattleResultPanel::ShowButtons(bool next, bool video) {
    if (GameObject* go = mButtonNext.get()) go->SetActive(next);
    if (GameObject* go = mButtonVideo.get()) go->SetActive(video);
    // The look is right on the first frame the button shows.
    if (video) RefreshVideoButton();
}

bool BattleResultPanel::IsNextShown() const {
    return UiParts::IsActive(mButtonNext);
}

bool BattleResultPanel::IsVideoShown() const {
    return UiParts::IsActive(mButtonVideo);
}

bool BattleResultPanel::HaveRewardVideo() {
    const AdManager* ads = AdManager::mInstance;
    // The purpose must be the one ShowRewardVideo asks for, else the button could light up for a
    // video that the request does not get.
    return ads && ads->HaveRewardVideo(AdPurpose::For_WhatEver);
}

void BattleResultPanel::ShowRewardVideo(std::function<void()> on_success) {
    // Without the service the callback is dropped and never runs, so no reward is given.
    if (AdManager* ads = AdManager::mInstance)
        ads->ShowRewardVideo(AdPurpose::For_WhatEver, std::move(on_success));
}

void BattleResultPanel::PlayResultSound(bool win, const platform::Transform& at) {
    AudioManager* audio = AudioManager::mInstance;
    if (!audio) return;
    audio->PlayAudio(win ? audio->mWinCip : audio->mLoseClip, at.position());
}

void BattleResultPanel::OpenScreen() {
    mClosing = false;
    mVideoUsed = false;
    ShowPanel();
    // RollFinish left the animator off at the end of the last showing. Without this the show
    // animation would not play when the screen opens again, and its StartRoll event would not
    // come.
    if (platform::Animator* animator = mAnimator.get()) animator->SetEnabled(true);
    // The buttons wait for the roll: Next before the payout would leave the battle unpaid, a video before
    // it would triple a score that the roll then multiplies again.
    ShowButtons(false, false);
    ShowReward(false);
    // Each link from the HUD to its display's animator may be empty; the screen then opens without
    // it.
    if (GamingPanel* hud = GamingPanel::Current())
        if (GamingPanelResultScore* display = hud->mGamingPanelResultScore.get())
            if (platform::Animator* animator = display->mAnimator.get()) animator->SetEnabled(true);
}

void BattleResultPanel::ShowReward(bool paid) {
    platform::Text* text = mRewardText.get();
    if (!text) return;
    const BattleTable* table = BattleTable::mInstance;
    // The condition groups as (paid && table), so an unpaid screen and a missing table both give
    // an empty text, which also clears the amount of the last showing. A score of 45 reads "+45".
    text->SetText(paid && table ? "+" + std::to_string(table->mScore) : std::string());
}

void BattleResultPanel::HideBackButton() {
    if (GamingPanel* hud = GamingPanel::Current())
        if (GameObject* back = hud->mBackButton.get()) back->SetActive(false);
}

void BattleResultPanel::FlyCoins() {
    if (MainUI* hub = MainUI::mInstance)
        if (platform::Animator* coins = hub->GetGoldAnimation.get()) coins->SetTrigger("1");
}

void BattleResultPanel::CloseScreen() {
    // Set before the hiding starts, so that a second tap on Next or a late RollFinish during the
    // animation is ignored.
    mClosing = true;
    ShowButtons(false, false);
    // The hide animation needs the animator that RollFinish switched off.
    if (platform::Animator* animator = mAnimator.get()) animator->SetEnabled(true);
    HidePanel();
}

void BattleResultPanel::PlayNextAfter(float delay) {
    MainUI* hub = MainUI::mInstance;
    // Without a hub there is no next battle to start and nothing to link the delay to.
    if (!hub) return;
    if (delay <= 0) {
        PlayNext();
        return;
    }
    // Linked to the hub, not to this screen: the screen deactivates when its hiding ends.
    platform::Tween::DelayedCall(delay, [] {
        // The hub is looked up again when the delay ends; the lambda captures nothing, so it does
        // not depend on this screen either.
        if (MainUI* main = MainUI::mInstance) main->NextBattle(-1);
    }).SetLink(*hub);
}

void BattleResultPanel::PlayNext() {
    if (MainUI* hub = MainUI::mInstance) hub->NextBattle(-1);
}

std::string BattleResultPanel::ProgressEvent(const std::string& prefix, int level) {
    // Levels 1 to 10 are sent one by one: level 7 with "FAIL_" gives "FAIL_7".
    if (level <= 10) return prefix + std::to_string(level);
    // This test comes before the ranges, so 11 to 19 and 23 give an empty string, and the range
    // checks see only multiples of ten. The upper bounds are inclusive: 50 gives "20-50", 60 gives
    // "60-100" and 210 gives "200+".
    if (level % 10 != 0) return {};
    if (level <= 50) return prefix + "20-50";
    if (level <= 100) return prefix + "60-100";
    if (level <= 200) return prefix + "110-200";
    return prefix + "200+";
}

// ---------------------------------------------------------------------------------------------------------
// Console

nlohmann::ordered_json BattleResultPanel::DescribeState() {
    using Json = nlohmann::ordered_json;
    const MainUI* hub = MainUI::mInstance;
    // The result is then a JSON null, not an object with empty fields.
    if (!hub) return nullptr;
    const BattleWinPanel* win = hub->mBattleWinPanel.get();
    const BattleLosePanel* lose = hub->mBattleLosePanel.get();
    const BattleWinBossPanel* boss = hub->mBattleWinBossPanel.get();
    // Taking the base class lets one lambda serve all three screens, and a null panel counts as
    // not shown.
    auto shown = [](const BattleResultPanel* panel) { return panel && panel->IsShown(); };
    auto text = [](const platform::Ref<platform::Text>& t) { return t ? t->text() : std::string(); };
    auto scaler = [](const ScalerRoller* roller) {
        // Both returns are spelled as Json because a lambda without a declared return type needs
        // them to match.
        if (!roller) return Json(nullptr);
        return Json{{"state", roller->IsRolling() ? "rolling" : "finished"},
                    {"mNumber", roller->mNumber},
                    {"mStartRollMoney", roller->mStartRollMoney},
                    {"paid", roller->paid()}};
    };

    // Stays null when no screen is up; "next" and "video" are then false, and "headline" and
    // "roller" are left out. The screens are tested in the order win, lose, boss, and the first
    // one shown is reported.
    const BattleResultPanel* panel = nullptr;
    Json j;
    if (shown(win)) {
        panel = win;
        j["screen"] = "win";
        j["headline"] = text(win->GameOverText);
        j["roller"] = scaler(win->mScalerRoller.get());
    } else if (shown(lose)) {
        panel = lose;
        j["screen"] = "lose";
        j["headline"] = text(lose->GameOverText);
        j["roller"] = scaler(lose->mScalerRoller.get());
    } else if (shown(boss)) {
        panel = boss;
        j["screen"] = "boss";
        // The boss screen's title is fixed when it is built, so there is no headline to report.
        j["headline"] = nullptr;
        const BossRoller* roller = boss->mBossRoller.get();
        j["roller"] = roller ? Json{{"state", roller->IsRolling() ? "rolling" : "finished"},
                                    {"mRollTime", roller->mRollTime},
                                    {"mResultRobot", roller->mResultRobot},
                                    {"mStarResult", roller->mStarResult}}
                             : Json(nullptr);
    } else {
        j["screen"] = nullptr;
    }
    j["next"] = panel && panel->IsNextShown();
    j["video"] = panel && panel->IsVideoShown();
    // Reported whether or not a screen is up, since it depends on the ad service alone.
    j["videoReady"] = HaveRewardVideo();
    return j;
}

}  // namespace Vantor
