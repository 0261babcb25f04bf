#pragma once

#include <cstdint>
#include <string>

// Small arithmetic helpers of the performance calculations (internal to performance/).
namespace performance::math {

// num / den, or vb::Error 11 naming what was 0: a zero divisor never turns into an infinity
// that would reach the plan.
double Divide(double num, double den, const char* what);
// Whole number, halves to even (error 6 beyond the 32-bit range).
int32_t Round(double v);
int16_t Round16(double v);
// Truncate, then add 1 when the remainder is at least 0.5 (negative values truncate).
float HalfUp(double v);
// A level taken to tens: rounded, divided by 10, rounded half up, times 10.
int32_t ToTens(double level);
// Two decimals, half up on the truncated hundredths.
float Round2(double v);
// y = a x^2 + b x + c
inline double Quad(double a, double b, double c, double x) {
    return a * x * x + b * x + c;
}

}  // namespace performance::math
