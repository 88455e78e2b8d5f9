#pragma once

#include "battle/RobotArcher.h"

namespace Vantor {

/// Throws magic balls whose damage, fixed at the throw, falls off with the distance to the target; the
/// ball's explosion deals it. Moves like a melee unit.
class RobotMagic : public LinkFreeComponentT<RobotMagic, RobotArcher> {
public:
    /// Every `mAttackCD`: with a fresh lock, a magic ball carrying `FallOffDamage`; otherwise re-aims.
    void AttackEnemy() override;

    /// `damage` at squared distance `sqr_distance`: full up to 5, then falling linearly to a tenth at 15,
    /// a tenth beyond.
    static float FallOffDamage(float damage, float sqr_distance);
};

}  // namespace Vantor
