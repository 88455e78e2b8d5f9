/*
 * Keeps a sphere's radius and describes it as a ColliderShape.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"

namespace platform {

void SphereCollider::SetRadius(float radius) {
    // Negated so that NaN is refused too; a refused radius keeps the old one and skips
    // ShapeChanged().
    if (!(radius > 0.0f)) {
        Log::Error("SphereCollider on '{}': radius must be > 0, not {}", gameObject().name(), radius);
        return;
    }
    mRadius = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = mRadius;
    return s;
}

}  // namespace platform
