#include "hub/MainUI.h"

#include "battle/BattleBuilder.h"
#include "battle/BattleManager.h"
#include "battle/BattleTable.h"
#include "battle/RobotTeam.h"
#include "config/ConfigManager.h"
#include "core/AccountConfig.h"
#include "core/BasePanel.h"
#include "core/DataManager.h"
#include "core/LoadingPanel.h"
#include "core/StringManager.h"
#include "grid/GetTeamPanel.h"
#include "grid/MainPanel.h"
#include "grid/MainPanelVideoItem.h"
#include "grid/RobotGridManager.h"
#include "grid/RobotTeamManager.h"
#include "grid/UnlockTeamPanel.h"
#include "hub/BattleLosePanel.h"
#include "hub/BattleWinBossPanel.h"
#include "hub/BattleWinPanel.h"
#include "hub/GamingPanel.h"
#include "hub/SaveNoticePanel.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/kernel/DateTime.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Resources.h"
#include "platform/kernel/Scene.h"
#include "platform/kernel/SceneManager.h"
#include "platform/kernel/Time.h"
#include "platform/os/Os.h"
#include "platform/render/Camera.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "presentation/CameraManager.h"
#include "services/WeekPanel.h"

#include <optional>

namespace Vantor {

MainUI* MainUI::mInstance = nullptr;

namespace {

/// Surviving over starting units; 0 when the side started with none.
float Ratio(int alive, int at_start) {
    return at_start > 0 ? static_cast<float>(alive) / static_cast<float>(at_start) : 0.0f;
}

}  // namespace

MainUI::MainUI(const MainUI& other)
    : ComponentT(other), mUnlockTeamID(other.mUnlockTeamID), mBossWinTeam(other.mBossWinTeam) {}

void MainUI::Awake() {
    if (mInstance && mInstance != this)
        platform::Log::Warning("MainUI: a second main controller replaces the first");
    mInstance = this;
}

void MainUI::OnDestroy() {
    platform::Tween::Kill(kNextBattleId);
    if (mInstance == this) mInstance = nullptr;
}

void MainUI::Start() {
    SetTargetFrameRate(FrameRateType::main_ui);
    StartCoroutine(LoadMainUIFinish());
}

void MainUI::Update() {
    if (MainPanel* panel = mMainPanel.get()) panel->Check2XSpeed();
    // The back key never closes the game: it goes to the background and keeps running.
    if (platform::Input::GetKeyDown(platform::Key::Escape)) platform::Os::MoveToBackground();
}

namespace {

/// A set trigger that a transition from the current state waits for: the panel starts moving next step.
bool AboutToMove(const platform::Animator& animator, const platform::AnimatorController& controller) {
    const int state = controller.FindState(animator.currentStateName());
    auto waits = [&](const std::vector<int>& transitions) {
        for (int index : transitions)
            for (const platform::AnimatorCondition& condition : controller.transitions()[index].conditions) {
                const platform::AnimatorParameter& parameter = controller.parameters()[condition.parameter];
                if (parameter.type == platform::AnimatorParameterType::Trigger &&
                    animator.IsTriggerSet(parameter.name))
                    return true;
            }
        return false;
    };
    return waits(controller.AnyStateTransitions()) ||
           (state >= 0 && waits(controller.TransitionsFrom(state)));
}

}  // namespace

bool MainUI::IsSettled() const {
    for (const BasePanel* panel : gameObject().GetComponentsInChildren<BasePanel>()) {
        const platform::Animator* animator = panel->animator();
        const platform::AnimatorController* controller = animator ? animator->controller() : nullptr;
        if (!controller) continue;
        // Resting states loop; showing and hiding are one-shot.
        if (const platform::AnimatorState* state = animator->currentState(); state && !state->loop)
            return false;
        if (AboutToMove(*animator, *controller)) return false;
    }
    return true;
}

bool MainUI::IsInTransition() const {
    return platform::Tween::IsTweening(kNextBattleId);
}

// ---------------------------------------------------------------------------------------------------------
// Boot

platform::Routine MainUI::LoadMainUIFinish() {
    using platform::SceneManager;
    // The unload goes on beside the stage's load; a failure is reported and the boot goes on.
    std::optional<platform::AsyncOperation> unload;
    if (SceneManager::GetSceneByName(kLoadGameScene))
        unload = SceneManager::UnloadSceneAsync(kLoadGameScene);
    else
        platform::Log::Error("Unload loadgame error : the scene {} is not loaded", kLoadGameScene);

    platform::AsyncOperation load =
        SceneManager::LoadSceneAsync(kStageBattleScene, platform::LoadSceneMode::Additive);
    while (!load.isDone())
        co_await platform::WaitForEndOfFrame{};
    if (load.failed()) platform::Log::Error("LoadMainUIFinish: the scene {} did not load", kStageBattleScene);
    if (unload && unload->isDone() && unload->failed())
        platform::Log::Error("Unload loadgame error : the unload of {} failed", kLoadGameScene);

    if (platform::Camera* camera = mMainUICamera.get()) camera->gameObject().SetActive(false);
    co_await platform::WaitForEndOfFrame{};

    // The shop panel hides here once it exists.
    if (platform::Scene* stage = SceneManager::GetSceneByName(kStageBattleScene))
        SceneManager::SetActiveScene(stage);

    if (BattleTable* table = BattleTable::mInstance) {
        table->PrepaireBattle();
        if (ConfigManager* config = ConfigManager::mInstance)
            config->UpdateCurrentBossStageInfo(table->mChapterLevel);
    }
    if (BattleBuilder* builder = BattleBuilder::mInstance) builder->BuildBattle();
    // The effects adapt to the chapter here once the effect manager exists.

    CheckDailyClaim();
    CheckCource();
    // The shop button refreshes here once it exists.

    if (LoadingPanel* loading = LoadingPanel::mInstance) loading->Hide();
    GetVIPSuccess(true);
    ShowSaveNotice();
    mBootDone = true;
}

void MainUI::ShowSaveNotice() {
    DataManager* store = DataManager::mInstance;
    if (!store) return;
    const std::string notice = store->TakeLoadNotice();
    if (notice.empty()) return;
    if (SaveNoticePanel* panel = mSaveNoticePanel.get())
        panel->ShowNotice(notice);
    else
        platform::Log::Warning("MainUI: {}", notice);
}

void MainUI::SetTargetFrameRate(FrameRateType frame_type) {
    (void)frame_type;  // every type paces the same
    platform::Time::SetVSyncCount(0);
    platform::Time::SetTargetFrameRate(kFrameRate);
}

// ---------------------------------------------------------------------------------------------------------
// Battle end

const char* MainUI::WinHeadline(float r, bool is_boss_level) {
    // The thresholds are double constants: the single-precision ratio is widened before comparing, so 3/5 is
    // above 0.6 and 3/10 above 0.3. Only 0.5 is a float constant.
    const double wide = static_cast<double>(r);
    if (is_boss_level) {
        if (wide > 0.8) return "Awesome";
        if (wide > 0.6) return "Bravo";
        return "Cool";
    }
    if (r > 0.5f) return "Victory";
    if (wide > 0.3) return "Dominating";
    if (wide > 0.15) return "Close victory";
    return "Lucky";
}

const char* MainUI::LoseHeadline(float r) {
    const double wide = static_cast<double>(r);
    if (r > 0.5f) return "Almost there";
    if (wide > 0.3 && r < 0.5f) return "Such A loser";
    if (wide > 0.15 && wide < 0.3) return "Not even close";
    return "Dominated";
}

void MainUI::BattleFinish(bool is_enemy_all_death, bool is_player_all_death) {
    (void)is_player_all_death;  // a mutual wipe-out is a win: only the enemy side is consulted
    RobotTeamManager* roster = RobotTeamManager::mInstance;
    const MainPanel* panel = mMainPanel.get();
    const int enemy_alive = roster ? roster->LivingEnemyUnits() : 0;
    const int player_alive = roster ? roster->LivingTeamUnits() : 0;

    BattleOutcome outcome;
    outcome.mFinished = true;
    outcome.mIsWin = is_enemy_all_death;
    if (is_enemy_all_death) {
        const BattleTable* table = BattleTable::mInstance;
        ConfigManager* config = ConfigManager::mInstance;
        // The boss stage is a 0-based row of the chapter's level table, so the boss level is that + 1 within
        // the chapter. The bookkeeping is refreshed for the level just fought first: nothing reruns it
        // between ordinary battles, and the boss roller reads its counter.
        if (table && config) config->UpdateCurrentBossStageInfo(table->mChapterLevel);
        outcome.mIsBossLevel = table && config && BattleWinBossPanel::IsBossLevel(*table, *config);
        outcome.mRatio = Ratio(player_alive, panel ? panel->mAllyTextNumber : 0);
        outcome.mHeadline = WinHeadline(outcome.mRatio, outcome.mIsBossLevel);
        mLastOutcome = outcome;
        // A won boss level opens the boss win screen instead of the ordinary one, never both: each records
        // the win.
        if (BattleWinBossPanel* boss = mBattleWinBossPanel.get(); boss && outcome.mIsBossLevel)
            boss->ShowUp();
        else if (BattleWinPanel* win = mBattleWinPanel.get())
            win->ShowUp(outcome.mHeadline);
        platform::Log::Info("BattleFinish: won, {} ({} of {} units left)", outcome.mHeadline, player_alive,
                            panel ? panel->mAllyTextNumber : 0);
        if (RobotGridManager* grid = RobotGridManager::mInstance) grid->ShowBlockTeamCheer();
    } else {
        outcome.mRatio = Ratio(enemy_alive, panel ? panel->mEnemyNumber : 0);
        outcome.mHeadline = LoseHeadline(outcome.mRatio);
        mLastOutcome = outcome;
        if (BattleLosePanel* lose = mBattleLosePanel.get()) lose->ShowUp(outcome.mHeadline);
        platform::Log::Info("BattleFinish: lost, {} ({} of {} enemy units left)", outcome.mHeadline,
                            enemy_alive, panel ? panel->mEnemyNumber : 0);
        if (roster) roster->ShowBlockTeamCheer();
    }
}

// ---------------------------------------------------------------------------------------------------------
// From one battle to the next

void MainUI::ReleaseBattle() {
    if (BattleManager* battle = BattleManager::mInstance) {
        battle->ReleaseBattle();
        return;
    }
    // Without a battle scene the parts are released in the battle manager's order.
    if (RobotGridManager* grid = RobotGridManager::mInstance) grid->ReleaseBattle();
    if (RobotTeamManager* roster = RobotTeamManager::mInstance) roster->ReleaseBattle();
    if (BattleBuilder* builder = BattleBuilder::mInstance) builder->ReleaseBattle();
}

void MainUI::NextBattle(int chapter_index) {
    (void)chapter_index;
    platform::Tween::KillAll();
    mLastOutcome = {};

    platform::Sequence sequence = platform::Sequence::Create();
    sequence.SetId(kNextBattleId).SetLink(*this);
    LoadingPanel* loading = LoadingPanel::mInstance;
    platform::Image* cover = loading ? loading->mBlackPanel.get() : nullptr;
    if (loading) {
        loading->Show();
        if (platform::GameObject* spinner = loading->mCircleRoot.get()) spinner->SetActive(false);
        if (platform::GameObject* progress = loading->mProgressRoot.get()) progress->SetActive(false);
        if (cover) {
            cover->gameObject().SetActive(true);
            cover->SetColor(platform::Color(0, 0, 0, 0));
            sequence.Append(platform::Tween::Fade(*cover, 1.0f, 1.0f));
        }
    }
    sequence.AppendCallback([this] { SetTargetFrameRate(FrameRateType::main_ui); });
    sequence.AppendInterval(0.1f);
    sequence.AppendCallback([this] {
        ReleaseBattle();
        // The log queue is sent here once the log uploader exists.
        if (GamingPanel* hud = mGamingPanel.get()) hud->HidePanel();
        if (MainPanel* panel = mMainPanel.get())
            if (platform::GameObject* counts = panel->mBlockNumber.get()) counts->SetActive(true);
    });
    sequence.AppendInterval(0.1f);
    sequence.AppendCallback([] { platform::Resources::UnloadUnusedAssets(); });
    sequence.AppendCallback([this] { BuildNextBattle(); });
    if (cover) sequence.Append(platform::Tween::Fade(*cover, 0.0f, 0.6f));
    sequence.AppendCallback([] {
        if (LoadingPanel* screen = LoadingPanel::mInstance) screen->Hide();
    });

    // The level-2 tutorial camera ends with the battle it was shown for.
    if (const BattleTable* table = BattleTable::mInstance; table && table->mLevel == 2) {
        if (platform::Canvas* canvas = mMainUICanvas.get())
            canvas->SetRenderMode(platform::RenderMode::ScreenSpaceOverlay);
        if (platform::Camera* camera = mMainUICamera.get()) camera->SetEnabled(false);
    }
}

void MainUI::BuildNextBattle() {
    MainPanel* panel = mMainPanel.get();
    if (panel) panel->ShowPanel();
    SetTargetFrameRate(FrameRateType::main_ui);
    if (BattleBuilder* builder = BattleBuilder::mInstance) builder->BuildBattle();
    // The effects adapt to the chapter here once the effect manager exists.
    if (CameraManager* camera = CameraManager::mInstance) camera->SceneLoad();
    // The stage strip shows here once it exists.
    if (RobotGridManager* grid = RobotGridManager::mInstance) {
        grid->gameObject().SetActive(true);
        grid->SetEnabled(true);
    }
    // A boss team handed over now holds the daily gift back to the next transition, so that the two reveals
    // never meet (placing the team clears the pending id before the gift's own test would see it).
    const bool boss_team_handed_over = mBossWinTeam != -1;
    CheckBossWinTeam();

    if (panel) panel->UpdatePanelInfo();
    if (!boss_team_handed_over) CheckDailyClaim();
    CheckUnlock();
    CheckCource();
    // The shop button refreshes here once it exists.
}

void MainUI::BuildBattleFinish() {
    if (MainPanel* panel = mMainPanel.get()) panel->UpdatePanelInfo();
}

// ---------------------------------------------------------------------------------------------------------
// Checks between battles

void MainUI::CheckDailyClaim() {
    if (mBossWinTeam != -1) return;
    const std::string today = StringManager::getDateDayString();
    if (AccountConfig::GetString(AccountConfig::kClaimTime) != today) {
        if (platform::DateTime::Now().minute() % 2 == 1) {
            if (GetTeamPanel* gold = mGetGoldPanel.get()) {
                gold->ShowPanel();
                Invoke([this] { GetClaimTimeGola(); }, 0.1f);
            }
        } else if (RobotTeamManager* roster = RobotTeamManager::mInstance) {
            const auto [first, second] = MainPanelVideoItem::DrawTeamCards(*roster);
            if (GetTeamPanel* reveal = mGetTeamPanel.get())
                reveal->GetTeam(roster->GetBlockTeam(first), false, roster->GetBlockTeam(second), false,
                                true);
        }
    }
    AccountConfig::SetValue(AccountConfig::kClaimTime, today);
    AccountConfig::SaveAccount();
}

void MainUI::GetClaimTimeGola() {
    if (GetTeamPanel* gold = mGetGoldPanel.get()) gold->GetGoldNumber();
}

void MainUI::CheckUnlock() {
    UnlockTeamPanel* unlock = mUnlockTeamPanel.get();
    if (!unlock) return;
    if (mIsUnlockTeam) {
        mIsUnlockTeam = false;
        unlock->UnlockTeam(mUnlockTeamID);
        return;
    }
    if (const RobotTeamManager* roster = RobotTeamManager::mInstance; roster && roster->IsAllUnlock())
        platform::Object::Destroy(&unlock->gameObject());
}

void MainUI::CheckCource() {
    MainPanel* panel = mMainPanel.get();
    if (panel) {
        if (platform::GameObject* hand = panel->HandTeach.get()) hand->SetActive(false);
        if (platform::GameObject* banner = panel->mBannerSpace.get()) banner->SetActive(true);
    }
    // With both tutorials done the tutorial panel is destroyed here (once it exists); nothing else runs.
    if (AccountConfig::HasKey(AccountConfig::kCourceShow) &&
        AccountConfig::HasKey(AccountConfig::kChangeChapter))
        return;
    const int level = BattleTable::mInstance ? BattleTable::mInstance->mLevel : 0;
    if (level == 2 && panel) {
        if (platform::GameObject* start = panel->StartBut.get()) start->SetActive(false);
        panel->PrefectPause();
        if (platform::GameObject* banner = panel->mBannerSpace.get()) banner->SetActive(false);
        Invoke([this] { PlayJc2(); }, 3.0f);
    }
    // The first-purchase overlay opens at level 3 once the tutorial panel exists; without it the check ends
    // here.
}

void MainUI::PlayJc2() {
    MainPanel* panel = mMainPanel.get();
    if (panel) panel->mBeginners();
    platform::Camera* ui_camera = mMainUICamera.get();
    if (platform::Canvas* canvas = mMainUICanvas.get(); canvas && ui_camera) {
        canvas->SetRenderMode(platform::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(ui_camera);
    }
    if (ui_camera) {
        ui_camera->gameObject().SetActive(true);
        ui_camera->SetEnabled(true);
        if (const platform::Camera* main = platform::Camera::main()) {
            ui_camera->transform().SetPosition(main->transform().position());
            ui_camera->transform().SetRotation(main->transform().rotation());
        }
    }
    if (panel)
        if (platform::GameObject* start = panel->StartBut.get()) start->SetActive(true);
}

void MainUI::ShotPlayJc2() {
    if (platform::Canvas* canvas = mMainUICanvas.get())
        canvas->SetRenderMode(platform::RenderMode::ScreenSpaceOverlay);
    if (platform::Camera* camera = mMainUICamera.get()) camera->SetEnabled(false);
}

void MainUI::CheckBossWinTeam() {
    if (mBossWinTeam == -1) return;
    if (MainPanel* panel = mMainPanel.get()) panel->HidePanel();
    if (GetTeamPanel* reveal = mGetTeamPanel.get()) reveal->CreateBossWinTeam(mBossWinTeam);
    mBossWinTeam = -1;
}

// ---------------------------------------------------------------------------------------------------------
// Permanent benefits

void MainUI::GetVIPSuccess(bool isVIPOK) {
    if (!isVIPOK) return;
    // The benefits panel and the main panel's benefits banner fire "Hide" here once they exist.
    if (MainPanel* panel = mMainPanel.get()) panel->ApplyPermanentSpeed();
    AccountConfig::SetInt(AccountConfig::kMoney,
                          AccountConfig::GetInt(AccountConfig::kMoney, 0) + kStartGold);
    AccountConfig::SaveAccount();
    if (MainPanel* panel = mMainPanel.get()) panel->UpdatePanelInfo();
    CheckVIPLevel6Bot();
}

void MainUI::CheckVIPLevel6Bot() {
    if (!AccountConfig::HasKey(AccountConfig::kSubLevel6LastTime)) {
        RewardVIPLevel6Bot();
        return;
    }
    const std::string stamp = AccountConfig::GetString(AccountConfig::kSubLevel6LastTime);
    const std::optional<platform::DateTime> last = platform::DateTime::ParseExact(stamp, "yyyyMMddHHmmss");
    if (!last)
        platform::Log::Warning("CheckVIPLevel6Bot: '{}' is no stamp; the weekly team is offered", stamp);
    if (!last || platform::DateTime::Now() > last->AddDays(kWeeklyDays))
        if (WeekPanel* week = mWeekPanel.get()) week->ShowPanel();
}

void MainUI::RewardVIPLevel6Bot() {
    RobotGridManager* grid = RobotGridManager::mInstance;
    RobotTeam* team = grid ? grid->AddRobotTeamToGridFroce(kWeeklyTeamID) : nullptr;
    if (GetTeamPanel* reveal = mGetTeamPanel.get()) reveal->GetTeam(team, false, nullptr, false, false);
    AccountConfig::SetValue(AccountConfig::kSubLevel6LastTime, StringManager::getDateString());
    AccountConfig::SaveAccount();
}

}  // namespace Vantor
