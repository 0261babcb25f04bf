#pragma once
// The Windows faces that gauge files name and this system draws with another family of the same
// metrics or look (Arial with Liberation Sans, Verdana with DejaVu Sans). The glyph renderer
// matches through it, and the font chooser offers these faces under their own names, so that a
// face present only as a substitute can be chosen as it can be kept.

#include <string>
#include <string_view>
#include <vector>

namespace win32 {

struct FontFace {
    std::string_view windowsName;  // as Windows spells it
    std::string_view drawnWith;    // the installed family that stands in for it
};

// Every such face, in name order.
const std::vector<FontFace>& SubstitutedFaces();

// The family that stands in for a face (any letter case); the face itself when none does.
std::string SubstituteFamily(const std::string& face);

}  // namespace win32
