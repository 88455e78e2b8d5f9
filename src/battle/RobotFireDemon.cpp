#include "battle/RobotFireDemon.h"

namespace Vantor {

// Filled by the bosses issue: the attack choice and the blows.
void RobotFireDemon::AttackEnemy() {}
void RobotFireDemon::BossAttack1Hit() {}
void RobotFireDemon::BossAttack2Hit() {}
void RobotFireDemon::BossAttack3Hit() {}

void RobotFireDemon::DropLinks() {
    BossBase::DropLinks();
    mLeftHandPoint.Reset();
    mRightHandPoint.Reset();
    mHitGroundParticle.Reset();
}

void RobotFireDemon::CollectParts() {
    BossBase::CollectParts();
    mLeftHandPoint = FindPoint("LeftHandPoint");
    mRightHandPoint = FindPoint("RightHandPoint");
    mHitGroundParticle = FindPart("HitGroundParticle");
}

}  // namespace Vantor
