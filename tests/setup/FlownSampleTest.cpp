// The sample cockpit as the program runs it: every display family installed with its own set-up
// routines, a few display cycles of the simulator stand-in's cruise flown, so that the live
// gauges carry what the panel puts into them (readings in the labels, colours the autopilot
// switches, the radios' own layout). The panel set-up's ways of moving gauges are then used on a
// copy of the program folder, and every file is compared with what it was.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "SetupFixture.h"
#include "displays/engine/EngineDisplays.h"
#include "displays/engine/EngineState.h"
#include "displays/glass/GlassDisplays.h"
#include "displays/instruments/InstrumentCommon.h"
#include "displays/instruments/Instruments.h"
#include "gaugelib/UserVistrel.h"
#include "panel/GaugeRecords.h"
#include "panel/Init3DGauge.h"
#include "platform/win32/ProfileDocument.h"
#include "simlink/FlightDataGlobals.h"
#include "tests/support/FolderSnapshot.h"

namespace {

using testsupport::FolderSnapshot;
using Keys = std::set<std::string>;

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

    // The text after "Left: " in a .cfg record, or of [Panel] Left in a gauge definition file.
    static double LeftIn(const std::string& name, const std::string& text) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ini") == 0) {
            const win32::ProfileDocument d(text);
            const std::string* v = d.Value("Panel", "Left");
            return v ? vb::Val(*v) : -1e9;
        }
        const size_t at = text.find("\"Left: \",");
        return at == std::string::npos ? -1e9 : vb::Val(text.substr(at + 9));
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

}  // namespace
