#pragma once
// What the glass benchmarks and the render core's benchmarks share: a program folder of their
// own and the sample gauges loaded as the panel loads them.

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "gaugelib/UserVistrel.h"
#include "platform/win32/Path.h"
#include "platform/win32/System.h"

namespace glassbench {

namespace fs = std::filesystem;

// A program folder of its own: the sample navigation data, or a large made-up one.
class Folder {
  public:
    Folder() {
        root_ = fs::temp_directory_path() / ("skyrend-glass-bench-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "FMS" / "db");
        fs::create_directories(root_ / "txt");
        win32::App::SetPath(root_.string());
        win32::SetHostName("PANEL");
    }
    ~Folder() {
        win32::App::SetPath(std::nullopt);
        win32::SetHostName(std::nullopt);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string NavPath() const { return (root_ / "FMS" / "db" / "brantec.mdb").string(); }

  private:
    fs::path root_;
};

inline void LoadSample(UserVistrel& g, const std::string& file, int16_t pixels) {
    g.AvionelPath(std::string(SKYREND_SOURCE_DIR) + "/data");
    g.CockpitPath("Cockpits\\Generic\\gauges1");
    g.QuadSize(2);
    g.RelativeResolution(1.0f);
    g.ReadIniFile(file);
    g.RenderWidth(pixels);
    g.RenderHeight(pixels);
    g.DirectionX(0);
    g.DirectionY(1);
    g.Enabled(true);
    g.ControlInitialised(true);
    g.Initialise();
    if (g.HasNavMap()) g.InitData();
    g.InitScale();
}

}  // namespace glassbench
