#pragma once

#include "battle/BossBase.h"

namespace Vantor {

/// A boss that strikes in front of itself, every fourth attack with a stronger slam.
class BossToonLizard : public LinkFreeComponentT<BossToonLizard, BossBase> {
public:
    platform::Ref<platform::Transform> mFrontArea;
    platform::Ref<platform::GameObject> mHitGroundParticle;

    void AttackEnemy() override;
    void BossAttack1Hit() override;
    void BossAttack2Hit() override;
    void DropLinks() override;

protected:
    void CollectParts() override;

private:
    int mAttackCount = 0;
};

}  // namespace Vantor
