/*
 * Stores damage and layer at the throw and reads them at the hit, so later changes to the thrower
 * do not alter the explosion.
 */
#include "battle/MagicBall.h"

#include "platform/kernel/GameObject.h"
#include "presentation/EffectManager.h"

namespace Vantor {

void MagicBall::FireAMagic(const platform::Vector3& from, const platform::Vector3& to, int layer,
                           float damage) {
    FireAnArrow(from, to);
    mDamage = damage;
    mLayer = layer;
}

void MagicBall::HitGround(platform::GameObject& obj) {
    mIsInUse = false;
    // Explosion and damage share this point, read once before Land.
    const platform::Vector3 at = obj.transform().position();
    if (EffectManager* effects = EffectManager::mInstance) effects->MagicExplosion(at);
    for (const auto& ref : UnitsWithin(at, mRadius, mLayer))
        if (RobotBase* unit = ref.get()) unit->TakeDamage(mDamage);
    Land();
}

}  // namespace Vantor
