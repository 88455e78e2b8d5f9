#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A box aligned with the object's axes; its size scales with the object's scale.
class BoxCollider : public ComponentT<BoxCollider, Collider> {
public:
    /// Full edge lengths in metres before scale, each > 0 (default 1, 1, 1).
    Vector3 size() const { return mSize; }
    void SetSize(const Vector3& size);
    ColliderShape shape() const override;

private:
    Vector3 mSize = Vector3::one();
};

}  // namespace platform
