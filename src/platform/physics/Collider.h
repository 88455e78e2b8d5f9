#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Vector3.h"

namespace platform {

class Rigidbody;
struct PhysicsProxy;

/// The geometry a collider hands to the world, in the collider object's local units (before scale).
struct ColliderShape {
    enum class Kind { Sphere, Capsule, Box };
    Kind kind = Kind::Sphere;
    float radius = 0.5f;            ///< sphere, capsule
    float height = 2.0f;            ///< capsule: total height, caps included
    int direction = 1;              ///< capsule axis: 0 = x, 1 = y, 2 = z
    Vector3 size = Vector3::one();  ///< box: full edge lengths
};

/// A collision shape on an object. With a Rigidbody on its object (or the nearest ancestor that has one) it
/// moves with that body; otherwise it is static, and moving its transform moves it. A trigger reports
/// enter and exit and never pushes. A disabled collider is out of the world: it is not hit by queries and
/// gets no further callbacks (no exit either, as on the phone engine).
///
/// Contacts and triggers are reported to every live component of the collider's object (disabled ones
/// included, as on the phone engine) and of its body's object when that is another object. Collisions need
/// a dynamic body on one side; triggers need a body (dynamic or kinematic) on one side.
class Collider : public Component {
public:
    Collider() = default;
    /// Copies the settings; the copy joins the world on its own.
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return mTrigger; }
    void SetIsTrigger(bool trigger);
    /// Centre of the shape in the object's local space.
    Vector3 center() const { return mCenter; }
    void SetCenter(const Vector3& center);

    /// The body this collider moves with, nullptr when static or out of the world.
    Rigidbody* attachedRigidbody() const;
    /// True while the collider is in the world (object active, component enabled).
    bool inWorld() const { return mProxy != nullptr; }
    /// World position of the shape's centre.
    Vector3 worldCenter() const;

    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Rebuilds the world's copy of the shape after a setting changed.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    Vector3 mCenter;
    bool mTrigger = false;
    PhysicsProxy* mProxy = nullptr;  // owned by the world while in it
};

}  // namespace platform
