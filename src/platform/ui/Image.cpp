/*
 * Keeps an image's fill amount and fill origin in range whenever they are set.
 */
#include "platform/ui/Image.h"

#include "platform/kernel/Mathf.h"

#include <algorithm>

namespace platform {

void Image::SetFillMethod(FillMethod method) {
    mFillMethod = method;
    // The old origin may be out of range now: 3 from a radial fill becomes 1 for Horizontal.
    SetFillOrigin(mFillOrigin);
}

void Image::SetFillAmount(float amount) {
    mFillAmount = Mathf::Clamp01(amount);
}

void Image::SetFillOrigin(int origin) {
    const bool linear = mFillMethod == FillMethod::Horizontal || mFillMethod == FillMethod::Vertical;
    mFillOrigin = std::clamp(origin, 0, linear ? 1 : 3);
}

}  // namespace platform
