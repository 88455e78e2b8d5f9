#pragma once

#include "platform/tween/TweenCore.h"

#include <functional>

namespace platform {

/// A tween of one property: reads its start value when it starts, then applies the eased progress.
/// With a target, the node touches nothing once the target is destroyed.
class PropertyCore : public TweenCore {
public:
    using Capture = std::function<void()>;
    /// Receives the eased progress: 0 at the start value, exactly 1 at the end value.
    using Apply = std::function<void(float progress)>;

    PropertyCore(uint64_t serial, double seconds, Capture capture, Apply apply)
        : TweenCore(serial), mSeconds(seconds), mCapture(std::move(capture)), mApply(std::move(apply)) {}

    /// Ties the node to the object it changes.
    void SetTarget(const Object* target);

    double Duration() const override { return mSeconds; }

protected:
    bool Inert() const override { return mHasTarget && !mTarget; }
    void OnStart() override;
    void Render(double from, double to, bool fire) override;

private:
    double mSeconds;
    Capture mCapture;
    Apply mApply;
    Ref<Object> mTarget;
    bool mHasTarget = false;
};

}  // namespace platform
