#pragma once

#include "battle/BossBase.h"

namespace Vantor {

/// A boss that strikes its target and, every fourth attack, everything it touches.
class BossMetalon : public LinkFreeComponentT<BossMetalon, BossBase> {
public:
    void AttackEnemy() override;
    void BossAttack1Hit() override;
    void BossAttack2Hit() override;

private:
    int mAttackCount = 0;
};

}  // namespace Vantor
