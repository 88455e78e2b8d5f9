/*
 * Represents rotations as quaternions and converts them to and from Euler angles, and from
 * axis-angle and look directions. In a * b the rotation b acts first. Rotating a vector, Slerp and
 * Angle assume unit length without checking it, while inverse and eulerAngles accept other
 * lengths. Since q and -q are the same rotation, Slerp and Angle allow for the sign, but
 * operator== does not.
 */
#pragma once

#include "platform/kernel/Mathf.h"
#include "platform/kernel/Vector3.h"

namespace platform {

/// A unit quaternion. Euler angles are in degrees, applied z, then x, then y (the phone engine's order).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {}; }

    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(const Vector3& v) const {
        const Vector3 u{x, y, z};
        // Short form of q * v * inverse(q) for a unit quaternion, using two cross products in
        // place of two full quaternion products.
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    constexpr bool operator==(const Quaternion&) const = default;

    Quaternion inverse() const {
        // This is the squared length, not the length: the conjugate divided by it is the true
        // inverse at any nonzero length.
        const float n = x * x + y * y + z * z + w * w;
        return n > 0 ? Quaternion{-x / n, -y / n, -z / n, w / n} : identity();
    }
    Quaternion normalized() const {
        const float n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 1e-8f ? Quaternion{x / n, y / n, z / n, w / n} : identity();
    }

    static Quaternion AngleAxis(float degrees, const Vector3& axis) {
        const Vector3 a = axis.normalized();
        // Quaternions store half the angle: 90 degrees about z gives (0, 0, 0.707, 0.707).
        const float h = degrees * Mathf::Deg2Rad * 0.5f;
        const float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    static Quaternion Euler(float x_deg, float y_deg, float z_deg) {
        return AngleAxis(y_deg, Vector3::up()) * AngleAxis(x_deg, Vector3::right()) *
               AngleAxis(z_deg, Vector3::forward());
    }
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }

    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const {
        const Quaternion q = normalized();
        const float sinx = 2.0f * (q.w * q.x - q.y * q.z);
        float ex, ey, ez;
        // With x within about 0.8 degrees of +90 or -90, y and z turn about the same axis and
        // cannot be told apart. z is set to 0 and y takes the combined turn: Euler(90, 30, 10)
        // reads back as (90, 20, 0).
        if (std::fabs(sinx) >= 0.9999f) {
            ex = std::copysign(Mathf::PI / 2.0f, sinx);
            ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
            ez = 0.0f;
        } else {
            ex = std::asin(sinx);
            ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
            ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
        }
        auto wrap = [](float r) {
            float d = std::fmod(r * Mathf::Rad2Deg, 360.0f);
            if (d < 0) d += 360.0f;
            // Folds values just under a full turn to 0, so rounding noise such as -0.0001 reads as
            // 0 and not 359.9999.
            if (d >= 359.9995f) d = 0.0f;
            return d;
        };
        return {wrap(ex), wrap(ey), wrap(ez)};
    }

    /// Rotation that looks along `forward` with `up` as close to up as possible; identity for a zero vector.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up()) {
        const Vector3 f = forward.normalized();
        if (f.sqrMagnitude() == 0.0f) return identity();
        Vector3 r = Vector3::Cross(up, f).normalized();
        // A forward parallel to up leaves no sideways direction to derive, so a fixed one stands
        // in.
        if (r.sqrMagnitude() == 0.0f) r = Vector3::right();
        const Vector3 u = Vector3::Cross(f, r);
        const float m00 = r.x, m01 = u.x, m02 = f.x;
        const float m10 = r.y, m11 = u.y, m12 = f.y;
        const float m20 = r.z, m21 = u.z, m22 = f.z;
        const float trace = m00 + m11 + m22;
        Quaternion q;
        // Each branch divides by four times one component, chosen to be well away from zero so
        // that precision is kept. Facing -z gives a trace of -1 with m11 = 1 as the largest
        // diagonal, so s = 4 and q = (0, 1, 0, 0).
        if (trace > 0.0f) {
            const float s = std::sqrt(trace + 1.0f) * 2.0f;
            q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
        } else if (m00 > m11 && m00 > m22) {
            const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
            q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
        } else if (m11 > m22) {
            const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
            q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
        } else {
            const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
            q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
        }
        return q.normalized();
    }

    static Quaternion Slerp(const Quaternion& a, const Quaternion& b_in, float t) {
        t = Mathf::Clamp01(t);
        Quaternion b = b_in;
        float cos = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        // Negating b keeps its rotation but takes the shorter of the two arcs.
        if (cos < 0) {
            cos = -cos;
            b = {-b.x, -b.y, -b.z, -b.w};
        }
        // For nearly equal inputs sin(angle) approaches zero, so blend linearly and renormalise
        // rather than divide by it.
        if (cos > 0.9995f) {
            return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                              a.w + (b.w - a.w) * t}
                .normalized();
        }
        const float angle = std::acos(cos);
        const float sa = std::sin(angle);
        // For rotations 90 degrees apart angle is 45 degrees, and t = 0.5 weights both by 0.3827 /
        // 0.7071 = 0.541.
        const float wa = std::sin((1 - t) * angle) / sa;
        const float wb = std::sin(t * angle) / sa;
        return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    }

    static float Angle(const Quaternion& a, const Quaternion& b) {
        const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
        // Rounding can push d past 1, where acos returns NaN.
        return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
    }
};

}  // namespace platform
