#pragma once
// Numeric steps the gauge library repeats everywhere: run-time errors by number, narrowing to
// Integer and Single with the overflow test, and Basic's division. Everything goes through
// platform/vb so the library rounds and fails exactly as the rest of the program does.

#include <cstdint>

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

namespace Vistrel {

// Radians per degree as the control has always used it: single-precision pi over 180,
// rounded to 15 significant digits.
inline constexpr double kDegToRad = 0.0174532930056254;
// Degrees per radian: 180 over single-precision pi.
inline constexpr double kRadToDeg = 57.295777918682;
// A full turn in radians, as the render pass brings angles into one turn.
inline constexpr double kFullTurn = 6.28318530717958;

[[noreturn]] inline void Fail(int number) {
    vb::Raise(number);
}

// Rounds to Single; a value beyond the Single range is an overflow (error 6).
inline float Sng(double v) {
    return vb::CSng(v);
}

// Rounds half to even to Integer; error 6 out of range.
inline int16_t Int(double v) {
    return vb::CInt(v);
}

// Long to Integer with the overflow test.
inline int16_t IntOfLong(int32_t v) {
    if (v < -32768 || v > 32767) Fail(6);
    return static_cast<int16_t>(v);
}

// Basic's "/": x / 0 is a division by zero (11), 0 / 0 an overflow (6).
inline double Div(double a, double b) {
    return vb::Div(a, b);
}

// 16-bit arithmetic with the overflow test.
inline int16_t Add16(int32_t a, int32_t b) {
    return IntOfLong(a + b);
}
inline int16_t Mul16(int32_t a, int32_t b) {
    return IntOfLong(a * b);
}

}  // namespace Vistrel
