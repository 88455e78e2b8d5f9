#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Quaternion.h"
#include "platform/kernel/Vector3.h"

#include <cstdint>
#include <optional>

namespace platform {

struct PhysicsBody;

/// How AddForce changes a body's velocity at the next fixed step (dt = the step, m = the mass).
enum class ForceMode {
    Force,          ///< newtons, applied over one step: dv = F * dt / m
    Acceleration,   ///< m/s^2, applied over one step: dv = a * dt
    Impulse,        ///< N*s: dv = I / m
    VelocityChange  ///< m/s: dv = v
};

/// Axes a body may not move along or turn about (bit flags, combinable).
enum RigidbodyConstraints : uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// A body simulated by the physics world. It carries the colliders on its object and on descendants that
/// have no body of their own. Dynamic bodies are moved by the world, which writes their pose to the
/// transform after every step; kinematic bodies follow their transform (or MovePosition) and push dynamic
/// ones out of the way. While the object is inactive the body is out of the world.
///
/// Velocities are read and written at once; forces gather until the next fixed step, where they apply
/// and are cleared (so `velocity()` shows a push only after that step).
class Rigidbody : public ComponentT<Rigidbody> {
public:
    Rigidbody() = default;
    /// Copies the settings; the copy starts at rest and joins the world on its own.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    /// Kilograms, > 0 (default 1). Bad values are logged and ignored.
    float mass() const { return mMass; }
    void SetMass(float kg);
    /// Kinematic bodies ignore forces, gravity and contacts; switching to dynamic starts from rest.
    bool isKinematic() const { return mKinematic; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return mUseGravity; }
    void SetUseGravity(bool use);
    /// Linear damping per second (default 0): each step v *= 1 / (1 + drag * dt).
    float drag() const { return mDrag; }
    void SetDrag(float drag);
    /// Angular damping per second (default 0.05), same rule as drag.
    float angularDrag() const { return mAngularDrag; }
    void SetAngularDrag(float drag);
    /// RigidbodyConstraints flags.
    uint32_t constraints() const { return mConstraints; }
    void SetConstraints(uint32_t flags);
    /// Friction of the body's surfaces against others (default 0.5, Bullet's product rule).
    float friction() const { return mFriction; }
    void SetFriction(float friction);

    /// m/s in world space. Setting it on a kinematic body has no effect (its velocity comes from its motion).
    Vector3 velocity() const { return mVelocity; }
    void SetVelocity(const Vector3& v);
    /// rad/s in world space.
    Vector3 angularVelocity() const { return mAngularVelocity; }
    void SetAngularVelocity(const Vector3& w);

    /// Queues a push for the next fixed step (see ForceMode). Ignored on a kinematic body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// A kinematic body moves there during the next step, pushing what it meets; a dynamic body is placed
    /// there before the step. The transform follows after the step.
    void MovePosition(const Vector3& world_position);
    void MoveRotation(const Quaternion& world_rotation);

    /// True while the body is in the world (object active, component enabled).
    bool inWorld() const { return mBody != nullptr; }
    /// Whether an enabled solid (non-trigger) collider moves with the body; without one it meets nothing
    /// and falls through the ground.
    bool hasSolidColliders() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();
    /// Something waits for the next step: the world looks at this body then.
    void Queued();

    float mMass = 1.0f;
    float mDrag = 0.0f;
    float mAngularDrag = 0.05f;
    float mFriction = 0.5f;
    bool mKinematic = false;
    bool mUseGravity = true;
    uint32_t mConstraints = kConstraintsNone;
    Vector3 mVelocity;
    Vector3 mAngularVelocity;
    // Queued for the next step, as velocity changes per unit of time (forces) and at once (impulses).
    Vector3 mPendingAcceleration;
    Vector3 mPendingVelocityChange;
    std::optional<Vector3> mMovePosition;
    std::optional<Quaternion> mMoveRotation;
    PhysicsBody* mBody = nullptr;  // owned by the world while in it
};

}  // namespace platform
