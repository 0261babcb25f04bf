// The numeric and text routines of modMain. Their results are compared by other subsystems
// with values computed the same way, so the single-precision steps are kept as they are.
#include <cmath>
#include <limits>

#include "platform/vb/Conversions.h"
#include "shell/modMain.h"

namespace modMain {

namespace {

constexpr double kHalfPi = 1.5707963267949;
// ArcCos pulls arguments into the open range with these two values.
constexpr double kLowClamp = -0.999999999;
constexpr double kHighClamp = 0.9999999999;
// How far outside -1..1 ArcSin still treats an argument as a rounding error of +-1.
constexpr double kArcSinTolerance = 1e-6;

// Basic's rounding of a Single to a whole index: half to even.
long RoundIndex(float v) {
    return std::lrint(static_cast<double>(v));
}

}  // namespace

float FahrenheitToCelsius(float t) {
    float d = t - 32.0f;
    return static_cast<float>(std::trunc(static_cast<double>(d) / 1.8));
}

float CelsiusToFahrenheit(float t) {
    return static_cast<float>(std::trunc(static_cast<double>(t) * 1.8 + 32.0));
}

double ArcCos(double& x) {
    if (x == 1.0) return 0.0;
    if (x <= -1.0)
        x = kLowClamp;
    else if (x > 1.0)
        x = kHighClamp;
    if (std::isnan(x)) return 0.0;
    return kHalfPi - std::atan(x / std::sqrt(1.0 - x * x));
}

double ArcSin(double x) {
    if (x == 1.0) return kHalfPi;
    if (x == -1.0) return -kHalfPi;
    if (!std::isfinite(x)) return 0.0;
    if (x > 1.0) {
        if (x - 1.0 > kArcSinTolerance) return 0.0;
        x = kHighClamp;
    } else if (x < -1.0) {
        if (-1.0 - x > kArcSinTolerance) return 0.0;
        x = kLowClamp;
    }
    return std::atan(x / std::sqrt(1.0 - x * x));
}

float TextCenterOffset(const std::string& text, float /*width*/, const float& base) {
    constexpr float kCharStep = 0.087975f;
    double v = (static_cast<double>(text.size()) - 1.0) * static_cast<double>(kCharStep) - 1.31 +
               static_cast<double>(base);
    if (text.find(' ') != std::string::npos) v -= 0.05;
    return static_cast<float>(v);
}

void SortAngles(std::vector<float>& list, float& gap, int16_t& count) {
    const long n = std::min<long>(count, static_cast<long>(list.size()) - 1);
    for (long i = 1; i <= n; ++i) list[i] = list[i] + 180.0f;

    // A gap that can never halve down to 0 (infinite, not a number) or that walks backwards
    // (negative) would loop for ever or run off the list: start such a sort from the count.
    if (!std::isfinite(gap) || gap < 0.0f) gap = static_cast<float>(std::max<long>(n, 0) * 2);

    // Halving a finite Single reaches 0 within a few hundred steps (the exponent range).
    for (int halvings = 0; halvings < 400; ++halvings) {
        gap = gap / 2.0f;
        if (gap == 0.0f) break;
        // Below a half step every comparison is an entry with itself.
        if (gap < 0.5f) continue;
        const long passes = RoundIndex(static_cast<float>(n) - gap);
        for (long i = 1; i <= passes; ++i) {
            long j = i;
            while (j > 0) {
                long k = RoundIndex(static_cast<float>(j) + gap);
                if (k > n || k == j) break;
                if (list[j] > list[k]) {
                    std::swap(list[j], list[k]);
                    long next = RoundIndex(static_cast<float>(j) - gap);
                    if (next >= j) break;
                    j = next;
                } else {
                    break;
                }
            }
        }
    }
    gap = 0.0f;
    for (long i = 1; i <= n; ++i) list[i] = list[i] - 180.0f;
}

std::string NumToDotText(float x) {
    return ReplaceAll(vb::CStr(x), ',', ".");
}

std::string ReplaceAll(const std::string& text, char find, const std::string& replacement) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == find)
            out += replacement;
        else
            out += c;
    }
    return out;
}

std::string NextField(std::string& line, char separator) {
    size_t p = line.find(separator);
    if (p == std::string::npos) return line;
    std::string field = line.substr(0, p);
    line.erase(0, p + 1);
    return field;
}

std::string TextAfter(const std::string& text, char separator) {
    size_t p = text.find(separator);
    if (p == std::string::npos) return text;
    return text.substr(p + 1);
}

}  // namespace modMain
