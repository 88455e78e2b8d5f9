/*
 * Checks and stores a capsule's dimensions and axis, then has the base class rebuild the world's
 * copy. The world reads them back through shape(), so each setter stores its value before it calls
 * ShapeChanged.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"

namespace platform {

void CapsuleCollider::SetRadius(float radius) {
    // Written as a negation so that NaN is refused too; the old radius then stays and nothing is
    // rebuilt.
    if (!(radius > 0.0f)) {
        Log::Error("CapsuleCollider on '{}': radius must be > 0, not {}", gameObject().name(), radius);
        return;
    }
    mRadius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0.0f)) {
        Log::Error("CapsuleCollider on '{}': height must be >= 0, not {}", gameObject().name(), height);
        return;
    }
    mHeight = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider on '{}': direction must be 0, 1 or 2, not {}", gameObject().name(), axis);
        return;
    }
    mDirection = axis;
    ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = mRadius;
    s.height = mHeight;
    s.direction = mDirection;
    return s;
}

}  // namespace platform
