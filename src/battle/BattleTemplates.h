#pragma once

namespace Vantor {

/// Template builders of the battle components, keyed by class name. Fields are the classes' own member
/// names, all optional (a left-out field keeps the class default); unknown fields and values of the wrong
/// type are errors.
///   RobotTeam, RobotTeamEnemy: mTeamID (int > 0), mTeamName, mForceDirection [x, y, z], mForceFator,
///     mIsSeperateHitTeammate, mTeamIconSprite [sprite names], mVelocity [x, y, z], mPowerUpRate
///   RobotTeamCollider: no fields
///   RobotBase and every unit and boss class: mUnitID (int > 0), mRobotUnitType ("Officer" ... "boss"),
///     mLevel (int >= 1), mHP, mDamage, mCurrentHp, mForceDirection, mForceFator, mCurrentForceFator,
///     mAttackCD (>= 0), mCurrentCD, mIsAwardBoss, mAwardBossPos, mAnimationSpeed, DeadMat and mDotMat
///     ({ "name": "...", "color": "#rrggbb" })
///   RobotMesh, RobotShowUpEffect: no fields
///   RobotShadow: mOffset [x, y, z], mAngleY [x, y, z] (degrees)
///   UnitLook: mScheme ("Player", "Enemy", "Boss", "Bonus"), mKind (a unit type name), mLevel (int >= 1),
///     mMaterials [{ "name", "color", "dim" }] (left out: the scheme's body and the level's trim)
class BattleTemplates {
public:
    /// Registers every builder (idempotent).
    static void Register();
};

}  // namespace Vantor
