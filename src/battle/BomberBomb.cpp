#include "battle/BomberBomb.h"

#include "platform/kernel/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "presentation/EffectManager.h"

namespace Vantor {

void BomberBomb::FireABomb(const platform::Vector3& from, const platform::Vector3& to, int layer) {
    FireAnArrow(from, to);
    mLayer = layer;
}

void BomberBomb::HitGround(platform::GameObject& obj) {
    mIsInUse = false;
    const platform::Vector3 at = obj.transform().position();
    if (EffectManager* effects = EffectManager::mInstance) effects->BombExplosion(at);
    // A blow may kill a unit on the way; the handles let each one be checked as it comes.
    for (const auto& ref : UnitsWithin(at, mRadius, mLayer)) {
        RobotBase* unit = ref.get();
        if (!unit) continue;
        unit->TakeDamage(mDamage);
        if (platform::Rigidbody* body = unit->mRigidbody.get())
            body->AddForce((unit->transform().position() - at).normalized() * kPushForce);
    }
    Land();
}

}  // namespace Vantor
