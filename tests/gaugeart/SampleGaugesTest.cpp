// The sample gauges as the gauge library loads them from the program folder we ship: every
// file loads, every picture it names is found, the rings and arcs have what the renderer needs,
// the panel program finds the elements it writes to, the map symbol table resolves, and the
// committed pictures are exactly what the art tool draws.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gaugelib/UserVistrel.h"
#include "gaugelib/modPublic.h"
#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"

namespace fs = std::filesystem;

namespace {

const std::string kData = std::string(SKYREND_SOURCE_DIR) + "/data";

struct SampleGauge {
    const char* file;
    const char* imageFolder;  // below GBmp\Generic
    bool back, mask, frame;
    int minTics, minNeedles, minCaptions, minBugs;  // what the panel program writes to
    double lowestNeedleValue;  // the lowest value the panel program gives a needle
};

const SampleGauge kGauges[] = {
    // The airspeed scale starts at 40 kt, where the needle rests below it.
    {"Asi", "Asi_A_1", true, false, true, 4, 1, 5, 1, 40},
    // Bank and the director commands are signed.
    {"Hori", "Hori_A_1", false, true, true, 20, 3, 0, 0, -180},
    {"DirInd", "DirInd_A_1", true, true, true, 3, 0, 0, 1, 0},
};

int Count(UserVistrel& c, const char* member) {
    return vb::CInt(c.Get(member));
}

bool Flag(UserVistrel& c, const char* member) {
    return vb::CBool(c.Get(member));
}

void Load(UserVistrel& c, const std::string& file) {
    c.AvionelPath(kData);
    c.CockpitPath("Cockpits\\Generic\\gauges1");
    c.ReadIniFile(file);
}

class SampleGaugeTest : public ::testing::TestWithParam<SampleGauge> {};

TEST_P(SampleGaugeTest, LoadsWithEveryPictureFound) {
    const SampleGauge& g = GetParam();
    UserVistrel c;
    try {
        Load(c, g.file);
    } catch (const vb::Error& e) {
        FAIL() << g.file << " does not load: " << e.Number() << " " << e.Description();
    }
    EXPECT_EQ(c.BitmapPath(), kData + "\\GBmp\\Generic\\" + g.imageFolder);
    EXPECT_EQ(Flag(c, "HasBackImage"), g.back);
    EXPECT_EQ(Flag(c, "HasMaskImage"), g.mask);
    EXPECT_EQ(Flag(c, "HasFrameImage"), g.frame);

    for (int i = 0; i < Count(c, "Needles"); ++i) {
        c.Let("NeedleID", vb::Variant(int16_t(i)));
        const std::string image = vb::CStr(c.Get("NeedleImage"));
        if (modPublic::FileNameOfPath(image).empty()) continue;  // a plain coloured needle
        EXPECT_TRUE(Flag(c, "HasNeedleImage")) << image;
    }
    for (int i = 0; i < Count(c, "Bugs"); ++i) {
        c.Let("BugID", vb::Variant(int16_t(i)));
        EXPECT_TRUE(Flag(c, "HasBugImage")) << vb::CStr(c.Get("BugImage"));
    }
    for (int i = 0; i < Count(c, "Hubs"); ++i) {
        c.Let("HubID", vb::Variant(int16_t(i)));
        const std::string image = vb::CStr(c.Get("HubImage"));
        if (modPublic::FileNameOfPath(image).empty()) continue;  // a plain coloured hub
        EXPECT_TRUE(Flag(c, "HasHubImage")) << image;
    }
    for (int i = 0; i < Count(c, "Icons"); ++i) {
        c.Let("IconID", vb::Variant(int16_t(i)));
        EXPECT_TRUE(Flag(c, "HasIconImage")) << vb::CStr(c.Get("IconImage"));
    }
}

// Thin tics and textured arcs take the family's tic.png and ann.png; every ring needs a step
// and a scale with a value range, or the render pass stops on a division by zero.
TEST_P(SampleGaugeTest, RingsAndArcsCanBeBuilt) {
    const SampleGauge& g = GetParam();
    UserVistrel c;
    Load(c, g.file);
    const std::string family = kData + "\\GBmp\\Generic\\";
    auto scaleRange = [&c](int16_t s) {
        c.Let("ScaleID", vb::Variant(s));
        return vb::CDbl(c.Get("ScaleMaxValue")) - vb::CDbl(c.Get("ScaleMinValue"));
    };
    for (int i = 0; i < Count(c, "tics"); ++i) {
        c.Let("TicID", vb::Variant(int16_t(i)));
        EXPECT_NE(vb::CDbl(c.Get("TicDelta")), 0) << "ring " << i;
        const int16_t scale = vb::CInt(c.Get("TicScaleID"));
        EXPECT_LT(scale, Count(c, "Scales")) << "ring " << i;
        if (vb::CDbl(c.Get("TicWidth")) < 0.85) {
            EXPECT_TRUE(modPublic::IsImageFile(family + "tic.png"));
        }
        EXPECT_NE(scaleRange(scale), 0) << "ring " << i;
    }
    for (int i = 0; i < Count(c, "Annulars"); ++i) {
        c.Let("AnnularID", vb::Variant(int16_t(i)));
        if (vb::CDbl(c.Get("AnnularInnerRadius")) > 0.5) {
            EXPECT_TRUE(modPublic::IsImageFile(family + "ann.png"));
        }
    }
}

TEST_P(SampleGaugeTest, HasTheElementsThePanelProgramDrives) {
    const SampleGauge& g = GetParam();
    UserVistrel c;
    Load(c, g.file);
    EXPECT_GE(Count(c, "tics"), g.minTics);
    EXPECT_GE(Count(c, "Needles"), g.minNeedles);
    EXPECT_GE(Count(c, "Captions"), g.minCaptions);
    EXPECT_GE(Count(c, "Bugs"), g.minBugs);
    // Needles read the frame slot their parameter names, as a whole number.
    for (int i = 0; i < Count(c, "Needles"); ++i) {
        c.Let("NeedleID", vb::Variant(int16_t(i)));
        const std::string p = vb::CStr(c.Get("NeedleParameter"));
        EXPECT_FALSE(p.empty());
        EXPECT_EQ(p.find_first_not_of("0123456789"), std::string::npos) << p;
        // A needle holds values below its stop at the stop.
        EXPECT_LE(vb::CDbl(c.Get("NeedleStopValue")), g.lowestNeedleValue) << "needle " << i;
    }
}

// A ring's fixed turn turns its labels with it, so a ring whose numerals stand upright
// starts where its scale does instead of being turned there.
TEST_P(SampleGaugeTest, UprightLabelsAreNotTurned) {
    const SampleGauge& g = GetParam();
    UserVistrel c;
    Load(c, g.file);
    for (int i = 0; i < Count(c, "tics"); ++i) {
        c.Let("TicID", vb::Variant(int16_t(i)));
        if (!Flag(c, "TicLabel") || Flag(c, "TicLabelRotated")) continue;
        EXPECT_EQ(vb::CDbl(c.Get("TicFloatOffset")), 0) << "ring " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Generic, SampleGaugeTest, ::testing::ValuesIn(kGauges),
                         [](const auto& info) { return std::string(info.param.file); });

TEST(SampleMapSymbols, EveryNavTypeFindsItsPicture) {
    UserVistrel c;
    Load(c, "Asi");  // any gauge of the family sets the map picture folder
    c.InitData();
    for (std::string type :
         {"VOR", "VORDME", "DME", "NDB", "INT", "WPT", "APT", "RWY", "PRF", "ACFT"}) {
        const std::string image = vb::CStr(c.SymbolFromLib(type));
        ASSERT_FALSE(image.empty()) << type;
        EXPECT_TRUE(modPublic::IsImageFile(c.MapBitmapPath() + image)) << type << " " << image;
    }
    std::string lower = "vor";
    EXPECT_TRUE(vb::CStr(c.SymbolFromLib(lower)).empty());  // nav types match exactly
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The committed pictures, symbol table and gauge files are the tool's output, byte for byte.
TEST(SampleArt, IsWhatTheToolDraws) {
    const fs::path out = fs::temp_directory_path() / ("gaugeart-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string cmd = std::string(SKYREND_BIN_DIR) + "/gaugeart '" + out.string() + "'";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), out);
        EXPECT_EQ(ReadFile(entry.path()), ReadFile(fs::path(kData) / rel))
            << rel << " differs from the tool's output: run scripts/make-gauge-art";
        ++files;
    }
    EXPECT_GT(files, 0);
    fs::remove_all(out);
}

}  // namespace
