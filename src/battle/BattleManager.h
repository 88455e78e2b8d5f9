#pragma once

#include "battle/ArrowResult.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

#include <vector>

namespace platform {
class GameObject;
}  // namespace platform

namespace Vantor {

class BattleArrow;
class BattleBuilder;
class RobotTeam;

/// How the last fight ended, as the battle manager reported it (for the console and tests).
struct BattleFinishRecord {
    bool mEnemyAllDead = false;
    bool mPlayerAllDead = false;
    /// Game seconds from the fight's start to the finish.
    double mSeconds = 0;
    /// Times the outcome went to the hub in this battle (one, or none without a hub).
    int mReports = 0;
};

/// Runs one battle from the start button to the report of its outcome: rates the launch from where the
/// aiming arrow stopped, starts both sides 0.8 s later, checks every frame whether a side is wiped out,
/// keeps the fight camera on the action, and tears the battle down for the next one.
///
/// One instance, `mInstance`, from Awake to OnDestroy. States: ready (both flags clear), launching (the
/// launch is scheduled), fighting (`mIsBattleStart`), finished (`mIsBattleFinish` as well); the HUD's back
/// button abandons a battle by clearing `mIsBattleStart`.
class BattleManager : public platform::ComponentT<BattleManager> {
public:
    static BattleManager* mInstance;
    /// Game seconds from the rating to the teams' start, from there to hiding the arrow canvas, and from the
    /// teams' start to the fight camera.
    static constexpr float kFightDelay = 0.8f;
    static constexpr float kHideCanvasDelay = 0.5f;
    static constexpr float kFightCameraDelay = 1.0f;
    /// Animation ids of the scheduled steps, cancelled by the release (and by "stop every animation").
    static constexpr const char* kLaunchId = "BattleManager_Launch";
    static constexpr const char* kFightCameraId = "BattleManager_FightCamera";

    BattleManager() = default;
    /// The copy holds no scene parts and no battle.
    BattleManager(const BattleManager& other) : ComponentT(other) {}

    platform::Ref<BattleBuilder> mBattleBuilder;
    platform::Ref<BattleArrow> mBattleArrow;
    platform::Ref<platform::GameObject> mBattleCanvas;
    platform::Ref<platform::GameObject> mDebuCanvas;
    bool mIsBattleStart = false;
    bool mIsBattleFinish = false;

    /// The last fight's end; cleared when the next fight starts.
    BattleFinishRecord mLastFinish;

    /// Builds the battle's objects in the scene being built: the manager (with `builder`), the battle canvas
    /// with the aiming arrow, the hidden debug canvas and the colour registry.
    static BattleManager& Create(BattleBuilder* builder);

    /// Rates the launch and schedules the fight. Ignored (logged) while a battle is launching or running.
    void StartBattle();
    /// Starts both sides (0.8 s after StartBattle).
    void BattleStart_Fight();
    /// Marks the battle finished and hands the outcome to the hub, enemy side first.
    void BattleFinish(bool is_enemy_all_death, bool is_player_all_death);
    /// Tears the battle down: grid, roster, effects, builder, then the arrow canvas back and swinging.
    void ReleaseBattle();

    /// True from StartBattle until the teams start (the fight is scheduled).
    bool IsLaunching() const;
    /// Game seconds since the fight started (frozen at the finish); 0 before a fight.
    double FightSeconds() const;

    /// The rating of a stop offset `angle` against `bounds` (good, great, awesome, perfect; strictly
    /// below a bound passes it). Fewer than four bounds rate ooops (logged).
    static ArrowResult RateArrow(float angle, const std::vector<float>& bounds);
    /// Every team of `teams` that still exists has its all-dead flag set (true for none).
    static bool IsWipedOut(const std::vector<platform::Ref<RobotTeam>>& teams);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    double mFightStartTime = 0;
};

}  // namespace Vantor
