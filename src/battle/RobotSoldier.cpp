/*
 * Attacks exactly as `RobotBase` does, adding nothing of its own.
 */
#include "battle/RobotSoldier.h"

namespace Vantor {

void RobotSoldier::AttackEnemy() {
    RobotBase::AttackEnemy();
}

}  // namespace Vantor
