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
    platform::Animator* animator = mMeshAnimator.get();
    if (!animator || mIsDead || mHP <= 0) return;
    animator->SetSpeed(AnimationSpeedFor(mCurrentHp / mHP));
}

}  // namespace Vantor
