#pragma once

#include "platform/kernel/Vector2.h"

#include <algorithm>

namespace platform {

/// An axis-aligned rectangle: the corner with the smallest coordinates plus a size. Used for pixel
/// rectangles (origin bottom-left), normalized viewports and widget rectangles.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr Rect MinMaxRect(float x_min, float y_min, float x_max, float y_max) {
        return {x_min, y_min, x_max - x_min, y_max - y_min};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }

    /// Min edges inclusive, max edges exclusive, so neighbours sharing an edge never both contain a point.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace platform
