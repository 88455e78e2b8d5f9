#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Vector2.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

/// A small anti-aliased vector painter for making sprites at start-up: shapes are signed distance functions
/// (negative inside, in pixels), composited over what is there. y grows upwards (origin bottom-left), as in
/// the UI; the atlas stores rows bottom-up too.
class SpritePainter {
public:
    /// A shape: signed distance in pixels, and the box outside which it is surely empty (so painting only
    /// visits pixels that can change).
    struct Sdf {
        std::function<float(Vector2)> distance;
        Vector2 min{-1e9f, -1e9f}, max{1e9f, 1e9f};
        float operator()(Vector2 p) const { return distance(p); }
    };
    using Paint = std::function<Color(Vector2)>;

    SpritePainter(int width, int height);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    /// Premultiplied-free RGBA, row 0 at the bottom.
    const std::vector<Color>& pixels() const { return mPixels; }
    Color At(int x, int y) const { return mPixels[static_cast<size_t>(y) * mWidth + x]; }

    /// Paints `color` where `shape` is inside (anti-aliased over one pixel).
    void Fill(const Sdf& shape, const Color& color);
    /// Paints a colour that varies with the position (gradients).
    void Fill(const Sdf& shape, const Paint& paint);
    /// Paints a soft blob: alpha falls from `color.a` at distance -softness to 0 at the edge.
    void FillSoft(const Sdf& shape, const Color& color, float softness);
    /// Paints another picture over this one, its bottom-left corner at `origin`, scaled by `scale`.
    void Stamp(const SpritePainter& picture, Vector2 origin, float scale);
    /// Erases (makes transparent) where the shape is inside.
    void Cut(const Sdf& shape);

    /// The RGBA bytes, row 0 at the bottom.
    std::vector<uint8_t> ToRgba8() const;

    // Shapes, all in pixels.
    static Sdf Circle(Vector2 c, float r);
    static Sdf Ring(Vector2 c, float r, float thickness);
    /// A box with rounded corners: centre, half size, corner radius.
    static Sdf RoundRect(Vector2 c, Vector2 half, float r);
    /// A thick line with round ends.
    static Sdf Segment(Vector2 a, Vector2 b, float thickness);
    /// Any simple polygon (points in order, either winding).
    static Sdf Polygon(std::vector<Vector2> points);
    /// A star of `points` tips between radii `inner` and `outer`, one tip straight up.
    static Sdf Star(Vector2 c, int points, float outer, float inner);
    /// An arc of a ring from `from_deg` to `to_deg` (counter-clockwise from +x).
    static Sdf Arc(Vector2 c, float r, float thickness, float from_deg, float to_deg);
    static Sdf Union(Sdf a, Sdf b);
    static Sdf Subtract(Sdf a, Sdf b);
    /// The shape grown by `amount` (negative shrinks).
    static Sdf Grow(Sdf a, float amount);

private:
    void Blend(int x, int y, const Color& c, float coverage);
    /// The pixel range [x0, x1) x [y0, y1) a shape can touch.
    void Bounds(const Sdf& shape, int& x0, int& y0, int& x1, int& y1) const;

    int mWidth;
    int mHeight;
    std::vector<Color> mPixels;
};

}  // namespace platform
