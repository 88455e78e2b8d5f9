#pragma once

#include "platform/kernel/Vector2.h"
#include "platform/render/Rect.h"

namespace platform {

/// How a layout made for the reference size sits in a pixel rectangle: scaled uniformly to fit,
/// centred, with bars on the longer side. screen = offset + reference_point * scale (origins bottom-left).
struct Letterbox {
    /// The portrait reference size every canvas and the console's coordinates are made for.
    static constexpr Vector2 kReferenceResolution{1080.0f, 1920.0f};

    Vector2 reference = kReferenceResolution;
    float scale = 1.0f;
    Vector2 offset;

    /// Fits `reference` into `target`; a degenerate target or reference gives scale 0 at the target's centre.
    static Letterbox Fit(const Rect& target, Vector2 reference = kReferenceResolution);
    /// The reference layout fitted to the whole screen (the space console coordinates use).
    static Letterbox OfScreen();

    /// The reference area in screen pixels.
    Rect area() const { return {offset.x, offset.y, reference.x * scale, reference.y * scale}; }
    Vector2 ToScreen(Vector2 reference_point) const { return offset + reference_point * scale; }
    /// Inverse of ToScreen; the centre of the reference area when the scale is 0.
    Vector2 ToReference(Vector2 screen_point) const;
    /// From reference coordinates with the origin at the top-left (as people and the console give them).
    Vector2 TopLeftToScreen(Vector2 top_left_point) const {
        return ToScreen({top_left_point.x, reference.y - top_left_point.y});
    }
    /// To reference coordinates with the origin at the top-left.
    Vector2 ScreenToTopLeft(Vector2 screen_point) const {
        const Vector2 r = ToReference(screen_point);
        return {r.x, reference.y - r.y};
    }
};

}  // namespace platform
