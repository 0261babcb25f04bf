#pragma once
// What the glass benchmarks and the render core's benchmarks share: a program folder of their
// own and the sample gauges loaded as the panel loads them.

#include <filesystem>
#include <optional>
#include <string>

#include "gaugelib/UserVistrel.h"
#include "platform/win32/Path.h"
#include "platform/win32/System.h"
#include "tests/displays/glass/GlassFlight.h"

namespace glassbench {

namespace fs = std::filesystem;

// A program folder of its own: the sample navigation data, or a large made-up one.
using Folder = glassflight::ProgramFolder;

inline void LoadSample(UserVistrel& g, const std::string& file, int16_t pixels) {
    glassflight::LoadSampleGauge(g, file, pixels);
}

}  // namespace glassbench
