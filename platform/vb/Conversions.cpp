/*
 * Converts text to numbers and numbers to text by Basic's rules, and narrows, rounds and divides
 * with Basic's errors. One strict parser, ParseLocaleNumber, serves CDbl, TryCDbl and IsNumeric
 * with the user's separators. The other text conversions take CDbl's result and pass it to their
 * numeric overloads, so rounding and range checks stand in one place. Val has a lenient scanner of
 * its own. Both scanners copy what they accept into a plain buffer and leave the arithmetic to
 * from_chars. In the other direction, CStr and Str share GeneralDigits and differ in separator,
 * leading blank and leading zero.
 */
#include "platform/vb/Conversions.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>

#include "platform/vb/Error.h"
#include "platform/vb/NumberText.h"
#include "platform/win32/NumberFormat.h"

namespace vb {

namespace {

// Nearest whole number, halves to the even neighbour, independent of the FPU rounding mode.
double RoundHalfEven(double v) {
    double r = std::floor(v);
    double diff = v - r;
    // 2.5 has floor 2, which is even, and stays 2; 3.5 has floor 3 and goes to 4. For -2.5 the
    // floor is -3 and fmod gives -1, so the test is for non-zero and not for 1; the result is -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return r;
}

template <typename T>
T NarrowRounded(double v) {
    // NaN compares false with both limits below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(v)) Raise(err::Overflow);
    double r = RoundHalfEven(v);
    // The limits are tested after rounding: as an Integer 32767.4 becomes 32767 and fits, while
    // 32767.5 becomes 32768 and raises error 6. As a Byte, -0.5 rounds to 0 and is accepted.
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        Raise(err::Overflow);
    return static_cast<T>(r);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A Basic &H / &O literal's value: up to 16 bits reads as an Integer, up to 32 as a Long, so
// &HFFFF is -1 and &H10000 is 65536.
double RadixLiteralValue(unsigned long long magnitude, bool& overflow) {
    overflow = false;
    if (magnitude <= 0xFFFFu) return static_cast<double>(static_cast<std::int16_t>(magnitude));
    if (magnitude <= 0xFFFFFFFFu) return static_cast<double>(static_cast<std::int32_t>(magnitude));
    overflow = true;
    return 0;
}

// Digits after "&H" / "&O" from position i; returns the number of digits read.
std::size_t ReadRadixDigits(std::string_view s, std::size_t i, int radix,
                            unsigned long long& magnitude, bool& tooLong) {
    std::size_t start = i;
    magnitude = 0;
    tooLong = false;
    for (; i < s.size(); ++i) {
        int d = HexDigit(s[i]);
        if (d < 0 || d >= radix) break;
        // Tested before multiplying, so the product cannot wrap. Reading goes on after tooLong is
        // set, so the count still covers the whole run of digits and the caller can tell whether
        // other characters follow.
        if (magnitude > (std::numeric_limits<unsigned long long>::max() >> 4))
            tooLong = true;
        else
            magnitude = magnitude * radix + d;
    }
    return i - start;
}

// The ASCII copy of a number that from_chars reads lives in a stack buffer. Every character
// put stands for at least one character of the source text, so a long source (leading zeros,
// a hundred decimals) gets a buffer of its size instead of being refused.
constexpr std::size_t kStackDigits = 128;

// The caller owns both places and must keep heap alive as long as it uses the result. No
// terminator is written; the callers carry the length themselves.
char* DigitSpace(char* stack, std::unique_ptr<char[]>& heap, std::size_t sourceSize) {
    if (sourceSize <= kStackDigits) return stack;
    heap = std::make_unique<char[]>(sourceSize);
    return heap.get();
}

// True when the exponent in the copy is negative: an underflow, which reads as 0.
bool NegativeExponent(const char* text, std::size_t n) {
    // Both parsers write a small 'e' whichever exponent letter the source used, so one search is
    // enough.
    std::string_view t(text, n);
    std::size_t e = t.find('e');
    return e != std::string_view::npos && e + 1 < t.size() && t[e + 1] == '-';
}

}  // namespace

namespace detail {

// Strict: after trimming, the whole text must belong to the number. With '.' for thousands and ','
// for decimals, "1.234,5" is copied as "1234.5". Failures are returned, not raised, so each caller
// picks its own reaction; out is meaningful only with Ok.
ParseResult ParseLocaleNumber(std::string_view s, char decimal, char thousands, double& out) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    s = s.substr(b, e - b);
    if (s.empty()) return ParseResult::NotNumber;

    std::size_t i = 0;
    bool negative = false;
    // The text is not empty here, so s[i] exists. Blanks between sign and digits are accepted: "-
    // 5" reads as -5.
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
        while (i < s.size() && IsBlank(s[i])) ++i;
    }
    if (i + 1 < s.size() && s[i] == '&') {
        char k = s[i + 1];
        int radix = (k == 'H' || k == 'h') ? 16 : (k == 'O' || k == 'o') ? 8 : 0;
        if (radix == 0) return ParseResult::NotNumber;
        unsigned long long magnitude;
        bool tooLong;
        std::size_t n = ReadRadixDigits(s, i + 2, radix, magnitude, tooLong);
        // Syntax is judged before size: a literal that is both too long and followed by a stray
        // character is NotNumber, not Overflow.
        if (n == 0 || i + 2 + n != s.size()) return ParseResult::NotNumber;
        bool overflow;
        double v = RadixLiteralValue(magnitude, overflow);
        if (overflow || tooLong) return ParseResult::Overflow;
        // The sign applies after the 16- or 32-bit reading, so "-&HFFFF" is 1.
        out = negative ? -v : v;
        return ParseResult::Ok;
    }

    // Clean ASCII copy for from_chars: digits, one '.', exponent.
    char stack[kStackDigits];
    std::unique_ptr<char[]> heap;
    char* buf = DigitSpace(stack, heap, s.size());
    std::size_t n = 0;
    auto put = [&](char c) { buf[n++] = c; };
    // Only the minus is copied, because from_chars takes no leading plus. A plus in the exponent
    // is fine.
    if (negative) put('-');
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (IsDigit(c)) {
            put(c);
            digits = true;
        } else if (c == decimal && !point) {
            put('.');
            point = true;
        } else if (c == thousands && !point && digits) {
            // grouping is accepted anywhere in the whole part, as Basic does
        } else {
            break;
        }
    }
    if (!digits) return ParseResult::NotNumber;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        // from_chars knows only 'e', so Basic's D exponent is rewritten too: "1D3" reads as 1000.
        put('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) put(s[i++]);
        bool expDigits = false;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            put(s[i]);
            expDigits = true;
        }
        // "1E" is refused here, where Val would drop the exponent and give 1.
        if (!expDigits) return ParseResult::NotNumber;
    }
    if (i != s.size()) return ParseResult::NotNumber;
    auto [ptr, ec] = std::from_chars(buf, buf + n, out);
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as 0, as in Basic; only a too-large magnitude overflows.
        if (NegativeExponent(buf, n)) {
            out = negative ? -0.0 : 0.0;
            return ParseResult::Ok;
        }
        return ParseResult::Overflow;
    }
    if (ec != std::errc() || ptr != buf + n) return ParseResult::NotNumber;
    return ParseResult::Ok;
}

}  // namespace detail

Integer CInt(double v) {
    return NarrowRounded<Integer>(v);
}
Long CLng(double v) {
    return NarrowRounded<Long>(v);
}
Byte CByte(double v) {
    return NarrowRounded<Byte>(v);
}

Single CSng(double v) {
    float f = static_cast<float>(v);
    // A finite value that turns infinite as a float, such as 1E39, is an overflow; a value that
    // was already infinite passes through.
    if (std::isinf(f) && !std::isinf(v)) Raise(err::Overflow);
    return f;
}

std::optional<double> TryCDbl(std::string_view s) {
    double v;
    if (detail::ParseLocaleNumber(s, win32::NumberFormat::DecimalSeparator(),
                                  win32::NumberFormat::ThousandsSeparator(),
                                  v) != detail::ParseResult::Ok)
        return std::nullopt;
    return v;
}

// Maps the parser's two failures to Basic's errors: 6 for a number too large, 13 for text that is
// none. Raise does not return, so each case ends the function.
Double CDbl(std::string_view s) {
    double v;
    switch (detail::ParseLocaleNumber(s, win32::NumberFormat::DecimalSeparator(),
                                      win32::NumberFormat::ThousandsSeparator(), v)) {
        case detail::ParseResult::Ok:
            return v;
        case detail::ParseResult::Overflow:
            Raise(err::Overflow);
        default:
            Raise(err::TypeMismatch);
    }
}

// Two stages, each with its own error: "abc" fails in CDbl with error 13, while "70000" parses and
// then fails in the narrowing with error 6. The overloads below work the same way.
Integer CInt(std::string_view s) {
    return CInt(CDbl(s));
}
Long CLng(std::string_view s) {
    return CLng(CDbl(s));
}
Byte CByte(std::string_view s) {
    return CByte(CDbl(s));
}
Single CSng(std::string_view s) {
    return CSng(CDbl(s));
}

bool CBool(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    std::string_view t = s.substr(b, e - b);
    // Only the first argument is folded, so the word compared with must be given in lower case.
    auto equalsNoCase = [](std::string_view a, std::string_view w) {
        if (a.size() != w.size()) return false;
        for (std::size_t k = 0; k < a.size(); ++k) {
            char c = a[k];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != w[k]) return false;
        }
        return true;
    };
    if (equalsNoCase(t, "true")) return true;
    if (equalsNoCase(t, "false")) return false;
    // Text that is neither word must be a number; empty text therefore raises error 13 in CDbl.
    return CDbl(s) != 0;
}

// Int and Fix part only below zero: Int(-2.5) is -3, Fix(-2.5) is -2.
double Int(double v) {
    return std::floor(v);
}
float Int(float v) {
    return std::floor(v);
}
double Fix(double v) {
    return std::trunc(v);
}
float Fix(float v) {
    return std::trunc(v);
}

Long IntDiv(double a, double b) {
    Long x = CLng(a);
    Long y = CLng(b);
    if (y == 0) Raise(err::DivisionByZero);
    // The one quotient that does not fit a Long: 2147483648. In C++ this division is undefined, so
    // it must be caught first.
    if (x == std::numeric_limits<Long>::min() && y == -1) Raise(err::Overflow);
    return x / y;
}

Long Mod(double a, double b) {
    Long x = CLng(a);
    Long y = CLng(b);
    if (y == 0) Raise(err::DivisionByZero);
    // The remainder by -1 is 0 for every dividend, but computing the smallest Long % -1 is
    // undefined in C++, hence the early return.
    if (y == -1) return 0;
    return x % y;
}

double DivDouble(double a, double b) {
    if (b == 0) Raise(a == 0 || std::isnan(a) ? err::Overflow : err::DivisionByZero);
    double r = a / b;
    // A finite dividend with an infinite quotient has left the range, as in 1E300 / 1E-10. An
    // infinite dividend is let through.
    if (std::isinf(r) && !std::isinf(a)) Raise(err::Overflow);
    return r;
}

// The range check is made on the Single quotient, so 1E30 / 1E-30 raises error 6 here although a
// Double could hold it.
float DivSingle(float a, float b) {
    if (b == 0) Raise(a == 0 || std::isnan(a) ? err::Overflow : err::DivisionByZero);
    float r = a / b;
    if (std::isinf(r) && !std::isinf(a)) Raise(err::Overflow);
    return r;
}

// Copies characters as long as they can continue the number and converts what it has: " 1 2.5x" is
// collected as "12.5". Text without a number gives 0, not an error; only a value too large raises
// error 6.
double Val(std::string_view s) {
    // Skip the characters Val ignores wherever they stand.
    auto isSkipped = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    std::size_t i = 0;
    // Skips the ignored characters and shows the next one without consuming it; the caller
    // advances i.
    auto next = [&]() -> int {
        while (i < s.size() && isSkipped(s[i])) ++i;
        // The cast keeps bytes above 127 positive, so that none is taken for the -1 that marks the
        // end.
        return i < s.size() ? static_cast<unsigned char>(s[i]) : -1;
    };

    char stack[kStackDigits];
    std::unique_ptr<char[]> heap;
    char* buf = DigitSpace(stack, heap, s.size());
    std::size_t n = 0;
    auto put = [&](char c) { buf[n++] = c; };

    int c = next();
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        ++i;
        c = next();
    }
    if (c == '&') {
        ++i;
        int k = next();
        int radix = (k == 'H' || k == 'h') ? 16 : (k == 'O' || k == 'o') ? 8 : 0;
        if (radix == 0) return 0;
        ++i;
        unsigned long long magnitude = 0;
        bool tooLong = false;
        for (int d; (d = next()) >= 0; ++i) {
            int v = HexDigit(static_cast<char>(d));
            if (v < 0 || v >= radix) break;
            if (magnitude > (std::numeric_limits<unsigned long long>::max() >> 4))
                tooLong = true;
            else
                magnitude = magnitude * radix + v;
        }
        bool overflow;
        double v = RadixLiteralValue(magnitude, overflow);
        // A radix literal beyond 32 bits raises, whereas a stray character merely ends the
        // reading: "&HFFFFz" gives -1.
        if (overflow || tooLong) Raise(err::Overflow);
        return negative ? -v : v;
    }

    if (negative) put('-');
    bool digits = false, point = false;
    for (; (c = next()) >= 0; ++i) {
        if (IsDigit(static_cast<char>(c))) {
            put(static_cast<char>(c));
            digits = true;
        } else if (c == '.' && !point) {
            put('.');
            point = true;
        } else {
            break;
        }
    }
    // Also covers a lone sign or point, which from_chars could not read.
    if (!digits) return 0;
    // c still holds the character that stopped the loop, or -1 at the end of the text.
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
        std::size_t save = i, saveN = n;
        ++i;
        put('e');
        int d = next();
        if (d == '+' || d == '-') {
            put(static_cast<char>(d));
            ++i;
        }
        bool expDigits = false;
        for (; (d = next()) >= 0 && IsDigit(static_cast<char>(d)); ++i) {
            put(static_cast<char>(d));
            expDigits = true;
        }
        // An exponent mark without digits is taken back by restoring the buffer's length: "12E+"
        // is converted as "12".
        if (!expDigits) {
            i = save;
            n = saveN;
        }
    }
    double v = 0;
    auto [ptr, ec] = std::from_chars(buf, buf + n, v);
    if (ec == std::errc::result_out_of_range) {
        if (NegativeExponent(buf, n)) return 0.0;
        Raise(err::Overflow);
    }
    (void)ptr;
    return v;
}

// Only Ok counts, so a number beyond the Double range, such as "1E400", is not numeric.
bool IsNumeric(std::string_view s) {
    double v;
    return detail::ParseLocaleNumber(s, win32::NumberFormat::DecimalSeparator(),
                                     win32::NumberFormat::ThousandsSeparator(),
                                     v) == detail::ParseResult::Ok;
}

// ---- Numbers to text ------------------------------------------------------------------------

namespace detail {

namespace {

// The digits in general form with Basic's upper-case exponent mark.
template <typename T>
std::size_t ShortestGeneral(char* out, T v, int precision) {
    // Like printf's %g: trailing zeros are dropped, and the exponent form starts where the
    // exponent reaches the precision or falls below -4. The caller must provide at least 40
    // characters at out.
    auto [ptr, ec] = std::to_chars(out, out + 40, v, std::chars_format::general, precision);
    (void)ec;
    std::size_t n = static_cast<std::size_t>(ptr - out);
    for (std::size_t k = 0; k < n; ++k)
        if (out[k] == 'e') out[k] = 'E';
    return n;
}

}  // namespace

// Writes no terminator and returns the length. Negative zero equals 0 in the first test and so
// loses its sign; NaN and infinities get fixed texts.
std::size_t GeneralDigits(char* out, double v, int precision) {
    if (v == 0) {
        out[0] = '0';
        return 1;
    }
    if (std::isnan(v)) {
        std::memcpy(out, "-1.#IND", 7);
        return 7;
    }
    if (std::isinf(v)) {
        if (v < 0) {
            std::memcpy(out, "-1.#INF", 7);
            return 7;
        }
        std::memcpy(out, "1.#INF", 6);
        return 6;
    }
    return ShortestGeneral(out, v, precision);
}

std::size_t GeneralDigits(char* out, float v, int precision) {
    if (v == 0 || std::isnan(v) || std::isinf(v))
        return GeneralDigits(out, static_cast<double>(v), precision);
    return ShortestGeneral(out, v, precision);
}

}  // namespace detail

namespace {

// Works in a local buffer, so the separator can be exchanged before out is touched and earlier
// text in out stays as it was.
template <typename T>
void AppendGeneral(std::string& out, T v, int precision) {
    char buf[48];
    std::size_t n = detail::GeneralDigits(buf, v, precision);
    char dec = win32::NumberFormat::DecimalSeparator();
    if (dec != '.')
        for (std::size_t k = 0; k < n; ++k)
            if (buf[k] == '.') buf[k] = dec;
    out.append(buf, n);
}

// The digits start at buf + 1, leaving room for the blank that replaces a plus sign. 0.5 is
// written as "0.5" and returned as " .5"; 3 becomes " 3". The length tests keep a plain "0" whole.
template <typename T>
std::string StrGeneral(T v, int precision) {
    char buf[48];
    buf[0] = ' ';
    std::size_t n = detail::GeneralDigits(buf + 1, v, precision);
    char* p = buf + 1;
    if (*p == '-') {
        // "-0.5" -> "-.5"
        if (n >= 3 && p[1] == '0' && p[2] == '.')
            return std::string("-") + std::string(p + 2, n - 2);
        return std::string(p, n);
    }
    if (n >= 2 && p[0] == '0' && p[1] == '.') return std::string(" ") + std::string(p + 1, n - 1);
    return std::string(buf, n + 1);
}

}  // namespace

void AppendCStr(std::string& out, double v) {
    AppendGeneral(out, v, 15);
}
// Singles need their own overload with 7 digits: widened to a Double, 0.1 would print as
// 0.100000001490116.
void AppendCStr(std::string& out, float v) {
    AppendGeneral(out, v, 7);
}

std::string CStr(double v) {
    std::string s;
    AppendGeneral(s, v, 15);
    return s;
}

std::string CStr(float v) {
    std::string s;
    AppendGeneral(s, v, 7);
    return s;
}

std::string CStr(bool v) {
    return v ? "True" : "False";
}

std::string CStrLong(long long v) {
    // The longest value, the smallest long long, takes 20 characters with its sign.
    char buf[24];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof(buf), v);
    (void)ec;
    return std::string(buf, ptr);
}

std::string Str(double v) {
    return StrGeneral(v, 15);
}
std::string Str(float v) {
    return StrGeneral(v, 7);
}

std::string StrLong(long long v) {
    std::string s = CStrLong(v);
    if (v >= 0) s.insert(s.begin(), ' ');
    return s;
}

}  // namespace vb
