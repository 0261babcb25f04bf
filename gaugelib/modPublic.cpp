/*
 * Stateless helpers that pack colours, round numbers, test files and edit strings. The file tests
 * build on each other: the image test asks the existence test, and both take the name after the
 * last backslash.
 */
#include "gaugelib/modPublic.h"

#include <sys/stat.h>

#include <cmath>

#include "gaugelib/VistrelNumerics.h"
#include "platform/win32/Path.h"

namespace modPublic {

// Red is in the low byte of the input and moves to the third: 0x0000FF with alpha 255 gives
// 0xFFFF0000. -1 gives white with zero alpha whatever alpha was passed; other negatives give 0.
int32_t ColorToD3D(int32_t color, int16_t alpha) {
    if (color == -1) return 0x00FFFFFF;
    if (color < 0) return 0;
    uint32_t red = static_cast<uint32_t>(color) & 0xFF;
    uint32_t green = (static_cast<uint32_t>(color) >> 8) & 0xFF;
    uint32_t blue = (static_cast<uint32_t>(color) >> 16) & 0xFF;
    // The alpha is packed as Direct3D's colour macro does: its low eight bits.
    uint32_t a = static_cast<uint32_t>(static_cast<uint16_t>(alpha)) & 0xFF;
    return static_cast<int32_t>((a << 24) | (red << 16) | (green << 8) | blue);
}

// For positive values a half goes up: 1.26 to one decimal becomes 12.6, then 13, then 1.3.
float RoundDecimals(float value, int16_t decimals) {
    double scale = std::pow(10.0, static_cast<double>(decimals));
    float d = Vistrel::Sng(static_cast<double>(value) * scale);
    float t = std::trunc(d);
    float f = d - t;
    if (f >= 0.5f) t = t + 1.0f;
    return Vistrel::Sng(static_cast<double>(t) / scale);
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    // stat would take a wildcard literally, so patterns are refused first.
    if (path.find_first_of("*?") != std::string::npos) return false;
    std::string name = FileNameOfPath(path);
    if (name.empty() || name[0] == '.') return false;  // hidden files do not count
    std::string native = win32::Path::Native(path);
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0) return false;
    return S_ISREG(st.st_mode);
}

bool IsImageFile(const std::string& path) {
    std::string name = FileNameOfPath(path);
    if (name.empty() || name == "0") return false;
    if (!FileExists(path)) return false;
    // Keeps the subtraction below from wrapping around. Only the last three characters count, so
    // "jpeg" is refused as "peg".
    if (path.size() < 3) return false;
    std::string ext = path.substr(path.size() - 3);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == "bmp" || ext == "png" || ext == "jpg" || ext == "gif";
}

std::string FileNameOfPath(const std::string& path) {
    size_t pos = path.rfind('\\');
    if (pos == std::string::npos) return path;
    return path.substr(pos + 1);
}

std::string ReplaceChars(const std::string& text, std::string_view find,
                         std::string_view replacement) {
    std::string out = text;
    // A replacement that starts with the character it replaces would change nothing and
    // never end; an empty find or replacement has nothing to do.
    if (find.empty() || replacement.empty() || replacement[0] == find[0]) return out;
    size_t pos = out.find(find);
    // Each pass removes one occurrence of find's first character, so the loop ends and the length
    // stays the same.
    while (pos != std::string::npos) {
        out[pos] = replacement[0];
        pos = out.find(find);
    }
    return out;
}

}  // namespace modPublic
