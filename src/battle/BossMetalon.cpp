#include "battle/BossMetalon.h"

namespace Vantor {

// Filled by the bosses issue: the attack choice and the blows.
void BossMetalon::AttackEnemy() {}
void BossMetalon::BossAttack1Hit() {}
void BossMetalon::BossAttack2Hit() {}

}  // namespace Vantor
