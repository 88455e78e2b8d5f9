#pragma once

namespace Vantor {

class GridLayout;
class RobotGridManager;
class RobotTeamManager;
class RobotTeamUI;

/// The grid's objects in a scene, as GridSceneBuilder made them.
struct GridSceneObjects {
    RobotGridManager* mGrid = nullptr;
    RobotTeamManager* mRoster = nullptr;
    RobotTeamUI* mBadge = nullptr;
    bool ok() const { return mGrid && mRoster && mBadge; }
};

/// Creates the merge grid, the roster and the team badge in the scene being built, the same way for the
/// main scene and for tests: the roster (with its templates), the grid controller with one slot per entry of
/// the layout (a floor marker, two effects and a pointer collider on the Grid layer each), and the badge's
/// overlay canvas. Nothing is read from the save: that is ReadSave, which the battle builder runs before
/// every battle.
class GridSceneBuilder {
public:
    /// Builds from data/layouts/Grid.json; nothing is created (and the error logged) when it cannot be read.
    static GridSceneObjects Build();
    static GridSceneObjects Build(const GridLayout& layout);
    /// The player's side from the save, in the battle builder's order: the roster's unlocked kinds, the
    /// unlocked slots, the lock states, the teams, then UpdateRobotTeam. Does nothing without a grid and a
    /// roster.
    static void ReadSave();
    /// The slot colliders are for the pointer only: the Grid layer touches no other layer.
    static void ConfigureLayers();
};

}  // namespace Vantor
