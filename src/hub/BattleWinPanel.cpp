#include "hub/BattleWinPanel.h"

#include "battle/BattleTable.h"
#include "core/AccountConfig.h"
#include "grid/MainPanel.h"
#include "grid/RobotTeamManager.h"
#include "hub/GamingPanel.h"
#include "hub/MainUI.h"
#include "hub/ScalerRoller.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/ui/Text.h"
#include "presentation/EffectManager.h"
#include "services/AnalyticsLog.h"

namespace Vantor {

namespace {

const platform::Color kWinTitle = platform::Color::FromRgb(0xffd23f);

}  // namespace

BattleWinPanel& BattleWinPanel::Build(platform::Transform& canvas) {
    platform::GameObject& panel = BuildScreen(canvas, kName, "", kWinTitle, "x3");
    if (platform::Transform* window = panel.transform().Find("Window")) ScalerRoller::Build(*window);
    BattleWinPanel& component = panel.AddComponent<BattleWinPanel>();
    panel.SetActive(false);
    return component;
}

void BattleWinPanel::Awake() {
    BattleResultPanel::Awake();
    if (ScalerRoller* scaler = mScalerRoller.get()) {
        scaler->mBattleWinPanel = this;
        scaler->mBattleLosePanel.Reset();
    }
}

std::vector<int> BattleWinPanel::UnlockForWin(int level) {
    std::vector<int> unlocked;
    if (RobotTeamManager* roster = RobotTeamManager::mInstance) unlocked = roster->UnlockTeamsForLevel(level);
    const BattleTable* table = BattleTable::mInstance;
    if (table && table->mUnlockChapter02Level == level + 1 &&
        !AccountConfig::HasKey(AccountConfig::kUnLockChapter)) {
        AccountConfig::SetValue(AccountConfig::kUnLockChapter, "1");
        AccountConfig::SaveAccount();
        unlocked.push_back(MainUI::kUnlockChapter2ID);
    }
    // Several can come at once; the hub announces the last.
    if (MainUI* hub = MainUI::mInstance; hub && !unlocked.empty()) {
        hub->mIsUnlockTeam = true;
        hub->mUnlockTeamID = unlocked.back();
    }
    return unlocked;
}

void BattleWinPanel::ShowUp(const std::string& text) {
    if (platform::Text* headline = GameOverText.get()) headline->SetText(text);
    OpenScreen();
    BattleTable* table = BattleTable::mInstance;
    if (table) table->mLoseCount = 0;
    EffectManager* effects = EffectManager::mInstance;
    if (effects) effects->PlayFireWork();
    PlayResultSound(true, transform());

    // The record still holds the level just won: it advances below.
    const int level = AccountConfig::GetInt(AccountConfig::kLevel, table ? table->mLevel : 1);
    if (MainUI* hub = MainUI::mInstance) hub->mIsUnlockTeam = false;
    if (effects) effects->ShotAllmArcherList();
    UnlockForWin(level);

    if (table) {
        const std::string event = ProgressEvent("LEVEL_", table->mLevel);
        if (!event.empty()) AnalyticsLog::Send(event);
        // Saves the record with the unlocks above.
        table->RecordBattleWin();
    }
    HideBackButton();
    // The stage strip's LevelClear goes here once the strip exists (it changes nothing on screen).
    mRateOffered = false;
}

void BattleWinPanel::StartRoll() {
    if (ScalerRoller* roller = mScalerRoller.get()) roller->StartRoll();
    if (MainUI* hub = MainUI::mInstance) hub->SetTargetFrameRate(MainUI::FrameRateType::ui);
}

void BattleWinPanel::RollFinish() {
    // The roller hands back twice (at the payout and after its display); Next may already have been pressed.
    if (mClosing) return;
    ShowButtons(true, !mVideoUsed);
    ShowReward(true);
    if (!mRateOffered) {
        mRateOffered = true;
        // RateGamePanel.ShowRateGame is offered here once the rate prompt exists.
    }
    // The show is over and the animator rests in its looping state; Next turns it on again for the hiding.
    if (platform::Animator* animator = mAnimator.get()) animator->SetEnabled(false);
}

void BattleWinPanel::OnClickVideo() {
    if (mClosing || mVideoUsed) return;
    ShowRewardVideo([self = platform::Ref<BattleWinPanel>(this)] {
        if (BattleWinPanel* panel = self.get()) panel->PlayVideoSuccess();
    });
}

void BattleWinPanel::PlayVideoSuccess() {
    if (mVideoUsed) return;
    mVideoUsed = true;
    if (EffectManager* effects = EffectManager::mInstance) effects->ShotFireWork();
    ShowButtons(IsNextShown(), false);
    if (GamingPanel* hud = GamingPanel::Current()) hud->VideoPlaySuccess();
    ShowReward(true);
    AnalyticsLog::Send("RW_3 times");
    AnalyticsLog::Send("ADimpression");
}

void BattleWinPanel::OnClickNext() {
    if (mClosing) return;
    FlyCoins();
    AnalyticsLog::Send("Level_detail", {"type=next"});
    CloseScreen();
    if (EffectManager* effects = EffectManager::mInstance) effects->ShotFireWork();
    if (MainUI* hub = MainUI::mInstance)
        if (MainPanel* panel = hub->mMainPanel.get())
            if (platform::GameObject* perfect = panel->mPrefectBtn.get()) perfect->SetActive(false);
    PlayNextAfter(kNextDelay);
}

}  // namespace Vantor
