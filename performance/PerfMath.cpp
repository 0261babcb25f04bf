/*
 * Wraps the program's Basic-style conversions and rounding under short names, so that the
 * performance formulas share one set of rounding rules and one division check.
 */
#include "performance/PerfMath.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "shell/modClient.h"

namespace performance::math {

double Divide(double num, double den, const char* what) {
    if (den == 0) vb::Raise(vb::err::DivisionByZero, std::string("Division by zero: ") + what);
    return num / den;
}

int32_t Round(double v) {
    return vb::CLng(v);
}

int16_t Round16(double v) {
    return vb::CInt(v);
}

float HalfUp(double v) {
    return modClient::RoundHalfUp(static_cast<float>(v));
}

int32_t ToTens(double level) {
    // Two roundings in turn: 345 gives 34.5, then 35, so 350; 344.5 first goes to the even 344, so
    // 340.
    return static_cast<int32_t>(HalfUp(Round(level) / 10.0)) * 10;
}

float Round2(double v) {
    float x = static_cast<float>(v);
    return modClient::RoundTo2(x);
}

}  // namespace performance::math
