#pragma once

#include <cstdint>
#include <span>

// The program's one least-squares parabola fit, shared by the performance tables and the
// sensitivity-curve editor. Its sums are kept in single precision, as the stored curves and
// tables were made with that arithmetic; results agree with them to the last digit.
namespace QuadReg {

// Fits Y = a*X^2 + b*X + c over the points 0..n and stores a, b, c in R[0], R[1], R[2], each
// rounded to 8 decimals (modClient::RoundToDecimals); slots of R above 2 are not touched.
// Returns the correlation coefficient, or -1 when all Y are equal. When the points leave the
// quadratic term undetermined (two distinct X), a is 0.
//
// Inputs without a fit raise vb::Error and leave R unchanged: no points (n < 0) and all X equal
// raise 11 (Division by zero), a singular system left non-zero by rounding 11 as well, a residual
// above the spread 5 (Invalid procedure call), arrays shorter than n + 1 (or R shorter than 3)
// 9 (Subscript out of range), n = 32767 6 (Overflow).
float QuadraticFit(std::span<const int32_t> X, std::span<const int32_t> Y, int16_t n,
                   std::span<float> R);

}  // namespace QuadReg
