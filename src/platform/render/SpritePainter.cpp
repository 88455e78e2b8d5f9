/*
 * Draws shapes into a grid of float colours. The static makers return an Sdf, a distance function
 * with its bounding box, and Union, Subtract and Grow wrap these into new ones. Fill, FillSoft and
 * Cut get a pixel range from Bounds and sample the distance at each pixel centre; the fills
 * composite through Blend, while Cut lowers alpha directly. Later calls work on what earlier ones
 * left, so drawing order matters.
 */
#include "platform/render/SpritePainter.h"

#include "platform/kernel/Mathf.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

// Projects p onto the line and clamps to the ends. From (13, 4) to the segment (0, 0)-(10, 0), h
// is 1.3 clamped to 1, giving distance 5. A zero-length segment counts as the point a.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 pa = p - a, ba = b - a;
    const float len = Dot(ba, ba);
    const float h = len > 0 ? Mathf::Clamp01(Dot(pa, ba) / len) : 0.0f;
    return Length(pa - ba * h);
}

}  // namespace

// Sizes below 1 become 1. mPixels must stay declared after mWidth and mHeight, since its size is
// computed from them.
SpritePainter::SpritePainter(int width, int height)
    : mWidth(std::max(1, width)),
      mHeight(std::max(1, height)),
      mPixels(static_cast<size_t>(mWidth) * mHeight, Color::clear()) {}

// The upper ends are exclusive, hence + 2: a box from 3.2 to 7.5 gives x0 = 2 and x1 = 10, so
// columns 2 to 9 are visited. A box wholly off the picture clamps to an empty range.
void SpritePainter::Bounds(const Sdf& shape, int& x0, int& y0, int& x1, int& y1) const {
    // One pixel of margin for the anti-aliased edge.
    x0 = std::clamp(static_cast<int>(std::floor(shape.min.x)) - 1, 0, mWidth);
    y0 = std::clamp(static_cast<int>(std::floor(shape.min.y)) - 1, 0, mHeight);
    x1 = std::clamp(static_cast<int>(std::ceil(shape.max.x)) + 2, 0, mWidth);
    y1 = std::clamp(static_cast<int>(std::ceil(shape.max.y)) + 2, 0, mHeight);
}

// Source-over for colours not multiplied by alpha, so the sum is divided by the resulting alpha.
// White at half coverage over a clear pixel gives alpha 0.5 and stays white instead of turning
// grey. x and y are not checked here; callers must pass pixels inside the picture.
void SpritePainter::Blend(int x, int y, const Color& c, float coverage) {
    const float a = Mathf::Clamp01(c.a * coverage);
    if (a <= 0.0f) return;
    Color& d = mPixels[static_cast<size_t>(y) * mWidth + x];
    const float out_a = a + d.a * (1.0f - a);
    if (out_a <= 0.0f) return;
    auto mix = [&](float src, float dst) { return (src * a + dst * d.a * (1.0f - a)) / out_a; };
    d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), out_a};
}

void SpritePainter::Fill(const Sdf& shape, const Color& color) {
    Fill(shape, [color](Vector2) { return color; });
}

void SpritePainter::Fill(const Sdf& shape, const Paint& paint) {
    int x0, y0, x1, y1;
    Bounds(shape, x0, y0, x1, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Vector2 p{x + 0.5f, y + 0.5f};
            // Distance -0.5 or less is full coverage, 0 is half and 0.5 or more is none, which
            // makes the one-pixel soft edge.
            const float coverage = Mathf::Clamp01(0.5f - shape(p));
            if (coverage > 0.0f) Blend(x, y, paint(p), coverage);
        }
}

void SpritePainter::FillSoft(const Sdf& shape, const Color& color, float softness) {
    // Keeps the division below from dividing by zero.
    const float s = std::max(softness, 0.001f);
    int x0, y0, x1, y1;
    Bounds(shape, x0, y0, x1, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float d = shape({x + 0.5f, y + 0.5f});
            // The depth is eased with a smoothstep: at softness 4 and distance -1, k is 0.25 and
            // the coverage about 0.16.
            const float k = Mathf::Clamp01(-d / s);
            if (k > 0.0f) Blend(x, y, color, k * k * (3.0f - 2.0f * k));
        }
}

// Walks the target pixels and looks up the nearest source pixel for each, so enlarging leaves no
// holes. At scale 2 and origin 0, column 3 reads source column 1 (3.5 / 2 = 1.75).
void SpritePainter::Stamp(const SpritePainter& picture, Vector2 origin, float scale) {
    if (scale <= 0.0f) return;
    const int x0 = std::max(0, static_cast<int>(origin.x));
    const int y0 = std::max(0, static_cast<int>(origin.y));
    const int x1 = std::min(mWidth, static_cast<int>(std::ceil(origin.x + picture.width() * scale)));
    const int y1 = std::min(mHeight, static_cast<int>(std::ceil(origin.y + picture.height() * scale)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int sx = static_cast<int>((x + 0.5f - origin.x) / scale);
            const int sy = static_cast<int>((y + 0.5f - origin.y) / scale);
            // A fractional origin can reach one past the source: width 4 at origin 0.5 and scale 1
            // visits column 4, which maps to source column 4.
            if (sx < 0 || sy < 0 || sx >= picture.width() || sy >= picture.height()) continue;
            Blend(x, y, picture.At(sx, sy), 1.0f);
        }
}

void SpritePainter::Cut(const Sdf& shape) {
    int x0, y0, x1, y1;
    Bounds(shape, x0, y0, x1, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float coverage = Mathf::Clamp01(0.5f - shape({x + 0.5f, y + 0.5f}));
            // The colour stays behind, but Blend weights it by alpha, so a fully cut pixel adds
            // nothing to later paint.
            mPixels[static_cast<size_t>(y) * mWidth + x].a *= 1.0f - coverage;
        }
}

std::vector<uint8_t> SpritePainter::ToRgba8() const {
    std::vector<uint8_t> out;
    out.reserve(mPixels.size() * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    for (const Color& c : mPixels) {
        out.push_back(byte(c.r));
        out.push_back(byte(c.g));
        out.push_back(byte(c.b));
        out.push_back(byte(c.a));
    }
    return out;
}

SpritePainter::Sdf SpritePainter::Circle(Vector2 c, float r) {
    return {[c, r](Vector2 p) { return Length(p - c) - r; }, {c.x - r, c.y - r}, {c.x + r, c.y + r}};
}

// The band is centred on r: radius 10 with thickness 4 covers 8 to 12.
SpritePainter::Sdf SpritePainter::Ring(Vector2 c, float r, float thickness) {
    const float e = r + thickness * 0.5f;
    return {[c, r, thickness](Vector2 p) { return std::fabs(Length(p - c) - r) - thickness * 0.5f; },
            {c.x - e, c.y - e},
            {c.x + e, c.y + e}};
}

SpritePainter::Sdf SpritePainter::RoundRect(Vector2 c, Vector2 half, float r) {
    // A radius larger than the shorter half side gives a pill: half size (20, 8) with r = 50 uses
    // 8.
    r = std::min({r, half.x, half.y});
    return {[c, half, r](Vector2 p) {
                // q is measured from the box shrunk by r. Its positive part gives the distance
                // outside that box, its larger negative component the depth within, and
                // subtracting r rounds the corners.
                const Vector2 q{std::fabs(p.x - c.x) - (half.x - r), std::fabs(p.y - c.y) - (half.y - r)};
                const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
                return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
            },
            c - half, c + half};
}

SpritePainter::Sdf SpritePainter::Segment(Vector2 a, Vector2 b, float thickness) {
    const float h = thickness * 0.5f;
    return {[a, b, thickness](Vector2 p) { return SegmentDistance(p, a, b) - thickness * 0.5f; },
            {std::min(a.x, b.x) - h, std::min(a.y, b.y) - h},
            {std::max(a.x, b.x) + h, std::max(a.y, b.y) + h}};
}

SpritePainter::Sdf SpritePainter::Polygon(std::vector<Vector2> points) {
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vector2 q : points) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    // With no points the box collapses and the distance is always 1e9, so nothing is painted.
    if (points.empty()) lo = hi = {0, 0};
    return {[pts = std::move(points)](Vector2 p) {
                if (pts.empty()) return 1e9f;
                float d = 1e9f;
                bool inside = false;
                // j starts at the last point, so the outline closes itself.
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
                    const Vector2 a = pts[i], b = pts[j];
                    // Counts edges crossed by a ray towards +x; an odd count means inside. The
                    // first test is true only when the y values differ, so the division is never
                    // by zero.
                    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                        inside = !inside;
                }
                return inside ? -d : d;
            },
            lo, hi};
}

// Outer and inner corners alternate from straight up: five tips give ten corners, 36 degrees
// apart. Fewer than three tips are raised to three.
SpritePainter::Sdf SpritePainter::Star(Vector2 c, int points, float outer, float inner) {
    std::vector<Vector2> pts;
    const int n = std::max(3, points);
    for (int i = 0; i < 2 * n; ++i) {
        const float a = Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / n;
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return Polygon(std::move(pts));
}

SpritePainter::Sdf SpritePainter::Arc(Vector2 c, float r, float thickness, float from_deg, float to_deg) {
    const float a0 = from_deg * Mathf::Deg2Rad, a1 = to_deg * Mathf::Deg2Rad;
    const Vector2 e0{c.x + std::cos(a0) * r, c.y + std::sin(a0) * r};
    const Vector2 e1{c.x + std::cos(a1) * r, c.y + std::sin(a1) * r};
    const float e = r + thickness * 0.5f;
    return {[=](Vector2 p) {
                float a = std::atan2(p.y - c.y, p.x - c.x);
                // atan2 returns -180 to 180 degrees, so whole turns are added until the angle
                // reaches the start. For an arc from 350 to 370, a point at 5 becomes 365 and lies
                // within it.
                while (a < a0)
                    a += 2.0f * Mathf::PI;
                if (a <= a1) return std::fabs(Length(p - c) - r) - thickness * 0.5f;
                // Beyond the sweep the nearer end point counts, which gives round ends.
                return std::min(Length(p - e0), Length(p - e1)) - thickness * 0.5f;
            },
            {c.x - e, c.y - e},
            {c.x + e, c.y + e}};
}

SpritePainter::Sdf SpritePainter::Union(Sdf a, Sdf b) {
    // The boxes must be read before a and b are moved into the lambda.
    const Vector2 lo{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)};
    const Vector2 hi{std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)};
    return {[a = std::move(a), b = std::move(b)](Vector2 p) { return std::min(a(p), b(p)); }, lo, hi};
}

SpritePainter::Sdf SpritePainter::Subtract(Sdf a, Sdf b) {
    // Cutting can only remove area, so the box of a is enough.
    const Vector2 lo = a.min, hi = a.max;
    return {[a = std::move(a), b = std::move(b)](Vector2 p) { return std::max(a(p), -b(p)); }, lo, hi};
}

// Lowering every distance moves the edge outwards, and the box must follow or the new rim would be
// clipped.
SpritePainter::Sdf SpritePainter::Grow(Sdf a, float amount) {
    const Vector2 lo{a.min.x - amount, a.min.y - amount}, hi{a.max.x + amount, a.max.y + amount};
    return {[a = std::move(a), amount](Vector2 p) { return a(p) - amount; }, lo, hi};
}

}  // namespace platform
