/*
 * Routes the unit's attack call straight to the inherited `AttackEnemy2`.
 */
#include "battle/RobotGiant.h"

namespace Vantor {

void RobotGiant::AttackEnemy() {
    AttackEnemy2();
}

}  // namespace Vantor
