// The sample cockpit's and the repository's gauge files: the 3D gauge definition files, the
// 2D gauges' and labels' .cfg records and the panel file, built from the cockpit tables.
#pragma once

#include <string>
#include <vector>

namespace gaugeart {

struct GaugeFile {
    std::string path;  // relative to the program folder, "/" separated
    std::string text;  // file bytes (CR LF line ends)
};

std::vector<GaugeFile> allGaugeFiles();

// The definition file of one of the three drawn instruments ("Asi", "Hori", "DirInd"), placed
// on the panel at the given pixels.
std::string DrawnGaugeText(const std::string& file, int top, int left, int height, int width);

}  // namespace gaugeart
