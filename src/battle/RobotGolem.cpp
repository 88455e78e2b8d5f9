/*
 * Attacks in two stages: `AttackEnemy` starts the swing only once `WaitUntilInReach` returns
 * false, and `BossAttack1Hit` deals the area blow around the golem's own position.
 */
#include "battle/RobotGolem.h"

namespace Vantor {

void RobotGolem::AttackEnemy() {
    if (!WaitUntilInReach()) Swing("Attack");
}

void RobotGolem::BossAttack1Hit() {
    StrikeArea(transform().position(), AreaBlow(10, 500, 1));
    PlayParticle(mHitGroundParticle.get());
    VibrateMedium();
}

void RobotGolem::DropLinks() {
    BossBase::DropLinks();
    mHitGroundParticle.Reset();
}

void RobotGolem::CollectParts() {
    BossBase::CollectParts();
    mHitGroundParticle = FindPart("HitGroundParticle");
}

}  // namespace Vantor
