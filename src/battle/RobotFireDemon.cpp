/*
 * A boss with three area blows: AttackEnemy starts a swing through the base class, and the hit
 * methods strike around the left hand, the right hand or the boss's own position.
 */
#include "battle/RobotFireDemon.h"

namespace Vantor {

void RobotFireDemon::AttackEnemy() {
    SwingOneOfThree();
}

void RobotFireDemon::BossAttack1Hit() {
    StrikeArea(PointOrSelf(mLeftHandPoint.get()), AreaBlow(5, 700, 3));
    VibrateMedium();
}

void RobotFireDemon::BossAttack2Hit() {
    StrikeArea(PointOrSelf(mRightHandPoint.get()), AreaBlow(5, 400, 2));
    VibrateMedium();
}

void RobotFireDemon::BossAttack3Hit() {
    StrikeArea(transform().position(), AreaBlow(10, 400, 0.5f));
    PlayParticle(mHitGroundParticle.get());
    VibrateMedium();
}

// Must reset every reference CollectParts fills, or a clone would keep pointing into its source's
// subtree.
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
