// The instruments in the panel's whole display cycle: which routine writes the panel values
// that several of them share (lamp colours, the ADF card, the NAV1 glide-slope needle, the
// current flap detent), in which order, and what the routines between them see; and sample
// instruments drawn as the cycle leaves them, against references checked by eye.

#include <filesystem>

#include "InstrumentFixture.h"
#include "gaugelib/RenderState.h"
#include "panel/PanelLoader.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "tests/render/RenderTestSupport.h"

namespace instrtest {
namespace {

class DisplayCycle : public InstrumentTest {
  protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        instruments::Install();
        // The engine display runs between the navigation and the radio displays: what it sees
        // is what the displays before it left.
        panel::Svc().Display.DisplayEng = [this] {
            seen.lampGreen = S().Lighting.Green;
            seen.adfCard = S().AdfCard;
            seen.glideslope = S().NavRadios[1].GlideslopeNeedle;
            seen.flapDetent = instruments::Instruments().CurrentFlapDetent;
        };
    }
    struct Seen {
        int32_t lampGreen = -1;
        float adfCard = -1;
        int16_t glideslope = -1;
        int16_t flapDetent = -1;
    } seen;
};

TEST_F(DisplayCycle, SharedValuesByTheOrderOfTheirWriters) {
    // The writers, in the cycle's order: the aircraft display (controls indicator, flap
    // indicator, attitude director, then the annunciator panel), the navigation display (the ADF
    // in RMI mode), the engine display reads, the status display (linear flap indicator), the
    // controls bar last.
    Make(P().CntInd, {.captions = 17, .icons = 9});
    Make(P().FlapInd, {.needles = 1}, "Dash");
    Make(P().AInd, {.needles = 10, .tics = 20, .captions = 1, .icons = 4});
    Make(P().MainAnn, {.captions = 28});
    Make(P().AdfInd, {.tics = 3, .bugs = 2}).AdfInRmiMode(true);
    P().FlapLin.SetVisible(true);
    P().Cntls.SetVisible(true);
    FlightData().SimVersionCode = 1;  // the lever table: 8192 is 10 degrees
    Flaps({0, 10, 30}, 30);
    panel::FlapIncrement() = 8192;
    S().FlapIndex = 8192;
    S().FlapsLeft = 16383;  // the "Dash" flap indicator reads the flap itself: 30
    FromFrame(139);
    S().SmoothHeading = 123;
    S().AdfCard = 5;
    S().NavRadios[1].ToFrom = 0;
    S().NavRadios[1].GlideslopeNeedle = 12;
    struct Row {
        const char* what;
        int16_t battery;
        int32_t greenSeen, greenAfter;
    };
    const int32_t off = S().Lighting.Off;
    for (const Row& r :
         {Row{"power on", 1, 0x00FF00, 0x00FF00}, Row{"power off", 0, 0x808080, off}}) {
        S().BatterySwitch = r.battery;
        P().display();
        EXPECT_EQ(seen.lampGreen, r.greenSeen) << r.what << ": the annunciator panel's colours";
        EXPECT_EQ(S().Lighting.Green, r.greenAfter) << r.what << ": the controls bar's colours";
        EXPECT_FLOAT_EQ(seen.adfCard, 123) << "the RMI's card is the heading";
        EXPECT_EQ(seen.glideslope, 256) << "no NAV1 signal: the attitude director's 256";
        EXPECT_EQ(seen.flapDetent, 30) << "the flap indicator wrote last before the engines";
        EXPECT_EQ(instruments::Instruments().CurrentFlapDetent, 10)
            << "the linear flap indicator and the controls bar write after them";
    }
}

// --- sample instruments drawn -------------------------------------------------------------------

class SampleInstruments : public InstrumentTest {
  protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        const std::filesystem::path data = std::string(SKYREND_SOURCE_DIR) + "/data";
        for (const char* folder : {"GBmp", "Repository"})
            std::filesystem::copy(data / folder, dir.Native(folder),
                                  std::filesystem::copy_options::recursive);
        for (const char* file : {"Alti.ini", "HSInd.ini"})
            std::filesystem::copy(data / "Cockpits/Generic/gauges1" / file,
                                  dir.Native(std::string("Cockpits/Generic/gauges1/") + file));
        rendertest::ResetModuleValues();
    }
    void TearDown() override {
        d3d8::SetDeviceFactory({});
        InstrumentTest::TearDown();
    }
    // The gauge as the loader sets it up: its file, then the family's set-up.
    UserVistrel& Load(panel::VistrelControl& c, panel::GaugeCollection& collection) {
        panel::Init3DGauge(c, 0, "");
        collection.Add(c);
        return c.Gauge();
    }
    static std::string Reference(const char* name) {
        return std::string(SKYREND_FIXTURES) + "/" + name;
    }
};

TEST_F(SampleInstruments, AltimeterAt3450Feet) {
    RENDERTEST_REQUIRE_GL();
    UserVistrel& g = Load(P().Alti, P().colAcfGauges);
    instruments::InitAcf(P());
    instruments::SetRenderHook({});
    S().CurrentAlt = 3450;
    S().EfisBaroInches = 29.92f;
    for (int i = 0; i < 60; ++i) instruments::DisplayAcf(P(), S());  // the smoothed pointer settles
    rendertest::ExpectLooksLike(VistrelRender::PresentedImage(g), Reference("altimeter_3450.png"));
}

TEST_F(SampleInstruments, HsiOnAnInboundCourse) {
    RENDERTEST_REQUIRE_GL();
    UserVistrel& g = Load(P().HSInd, P().colNavGauges);
    instruments::InitNav(P());
    instruments::SetRenderHook({});
    S().SmoothHeading = 250;
    S().McpHeading = 265;
    S().AdfBearing = 40;
    panel::NavRadio& nav = S().NavRadios[1];
    nav.SelectedCourse = 270;
    nav.ToFrom = 1;
    nav.Needle = 40;
    nav.Dme = 12.5f;
    S().Dme1Speed = 240;
    instruments::DisplayNav(P(), S());
    rendertest::ExpectLooksLike(VistrelRender::PresentedImage(g), Reference("hsi_inbound.png"));
}

}  // namespace
}  // namespace instrtest
