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

    /// Attacks swung so far (every fourth is the slam).
    int attackCount() const { return mAttackCount; }

protected:
    void CollectParts() override;

private:
    int mAttackCount = 0;
};

}  // namespace Vantor
