#pragma once

// D3DX 8 maths: left-handed, row vectors (a point p is transformed as p * M), single precision.
// MatrixMultiply(a, b) applies a first, then b.

#include <cstdint>

#include "platform/d3d8/D3D8Types.h"

namespace d3d8 {

struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vector4&) const = default;
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const Quaternion&) const = default;
};

// m[row][col]; Direct3D's _11 is m[0][0], _43 (the x of a translation's row) is m[3][0].
struct Matrix {
    float m[4][4] = {};
    float& operator()(int row, int col) { return m[row][col]; }
    float operator()(int row, int col) const { return m[row][col]; }
    bool operator==(const Matrix&) const = default;
};

// A colour with float components 0..1 (D3DXCOLOR).
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    Color() = default;
    Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color(D3DCOLOR argb);
    D3DCOLOR ToArgb() const;  // each component clamped to 0..1, rounded to 0..255
    bool operator==(const Color&) const = default;
};

// The packing helper: alpha, red, green and blue, each taken modulo 256 (the low byte), into one
// ARGB value.
D3DCOLOR ColorARGB(int32_t a, int32_t r, int32_t g, int32_t b);
D3DCOLOR ColorRGBA(int32_t r, int32_t g, int32_t b, int32_t a);

Matrix MatrixIdentity();
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);
Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixScaling(float sx, float sy, float sz);
Matrix MatrixRotationX(float angle);
Matrix MatrixRotationY(float angle);
Matrix MatrixRotationZ(float angle);
Matrix MatrixRotationQuaternion(const Quaternion& q);
Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll);
Matrix MatrixTranspose(const Matrix& m);
// Returns false (and leaves `out` untouched) when the matrix is singular.
bool MatrixInverse(const Matrix& m, Matrix& out);
// Ms * Mrc^-1 * Mr * Mrc * Mt: uniform scaling, then the rotation about `center`, then the
// translation. A null pointer stands for "none", as in D3DX.
Matrix MatrixAffineTransformation(float scaling, const Vector3* center, const Quaternion* rotation,
                                  const Vector3* translation);
Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);
Matrix MatrixPerspectiveFovLH(float fovy, float aspect, float zn, float zf);
Matrix MatrixPerspectiveLH(float w, float h, float zn, float zf);
Matrix MatrixOrthoLH(float w, float h, float zn, float zf);
Matrix MatrixOrthoOffCenterLH(float l, float r, float b, float t, float zn, float zf);

// Rotation about Y by yaw, X by pitch and Z by roll, applied roll first, then pitch, then yaw.
Quaternion QuaternionRotationYawPitchRoll(float yaw, float pitch, float roll);
Quaternion QuaternionRotationAxis(const Vector3& axis, float angle);

Vector3 Vec3Subtract(const Vector3& a, const Vector3& b);
Vector3 Vec3Cross(const Vector3& a, const Vector3& b);
float Vec3Dot(const Vector3& a, const Vector3& b);
float Vec3Length(const Vector3& v);
Vector3 Vec3Normalize(const Vector3& v);  // the zero vector stays zero
// (x, y, z, 1) * m, divided by w.
Vector3 Vec3TransformCoord(const Vector3& v, const Matrix& m);
// (x, y, z, 1) * m, without the division.
Vector4 Vec3Transform(const Vector3& v, const Matrix& m);

}  // namespace d3d8
