// The Basic conversions that every file, box and frame goes through: Val, IsNumeric, CDbl and
// the narrowing conversions, CStr, Str and Format, in the separators of several locales. What
// must hold: a text IsNumeric accepts is one CDbl reads (and the other way round), CDbl fails
// only with a Basic error, a number written by CStr or Str reads back as the same number, and
// Format with no pattern is CStr.
//
// Input: one byte choosing the locale, a text and a Format pattern separated by \x01, then the
// bits of a Double.

#include <cmath>

#include "fuzz/FuzzSupport.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/win32/NumberFormat.h"

namespace {

struct Separators {
    char decimal, thousands;
};
constexpr Separators kLocales[] = {{'.', ','}, {',', '.'}, {',', ' '}, {'.', '\''}, {',', 0}};

bool Close(double a, double b, double digits) {
    if (a == b) return true;
    return std::fabs(a - b) <= std::fabs(b) * std::pow(10.0, -digits);
}

// A call that may fail only as Basic fails: with one of its run-time errors.
template <typename F>
bool Runs(F&& f) {
    try {
        f();
        return true;
    } catch (const vb::Error& e) {
        FUZZ_CHECK(e.Number() > 0);
        return false;
    }
}

void CheckText(const std::string& text) {
    std::optional<double> parsed = vb::TryCDbl(text);
    bool numeric = vb::IsNumeric(text);
    double viaCDbl = 0;
    bool cdbl = Runs([&] { viaCDbl = vb::CDbl(text); });
    FUZZ_CHECK(cdbl == parsed.has_value());
    if (parsed) {
        FUZZ_CHECK(numeric);
        FUZZ_CHECK(viaCDbl == *parsed || (std::isnan(viaCDbl) && std::isnan(*parsed)));
    }
    Runs([&] { (void)vb::Val(text); });
    Runs([&] { (void)vb::CInt(text); });
    Runs([&] { (void)vb::CLng(text); });
    Runs([&] { (void)vb::CSng(text); });
    Runs([&] { (void)vb::CBool(text); });
    Runs([&] { (void)vb::Format(text); });
}

void CheckNumber(double v, const std::string& pattern) {
    std::string general;
    Runs([&] { general = vb::CStr(v); });
    // Within the range whose 15-digit form is still a Double: the largest ones round up past it.
    if (std::isfinite(v) && std::fabs(v) <= 1.79769313486231e308) {
        // The general form reads back through both readers (15 significant digits kept).
        FUZZ_CHECK(vb::IsNumeric(general));
        double back = 0;
        FUZZ_CHECK(Runs([&] { back = vb::CDbl(general); }));
        FUZZ_CHECK(Close(back, v, 14));
        std::string str = vb::Str(v);
        FUZZ_CHECK(Close(vb::Val(str), v, 14));
        FUZZ_CHECK(vb::Format(v) == general);
        float f = static_cast<float>(v);
        if (std::isfinite(f)) {
            std::string single = vb::CStr(f);
            double backSingle = 0;
            FUZZ_CHECK(Runs([&] { backSingle = vb::CDbl(single); }));
            FUZZ_CHECK(Close(backSingle, f, 6));
        }
        Runs([&] { (void)vb::CInt(v); });
        Runs([&] { (void)vb::CLng(v); });
    }
    Runs([&] { (void)vb::Format(v, pattern); });
    Runs([&] { (void)vb::Format(static_cast<float>(v), pattern); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    fuzz::Input in(data, size);
    const Separators& s = kLocales[in.Byte() % std::size(kLocales)];
    win32::NumberFormat::Scope locale(s.decimal, s.thousands);
    std::string text = in.Text();
    std::string pattern = in.Text();
    double v = in.Raw<double>();
    CheckText(text);
    CheckNumber(v, pattern);
    if (std::optional<double> parsed = vb::TryCDbl(text)) CheckNumber(*parsed, pattern);
    return 0;
}
