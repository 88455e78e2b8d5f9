/*
 * Provides a float 4x4 transform that can be composed, built from translation, rotation and scale,
 * and applied to points or directions. Vectors are treated as columns, so in a product the
 * right-hand matrix acts first. A default-constructed matrix is identity.
 */
#pragma once

#include "platform/kernel/Quaternion.h"
#include "platform/kernel/Vector3.h"

#include <array>

namespace platform {

/// Column-major 4x4 matrix (m[column][row]), as OpenGL expects it.
struct Matrix4x4 {
    std::array<std::array<float, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    static Matrix4x4 identity() { return {}; }

    Matrix4x4 operator*(const Matrix4x4& o) const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += m[k][row] * o.m[c][k];
                r.m[c][row] = s;
            }
        return r;
    }

    /// Transforms a point (w = 1) with the perspective divide.
    Vector3 MultiplyPoint(const Vector3& p) const {
        float out[4];
        for (int row = 0; row < 4; ++row)
            out[row] = m[0][row] * p.x + m[1][row] * p.y + m[2][row] * p.z + m[3][row];
        // A point with w = 0 has no finite image; dividing by 1 instead avoids infinities and
        // returns the undivided x, y and z.
        const float w = out[3] != 0.0f ? out[3] : 1.0f;
        return {out[0] / w, out[1] / w, out[2] / w};
    }
    /// Transforms a point (w = 1) without the divide; returns the homogeneous w in `w_out`.
    Vector3 MultiplyPoint4(const Vector3& p, float& w_out) const {
        float out[4];
        for (int row = 0; row < 4; ++row)
            out[row] = m[0][row] * p.x + m[1][row] * p.y + m[2][row] * p.z + m[3][row];
        w_out = out[3];
        return {out[0], out[1], out[2]};
    }
    // Leaves out the translation column and the divide, so moving an object does not change its
    // directions; scale still changes their length.
    Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }

    static Matrix4x4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
        // Each column is a scaled axis after rotation, which equals translate * rotate * scale.
        // With t = (5, 0, 0), no rotation and scale 2, the point (1, 0, 0) goes to (7, 0, 0).
        const Vector3 cx = q * Vector3{s.x, 0, 0};
        const Vector3 cy = q * Vector3{0, s.y, 0};
        const Vector3 cz = q * Vector3{0, 0, s.z};
        Matrix4x4 r;
        r.m[0] = {cx.x, cx.y, cx.z, 0};
        r.m[1] = {cy.x, cy.y, cy.z, 0};
        r.m[2] = {cz.x, cz.y, cz.z, 0};
        r.m[3] = {t.x, t.y, t.z, 1};
        return r;
    }

    Matrix4x4 inverse() const;

    /// Right-handed perspective projection looking down -z (OpenGL clip space), fov in degrees.
    static Matrix4x4 Perspective(float fov_y_deg, float aspect, float near_z, float far_z);
    // near_z and far_z are distances along -z, as in Perspective.
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float near_z,
                                  float far_z);
};

}  // namespace platform
