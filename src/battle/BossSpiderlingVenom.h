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

    static constexpr float kBiteRadius = 2;
    static constexpr int kBitesPerAttack = 4;
    static constexpr float kBiteInterval = 0.1f;
    static constexpr float kBitePush = 450;
    static constexpr float kBiteMultiplier = 2;

protected:
    void CollectParts() override;

private:
    /// Pushes one victim away and, when it is of the other side, hurts it (nothing when it is gone).
    void Bite(const platform::Ref<RobotBase>& victim);
};

}  // namespace Vantor
