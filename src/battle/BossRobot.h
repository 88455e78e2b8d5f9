#pragma once

#include "battle/BossBase.h"

namespace Vantor {

/// A boss that punches with either fist; it can also fight on the player's side.
class BossRobot : public LinkFreeComponentT<BossRobot, BossBase> {
public:
    platform::Ref<platform::Transform> mLeftPoint;
    platform::Ref<platform::Transform> mRightPoint;
    platform::Ref<platform::GameObject> mEffect_01;
    platform::Ref<platform::GameObject> mEffect_02;

    void BattleStart() override;
    void AttackEnemy() override;
    void BossAttack1Hit() override;
    void BossAttack2Hit() override;
    /// The extra start of a player-side boss robot.
    void BattleStartGame();
    void DropLinks() override;

protected:
    void CollectParts() override;

private:
    /// A fist blow: half damage against ordinary units, double against bosses.
    static AreaBlow Punch(float radius);
};

}  // namespace Vantor
