#pragma once

namespace Vantor {

/// Template builders of the battle setup's components, keyed by class name. Fields are the classes' own
/// member names, all optional (a left-out field keeps the class default); unknown fields and values of the
/// wrong type are errors.
///   StageScenery: mHorizonColor "#rrggbb", mNavCenter [x, y, z], mNavSize [x, z] (> 0), mAgentRadius (> 0),
///     mCellSize (> 0)
///   StageProp: mShape ("Box", "Cylinder", "Sphere", "Cone"), mColor "#rrggbb", mSize [x, y, z] (> 0),
///     mIsObstacle
///   RobotEnemyPlaceholder: no fields
///   RobotUnit: mUnitID (int > 0), mRobotUnitType ("Officer" ... "boss"), mLevel (int >= 1), mHP, mDamage
class BattleSetupTemplates {
public:
    /// Registers every builder (idempotent).
    static void Register();
};

}  // namespace Vantor
