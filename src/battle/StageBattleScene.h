#pragma once

namespace Vantor {

/// The scene "Stage_Battle", which the main hub adds and makes active: the battle-side managers, the roots
/// the stage scenery and the enemy formation are built under, and the camera rig's state and target groups.
/// (The nav mesh comes with each stage: the scenery builds it when it loads.)
class StageBattleScene {
public:
    static constexpr const char* kName = "Stage_Battle";
    /// Where the enemy formation stands, for the ready framing.
    static constexpr float kEnemyPointZ = 8.0f;

    /// Registers the scene (replacing any stand-in).
    static void Register();
    /// Creates the scene's objects in the scene being built (the scene and tests use it).
    static void Build();
};

}  // namespace Vantor
