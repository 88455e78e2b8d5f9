/*
 * Gives a BossBase boss a light frontal blow and, on every fourth count, a wider slam. The count
 * chooses the animation, whose hit event then lands the blow.
 */
#include "battle/BossToonLizard.h"

namespace Vantor {

void BossToonLizard::AttackEnemy() {
    if (TargetWithin(kReach)) {
        // Counts swings only, so waiting does not shift the rhythm: 4 and 8 give "Attack2", 5 to 7
        // "Attack1".
        ++mAttackCount;
        Swing(mAttackCount % 4 == 0 ? "Attack2" : "Attack1");
        return;
    }
    // Only a boss without any target looks for one; a far one is waited for.
    if (!mAttackTarget) BossFindATarget(false);
    mCurrentCD = kRecheckSeconds;
}

void BossToonLizard::BossAttack1Hit() {
    StrikeArea(PointOrSelf(mFrontArea.get()), AreaBlow(4, 100, 1));
}

void BossToonLizard::BossAttack2Hit() {
    AreaBlow slam(6, 150, 1);
    // Corpses in the area are thrown about as well, but StrikeArea deals them no damage.
    slam.pushes_dead = true;
    StrikeArea(PointOrSelf(mFrontArea.get()), slam);
    PlayParticle(mHitGroundParticle.get());
    VibrateMedium();
}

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
