#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A sphere; its radius scales with the largest axis of the object's scale.
class SphereCollider : public ComponentT<SphereCollider, Collider> {
public:
    /// Metres before scale, > 0 (default 0.5).
    float radius() const { return mRadius; }
    void SetRadius(float radius);
    ColliderShape shape() const override;

private:
    float mRadius = 0.5f;
};

}  // namespace platform
