// The sample cockpit as the program runs it: every display family installed with its own set-up
// routines, a few display cycles of the simulator stand-in's cruise flown, so that the live
// gauges carry what the panel puts into them (readings in the labels, colours the autopilot
// switches, the radios' own layout). The panel set-up's ways of moving gauges are then used on a
// copy of the program folder, and every file is compared with what it was.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "SetupFixture.h"
#include "displays/engine/EngineDisplays.h"
#include "displays/engine/EngineState.h"
#include "displays/glass/GlassDisplays.h"
#include "displays/instruments/InstrumentCommon.h"
#include "displays/instruments/Instruments.h"
#include "gaugelib/UserVistrel.h"
#include "panel/GaugeRecords.h"
#include "panel/Init3DGauge.h"
#include "panel/PanelLoader.h"
#include "platform/win32/ProfileDocument.h"
#include "simlink/FlightDataGlobals.h"
#include "tests/support/FolderSnapshot.h"

namespace {

using testsupport::FolderSnapshot;
using Keys = std::set<std::string>;
namespace fs = std::filesystem;

class FlownSample : public setuptest::SetupFixture {
  protected:
    void SetUp() override {
        SetupFixture::SetUp();
        instruments::Install();
        engine::Install();
        glass::InstallGlassDisplays();
        instruments::SetRenderHook([](UserVistrel&) {});
        engine::SetRenderHook([](UserVistrel&) {});
        LoadPanel();
        Fly();
    }
    void TearDown() override {
        instruments::SetRenderHook({});
        engine::SetRenderHook(nullptr);
        SetupFixture::TearDown();
    }
    // A few ticks of the cruise: the frame taken in, then the whole display cycle.
    void Fly() {
        std::ifstream in(std::string(SKYREND_SOURCE_DIR) +
                         "/tests/simlink/fixtures/fs_cruise.point.frame");
        std::string frame, token;
        while (in >> token) frame += (frame.empty() ? "" : " ") + token;
        FlightData().SimDataFrame = frame;
        for (int tick = 0; tick < 4; ++tick) {
            Panel().StartPanel();
            Panel().display();
        }
    }

    // The file of a gauge, relative to the program folder.
    std::string FileOf(panel::PanelGauge g) const {
        const std::string folder = "Cockpits/Generic/gauges1/";
        if (UserVistrel* v = g.Vistrel()) return folder + panel::LoadedGaugeFile(*v) + ".ini";
        const std::string path = panel::CfgPath(g);
        return folder + path.substr(path.find_last_of('\\') + 1);
    }

    // The text after "Left: " in a .cfg record, or of [Panel] Left in a gauge definition file
    // (another key likewise).
    static double LeftIn(const std::string& name, const std::string& text,
                         const std::string& key = "Left") {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ini") == 0) {
            const win32::ProfileDocument d(text);
            const std::string* v = d.Value("Panel", key);
            return v ? vb::Val(*v) : -1e9;
        }
        const std::string label = "\"" + key + ": \",";
        const size_t at = text.find(label);
        return at == std::string::npos ? -1e9 : vb::Val(text.substr(at + label.size()));
    }

    // The lines of a text that are not among the lines of the other.
    static std::set<std::string> LinesNotIn(const std::string& text, const std::string& other) {
        std::set<std::string> theirs, out;
        auto split = [](const std::string& t, auto&& each) {
            for (size_t p = 0; p < t.size();) {
                size_t e = t.find('\n', p);
                if (e == std::string::npos) e = t.size();
                each(t.substr(p, e - p));
                p = e + 1;
            }
        };
        split(other, [&](const std::string& l) { theirs.insert(l); });
        split(text, [&](const std::string& l) {
            if (!theirs.count(l)) out.insert(l);
        });
        return out;
    }
};

// X-Offset 5: each gauge on show moves 5 pixels to the right, and that is all that changes in
// any file; the gauges that are not shown keep their files whole. -5 brings every file back.
TEST_F(FlownSample, TheOffsetsMoveTheShownGaugesPlacesAndNothingElse) {
    std::map<std::string, bool> shown;  // file: whether its gauge is on show
    for (const panel::PanelGauge& g : Panel().AllGauges()) {
        bool& s = shown[FileOf(g)];
        s = s || (g.Visible() && g.Enabled());
    }
    ASSERT_GT(shown.size(), 60u);
    const FolderSnapshot before(dir.Root());
    frmSetup& s = forms::Forms::Get<frmSetup>();
    s.Show();
    s.txtX.UserSetText("5");
    s.cmdOK.UserClick();
    ASSERT_FALSE(s.Visible());

    const FolderSnapshot after(dir.Root());
    Keys expected, changed;
    for (const auto& [file, onShow] : shown) {
        if (!onShow) continue;
        expected.insert(file);
        const std::string was = *before.File(file), now = *after.File(file);
        SCOPED_TRACE(file);
        EXPECT_EQ(LeftIn(file, now), LeftIn(file, was) + 5);
        // Only the place's line: a record keeps every other line as it was.
        for (const std::string& line : LinesNotIn(now, was))
            EXPECT_TRUE(line.rfind("\"Left: \",", 0) == 0 || line.rfind("Left=", 0) == 0) << line;
    }
    for (const std::string& c : FolderSnapshot::Changes(before, after))
        changed.insert(c.substr(0, c.find(": ")));
    Keys unexpected, missing;
    std::set_difference(changed.begin(), changed.end(), expected.begin(), expected.end(),
                        std::inserter(unexpected, unexpected.end()));
    std::set_difference(expected.begin(), expected.end(), changed.begin(), changed.end(),
                        std::inserter(missing, missing.end()));
    EXPECT_EQ(unexpected, Keys{});
    EXPECT_EQ(missing, Keys{});

    s.Show();
    s.txtX.UserSetText("-5");
    s.cmdOK.UserClick();
    EXPECT_EQ(before.ChangesSince(), Keys{});
}

// The lines of a text, each without its line end.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    for (size_t p = 0; p < text.size();) {
        size_t e = text.find('\n', p);
        if (e == std::string::npos) e = text.size();
        std::string line = text.substr(p, e - p);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        p = e + 1;
    }
    return out;
}

// A gauge file's stored places, sizes and font sizes before and after a conversion by the
// factors: each one scaled from its stored value on its axis, each other line as it was.
// Returns what differs from that, one line each.
std::vector<std::string> WrongScaling(const std::string& file, const std::string& was,
                                      const std::string& now, double vf, double hf) {
    std::vector<std::string> wrong;
    const std::vector<std::string> a = SplitLines(was), b = SplitLines(now);
    if (a.size() != b.size())
        return {file + ": " + std::to_string(b.size()) + " lines, not " + std::to_string(a.size())};
    const bool ini = file.size() > 4 && file.compare(file.size() - 4, 4, ".ini") == 0;
    const bool label = !ini && !a.empty() && a[0].rfind("\"Tag: \",", 0) == 0;
    std::string section;
    for (size_t i = 0; i < a.size(); ++i) {
        std::string key;
        std::string oldText, newText;
        if (ini) {
            if (!a[i].empty() && a[i][0] == '[') section = a[i];
            const size_t eq = a[i].find('=');
            if (section == "[Panel]" && eq != std::string::npos) {
                key = a[i].substr(0, eq);
                oldText = a[i].substr(eq + 1);
                newText = b[i].substr(std::min(b[i].size(), eq + 1));
            }
        } else {
            const size_t comma = a[i].find("\",");
            if (comma != std::string::npos && a[i][0] == '"') {
                key = a[i].substr(1, comma - 1);
                oldText = a[i].substr(comma + 2);
                newText = b[i].substr(std::min(b[i].size(), comma + 2));
            }
        }
        double factor = 0;
        if (key == "Top" || key == "Top: " || key == "Height" || key == "Height: " ||
            key == "FontSize: ")
            factor = vf;
        else if (key == "Left" || key == "Left: ")
            factor = hf;
        else if (key == "Width")
            factor = vf;  // a 3D gauge keeps its shape
        else if (key == "Width: ")
            factor = label ? vf : hf;
        if (factor == 0 || oldText == "0") {
            if (a[i] != b[i]) wrong.push_back(file + ": \"" + a[i] + "\" became \"" + b[i] + "\"");
            continue;
        }
        if (b[i].compare(0, b[i].size() - newText.size(), a[i], 0, a[i].size() - oldText.size()))
            wrong.push_back(file + ": \"" + b[i] + "\" is not the line of \"" + a[i] + "\"");
        const double expected = vb::Val(oldText) * factor, got = vb::Val(newText);
        if (std::abs(got - expected) > 1e-9 * std::max(1.0, std::abs(expected)))
            wrong.push_back(file + ": " + key + " " + oldText + " became " + newText);
    }
    return wrong;
}

// Convert 800 x 600 on the sample as it flies: every gauge file of the panel's folder has its
// places, sizes and font sizes scaled from what the file stores, and nothing else (no reading,
// no colour the autopilot switched, no radio's flown height); the panel file takes the new
// resolution alone. Loaded again and converted back to 1024 x 768, every file is as it was, byte
// for byte, and the second conversion started from the panel's resolution of then, 800 x 600.
TEST_F(FlownSample, AConversionScalesWhatTheFilesStoreAndBackGivesEveryFile) {
    const FolderSnapshot before(dir.Root());
    panel::doconvert(600, 800);
    EXPECT_EQ(ui.Last().text, "Conversion ready. Select the panel again to reload it");
    const FolderSnapshot after(dir.Root());
    const std::string folder = "Cockpits/Generic/gauges1/";
    Keys others, converted;
    std::vector<std::string> wrong;
    for (const std::string& c : FolderSnapshot::Changes(before, after)) {
        const std::string file = c.substr(0, c.find(": "));
        if (file.rfind(folder, 0) != 0) {
            others.insert(c);
            continue;
        }
        converted.insert(file);
    }
    EXPECT_EQ(others, (Keys{"Cockpits/Generic/panel1.ini: General.XRes",
                            "Cockpits/Generic/panel1.ini: General.YRes"}));
    int files = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(dir.Root()) / folder)) {
        const std::string name = folder + e.path().filename().string();
        const std::string ext = e.path().extension().string();
        if (ext != ".ini" && ext != ".cfg") continue;
        ++files;
        for (const std::string& w :
             WrongScaling(name, *before.File(name), *after.File(name), 0.78125, 0.78125))
            wrong.push_back(w);
        // Every gauge file stores a place or a size that is not 0.
        EXPECT_TRUE(converted.count(name)) << name << " was not converted";
    }
    EXPECT_EQ(wrong, std::vector<std::string>{});
    EXPECT_GT(files, 70);
    // Exactly: a radio's stored height, a font size between whole points.
    EXPECT_NE(after.File(folder + "NavCom1.cfg")->find("\"Height: \",56.25\r\n"),
              std::string::npos);
    EXPECT_NE(after.File(folder + "NavCom1.cfg")->find("\"FontSize: \",6.4453125\r\n"),
              std::string::npos);
    EXPECT_NE(after.File(folder + "Asi.ini")->find("Left=1.5625\r\n"), std::string::npos);

    forms::Forms::Unload<frmSetup>();
    forms::Forms::Unload<frmPanel>();
    LoadPanel();
    Fly();
    panel::doconvert(768, 1024);
    EXPECT_EQ(before.ChangesSince(), Keys{});
}

// Converted twice without a load between, the second conversion starts where the first left
// the files (the panel file's resolution), not from the panel on show: 1024 x 768 to 1280 x 960
// to 800 x 600 gives the files of a single conversion to 800 x 600, and back to 1024 x 768 the
// files as they were.
TEST_F(FlownSample, ConversionsInARowStartFromTheResolutionTheFilesAreFor) {
    const FolderSnapshot before(dir.Root());
    panel::doconvert(600, 800);
    const FolderSnapshot once(dir.Root());
    panel::doconvert(768, 1024);
    EXPECT_EQ(before.ChangesSince(), Keys{});
    panel::doconvert(960, 1280);
    panel::doconvert(600, 800);
    EXPECT_EQ(once.ChangesSince(), Keys{});
    panel::doconvert(768, 1024);
    EXPECT_EQ(before.ChangesSince(), Keys{});
}

// Mirror on the sample as it flies: each gauge file of the panel's collections has its stored
// Left mirrored about the middle of the 1024 pixels wide design, from what the file stores
// (its own Left and Width), and no other line changes (no reading, no switched colour, no
// radio's flown height). No other file changes; a second Mirror gives every file back.
TEST_F(FlownSample, MirrorMovesTheStoredPlacesAndTwiceGivesEveryFileBack) {
    Keys expected;
    for (panel::GaugeCollection* c : Panel().Collections())
        for (const panel::PanelGauge& g : *c) expected.insert(FileOf(g));
    ASSERT_GT(expected.size(), 60u);
    const FolderSnapshot before(dir.Root());
    panel::MirrorGauges(1024);
    const FolderSnapshot after(dir.Root());
    Keys changed;
    for (const std::string& file : expected) {
        SCOPED_TRACE(file);
        const std::string was = *before.File(file), now = *after.File(file);
        const double left = LeftIn(file, was), width = LeftIn(file, was, "Width");
        ASSERT_GT(left, -1e9);
        ASSERT_GT(width, -1e9);
        EXPECT_NEAR(LeftIn(file, now), 1024 - left - width, 1e-9);
        EXPECT_EQ(SplitLines(now).size(), SplitLines(was).size());
        for (const std::string& line : LinesNotIn(now, was))
            EXPECT_TRUE(line.rfind("\"Left: \",", 0) == 0 || line.rfind("Left=", 0) == 0) << line;
    }
    for (const std::string& c : FolderSnapshot::Changes(before, after)) {
        const std::string file = c.substr(0, c.find(": "));
        changed.insert(file);
        // A definition file changes in its [Panel] Left alone.
        if (c.find(": ") != std::string::npos) {
            EXPECT_EQ(c, file + ": Panel.Left");
        }
    }
    Keys unexpected;
    std::set_difference(changed.begin(), changed.end(), expected.begin(), expected.end(),
                        std::inserter(unexpected, unexpected.end()));
    EXPECT_EQ(unexpected, Keys{});
    // The flown radio's height (71.43 on show) stays the 72 its file stores.
    EXPECT_NE(after.File("Cockpits/Generic/gauges1/NavCom1.cfg")->find("\"Height: \",72\r\n"),
              std::string::npos);

    panel::MirrorGauges(1024);
    EXPECT_EQ(before.ChangesSince(), Keys{});
}

}  // namespace
