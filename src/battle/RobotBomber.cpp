/*
 * A ranged unit whose attack cycle only turns it or looks for a new target; the throw itself
 * passes both positions and the bomber's layer to the effect manager.
 */
#include "battle/RobotBomber.h"

#include "platform/kernel/GameObject.h"
#include "presentation/CameraManager.h"
#include "presentation/EffectManager.h"

namespace Vantor {

void RobotBomber::BattleStart() {
    RobotArcher::BattleStart();
    if (CameraManager* camera = CameraManager::mInstance)
        camera->mFightingTargetRadiusOffset = kCameraRadiusOffset;
}

void RobotBomber::AttackEnemy() {
    // Set before the branch, so a call that only re-aims is charged the full mAttackCD too.
    mCurrentCD = mAttackCD;
    if (HasFreshLock())
        FaceTowards(mAttackTarget->transform().position());
    else
        FindAttackTarget();
}

void RobotBomber::AddAttackEffect() {
    const RobotBase* target = mAttackTarget.get();
    // Without a target or an effect manager nothing is thrown.
    if (target && EffectManager::mInstance)
        EffectManager::mInstance->FireABomb(transform().position(), target->transform().position(),
                                            gameObject().layer());
}

void RobotBomber::ReleaseBattle() {
    RobotArcher::ReleaseBattle();
}

}  // namespace Vantor
