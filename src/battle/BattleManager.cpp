/*
 * Takes a battle through launch, fight, finish and release. StartBattle rates the arrow and queues
 * a tween sequence, which later calls BattleStart_Fight; from then on Update watches for a side
 * that is wiped out and BattleFinish records the outcome. The stage is told by the launch tween
 * and two flags, and the start flag stays set after the finish so that the camera keeps following.
 * ReleaseBattle clears both flags, and until then a further start is refused. The teams themselves
 * belong to the roster, which is asked for its lists at each use.
 */
#include "battle/BattleManager.h"

#include "battle/BattleArrow.h"
#include "battle/BattleBuilder.h"
#include "battle/BattleDebug.h"
#include "battle/BattleTable.h"
#include "battle/ColorManager.h"
#include "battle/RobotTeam.h"
#include "config/ConfigManager.h"
#include "core/UiBuilder.h"
#include "grid/RobotGridManager.h"
#include "grid/RobotTeamManager.h"
#include "hub/GamingPanel.h"
#include "hub/MainUI.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Time.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraManager.h"
#include "presentation/EffectManager.h"

#include <cmath>

namespace Vantor {

BattleManager* BattleManager::mInstance = nullptr;

namespace {

/// Under the hub's panels, so that a reveal or a result screen covers the arrow.
constexpr int kBattleCanvasOrder = 5;
constexpr int kDebugCanvasOrder = 60;
/// Seconds a rating sound keeps its player.
constexpr float kRatingSoundSeconds = 3;

// Static, because the functions below return it by reference and a local list would be gone by
// then.
const std::vector<platform::Ref<RobotTeam>>& NoTeams() {
    static const std::vector<platform::Ref<RobotTeam>> none;
    return none;
}

// Gives the roster's own list, not a copy, so the reference must not be kept beyond the roster's
// life.
const std::vector<platform::Ref<RobotTeam>>& EnemyTeams() {
    const RobotTeamManager* roster = RobotTeamManager::mInstance;
    return roster ? roster->mEnemyTeamInBattleList : NoTeams();
}

const std::vector<platform::Ref<RobotTeam>>& PlayerTeams() {
    const RobotTeamManager* roster = RobotTeamManager::mInstance;
    return roster ? roster->mTeamInBattleList : NoTeams();
}

// Runs in each frame of the fight over all teams, those already separated included, so
// SeparateTheTeam has to bear repeated calls.
void SeparateAll(const std::vector<platform::Ref<RobotTeam>>& teams) {
    // By index: a team's separation never changes the roster's lists, but stay safe if it ever did.
    for (size_t i = 0; i < teams.size(); ++i)
        if (RobotTeam* team = teams[i].get()) team->SeparateTheTeam();
}

}  // namespace

// The manager's references are filled in after AddComponent, so its Awake cannot count on them.
// The builder may be null; ReleaseBattle then skips it.
BattleManager& BattleManager::Create(BattleBuilder* builder) {
    platform::GameObject* go = platform::GameObject::Create("BattleManager");
    go->AddComponent<ColorManager>();

    platform::Canvas& canvas = UiBuilder::Canvas("BattleCanvas", kBattleCanvasOrder);
    BattleArrow& arrow = BattleArrow::Build(canvas.transform());

    platform::Canvas& debug = UiBuilder::Canvas("BattleDebugCanvas", kDebugCanvasOrder);
    BattleDebug::Build(debug.transform());
    debug.gameObject().SetActive(false);

    BattleManager& manager = go->AddComponent<BattleManager>();
    manager.mBattleBuilder = builder;
    manager.mBattleArrow = &arrow;
    manager.mBattleCanvas = &canvas.gameObject();
    manager.mDebuCanvas = &debug.gameObject();
    return manager;
}

void BattleManager::Awake() {
    // The newest manager wins; the replaced one lives on but is no longer reached through
    // `mInstance`.
    if (mInstance && mInstance != this)
        platform::Log::Warning("BattleManager: a second manager on '{}' replaces the one in use",
                               gameObject().name());
    mInstance = this;
}

void BattleManager::OnDestroy() {
    // The launch callbacks capture `this`, so they must not fire once the manager is gone.
    platform::Tween::Kill(kLaunchId);
    platform::Tween::Kill(kFightCameraId);
    // A manager that was replaced must leave its successor's pointer alone.
    if (mInstance == this) mInstance = nullptr;
}

// The bounds run from the widest, for good, to the narrowest, for perfect, and are tried from the
// narrow end. The sign is dropped and a bound itself lies outside its zone: with 400, 250, 120 and
// 40, an offset of -100 is awesome, 40 is awesome too, and 400 is ooops. In any other order some
// ratings could not be reached.
ArrowResult BattleManager::RateArrow(float angle, const std::vector<float>& bounds) {
    if (bounds.size() < 4) {
        platform::Log::Error("RateArrow: the configuration has {} arrow bounds, four are needed; ooops",
                             bounds.size());
        return ArrowResult::ooops;
    }
    const float a = std::fabs(angle);
    if (a < bounds[3]) return ArrowResult::perfect;
    if (a < bounds[2]) return ArrowResult::awesome;
    if (a < bounds[1]) return ArrowResult::great;
    if (a < bounds[0]) return ArrowResult::good;
    return ArrowResult::ooops;
}

// A side with no teams, or only empty references, counts as wiped out. A fight begun without enemy
// teams therefore finishes at the first Update that sees it running.
bool BattleManager::IsWipedOut(const std::vector<platform::Ref<RobotTeam>>& teams) {
    for (const auto& ref : teams)
        if (const RobotTeam* team = ref.get(); team && !team->mIsAllDead) return false;
    return true;
}

// The sequence goes on for kHideCanvasDelay after the fight has begun, so the tween alone would
// still report a launch; the start flag rules that part out.
bool BattleManager::IsLaunching() const {
    return platform::Tween::IsTweening(kLaunchId) && !mIsBattleStart;
}

// Runs with game time during the fight and stays at the recorded value after the finish: begun at
// 12.5, it gives 7.5 at time 20. Before a fight and after a release it is 0.
double BattleManager::FightSeconds() const {
    if (mIsBattleFinish) return mLastFinish.mSeconds;
    return mIsBattleStart ? platform::Time::time() - mFightStartTime : 0.0;
}

void BattleManager::StartBattle() {
    if (IsLaunching() || mIsBattleStart) {
        platform::Log::Warning("StartBattle: a battle is already {}; the start is ignored",
                               mIsBattleStart ? "running" : "launching");
        return;
    }
    BattleTable* table = BattleTable::mInstance;
    BattleArrow* arrow = mBattleArrow.get();
    // Without an arrow the offset is 0, the middle of the bar, which rates as perfect whenever the
    // narrowest bound is positive.
    const float angle = arrow ? arrow->BattleStart() : 0.0f;
    const ConfigManager* config = ConfigManager::mInstance;
    const ArrowResult result = RateArrow(angle, config ? config->mPerfectAngle : std::vector<float>{});
    if (AudioManager* audio = AudioManager::mInstance) {
        if (result == ArrowResult::perfect)
            audio->PlayAudio(audio->mPerfect, transform().position(), kRatingSoundSeconds);
        else if (result == ArrowResult::ooops)
            audio->PlayAudio(audio->mOoops, transform().position(), kRatingSoundSeconds);
    }
    // Kept in the table because BattleStart_Fight reads the rating only after the launch delay.
    if (table) {
        table->mArrowAngle = angle;
        table->mArrowResult = result;
    }
    // With the hub: the stage strip hides here once it exists, and the HUD shows the rating.
    if (GamingPanel* hud = GamingPanel::Current()) hud->ShowArrowResult(result);

    platform::Sequence launch = platform::Sequence::Create();
    // The id is what IsLaunching asks for and what ReleaseBattle and OnDestroy cancel by.
    launch.SetId(kLaunchId).SetLink(*this);
    launch.AppendInterval(kFightDelay);
    launch.AppendCallback([this] { BattleStart_Fight(); });
    launch.AppendInterval(kHideCanvasDelay);
    // The delays add up: the canvas is hidden kHideCanvasDelay after the fight starts, so the
    // stopped arrow stays in view for that long.
    launch.AppendCallback([this] {
        if (platform::GameObject* canvas = mBattleCanvas.get()) canvas->SetActive(false);
    });

    if (MainUI* hub = MainUI::mInstance) hub->SetTargetFrameRate(MainUI::FrameRateType::game);
}

void BattleManager::BattleStart_Fight() {
    const BattleTable* table = BattleTable::mInstance;
    // The roster starts its teams before the flag goes up, so Update does not judge them before
    // they were told to fight. Without a table they start with the lowest rating.
    if (RobotTeamManager* roster = RobotTeamManager::mInstance)
        roster->StartBattle(table ? table->mArrowResult : ArrowResult::ooops);
    mIsBattleStart = true;
    mIsBattleFinish = false;
    // The previous battle's record lasts until here, through a release, and its report count
    // starts again from zero.
    mLastFinish = {};
    mFightStartTime = platform::Time::time();
    // The camera switch is a tween of its own with its own id, so a release within the delay can
    // cancel it.
    platform::Tween::DelayedCall(kFightCameraDelay,
                                 [] {
                                     if (CameraManager* camera = CameraManager::mInstance)
                                         camera->BattleStart();
                                 })
        .SetId(kFightCameraId)
        .SetLink(*this);
}

void BattleManager::Update() {
    if (!mIsBattleStart || mIsBattleFinish) return;
    SeparateAll(EnemyTeams());
    SeparateAll(PlayerTeams());
    // Both sides are judged before either result is used, so a double defeat in one frame arrives
    // as two true flags.
    const bool enemy_all_dead = IsWipedOut(EnemyTeams());
    const bool player_all_dead = IsWipedOut(PlayerTeams());
    if (enemy_all_dead || player_all_dead) BattleFinish(enemy_all_dead, player_all_dead);
}

void BattleManager::LateUpdate() {
    // The fight camera follows the action also after the finish, until the release or an abandonment.
    if (!mIsBattleStart) return;
    if (CameraManager* camera = CameraManager::mInstance) camera->UpdateCameraFightingTarget();
}

void BattleManager::BattleFinish(bool is_enemy_all_death, bool is_player_all_death) {
    // Must be read before the finish flag is set: after that FightSeconds returns the recorded
    // time, which is still 0 from the start of the fight.
    const double seconds = FightSeconds();
    mIsBattleFinish = true;
    mLastFinish.mEnemyAllDead = is_enemy_all_death;
    mLastFinish.mPlayerAllDead = is_player_all_death;
    mLastFinish.mSeconds = seconds;
    platform::Log::Info("BattleFinish: enemy side {}, player side {}, after {:.2f} s",
                        is_enemy_all_death ? "wiped out" : "standing",
                        is_player_all_death ? "wiped out" : "standing", seconds);
    if (MainUI* hub = MainUI::mInstance) {
        // Counts the reports made to a hub; it stays 0 when there is none.
        ++mLastFinish.mReports;
        hub->BattleFinish(is_enemy_all_death, is_player_all_death);
    }
}

void BattleManager::ReleaseBattle() {
    // A launch or a camera switch still pending belongs to the battle being torn down.
    platform::Tween::Kill(kLaunchId);
    platform::Tween::Kill(kFightCameraId);
    // The flags drop before the parts are released, so whatever asks during the teardown finds no
    // battle running. `mLastFinish` is left as it is.
    mIsBattleStart = false;
    mIsBattleFinish = false;
    if (RobotGridManager* grid = RobotGridManager::mInstance) grid->ReleaseBattle();
    if (RobotTeamManager* roster = RobotTeamManager::mInstance) roster->ReleaseBattle();
    if (EffectManager* effects = EffectManager::mInstance) effects->ReleaseBattle();
    if (BattleBuilder* builder = mBattleBuilder.get()) builder->ReleaseBattle();
    // The launch sequence may have hidden this canvas, and the arrow reset below is built under
    // it, so it is shown again first for the next battle.
    if (platform::GameObject* canvas = mBattleCanvas.get()) canvas->SetActive(true);
    if (BattleArrow* arrow = mBattleArrow.get()) arrow->ReleaseBattle();
}

}  // namespace Vantor
