#include "battle/BossAlienHorror.h"

namespace Vantor {

// Filled by the bosses issue: the attack choice and the blows.
void BossAlienHorror::AttackEnemy() {}
void BossAlienHorror::BossAttack1Hit() {}
void BossAlienHorror::BossAttack3Hit() {}

void BossAlienHorror::DropLinks() {
    BossBase::DropLinks();
    mFrontPoint.Reset();
    mHitGroundParticle.Reset();
}

void BossAlienHorror::CollectParts() {
    BossBase::CollectParts();
    mFrontPoint = FindPoint("FrontPoint");
    mHitGroundParticle = FindPart("HitGroundParticle");
}

}  // namespace Vantor
