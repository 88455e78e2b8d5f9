/*
 * Links a collider's settings and enabled state to the physics world. The world sets mProxy when
 * it takes the collider in on enable and clears it on disable; in between, each real change of a
 * setting rebuilds the shape there.
 */
#include "platform/physics/Collider.h"

#include "platform/kernel/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

// mProxy stays null: with a copied pointer, AddCollider would take the copy as already joined.
Collider::Collider(const Collider& other)
    : Component(other), mCenter(other.mCenter), mTrigger(other.mTrigger) {}

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == mTrigger) return;
    mTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    if (center == mCenter) return;
    mCenter = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (mProxy) PhysicsWorld::Get().RefreshCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return mProxy ? PhysicsWorld::Get().AttachedBody(*this) : nullptr;
}

Vector3 Collider::worldCenter() const {
    return transform().TransformPoint(mCenter);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::Get().RemoveCollider(*this);
}

}  // namespace platform
