#pragma once

#include "battle/BossBase.h"

namespace Vantor {

/// A boss that claws in front of itself and slams the ground around it.
class BossAlienHorror : public LinkFreeComponentT<BossAlienHorror, BossBase> {
public:
    platform::Ref<platform::Transform> mFrontPoint;
    platform::Ref<platform::GameObject> mHitGroundParticle;

    void AttackEnemy() override;
    void BossAttack1Hit() override;
    void BossAttack3Hit() override;
    void DropLinks() override;

protected:
    void CollectParts() override;
};

}  // namespace Vantor
