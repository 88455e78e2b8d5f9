/*
 * Runs the screen shown after a lost battle, on the layout and buttons of BattleResultPanel.
 * ShowUp opens it and books the loss; the show animation then calls StartRoll, and the reel hands
 * back to RollFinish, which reveals the buttons and the gold. From there a video leads through
 * OnClickVideo to PlayVideoSuccess, and Next closes the screen and starts the next battle. The
 * inherited mClosing and mVideoUsed, reset by OpenScreen, decide which of these calls still take
 * effect.
 */
#include "hub/BattleLosePanel.h"

#include "battle/BattleTable.h"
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

const platform::Color kLoseTitle = platform::Color::FromRgb(0xc9d3e6);

}  // namespace

BattleLosePanel& BattleLosePanel::Build(platform::Transform& canvas) {
    platform::GameObject& panel = BuildScreen(canvas, kName, "", kLoseTitle, "x3");
    // The reel goes in before the component is added, so that Awake can find it by its path.
    if (platform::Transform* window = panel.transform().Find("Window")) ScalerRoller::Build(*window);
    // No glow on a loss.
    if (platform::Transform* glow = panel.transform().Find("Glow")) glow->gameObject().SetActive(false);
    BattleLosePanel& component = panel.AddComponent<BattleLosePanel>();
    panel.SetActive(false);
    return component;
}

void BattleLosePanel::Awake() {
    BattleResultPanel::Awake();
    if (ScalerRoller* scaler = mScalerRoller.get()) {
        scaler->mBattleLosePanel = this;
        scaler->mBattleWinPanel.Reset();
    }
}

void BattleLosePanel::ShowUp(const std::string& text) {
    OpenScreen();
    if (platform::Text* headline = GameOverText.get()) headline->SetText(text);
    BattleTable* table = BattleTable::mInstance;
    // Losses in a row at the same level (the free offers read them).
    if (table) {
        // With mLastLoseLevel at 5, a loss at level 7 stores 7 and counts 1; a second loss there
        // counts 2.
        if (table->mLevel == table->mLastLoseLevel) {
            ++table->mLoseCount;
        } else {
            table->mLoseCount = 1;
            table->mLastLoseLevel = table->mLevel;
        }
    }
    if (EffectManager* effects = EffectManager::mInstance) effects->ShotAllmArcherList();
    PlayResultSound(false, transform());
    if (table) {
        const std::string event = ProgressEvent("FAIL_", table->mLevel);
        if (!event.empty()) AnalyticsLog::Send(event);
    }
    HideBackButton();
    // Nothing is recorded: the next battle is the same level.
}

void BattleLosePanel::StartRoll() {
    if (ScalerRoller* roller = mScalerRoller.get()) roller->StartRoll();
    if (MainUI* hub = MainUI::mInstance) hub->SetTargetFrameRate(MainUI::FrameRateType::ui);
}

void BattleLosePanel::RollFinish() {
    // A hand-back that comes after Next must not bring the buttons back on a closing screen.
    if (mClosing) return;
    ShowButtons(true, !mVideoUsed);
    ShowReward(true);
    // Off once it rests in its looping state (frozen mid-show it would never settle); Next turns it on.
    if (platform::Animator* animator = mAnimator.get()) animator->SetEnabled(false);
}

void BattleLosePanel::OnClickVideo() {
    if (mClosing || mVideoUsed) return;
    ShowRewardVideo([self = platform::Ref<BattleLosePanel>(this)] {
        if (BattleLosePanel* panel = self.get()) panel->PlayVideoSuccess();
    });
}

void BattleLosePanel::PlayVideoSuccess() {
    if (mVideoUsed) return;
    // Set before the payout, so that a repeated callback pays nothing.
    mVideoUsed = true;
    ShowButtons(IsNextShown(), false);
    if (GamingPanel* hud = GamingPanel::Current()) hud->VideoPlaySuccess();
    ShowReward(true);
}

void BattleLosePanel::OnClickNext() {
    if (mClosing) return;
    CloseScreen();
    const BattleTable* table = BattleTable::mInstance;
    // A score of 10 goes on at once; 11 sends the coins and waits kNextDelay, half a second.
    if (!table || table->mScore <= kNoCoinsScore) {
        PlayNext();
        return;
    }
    FlyCoins();
    PlayNextAfter(kNextDelay);
}

}  // namespace Vantor
