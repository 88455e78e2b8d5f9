#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A capsule along one local axis. `height` is the total length, caps included (a height below twice the
/// radius gives a sphere). The radius scales with the larger of the two other axes' scale.
class CapsuleCollider : public ComponentT<CapsuleCollider, Collider> {
public:
    /// Metres before scale, > 0 (default 0.5).
    float radius() const { return mRadius; }
    void SetRadius(float radius);
    /// Metres before scale, >= 0 (default 2).
    float height() const { return mHeight; }
    void SetHeight(float height);
    /// 0 = x, 1 = y (default), 2 = z.
    int direction() const { return mDirection; }
    void SetDirection(int axis);
    ColliderShape shape() const override;

private:
    float mRadius = 0.5f;
    float mHeight = 2.0f;
    int mDirection = 1;
};

}  // namespace platform
