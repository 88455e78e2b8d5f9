/*
 * Checks a box's edge lengths and describes the box as a collider shape.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"

namespace platform {

void BoxCollider::SetSize(const Vector3& size) {
    // Written as a negated test so that NaN fails as well; a refused size leaves the old one in
    // place.
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) {
        Log::Error("BoxCollider on '{}': size must be > 0 on every axis, not ({}, {}, {})",
                   gameObject().name(), size.x, size.y, size.z);
        return;
    }
    mSize = size;
    ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = mSize;
    return s;
}

}  // namespace platform
