// The sample cockpit and the repository against the one table that describes them: every 3D
// gauge file holds the element counts and the place its row gives, every 2D gauge and label
// record reads back through the panel's own record reader at its row's place, and the panel
// file switches on what the table says.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <algorithm>

#include "gaugelib/UserVistrel.h"
#include "panel/GaugeCfg.h"
#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"
#include "platform/win32/PrivateProfile.h"
#include "tools/gaugeart/CockpitTables.h"

namespace fs = std::filesystem;
namespace ck = gaugeart::cockpit;

namespace {

// The constants below are built from this one, so it must stay above them: objects in one source
// file are initialised from top to bottom.
const std::string kData = std::string(SKYREND_SOURCE_DIR) + "/data";
const fs::path kCockpit = fs::path(kData) / "Cockpits/Generic";
const fs::path kGauges = kCockpit / "gauges1";
const fs::path kRepository = fs::path(kData) / "Repository/Generic";

// Binary mode keeps line ends as stored, so comparisons are byte for byte. A file that cannot be
// opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Count(UserVistrel& c, const char* member) {
    return vb::CInt(c.Get(member));
}

// An absent key reads as -1, which shows up as a mismatch against any row that does not itself
// hold -1. Text that does not start with a number makes stoi throw.
int PanelKey(const fs::path& file, const char* key) {
    return std::stoi(win32::GetPrivateProfileString("Panel", key, "-1", file.string()));
}

double Value(const cfg::Num& n) {
    return vb::CDbl(n);
}

TEST(CockpitTables, EveryGaugeFileHoldsItsRowsElementsAndPlace) {
    // An empty table would let the loop pass without checking anything, hence the assertion before
    // it.
    ASSERT_FALSE(ck::Gauges3D().empty());
    for (const ck::Gauge3D& g : ck::Gauges3D()) {
        SCOPED_TRACE(g.control + " / " + g.file);
        const fs::path repo = kRepository / (g.file + ".ini");
        ASSERT_TRUE(fs::exists(repo));
        const fs::path own = kGauges / (g.file + ".ini");
        // Checks both directions: a file the table places in the sample cockpit must be there, and
        // one it does not place there must be absent.
        EXPECT_EQ(fs::exists(own), ck::InSampleCockpit(g.control, g.file));
        if (fs::exists(own)) {
            // The cockpit's file must be an exact copy of the repository's, so the checks below,
            // made on the repository file, hold for both.
            EXPECT_EQ(ReadFile(own), ReadFile(repo));
        }

        UserVistrel c;
        // Both paths are set before the read, which is given just the file's name without folder
        // or extension.
        c.AvionelPath(kData);
        c.CockpitPath("Repository\\Generic");
        try {
            c.ReadIniFile(g.file);
        } catch (const vb::Error& e) {
            // FAIL returns from the test, so a file that does not load ends the run over the
            // table; the EXPECT lines let later rows go on.
            FAIL() << "does not load: " << e.Number() << " " << e.Description();
        }
        const ck::Counts& n = g.counts;
        // Each pair joins a member name, looked up on the control at run time, to the count its
        // row asks for. A new kind of element needs an entry here to be checked.
        const std::pair<const char*, int> counts[] = {
            {"Annulars", n.annulars}, {"Bugs", n.bugs},     {"Captions", n.captions},
            {"Fonts", n.fonts},       {"Hubs", n.hubs},     {"Icons", n.icons},
            {"Needles", n.needles},   {"Scales", n.scales}, {"Tics", n.tics},
        };
        for (const auto& [member, want] : counts) {
            // The drawn instruments have looks of their own: at least what the row asks.
            if (g.look == ck::Look::Drawn)
                EXPECT_GE(Count(c, member), want) << member;
            else
                EXPECT_EQ(Count(c, member), want) << member;
        }
        EXPECT_EQ(PanelKey(repo, "Top"), g.place.top);
        EXPECT_EQ(PanelKey(repo, "Left"), g.place.left);
        EXPECT_EQ(PanelKey(repo, "Height"), g.place.height);
        EXPECT_EQ(PanelKey(repo, "Width"), g.place.width);
    }
}

TEST(CockpitTables, EveryGaugeRecordReadsBackAtItsRowsPlace) {
    ASSERT_FALSE(ck::Gauges2D().empty());
    for (const ck::Gauge2D& g : ck::Gauges2D()) {
        SCOPED_TRACE(g.control + " / " + g.file);
        const fs::path repo = kRepository / (g.file + ".cfg");
        ASSERT_TRUE(fs::exists(repo));
        const fs::path own = kGauges / (g.file + ".cfg");
        EXPECT_EQ(fs::exists(own), ck::InSampleCockpit(g.control, g.file));
        // The layout is chosen by control name and must exist before it is dereferenced for
        // decoding.
        const auto layout = cfg::LayoutOf(g.control);
        ASSERT_TRUE(layout.has_value());
        // The two layouts are compared as plain numbers, so renumbering one enumeration without
        // the other breaks this check.
        EXPECT_EQ(static_cast<int>(*layout), static_cast<int>(g.layout));
        cfg::GaugeCfg record;
        try {
            record = cfg::DecodeGauge(*layout, ReadFile(repo));
        } catch (const vb::Error& e) {
            FAIL() << "does not read: " << e.Number() << " " << e.Description();
        }
        EXPECT_EQ(Value(record.head.top), g.place.top);
        EXPECT_EQ(Value(record.head.left), g.place.left);
        EXPECT_EQ(Value(record.height), g.place.height);
        // The width is optional in a record, so its presence is asserted before it is read.
        ASSERT_TRUE(record.width.has_value());
        EXPECT_EQ(Value(*record.width), g.place.width);
        // What the reader takes is what the writer gives back.
        EXPECT_EQ(cfg::Encode(record), ReadFile(repo));
    }
}

TEST(CockpitTables, EveryLabelRecordReadsBackWithItsRowsText) {
    ASSERT_FALSE(ck::Labels().empty());
    // For labels only the repository file is read; unlike the gauges, no copy in the sample
    // cockpit is compared.
    for (const ck::Label& l : ck::Labels()) {
        SCOPED_TRACE(l.control + " / " + l.file);
        const fs::path repo = kRepository / (l.file + ".cfg");
        ASSERT_TRUE(fs::exists(repo));
        cfg::LabelCfg record;
        try {
            record = cfg::DecodeLabel(ReadFile(repo));
        } catch (const vb::Error& e) {
            FAIL() << "does not read: " << e.Number() << " " << e.Description();
        }
        EXPECT_EQ(record.tag, l.tag);
        EXPECT_EQ(record.caption, l.caption);
        EXPECT_EQ(Value(record.top), l.place.top);
        EXPECT_EQ(Value(record.left), l.place.left);
        EXPECT_EQ(cfg::Encode(record), ReadFile(repo));
    }
}

// The flap indicator is written for the detents of the sample cockpit's Flaps.cfg, so that
// the file the program's flap set-up rewrites already reads as that set-up leaves it.
TEST(CockpitTables, TheFlapIndicatorHoldsTheCockpitsDetents) {
    std::string line = ReadFile(kCockpit / "Flaps.cfg");
    line = line.substr(0, line.find_first_of("\r\n"));
    // The zero detent is put in by hand, since the file's line lists just the ones after it.
    std::vector<int> detents{0};
    for (size_t at = 0; at < line.size();) {
        // After the last comma find returns npos, which min turns into the line's length, so the
        // last number is cut correctly and the loop then ends. A line "10,20" gives 10 from
        // position 0, 20 from position 3, then stops at 6, leaving {0, 10, 20}.
        const size_t comma = std::min(line.find(',', at), line.size());
        detents.push_back(std::stoi(line.substr(at, comma - at)));
        at = comma + 1;
    }
    // Stops here on a mismatch, because the expectations below are all derived from this list.
    ASSERT_EQ(detents, ck::SampleFlapDetents());
    const std::string file = (kGauges / "FlapInd.ini").string();
    auto key = [&](const char* section, const std::string& k) {
        return win32::GetPrivateProfileString(section, k, "missing", file);
    };
    EXPECT_EQ(key("Tic0", "TicLabels"), std::to_string(detents.size()));
    EXPECT_EQ(key("Tic0", "TicLabel"), "True");
    // Starts at 1, so the label of the zero detent is not checked. With detents {0, 10, 20},
    // LabelValue1 must be 10 and LabelValue2 must be 20, while TicLabels is 3.
    for (size_t k = 1; k < detents.size(); ++k)
        EXPECT_EQ(key("Tic0", "LabelValue" + std::to_string(k)), std::to_string(detents[k]));
    // The file holds one annular more than there are detents: three detents need four.
    EXPECT_EQ(key("Meta", "Annulars"), std::to_string(detents.size() + 1));
}

TEST(CockpitTables, ThePanelFileSwitchesOnWhatTheTableSays) {
    const std::string file = (kCockpit / "panel1.ini").string();
    ASSERT_FALSE(ck::PanelKeys().empty());
    // Values are compared as text, so a key must be written exactly as to_string prints it; an
    // absent key reads as "missing", which no number prints as.
    for (const ck::PanelKey& k : ck::PanelKeys())
        EXPECT_EQ(win32::GetPrivateProfileString("Gauges", k.key, "missing", file),
                  std::to_string(k.value))
            << k.key;
}

}  // namespace
