/*
 * Holds a body's settings, velocities and queued pushes, and tells the physics world when it must
 * look at them. While mBody is set, a new setting goes through Changed() to RefreshBody, and
 * velocities, forces and moves go through Queued() to BodyQueued. Outside the world both calls do
 * nothing, so settings and velocities simply stay in the members. OnEnable and OnDisable join the
 * body to the world and take it out.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>

namespace platform {

// Velocities, queued pushes, move targets and mBody keep their defaults, so the copy never shares
// the original's PhysicsBody.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentT<Rigidbody>(other),
      mMass(other.mMass),
      mDrag(other.mDrag),
      mAngularDrag(other.mAngularDrag),
      mFriction(other.mFriction),
      mKinematic(other.mKinematic),
      mUseGravity(other.mUseGravity),
      mConstraints(other.mConstraints) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::Changed() {
    if (mBody) PhysicsWorld::Get().RefreshBody(*this);
}

void Rigidbody::Queued() {
    if (mBody) PhysicsWorld::Get().BodyQueued(*this);
}

void Rigidbody::SetVelocity(const Vector3& v) {
    mVelocity = v;
    Queued();
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    mAngularVelocity = w;
    Queued();
}

void Rigidbody::SetMass(float kg) {
    // The negated test also refuses NaN. AddForce divides by the mass, so zero must never get
    // through.
    if (!(kg > 0.0f) || !std::isfinite(kg)) {
        Log::Error("Rigidbody on '{}': mass must be > 0, not {}", gameObject().name(), kg);
        return;
    }
    if (kg == mMass) return;
    mMass = kg;
    Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == mKinematic) return;
    mKinematic = kinematic;
    if (!kinematic) {
        // From rest, as the phone engine starts a body that stops being kinematic.
        mVelocity = {};
        mAngularVelocity = {};
    }
    // Pushes queued before the switch are dropped in both directions; move targets stay.
    mPendingAcceleration = {};
    mPendingVelocityChange = {};
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == mUseGravity) return;
    mUseGravity = use;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    // Negative and NaN values both end up as 0.
    mDrag = drag > 0.0f ? drag : 0.0f;
}

void Rigidbody::SetAngularDrag(float drag) {
    mAngularDrag = drag > 0.0f ? drag : 0.0f;
}

void Rigidbody::SetConstraints(uint32_t flags) {
    // Unknown bits go before the comparison: flags of 1 become 0, which changes nothing on an
    // unconstrained body.
    flags &= kFreezeAll;
    if (flags == mConstraints) return;
    mConstraints = flags;
    Changed();
}

void Rigidbody::SetFriction(float friction) {
    friction = friction > 0.0f ? friction : 0.0f;
    if (friction == mFriction) return;
    mFriction = friction;
    Changed();
}

bool Rigidbody::hasSolidColliders() const {
    return mBody && PhysicsWorld::Get().HasSolids(*this);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (mKinematic || !mBody) return;
    switch (mode) {
        case ForceMode::Force:
            // Divided by the mass of this moment: 10 N on 2 kg queues 5 m/s^2, and a later SetMass
            // does not alter it.
            mPendingAcceleration += force / mMass;
            break;
        case ForceMode::Acceleration:
            mPendingAcceleration += force;
            break;
        case ForceMode::Impulse:
            mPendingVelocityChange += force / mMass;
            break;
        case ForceMode::VelocityChange:
            mPendingVelocityChange += force;
            break;
    }
    Queued();
}

void Rigidbody::MovePosition(const Vector3& world_position) {
    mMovePosition = world_position;
    Queued();
}

void Rigidbody::MoveRotation(const Quaternion& world_rotation) {
    mMoveRotation = world_rotation.normalized();
    Queued();
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::OnDisable() {
    PhysicsWorld::Get().RemoveBody(*this);
    // Otherwise an old target or push would still be waiting when the body is enabled again.
    mMovePosition.reset();
    mMoveRotation.reset();
    mPendingAcceleration = {};
    mPendingVelocityChange = {};
}

}  // namespace platform
