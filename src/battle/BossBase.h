#pragma once

#include "battle/RobotBase.h"

#include <vector>

namespace Vantor {

/// A boss: one large unit with its own animator and steering and a few area blows, triggered by events
/// of its attack animations.
class BossBase : public LinkFreeComponentT<BossBase, RobotBase> {
public:
    /// The boss's own animator ("Walk", "Attack", "Attack_Left", "Attack_Right", "Attack1", "Attack2",
    /// "Die").
    platform::Ref<platform::Animator> mAnimator;
    int mLayer = 0;
    float mBossForceFactor = 0;
    std::vector<platform::Ref<RobotBase>> mRobotFindList;

    void BattleStart() override;
    void TakeDamage(float damage) override;
    void IAmDead() override;

    // Boss operations, in slot order after the unit's.
    virtual void BossAttack1Hit();
    virtual void BossAttack2Hit();
    virtual void BossAttack3Hit();
    virtual void BossAttackFinish();
    virtual void BossDieFinish();
    virtual void BossFindATarget(bool contain_last = false);

    void DropLinks() override;

protected:
    void CollectParts() override;
    void InitAtCreation() override;
    /// A named part of the boss's subtree ("FrontPoint", "LeftHandPoint", ...), none when missing.
    platform::Ref<platform::Transform> FindPoint(const char* name) const;
    platform::Ref<platform::GameObject> FindPart(const char* name) const;
};

}  // namespace Vantor
