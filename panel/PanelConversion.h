#pragma once
// Conversion of the current panel to another screen resolution. The gauge files of the panel's
// gauges folder are rewritten from what they store: each place scaled by the new to old
// resolution on its own axis, each size and font size by the vertical ratio (a 2D gauge's width
// by the horizontal one), every other byte of the file kept; the panel file takes the new
// resolution as its XRes and YRes. The old resolution is the one the panel file holds. doconvert
// and SetConversionMenuChecks are declared with the loader's entry points (PanelLoader.h).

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

}  // namespace panel
