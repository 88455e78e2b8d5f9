/*
 * Runs the capture function once the tween starts, then passes eased progress to the apply
 * function.
 */
#include "platform/tween/PropertyCore.h"

namespace platform {

void PropertyCore::SetTarget(const Object* target) {
    // Kept apart from mTarget so that Inert() can tell a destroyed target from none given.
    mHasTarget = target != nullptr;
    mTarget = Ref<Object>(const_cast<Object*>(target));
    targetHandle = target ? target->handle() : Handle{};
}

void PropertyCore::OnStart() {
    if (mCapture) mCapture();
}

void PropertyCore::Render(double /*from*/, double to, bool /*fire*/) {
    if (mApply) mApply(Easing::Evaluate(ease, static_cast<float>(to)));
}

}  // namespace platform
