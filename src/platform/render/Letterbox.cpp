/*
 * Fits a fixed-size layout into a pixel rectangle by one scale and an offset, and maps screen
 * points back.
 */
#include "platform/render/Letterbox.h"

#include "platform/render/Screen.h"

#include <algorithm>

namespace platform {

Letterbox Letterbox::Fit(const Rect& target, Vector2 reference) {
    Letterbox box;
    box.reference = reference;
    if (reference.x <= 0.0f || reference.y <= 0.0f || target.width <= 0.0f || target.height <= 0.0f) {
        box.scale = 0.0f;
        box.offset = target.center();
        return box;
    }
    // The smaller ratio makes both sides fit: 1080x1920 in a 1080x2400 target at the origin gives
    // min(1, 1.25) = 1 and a vertical offset of 1200 - 960 = 240.
    box.scale = std::min(target.width / reference.x, target.height / reference.y);
    box.offset = target.center() - reference * (0.5f * box.scale);
    return box;
}

Letterbox Letterbox::OfScreen() {
    return Fit(Screen::rect());
}

Vector2 Letterbox::ToReference(Vector2 screen_point) const {
    if (scale <= 0.0f) return reference * 0.5f;
    return (screen_point - offset) / scale;
}

}  // namespace platform
