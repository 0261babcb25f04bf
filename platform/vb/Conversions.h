#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace vb {

using Integer = std::int16_t;
using Long = std::int32_t;
using Single = float;
using Double = double;
using Byte = std::uint8_t;

// ---- Narrowing of numbers: round half to even, error 6 (Overflow) out of range -------------
Integer CInt(double v);
Long CLng(double v);
Byte CByte(double v);
// Rounds to the nearest float; error 6 beyond the float range.
Single CSng(double v);
inline Double CDbl(double v) {
    return v;
}
inline bool CBool(double v) {
    return v != 0;
}
inline Integer CInt(bool b) {
    return b ? -1 : 0;
}
inline Long CLng(bool b) {
    return b ? -1 : 0;
}
// Whole numbers of any width (without these, int would be ambiguous between double and bool).
template <std::integral T>
requires(!std::same_as<T, bool>) Integer CInt(T v) {
    return CInt(static_cast<double>(v));
}
template <std::integral T>
requires(!std::same_as<T, bool>) Long CLng(T v) {
    return CLng(static_cast<double>(v));
}

// ---- Conversions of text (the user's locale: decimal and thousands separators) ---------------
// Error 13 (Type mismatch) when the text is no number, error 6 when it does not fit.
Integer CInt(std::string_view s);
Long CLng(std::string_view s);
Byte CByte(std::string_view s);
Single CSng(std::string_view s);
Double CDbl(std::string_view s);
// "True"/"False" (any case) or a number (non-zero is True); error 13 otherwise.
bool CBool(std::string_view s);
inline Integer CInt(const char* s) {
    return CInt(std::string_view(s));
}
inline Long CLng(const char* s) {
    return CLng(std::string_view(s));
}
inline Single CSng(const char* s) {
    return CSng(std::string_view(s));
}
inline Double CDbl(const char* s) {
    return CDbl(std::string_view(s));
}
inline bool CBool(const char* s) {
    return CBool(std::string_view(s));
}
inline Integer CInt(const std::string& s) {
    return CInt(std::string_view(s));
}
inline Long CLng(const std::string& s) {
    return CLng(std::string_view(s));
}
inline Single CSng(const std::string& s) {
    return CSng(std::string_view(s));
}
inline Double CDbl(const std::string& s) {
    return CDbl(std::string_view(s));
}
inline bool CBool(const std::string& s) {
    return CBool(std::string_view(s));
}

// The locale-aware parse of CDbl without the exception: nothing when the text is no number
// (or out of the Double range). For guarded statements on hot paths.
std::optional<double> TryCDbl(std::string_view s);

// ---- Whole parts and integer arithmetic ------------------------------------------------------
// Int: largest whole number not above v. Fix: truncation toward zero.
double Int(double v);
float Int(float v);
double Fix(double v);
float Fix(float v);
template <std::integral T>
T Int(T v) {
    return v;
}
template <std::integral T>
T Fix(T v) {
    return v;
}

// Basic's "\" and Mod: both operands rounded to Long first (half to even, error 6), error 11
// (Division by zero) for a zero divisor. Mod takes the sign of the dividend.
Long IntDiv(double a, double b);
Long Mod(double a, double b);
// Basic's "/": error 11 for x / 0 with x non-zero, error 6 for 0 / 0 and for a result beyond the
// type's range. As in Basic the quotient is a Single when both operands are Singles, Integers
// or Bytes, and a Double otherwise.
double DivDouble(double a, double b);
float DivSingle(float a, float b);
template <typename T>
concept SingleOperand =
    std::same_as<T, float> || std::same_as<T, std::int16_t> || std::same_as<T, std::uint8_t>;
template <typename A, typename B>
requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
auto Div(A a, B b) {
    if constexpr (SingleOperand<A> && SingleOperand<B>)
        return DivSingle(static_cast<float>(a), static_cast<float>(b));
    else
        return DivDouble(static_cast<double>(a), static_cast<double>(b));
}

// ---- Val and IsNumeric ----------------------------------------------------------------------
// Basic's Val: blanks, tabs and line feeds anywhere are skipped, "." is the only decimal point,
// &H / &O prefixes read hexadecimal / octal, an exponent (E or D) is allowed, and reading stops
// at the first character that cannot continue the number ("1,5" gives 1, "abc" gives 0).
double Val(std::string_view s);

// True when CDbl would accept the text: optional blanks around, an optional sign, digits with
// the user's thousands separators, the user's decimal separator, an optional exponent, or &H/&O.
bool IsNumeric(std::string_view s);

// ---- Numbers to text ------------------------------------------------------------------------
// CStr: Basic's general form with the user's decimal separator: at most 7 significant digits for
// a Single, 15 for a Double, no trailing zeros, "0" before the separator (0.5), exponent form
// from 1E+07 (Single) / 1E+15 (Double) up and below 1E-04 (1.5E-05). Whole numbers as digits.
std::string CStr(double v);
std::string CStr(float v);
std::string CStr(bool v);  // "True" / "False"
inline std::string CStr(std::string_view s) {
    return std::string(s);
}
inline std::string CStr(const char* s) {
    return std::string(s);
}
inline std::string CStr(const std::string& s) {
    return s;
}
std::string CStrLong(long long v);
template <std::integral T>
requires(!std::same_as<T, bool>) std::string CStr(T v) {
    return CStrLong(static_cast<long long>(v));
}

// Str: the same digits with "." whatever the locale, a leading blank for numbers that are not
// negative and no "0" before the point (Str(0.5) = " .5", Str(-0.5) = "-.5", Str(3) = " 3").
std::string Str(double v);
std::string Str(float v);
std::string StrLong(long long v);
template <std::integral T>
requires(!std::same_as<T, bool>) std::string Str(T v) {
    return StrLong(static_cast<long long>(v));
}

// Appends CStr(v) to out without a temporary string (the flight-data frame is built this way).
void AppendCStr(std::string& out, double v);
void AppendCStr(std::string& out, float v);

}  // namespace vb
