/*
 * Maps font face names to the families drawn in their place, through one fixed table searched from
 * the top.
 */
#include "platform/win32/FontFaces.h"

#include "platform/win32/Cp1252.h"

namespace win32 {

// Built on the first call and kept until the program ends; the views point at string literals, so
// they stay valid too.
const std::vector<FontFace>& SubstitutedFaces() {
    static const std::vector<FontFace> faces = {
        {"Arial", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"Courier", "Liberation Mono"},
        {"Courier New", "Liberation Mono"},
        {"Helvetica", "Liberation Sans"},
        {"Lucida Console", "DejaVu Sans Mono"},
        {"Microsoft Sans Serif", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"MS Serif", "Liberation Serif"},
        {"Tahoma", "DejaVu Sans"},
        {"Times", "Liberation Serif"},
        {"Times New Roman", "Liberation Serif"},
        {"Verdana", "DejaVu Sans"},
    };
    return faces;
}

// "Verdana" gives "DejaVu Sans"; a name outside the table comes back unchanged.
std::string SubstituteFamily(const std::string& face) {
    for (const FontFace& f : SubstitutedFaces())
        if (Cp1252::EqualsNoCase(face, f.windowsName)) return std::string(f.drawnWith);
    return face;
}

}  // namespace win32
