#pragma once

#include "battle/BossBase.h"

namespace Vantor {

/// A boss that strikes its target and, every fourth attack, everything it touches.
class BossMetalon : public LinkFreeComponentT<BossMetalon, BossBase> {
public:
    void AttackEnemy() override;
    void BossAttack1Hit() override;
    void BossAttack2Hit() override;

    /// The push of both blows and the delay of the single blow's damage.
    static constexpr float kPush = 500;
    static constexpr float kSingleBlowDelay = 0.1f;

    /// Attacks swung so far (every fourth is the contact blow).
    int attackCount() const { return mAttackCount; }

private:
    int mAttackCount = 0;
};

}  // namespace Vantor
