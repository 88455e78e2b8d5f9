#pragma once

#include "battle/BossBase.h"

namespace Vantor {

/// A boss with heavy hand blows and a wide ground slam.
class RobotFireDemon : public LinkFreeComponentT<RobotFireDemon, BossBase> {
public:
    platform::Ref<platform::Transform> mLeftHandPoint;
    platform::Ref<platform::Transform> mRightHandPoint;
    platform::Ref<platform::GameObject> mHitGroundParticle;

    void AttackEnemy() override;
    void BossAttack1Hit() override;
    void BossAttack2Hit() override;
    void BossAttack3Hit() override;
    void DropLinks() override;

protected:
    void CollectParts() override;
};

}  // namespace Vantor
