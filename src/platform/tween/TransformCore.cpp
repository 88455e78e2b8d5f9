/*
 * Tweens one property of a transform with all values held in the node. The constructors store the
 * target, the kind and the end value; OnStart reads the matching start value, and Render eases the
 * progress and writes the blend. OnStart and Render use mTarget unchecked, relying on the base
 * class to call them only while Inert() is false.
 */
#include "platform/tween/TransformCore.h"

#include "platform/kernel/Transform.h"

#include <cmath>

namespace platform {
namespace {

// Progress 1 lands exactly on the end value, whatever the rounding of a + (b - a) * 1.
Vector3 Mix(const Vector3& a, const Vector3& b, float p) {
    // Nothing is clamped: a progress outside 0..1 carries on past the start or end value.
    return p == 1.0f ? b : a + (b - a) * p;
}

}  // namespace

TransformCore::TransformCore(uint64_t serial, double seconds, Transform& target, Kind kind, const Vector3& to)
    : TweenCore(serial), mTarget(&target), mSeconds(seconds), mKind(kind), mTo(to) {
    // Targets() compares this handle, which is how the tween is matched to its object.
    targetHandle = target.handle();
}

TransformCore::TransformCore(uint64_t serial, double seconds, Transform& target, const Vector3& to,
                             float height, int jumps)
    : TweenCore(serial),
      mTarget(&target),
      mSeconds(seconds),
      mKind(Kind::Jump),
      mJumps(jumps),
      mHeight(height),
      mTo(to) {
    targetHandle = target.handle();
}

TransformCore::TransformCore(uint64_t serial, double seconds, Transform& target, Kind kind,
                             const Quaternion& to)
    : TweenCore(serial), mTarget(&target), mSeconds(seconds), mKind(kind), mToRotation(to) {
    targetHandle = target.handle();
}

void TransformCore::OnStart() {
    Transform& t = *mTarget;
    switch (mKind) {
        case Kind::Move:
        // A jump is a world move with lift added, so it shares Move's start value.
        case Kind::Jump:
            mFrom = t.position();
            break;
        case Kind::LocalMove:
            mFrom = t.localPosition();
            break;
        case Kind::Scale:
            mFrom = t.localScale();
            break;
        case Kind::Rotate:
            mFromRotation = t.rotation();
            break;
        case Kind::LocalRotate:
            mFromRotation = t.localRotation();
            break;
    }
}

void TransformCore::Render(double /*from*/, double to, bool /*fire*/) {
    Transform& t = *mTarget;
    // On a backward yoyo pass the base class has already mirrored `to`, so the same curve is
    // retraced. The result depends on `to` alone, which lets a seek land anywhere without the
    // steps between.
    const float p = Easing::Evaluate(ease, static_cast<float>(to));
    switch (mKind) {
        case Kind::Move:
            t.SetPosition(Mix(mFrom, mTo, p));
            break;
        case Kind::LocalMove:
            t.SetLocalPosition(Mix(mFrom, mTo, p));
            break;
        case Kind::Scale:
            t.SetLocalScale(Mix(mFrom, mTo, p));
            break;
        case Kind::Jump: {
            if (p == 1.0f) {
                t.SetPosition(mTo);
                break;
            }
            // Each hop is a parabola over its share of the progress, peaking at its middle.
            const float hop = p * static_cast<float>(mJumps);
            // With 2 jumps and p = 0.25, hop and s are both 0.5 and the lift is the full height;
            // at p = 0.5, s is 0 and the target touches the straight line between the hops.
            const float s = hop - std::floor(hop);
            const float lift = mHeight * 4.0f * s * (1.0f - s);
            // The lift goes along world Y whatever the direction of the path, and comes on top of
            // any height change between mFrom and mTo.
            t.SetPosition(Mix(mFrom, mTo, p) + Vector3{0.0f, lift, 0.0f});
            break;
        }
        case Kind::Rotate:
            // The end rotation is written as given, so no Slerp rounding remains in the final
            // pose.
            t.SetRotation(p == 1.0f ? mToRotation : Quaternion::Slerp(mFromRotation, mToRotation, p));
            break;
        case Kind::LocalRotate:
            t.SetLocalRotation(p == 1.0f ? mToRotation : Quaternion::Slerp(mFromRotation, mToRotation, p));
            break;
    }
}

}  // namespace platform
