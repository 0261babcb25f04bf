#pragma once

#include <cstdint>
#include <string>

namespace modClient {

// A result that is a Single on one branch and a Double on another. Callers that only need
// the value widen it; callers that turn it into text must keep the kind, because a Single
// and a Double of the same value print differently.
struct SingleOrDouble {
    double Value = 0;
    bool IsSingle = true;
    operator double() const { return Value; }
};

// Rounding family: round-half-up on the truncated value (negative values are truncated
// toward zero, -2.7 gives -2), all in single precision.
int16_t RoundToInt(const float& x);  // error 6 when the result leaves the 16-bit range
float RoundHalfUp(const float& x);
float RoundTo2(float& x);  // x becomes round-half-up of x * 100
float RoundToDecimals(float x, int16_t n);

// Radio frequency step snapping; x is left holding x * 10 by the first two.
SingleOrDouble SnapNavFraction(float& x);
SingleOrDouble SnapComFraction(float& x);
SingleOrDouble FloorToHalf(const float& x);

// Check of a text typed into a numeric box: the text when it is a valid entry, else the text
// without its last character; "0" for the empty text. Mode 0 allows one decimal separator,
// mode 1 none, any other mode any number.
std::string FilterNumericText(const std::string& text, int32_t& mode, bool& allowMinus);

// The text after the last "\"; the empty text when there is none.
std::string FileNameOfPath(const std::string& path);

}  // namespace modClient
