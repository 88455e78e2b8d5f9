#pragma once

#include "battle/BossBase.h"

namespace Vantor {

/// A boss with one attack: a ground slam around itself.
class RobotGolem : public LinkFreeComponentT<RobotGolem, BossBase> {
public:
    platform::Ref<platform::GameObject> mHitGroundParticle;

    void AttackEnemy() override;
    void BossAttack1Hit() override;
    void DropLinks() override;

protected:
    void CollectParts() override;
};

}  // namespace Vantor
