// The rounding, snapping and numeric-entry routines of modClient. Every intermediate value is
// kept as a Single where the routine works in single precision, because readouts and stored
// values elsewhere are compared with these exact results.
#include <algorithm>
#include <cmath>

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/NumberFormat.h"
#include "shell/modClient.h"

namespace modClient {

namespace {

// Basic's Fix for a Single: truncation toward zero.
float FixSingle(float y) {
    return std::trunc(y);
}

// The fraction of a negative value is zero or negative, so it can't reach the half: 2.5 gives 3,
// -2.5 gives -2.
float HalfUp(float y) {
    float f = FixSingle(y);
    float frac = y - f;
    return frac >= 0.5f ? f + 1.0f : f;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

int16_t RoundToInt(const float& x) {
    float r = HalfUp(x);
    // The negated test also catches NaN, and it must come before the cast, which is undefined
    // outside the range; 32767.5 rounds to 32768 and raises.
    if (!(r >= -32768.0f && r <= 32767.0f)) vb::Raise(vb::err::Overflow);
    return static_cast<int16_t>(r);
}

int16_t SubPanelOfAxis(int16_t value, int16_t count) {
    if (count <= 0) return -1;
    const double x = (32767.0 - value) / 32767.0 * count - 0.5;
    const int16_t i = vb::CInt(x);
    // The clamp is needed at the low end of the axis: value 0 with 4 entries gives 3.5, which
    // rounds to 4, one past the last index.
    return std::clamp<int16_t>(i, 0, static_cast<int16_t>(count - 1));
}

float RoundHalfUp(const float& x) {
    return HalfUp(x);
}

float RoundTo2(float& x) {
    float y = x * 100.0f;
    x = HalfUp(y);
    return x / 100.0f;
}

float RoundToDecimals(float x, int16_t n) {
    // A negative n rounds left of the separator: 1260 with n = -2 becomes 12.6, then 13, then
    // 1300.
    double scale = std::pow(10.0, n);
    double wide = static_cast<double>(x) * scale;
    if (std::isfinite(wide) && std::fabs(wide) > 3.4028234663852886e38)
        vb::Raise(vb::err::Overflow);
    float y = static_cast<float>(wide);
    return static_cast<float>(static_cast<double>(HalfUp(y)) / scale);
}

SingleOrDouble SnapNavFraction(float& x) {
    float y = x * 10.0f;
    x = y;
    float f = std::floor(y);
    float d = y - f;
    // 110.32 gives 110.3 as a Single, 110.37 gives 110.35 as a Double; x is left near 1103.7 in
    // the latter case.
    if (d <= 0.5f) return {static_cast<double>(f / 10.0f), true};
    return {(static_cast<double>(f) + 0.5) / 10.0, false};
}

SingleOrDouble SnapComFraction(float& x) {
    float y = x * 10.0f;
    x = y;
    float f = std::floor(y);
    float d = y - f;
    double fd = f;
    // Tested from the top down, so each later test need not repeat its upper bound: 118.08 has d
    // near 0.8 and gives 118.074.
    if (d > 0.75f) return {(fd + 0.74) / 10.0, false};
    if (d > 0.5f) return {(fd + 0.5) / 10.0, false};
    if (d > 0.25f) return {(fd + 0.24) / 10.0, false};
    return {static_cast<double>(f / 10.0f), true};
}

SingleOrDouble FloorToHalf(const float& x) {
    float f = std::floor(x);
    float d = x - f;
    // Exactly one half stays on the whole number: 2.5 gives 2, 2.75 gives 2.5.
    if (d > 0.5f) return {static_cast<double>(f) + 0.5, false};
    return {static_cast<double>(f), true};
}

std::string FilterNumericText(const std::string& text, int32_t& mode, bool& allowMinus) {
    if (text.empty()) return "0";
    // The last character goes wherever the fault lies, so "1x23" becomes "1x2", still not a valid
    // entry, and a lone "x" becomes empty, not "0".
    auto dropLast = [&] { return text.substr(0, text.size() - 1); };
    char first = text[0];
    if (!(IsDigit(first) || (allowMinus && first == '-'))) return dropLast();
    char sep = win32::NumberFormat::DecimalSeparator();
    int separators = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (IsDigit(c)) continue;
        if (sep != 0 && c == sep) {
            ++separators;
            if (mode == 0 && separators > 1) return dropLast();
            if (mode == 1) return dropLast();
            continue;
        }
        return dropLast();
    }
    return text;
}

std::string FileNameOfPath(const std::string& path) {
    size_t p = path.rfind('\\');
    if (p == std::string::npos) return "";
    // A path ending in the separator gives the empty text too.
    return path.substr(p + 1);
}

}  // namespace modClient
