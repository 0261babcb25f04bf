/*
 * Packs and unpacks ARGB colours and does single-precision vector, quaternion and matrix
 * arithmetic for Direct3D 8 style transforms. The functions keep no shared state and return their
 * results by value, apart from the matrix inverse, which fills an output argument. Larger
 * transforms are composed from smaller ones through MatrixMultiply, whose left operand acts first,
 * so a point meets the matrices in reading order. Points are rows, which puts translation in row 3
 * and the projections' w terms in column 3. Angles are in radians.
 */
#include "platform/d3d8/D3DXMath.h"

#include <cmath>

namespace d3d8 {

namespace {

// The range checks come before the rounding, so lround sees only values strictly between 0 and
// 255. Halves round up: 0.5 gives 127.5 and then 128.
uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return uint8_t(std::lround(v * 255.0f));
}

}  // namespace

Color::Color(D3DCOLOR argb)
    : r(float((argb >> 16) & 0xFF) / 255.0f),
      g(float((argb >> 8) & 0xFF) / 255.0f),
      b(float(argb & 0xFF) / 255.0f),
      a(float(argb >> 24) / 255.0f) {}

D3DCOLOR Color::ToArgb() const {
    return (D3DCOLOR(ToByte(a)) << 24) | (D3DCOLOR(ToByte(r)) << 16) | (D3DCOLOR(ToByte(g)) << 8) |
           ToByte(b);
}

D3DCOLOR ColorARGB(int32_t a, int32_t r, int32_t g, int32_t b) {
    // The masks wrap instead of clamping as ToByte does: 256 becomes 0 and -1 becomes 255.
    return (D3DCOLOR(a & 0xFF) << 24) | (D3DCOLOR(r & 0xFF) << 16) | (D3DCOLOR(g & 0xFF) << 8) |
           D3DCOLOR(b & 0xFF);
}

D3DCOLOR ColorRGBA(int32_t r, int32_t g, int32_t b, int32_t a) {
    return ColorARGB(a, r, g, b);
}

Matrix MatrixIdentity() {
    // A Matrix starts with every element zero, so only the diagonal needs setting; the scaling and
    // perspective builders rely on the same zeros.
    Matrix m;
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
    return r;
}

Matrix MatrixTranslation(float x, float y, float z) {
    Matrix m = MatrixIdentity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

Matrix MatrixScaling(float sx, float sy, float sz) {
    Matrix m;
    m.m[0][0] = sx;
    m.m[1][1] = sy;
    m.m[2][2] = sz;
    m.m[3][3] = 1.0f;
    return m;
}

Matrix MatrixRotationX(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    // A quarter turn takes +y to +z, since row 1 becomes (0, 0, 1).
    Matrix m = MatrixIdentity();
    m.m[1][1] = c;
    m.m[1][2] = s;
    m.m[2][1] = -s;
    m.m[2][2] = c;
    return m;
}

Matrix MatrixRotationY(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    Matrix m = MatrixIdentity();
    m.m[0][0] = c;
    // The minus sign is in row 0 here, unlike the X and Z rotations, so that a quarter turn takes
    // +z to +x.
    m.m[0][2] = -s;
    m.m[2][0] = s;
    m.m[2][2] = c;
    return m;
}

Matrix MatrixRotationZ(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    Matrix m = MatrixIdentity();
    m.m[0][0] = c;
    m.m[0][1] = s;
    m.m[1][0] = -s;
    m.m[1][1] = c;
    return m;
}

Matrix MatrixRotationQuaternion(const Quaternion& q) {
    Matrix m = MatrixIdentity();
    // Expects a unit quaternion, as nothing is normalised here. With (0, 0, sin(t/2), cos(t/2)),
    // m[0][1] becomes 2 sin(t/2) cos(t/2) = sin(t), matching MatrixRotationZ.
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    m.m[0][0] = 1.0f - 2.0f * (yy + zz);
    m.m[0][1] = 2.0f * (xy + wz);
    m.m[0][2] = 2.0f * (xz - wy);
    m.m[1][0] = 2.0f * (xy - wz);
    m.m[1][1] = 1.0f - 2.0f * (xx + zz);
    m.m[1][2] = 2.0f * (yz + wx);
    m.m[2][0] = 2.0f * (xz + wy);
    m.m[2][1] = 2.0f * (yz - wx);
    m.m[2][2] = 1.0f - 2.0f * (xx + yy);
    return m;
}

Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll) {
    return MatrixMultiply(MatrixMultiply(MatrixRotationZ(roll), MatrixRotationX(pitch)),
                          MatrixRotationY(yaw));
}

Matrix MatrixTranspose(const Matrix& m) {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m.m[j][i];
    return r;
}

bool MatrixInverse(const Matrix& in, Matrix& out) {
    // Gauss-Jordan with partial pivoting, in double for a stable result.
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = in.m[i][j];
            // The right half starts as the identity; the row steps that turn the left half into
            // the identity turn it into the inverse.
            a[i][j + 4] = (i == j) ? 1.0 : 0.0;
        }
    for (int c = 0; c < 4; ++c) {
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        // This tests the pivot and not the determinant: a uniform scaling of 1e-12 still inverts,
        // though its determinant is about 1e-36.
        if (std::fabs(a[p][c]) < 1e-30) return false;
        if (p != c)
            for (int j = 0; j < 8; ++j) std::swap(a[p][j], a[c][j]);
        double inv = 1.0 / a[c][c];
        for (int j = 0; j < 8; ++j) a[c][j] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            // Copied first because the loop below overwrites a[r][c]. Rows above the pivot are
            // cleared too, so no back substitution follows.
            double f = a[r][c];
            for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
        }
    }
    // Written only after the elimination succeeds, so `in` and `out` may be the same matrix.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out.m[i][j] = float(a[i][j + 4]);
    return true;
}

Matrix MatrixAffineTransformation(float scaling, const Vector3* center, const Quaternion* rotation,
                                  const Vector3* translation) {
    Matrix m = MatrixScaling(scaling, scaling, scaling);
    if (rotation) {
        // The centre affects the rotation only; scaling is about the origin. With centre (1, 0,
        // 0), scaling 1 and a quarter turn about Z, (2, 0, 0) goes to (1, 0, 0), (0, 1, 0) and
        // finally (1, 1, 0).
        if (center) m = MatrixMultiply(m, MatrixTranslation(-center->x, -center->y, -center->z));
        m = MatrixMultiply(m, MatrixRotationQuaternion(*rotation));
        if (center) m = MatrixMultiply(m, MatrixTranslation(center->x, center->y, center->z));
    }
    if (translation)
        m = MatrixMultiply(m, MatrixTranslation(translation->x, translation->y, translation->z));
    return m;
}

Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up) {
    Vector3 z = Vec3Normalize(Vec3Subtract(at, eye));
    // If `up` is parallel to the view direction, a zero cross product stays zero, and so do x, y
    // and the first two columns.
    Vector3 x = Vec3Normalize(Vec3Cross(up, z));
    Vector3 y = Vec3Cross(z, x);
    Matrix m = MatrixIdentity();
    // The axes go into columns, the transpose of the camera's rotation, because a view matrix
    // undoes the camera's placement.
    m.m[0][0] = x.x;
    m.m[1][0] = x.y;
    m.m[2][0] = x.z;
    m.m[0][1] = y.x;
    m.m[1][1] = y.y;
    m.m[2][1] = y.z;
    m.m[0][2] = z.x;
    m.m[1][2] = z.y;
    m.m[2][2] = z.z;
    // Moves the eye to the origin: from (0, 0, -5) looking at the origin, m[3][2] is 5, so the
    // origin lands at depth 5.
    m.m[3][0] = -Vec3Dot(x, eye);
    m.m[3][1] = -Vec3Dot(y, eye);
    m.m[3][2] = -Vec3Dot(z, eye);
    return m;
}

Matrix MatrixPerspectiveFovLH(float fovy, float aspect, float zn, float zf) {
    float yScale = 1.0f / std::tan(fovy / 2.0f);
    float xScale = yScale / aspect;
    // Not started from the identity: m[3][3] must stay 0 so that w comes out as exactly the view
    // depth z.
    Matrix m;
    m.m[0][0] = xScale;
    m.m[1][1] = yScale;
    // Depth after the divide runs from 0 at zn to 1 at zf, which must differ. For zn = 1 and zf =
    // 2 the terms are 2 and -2: z = 1 gives 0/1 and z = 2 gives 2/2.
    m.m[2][2] = zf / (zf - zn);
    m.m[2][3] = 1.0f;
    m.m[3][2] = -zn * zf / (zf - zn);
    return m;
}

Matrix MatrixPerspectiveLH(float w, float h, float zn, float zf) {
    Matrix m;
    // w and h are the view's size at the near plane: x = w/2 at z = zn gives zn, and dividing by w
    // = zn gives 1.
    m.m[0][0] = 2.0f * zn / w;
    m.m[1][1] = 2.0f * zn / h;
    m.m[2][2] = zf / (zf - zn);
    m.m[2][3] = 1.0f;
    m.m[3][2] = zn * zf / (zn - zf);
    return m;
}

Matrix MatrixOrthoLH(float w, float h, float zn, float zf) {
    Matrix m = MatrixIdentity();
    m.m[0][0] = 2.0f / w;
    m.m[1][1] = 2.0f / h;
    // Depth is linear here, as w stays 1: zn = 1 and zf = 5 give 0.25z - 0.25, or 0 and 1 at the
    // planes.
    m.m[2][2] = 1.0f / (zf - zn);
    m.m[3][2] = zn / (zn - zf);
    return m;
}

Matrix MatrixOrthoOffCenterLH(float l, float r, float b, float t, float zn, float zf) {
    Matrix m = MatrixIdentity();
    m.m[0][0] = 2.0f / (r - l);
    m.m[1][1] = 2.0f / (t - b);
    m.m[2][2] = 1.0f / (zf - zn);
    m.m[3][0] = (l + r) / (l - r);
    // Swapped bounds flip the axis: b = 480 and t = 0 map y = 0 to 1 and y = 480 to -1.
    m.m[3][1] = (t + b) / (b - t);
    m.m[3][2] = zn / (zn - zf);
    return m;
}

Quaternion QuaternionRotationYawPitchRoll(float yaw, float pitch, float roll) {
    float cy = std::cos(yaw / 2.0f), sy = std::sin(yaw / 2.0f);
    float cp = std::cos(pitch / 2.0f), sp = std::sin(pitch / 2.0f);
    float cr = std::cos(roll / 2.0f), sr = std::sin(roll / 2.0f);
    Quaternion q;
    // The product yaw * pitch * roll of the half-angle quaternions, written out; it gives the same
    // rotation as MatrixRotationYawPitchRoll.
    q.x = cy * sp * cr + sy * cp * sr;
    q.y = sy * cp * cr - cy * sp * sr;
    q.z = cy * cp * sr - sy * sp * cr;
    q.w = cy * cp * cr + sy * sp * sr;
    return q;
}

Quaternion QuaternionRotationAxis(const Vector3& axis, float angle) {
    // A zero axis stays zero, leaving only w set, which MatrixRotationQuaternion turns into the
    // identity.
    Vector3 n = Vec3Normalize(axis);
    float s = std::sin(angle / 2.0f);
    return Quaternion{n.x * s, n.y * s, n.z * s, std::cos(angle / 2.0f)};
}

Vector3 Vec3Subtract(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector3 Vec3Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vec3Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float Vec3Length(const Vector3& v) {
    return std::sqrt(Vec3Dot(v, v));
}

Vector3 Vec3Normalize(const Vector3& v) {
    float len = Vec3Length(v);
    // Also taken by tiny vectors whose squared length underflows, such as (1e-25, 0, 0).
    if (len == 0.0f) return {0, 0, 0};
    return {v.x / len, v.y / len, v.z / len};
}

Vector4 Vec3Transform(const Vector3& v, const Matrix& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2],
            v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3]};
}

Vector3 Vec3TransformCoord(const Vector3& v, const Matrix& m) {
    Vector4 r = Vec3Transform(v, m);
    // A point with w = 0, such as one at view depth 0 under a perspective matrix, comes back
    // undivided.
    if (r.w == 0.0f) return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

}  // namespace d3d8
