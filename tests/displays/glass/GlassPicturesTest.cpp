// Reference pictures of the sample cockpit's glass displays in flight, drawn by their display
// routines on the OpenGL ES device. SKYREND_UPDATE_REFERENCES=1 writes the references instead
// (look at them before committing); SKYREND_GLASS_SHOTS=<folder> also leaves every picture there.

#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "GlassTestSupport.h"
#include "gaugelib/RenderState.h"
#include "platform/d3d8/gl/GlDevice.h"

namespace {

using namespace glasstest;

// A flight state for the pictures: climbing out, turning onto the approach.
struct Flight {
    // Names both the test case and its picture file, so it has to be unique among the flights and
    // hold only letters, digits or underscores, as GoogleTest demands of a parameter's name.
    const char* name;
    float ias, alt, pitch, bank, heading, vs;
    // The targets set on the autopilot panel, as against the values flown above.
    float selSpeed, selAlt, selHeading;
    // `loc` and `gs` are needle deflections of the first navigation radio; `gs` is the glideslope,
    // not the ground speed, which SetFlight derives from `ias`. A nonzero `nav1ToFrom` also picks
    // the approach's mode texts.
    int16_t nav1ToFrom, loc, gs;
    int16_t fd;
};

// One flight for each side of SetFlight's mode choice: the climb with `nav1ToFrom` 0 and both
// needles centred, the approach with 1 and both needles off centre.
const Flight kFlights[] = {
    {"climb", 236.4f, 12340, 6.5f, 14, 58.3f, 1850, 250, 17000, 75, 0, 0, 0, 1},
    {"approach", 142.6f, 1840, 2.5f, -6, 271.2f, -720, 140, 3000, 270, 1, 40, -30, 1},
};

// Puts a flight into the panel state. Values the table lacks are derived from its speed and
// altitude or are the same for both flights, so a change to one of those constants changes the
// references of both.
void SetFlight(panel::PanelState& s, const Flight& f) {
    s.SmoothIAS = s.CurrentIAS = f.ias;
    s.SmoothAlt = s.CurrentAlt = f.alt;
    // Ground taken as 400 ft up: the climb at 12340 gives 11940, the approach at 1840 gives 1440.
    s.CurrentGAltValue = static_cast<int32_t>(f.alt - 400);
    s.SmoothPitch = f.pitch;
    s.SmoothBank = f.bank;
    s.SmoothHeading = f.heading;
    s.CurrentVS = f.vs;
    s.McpSpeed = f.selSpeed;
    s.McpAlt = f.selAlt;
    s.McpHeading = f.selHeading;
    // The cast drops the fraction: 236.4 + 20 gives 256, and 142.6 + 20 gives 162.
    s.CurrentGSValue = static_cast<int16_t>(f.ias + 20);
    s.CurrentTAS = f.ias + 25;
    // A rough Mach number from the indicated speed: 236.4 / 640 is about 0.37, 142.6 / 640 about
    // 0.22.
    s.CurrentMach = f.ias / 640;
    s.BarberPole = 340;
    s.EfisBaroValue = 1013;
    s.EfisBaroInches = 29.92f;
    s.NavRadios[1].ToFrom = f.nav1ToFrom;
    s.NavRadios[1].Needle = f.loc;
    s.NavRadios[1].GlideslopeNeedle = f.gs;
    s.NavRadios[1].SelectedCourse = 271;
    s.NavRadios[1].Dme = 8.4f;
    s.Nav1Ident = "IFRK ";
    s.FdSwitch = f.fd;
    s.FdPitchSmooth = -2.5f;
    s.FdBankSmooth = 4;
    s.FmaThrustMode = "MCP_SPD";
    // The three texts below hang on the same test, so the modes agree with each other: VOR/LOC
    // with G/S and nothing armed, or LNAV with VNAV_SPD and VNAV_PTH armed.
    s.FmaRollMode = f.nav1ToFrom ? "VOR/LOC" : "LNAV";
    s.FmaPitchMode = f.nav1ToFrom ? "G/S" : "VNAV_SPD";
    s.FmaRollArmed = "";
    s.FmaPitchArmed = f.nav1ToFrom ? "" : "VNAV_PTH";
    s.FmaAutopilotMode = "CMD";
    s.McpYawDamper = 1;
}

class GlassPictures : public GlassTest, public ::testing::WithParamInterface<Flight> {};

TEST_P(GlassPictures, BoeingPfdInFlight) {
    RENDERTEST_REQUIRE_GL();
    rendertest::ResetModuleValues();
    const Flight& f = GetParam();
    UserVistrel pfd;
    LoadSample(pfd, "PFD", 400);
    SetFlight(S(), f);
    // Kept in the glass state, not the panel state, so SetFlight does not cover it.
    glass::State().DriftAngle = 3;
    glass::DisplayPfdBoeing(pfd);
    const d3d8::Image& image = VistrelRender::PresentedImage(pfd);
    // Written before the comparison, so the picture is there to look at whatever the comparison
    // finds.
    if (const char* dir = std::getenv("SKYREND_GLASS_SHOTS")) {
        std::filesystem::create_directories(dir);
        d3d8::WritePng(image, std::string(dir) + "/pfd-" + f.name + ".png");
    }
    rendertest::ExpectLooksLike(image, std::string(SKYREND_FIXTURES) + "/pfd-" + f.name + ".png");
}

TEST_P(GlassPictures, CessnaPfdInFlight) {
    RENDERTEST_REQUIRE_GL();
    rendertest::ResetModuleValues();
    const Flight& f = GetParam();
    UserVistrel pfd;
    // The file name is the Boeing's too; the folder `gauges2` is what selects this other PFD.
    LoadSample(pfd, "PFD", 400, "gauges2");
    SetFlight(S(), f);
    // These values are set for this display alone; SetFlight fills only the first navigation
    // radio.
    S().CurrentOAT = -12;
    S().NavRadios[2].ToFrom = 1;
    S().NavRadios[2].Radial = 95;
    glass::DisplayPfdCessna(pfd);
    const d3d8::Image& image = VistrelRender::PresentedImage(pfd);
    if (const char* dir = std::getenv("SKYREND_GLASS_SHOTS")) {
        std::filesystem::create_directories(dir);
        d3d8::WritePng(image, std::string(dir) + "/cessna-" + f.name + ".png");
    }
    rendertest::ExpectLooksLike(image,
                                std::string(SKYREND_FIXTURES) + "/cessna-" + f.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Flights, GlassPictures, ::testing::ValuesIn(kFlights),
                         [](const auto& info) { return std::string(info.param.name); });

// The navigation display over the sample navigation data, with a route of the master's FMS.
struct NdPicture {
    // Used for the test case and the picture file, under the same naming rule as a flight's name.
    const char* name;
    const char* file;
    int16_t range;
    int16_t nav1ToFrom;
};

const NdPicture kNdPictures[] = {
    {"map", "ND3", 80, 0},
    {"vor", "ND2", 40, 1},
    {"centred", "ND6", 80, 1},
    {"plan", "ND7", 160, 0},
};

class NdPictures : public GlassTest, public ::testing::WithParamInterface<NdPicture> {};

TEST_P(NdPictures, SampleDisplaysOverTheSampleNavData) {
    RENDERTEST_REQUIRE_GL();
    rendertest::ResetModuleValues();
    const NdPicture& p = GetParam();
    // Declared ahead of the database handle and the gauge, so it is destroyed after both of them.
    MapFolder folder;
    folder.UseSampleNavData();
    auto temp = folder.MakeMaster();
    // The runway shares its ident and position with the route's first point, ZXFA at 50.05, 8.55.
    temp->Execute(
        "INSERT INTO Runways (id, name, rwy, Lat, Lon, var, Hdg, Elev, Len, IsDisc, "
        "IsMod) VALUES ('ZXFA', 'ZXFA', '25R', 50.05, 8.55, 1, 249, 364, 13100, 0, 0)");
    // Idents are padded with spaces to five characters and types, where they are RWY, to seven,
    // while the legs below carry bare idents. Keep the padding when adding a point.
    for (const auto& [id, type, lat, lon] :
         std::vector<std::tuple<std::string, std::string, float, float>>{
             {"ZXFA ", "RWY    ", 50.05f, 8.55f},
             {"ZOBIK", "WPT", 49.65f, 8.10f},
             {"KRS  ", "WPT", 49.2f, 7.6f},
             {"ZOPAX", "WPT", 49.1f, 6.9f},
             {"TAV  ", "WPT", 48.1f, 6.4f},
             {"ZXLN ", "RWY    ", 48.35f, 6.08f}})
        AddWaypoint(*temp, id, type, lat, lon, 249, 0xFF00FF);
    // The same six points in the same order as the waypoints above; a point moved in one list has
    // to be moved in the other for the route to stay in step.
    planning::FlightplanLegs() = {Leg("ZXFA", 50.05f, 8.55f, 215, "RWY    "),
                                  Leg("ZOBIK", 49.65f, 8.10f, 220),
                                  Leg("KRS", 49.2f, 7.6f, 250),
                                  Leg("ZOPAX", 49.1f, 6.9f, 205),
                                  Leg("TAV", 48.1f, 6.4f, 330),
                                  Leg("ZXLN", 48.35f, 6.08f, 0, "RWY    ")};
    panel::PanelState& s = S();
    s.MapLatValue = 49.78;
    s.MapLonValue = 8.27;
    s.SmoothHeading = 224;
    s.MagVariation = 1;
    s.NdRange = p.range;
    s.ShowStations = s.ShowWaypoints = s.ShowAirports = -1;
    s.StationsCaption = "STA";
    s.WaypointsCaption = "WPT ";
    s.AirportsCaption = "APRT";
    s.CurrentGSValue = 312;
    s.CurrentTAS = 298;
    s.CurrentIAS = 250;
    s.WindDirection = 280;
    s.WindSpeed = 35;
    s.McpHeading = 230;
    s.EfisNavSwitchL = 0;
    s.EfisNavSwitchR = 2;
    s.Nav1Ident = "KRS  ";
    s.Adf2Ident = "FA ";
    s.AdfBearing = 40;
    // Comes from the table because it differs between the modes: 1 for `vor` and `centred`, 0 for
    // `map` and `plan`. The rest of this radio's values are the same in all four.
    s.NavRadios[1].ToFrom = p.nav1ToFrom;
    s.NavRadios[1].SelectedCourse = 236;
    s.NavRadios[1].Needle = -50;
    s.NavRadios[1].Dme = 34.2f;
    s.NavRadios[2].ToFrom = 1;
    s.NavRadios[2].Radial = 20;
    s.NavRadios[2].Dme = 12.6f;
    // The plan position is that of KRS, the third point of the route, so the route runs on both
    // sides of it.
    s.PlanLat = 49.2f;
    s.PlanLon = 7.6f;
    // GMT below holds the minutes as hundredths, not as a fraction of an hour: 14.41 is 14:41,
    // where decimal hours would make it about 14:25. Change the two together.
    s.ClockMinutes = 41;
    s.ClockSeconds = 20;
    s.GMT = 14.41f;  // 14:41, as the clock
    planning::Fms().DxToActiveWaypoint = 13.4f;
    UserVistrel nd;
    LoadSample(nd, p.file, 400);
    // Needs the gauge already loaded, and comes before the first display cycle.
    glass::SetUpNavMap(nd);
    // The picture is taken after the loop, so it shows the second cycle, not the first.
    for (int cycle = 0; cycle < 2; ++cycle) glass::DisplayND(nd);
    const d3d8::Image& image = VistrelRender::PresentedImage(nd);
    if (const char* dir = std::getenv("SKYREND_GLASS_SHOTS")) {
        std::filesystem::create_directories(dir);
        d3d8::WritePng(image, std::string(dir) + "/nd-" + p.name + ".png");
    }
    rendertest::ExpectLooksLike(image, std::string(SKYREND_FIXTURES) + "/nd-" + p.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Modes, NdPictures, ::testing::ValuesIn(kNdPictures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
