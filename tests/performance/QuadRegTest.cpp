/*
 * Fits a parabola through whole-number points and checks the three coefficients, highest power
 * first, and the correlation that the call returns. Inputs that allow no fit must raise and leave
 * the caller's coefficients as they were.
 */
#include <gtest/gtest.h>

#include <vector>

#include "performance/QuadReg.h"
#include "platform/vb/Error.h"

namespace {

struct FitCase {
    const char* name;
    std::vector<int32_t> x, y;
    float a, b, c, r;
};

class QuadraticFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(QuadraticFitTest, CoefficientsAndCorrelation) {
    const FitCase& t = GetParam();
    // A fourth slot and a filler of 99 show whether the fit writes past its three results.
    std::vector<float> R(4, 99.0f);
    // The count argument is the last index, not the number of points: three points pass 2.
    float r = QuadReg::QuadraticFit(t.x, t.y, static_cast<int16_t>(t.x.size() - 1), R);
    EXPECT_FLOAT_EQ(R[0], t.a);
    EXPECT_FLOAT_EQ(R[1], t.b);
    EXPECT_FLOAT_EQ(R[2], t.c);
    EXPECT_FLOAT_EQ(r, t.r);
    EXPECT_EQ(R[3], 99.0f) << "slots above 2 are not touched";
}

// Parabola checks out at x = 50: 0.004 * 2500 + 0.6 * 50 = 40. Flat points have no spread in y, so
// the correlation is reported as -1. Two distinct x values cannot fix a parabola, so a line is
// fitted through the mean 1.5 at x = 0 and 3 at x = 1.
INSTANTIATE_TEST_SUITE_P(
    Points, QuadraticFitTest,
    ::testing::Values(
        FitCase{"Line", {0, 1, 2}, {3, 5, 7}, 0, 2, 3, 1},
        FitCase{"Parabola", {0, 50, 100}, {0, 40, 100}, 0.004f, 0.6000004f, -0.0000024f, 1},
        FitCase{"FlatIsUndefined", {0, 10, 20}, {5, 5, 5}, 0, 0, 5, -1},
        FitCase{"TwoDistinctX", {0, 0, 1}, {1, 2, 3}, 0, 1.5f, 1.5f, 0.8660254f},
        FitCase{"SixRowsOnAParabola",
                {-30, -10, 0, 15, 30, 45},
                {-1800, -200, 0, -450, -1800, -4050},
                -2,
                0,
                0,
                1}),
    [](const auto& info) { return info.param.name; });

TEST(QuadraticFit, InputsWithoutAFitRaiseAndLeaveTheCoefficients) {
    std::vector<float> R = {7, 8, 9};
    const std::vector<int32_t> same = {4, 4, 4}, y = {1, 2, 3};
    try {
        QuadReg::QuadraticFit(same, y, 2, R);
        FAIL() << "all x equal must raise";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::err::DivisionByZero);
    }
    EXPECT_EQ(R, (std::vector<float>{7, 8, 9}));
    try {
        QuadReg::QuadraticFit(same, y, -1, R);
        FAIL() << "no points must raise";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::err::DivisionByZero);
    }
    try {
        // The x values are all equal here too, yet the subscript error wins: the range is checked
        // before the division.
        QuadReg::QuadraticFit(same, y, 3, R);
        FAIL() << "n beyond the arrays must raise";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::err::SubscriptOutOfRange);
    }
    EXPECT_EQ(R, (std::vector<float>{7, 8, 9}));
}

}  // namespace
