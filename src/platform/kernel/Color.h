/*
 * A plain colour value, opaque white by default, whose constexpr helpers return new colours and
 * leave the original unchanged.
 */
#pragma once

namespace platform {

/// Linear RGBA in [0, 1].
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color FromRgb(unsigned rgb, float alpha = 1.0f) {
        // Reads rgb as 0xRRGGBB: 0xff8000 gives r = 255/255 = 1, g = 128/255 (about 0.502) and b =
        // 0. Bits above the low 24 are ignored.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
};

}  // namespace platform
