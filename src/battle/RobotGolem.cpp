#include "battle/RobotGolem.h"

namespace Vantor {

// Filled by the bosses issue: the attack choice and the blows.
void RobotGolem::AttackEnemy() {}
void RobotGolem::BossAttack1Hit() {}

void RobotGolem::DropLinks() {
    BossBase::DropLinks();
    mHitGroundParticle.Reset();
}

void RobotGolem::CollectParts() {
    BossBase::CollectParts();
    mHitGroundParticle = FindPart("HitGroundParticle");
}

}  // namespace Vantor
