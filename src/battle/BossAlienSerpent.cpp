#include "battle/BossAlienSerpent.h"

namespace Vantor {

// Filled by the bosses issue: the attack choice and the blows.
void BossAlienSerpent::AttackEnemy() {}
void BossAlienSerpent::BossAttack1Hit() {}
void BossAlienSerpent::BossAttack2Hit() {}
void BossAlienSerpent::BossAttack3Hit() {}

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
