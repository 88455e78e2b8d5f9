/*
 * Builds and runs the main screen shown between battles. Build lays out the widgets by name, Awake
 * finds them again by the same names and wires the buttons, and Start does the first refresh and
 * resumes a saved speed bonus. UpdatePanelInfo is the common refresh, reading the save,
 * BattleTable and the roster. OnClickStart hands the screen over to the battle. The double-speed
 * state is shared by the bonus countdown, the switch and the permanent benefit, and becomes a time
 * scale only when a battle starts.
 */
#include "grid/MainPanel.h"

#include "battle/BattleManager.h"
#include "battle/BattleTable.h"
#include "battle/RobotTeam.h"
#include "config/ConfigManager.h"
#include "core/AccountConfig.h"
#include "core/UiBuilder.h"
#include "core/UiParts.h"
#include "grid/GoldPanel.h"
#include "grid/MainPanelVideoItem.h"
#include "grid/RobotGridManager.h"
#include "grid/RobotTeamManager.h"
#include "hub/GamingPanel.h"
#include "hub/MainUI.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/DateTime.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "services/AdManager.h"

#include <fmt/format.h>

#include <cmath>

namespace Vantor {

MainPanel* MainPanel::mInstance = nullptr;

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vector2;

const Color kBarColor = Color::FromRgb(0x10203f, 0.85f);
const Color kPillColor = Color::FromRgb(0x0b1730, 0.9f);
const Color kAllyColor = Color::FromRgb(0x4fc3ff);
const Color kEnemyColor = Color::FromRgb(0xff6a4d);
const Color kRoundButton = Color::FromRgb(0x2f6fd6);
const Color kGlow = Color::FromRgb(0xffe36b);

/// A round icon button of the side columns.
platform::Button& SideButton(platform::Transform& parent, const std::string& name, const std::string& sprite,
                             const std::string& label, Vector2 anchor, Vector2 position) {
    platform::Button& button =
        UiBuilder::Button(parent, name, "ui/button_round", "", anchor, position, {150, 150}, kRoundButton);
    UiBuilder::Decor(button.transform(), "Icon", sprite, {0.5f, 0.5f}, {0, 10}, {100, 100});
    UiBuilder::Label(button.transform(), "Text", label, {0.5f, 0.0f}, {0, 10}, {200, 50}, 40);
    return button;
}

// Wires a click when the object exists and has a Button, and otherwise does nothing, so a missing
// widget only loses its action. The owner goes along with the listener because the callers'
// lambdas capture a bare panel pointer.
void OnClick(GameObject* object, std::function<void()> action, const platform::Component& owner) {
    if (platform::Button* button = object ? object->GetComponent<platform::Button>() : nullptr)
        button->onClick().AddListener(std::move(action), &owner);
}

// The running table wins over the saved level; the save is used only while no table exists, and a
// save without a level counts as 1.
int CurrentLevel() {
    return BattleTable::mInstance ? BattleTable::mInstance->mLevel
                                  : AccountConfig::GetInt(AccountConfig::kLevel, 1);
}

}  // namespace

// Copies the sprites and the speed and timer values only. Widget references are left at their
// defaults, because they would point at the other panel's children; Awake looks up the copy's own.
MainPanel::MainPanel(const MainPanel& other)
    : ComponentT(other),
      mSpeed1xSprite(other.mSpeed1xSprite),
      mSpeed2xSprite(other.mSpeed2xSprite),
      mIs2XSpeed(other.mIs2XSpeed),
      second(other.second),
      mSixBtnTime(other.mSixBtnTime) {}

// Object names and nesting here form a contract with Awake, which finds every widget by path, such
// as "TopBar/GoldArea/GoldText". Renaming or moving one here without changing the path there
// leaves its reference empty, and the null checks then skip it silently.
MainPanel& MainPanel::Build(platform::Transform& canvas) {
    GameObject& panel = UiBuilder::Stretch(canvas, "MainPanel");
    platform::Transform& root = panel.transform();

    // Bottom first: later siblings draw on top.
    UiBuilder::Decor(root, "BannerSpace", "ui/bar_bottom", {0.5f, 0.0f}, {0, 190}, {1080, 380}, kBarColor);
    MainPanelVideoItem::Build(root, "BuyTeam", MainPanelVideoItemType::team, {0.5f, 0.0f}, {-265, 190});
    MainPanelVideoItem::Build(root, "BuyGrid", MainPanelVideoItemType::grid, {0.5f, 0.0f}, {265, 190});

    platform::Image& ring =
        UiBuilder::Image(root, "BattleBuilderImage", "ui/ring", {0.5f, 0.0f}, {0, 460}, {640, 220}, kGlow);
    ring.SetRaycastTarget(false);
    ring.gameObject().SetActive(false);
    UiBuilder::Button(root, "StartBut", "ui/button_green", "START", {0.5f, 0.0f}, {0, 460}, {560, 160},
                      Color::white());

    // Top bar: gold (left), level (centre), settings (right).
    platform::Image& bar =
        UiBuilder::Image(root, "TopBar", "ui/bar_top", {0.5f, 1.0f}, {0, -90}, {1080, 180}, kBarColor);
    bar.SetRaycastTarget(false);
    platform::Image& gold_area = UiBuilder::Image(bar.transform(), "GoldArea", "ui/pill", {0.0f, 0.5f},
                                                  {215, 0}, {390, 110}, kPillColor);
    UiBuilder::Decor(gold_area.transform(), "Coin", "ui/coin", {0.0f, 0.5f}, {55, 0}, {90, 90});
    platform::Text& gold =
        UiBuilder::Label(gold_area.transform(), "GoldText", "0", {0.5f, 0.5f}, {0, 0}, {230, 100}, 60);
    gold.SetAlignment(platform::TextAnchor::MiddleLeft);
    UiBuilder::Button(gold_area.transform(), "GoldBut", "ui/button_plus", "+", {1.0f, 0.5f}, {-45, 0},
                      {80, 80}, Color::FromRgb(0x45c45a));
    UiBuilder::Label(bar.transform(), "LevelText", "Level 1", {0.5f, 0.5f}, {0, 0}, {400, 110}, 76);
    SideButton(bar.transform(), "SettingBut", "ui/icon_settings", "", {1.0f, 0.5f}, {-95, 0});

    // Both sides' unit counts under the bar.
    GameObject& counts = UiBuilder::Widget(root, "BlockNumber", {0.5f, 1.0f}, {0, -235}, {720, 90});
    UiBuilder::Label(counts.transform(), "AllyText", "0", {0.0f, 0.5f}, {150, 0}, {280, 90}, 64, true,
                     kAllyColor);
    UiBuilder::Label(counts.transform(), "VS", "VS", {0.5f, 0.5f}, {0, 0}, {140, 90}, 56);
    UiBuilder::Label(counts.transform(), "EnemyText", "0", {1.0f, 0.5f}, {-150, 0}, {280, 90}, 64, true,
                     kEnemyColor);

    // Side columns.
    SideButton(root, "ShopBut", "ui/icon_shop", "SHOP", {0.0f, 0.5f}, {100, 330});
    SideButton(root, "TalentBut", "ui/icon_talent", "TALENT", {0.0f, 0.5f}, {100, 140});
    GameObject& draw = UiBuilder::Widget(root, "DrawCard", {0.0f, 0.5f}, {100, -50}, {150, 150});
    draw.AddComponent<platform::Image>().SetSprite("ui/card_back");
    // The icon is a sibling of the card and not its child, so hiding the card does not hide it;
    // UpdatePanelInfo switches both.
    platform::Image& draw_icon =
        UiBuilder::Image(root, "DrawIcon", "ui/icon_cards", {0.0f, 0.5f}, {100, -50}, {90, 90});
    draw_icon.SetRaycastTarget(false);
    platform::Button& six =
        SideButton(root, "LevelSixBut", "ui/icon_level6", "LV 6", {1.0f, 0.5f}, {-100, 330});
    six.gameObject().AddComponent<platform::Animator>().SetController("ButtonPulse");
    // SpeedSwitch and SpeedVideo occupy the same spot, so only one should be visible at a time.
    // The switch starts out shown, and StartCountdown and Check2XSpeed swap them.
    SideButton(root, "SpeedSwitch", "ui/speed_1x", "SPEED", {1.0f, 0.5f}, {-100, 140});
    platform::Button& video = SideButton(root, "SpeedVideo", "ui/icon_play", "x2", {1.0f, 0.5f}, {-100, 140});
    video.gameObject().SetActive(false);
    platform::Text& countdown =
        UiBuilder::Label(root, "SpeedText", "02:00", {1.0f, 0.5f}, {-100, 30}, {200, 60}, 44);
    countdown.gameObject().SetActive(false);

    platform::Image& hand =
        UiBuilder::Image(root, "HandTeach", "ui/hand", {0.5f, 0.0f}, {170, 400}, {170, 170});
    hand.SetRaycastTarget(false);
    hand.gameObject().AddComponent<platform::Animator>().SetController("TeachHand");
    hand.gameObject().SetActive(false);

    // The component is added last so that its Awake finds the finished widget tree.
    return panel.AddComponent<MainPanel>();
}

void MainPanel::Awake() {
    BasePanel::Awake();
    // The newest panel takes over the shared pointer, and the earlier one is only reported, not
    // destroyed.
    if (mInstance && mInstance != this)
        platform::Log::Warning("MainPanel: a second main panel replaces the first");
    mInstance = this;

    const GameObject& root = gameObject();
    // Cleared before refilling, so the list holds just the items found under this object.
    mMainPanelVideoItemList.clear();
    for (const char* name : {"BuyTeam", "BuyGrid"})
        if (auto* item = UiParts::ChildComponent<MainPanelVideoItem>(root, name))
            mMainPanelVideoItemList.emplace_back(item);
    mGoldText = UiParts::ChildComponent<platform::Text>(root, "TopBar/GoldArea/GoldText");
    mLevelText = UiParts::ChildComponent<platform::Text>(root, "TopBar/LevelText");
    mAllyText = UiParts::ChildComponent<platform::Text>(root, "BlockNumber/AllyText");
    mEnemyText = UiParts::ChildComponent<platform::Text>(root, "BlockNumber/EnemyText");
    mGoldArea = UiParts::Child(root, "TopBar/GoldArea");
    mBlockNumber = UiParts::Child(root, "BlockNumber");
    mShopBut = UiParts::Child(root, "ShopBut");
    mTalentBut = UiParts::Child(root, "TalentBut");
    mSettingBut = UiParts::Child(root, "TopBar/SettingBut");
    mDrawCard = UiParts::Child(root, "DrawCard");
    mDrawIcon = UiParts::Child(root, "DrawIcon");
    mBannerSpace = UiParts::Child(root, "BannerSpace");
    StartBut = UiParts::Child(root, "StartBut");
    BattleBuilderImage = UiParts::Child(root, "BattleBuilderImage");
    HandTeach = UiParts::Child(root, "HandTeach");
    mHandAnimator = HandTeach ? HandTeach->GetComponent<platform::Animator>() : nullptr;
    m2XSpeed = UiParts::Child(root, "SpeedSwitch");
    mSpeedSwitchImage = UiParts::ChildComponent<platform::Image>(root, "SpeedSwitch/Icon");
    m2XSpeed_Video = UiParts::Child(root, "SpeedVideo");
    m2XSpeedText = UiParts::ChildComponent<platform::Text>(root, "SpeedText");
    mUnLockSixBtn = UiParts::Child(root, "LevelSixBut");
    mLevelUpSixAni = mUnLockSixBtn ? mUnLockSixBtn->GetComponent<platform::Animator>() : nullptr;

    // Each listener is bound to this panel as owner. A button whose object was not found above is
    // passed as null and skipped by OnClick.
    OnClick(
        StartBut.get(), [this] { OnClickStart(); }, *this);
    OnClick(
        UiParts::Child(root, "TopBar/GoldArea/GoldBut"), [this] { OnClickGold(); }, *this);
    OnClick(
        mSettingBut.get(), [this] { OnClickSetting(); }, *this);
    OnClick(
        mShopBut.get(), [this] { OnClickShop(); }, *this);
    OnClick(
        mTalentBut.get(), [this] { OpenTalentPanel(); }, *this);
    OnClick(
        mUnLockSixBtn.get(), [this] { OpenLevelUpSixPanel(); }, *this);
    OnClick(
        m2XSpeed.get(), [this] { SwitchSpeed(); }, *this);
    OnClick(
        m2XSpeed_Video.get(), [this] { SpeedVideo(); }, *this);
}

void MainPanel::OnDestroy() {
    // Clears the pointer only if it is still this panel's, so destroying a replaced panel does not
    // unregister its successor.
    if (mInstance == this) mInstance = nullptr;
}

void MainPanel::Start() {
    // Shows current values first, then shifts the bottom bar by kNoBannerOffset. The shift is
    // relative to the present position, so running it twice would move the bar twice.
    UpdatePanelInfo();
    if (GameObject* banner = mBannerSpace.get()) {
        platform::RectTransform& rect = platform::RectTransform::Ensure(*banner);
        rect.SetAnchoredPosition(rect.anchoredPosition() - Vector2{0, kNoBannerOffset});
    }
    // The tutorial panel switches to its no-banner mask here once it exists.
    AccountConfig::SetInt(AccountConfig::kLaunchCount,
                          AccountConfig::GetInt(AccountConfig::kLaunchCount, 0) + 1);
    AccountConfig::SaveAccount();

    // Resumes a bonus that was still running when its start time was saved. An expired or
    // unreadable stamp gives 0 and leaves the speed controls as they were built.
    if (AccountConfig::HasKey(AccountConfig::k2XSpeedTime)) {
        const int left = RemainingBonusSeconds(AccountConfig::GetString(AccountConfig::k2XSpeedTime));
        if (left > 0) StartCountdown(left);
    }
}

void MainPanel::Update() {
    CheckLevelSixNudge();
}

// ---------------------------------------------------------------------------------------------------------
// Refresh

void MainPanel::UpdatePanelInfo() {
    // Redraws everything that depends on the save, the level or the roster. Each source may be
    // absent, in which case its texts keep their previous content. The refresh also resets the
    // time scale to 1, so calling it during a double-speed battle would slow that battle to
    // normal.
    for (const auto& ref : mMainPanelVideoItemList)
        if (MainPanelVideoItem* item = ref.get()) item->UpdateItemInfo();

    if (platform::Text* gold = mGoldText.get())
        gold->SetText(AccountConfig::GetString(AccountConfig::kMoney, "0"));
    // The label shows the table's mChapterLevel, whereas the unlock checks below use CurrentLevel.
    const BattleTable* table = BattleTable::mInstance;
    if (platform::Text* level = mLevelText.get(); level && table)
        level->SetText(fmt::format("Level {0}", table->mChapterLevel));

    if (const RobotTeamManager* roster = RobotTeamManager::mInstance) {
        if (platform::Text* enemy = mEnemyText.get())
            enemy->SetText(std::to_string(roster->GetEnemyNumber()));
        if (platform::Text* ally = mAllyText.get()) ally->SetText(std::to_string(roster->GetTeamNumber()));
    }

    const int level = CurrentLevel();
    UpdateSideButtons(level);
    // The card and its icon appear from level 50 on: hidden at 49, shown at 50.
    UiParts::SetShown(mDrawCard, level >= 50);
    UiParts::SetShown(mDrawIcon, level >= 50);

    if (platform::Text* text = mLevelText.get()) text->gameObject().SetActive(true);
    // The stage strip refreshes here once it exists.
    platform::Time::SetTimeScale(1);
}

void MainPanel::UpdateSideButtons(int level) {
    // An entry shows only while the panel it opens exists; the later issues bring them.
    const MainUI* hub = MainUI::mInstance;
    // Without a hub all four buttons are hidden. The shop has a level condition as well: it stays
    // hidden at level 10 and can appear from 11.
    UiParts::SetShown(mShopBut, level > 10 && hub && MainUI::Exists(hub->mShopPanel));
    UiParts::SetShown(mTalentBut, hub && MainUI::Exists(hub->mTalentPanel));
    UiParts::SetShown(mSettingBut, hub && MainUI::Exists(hub->mSettingPanel));
    UiParts::SetShown(mUnLockSixBtn, hub && MainUI::Exists(hub->mLevelUpSix));
}

void MainPanel::CheckLevelSixNudge() {
    // The timer runs only while the button is visible and keeps its remaining time while it is
    // hidden.
    if (!UiParts::IsActive(mUnLockSixBtn)) return;
    mSixBtnTime -= platform::Time::deltaTime();
    if (mSixBtnTime > 0) return;
    // Restarted before the team check, so a player without a matching team is checked again only
    // after a full interval, not every frame.
    mSixBtnTime = kSixNudgeSeconds;
    // Team 105 is enough at any level, while team 205 counts only from level 200. At level 150
    // with just team 205 the button does not pulse.
    if (OwnsTeam(105) || (CurrentLevel() >= 200 && OwnsTeam(205)))
        if (platform::Animator* animator = mLevelUpSixAni.get()) animator->SetTrigger("Show");
}

bool MainPanel::OwnsTeam(int team_id) {
    const RobotTeamManager* roster = RobotTeamManager::mInstance;
    if (!roster) return false;
    // Looks only at the teams in the battle list, not at the kinds the player has unlocked.
    // References that no longer resolve are skipped.
    for (const auto& ref : roster->mTeamInBattleList)
        if (const RobotTeam* team = ref.get(); team && team->mTeamID == team_id) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// Start

void MainPanel::OnClickStart() {
    // Takes the screen from the main panel to the battle: tutorial pointers off, teams to idle,
    // panel swapped for the battle HUD, battle started, grid disabled, speed applied. Every
    // manager is optional, so a scene without one skips that step and carries on.
    const int level = CurrentLevel();
    // At level 1 the attribution service is told "Level_detail" = "fight" once it exists.
    if (level == 2)
        if (MainUI* hub = MainUI::mInstance) hub->ShotPlayJc2();
    if (UiParts::IsActive(BattleBuilderImage)) {
        UiParts::SetShown(BattleBuilderImage, false);
        UiParts::SetShown(HandTeach, false);
    }

    RobotTeamManager* roster = RobotTeamManager::mInstance;
    if (roster) {
        for (const auto& ref : roster->mTeamInBattleList)
            if (RobotTeam* team = ref.get()) team->FireTrigger("Idle");
        // Both counts are taken before StartBattle, so they record the sides as they stood at the
        // start.
        mEnemyNumber = roster->GetEnemyNumber();
        mAllyTextNumber = roster->GetTeamNumber();
    }

    HidePanel();
    if (MainUI* hub = MainUI::mInstance)
        if (GamingPanel* hud = hub->mGamingPanel.get()) hud->ShowPanel();
    UiParts::SetShown(mBlockNumber, false);

    if (BattleManager* battle = BattleManager::mInstance) battle->StartBattle();
    if (AudioManager* audio = AudioManager::mInstance)
        audio->PlayAudio(audio->mStartGameClip, transform().position());
    // Disables the grid controller for the fight; nothing in this panel enables it again, so
    // whoever ends the battle has to.
    if (RobotGridManager* grid = RobotGridManager::mInstance) grid->SetEnabled(false);
    if (MainUI* hub = MainUI::mInstance) hub->SetTargetFrameRate(MainUI::FrameRateType::game);

    mMainPanelItemVideoCount = 0;
    // The speed choice takes effect here. Flipping the switch earlier only changed the flag.
    platform::Time::SetTimeScale(mIs2XSpeed ? kFastSpeed : 1.0f);
}

// ---------------------------------------------------------------------------------------------------------
// Entries

void MainPanel::OnClickSetting() {
    // Opens the settings panel, which arrives with a later issue (its button stays hidden until then).
}

void MainPanel::OnClickGold() {
    if (MainUI* hub = MainUI::mInstance)
        if (GoldPanel* gold = hub->mGoldPanel.get()) gold->ShowPanel();
}

void MainPanel::OnClickShop() {
    // Opens the shop and hides the gold area; both arrive with the shop's issue (the button is hidden until
    // then).
}

void MainPanel::OpenLevelUpSixPanel() {
    // Shows and refreshes the level-six panel, which arrives with a later issue.
}

void MainPanel::OpenTalentPanel() {
    // Shows the talent panel, which arrives with a later issue.
}

// ---------------------------------------------------------------------------------------------------------
// Speed

std::string MainPanel::CountdownText(int seconds) {
    // Negative values are clamped, so the label never goes below "00:00". For 125 seconds it gives
    // 125 / 60 = 2 and 125 % 60 = 5, so "02:05". Minutes do not roll over into hours: 3600 becomes
    // "60:00".
    const int s = std::max(0, seconds);
    return fmt::format("{:02d}:{:02d}", s / 60, s % 60);
}

int MainPanel::RemainingBonusSeconds(const std::string& stamp) {
    // The stamp is the moment the bonus began, not when it ends, so the time left is the full
    // length minus the time since then. Time spent outside the game therefore counts too.
    const std::optional<platform::DateTime> start = platform::DateTime::Parse(stamp);
    if (!start) {
        platform::Log::Warning("MainPanel: '{}' in {} is no date; no speed bonus resumes", stamp,
                               AccountConfig::k2XSpeedTime);
        return 0;
    }
    const int64_t elapsed = platform::DateTime::Now().SecondsSince(*start);
    // Clamped while still 64-bit: a very old stamp gives a large negative number, which becomes 0
    // before the narrowing to int.
    return static_cast<int>(std::max<int64_t>(0, kSpeedBonusSeconds - elapsed));
}

void MainPanel::StartCountdown(int seconds) {
    // Used both for a fresh bonus and for a resumed one, with the seconds left as the argument. It
    // replaces any countdown in progress instead of adding to it, and dropping the collected
    // fraction gives the first second its full length. Double speed is switched on, even if the
    // player had turned it off.
    second = seconds;
    totalTime = 0;
    UiParts::SetShown(m2XSpeed_Video, false);
    UiParts::SetShown(m2XSpeed, true);
    mIs2XSpeed = true;
    mIsCountdown = true;
    if (platform::Image* image = mSpeedSwitchImage.get()) image->SetSprite(mSpeed2xSprite);
    if (platform::Text* text = m2XSpeedText.get()) text->gameObject().SetActive(true);
    UpdateCountdownText();
}

void MainPanel::UpdateCountdownText() {
    if (platform::Text* text = m2XSpeedText.get()) text->SetText(CountdownText(second));
}

void MainPanel::SpeedVideo() {
    // Its failure and close do nothing: the video button simply stays.
    AdManager::RequestVideo([panel = platform::Ref<MainPanel>(this)] {
        if (MainPanel* p = panel.get()) p->VideoSpeedX2Success();
    });
}

void MainPanel::VideoSpeedX2Success() {
    // The start time is saved at once, so that Start can resume the rest of the bonus after a
    // relaunch.
    StartCountdown(kSpeedBonusSeconds);
    AccountConfig::SetValue(AccountConfig::k2XSpeedTime, platform::DateTime::Now().ToString());
    AccountConfig::SaveAccount();
}

void MainPanel::Check2XSpeed() {
    // Advances the countdown from the frame time and does nothing when none is running, so it can
    // be called every frame.
    if (!mIsCountdown) return;
    totalTime += platform::Time::deltaTime();
    // At most one second is taken off per call, and the label is rewritten only then. With frames
    // of 0.4 s the sum reaches 1.2 on the third call, second drops by one and the sum starts again
    // from 0.
    if (totalTime >= 1.0f) {
        --second;
        UpdateCountdownText();
        totalTime = 0;
    }
    // Everything below runs once, at expiry, because clearing mIsCountdown makes later calls
    // return at the top.
    if (second > 0) return;
    mIsCountdown = false;
    if (platform::Text* text = m2XSpeedText.get()) text->gameObject().SetActive(false);
    // With the permanent benefit the switch stays as the player left it.
    if (mIsPermanentSpeed) return;
    // Offers the video again in place of the switch and drops back to normal speed. The time scale
    // itself is not touched here, so a battle already under way keeps its pace.
    UiParts::SetShown(m2XSpeed_Video, true);
    UiParts::SetShown(m2XSpeed, false);
    mIs2XSpeed = false;
}

void MainPanel::SwitchSpeed() {
    // Changes the choice and its icon only; OnClickStart turns it into a time scale for the next
    // battle.
    mIs2XSpeed = !mIs2XSpeed;
    if (platform::Image* image = mSpeedSwitchImage.get())
        image->SetSprite(mIs2XSpeed ? mSpeed2xSprite : mSpeed1xSprite);
}

void MainPanel::ApplyPermanentSpeed() {
    // Puts the switch in place for good, with double speed selected. A countdown still in progress
    // is not cancelled: it runs out unseen, and mIsPermanentSpeed then stops Check2XSpeed from
    // taking the switch away.
    mIsPermanentSpeed = true;
    UiParts::SetShown(m2XSpeed_Video, false);
    if (platform::Text* text = m2XSpeedText.get()) text->gameObject().SetActive(false);
    UiParts::SetShown(m2XSpeed, true);
    mIs2XSpeed = true;
    if (platform::Image* image = mSpeedSwitchImage.get()) image->SetSprite(mSpeed2xSprite);
}

void MainPanel::PrefectBtn() {
    // The perfect-launch offer (rewarded videos) moves the arrow and starts the battle once it exists.
    mIs2XSpeed = true;
}

void MainPanel::PrefectPause() {
    // Stops the perfect-launch offer's marker once that offer exists.
}

// ---------------------------------------------------------------------------------------------------------
// Tutorial pointers

void MainPanel::mBeginners() {
    // First pointer: the glowing ring and the hand at the start button. OnClickStart hides both
    // and uses the ring's active state to tell that this step is showing.
    UiParts::SetShown(BattleBuilderImage, true);
    UiParts::SetShown(HandTeach, true);
    if (platform::Animator* hand = mHandAnimator.get()) hand->SetTrigger("1");
}

void MainPanel::mBeginNers2() {
    // Second pointer, without the ring. It no longer appears once the save holds the
    // kFirstMergeRobot key, whatever value is stored there.
    if (AccountConfig::HasKey(AccountConfig::kFirstMergeRobot)) return;
    UiParts::SetShown(HandTeach, true);
    if (platform::Animator* hand = mHandAnimator.get()) hand->SetTrigger("2");
}

// ---------------------------------------------------------------------------------------------------------
// Test controls

void MainPanel::GetMoney() {
    // The money is stored before SetLevel, whose refresh then shows the new balance along with the
    // next level.
    AccountConfig::SetValue(AccountConfig::kMoney, "123456789");
    AccountConfig::SaveAccount();
    SetLevel(CurrentLevel() + 1);
}

void MainPanel::TestAddMoney() {
    // Overwrites the balance with a fixed amount; the previous money is not added in.
    AccountConfig::SetValue(AccountConfig::kMoney, "10000000");
    AccountConfig::SaveAccount();
    UpdatePanelInfo();
}

void MainPanel::SetLevel(int level) {
    // The level is written to both the table and the save, since CurrentLevel prefers the table
    // and would otherwise still return the old one. The stage info is updated before the panel and
    // the battle HUD refresh.
    if (BattleTable* table = BattleTable::mInstance) table->mLevel = level;
    AccountConfig::SetInt(AccountConfig::kLevel, level);
    AccountConfig::SetInt(AccountConfig::kChapter01Level, level);
    AccountConfig::SaveAccount();
    if (ConfigManager* config = ConfigManager::mInstance) config->UpdateCurrentBossStageInfo(level);
    UpdatePanelInfo();
    if (MainUI* hub = MainUI::mInstance)
        if (GamingPanel* hud = hub->mGamingPanel.get()) hud->UpdateInfo();
}

GridFunctionItem* MainPanel::CheckReleaseOnUI(Vector2 screen_position) {
    // Returns the first active item whose rectangle contains the point, so list order decides
    // where two overlap. The result points into the panel's own list and should not be kept once
    // that list changes; null means the release hit none of them.
    for (GridFunctionItem& item : mGridFunctionItemList) {
        const platform::RectTransform* rect = item.mRect.get();
        if (rect && rect->gameObject().activeInHierarchy() && rect->ContainsScreenPoint(screen_position))
            return &item;
    }
    return nullptr;
}

}  // namespace Vantor
