#include "hub/BattleWinBossPanel.h"

#include "battle/BattleTable.h"
#include "config/ConfigManager.h"
#include "core/AccountConfig.h"
#include "grid/GetTeamPanel.h"
#include "grid/MainPanel.h"
#include "hub/BattleWinPanel.h"
#include "hub/BossRoller.h"
#include "hub/MainUI.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/ui/Text.h"
#include "presentation/EffectManager.h"

namespace Vantor {

namespace {

const platform::Color kBossTitle = platform::Color::FromRgb(0xff8a5c);

}  // namespace

BattleWinBossPanel& BattleWinBossPanel::Build(platform::Transform& canvas) {
    platform::GameObject& panel = BuildScreen(canvas, kName, "BOSS REWARD", kBossTitle, "Reroll");
    if (platform::Transform* window = panel.transform().Find("Window")) BossRoller::Build(*window);
    // The reward is a team, not gold: no reward line.
    if (platform::Transform* reward = panel.transform().Find("Reward")) reward->gameObject().SetActive(false);
    BattleWinBossPanel& component = panel.AddComponent<BattleWinBossPanel>();
    panel.SetActive(false);
    return component;
}

void BattleWinBossPanel::Awake() {
    BattleResultPanel::Awake();
    if (platform::Transform* roller = transform().Find("Window/Roller")) {
        mBossRoller = roller->gameObject().GetComponent<BossRoller>();
        if (BossRoller* boss = mBossRoller.get()) boss->mBattleWinBossPanel = this;
    }
}

bool BattleWinBossPanel::IsBossLevel(const BattleTable& table, const ConfigManager& config) {
    return table.mChapterLevel == config.mCurrentBossStage + 1;
}

void BattleWinBossPanel::ShowUp() {
    OpenScreen();
    BattleTable* table = BattleTable::mInstance;
    if (table) table->mLoseCount = 0;
    if (EffectManager* effects = EffectManager::mInstance) effects->PlayFireWork();
    PlayResultSound(true, transform());

    const int level = AccountConfig::GetInt(AccountConfig::kLevel, table ? table->mLevel : 1);
    if (MainUI* hub = MainUI::mInstance) hub->mIsUnlockTeam = false;
    // The chapter-2 unlock is checked here too: it fires only at one level, and a boss there must not lose
    // it for good.
    BattleWinPanel::UnlockForWin(level);
    if (table) table->RecordBattleWin();
    HideBackButton();
    // The stage strip's LevelClear goes here once the strip exists (it changes nothing on screen).
    if (BossRoller* roller = mBossRoller.get()) roller->mRollTime = 0;
    ShowButtons(false, false);
}

void BattleWinBossPanel::StartRoll() {
    if (BossRoller* roller = mBossRoller.get()) roller->StartRoll();
    ShowButtons(false, false);
    if (MainUI* hub = MainUI::mInstance) hub->SetTargetFrameRate(MainUI::FrameRateType::ui);
}

void BattleWinBossPanel::RollFinish() {
    if (mClosing) return;
    const BossRoller* roller = mBossRoller.get();
    // One re-roll: the video is offered after the first roll only.
    ShowButtons(true, roller && roller->mRollTime <= 1);
    // Off once it rests in its looping state (frozen mid-show it would never settle); Next turns it on.
    if (platform::Animator* animator = mAnimator.get()) animator->SetEnabled(false);
}

void BattleWinBossPanel::OnClickVideo() {
    const BossRoller* roller = mBossRoller.get();
    if (mClosing || !roller || roller->mRollTime > 1 || roller->IsRolling()) return;
    ShowRewardVideo([self = platform::Ref<BattleWinBossPanel>(this)] {
        if (BattleWinBossPanel* panel = self.get()) panel->PlayVideoSuccess();
    });
}

void BattleWinBossPanel::PlayVideoSuccess() {
    const BossRoller* roller = mBossRoller.get();
    if (mClosing || !roller || roller->mRollTime > 1 || roller->IsRolling()) return;
    StartRoll();
}

void BattleWinBossPanel::OnClickNext() {
    BossRoller* roller = mBossRoller.get();
    if (mClosing || (roller && roller->IsRolling())) return;
    CloseScreen();
    MainUI* hub = MainUI::mInstance;
    if (hub && roller)
        if (GetTeamPanel* reveal = hub->mGetTeamPanel.get())
            reveal->GetTeam(roller->mResultRobot, roller->mStarResult, false);
    if (EffectManager* effects = EffectManager::mInstance) effects->ShotFireWork();
    if (hub)
        if (MainPanel* panel = hub->mMainPanel.get())
            if (platform::GameObject* perfect = panel->mPrefectBtn.get()) perfect->SetActive(false);
    PlayNextAfter(kBossNextDelay);
}

}  // namespace Vantor
