/*
 * Supplies the swing choice and two blows of a boss built on BossBase: a small one at its front
 * point and a wide one around its own position. The second hit event keeps the base's empty
 * handler.
 */
#include "battle/BossAlienHorror.h"

namespace Vantor {

void BossAlienHorror::AttackEnemy() {
    SwingOneOfThree();
}

void BossAlienHorror::BossAttack1Hit() {
    StrikeArea(PointOrSelf(mFrontPoint.get()), AreaBlow(2, 300, 1));
    VibrateMedium();
}

void BossAlienHorror::BossAttack3Hit() {
    StrikeArea(transform().position(), AreaBlow(5, 400, 1));
    PlayParticle(mHitGroundParticle.get());
    VibrateMedium();
}

void BossAlienHorror::DropLinks() {
    BossBase::DropLinks();
    mFrontPoint.Reset();
    mHitGroundParticle.Reset();
}

// Each link found here is also reset in DropLinks; a new one needs a line in both.
void BossAlienHorror::CollectParts() {
    BossBase::CollectParts();
    mFrontPoint = FindPoint("FrontPoint");
    mHitGroundParticle = FindPart("HitGroundParticle");
}

}  // namespace Vantor
