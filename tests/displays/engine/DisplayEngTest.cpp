// The engine display cycle on the panel window's own control arrays: engines and kinds in
// their order, the visibility of element 0, one failing gauge skipped and reported while the
// cycle goes on, inert gauges; and the set-up of the engine and fuel 3D gauges.

#include <string>

#include "EngineTestSupport.h"
#include "displays/engine/EngineDisplays.h"
#include "displays/engine/EngineSetup.h"
#include "displays/engine/EngineState.h"
#include "panel/FrameIntake.h"
#include "panel/PanelLoader.h"

namespace {

using enginetest::BuildGauge;
using enginetest::NeedleOf;

class Cycle : public enginetest::EngineFolder {
  protected:
    // Elements 0 to n - 1 of a needle kind, element 0 shown, each reading frame field
    // `parameter` of its engine.
    frmPanel::VistrelArray& Needles(frmPanel::VistrelArray& a, int n, int parameter,
                                    const std::string& codeBase = "Generic") {
        for (int16_t i = 0; i < n; ++i) {
            if (!a.Exists(i)) a.Load(i);
            BuildGauge(a(i).Gauge(), {{parameter, 1}, {parameter, 1}}, codeBase);
        }
        a(0).SetVisible(true);
        return a;
    }
};

TEST_F(Cycle, NoEnginesNoGaugeTouched) {
    frmPanel& p = Panel();
    Needles(p.ManPress, 1, 48);
    Field(48, "25");
    FlightData().EngineCount = 0;
    engine::DisplayEng();
    EXPECT_EQ(enginetest::Renders(), 0);
    EXPECT_NEAR(NeedleOf(p.ManPress(0).Gauge(), 0), 0, 1e-9);
}

TEST_F(Cycle, EachEnginesElementReadsItsOwnBlock) {
    frmPanel& p = Panel();
    Needles(p.ManPress, 2, 48);
    Field(48, "25");
    Field(82, "27");
    FlightData().EngineCount = 2;
    engine::DisplayEng();
    EXPECT_NEAR(NeedleOf(p.ManPress(0).Gauge(), 0), 25, 1e-4);
    EXPECT_NEAR(NeedleOf(p.ManPress(1).Gauge(), 0), 27, 1e-4);
    EXPECT_EQ(enginetest::Renders(), 2);
}

TEST_F(Cycle, AHiddenFirstElementHidesTheKindForEveryEngine) {
    frmPanel& p = Panel();
    Needles(p.ManPress, 2, 48);
    p.ManPress(0).SetVisible(false);
    p.ManPress(1).SetVisible(true);
    Field(82, "27");
    FlightData().EngineCount = 2;
    engine::DisplayEng();
    EXPECT_NEAR(NeedleOf(p.ManPress(1).Gauge(), 0), 0, 1e-9);
    EXPECT_EQ(enginetest::Renders(), 0);
}

// A panel with N1 gauges for two engines of three: the third engine's N1 is reported (and
// logged once), every other gauge of every engine is drawn.
TEST_F(Cycle, AMissingEngineGaugeIsReportedAndTheCycleGoesOn) {
    frmPanel& p = Panel();
    Needles(p.ManPress, 3, 48);
    Needles(p.N1, 2, 46);
    Needles(p.CHTemp, 3, 53);
    Field(53 + 68, "310");
    FlightData().EngineCount = 3;
    for (int cycle = 0; cycle < 3; ++cycle) engine::DisplayEng();
    EXPECT_EQ(enginetest::Renders(), 3 * 8);
    EXPECT_NEAR(NeedleOf(p.CHTemp(2).Gauge(), 0), 310, 1e-4);
    const std::string line =
        "DisplayEng Error, check amount of panel engines N1(2): Control array element '2' "
        "doesn't exist";
    EXPECT_EQ(LogLines(line), 1u);
}

// A panel file may count more engines than the frame carries: the cycle drives the four.
TEST_F(Cycle, EnginesBeyondTheFourBlocksAreNotDriven) {
    frmPanel& p = Panel();
    Needles(p.ManPress, 4, 48);
    Field(48 + 3 * 34, "29");
    FlightData().EngineCount = 6;
    engine::DisplayEng();
    EXPECT_EQ(enginetest::Renders(), 4);
    EXPECT_NEAR(NeedleOf(p.ManPress(3).Gauge(), 0), 29, 1e-4);
    EXPECT_EQ(LogLines("DisplayEng Error"), 0u) << testing::PrintToString(Log());
}

// The oil pressure gauge and the oil pressure tape of one engine advance one smoothed value,
// the gauge first; the EGT gauge reads the N2 gauge's value of the cycle before.
TEST_F(Cycle, KindsReadWhatTheKindsBeforeThemLeft) {
    frmPanel& p = Panel();
    Needles(p.OilPress, 1, 49);
    p.tpOilP(0).SetVisible(true);
    Field(49, "40");
    panel::State().EngOilPressure[1] = 40;
    Needles(p.Egtemp, 1, 51, "Boeing");
    p.Egtemp(0).Gauge().Needles(1);
    Needles(p.N2, 1, 47);
    Field(47, "60");
    panel::State().EngMixture[1] = 1;
    engine::State().tables.N2[0] = 48.95f;
    FlightData().EngineCount = 1;
    engine::DisplayEng();
    EXPECT_NEAR(engine::State().tables.OilPress[0], 7.6f, 1e-5);
    UserVistrel& egt = p.Egtemp(0).Gauge();
    egt.CaptionID(1);
    EXPECT_TRUE(egt.CaptionOn());
    EXPECT_NEAR(engine::State().tables.N2[0], 50.055f, 1e-4);
    engine::DisplayEng();
    egt.CaptionID(1);
    EXPECT_FALSE(egt.CaptionOn());
}

TEST_F(Cycle, AnInertGaugeIsNeitherDrivenNorDrawnNorReported) {
    frmPanel& p = Panel();
    Needles(p.N1, 1, 46);
    Field(46, "80");
    engine::State().inert.insert(&p.N1(0).Gauge());
    FlightData().EngineCount = 1;
    engine::DisplayEng();
    EXPECT_NEAR(NeedleOf(p.N1(0).Gauge(), 0), 0, 1e-9);
    EXPECT_EQ(enginetest::Renders(), 0);
    EXPECT_EQ(LogLines("DisplayEng Error"), 0u);
}

// A twin-jet's starter lamps read the engine type of the frame the panel took, whichever ran
// first at the start, the display cycle or the link's first decoding (which sets the link's
// own engine type), and whatever the link's global holds after the frame. Before the first
// frame the lamp keeps its set-up text: a jet never reads a piston's "Mag Off". The starter
// word 3 (a piston's "both magnetos", which the stand-in sends for its jet) has no jet row, so
// the lamp keeps what it showed.
TEST_F(Cycle, TheStarterLampsOfAJetReadTheFramesEngineTypeInBothStartOrders) {
    frmPanel& p = Panel();
    p.EngInd(0).SetVisible(true);
    auto frame = [](int magneto) {
        std::string f = "Data 1 1 ";
        for (int i = 4; i <= 44; ++i) f += "0 ";
        for (int k = 1; k <= 34; ++k) f += (k == 19 ? std::to_string(magneto) : "0") + " ";
        for (int t = 1; t <= 166; ++t) f += "0 ";
        return f + "end ";
    };
    struct Case {
        bool displayFirst;
        int magneto;
        const char* shown;
    };
    for (const Case& c : {Case{true, 0, "Start Off"}, Case{false, 0, "Start Off"},
                          Case{true, 3, "Starter"}, Case{false, 3, "Starter"}}) {
        SCOPED_TRACE(std::string(c.displayFirst ? "display first" : "link first") + ", starter " +
                     std::to_string(c.magneto));
        panel::State().ResetForLoad();
        agauge::AGauge& ind = p.EngInd(0);
        ind.CaptionID(0);
        ind.Caption(std::string("Starter"));
        FlightData().EngineCount = 1;
        FlightData().EngineType = c.displayFirst ? 0 : 1;
        if (c.displayFirst) {
            engine::DisplayEng();
            ind.CaptionID(0);
            EXPECT_EQ(ind.CaptionText(), "Starter") << "no frame yet: no reading";
        }
        panel::FrameIntakeActions actions;
        panel::TakeFrame(frame(c.magneto), panel::State(), {}, actions);
        FlightData().EngineType = 0;  // the link's global, whatever it holds meanwhile
        engine::DisplayEng();
        ind.CaptionID(0);
        EXPECT_EQ(ind.CaptionText(), c.shown);
    }
}

TEST_F(Cycle, The2DKindsRunInTheCycle) {
    frmPanel& p = Panel();
    p.dgN1(0).SetVisible(true);
    p.EngInd(0).SetVisible(true);
    p.EngAnn(0).SetVisible(true);
    p.tpN1(0).SetVisible(true);
    panel::State().EngRPM1[1] = 88;
    panel::State().EngMagneto[1] = 1;
    panel::State().EngineType = 1;
    panel::State().FieldGood[3] = true;  // the frame's
    FlightData().EngineCount = 1;
    engine::DisplayEng();
    p.dgN1(0).CaptionID(0);
    EXPECT_EQ(p.dgN1(0).CaptionText(), "88");
    p.EngInd(0).CaptionID(0);
    EXPECT_EQ(p.EngInd(0).CaptionText(), "Start On");
    p.EngAnn(0).TicID(0);
    EXPECT_EQ(p.EngAnn(0).TicColor(), engine::kYellow);
    p.tpN1(0).CaptionID(0);
    EXPECT_EQ(p.tpN1(0).CaptionText(), "8.8");
    EXPECT_EQ(LogLines("DisplayEng Error"), 0u);
}

// --- the 3D gauge set-up ---------------------------------------------------------------------

class Setup3D : public Cycle {
  protected:
    // A gauge definition file with the [Panel] section given.
    void WriteEngineGauge(const std::string& file, const std::string& panelKeys) {
        WriteGauge(file, file);
        const std::string path = "Cockpits/Generic/gauges1/" + file + ".ini";
        std::string text = dir.Read(path);
        const size_t start = text.find("[Panel]\r\n");
        const size_t end = text.find("[Back]");
        text.replace(start, end - start, "[Panel]\r\n" + panelKeys);
        dir.Write(path, text);
    }
    // The gauge after the loader's first set-up (its definition file read).
    static panel::PanelGauge Shown(panel::VistrelControl& c) {
        panel::Init3DGauge(c, static_cast<int16_t>(c.Index() + 1), "A");
        c.SetEnabled(true);
        c.SetVisible(true);
        return panel::PanelGauge(c);
    }
};

TEST_F(Setup3D, AGaugeIsPlacedSizedAndGivenASquareRenderTarget) {
    frmPanel& p = Panel();
    panel::State().Colors.FrameDay = 0x336699;
    WriteEngineGauge("N11", "Top=364\r\nLeft=2\r\nHeight=200\r\nWidth=160\r\nDirectionX=1\r\n");
    panel::PanelGauge g = Shown(p.N1(0));
    engine::InitEng(g);
    UserVistrel& v = p.N1(0).Gauge();
    EXPECT_FLOAT_EQ(g.Top(), 364);
    EXPECT_FLOAT_EQ(g.Left(), 2);
    EXPECT_FLOAT_EQ(g.Height(), 200);
    EXPECT_FLOAT_EQ(g.Width(), 160);
    EXPECT_EQ(v.FrameColor(), 0x336699);
    EXPECT_EQ(v.DirectionX(), 1);
    EXPECT_EQ(v.DirectionY(), 0);
    EXPECT_EQ(v.ControlHeight(), 200);
    EXPECT_EQ(v.ControlWidth(), 160);
    EXPECT_EQ(v.RenderHeight(), 200);
    EXPECT_EQ(v.RenderWidth(), 200);
    EXPECT_EQ(engine::State().inert.count(&v), 0u);
    EXPECT_EQ(LogLines("Init Eng"), 0u);
}

TEST_F(Setup3D, AMissingDirectionTurnsTheGaugeUpright) {
    frmPanel& p = Panel();
    WriteEngineGauge("N21", "Top=1\r\nLeft=2\r\nHeight=80\r\nWidth=100\r\n");
    engine::InitEng(Shown(p.N2(0)));
    EXPECT_EQ(p.N2(0).Gauge().DirectionX(), 0);
    EXPECT_EQ(p.N2(0).Gauge().DirectionY(), 1);
    EXPECT_EQ(p.N2(0).Gauge().RenderWidth(), 100);
}

TEST_F(Setup3D, AGaugeWithoutAWidthStopsAfterItsPlaceAndStaysInert) {
    frmPanel& p = Panel();
    WriteEngineGauge("Egtemp1", "Top=30\r\nLeft=40\r\nHeight=200\r\n");
    panel::PanelGauge g = Shown(p.Egtemp(0));
    engine::InitEng(g);
    EXPECT_FLOAT_EQ(g.Top(), 30);
    EXPECT_FLOAT_EQ(g.Left(), 40);
    EXPECT_EQ(LogLines("Init Eng: Egtemp(0): "), 1u);
    EXPECT_EQ(engine::State().inert.count(&p.Egtemp(0).Gauge()), 1u);
    FlightData().EngineCount = 1;
    engine::DisplayEng();
    EXPECT_EQ(LogLines("DisplayEng Error"), 0u);
}

TEST_F(Setup3D, AGaugeWhoseDeviceCannotBeMadeIsReportedAndInert) {
    frmPanel& p = Panel();
    WriteEngineGauge("FFlow1", "Top=0\r\nLeft=0\r\nHeight=30000\r\nWidth=30000\r\n");
    engine::InitEng(Shown(p.FFlow(0)));
    EXPECT_EQ(LogLines("Init Eng: FFlow(0): "), 1u);
    EXPECT_EQ(engine::State().inert.count(&p.FFlow(0).Gauge()), 1u);
}

TEST_F(Setup3D, DisabledGaugesAreLeftAloneAndNeedNoFile) {
    frmPanel& p = Panel();
    p.N2(0).SetEnabled(false);
    panel::PanelGauge(p.N2(0)).SetTop(7);
    engine::InitEng(p.N2(0));
    EXPECT_FLOAT_EQ(panel::PanelGauge(p.N2(0)).Top(), 7);
    EXPECT_TRUE(ui.History().empty());
}

// The fuel gauges' set-up goes on past a failing gauge and skips a disabled one.
TEST_F(Setup3D, TheFuelSetUpGoesOnPastAFailingGauge) {
    frmPanel& p = Panel();
    WriteEngineGauge("Fuel1", "Top=1\r\nLeft=1\r\nHeight=100\r\nWidth=0\r\n");
    WriteEngineGauge("Fuel2", "Top=2\r\nLeft=2\r\nHeight=80\r\nWidth=100\r\n");
    p.Fuel.Load(1);
    p.colFuelGauges.Add(Shown(p.Fuel(0)));
    p.SFuel(0).SetEnabled(false);
    p.colFuelGauges.Add(p.SFuel(0));
    p.colFuelGauges.Add(Shown(p.Fuel(1)));
    engine::InitFuel();
    EXPECT_EQ(LogLines("Init Fuel: Fuel(0): Division by zero"), 1u);
    EXPECT_EQ(p.Fuel(1).Gauge().RenderHeight(), 100);
    EXPECT_FLOAT_EQ(panel::PanelGauge(p.Fuel(1)).Top(), 2);
    EXPECT_EQ(p.cntgauge, panel::PanelGauge(p.Fuel(1)));
}

}  // namespace
