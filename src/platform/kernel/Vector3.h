/*
 * Three-component float vector arithmetic, with the axis constants and interpolation helpers built
 * on it. Operations return new values; only the compound assignments change their object.
 */
#pragma once

#include <cmath>

namespace platform {

/// A point or direction in world units (metres). y is up; the player's side faces +z.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    // Exact comparison without a tolerance; a component holding NaN makes a vector unequal even to
    // itself.
    constexpr bool operator==(const Vector3&) const = default;

    // Avoids the square root, so comparing against a limit means squaring the limit as well.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        const float m = magnitude();
        // Vectors of length 0.00001 or less give zero instead of a division by almost nothing, so
        // the result is not always of unit length.
        return m > 1e-5f ? *this / m : Vector3{};
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Order matters, as swapping the arguments flips the sign: right() crossed with up() gives
    // forward().
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        // Clamped to 0..1, so the result stays between the two ends.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    // Extrapolates outside 0..1: from 0 to 10 on an axis, a `t` of 1.5 gives 15.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return a + (b - a) * t;
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float max_delta) {
        const Vector3 d = target - current;
        const float m = d.magnitude();
        // Returning the target itself prevents overshoot and lets callers reach it exactly. The
        // zero test keeps a negative `max_delta` from dividing by zero when both points coincide.
        if (m <= max_delta || m == 0.0f) return target;
        // Steps along the unit direction: from 0 towards 10 on one axis with `max_delta` 3 gives
        // 3. A negative `max_delta` moves away from the target.
        return current + d / m * max_delta;
    }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
};

constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

}  // namespace platform
