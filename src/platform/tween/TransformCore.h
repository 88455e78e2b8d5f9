#pragma once

#include "platform/kernel/Quaternion.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"
#include "platform/tween/TweenCore.h"

#include <cstdint>

namespace platform {

class Transform;

/// A tween of one property of a transform: world or local position, an arc of hops, local scale, world
/// or local rotation. Its start value is read when it starts; it touches nothing once the transform is
/// destroyed. The values sit in the node itself, so a frame's step reads one object besides the target.
class TransformCore : public TweenCore {
public:
    enum class Kind : uint8_t { Move, LocalMove, Jump, Scale, Rotate, LocalRotate };

    /// A Move, LocalMove or Scale towards `to`.
    TransformCore(uint64_t serial, double seconds, Transform& target, Kind kind, const Vector3& to);
    /// A Jump to `to` in `jumps` hops (at least 1) of `height` metres.
    TransformCore(uint64_t serial, double seconds, Transform& target, const Vector3& to, float height,
                  int jumps);
    /// A Rotate or LocalRotate towards `to`.
    TransformCore(uint64_t serial, double seconds, Transform& target, Kind kind, const Quaternion& to);

    double Duration() const override { return mSeconds; }

protected:
    bool Inert() const override { return !mTarget; }
    void OnStart() override;
    void Render(double from, double to, bool fire) override;

private:
    Ref<Transform> mTarget;
    double mSeconds;
    Kind mKind;
    int mJumps = 1;
    float mHeight = 0.0f;
    Vector3 mFrom;
    Vector3 mTo;
    Quaternion mFromRotation;
    Quaternion mToRotation;
};

}  // namespace platform
