#pragma once

#include "battle/RobotBase.h"

#include <vector>

namespace Vantor {

/// The chair thrower, and the base of the other ranged units: it fights from the start, locking on the
/// nearest enemy of those in battle when it started. Its blow lands the moment it attacks; the thrown
/// chair is only the picture of it.
class RobotArcher : public LinkFreeComponentT<RobotArcher, RobotBase> {
public:
    /// Seconds a target lock stays fresh.
    static constexpr float kLockSeconds = 3.0f;
    /// A target is taken only when strictly nearer than this (or as the first of the list otherwise).
    static constexpr float kLockSearchDistance = 1000.0f;

    /// Every unit of every enemy team at the start, in team and unit order; dead ones drop out at searches.
    std::vector<platform::Ref<RobotBase>> mEnemyList;
    /// Where thrown objects start; the child "FirePoint", collected at Awake.
    platform::Ref<platform::Transform> mFirePoint;
    float mLastLockTargetTime = 0;

    void ReleaseBattle() override;
    /// Also the start of bombers and magic units: attack cycle on, enemy list, first lock 2.1 to 2.3 s
    /// away, then the base start (stats and talents).
    void BattleStart() override;
    /// Every 2 x `mAttackCD`: a fresh lock takes `mDamage` at once; a stale one only re-aims.
    void AttackEnemy() override;
    void AddAttackEffect() override;
    /// Locks on the nearest living unit of `mEnemyList` (none when every one is gone).
    void FindAttackTarget();

    /// The target exists, lives, and was locked at most `kLockSeconds` ago.
    bool HasFreshLock() const;

    bool IsArcher() const override { return true; }
    void DropLinks() override;

protected:
    /// World position of the fire point, or of the unit when it has none.
    platform::Vector3 FirePosition() const;
    void CollectParts() override;
};

}  // namespace Vantor
