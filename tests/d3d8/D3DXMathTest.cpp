/*
 * Checks the matrix, vector, quaternion and colour helpers against hand-worked values, with points
 * as row vectors, a left-handed view and clip depth from 0 to 1. Expected matrices are either
 * written out row by row or composed from simpler helpers that other tests here pin down, so a
 * fault in multiplication or a basic rotation can show up in several tests at once. Results with
 * rounding error go through the two ExpectNear overloads, while packed colours are compared
 * exactly.
 */
#include "platform/d3d8/D3DXMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace d3d8 {
namespace {

// As a float this is not exact, so cos(Pi / 2) gives about -4e-8 instead of 0; quarter-turn
// results need a tolerance.
constexpr float Pi = 3.14159265358979f;

// EXPECT_NEAR does not stop the test, so one call reports all the differing elements. A NaN
// element fails too.
void ExpectNear(const Matrix& a, const Matrix& b, float tol = 1e-5f) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a.m[i][j], b.m[i][j], tol) << "at " << i << "," << j;
}

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Fills row by row: the seventh value, i = 6, lands in m[1][2]. Callers pass exactly 16 values,
// since a seventeenth would index a fifth row.
Matrix Rows(std::initializer_list<float> v) {
    Matrix m;
    int i = 0;
    for (float x : v) {
        m.m[i / 4][i % 4] = x;
        ++i;
    }
    return m;
}

// Points move as row vectors: p * M.
TEST(D3DXMath, PointsTransformAsRowVectors) {
    struct Case {
        const char* name;
        Matrix m;
        Vector3 in, out;
    };
    // In the last two cases the origin shows the order: moved to (1, 0, 0) and then turned it ends
    // at (0, 1, 0), but turned first it stays put and ends at (1, 0, 0).
    Case cases[] = {
        {"translation", MatrixTranslation(1, 2, 3), {1, 1, 1}, {2, 3, 4}},
        {"scaling", MatrixScaling(2, 3, 4), {1, 1, 1}, {2, 3, 4}},
        {"rotation X: +y turns to +z", MatrixRotationX(Pi / 2), {0, 1, 0}, {0, 0, 1}},
        {"rotation Y: +z turns to +x", MatrixRotationY(Pi / 2), {0, 0, 1}, {1, 0, 0}},
        {"rotation Z: +x turns to +y", MatrixRotationZ(Pi / 2), {1, 0, 0}, {0, 1, 0}},
        {"multiply applies a, then b",
         MatrixMultiply(MatrixTranslation(1, 0, 0), MatrixRotationZ(Pi / 2)),
         {0, 0, 0},
         {0, 1, 0}},
        {"multiply the other way",
         MatrixMultiply(MatrixRotationZ(Pi / 2), MatrixTranslation(1, 0, 0)),
         {0, 0, 0},
         {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(Vec3TransformCoord(c.in, c.m), c.out);
    }
}

TEST(D3DXMath, RotationMatricesHaveThePublishedLayout) {
    float c = std::cos(0.3f), s = std::sin(0.3f);
    // The signs of the sines fix the row-vector layout; a transposed matrix would swap them and
    // fail.
    ExpectNear(MatrixRotationX(0.3f), Rows({1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1}));
    ExpectNear(MatrixRotationY(0.3f), Rows({c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1}));
    ExpectNear(MatrixRotationZ(0.3f), Rows({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    ExpectNear(MatrixIdentity(), Rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

// The gauge camera: eye on -z at 50, looking at the origin, y up.
TEST(D3DXMath, LookAtLH) {
    Matrix v = MatrixLookAtLH({0, 0, -50}, {0, 0, 0}, {0, 1, 0});
    ExpectNear(v, MatrixTranslation(0, 0, 50));
    // Up (1, 0, 0) turns the picture a quarter: gauge +x appears as view +y.
    Matrix q = MatrixLookAtLH({0, 0, -50}, {0, 0, 0}, {1, 0, 0});
    // Here the view's x axis is up cross forward, (0, -1, 0), and its y axis is (1, 0, 0), so the
    // point gets y 1 and depth 50.
    ExpectNear(Vec3TransformCoord({1, 0, 0}, q), {0, 1, 50});
    // A degenerate up gives a zero view row rather than a crash.
    Matrix d = MatrixLookAtLH({0, 0, -50}, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(d.m[0][0], 0.0f);
    EXPECT_FALSE(std::isnan(d.m[3][2]));
}

TEST(D3DXMath, PerspectiveFovLH) {
    float fov = 45.0f * 0.0174532930056254f;
    Matrix p = MatrixPerspectiveFovLH(fov, 1.0f, 0.1f, 500.0f);
    // The scale is the cotangent of half the angle, about 2.414 for 45 degrees; aspect 1 makes x
    // and y share it.
    float ys = 1.0f / std::tan(fov / 2);
    ExpectNear(p, Rows({ys, 0, 0, 0, 0, ys, 0, 0, 0, 0, 500.0f / 499.9f, 1, 0, 0,
                        -0.1f * 500.0f / 499.9f, 0}));
    // Near plane maps to z 0, far plane to z 1 (Direct3D's clip range).
    EXPECT_NEAR(Vec3TransformCoord({0, 0, 0.1f}, p).z, 0.0f, 1e-5f);
    EXPECT_NEAR(Vec3TransformCoord({0, 0, 500.0f}, p).z, 1.0f, 1e-5f);
    // Vec3Transform keeps w undivided, and the 1 in the third row's last column makes w the view
    // depth, 10.
    Vector4 h = Vec3Transform({1, 2, 10}, p);
    EXPECT_FLOAT_EQ(h.w, 10.0f);
}

TEST(D3DXMath, OrthoAndPerspectiveLH) {
    struct Case {
        const char* name;
        Matrix m;
        Vector3 in, out;
    };
    // Width 4 maps x 2 to 1, and bounds 10 to 20 map to -1 and 1. For the perspective far point, z
    // comes out as 10 and w as 10, so the divide gives 1.
    Case cases[] = {
        {"ortho corner", MatrixOrthoLH(4, 2, 1, 11), {2, 1, 1}, {1, 1, 0}},
        {"ortho far", MatrixOrthoLH(4, 2, 1, 11), {-2, -1, 11}, {-1, -1, 1}},
        {"off-centre low corner",
         MatrixOrthoOffCenterLH(10, 20, 5, 7, 0, 2),
         {10, 5, 0},
         {-1, -1, 0}},
        {"off-centre high corner",
         MatrixOrthoOffCenterLH(10, 20, 5, 7, 0, 2),
         {20, 7, 2},
         {1, 1, 1}},
        {"perspective near edge", MatrixPerspectiveLH(2, 2, 1, 10), {1, 1, 1}, {1, 1, 0}},
        {"perspective far", MatrixPerspectiveLH(2, 2, 1, 10), {0, 0, 10}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(Vec3TransformCoord(c.in, c.m), c.out);
    }
}

// Roll about Z first, then pitch about X, then yaw about Y.
TEST(D3DXMath, YawPitchRollOrder) {
    float yaw = 0.4f, pitch = -0.7f, roll = 1.1f;
    Matrix expected = MatrixMultiply(MatrixMultiply(MatrixRotationZ(roll), MatrixRotationX(pitch)),
                                     MatrixRotationY(yaw));
    // Comparing as matrices ignores the quaternion's sign, since q and -q are the same rotation;
    // the z and w checks below do fix it.
    ExpectNear(MatrixRotationQuaternion(QuaternionRotationYawPitchRoll(yaw, pitch, roll)),
               expected);
    ExpectNear(MatrixRotationYawPitchRoll(yaw, pitch, roll), expected);
    // A quaternion holds half the angle, so a quarter turn gives sin and cos of 45 degrees.
    Quaternion q = QuaternionRotationYawPitchRoll(0, 0, Pi / 2);
    EXPECT_NEAR(q.z, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(q.w, std::sqrt(0.5f), 1e-6f);
}

// Scaling, then the rotation about the centre, then the translation.
TEST(D3DXMath, AffineTransformation) {
    Vector3 c{2, 0, 0}, t{0, 0, 5};
    Quaternion q = QuaternionRotationYawPitchRoll(0, 0, Pi / 2);
    Matrix m = MatrixAffineTransformation(2.0f, &c, &q, &t);
    Matrix expected = MatrixMultiply(
        MatrixMultiply(
            MatrixMultiply(MatrixMultiply(MatrixScaling(2, 2, 2), MatrixTranslation(-2, 0, 0)),
                           MatrixRotationQuaternion(q)),
            MatrixTranslation(2, 0, 0)),
        MatrixTranslation(0, 0, 5));
    ExpectNear(m, expected);
    // The centre is taken after scaling: the point that scales onto it stays there.
    ExpectNear(Vec3TransformCoord({1, 0, 0}, m), {2, 0, 5});
    // Scaled to (4, 0, 0), this is 2 from the centre; the quarter turn makes that (0, 2, 0), and
    // adding centre and translation gives (2, 2, 5).
    ExpectNear(Vec3TransformCoord({2, 0, 0}, m), {2, 2, 5});
    // Null pointers leave out the centre, rotation and translation, so only the scaling remains.
    ExpectNear(MatrixAffineTransformation(3.0f, nullptr, nullptr, nullptr), MatrixScaling(3, 3, 3));
}

TEST(D3DXMath, InverseAndColours) {
    Matrix m =
        MatrixMultiply(MatrixRotationYawPitchRoll(0.2f, 0.3f, 0.4f), MatrixTranslation(1, 2, 3));
    Matrix inv;
    // A failed inverse ends the test here, as the product below would mean nothing.
    ASSERT_TRUE(MatrixInverse(m, inv));
    ExpectNear(MatrixMultiply(m, inv), MatrixIdentity());
    // This relies on a value-initialised Matrix being singular.
    EXPECT_FALSE(MatrixInverse(Matrix{}, inv));

    EXPECT_EQ(ColorARGB(0x80, 0x11, 0x22, 0x33), 0x80112233u);
    // Only the argument order differs from ColorARGB; alpha still goes in the top byte.
    EXPECT_EQ(ColorRGBA(0x11, 0x22, 0x33, 0xFF), 0xFF112233u);
    EXPECT_EQ(ColorARGB(256 + 1, -1, 0, 0), 0x01FF0000u);  // low bytes only
    EXPECT_EQ(Color(0x80FF4000u).ToArgb(), 0x80FF4000u);
    // Channels are clamped to 0 to 1 before packing, and 0.5 * 255 = 127.5 rounds up to 0x80.
    EXPECT_EQ(Color(2.0f, -1.0f, 0.5f, 1.0f).ToArgb(), 0xFFFF0080u);
}

}  // namespace
}  // namespace d3d8
