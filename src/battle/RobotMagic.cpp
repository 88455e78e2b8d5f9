/*
 * Spends each attack either on a throw or on finding a target, since the cooldown restarts before
 * the lock is checked.
 */
#include "battle/RobotMagic.h"

#include "platform/kernel/GameObject.h"
#include "presentation/EffectManager.h"

namespace Vantor {

float RobotMagic::FallOffDamage(float damage, float sqr_distance) {
    if (sqr_distance <= 5.0f) return damage;
    // Meets both neighbours without a jump: 5 gives 1.45 - 0.45 = 1, 15 gives 1.45 - 1.35 = 0.1,
    // and 10 gives 0.55.
    if (sqr_distance <= 15.0f) return damage * (1.45f - 0.09f * sqr_distance);
    return damage * 0.1f;
}

void RobotMagic::AttackEnemy() {
    mCurrentCD = mAttackCD;
    if (!HasFreshLock()) {
        FindAttackTarget();
        return;
    }
    const platform::Vector3 from = transform().position();
    const platform::Vector3 to = mAttackTarget->transform().position();
    const float damage = FallOffDamage(mDamage, (to - from).sqrMagnitude());
    if (EffectManager* effects = EffectManager::mInstance)
        effects->FireAMagic(from, to, gameObject().layer(), damage);
}

}  // namespace Vantor
