// The sample gauges' definition files, built from the same layout as their pictures.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace gaugeart {

struct GaugeFile {
    std::string path;  // relative to the program folder, "/" separated
    std::string text;  // ini text, CR LF line ends
};

std::vector<GaugeFile> allGaugeFiles();

}  // namespace gaugeart
