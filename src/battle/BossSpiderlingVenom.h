#pragma once

#include "battle/BossBase.h"

namespace Vantor {

/// A boss that bites up to four units in front of it, one after another.
class BossSpiderlingVenom : public LinkFreeComponentT<BossSpiderlingVenom, BossBase> {
public:
    platform::Ref<platform::Transform> mFrontArea;

    void AttackEnemy() override;
    void BossAttack1Hit() override;
    void DropLinks() override;

protected:
    void CollectParts() override;
};

}  // namespace Vantor
