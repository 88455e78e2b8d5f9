/*
 * Computes a general 4x4 inverse and the two projection matrices. The inverse is the transposed
 * cofactor matrix divided by the determinant, and both projections map the view volume along -z to
 * -1..1 on each axis. Storage is m[column][row], so each brace list assigned to r.m[n] is a
 * column, although it reads like a row.
 */
#include "platform/kernel/Matrix4x4.h"

#include <cmath>

namespace platform {

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion on the flat column-major array.
    float a[16], inv[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            a[c * 4 + r] = m[c][r];
    // inv receives the cofactors already transposed, in the same column-major layout as a, so
    // inv[4] belongs to row 0, column 1 of the result.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of inv times column 0 of a gives the determinant from cofactors already computed.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A singular matrix, such as one with a zero scale on an axis, yields identity with no signal
    // to the caller. The threshold is absolute, so a uniform scale of 0.00005 (determinant
    // 1.25e-13) counts as singular too.
    if (std::fabs(det) < 1e-12f) return identity();
    det = 1.0f / det;
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.m[c][row] = inv[c * 4 + row] * det;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov_y_deg, float aspect, float near_z, float far_z) {
    // Cotangent of half the field of view: 90 degrees gives 1, and narrower angles give more.
    const float f = 1.0f / std::tan(fov_y_deg * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r.m[0] = {f / aspect, 0, 0, 0};
    r.m[1] = {0, f, 0, 0};
    // The -1 puts -z into w for the later divide. With near 1 and far 3 the depth terms are -2 and
    // -3, so z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1.
    r.m[2] = {0, 0, (far_z + near_z) / (near_z - far_z), -1};
    r.m[3] = {0, 0, 2 * far_z * near_z / (near_z - far_z), 0};
    return r;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float near_z,
                                  float far_z) {
    Matrix4x4 r;
    // Opposite bounds must differ, or these divide by zero. With left 0 and right 200 the scale is
    // 0.01 and the offset -1, so x = 200 lands on 1.
    r.m[0] = {2 / (right - left), 0, 0, 0};
    r.m[1] = {0, 2 / (top - bottom), 0, 0};
    r.m[2] = {0, 0, -2 / (far_z - near_z), 0};
    r.m[3] = {-(right + left) / (right - left), -(top + bottom) / (top - bottom),
              -(far_z + near_z) / (far_z - near_z), 1};
    return r;
}

}  // namespace platform
