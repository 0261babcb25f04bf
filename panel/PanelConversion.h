#pragma once
// Conversion of the current panel to another screen resolution. The gauge files of the panel's
// gauges folder are rewritten from what they store: each place scaled by the new to old
// resolution on its own axis, each size and font size by the vertical ratio (a 2D gauge's width
// by the horizontal one), every other byte of the file kept; the panel file takes the new
// resolution as its XRes and YRes. The old resolution is the one the panel file holds. Mirroring
// rewrites the same files by the same means, their stored Left alone. doconvert
// and SetConversionMenuChecks are declared with the loader's entry points (PanelLoader.h).

#include <functional>
#include <optional>
#include <string>

namespace panel {

// A resolution conversion's factors as the ratio of two resolutions, applied to a stored value
// as value x to / from.
struct ConversionRatio {
    double verticalTo = 1, verticalFrom = 1;
    double horizontalTo = 1, horizontalFrom = 1;
};

// The bytes of one gauge file converted: a gauge definition file (".ini", its [Panel] Top,
// Left, Height and Width), a 2D gauge's .cfg record (its "Top: ", "Left: ", "Height: ",
// "Width: " and "FontSize: " lines) or a label's (the same, its width by the vertical ratio).
// A value that scales to itself keeps its text; every other line stays byte for byte. Nullopt
// for a file that is none of these.
std::optional<std::string> ConvertedGaugeFile(const std::string& fileName, const std::string& bytes,
                                              const ConversionRatio& ratio);

// What a gauge file stores of its place, size and font size, read before any of it is
// rewritten; a key the file does not hold, or holds as no number, is nullopt.
enum class StoredKey { Top, Left, Height, Width, FontSize };
struct StoredLayout {
    std::optional<double> top, left, height, width, fontSize;
    bool definition = false;  // a 3D gauge's definition file (no FontSize)
    bool label = false;       // a label's record
};
// The new value of one stored key, given the value the line holds (a record may hold a key
// more than once, as its fonts) and the file's first of each; nullopt to keep it.
using LayoutRewrite =
    std::function<std::optional<double>(StoredKey, double value, const StoredLayout&)>;

// The bytes of one gauge file with the keys the rewrite gives new values, the other bytes as
// they were (a value unchanged keeps its text). Nullopt for a file that is no gauge file.
std::optional<std::string> RewrittenGaugeFile(const std::string& fileName, const std::string& bytes,
                                              const LayoutRewrite& rewrite);

// The bytes of one gauge file mirrored left to right within a panel of that width: its stored
// Left becomes width - Left - Width; nothing else changes.
std::optional<std::string> MirroredGaugeFile(const std::string& fileName, const std::string& bytes,
                                             double panelWidth);

}  // namespace panel
