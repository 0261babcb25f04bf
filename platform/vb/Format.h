#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace vb {

// Basic's Format of a number. Patterns:
//  - digit pictures: "0" a digit always shown (leading/trailing zeros), "#" a digit shown only
//    when needed, "." the user's decimal separator, "," (between digit places) grouping with the
//    user's thousands separator, "%" multiplies by 100, E+0 / E-0 exponent forms; other
//    characters, "\x" and "quoted" runs are copied; up to three ";"-separated sections
//    (positive;negative;zero). The value is rounded to the picture's decimals, halves away from
//    zero; integer digits beyond the picture are all shown.
//  - named forms: "General Number", "Fixed", "Standard", "Percent", "Scientific", "Yes/No",
//    "True/False", "On/Off" (any case).
//  - an empty pattern gives the general form (CStr without a leading blank).
std::string Format(double value, std::string_view pattern = {});
// A Single in the general form keeps 7 significant digits.
std::string Format(float value, std::string_view pattern = {});
template <std::integral T>
requires(!std::same_as<T, bool>) std::string Format(T value, std::string_view pattern = {}) {
    return Format(static_cast<double>(value), pattern);
}
// A text that reads as a number (IsNumeric) is formatted as that number; any other text comes
// back unchanged.
std::string Format(std::string_view text, std::string_view pattern = {});
inline std::string Format(const char* text, std::string_view pattern = {}) {
    return Format(std::string_view(text), pattern);
}
inline std::string Format(const std::string& text, std::string_view pattern = {}) {
    return Format(std::string_view(text), pattern);
}

}  // namespace vb
