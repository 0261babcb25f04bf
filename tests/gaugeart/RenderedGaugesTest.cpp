// The sample gauges as the renderer draws them, with the values the panel program would
// write: a few pixels whose colour follows from the geometry tell whether the pictures, the
// rings and the gauge files still fit together.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSize = 300;
constexpr double kPi = 3.14159265358979323846;
// At 45 degrees field of view from the camera's distance the dial plane shows +-20.71 units.
const double kHalfView = 50 * std::tan(22.5 * kPi / 180);

struct Rgb {
    int r, g, b;
};

enum class Expect { Sky, Ground, Bright, Dark };

struct Probe {
    const char* name;
    const char* gauge;
    std::vector<std::string> sets;  // Member=Value, in order
    double x, y;                    // dial units
    Expect expect;
};

// A point at clockwise angle `deg` from twelve o'clock, radius r.
double PX(double deg, double r) {
    return r * std::sin(deg * kPi / 180);
}
double PY(double deg, double r) {
    return r * std::cos(deg * kPi / 180);
}

// Pitch and bank on the attitude drum, as the panel program writes them.
std::vector<std::string> Attitude(double pitch, double bank) {
    std::vector<std::string> s;
    for (int ring : {18, 19, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 17}) {
        s.push_back("TicID=" + std::to_string(ring));
        s.push_back("TicValue=" + std::to_string(-pitch));
        s.push_back("TicOrthoValue=" + std::to_string(-bank));
    }
    return s;
}

// The same with the sky pointer (needle 0) at the bank, as the panel program sets it.
std::vector<std::string> AttitudeAndPointer(double pitch, double bank) {
    std::vector<std::string> s = Attitude(pitch, bank);
    s.push_back("NeedleID=0");
    s.push_back("NeedleValue=" + std::to_string(bank));
    return s;
}

// The sky pointer's white triangle is widest just above its base, at radius 13.4.
constexpr double kPointerR = 13.4;

// Airspeed needle angle: 40 to 400 kt over 30 to 330 degrees.
double AsiDeg(double kt) {
    return 30 + (kt - 40) / 360 * 300;
}

const Probe kProbes[] = {
    {"LevelSkyAbove", "Hori", Attitude(0, 0), 0, 6, Expect::Sky},
    {"LevelGroundBelow", "Hori", Attitude(0, 0), 9, -6, Expect::Ground},
    // Nose up 10 degrees: the horizon drops below the aircraft symbol.
    {"NoseUpSkyBelowCentre", "Hori", Attitude(10, 0), 6, -2.5, Expect::Sky},
    {"NoseDownGroundAboveCentre", "Hori", Attitude(-10, 0), 6, 2.5, Expect::Ground},
    // Left bank (positive): the horizon turns clockwise, its left side rises.
    {"LeftBankGroundRisesOnTheLeft", "Hori", Attitude(0, 30), -11, 3, Expect::Ground},
    {"LeftBankSkyDropsOnTheRight", "Hori", Attitude(0, 30), 11, -3, Expect::Sky},
    // The sky pointer turns with the horizon, clockwise in a left bank, either way from 0.
    {"PointerAtLeftBank", "Hori", AttitudeAndPointer(5, 30), PX(30, kPointerR), PY(30, kPointerR),
     Expect::Bright},
    {"PointerAtRightBank", "Hori", AttitudeAndPointer(5, -30), PX(-30, kPointerR),
     PY(-30, kPointerR), Expect::Bright},
    {"PointerLeavesZeroInARightBank", "Hori", AttitudeAndPointer(0, -30), 0, kPointerR,
     Expect::Sky},
    {"NeedleAt120",
     "Asi",
     {"NeedleID=0", "NeedleValue=120"},
     PX(AsiDeg(120), 11),
     PY(AsiDeg(120), 11),
     Expect::Bright},
    {"NeedleAwayFrom120",
     "Asi",
     {"NeedleID=0", "NeedleValue=0"},
     PX(AsiDeg(120), 11),
     PY(AsiDeg(120), 11),
     Expect::Dark},
    // The graduation lies on the needle's scale: the 60 kt tic, on the face below the arcs,
    // and the face beside it.
    {"MajorTicAt60", "Asi", {}, PX(AsiDeg(60), 16.7), PY(AsiDeg(60), 16.7), Expect::Bright},
    {"FaceBesideTheTicAt60",
     "Asi",
     {},
     PX(AsiDeg(62.5), 16.7),
     PY(AsiDeg(62.5), 16.7),
     Expect::Dark},
    // Heading 90: the card's N stands at nine o'clock, on its 0 degree tic.
    {"CardTurnsWithHeading", "DirInd", {"BackPicValue=-90"}, -16.8, 0, Expect::Bright},
    {"CardAtNorth", "DirInd", {"BackPicValue=0"}, -16.8, 0.9, Expect::Dark},
};

bool Matches(Expect e, Rgb c) {
    switch (e) {
        case Expect::Sky:
            return c.b > 120 && c.b > c.r + 60;
        case Expect::Ground:
            return c.r > 70 && c.r > c.b + 40;
        case Expect::Bright:
            return c.r > 150 && c.g > 150 && c.b > 150;
        case Expect::Dark:
            return c.r < 70 && c.g < 70 && c.b < 70;
    }
    return false;
}

class RenderedGaugeTest : public ::testing::TestWithParam<Probe> {};

TEST_P(RenderedGaugeTest, PixelShowsWhatTheValuesSay) {
    const Probe& p = GetParam();
    const fs::path out = fs::temp_directory_path() /
                         ("gaugeart-shot-" + std::to_string(::getpid()) + "-" + p.name + ".png");
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + std::string(SKYREND_BIN_DIR) +
                      "/gaugeshot '" + std::string(SKYREND_SOURCE_DIR) +
                      "/data/Cockpits/Generic/gauges1/" + p.gauge + ".ini' -o '" + out.string() +
                      "' --size " + std::to_string(kSize);
    for (const std::string& s : p.sets) cmd += " --set " + s;
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(out.string().c_str(), &w, &h, &n, 3);
    fs::remove(out);
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(w, kSize);
    const double scale = kSize / (2 * kHalfView);
    const int ix = static_cast<int>(kSize / 2.0 + p.x * scale);
    const int iy = static_cast<int>(kSize / 2.0 - p.y * scale);
    ASSERT_TRUE(ix >= 0 && iy >= 0 && ix < w && iy < h);
    const unsigned char* c = px + (static_cast<size_t>(iy) * w + ix) * 3;
    const Rgb colour{c[0], c[1], c[2]};
    stbi_image_free(px);
    EXPECT_TRUE(Matches(p.expect, colour))
        << p.name << " at (" << ix << ", " << iy << "): " << colour.r << " " << colour.g << " "
        << colour.b;
}

INSTANTIATE_TEST_SUITE_P(Generic, RenderedGaugeTest, ::testing::ValuesIn(kProbes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
