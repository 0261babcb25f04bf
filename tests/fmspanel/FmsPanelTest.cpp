// The FMS on the panel: the sample cockpit loaded with its CDU gauge and the sample FMS share;
// the CDU pages land on the gauge's captions, the panel's keys reach the CDU through the key
// command table, and a panel reload hands the FMS the new window's gauge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassElements.h"
#include "displays/glass/GlassState.h"
#include "displays/instruments/Instruments.h"
#include "fms/CduTexts.h"
#include "fms/CduPages.h"
#include "fms/CduScreen.h"
#include "fms/ExchangeFiles.h"
#include "fms/FmsHost.h"
#include "fms/clsFMS.h"
#include "fmspanel/FmsPanel.h"
#include "gaugelib/UserVistrel.h"
#include "performance/PerfTables.h"
#include "planning/FlightplanLeg.h"
#include "planning/Planner.h"
#include "planning/PlanningHost.h"
#include "planning/clsApt.h"
#include "planning/clsTrip.h"
#include "platform/vb/Strings.h"
#include "platform/win32/NumberFormat.h"
#include "platform/win32/System.h"
#include "shell/modMain.h"
#include "tests/panel/LoaderFixture.h"
#include "tests/shell/TempFolder.h"
#include "tests/simlink/DecodeTestSupport.h"
#include "tools/cdu/CduSession.h"
#include "tools/cdu/GreatCircle.h"
#include "tools/simserver/OffsetSpace.h"
#include "tools/simserver/ScriptedFlight.h"

namespace {

namespace fs = std::filesystem;

class CduOnThePanel : public paneltest::LoaderFixture {
  protected:
    void SetUp() override {
        cdutool::ResetFmsAndPlanning();
        paneltest::LoaderFixture::SetUp();
        CopySample();
        const fs::path share = dir.Native("FMS");
        fs::copy(std::string(SKYREND_SOURCE_DIR) + "/data/FMS", share, fs::copy_options::recursive);
        fs::copy_file(share / "db" / "empty.mdb", share / "db" / "temp.mdb");
        performance::SetShareFolderOverride(win32::App::Path() + "\\FMS\\");
        fms::Host().Values.CurrentOAT = 15;
        // This PC is the FMC master, whose CDU edits the route (the fixture's panel is not).
        shell::G().Fmc.HasMaster = true;
        shell::G().Fmc.IsMaster = true;
        modMain::LoadKeyConfig();
        fmspanel::Install();
        // The FMS's queued commands go out on the panel's tick, as the program wires them.
        fms::Host().SetPendingCommand = [](const std::string& command) {
            shell::G().PendingCommand = command;
        };
        ASSERT_TRUE(Load());
        ASSERT_TRUE(fms::FMSExists() && fms::FMS().IsInitialised);
    }
    void TearDown() override {
        paneltest::LoaderFixture::TearDown();
        performance::SetShareFolderOverride(std::nullopt);
        cdutool::ResetFmsAndPlanning();
    }

    std::string Caption(int16_t id) {
        UserVistrel& cdu = Panel().CDU.Gauge();
        cdu.CaptionID(id);
        return cdu.Caption();
    }
    std::string Title() { return Caption(fms::kCaptionTitle); }
    std::string Scratchpad() { return Caption(fms::kCaptionScratchpad); }
    // A key as the window receives it: shift is the mask of Shift 1, Ctrl 2, Alt 4.
    void Key(int16_t keyCode, int16_t shift = 0) { Panel().Form_KeyDown(keyCode, shift); }
    // The sample trip loaded and executed by RELOAD, as a pilot does before the flight.
    void ReloadTheSampleTrip() {
        const fs::path plan = dir.Native("FMS/plan");
        fs::copy_file(plan / "ZXFAZXMB.trp", plan / "temp.trp", fs::copy_options::overwrite_existing);
        fms::FMS().Pages().Cdu_Reload_Sit();
    }
    // CDU keys as the cdu tool names them, straight to the CDU.
    void Press(const std::string& keys) {
        std::string error;
        const auto parsed = cdutool::ParseKeys(keys, error);
        ASSERT_TRUE(parsed) << error;
        fms::CduPages& cdu = fms::FMS().Pages();
        for (const cdutool::Key& k : *parsed) {
            if (k.kind == cdutool::Key::Kind::Function) cdu.TypeSpecificCduCommands(k.code);
            if (k.kind == cdutool::Key::Kind::LineLeft) cdu.Cdu_Lsk(k.code);
            if (k.kind == cdutool::Key::Kind::LineRight) cdu.Cdu_Rsk(k.code);
            if (k.kind == cdutool::Key::Kind::Character) cdu.TypeScratchpad(k.code);
        }
    }
    // The legs of the EXEC file the other panels load.
    std::vector<FlightplanLeg> ExecutedLegs() {
        std::string why;
        const auto exec =
            fms::ReadExchangeFile(win32::Path::Native(modMain::FmsShareFilePath("EXEC")), &why);
        EXPECT_TRUE(exec) << why;
        return exec ? *exec : std::vector<FlightplanLeg>{};
    }
    std::vector<std::string> Executed() {
        std::vector<std::string> ids;
        for (const FlightplanLeg& leg : ExecutedLegs()) ids.push_back(leg.TrimmedID());
        return ids;
    }
    // The performance figures the master shared at its last EXEC.
    fms::MasterFigures ExecutedFigures() {
        std::string why;
        const auto figures = fms::ParseFiguresFile(
            shelltest::ReadFile(win32::Path::Native(modMain::FmsShareFilePath("PERF"))), &why);
        EXPECT_TRUE(figures) << why;
        return figures ? *figures : fms::MasterFigures{};
    }
    // The simulator stand-in's scripted flight on the FS link: each step decodes the frame of
    // that moment and runs the panel's own tick on it.
    struct ScriptedFs {
        win32::NumberFormat::Scope locale{'.', ','};
        simserver::RadioStations stations =
            simserver::RadioStations::Load(std::string(SKYREND_SOURCE_DIR) + "/data");
        simserver::ScriptedFlight flight{simserver::SimKind::FS, stations};
        FlightDataGlobals link;
        ScriptedFs() {
            link.SimVersionCode = 8;
            link.EngineCount = 2;
        }
        void FlyTo(double seconds) {
            simserver::OffsetSpace space(simserver::SimKind::FS);
            flight.Update(seconds, space);
            decodetest::DecodeTick(space, false, link);
            FlightData().SimDataFrame = link.SimDataFrame;
            forms::Forms::Get<frmPanel>().StartPanel();
        }
    };

    // The table of what the panel works out from frame fields, where a page or display shows
    // it. Slot s of the tail of the stand-in's twin is frame index s + 34.
    static constexpr int32_t kTail = 34;
    using Tokens = std::vector<std::pair<int32_t, std::string>>;
    struct Shown {
        const char* what;
        std::function<std::string()> value;
    };
    // Whether a gauge's needle, bug or icon shows: "on" or "off".
    enum class Element { Needle, Bug, Icon };
    static Shown On(const char* what, panel::VistrelControl& gauge, Element e, int16_t id) {
        return {what, [&gauge, e, id] {
                    UserVistrel& g = gauge.Gauge();
                    bool on = false;
                    if (e == Element::Needle) g.NeedleID(id), on = g.NeedleOn();
                    if (e == Element::Bug) g.BugID(id), on = g.BugOn();
                    if (e == Element::Icon) g.IconID(id), on = g.IconOn();
                    return std::string(on ? "on" : "off");
                }};
    }
    struct Row {
        const char* field;
        int32_t index;
        std::vector<Shown> shown;
        Tokens good = {};          // over the frame's own
        const char* ndMode = "3";  // the expanded map
    };
    // The frame of the moment `seconds` of the flight with `tokens` in it, through the panel's
    // tick and display cycle; the minimums (slot 187) 100 ft above the altitude, where the PFD
    // shows their marker.
    void Fly(ScriptedFs& flight, double seconds, const Tokens& tokens) {
        simserver::OffsetSpace space(simserver::SimKind::FS);
        flight.flight.Update(seconds, space);
        decodetest::DecodeTick(space, false, flight.link);
        std::vector<std::string> t = decodetest::Tokens(flight.link.SimDataFrame);
        const size_t data =
            static_cast<size_t>(std::find(t.begin(), t.end(), std::string("Data")) - t.begin());
        auto at = [&](int32_t i) -> std::string& {
            return t.at(data + static_cast<size_t>(i) - 1);
        };
        at(187 + kTail) = std::to_string(std::lround(std::stod(at(6)) + 100));
        for (const auto& [index, token] : tokens) at(index) = token;
        std::string frame;
        for (const std::string& k : t) frame += k + " ";
        FlightData().SimDataFrame = frame;
        Panel().StartPanel();
        Panel().display();
    }
    // From a minute after the liftoff on, each row's field with a reading, then without (its
    // token the link's no number), then with one again: what it shows reads, reads as none
    // ("---" or off), and reads again.
    void EachFieldBadAndGoodAgain(std::span<const Row> rows) {
        ScriptedFs flight;
        double t = simserver::ScriptedFlight::Timeline().liftoff + 60;
        std::string mode = "3";
        for (const Row& row : rows) {
            SCOPED_TRACE(row.field);
            if (row.ndMode != mode) glass::SwitchMode(mode = row.ndMode);
            auto reads = [&](const char* when) {
                for (const Shown& s : row.shown) {
                    const std::string v = s.value();
                    EXPECT_TRUE(v != panel::kNoReading && !v.empty() && v != "off")
                        << s.what << " " << when << ": \"" << v << "\"";
                }
            };
            auto good = [&] {
                Fly(flight, t++, row.good);
                Fly(flight, t++, row.good);
            };
            good();
            reads("with a reading");
            Tokens bad = row.good;
            bad.emplace_back(row.index, "-1.#IND");
            Fly(flight, t++, bad);
            for (const Shown& s : row.shown) {
                const std::string v = s.value();
                EXPECT_TRUE(v == panel::kNoReading || v == "off")
                    << s.what << " without a reading: \"" << v << "\"";
            }
            good();
            reads("again");
        }
    }
};

TEST_F(CduOnThePanel, PagesShowOnTheGaugeAndThePanelKeysReachThem) {
    EXPECT_EQ(Title(), "MENU");
    EXPECT_EQ(Caption(fms::LeftLabelCaption(1) + 1), "<FMC");

    struct Step {
        int16_t keyCode, shift;
        const char* title;
        const char* scratchpad;
    };
    const Step steps[] = {
        {82, 4, "RTE", ""},             // Alt+R: RTE
        {90, 0, "RTE", "Z"},            // letters go to the scratchpad
        {88, 0, "RTE", "ZX"},           //
        {8, 0, "RTE", "Z"},             // Backspace: CLR
        {77, 4, "MENU", "Z"},           // Alt+M: MENU, the scratchpad stays
        {8, 0, "MENU", ""},             //
        {73, 4, "INIT/REF INDEX", ""},  // Alt+I: INIT REF
        {112, 2, "IDENT", ""},          // Ctrl+F1: line key 1L, <IDENT
        {46, 0, "IDENT", "DELETE"},     // Delete: DEL
        {97, 0, "IDENT", "1"},          // a numpad digit takes the place of DELETE
        {186, 0, "IDENT", "1"},         // a key the CDU has no use for types nothing
    };
    for (const Step& s : steps) {
        Key(s.keyCode, s.shift);
        EXPECT_EQ(Title(), s.title) << s.keyCode << "/" << s.shift;
        EXPECT_EQ(Scratchpad(), s.scratchpad) << s.keyCode << "/" << s.shift;
    }
}

TEST_F(CduOnThePanel, AReloadRebindsTheCduAndNothingDrawsOnTheWindowThatWent) {
    Key(82, 4);  // RTE
    ASSERT_EQ(Title(), "RTE");
    forms::Forms::Unload<frmPanel>();
    forms::Forms::ReleaseUnloaded();
    // With the window gone the FMS goes on and draws nowhere.
    fms::CduPages& cdu = fms::FMS().Pages();
    cdu.TypeScratchpad('Q');
    cdu.TypeSpecificCduCommands(119);  // MENU
    ASSERT_TRUE(Load());
    // The new window's gauge shows the last FMC page, and takes the keys.
    EXPECT_EQ(Title(), "RTE");
    Key(65);
    EXPECT_EQ(Scratchpad(), "QA");
}

// The sample trip flown in the simulator stand-in's scripted flight, on the FS link, whose
// frames name no active waypoint (their placeholder "0"): climbing out, FLW is the active
// waypoint; once the aircraft has passed it on airway UZ10, ZOBIK is, on the CDU's ACT RTE
// LEGS, on the ND's corner with its distance (worked out apart from the aircraft's position),
// in the map's highlight and in the EXEC file from which the other panels load the route.
TEST_F(CduOnThePanel, PastFlwTheActiveWaypointMovesOnEverywhere) {
    // This PC's own share as the FMC's, where the executed route goes; the window again, with
    // the glass displays' own set-up, so that the ND is drawn.
    shell::SetFMC(win32::HostName());
    forms::Forms::Unload<frmPanel>();
    forms::Forms::ReleaseUnloaded();
    glass::InstallGlassDisplays();
    ASSERT_TRUE(Load());
    glass::SwitchMode("3");  // the expanded map
    ReloadTheSampleTrip();
    ASSERT_TRUE(planning::Fms().IsExecuted);
    ASSERT_EQ(planning::FlightplanLegs()[1].TrimmedID(), "FLW");

    ScriptedFs flight;
    auto flyTo = [&](double seconds) {
        flight.FlyTo(seconds);
        glass::DisplayND(Panel().ND.Gauge());
        fms::FMS().Pages().TypeSpecificCduCommands(120);  // LEGS
    };
    UserVistrel& nd = Panel().ND.Gauge();
    auto corner = [&](int16_t k) {
        nd.CaptionID(static_cast<int16_t>(glass::el::nd::kCorner0 + k));
        return nd.Caption();
    };
    const auto& ev = simserver::ScriptedFlight::Timeline();
    flyTo(ev.liftoff + 60);
    EXPECT_EQ(vb::Trim(Caption(fms::LeftLabelCaption(1) + 1)).substr(0, 3), "FLW");
    EXPECT_EQ(vb::Trim(corner(0)), "FLW");

    const double t = ev.overFlw + 20;
    flyTo(t);
    EXPECT_NE(Title().find("ACT RTE LEGS"), std::string::npos) << Title();
    EXPECT_EQ(vb::Trim(Caption(fms::LeftLabelCaption(1) + 1)).substr(0, 5), "ZOBIK");
    EXPECT_EQ(planning::FlightplanLegs()[1].TrimmedID(), "ZOBIK");
    ASSERT_EQ(vb::Trim(corner(0)), "ZOBIK");
    // FLW behind, ZOBIK ahead: the distance shown is ZOBIK's.
    const simserver::ScriptedFlight::State at = simserver::ScriptedFlight::At(t);
    constexpr double kRad = 3.14159265358979323846 / 180;
    const double a = std::pow(std::sin((49.65 - at.latitude) * kRad / 2), 2) +
                     std::cos(at.latitude * kRad) * std::cos(49.65 * kRad) *
                         std::pow(std::sin((8.1 - at.longitude) * kRad / 2), 2);
    const double zobikNm = 2 * 60 / kRad * std::asin(std::sqrt(a));
    EXPECT_NEAR(std::stod(corner(3)), zobikNm, 0.1);
    EXPECT_EQ(panel::State().ActiveWaypoint, "ZOBIK") << "the map's highlight";
    std::string why;
    const auto exec =
        fms::ReadExchangeFile(win32::Path::Native(modMain::FmsShareFilePath("EXEC")), &why);
    ASSERT_TRUE(exec) << "the file the other panels load: " << why;
    ASSERT_GE(exec->size(), 2u);
    EXPECT_EQ((*exec)[1].TrimmedID(), "ZOBIK");

    // The leg to ZOBIK starts at FLW, where the aircraft left the route's last waypoint, not at
    // the departure runway: in the legs the ND draws, in the EXEC file, and on the CDU's line
    // 1, whose course is the airway's great circle from FLW and whose distance is still to go.
    constexpr double kFlwLat = 50.053, kFlwLon = 8.638, kZobikLat = 49.65, kZobikLon = 8.1;
    const FlightplanLeg& inTheLegs = planning::FlightplanLegs()[0];
    for (const FlightplanLeg* leg0 : {&inTheLegs, &(*exec)[0]}) {
        EXPECT_NEAR(leg0->Lat, kFlwLat, 1e-4);
        EXPECT_NEAR(leg0->Lon, kFlwLon, 1e-4);
    }
    EXPECT_EQ((*exec)[0].TrimmedID(), "FLW");
    const double airway = cdutool::GreatCircleCourse(kFlwLat, kFlwLon, kZobikLat, kZobikLon);
    EXPECT_NEAR(planning::FlightplanLegs()[0].CrsOut, airway, 1.0);
    const std::string course = vb::Trim(Caption(fms::LeftLabelCaption(1)));
    EXPECT_NEAR(std::stod(course), airway, 1.0) << course;
    EXPECT_NEAR(std::stod(vb::Trim(Caption(fms::CentreLabelCaption(1)))), zobikNm, 0.1);
}

// The route loaded with the aircraft already well down UZ10 past FLW (the first frame after
// the reload is the first the panel sees): the route moves on to ZOBIK at once, although the
// aircraft never crosses the line square to the runway's leg into FLW.
TEST_F(CduOnThePanel, ARouteLoadedPastItsFirstWaypointMovesOn) {
    shell::SetFMC(win32::HostName());
    ReloadTheSampleTrip();
    ASSERT_TRUE(planning::Fms().IsExecuted);
    ASSERT_EQ(planning::FlightplanLegs()[1].TrimmedID(), "FLW");

    ScriptedFs flight;
    const auto& ev = simserver::ScriptedFlight::Timeline();
    // Halfway from FLW to ZOBIK.
    const double t = (ev.overFlw + ev.turnBack) / 2;
    for (double s : {t, t + 1}) flight.FlyTo(s);
    EXPECT_EQ(planning::FlightplanLegs()[1].TrimmedID(), "ZOBIK");
    EXPECT_EQ(panel::State().ActiveWaypoint, "ZOBIK");
    EXPECT_EQ(planning::FlightplanLegs()[0].TrimmedID(), "FLW");
    // And so does the route the other panels fly.
    std::string why;
    const auto exec =
        fms::ReadExchangeFile(win32::Path::Native(modMain::FmsShareFilePath("EXEC")), &why);
    ASSERT_TRUE(exec) << why;
    ASSERT_GE(exec->size(), 2u);
    EXPECT_EQ((*exec)[1].TrimmedID(), "ZOBIK");
    EXPECT_EQ((*exec)[0].TrimmedID(), "FLW");
}

// The executed route in flight with an edit waiting (KRS deleted, the break closed with ZUMIR):
// the aircraft passing FLW moves the executed route on to ZOBIK, and the EXEC file the other
// panels fly is that route, not the edit. The edit stays MOD with EXEC lit, moved on to ZOBIK as
// well; EXEC then executes it, ERASE gives back the executed route as it now stands.
class CduOnThePanelEditInFlight : public CduOnThePanel,
                                  public ::testing::WithParamInterface<const char*> {};

TEST_P(CduOnThePanelEditInFlight, PassingAWaypointMovesTheExecutedRouteOnAndTheEditWaits) {
    shell::SetFMC(win32::HostName());
    ReloadTheSampleTrip();
    ASSERT_TRUE(planning::Fms().IsExecuted);

    ScriptedFs flight;
    auto flyTo = [&](double seconds) { flight.FlyTo(seconds); };
    const auto& ev = simserver::ScriptedFlight::Timeline();
    flyTo(ev.liftoff + 60);
    Press("LEGS");
    const std::vector<std::string> shown = cdutool::LegsRoute();
    ASSERT_GE(shown.size(), 4u);
    ASSERT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
              (std::vector<std::string>{"FLW", "ZOBIK", "KRS", "ZUMIR"}));
    Press("DEL,LSK3L,ZUMIR,LSK3L");
    ASSERT_NE(Title().find("MOD RTE LEGS"), std::string::npos) << Title();
    ASSERT_TRUE(fms::FMS().Route().ExecPending);
    const std::vector<std::string> before = Executed();
    ASSERT_GE(before.size(), 4u);
    ASSERT_EQ(before[1], "FLW");
    ASSERT_EQ(before[3], "KRS") << "the edit is not executed by making it";

    flyTo(ev.overFlw + 20);
    flyTo(ev.overFlw + 21);
    // The executed route moved on past FLW and nothing else: leg 0 is FLW, the rest as before.
    const std::vector<std::string> after = Executed();
    auto text = [](const std::vector<std::string>& ids) {
        std::string t;
        for (const std::string& id : ids) t += id + " ";
        return t;
    };
    ASSERT_EQ(after.size() + 1, before.size()) << text(before) << "/ " << text(after);
    EXPECT_EQ(after[0], "FLW");
    EXPECT_EQ(std::vector<std::string>(after.begin() + 1, after.end()),
              std::vector<std::string>(before.begin() + 2, before.end()));
    EXPECT_EQ(panel::State().ActiveWaypoint, "ZOBIK");
    // The edit waits, moved on to ZOBIK too, leg 0 at FLW.
    Press("LEGS");
    EXPECT_NE(Title().find("MOD RTE LEGS"), std::string::npos) << Title();
    EXPECT_EQ(vb::Trim(Caption(fms::LeftLabelCaption(6) + 1)).substr(0, 6), "<ERASE");
    EXPECT_TRUE(fms::FMS().Route().ExecPending);
    const std::vector<std::string> edit = cdutool::LegsRoute();
    ASSERT_GE(edit.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(edit.begin(), edit.begin() + 2),
              (std::vector<std::string>{"ZOBIK", "ZUMIR"}));
    EXPECT_EQ(planning::FlightplanLegs()[0].TrimmedID(), "FLW");

    const std::string key = GetParam();
    Press(key == "EXEC" ? "EXEC" : "LSK6L");
    const std::vector<std::string> flown = Executed();
    ASSERT_GE(flown.size(), 3u);
    EXPECT_EQ(flown[0], "FLW");
    EXPECT_EQ(flown[1], "ZOBIK");
    if (key == "EXEC") {
        EXPECT_EQ(flown[2], "ZUMIR");
        EXPECT_EQ(std::count(flown.begin(), flown.end(), "KRS"), 0);
    } else {
        EXPECT_EQ(flown, after) << "ERASE gives back the executed route as it now stands";
    }
    Press("LEGS");
    EXPECT_NE(Title().find("ACT RTE LEGS"), std::string::npos) << Title();
    EXPECT_EQ(vb::Trim(Caption(fms::LeftLabelCaption(6) + 1)).substr(0, 6), "<INDEX");
}

INSTANTIATE_TEST_SUITE_P(Keys, CduOnThePanelEditInFlight, ::testing::Values("EXEC", "ERASE"),
                         [](const auto& info) { return std::string(info.param); });

// Off the ground on the FS link, whose frames carry no flight phase (it reads INIT all the way
// up): a direct-to flies from where the aircraft is, as the frame says it is in the air, not
// from the departure runway. The EXEC file's leg 0 is P/POS at the aircraft's position, its
// leg to ZOBIK as long as the way from there, and LEGS line 1 shows the course from there.
TEST_F(CduOnThePanel, ADirectToOffTheGroundFliesFromTheAircraftWhateverThePhaseReads) {
    shell::SetFMC(win32::HostName());
    ReloadTheSampleTrip();
    ASSERT_TRUE(planning::Fms().IsExecuted);
    ScriptedFs flight;
    const auto& ev = simserver::ScriptedFlight::Timeline();
    // Climbing out towards FLW, well clear of the runway.
    const double t = (ev.liftoff + ev.overFlw) / 2;
    flight.FlyTo(t);
    ASSERT_LE(fms::FMS().Pages().PhaseOfFlightEnum(), 2);
    const simserver::ScriptedFlight::State at = simserver::ScriptedFlight::At(t);
    constexpr double kZobikLat = 49.65, kZobikLon = 8.1;
    const clsApt& dep = planning::Trip().dep();
    const double fromAircraft =
        cdutool::GreatCircleCourse(at.latitude, at.longitude, kZobikLat, kZobikLon);
    // The test tells the two starts apart.
    ASSERT_GT(std::abs(fromAircraft -
                       cdutool::GreatCircleCourse(dep.rwlat, dep.rwlon, kZobikLat, kZobikLon)),
              3.0);

    Press("LEGS,ZOBIK,LSK1L,EXEC");
    ASSERT_FALSE(fms::FMS().Pages().IsError()) << Scratchpad();
    const std::vector<FlightplanLeg> exec = ExecutedLegs();
    ASSERT_GE(exec.size(), 2u);
    EXPECT_EQ(exec[0].TrimmedID(), kPresentPositionIdent);
    EXPECT_NEAR(exec[0].Lat, at.latitude, 1e-3);
    EXPECT_NEAR(exec[0].Lon, at.longitude, 1e-3);
    EXPECT_EQ(exec[1].TrimmedID(), "ZOBIK");
    EXPECT_NEAR(exec[1].DxInt,
                cdutool::GreatCircleNm(at.latitude, at.longitude, kZobikLat, kZobikLon), 0.2);

    Press("LEGS");
    EXPECT_NE(Title().find("ACT RTE LEGS"), std::string::npos) << Title();
    EXPECT_EQ(vb::Trim(Caption(fms::LeftLabelCaption(1) + 1)).substr(0, 5), "ZOBIK");
    const std::string course = vb::Trim(Caption(fms::LeftLabelCaption(1)));
    EXPECT_NEAR(std::stod(course), fromAircraft, 1.0) << course;
}

// A PERF INIT entry in flight after EXEC is an edit like a new cruise level: it waits for EXEC
// (MOD, the lamp lit) while the route executed goes on moving past its waypoints on the panel's
// tick with the performance data it was executed with; EXEC executes the entry, ERASE gives back
// what was executed.
struct PerfInitEntry {
    const char* name;
    const char* keys;  // on PERF INIT
    int caption;       // the caption of the line's value
    double entered;    // the value then in PERF
    double (*value)(const fms::MasterFigures&);
};

class CduOnThePanelPerfInitInFlight
    : public CduOnThePanel,
      public ::testing::WithParamInterface<std::tuple<PerfInitEntry, const char*>> {};

TEST_P(CduOnThePanelPerfInitInFlight, TheExecutedRouteFliesOnAndTheEntryWaitsForExec) {
    const PerfInitEntry& entry = std::get<0>(GetParam());
    const std::string key = std::get<1>(GetParam());
    shell::SetFMC(win32::HostName());
    ReloadTheSampleTrip();
    ScriptedFs flight;
    const auto& ev = simserver::ScriptedFlight::Timeline();
    flight.FlyTo(ev.liftoff + 60);
    const double before = entry.value(ExecutedFigures());
    ASSERT_NE(before, entry.entered);
    Press("INIT_REF,LSK3L");
    const std::string shownBefore = Caption(static_cast<int16_t>(entry.caption));

    Press(entry.keys);
    ASSERT_FALSE(fms::FMS().Pages().IsError()) << Scratchpad();
    EXPECT_NE(Title().find("MOD PERF INIT"), std::string::npos) << Title();
    EXPECT_TRUE(fms::FMS().Route().ExecPending);
    EXPECT_EQ(entry.value(ExecutedFigures()), before) << "the entry is not executed by making it";

    flight.FlyTo(ev.overFlw + 20);
    flight.FlyTo(ev.overFlw + 21);
    // The route executed moved on past FLW, with the performance data it was executed with.
    EXPECT_EQ(panel::State().ActiveWaypoint, "ZOBIK");
    const std::vector<std::string> after = Executed();
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0], "FLW");
    EXPECT_EQ(after[1], "ZOBIK");
    EXPECT_EQ(entry.value(ExecutedFigures()), before);
    // The entry waits.
    Press("LEGS");
    EXPECT_NE(Title().find("MOD RTE LEGS"), std::string::npos) << Title();
    EXPECT_EQ(vb::Trim(Caption(fms::LeftLabelCaption(1) + 1)).substr(0, 5), "ZOBIK");
    EXPECT_TRUE(fms::FMS().Route().ExecPending);

    Press(key == "EXEC" ? "EXEC" : "LSK6L");
    EXPECT_EQ(entry.value(ExecutedFigures()), key == "EXEC" ? entry.entered : before);
    EXPECT_EQ(Executed(), after) << "the route as it now stands";
    EXPECT_FALSE(fms::FMS().Route().ExecPending);
    Press("INIT_REF,LSK3L");
    EXPECT_EQ(Title().find("MOD"), std::string::npos) << Title();
    if (key != "EXEC") {
        EXPECT_EQ(Caption(static_cast<int16_t>(entry.caption)), shownBefore) << "what was executed";
    }
    // Still moving on: past ZOBIK, KRS is next.
    flight.FlyTo(ev.turnBack);
    flight.FlyTo(ev.turnBack + 1);
    EXPECT_EQ(panel::State().ActiveWaypoint, "KRS");
}

INSTANTIATE_TEST_SUITE_P(
    Entries, CduOnThePanelPerfInitInFlight,
    ::testing::Combine(
        ::testing::Values(
            PerfInitEntry{"Reserves", "4,LSK4L", fms::LeftLabelCaption(4) + 1,
                          4 * double{fms::kPageWeightUnit},
                          [](const fms::MasterFigures& f) { return double{f.FuelReserve}; }},
            PerfInitEntry{"TransitionAltitude", "6000,LSK4R", fms::RightLabelCaption(4) + 1, 6000,
                          [](const fms::MasterFigures& f) { return double(f.TransAltitude); }}),
        ::testing::Values("EXEC", "ERASE")),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param);
    });

// Key `key` of section `section` of an ini file set to `to`.
void SetIniKey(const fs::path& file, const std::string& section, const std::string& key,
               const std::string& to) {
    std::string text = shelltest::ReadFile(file.string());
    const size_t at = text.find("\n" + key + "=", text.find(section));
    ASSERT_NE(at, std::string::npos) << file << " " << section << " " << key;
    text.replace(at + 1, text.find_first_of("\r\n", at + 1) - at - 1, key + "=" + to);
    std::ofstream(file, std::ios::binary) << text;
}

// The sample cockpit with the instrument styles that show what the panel works out from the
// weight, the flaps, the director's commands and the switches: the "Dash" attitude director
// with its flap reference needle and its director shown, and the "Mooney" annunciator, its
// lamps the captions 0 to 27.
void WithWorkedOutInstruments(const fs::path& cockpit, const fs::path& repository) {
    const fs::path aind = cockpit / "gauges1" / "AInd.ini";
    fs::copy_file(repository / "AInd.ini", aind, fs::copy_options::overwrite_existing);
    SetIniKey(aind, "[Meta]", "CodeBase", "Dash");
    SetIniKey(aind, "[Needle9]", "NeedleOn", "True");
    SetIniKey(aind, "[Icon3]", "IconOn", "True");
    // Its ILS pointers, the localiser's and the glideslope's.
    SetIniKey(aind, "[Needle4]", "NeedleOn", "True");
    SetIniKey(aind, "[Needle5]", "NeedleOn", "True");
    const fs::path ann = cockpit / "gauges1" / "MainAnn.ini";
    std::string text = shelltest::ReadFile((repository / "MainAnn.ini").string());
    const size_t last = text.find("[Caption23]");
    const std::string caption = text.substr(last, text.find("\n\n", last) + 2 - last);
    for (int id = 24; id <= 27; ++id) {
        std::string more = caption;
        for (const char* key : {"[Caption", "CaptionID="}) {
            const size_t at = more.find(key) + std::string(key).size();
            more.replace(at, 2, std::to_string(id));
        }
        text += "\n" + more;
    }
    std::ofstream(ann, std::ios::binary) << text;
    SetIniKey(ann, "[Meta]", "CodeBase", "Mooney");
    SetIniKey(ann, "[Meta]", "Captions", "28");
    for (const char* gauge : {"AInd", "MainAnn"})
        SetIniKey(cockpit / "panel1.ini", "[Gauges]", gauge, "1");
}

// Values the panel works out from frame fields, where they are shown: the ND's corner (the
// distance to the active waypoint and the time of arrival), VOR 2's arrow on the centred map and
// VOR views and the glideslope pointer of the APP views, the CDU's pages (LEGS line 1, rebuilt
// and as it stays shown, and its course after a direct-to, POS INIT's time, the time at the top
// of climb, N1 LIMIT's OAT, PERF INIT's fuel, APPROACH REF's weight), the Boeing PFD's minimums
// marker, ILS pointers, marker beacon and flap speed bugs, the marker head's lamps, the "Dash"
// attitude director's ILS pointers, flap reference and director, the "Mooney" annunciator's
// lamps, the flap indicator's flaps and lever, the general annunciator's status lines and the
// thrust mode annunciator. A field gone bad in flight (its token the link's no number) shows
// each as no reading: a readout "---", a needle, bug, icon or lamp off, the flap gauge parked;
// the field good again, each reads again. A row's tokens put the field where what is worked out
// from it shows, in the ND mode the row names.
TEST_F(CduOnThePanel, WhatIsWorkedOutFromAFieldWithoutAReadingShowsNoneWhereverItShows) {
    shell::SetFMC(win32::HostName());
    forms::Forms::Unload<frmPanel>();
    forms::Forms::ReleaseUnloaded();
    WithWorkedOutInstruments(dir.Native("Cockpits/Generic"), dir.Native("Repository/Generic"));
    // The link's simulator, whose flaps' position is the left flap's (slot 139).
    FlightData().SimVersionCode = 8;
    glass::InstallGlassDisplays();
    instruments::Install();
    ASSERT_TRUE(Load());
    glass::SwitchMode("3");  // the expanded map
    ReloadTheSampleTrip();
    ASSERT_TRUE(planning::Fms().IsExecuted);

    frmPanel& p = Panel();
    auto caption = [](UserVistrel& g, int16_t id) {
        g.CaptionID(id);
        return vb::Trim(g.Caption());
    };
    auto page = [&](const char* name, int16_t id) {
        bool show = false;
        fms::FMS().Pages().CduPage(name, show);
        return vb::Trim(Caption(id));
    };
    auto on = [](bool shown) { return std::string(shown ? "on" : "off"); };
    const Shown distance{"the ND's distance to the active waypoint",
                         [&] { return caption(p.ND.Gauge(), glass::el::nd::kCorner0 + 3); }};
    const Shown arrival{"the ND's time of arrival",
                        [&] { return caption(p.ND.Gauge(), glass::el::nd::kCorner0 + 1); }};
    const Shown legs{"LEGS line 1's distance", [&] {
                         fms::FMS().Pages().TypeSpecificCduCommands(120);
                         return vb::Trim(Caption(fms::CentreLabelCaption(1)));
                     }};
    // The same line on the page as it stays shown, which the frames redraw.
    const Shown legsShown{"LEGS line 1's distance as the page stays shown", [&] {
                              if (Title().find("LEGS") == std::string::npos)
                                  fms::FMS().Pages().TypeSpecificCduCommands(120);
                              return vb::Trim(Caption(fms::CentreLabelCaption(1)));
                          }};
    const Shown posTime{"POS INIT's time", [&] {
                            const std::string t = page("POS", fms::LeftLabelCaption(5) + 1);
                            return t.rfind(panel::kNoReading, 0) == 0 ? panel::kNoReading
                                                                      : t.substr(0, t.find('.'));
                        }};
    const Shown climbTime{"CLB's time at the top of climb", [&] {
                              fms::FMS().Pages().TypeSpecificCduCommands(116);
                              const std::string t =
                                  vb::Trim(Caption(fms::RightLabelCaption(2) + 1));
                              return t.substr(0, t.find('z'));
                          }};
    const Shown oat{"N1 LIMIT's OAT", [&] {
                        const std::string t = page("N1_LIMIT", fms::LeftLabelCaption(1) + 1);
                        return t.substr(t.find('/') + 1);
                    }};
    // PERF INIT takes the fuel on board when the trip is loaded into it (RELOAD).
    const Shown fuel{"PERF INIT's fuel on board", [&] {
                         ReloadTheSampleTrip();
                         const std::string t = page("PERF", fms::LeftLabelCaption(2) + 1);
                         return t.substr(t.find('/') + 1);
                     }};
    const Shown weight{"APPROACH REF's gross weight",
                       [&] { return page("APPROACH", fms::LeftLabelCaption(1) + 1); }};
    using enum Element;
    const Shown minimums =
        On("the PFD's minimums marker", p.PFD, Bug, glass::el::pfd::kTargetAltitude);
    const Shown reference = On("the attitude director's flap reference speed", p.AInd, Needle, 9);
    const Shown director = On("the attitude director's command bars", p.AInd, Icon, 3);
    // A lamp of the annunciator: lit, or grey.
    auto lamp = [&](const char* what, int16_t c) {
        return Shown{what, [&, c] {
                         UserVistrel& g = p.MainAnn.Gauge();
                         g.CaptionID(c);
                         return on(g.CaptionColor() != 0x808080);
                     }};
    };
    const Shown gearDown = lamp("the annunciator's gear down lamp", 0);
    const Shown gearMoving = lamp("the annunciator's gear in transit lamp", 4);
    const Shown fuelLeft = lamp("the annunciator's left fuel lamp", 8);
    const Shown fuelRight = lamp("the annunciator's right fuel lamp", 12);
    const Shown magnetos = lamp("the annunciator's magneto lamp", 14);
    const Shown spoilers = lamp("the annunciator's spoiler lamp", 16);
    const Shown carbHeat = lamp("the annunciator's carburettor heat lamp", 20);
    const Shown pitotHeat = lamp("the annunciator's pitot heat lamp", 24);
    const Shown switch159 = lamp("the annunciator's lamp of slot 159", 26);
    const Shown flaps{"the flap indicator", [&] { return on(p.FlapLin.Visible()); }};
    const Shown leverDetent{"the flap indicator's lever detent", [&] {
                                p.FlapLin.CaptionID(5);
                                return vb::Trim(p.FlapLin.CaptionText());
                            }};
    const Shown localiser =
        On("the PFD's localiser pointer", p.PFD, Needle, glass::el::pfd::kLocaliser);
    const Shown glideslope =
        On("the PFD's glideslope pointer", p.PFD, Needle, glass::el::pfd::kGlideslope);
    const Shown marker = On("the PFD's marker beacon", p.PFD, Icon, glass::el::pfd::kMarker);
    // A lamp of the marker head (NavCom8): lit, or its dim colour.
    auto beacon = [&](const char* what, int16_t t, int32_t dim) {
        return Shown{what, [&, t, dim] {
                         p.NavCom(7).TicID(t);
                         return on(p.NavCom(7).TicColor() != dim);
                     }};
    };
    const Shown innerLamp = beacon("the marker head's inner lamp", 0, 0x808080);
    const Shown outerLamp = beacon("the marker head's outer lamp", 1, 0x800000);
    const Shown middleLamp = beacon("the marker head's middle lamp", 2, 0x004080);
    // A status line of the general annunciator, past its label.
    auto line = [&](const char* what, int16_t c, size_t label) {
        return Shown{what, [&, c, label] {
                         p.GenAnn.CaptionID(c);
                         const std::string t = p.GenAnn.CaptionText();
                         return t.size() > label ? vb::Trim(t.substr(label)) : std::string();
                     }};
    };
    const Shown xpdr = line("the annunciator's transponder code", 2, 5);
    const Shown comm = line("the annunciator's COMM 1 frequency", 3, 5);
    const Shown parkBrakes = line("the annunciator's parking brakes", 4, 12);
    const Shown spoilerLine = line("the annunciator's spoilers", 5, 4);
    const Shown autobrake = line("the annunciator's autobrake", 7, 12);
    const Shown thrustMode{"the thrust mode annunciator",
                           [&] { return vb::Trim(vb::CStr(p.ModeInd.Caption())); }};
    const Shown vor2Head = On("the ND's VOR 2 arrow head", p.ND, Bug, glass::el::nd::kVor2Head);
    const Shown vor2Tail = On("the ND's VOR 2 arrow tail", p.ND, Bug, glass::el::nd::kVor2Tail);
    const Shown ndGlideslope =
        On("the ND's glideslope pointer", p.ND, Needle, glass::el::nd::kGlideslope);
    const Shown directorLocaliser =
        On("the attitude director's localiser pointer", p.AInd, Needle, 4);
    const Shown directorGlideslope =
        On("the attitude director's glideslope pointer", p.AInd, Needle, 5);
    // The bugs the flap lever's detent chooses (any of them), and the flaps-up bug.
    const Shown leverBugs{"the PFD's flap speed bugs of the lever's detent", [&] {
                              bool any = false;
                              for (int16_t b : {glass::el::pfd::kFlaps1, glass::el::pfd::kFlaps2,
                                                glass::el::pfd::kFlaps5, glass::el::pfd::kFlaps10,
                                                glass::el::pfd::kFlaps15}) {
                                  p.PFD.Gauge().BugID(b);
                                  any = any || p.PFD.Gauge().BugOn();
                              }
                              return on(any);
                          }};
    const Shown flapsUpBug =
        On("the PFD's flaps-up speed bug", p.PFD, Bug, glass::el::pfd::kFlaps0);
    // LEGS line 1's course after a direct-to onto it, the edit erased again.
    const Shown directCourse{"LEGS line 1's course after a direct-to", [&] {
                                 Press("LEGS,MRB,LSK1L");
                                 const std::string c = vb::Trim(Caption(fms::LeftLabelCaption(1)));
                                 Press("LSK6L");
                                 EXPECT_EQ(Title().find("MOD"), std::string::npos) << Title();
                                 return c;
                             }};
    const Tokens gearDownTokens = {
        {141 + kTail, "16383"}, {142 + kTail, "16383"}, {143 + kTail, "16383"}};
    const Tokens lowLeft = {{40, "5"}, {38, "5"}}, lowRight = {{41, "5"}, {39, "5"}};
    const Tokens flapsOut = {{139 + kTail, "8191"}, {104 + kTail, "8191"}};
    const Tokens ils = {{21, "1"}, {20, "1"}, {24, "50"}};
    const Tokens vor2 = {{27, "1"}, {29, "90"}};
    // Taking off (phase 2) with the flaps out, at the speed the flap bugs are set to below.
    const Tokens takeoff = {
        {176 + kTail, "2"}, {16, "180"}, {139 + kTail, "8191"}, {104 + kTail, "8191"}};
    glass::PfdSpeeds& speeds = glass::State().Speeds;
    for (int16_t* v :
         {&speeds.vft0, &speeds.vft1, &speeds.vft2, &speeds.vft5, &speeds.vft10, &speeds.vft15})
        *v = 180;
    const Row rows[] = {
        {"the latitude", 4, {distance, arrival, legsShown, legs}},
        {"the longitude", 5, {distance, arrival, legsShown, legs}},
        {"the distance the frame carries",
         177 + kTail,
         {distance, arrival, legsShown, legs},
         {{177 + kTail, "23.4"}}},
        {"the ground speed", 14, {arrival}},
        {"the true airspeed", 15, {arrival}},
        {"the GMT", 148 + kTail, {arrival, posTime, climbTime}},
        {"the clock's seconds", 147 + kTail, {arrival, posTime, climbTime}},
        {"the outside air temperature", 121 + kTail, {oat}},
        {"the fuel on board", 43, {fuel}},
        {"the gross weight", 152 + kTail, {weight, reference}},
        {"the flap lever", 104 + kTail, {reference}},
        {"the minimums", 187 + kTail, {minimums}},
        {"the director's pitch command", 150 + kTail, {director}, {{150 + kTail, "6.5"}}},
        {"the director's bank command", 151 + kTail, {director}, {{151 + kTail, "-12"}}},
        {"the nose gear", 141 + kTail, {gearDown}, gearDownTokens},
        {"the left gear", 142 + kTail, {gearDown}, gearDownTokens},
        {"the right gear", 143 + kTail, {gearDown}, gearDownTokens},
        {"the nose gear on its way", 141 + kTail, {gearMoving}, {{141 + kTail, "8000"}}},
        {"the left main tank", 40, {fuelLeft}, lowLeft},
        {"the left auxiliary tank", 38, {fuelLeft}, lowLeft},
        {"the right main tank", 41, {fuelRight}, lowRight},
        {"the right auxiliary tank", 39, {fuelRight}, lowRight},
        {"the magnetos", 106 + kTail, {magnetos}, {{106 + kTail, "4"}}},
        {"the spoilers", 105 + kTail, {spoilers}, {{105 + kTail, "4800"}}},
        {"the carburettor heat", 114 + kTail, {carbHeat}, {{114 + kTail, "1"}}},
        {"the pitot heat", 113 + kTail, {pitotHeat}, {{113 + kTail, "1"}}},
        {"slot 159", 159 + kTail, {switch159}, {{159 + kTail, "1"}}},
        {"the left flap", 139 + kTail, {flaps}, flapsOut},
        {"the flap lever, flaps out", 104 + kTail, {leverDetent}, flapsOut},
        {"the localiser's deviation", 22, {localiser, directorLocaliser}, {{21, "1"}, {22, "60"}}},
        {"the glideslope's deviation", 24, {glideslope, directorGlideslope}, ils},
        {"the glideslope's flag", 20, {glideslope}, ils},
        {"the outer marker", 30, {marker, outerLamp}, {{21, "1"}, {30, "1"}}},
        {"the middle marker", 31, {marker, middleLamp}, {{21, "1"}, {30, "1"}, {31, "1"}}},
        {"the inner marker", 32, {marker, innerLamp}, {{21, "1"}, {30, "1"}, {32, "1"}}},
        {"the transponder code", 83 + kTail, {xpdr}, {{83 + kTail, "7421"}}},
        {"the COMM 1 frequency", 79 + kTail, {comm}, {{79 + kTail, "124.35"}}},
        {"the parking brakes", 112 + kTail, {parkBrakes}, {{112 + kTail, "1"}}},
        {"the spoilers, armed", 105 + kTail, {spoilerLine}, {{105 + kTail, "4800"}}},
        {"the autobrake", 207 + kTail, {autobrake}, {{207 + kTail, "3"}}},
        {"the flight phase", 176 + kTail, {thrustMode}, {{176 + kTail, "3"}}},
        {"the TOGA switch's word, going around",
         130 + kTail,
         {thrustMode},
         {{176 + kTail, "6"}, {130 + kTail, "2"}}},
        {"VOR 2's radial, the centred VOR view", 29, {vor2Head, vor2Tail}, vor2, "5"},
        {"VOR 2's radial, the centred map", 29, {vor2Head, vor2Tail}, vor2, "6"},
        {"the glideslope's deviation, the expanded APP view", 24, {ndGlideslope}, ils, "1"},
        {"the glideslope's flag, the centred APP view", 20, {ndGlideslope}, ils, "4"},
        {"the flap lever, taking off", 104 + kTail, {leverBugs}, takeoff},
        {"the altitude, taking off", 6, {flapsUpBug}, takeoff},
        {"the course to the active waypoint",
         178 + kTail,
         {directCourse},
         {{178 + kTail, "123.4"}}},
    };
    EachFieldBadAndGoodAgain(rows);
}

// The sample's Cessna glass panel: its PFD's glideslope pointer, scale and flag and its marker
// lamp, worked out from NAV 1's glideslope flag and deviation and the marker flags, through the
// same frames.
TEST_F(CduOnThePanel, TheCessnaPfdShowsNoGlideslopeOrMarkerFromAFieldWithoutAReading) {
    forms::Forms::Unload<frmPanel>();
    forms::Forms::ReleaseUnloaded();
    shell::G().ClientSettings.PanelFile = "panel2";
    FlightData().SimVersionCode = 8;
    glass::InstallGlassDisplays();
    ASSERT_TRUE(Load());
    frmPanel& p = Panel();
    ASSERT_EQ(p.PFD.Gauge().Family(), "Cessna");
    namespace ce = glass::el::cessna;
    using enum Element;
    const Shown pointer = On("the glideslope pointer", p.PFD, Needle, ce::kGlideslope);
    const Shown scale = On("the glideslope scale", p.PFD, Needle, ce::kGlideslopeScale);
    const Shown flag = On("the glideslope flag", p.PFD, Icon, ce::kGlideslopeFlag);
    // Lit in a marker's colour, or the unlit one.
    const Shown lamp{"the marker lamp", [&] {
                         p.PFD.Gauge().IconID(ce::kMarkerLamp);
                         return std::string(p.PFD.Gauge().IconColor() != 65535 ? "on" : "off");
                     }};
    const Tokens ils = {{21, "1"}, {20, "1"}, {24, "50"}};
    const Row rows[] = {
        {"the glideslope's deviation", 24, {pointer}, ils},
        {"the glideslope's flag", 20, {pointer, scale, flag}, ils},
        {"the outer marker", 30, {lamp}, {{21, "1"}, {30, "1"}}},
        {"the middle marker", 31, {lamp}, {{21, "1"}, {30, "1"}, {31, "1"}}},
        {"the inner marker", 32, {lamp}, {{21, "1"}, {30, "1"}, {32, "1"}}},
    };
    EachFieldBadAndGoodAgain(rows);
}

}  // namespace

TEST_F(CduOnThePanel, APerfInitSelectionHandsItsKeyToThePanelsKeyTable) {
    // The key G, bound here to MENU; the sample key table binds it to nothing.
    shell::KeyCommandRow row;
    row[0] = 2119.0;
    row[1] = 1071.0;
    row[2] = std::string("test: G shows MENU");
    row[3] = 0.0;
    shell::G().KeyCommandTable.push_back(row);
    Key(73, 4);   // INIT REF
    Key(114, 2);  // 3L: <PERF
    ASSERT_EQ(Title(), "PERF INIT");
    Key(112, 2);  // 1L with an empty scratchpad: the gross weight selected
    EXPECT_EQ(Title(), "MENU");
    EXPECT_EQ(Scratchpad(), "");
}

namespace {

// The navigation database damaged when the planner opens it: the box says so with the file;
// a key that needs the database after says it again on the status line, not in the log, and
// not with the name of the routine that met it.
TEST_F(CduOnThePanel, ADamagedNavigationDatabaseIsSaidOnceInTheLog) {
    ui.Clear();
    { std::ofstream(dir.Native("FMS/db/brantec.mdb"), std::ios::binary) << "not a database"; }
    int16_t counter = 0;
    planning::ThePlanner().ConfigFms(counter);
    ASSERT_EQ(ui.History().size(), 1u);
    const std::string told = ui.History()[0].text;
    EXPECT_NE(told.find(dir.Native("FMS/db/brantec.mdb")), std::string::npos) << told;
    Key(82, 4);  // Alt+R: RTE
    Key(90, 0);
    Key(112, 2);  // Ctrl+F1: line key 1L, the origin
    int said = 0;
    for (const std::string& line : Log()) {
        EXPECT_EQ(line.find("KeyCommands"), std::string::npos) << line;
        if (line.find(told) != std::string::npos) ++said;
    }
    EXPECT_EQ(said, 1);
    EXPECT_EQ(ui.History().size(), 1u);
}

}  // namespace
