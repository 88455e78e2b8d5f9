#include "battle/BossToonLizard.h"

namespace Vantor {

// Filled by the bosses issue: the attack choice and the blows.
void BossToonLizard::AttackEnemy() {}
void BossToonLizard::BossAttack1Hit() {}
void BossToonLizard::BossAttack2Hit() {}

void BossToonLizard::DropLinks() {
    BossBase::DropLinks();
    mFrontArea.Reset();
    mHitGroundParticle.Reset();
}

void BossToonLizard::CollectParts() {
    BossBase::CollectParts();
    mFrontArea = FindPoint("FrontArea");
    mHitGroundParticle = FindPart("HitGroundParticle");
}

}  // namespace Vantor
