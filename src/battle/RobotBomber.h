#pragma once

#include "battle/RobotArcher.h"

namespace Vantor {

/// Throws bombs whose explosion deals the damage (the bomber's own damage does not enter).
class RobotBomber : public LinkFreeComponentT<RobotBomber, RobotArcher> {
public:
    /// The fight framing's extra radius while bombers fight.
    static constexpr float kCameraRadiusOffset = 3.0f;

    void ReleaseBattle() override;
    /// The archer start, then the fight framing widened.
    void BattleStart() override;
    /// Every `mAttackCD`: faces a fresh lock, or re-aims.
    void AttackEnemy() override;
    /// Replaces the hit effect: a bomb from the bomber to its target.
    void AddAttackEffect() override;
};

}  // namespace Vantor
