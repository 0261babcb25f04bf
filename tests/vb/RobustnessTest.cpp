/*
 * Feeds random text to the parsing, formatting and string functions and accepts two outcomes, a
 * value or a vb::Error. Calls that may raise a Basic error go through NeverFailsOtherwise; the
 * ones made directly must not throw at all. The whole run is repeated with a point and with a
 * comma as decimal separator.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/vb/Basic.h"
#include "platform/win32/NumberFormat.h"

namespace {

// Texts from the characters that steer the parsers; whatever comes in, the run-time either
// returns a value or raises a Basic error, and never reads outside the text.
std::string RandomText(std::mt19937& rng) {
    static const char kAlphabet[] = "0123456789.,+-eEdD&HhOo #\"\t\r\n%;\\abcxyz\x80\xC3\xA9\xFF";
    std::uniform_int_distribution<int> length(0, 24);
    // The upper bound is inclusive and sizeof counts the closing NUL, hence minus 2: one for the
    // NUL, one for the last index.
    std::uniform_int_distribution<int> pick(0, sizeof(kAlphabet) - 2);
    std::string s;
    for (int n = length(rng); n > 0; --n) s.push_back(kAlphabet[pick(rng)]);
    return s;
}

// Swallows vb::Error alone; any other exception passes through and fails the test.
template <typename F>
void NeverFailsOtherwise(F&& f) {
    try {
        f();
    } catch (const vb::Error&) {
    }
}

TEST(RobustnessTest, ArbitraryTextGivesAValueOrABasicError) {
    // A fixed seed repeats the same texts on a rerun, so a failure shown by the trace can be
    // reproduced.
    std::mt19937 rng(20261215);
    for (char decimal : {'.', ','}) {
        win32::NumberFormat::Scope scope(decimal);
        for (int k = 0; k < 5000; ++k) {
            std::string s = RandomText(rng);
            std::string pattern = RandomText(rng);
            SCOPED_TRACE(s + " | " + pattern);
            NeverFailsOtherwise([&] { vb::Val(s); });
            NeverFailsOtherwise([&] { vb::CDbl(s); });
            NeverFailsOtherwise([&] { vb::CInt(s); });
            NeverFailsOtherwise([&] { vb::CBool(s); });
            EXPECT_EQ(vb::IsNumeric(s), vb::TryCDbl(s).has_value());
            NeverFailsOtherwise([&] { vb::Format(s, pattern); });
            NeverFailsOtherwise([&] { vb::Format(12345.678, pattern); });
            NeverFailsOtherwise([&] { vb::Format(-0.001f, pattern); });
            NeverFailsOtherwise([&] {
                vb::ListReader r(s);
                // Rotates through the three readers so that one starts where a different one
                // stopped.
                for (int n = 0; n < 8 && !r.Eof(); ++n) {
                    if (n % 3 == 0) r.InputString();
                    if (n % 3 == 1) r.InputVariant();
                    if (n % 3 == 2) r.LineInput();
                }
            });
            NeverFailsOtherwise([&] {
                // No counter bounds this loop: InputDouble must consume something or raise an
                // error, or the test hangs.
                vb::ListReader r(s);
                while (!r.Eof()) r.InputDouble();
            });
            // One byte maps to one character and back to one byte, so the length must survive even
            // for bytes the code page leaves undefined.
            EXPECT_EQ(vb::Cp1252FromUtf8(vb::Utf8FromCp1252(s)).size(), s.size());
            vb::Cp1252FromUtf8(s);
            vb::Split(s, pattern);
            vb::Replace(s, pattern, "x");
            vb::InStrRev(s, pattern);
        }
    }
}

}  // namespace
