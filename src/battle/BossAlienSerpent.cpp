/*
 * Gives a BossBase boss a blow for each hand and a heavier one between them. BossBase picks the
 * swing, and the animation's hit event decides which blow lands.
 */
#include "battle/BossAlienSerpent.h"

namespace Vantor {

void BossAlienSerpent::AttackEnemy() {
    SwingOneOfThree();
}

void BossAlienSerpent::BossAttack1Hit() {
    StrikeArea(PointOrSelf(mLeftHandPoint.get()), AreaBlow(2, 400, 1));
    VibrateMedium();
}

void BossAlienSerpent::BossAttack2Hit() {
    StrikeArea(PointOrSelf(mRightHandPoint.get()), AreaBlow(2, 400, 1));
    VibrateMedium();
}

void BossAlienSerpent::BossAttack3Hit() {
    // Centred halfway between the hands, with radius 4 instead of 2. If either hand point is
    // missing, the centre is the boss itself.
    StrikeArea(Midway(mLeftHandPoint.get(), mRightHandPoint.get()), AreaBlow(4, 500, 1));
    PlayParticle(mHitGroundParticle.get());
    VibrateMedium();
}

void BossAlienSerpent::DropLinks() {
    BossBase::DropLinks();
    mLeftHandPoint.Reset();
    mRightHandPoint.Reset();
    mHitGroundParticle.Reset();
}

void BossAlienSerpent::CollectParts() {
    BossBase::CollectParts();
    mLeftHandPoint = FindPoint("LeftHandPoint");
    mRightHandPoint = FindPoint("RightHandPoint");
    mHitGroundParticle = FindPart("HitGroundParticle");
}

}  // namespace Vantor
