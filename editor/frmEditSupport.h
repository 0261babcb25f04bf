#pragma once
// What the tab files of the property window share besides the window itself.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/vb/Conversions.h"

namespace editor {

// The fixed factors between the radians the control keeps and the degrees the tabs show; they
// are not exact inverses of each other.
inline constexpr double kRadToDeg = 57.295777918682;
inline constexpr double kDegToRad = 0.0174532930056254;

// The colour a swatch shows for a colour number typed into its box: -1 (no colour, which the
// swatch shows as "none"), the number itself for a colour; nothing for a number that is no
// colour, or for no number.
inline std::optional<int32_t> SwatchColorOf(const std::string& text) {
    std::optional<double> v = vb::TryCDbl(text);
    if (!v) return std::nullopt;
    if (*v == -1.0) return -1;
    if (!(*v >= -0.5 && *v <= 16777215.5)) return std::nullopt;
    return vb::CLng(*v);
}

}  // namespace editor
