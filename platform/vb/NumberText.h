#pragma once

// Internal helpers shared by the conversions and Format; not part of the public run-time.
#include <cstddef>
#include <string_view>

namespace vb::detail {

enum class ParseResult { Ok, NotNumber, Overflow };

// The locale-aware number text of CDbl and IsNumeric, with the separators given.
ParseResult ParseLocaleNumber(std::string_view s, char decimal, char thousands, double& out);

// The general form with "." and "E": at most `precision` significant digits, no trailing
// zeros, exponent outside 1E-04 .. 10^precision. out must hold 48 characters.
std::size_t GeneralDigits(char* out, double v, int precision);
std::size_t GeneralDigits(char* out, float v, int precision);

}  // namespace vb::detail
