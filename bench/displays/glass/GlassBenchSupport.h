#pragma once
// What the glass benchmarks and the render core's benchmarks share: a program folder of their
// own and the sample gauges loaded as the panel loads them.

#include <dirent.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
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

// The processor time (ns) the software rasteriser's threads of this process have taken so far
// (Mesa names them llvmpipe-N; 0 where there are none): what a render costs beside the
// benchmark thread's own time, which the "CPU" column gives.
inline uint64_t RasteriserNs() {
    uint64_t ns = 0;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return 0;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string task = std::string("/proc/self/task/") + e->d_name;
        std::string comm;
        std::getline(std::ifstream(task + "/comm"), comm);
        if (comm.rfind("llvmpipe", 0) != 0) continue;
        uint64_t run = 0;
        if (std::ifstream(task + "/schedstat") >> run) ns += run;
    }
    closedir(dir);
    return ns;
}

}  // namespace glassbench
