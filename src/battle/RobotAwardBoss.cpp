#include "battle/RobotAwardBoss.h"

#include "platform/anim/Animator.h"

namespace Vantor {

void RobotAwardBoss::AttackEnemy() {
    AttackEnemy2();
}

float RobotAwardBoss::AnimationSpeedFor(float health_ratio) {
    if (health_ratio < 0.3f) return 3;
    if (health_ratio < 0.5f) return 2;
    return 1;
}

void RobotAwardBoss::Update() {
    if (mIsDead) return;
    // Once the countdown has sent it off it keeps going until the exit takes it: the battle ends there.
    if (mIsRunAway) WalkTo(mAwardBossPos, kRunningSpeed);
    platform::Animator* animator = mMeshAnimator.get();
    if (!animator || mHP <= 0) return;
    animator->SetSpeed(AnimationSpeedFor(mCurrentHp / mHP));
}

}  // namespace Vantor
