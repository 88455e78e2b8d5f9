/*
 * Runs the battle HUD: score, level, living units with their tug-of-war bar, boss health, the
 * fleeing countdown and the launch rating. Build lays out the hidden widget tree and Awake finds
 * its parts again by path. The figures are read afresh from BattleTable and RobotTeamManager at
 * each update, so callers change those first and then notify the HUD; unit counts wait for
 * LateUpdate once mUnitCountsStale is set. The score pulse and the banner timer are tweens with
 * ids, so that a new one replaces the old, and the countdown is a coroutine tracked by
 * mRunAwayRoutine.
 */
#include "hub/GamingPanel.h"

#include "battle/BattleManager.h"
#include "battle/BattleTable.h"
#include "battle/BossBase.h"
#include "battle/RobotBase.h"
#include "battle/RobotTeam.h"
#include "core/AccountConfig.h"
#include "core/UiBuilder.h"
#include "core/UiParts.h"
#include "grid/RobotTeamManager.h"
#include "hub/GamingPanelResultScore.h"
#include "hub/MainUI.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Time.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/EffectManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace Vantor {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vector2;

const Color kBand = Color::FromRgb(0x10203f, 0.7f);
const Color kPill = Color::FromRgb(0x0b1730, 0.85f);
const Color kAllyColor = Color::FromRgb(0x4fc3ff);
const Color kEnemyColor = Color::FromRgb(0xff6a4d);
const Color kAllyBar = Color::FromRgb(0x2f8fff);
const Color kEnemyBar = Color::FromRgb(0xe8442e);
const Color kBossBar = Color::FromRgb(0xd81e3a);
const Color kBossBack = Color::FromRgb(0x2a0d14, 0.9f);
const Color kGold = Color::FromRgb(0xffd54a);
const Color kBackButton = Color::FromRgb(0x42597f);
const Color kBanner = Color::FromRgb(0x243b6b, 0.92f);
/// Banner text colours: gold for the best ratings, grey for a miss.
const Color kPerfectText = Color::FromRgb(0xffd23f);
const Color kGoodText = Color::FromRgb(0x9fe870);
const Color kOoopsText = Color::FromRgb(0xb4b8c0);

/// Width of the tug-of-war track between its two ends, and the height of the bars.
constexpr float kTrackWidth = 720;
constexpr float kBarHeight = 40;

// An empty reference is ignored, so callers need not check whether Awake found the part.
void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (platform::Text* t = text.get()) t->SetText(value);
}

/// A horizontal bar: a dark track and a fill image over it, both `size`, centred in `parent`.
platform::Image& Bar(platform::Transform& parent, Vector2 size, Color back, Color fill) {
    // The fill is added after the track so that it draws on top. Awake looks the fill up by the
    // name "Bar" under "VsNumber" and "BossHp".
    UiBuilder::Decor(parent, "BarBack", "ui/bar_back", {0.5f, 0.5f}, {0, 0}, size, back);
    platform::Image& bar = UiBuilder::Decor(parent, "Bar", "ui/bar_fill", {0.5f, 0.5f}, {0, 0}, size, fill);
    bar.SetType(platform::ImageType::Filled);
    bar.SetFillMethod(platform::FillMethod::Horizontal);
    bar.SetFillOrigin(0);
    bar.SetFillAmount(1);
    return bar;
}

int CurrentScore() {
    return BattleTable::mInstance ? BattleTable::mInstance->mScore : 0;
}

}  // namespace

// Null while there is no hub or the hub has no HUD, so callers must check the result.
GamingPanel* GamingPanel::Current() {
    const MainUI* hub = MainUI::mInstance;
    return hub ? hub->mGamingPanel.get() : nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Building

GamingPanel& GamingPanel::Build(platform::Transform& canvas) {
    GameObject& panel = UiBuilder::Stretch(canvas, "GamingPanel");
    // Its own fade, without the screens' pop: the HUD covers the whole screen.
    panel.AddComponent<platform::Animator>().SetController("GamingPanel");
    platform::Transform& root = panel.transform();

    // Top band: the score with its coin, the level under it; the back button in the left corner.
    UiBuilder::Decor(root, "TopBand", "ui/bar_top", {0.5f, 1.0f}, {0, -130}, {1080, 260}, kBand);
    GameObject& score = UiBuilder::Widget(root, "Score", {0.5f, 1.0f}, {0, -85}, {600, 120});
    UiBuilder::Decor(score.transform(), "Coin", "ui/coin", {0.5f, 0.5f}, {-60, 0}, {96, 96}, Color::white());
    platform::Text& money =
        UiBuilder::Label(score.transform(), "MoneyText", "0", {0.5f, 0.5f}, {50, 0}, {200, 120}, 92);
    money.SetColor(kGold);
    // Lays out the coin and the number side by side. It is switched on and off at run time by
    // PulseLayoutGroup.
    score.AddComponent<platform::HorizontalLayoutGroup>().mSpacing = 18;
    UiBuilder::Label(root, "LevelText", "Level 1", {0.5f, 1.0f}, {0, -190}, {500, 70}, 52);

    platform::Button& back = UiBuilder::Button(root, "BackBut", "ui/button_round", "", {0.0f, 1.0f},
                                               {100, -100}, {130, 130}, kBackButton);
    platform::Image& arrow = UiBuilder::Decor(back.transform(), "Icon", "ui/arrow", {0.5f, 0.5f}, {0, 0},
                                              {80, 80}, Color::white());
    arrow.transform().SetLocalEulerAngles({0, 0, 90});  // the arrow sprite points up; this one points back

    // Both sides' living units, and the tug-of-war bar under them.
    GameObject& counts = UiBuilder::Widget(root, "BlockNumber", {0.5f, 1.0f}, {0, -300}, {900, 80});
    UiBuilder::Decor(counts.transform(), "Pill", "ui/pill", {0.5f, 0.5f}, {0, 0}, {900, 80}, kPill);
    UiBuilder::Label(counts.transform(), "AllyText", "0", {0.0f, 0.5f}, {130, 0}, {240, 80}, 60, true,
                     kAllyColor);
    UiBuilder::Label(counts.transform(), "VS", "VS", {0.5f, 0.5f}, {0, 0}, {140, 80}, 48);
    UiBuilder::Label(counts.transform(), "EnemyText", "0", {1.0f, 0.5f}, {-130, 0}, {240, 80}, 60, true,
                     kEnemyColor);

    GameObject& vs =
        UiBuilder::Widget(root, "VsNumber", {0.5f, 1.0f}, {0, -380}, {kTrackWidth + 2 * kVsIconOffset, 70});
    // The ally colour is the fill and the enemy colour the track behind it, so a single fill
    // amount shows both shares.
    Bar(vs.transform(), {kTrackWidth, kBarHeight}, kEnemyBar, kAllyBar);
    // BarL and BarR carry no image; they mark the two ends of the track, at x = -360 and 360, and
    // UpdateVsNumber measures the marker's path between them.
    UiBuilder::Widget(vs.transform(), "BarL", {0.5f, 0.5f}, {-kTrackWidth / 2, 0}, {4, kBarHeight});
    UiBuilder::Widget(vs.transform(), "BarR", {0.5f, 0.5f}, {kTrackWidth / 2, 0}, {4, kBarHeight});
    // Anchored at the group's left edge, which lies kVsIconOffset left of the track.
    UiBuilder::Decor(vs.transform(), "VsIcon", "ui/vs_marker", {0.0f, 0.5f},
                     {kVsIconOffset + kTrackWidth / 2, 12}, {40, 80}, Color::white());

    // The boss bar, on boss levels.
    GameObject& boss = UiBuilder::Widget(root, "BossHp", {0.5f, 1.0f}, {0, -470}, {820, 80});
    boss.AddComponent<platform::Animator>().SetController("GamingPanelBossHp");
    Bar(boss.transform(), {720, 56}, kBossBack, kBossBar);
    UiBuilder::Decor(boss.transform(), "Skull", "ui/boss_icon", {0.0f, 0.5f}, {30, 0}, {90, 90},
                     Color::white());
    UiBuilder::Label(boss.transform(), "BossHpText", "0/0", {0.5f, 0.5f}, {0, 0}, {600, 56}, 40);
    boss.SetActive(false);

    // The fleeing bonus enemy's countdown.
    platform::Text& countdown =
        UiBuilder::Label(root, "RunAwayTime", "30", {0.5f, 1.0f}, {0, -580}, {300, 120}, 100, true, kGold);
    countdown.gameObject().SetActive(false);

    // The launch rating banner, centre-top over the field.
    GameObject& banner = UiBuilder::Widget(root, "ArrowResult", {0.5f, 1.0f}, {0, -760}, {760, 200});
    banner.AddComponent<platform::CanvasGroup>();
    banner.AddComponent<platform::Animator>().SetController("GamingPanelBanner");
    UiBuilder::Decor(banner.transform(), "Back", "ui/banner_panel", {0.5f, 0.5f}, {0, 0}, {760, 200},
                     kBanner);
    UiBuilder::Label(banner.transform(), "Text", "", {0.5f, 0.5f}, {0, 0}, {720, 180}, 120);
    banner.SetActive(false);

    GamingPanelResultScore& result = GamingPanelResultScore::Build(root);
    GamingPanel& component = panel.AddComponent<GamingPanel>();
    component.mGamingPanelResultScore = &result;
    panel.SetActive(false);
    return component;
}

void GamingPanel::Awake() {
    BasePanel::Awake();
    // The paths below repeat the names given in Build; a widget renamed in only one of the two
    // places is no longer found.
    const GameObject& root = gameObject();
    mArrowResultAnimator = UiParts::ChildComponent<platform::Animator>(root, "ArrowResult");
    mArrowResultText = UiParts::ChildComponent<platform::Text>(root, "ArrowResult/Text");
    mMoneyText = UiParts::ChildComponent<platform::Text>(root, "Score/MoneyText");
    if (GameObject* score = UiParts::Child(root, "Score")) {
        // The transform is that of the whole "Score" widget, so the pulse in AddScore scales the
        // coin together with the number.
        mMoneyTextTran = &score->transform();
        mHorizontalLayoutGroup = score->GetComponent<platform::HorizontalLayoutGroup>();
    }
    mLevelText = UiParts::ChildComponent<platform::Text>(root, "LevelText");
    mAllyText = UiParts::ChildComponent<platform::Text>(root, "BlockNumber/AllyText");
    mEnemyText = UiParts::ChildComponent<platform::Text>(root, "BlockNumber/EnemyText");
    mBlockNumberRoot = UiParts::Child(root, "BlockNumber");
    mVsNumberRoot = UiParts::Child(root, "VsNumber");
    mVsNumberBar = UiParts::ChildComponent<platform::Image>(root, "VsNumber/Bar");
    BarL = UiParts::ChildComponent<platform::RectTransform>(root, "VsNumber/BarL");
    BarR = UiParts::ChildComponent<platform::RectTransform>(root, "VsNumber/BarR");
    mVsIcon = UiParts::ChildComponent<platform::RectTransform>(root, "VsNumber/VsIcon");
    mBossHpRoot = UiParts::Child(root, "BossHp");
    mBossHpBar = UiParts::ChildComponent<platform::Image>(root, "BossHp/Bar");
    mBossHpText = UiParts::ChildComponent<platform::Text>(root, "BossHp/BossHpText");
    mBossHpAnimator = UiParts::ChildComponent<platform::Animator>(root, "BossHp");
    mBackButton = UiParts::Child(root, "BackBut");
    RunAwayTime = UiParts::ChildComponent<platform::Text>(root, "RunAwayTime");
    // A reference that is already set is kept; the lookup by name only fills in a missing one.
    if (!mGamingPanelResultScore)
        if (GameObject* result = UiParts::Child(root, "ResultScore"))
            mGamingPanelResultScore = result->GetComponent<GamingPanelResultScore>();

    if (platform::Button* button = mBackButton ? mBackButton->GetComponent<platform::Button>() : nullptr)
        button->onClick().AddListener([this] { OnClickBack(); }, this);
}

// The callbacks of these tweens use this component, so they must not outlive it. The delayed calls
// of PulseLayoutGroup have no id and depend on their SetLink instead.
void GamingPanel::OnDestroy() {
    platform::Tween::Kill(kAddScoreId);
    platform::Tween::Kill(kArrowResultId);
}

// Runs after the frame's updates, so however many deaths mark the counts stale in one frame, they
// are recounted once.
void GamingPanel::LateUpdate() {
    // Recounting is a walk over every unit: at each death it made big battles quadratic.
    if (mUnitCountsStale) UpdateAllBlockText();
}

// ---------------------------------------------------------------------------------------------------------
// Showing and hiding

void GamingPanel::ShowPanel() {
    BasePanel::ShowPanel();
    UiParts::SetShown(mBackButton, true);
    // What an earlier battle left behind, the banner and the countdown, is cleared before the new
    // figures are filled in.
    HideArrowResult();
    StopRunAwayCountdown();
    if (GamingPanelResultScore* result = mGamingPanelResultScore.get())
        if (platform::Animator* animator = result->mAnimator.get()) animator->SetTrigger("Reset");
    UpdateInfo();
    UpdateBossHp();
    UpdateAllBlockText();
}

void GamingPanel::HidePanel() {
    StopRunAwayCountdown();
    platform::Tween::Kill(kAddScoreId);
    // A pulse killed halfway leaves the score enlarged, so the scale is put back for the next
    // showing. The text change it may have skipped is made up by UpdateInfo in ShowPanel.
    if (platform::Transform* score = mMoneyTextTran.get()) score->SetLocalScale({1, 1, 1});
    BasePanel::HidePanel();
}

// ---------------------------------------------------------------------------------------------------------
// Rating banner

const char* GamingPanel::ArrowResultText(ArrowResult result) {
    // The perfect case leaves the switch for the final return, which also answers a value outside
    // the enum.
    switch (result) {
        case ArrowResult::ooops:
            return "Ooops !";
        case ArrowResult::good:
            return "Good";
        case ArrowResult::great:
            return "Great";
        case ArrowResult::awesome:
            return "Awesome";
        case ArrowResult::perfect:
            break;
    }
    return "Perfect";
}

void GamingPanel::ShowArrowResult(ArrowResult result) {
    platform::Animator* animator = mArrowResultAnimator.get();
    if (!animator) return;
    // HideArrowResult deactivates the banner's object, so it has to be active again before the
    // trigger is set.
    animator->gameObject().SetActive(true);
    animator->SetTrigger("Result");
    if (platform::Text* text = mArrowResultText.get()) {
        text->SetText(ArrowResultText(result));
        // The colours rely on the enumerators rising from worst to best: awesome and perfect are
        // gold, good and great are green, and ooops is grey.
        const int rank = static_cast<int>(result);
        text->SetColor(rank >= static_cast<int>(ArrowResult::awesome) ? kPerfectText
                       : rank > static_cast<int>(ArrowResult::ooops)  ? kGoodText
                                                                      : kOoopsText);
    }
    // A second rating restarts the banner's time.
    platform::Tween::Kill(kArrowResultId);
    platform::Tween::DelayedCall(kArrowResultSeconds, [this] { HideArrowResult(); })
        .SetId(kArrowResultId)
        .SetLink(*this);
}

void GamingPanel::HideArrowResult() {
    // Also needed when ShowPanel hides the banner early: a timer left over from the last rating
    // would otherwise cut short the first one of the new battle.
    platform::Tween::Kill(kArrowResultId);
    if (platform::Animator* animator = mArrowResultAnimator.get()) animator->gameObject().SetActive(false);
}

// ---------------------------------------------------------------------------------------------------------
// Score and level

void GamingPanel::UpdateInfo() {
    // Without a battle table the score reads 0 and the level text keeps what it showed before.
    SetText(mMoneyText, std::to_string(CurrentScore()));
    if (const BattleTable* table = BattleTable::mInstance)
        SetText(mLevelText, fmt::format("Level {0}", table->mChapterLevel));
    PulseLayoutGroup();
}

void GamingPanel::SetLayoutEnabled(bool enabled) {
    if (platform::HorizontalLayoutGroup* layout = mHorizontalLayoutGroup.get()) layout->SetEnabled(enabled);
}

// Switches the layout group on for kLayoutSeconds, long enough to place the coin and the number
// for the new text width, and then off again. The delayed call has no id, so killing the score
// pulse does not cancel it.
void GamingPanel::PulseLayoutGroup() {
    SetLayoutEnabled(true);
    platform::Tween::DelayedCall(kLayoutSeconds, [this] { SetLayoutEnabled(false); }).SetLink(*this);
}

void GamingPanel::AddScore(int money) {
    (void)money;  // the text shows the battle table's total, which the caller has already raised
    PulseLayoutGroup();
    if (GamingPanelResultScore* result = mGamingPanelResultScore.get())
        if (platform::Animator* animator = result->mAnimator.get()) animator->SetEnabled(false);
    // A new score during a pulse replaces that pulse. The new one grows from whatever scale was
    // reached and still ends at 1, because both scale targets are absolute.
    platform::Tween::Kill(kAddScoreId);
    platform::Transform* score = mMoneyTextTran.get();
    // With nothing to scale, the total is written at once instead of at the peak of the pulse.
    if (!score) {
        SetText(mMoneyText, std::to_string(CurrentScore()));
        return;
    }
    platform::Sequence pulse = platform::Sequence::Create();
    pulse.Append(platform::Tween::Scale(*score, kPulseScale, kPulseHalfSeconds));
    // The number changes when the pulse is at its largest. The total is read when the callback
    // runs, not when it is queued, so points whose own pulse was killed still appear with the next
    // one.
    pulse.AppendCallback([this] { SetText(mMoneyText, std::to_string(CurrentScore())); });
    pulse.Append(platform::Tween::Scale(*score, 1.0f, kPulseHalfSeconds));
    pulse.AppendCallback([this] { SetLayoutEnabled(true); });
    pulse.SetId(kAddScoreId).SetLink(*this);
}

// ---------------------------------------------------------------------------------------------------------
// Unit counts

void GamingPanel::UpdateAllBlockText() {
    // Cleared here rather than in LateUpdate, so a direct call also settles a pending recount.
    mUnitCountsStale = false;
    const RobotTeamManager* roster = RobotTeamManager::mInstance;
    // Without a roster both counts are 0, which makes UpdateVsNumber hide the two groups.
    const int enemy = roster ? roster->LivingEnemyUnits() : 0;
    const int ally = roster ? roster->LivingTeamUnits() : 0;
    SetText(mEnemyText, std::to_string(enemy));
    SetText(mAllyText, std::to_string(ally));
    UpdateVsNumber(ally, enemy);
}

void GamingPanel::UpdateVsNumber(int ally, int enemy) {
    // With no unit on either side there is no share to show (and the groups hide below).
    const int total = ally + enemy;
    // With 30 allies and 10 enemies the share is 0.75: the fill covers three quarters of the
    // track, and the marker goes to 0.75 * 720 = 540 plus kVsIconOffset.
    const float share = total > 0 ? static_cast<float>(ally) / static_cast<float>(total) : 0.0f;
    if (platform::Image* bar = mVsNumberBar.get()) bar->SetFillAmount(share);
    const platform::RectTransform* left = BarL.get();
    const platform::RectTransform* right = BarR.get();
    if (platform::RectTransform* icon = mVsIcon.get(); icon && left && right) {
        // Both markers share the same anchor, so the difference of their positions is the track's
        // length, wherever the group stands.
        const float span = right->anchoredPosition().x - left->anchoredPosition().x;
        icon->SetAnchoredPosition({share * span + kVsIconOffset, 0});
    }
    // The counts and the bar show only while both sides have living units; they disappear as soon
    // as one side is wiped out.
    const bool both_sides = ally > 0 && enemy > 0;
    UiParts::SetShown(mVsNumberRoot, both_sides);
    UiParts::SetShown(mBlockNumberRoot, both_sides);
}

// ---------------------------------------------------------------------------------------------------------
// Boss bar

std::string GamingPanel::BossHpText(float current, float total) {
    // Fractions are cut off, not rounded: 1234.9 of 5000 reads "1234/5000", and a boss with 0.4
    // health left already reads 0.
    return fmt::format("{}/{}", static_cast<long long>(std::trunc(current)),
                       static_cast<long long>(std::trunc(total)));
}

// Adds up all bosses in the roster's list into one bar: 300 of 1000 and 500 of 1000 give
// "800/2000" and a fill of 0.4. An entry whose boss no longer exists is skipped and so drops out
// of both sums.
void GamingPanel::UpdateBossHp() {
    const RobotTeamManager* roster = RobotTeamManager::mInstance;
    float total = 0;
    float current = 0;
    bool any = false;
    if (roster)
        for (const auto& ref : roster->mBossList)
            if (const BossBase* boss = ref.get()) {
                any = true;
                total += boss->mHP;
                current += boss->mCurrentHp;
            }
    UiParts::SetShown(mBossHpRoot, any);
    // Without a boss the bar is just hidden; the stored totals and the text keep their last
    // values.
    if (!any) return;
    mBossHpTotal = total;
    mBossHpCurrent = current;
    SetText(mBossHpText, BossHpText(current, total));
    // A total of 0 would divide by zero, so the bar is shown empty instead.
    if (platform::Image* bar = mBossHpBar.get()) bar->SetFillAmount(total > 0 ? current / total : 0.0f);
}

void GamingPanel::BossTakeDamage() {
    // The bar follows every hit; without this it would keep the health the bosses had when they arrived.
    UpdateBossHp();
    // Checked after the update, which may itself have just shown or hidden the bar; a hidden bar
    // gets no trigger.
    if (platform::Animator* animator = mBossHpAnimator.get(); animator && UiParts::IsActive(mBossHpRoot))
        animator->SetTrigger("Damage");
}

// ---------------------------------------------------------------------------------------------------------
// Fleeing countdown

void GamingPanel::SetRunAwayTime() {
    SetText(RunAwayTime, std::to_string(kRunAwaySeconds));
    // One countdown at a time: a second bonus enemy starts it again instead of running two.
    StopRunAwayCountdown();
    // The countdown is a coroutine of this object and needs it active. Returning here leaves the
    // text hidden and no routine recorded, since StopRunAwayCountdown has just run.
    if (!gameObject().activeInHierarchy()) {
        platform::Log::Warning("GamingPanel: the HUD is hidden; the fleeing countdown does not run");
        return;
    }
    mRunAwayRoutine = StartCoroutine(RunAwayCountdown());
}

// Ends the countdown without making anyone flee; only a countdown that runs to its end does that.
// It may be called when none is running, which mRunAwayRoutine marks with 0.
void GamingPanel::StopRunAwayCountdown() {
    if (mRunAwayRoutine != 0) StopCoroutine(mRunAwayRoutine);
    mRunAwayRoutine = 0;
    mRunAwayTime = 0;
    if (platform::Text* text = RunAwayTime.get()) text->gameObject().SetActive(false);
}

platform::Routine GamingPanel::RunAwayCountdown() {
    if (platform::Text* text = RunAwayTime.get()) text->gameObject().SetActive(true);
    mRunAwayTime = kRunAwaySeconds;
    // Each second is counted from the start, so the waits' frame rounding does not add up.
    const double start = platform::Time::time();
    while (mRunAwayTime > 0) {
        // In a 30 second countdown with 28 left, the next tick is due at start + 3; if the clock
        // stands at start + 2.016, the wait is 0.984 s.
        const double next = start + (kRunAwaySeconds - mRunAwayTime + 1);
        co_await platform::WaitForSeconds{static_cast<float>(next - platform::Time::time())};
        --mRunAwayTime;
        SetText(RunAwayTime, std::to_string(mRunAwayTime));
    }
    if (platform::Text* text = RunAwayTime.get()) text->gameObject().SetActive(false);
    // The routine is about to finish by itself, so its id is dropped before the units are told to
    // flee; a later StopRunAwayCountdown then has nothing to stop.
    mRunAwayRoutine = 0;
    RobotTeamManager* roster = RobotTeamManager::mInstance;
    if (!roster) co_return;
    // The order to flee goes to the units of every enemy team in the battle list, not only to the
    // enemy that started the countdown.
    for (const auto& ref : roster->mEnemyTeamInBattleList)
        if (RobotTeam* team = ref.get())
            for (RobotBase* unit : team->Units())
                unit->RunAway();
}

// ---------------------------------------------------------------------------------------------------------
// Leaving and paying

void GamingPanel::OnClickBack() {
    MainUI* hub = MainUI::mInstance;
    // A transition already under way is the one leaving the battle.
    if (hub && hub->IsInTransition()) return;
    StopRunAwayCountdown();
    SetText(RunAwayTime, "");
    if (EffectManager* effects = EffectManager::mInstance) effects->ShotAllmArcherList();
    // The battle is marked as over before the hub is asked for the next one. Without a hub the
    // battle still ends here, but no transition follows.
    if (BattleManager* battle = BattleManager::mInstance) battle->mIsBattleStart = false;
    if (hub) hub->NextBattle();
}

// Pays the video bonus: twice the score goes to the saved money and the table's score is tripled.
// With 10 money and a score of 50 that gives 110 money and a score of 150; the single share is not
// paid here. Call it once per battle, since a second call would start from the tripled score;
// BattleWinPanel ensures that with mVideoUsed.
void GamingPanel::VideoPlaySuccess() {
    BattleTable* table = BattleTable::mInstance;
    const int score = table ? table->mScore : 0;
    AccountConfig::SetInt(AccountConfig::kMoney, AccountConfig::GetInt(AccountConfig::kMoney, 0) + 2 * score);
    AccountConfig::SaveAccount();
    if (GamingPanelResultScore* result = mGamingPanelResultScore.get()) {
        // The result display lets go of its roller before its multiplier text is overwritten.
        result->mScalerRoller.Reset();
        if (platform::Text* scaler = result->mSaclerText.get()) scaler->SetText("X2");
        result->mMoney = score;
        if (platform::Text* money = result->mMoneyText.get()) money->SetText(std::to_string(score));
        if (platform::Animator* animator = result->mAnimator.get()) animator->SetTrigger("X3");
    }
    // The payout and the result display above work with the score from before the tripling, which
    // the local variable keeps.
    if (table) table->mScore = score * 3;
    PulseLayoutGroup();
}

// ---------------------------------------------------------------------------------------------------------
// Console

nlohmann::ordered_json GamingPanel::DescribeState() {
    using Json = nlohmann::ordered_json;
    GamingPanel* hud = Current();
    // A JSON null tells the reader that there is no HUD, as opposed to one that is hidden.
    if (!hud) return nullptr;
    // Deaths since the last LateUpdate may not be counted yet, so a pending recount is done first
    // to keep the reported numbers current.
    if (hud->mUnitCountsStale) hud->UpdateAllBlockText();
    auto text = [](const platform::Ref<platform::Text>& t) { return t ? t->text() : std::string(); };
    const platform::Animator* banner = hud->mArrowResultAnimator.get();
    const platform::Image* boss_bar = hud->mBossHpBar.get();
    Json j;
    j["shown"] = hud->IsShown();
    j["score"] = text(hud->mMoneyText);
    j["level"] = text(hud->mLevelText);
    j["ally"] = text(hud->mAllyText);
    j["enemy"] = text(hud->mEnemyText);
    j["counts"] = UiParts::IsActive(hud->mBlockNumberRoot);
    j["vsBar"] = UiParts::IsActive(hud->mVsNumberRoot);
    j["banner"] = {{"shown", UiParts::IsActive(banner)}, {"text", text(hud->mArrowResultText)}};
    // The fill is rounded to three decimals, so a third reads as about 0.333; a missing bar
    // reports 0.
    j["bossBar"] = {{"shown", UiParts::IsActive(hud->mBossHpRoot)},
                    {"text", text(hud->mBossHpText)},
                    {"fill", boss_bar ? std::round(boss_bar->fillAmount() * 1000.0f) / 1000.0f : 0.0f}};
    j["countdown"] = {{"shown", UiParts::IsActive(hud->RunAwayTime.get())},
                      {"text", text(hud->RunAwayTime)},
                      {"seconds", hud->mRunAwayTime}};
    j["backButton"] = UiParts::IsActive(hud->mBackButton);
    return j;
}

}  // namespace Vantor
