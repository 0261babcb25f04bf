// Gauge selection by mouse, gauge colours, panel power and lighting, and the FMC master's
// share names, on the panel window's own gauges.

#include "gaugelib/UserVistrel.h"
#include "panel/PanelDisplayStandIns.h"
#include "simlink/SimDataFrame.h"
#include "tests/panel/PanelTestSupport.h"

namespace {

class Gauges : public paneltest::PanelProgram {
  protected:
    void SetUp() override {
        paneltest::PanelProgram::SetUp();
        // The instrument set-up dialog's load marks the window as being edited.
        panel::Svc().Setup.ShowLocate = [this] {
            ++shown;
            Panel().SetTag("1");
        };
    }
    int shown = 0;
};

TEST_F(Gauges, ARightPressOrDoubleClickSelectsAndOpensTheDialog) {
    frmPanel& p = Panel();
    p.Asi.UserMouseDown(forms::vbLeftButton, 0, 5, 5);
    p.Asi.UserMouseDown(forms::vbMiddleButton, 0, 5, 5);
    EXPECT_TRUE(p.cntgauge.IsEmpty());
    EXPECT_EQ(shown, 0);
    p.NavCom(6).UserMouseDown(forms::vbRightButton, 0, 5, 5);
    EXPECT_EQ(p.cntgauge, panel::PanelGauge(p.NavCom(6)));
    EXPECT_EQ(shown, 1);
}

// While the dialog edits one gauge, pressing another neither reopens the dialog nor makes it
// the dialog's gauge, so its "Save Gauge" cannot write into the wrong one.
TEST_F(Gauges, TheOpenDialogKeepsItsGauge) {
    frmPanel& p = Panel();
    p.Hori.UserDblClick();
    ASSERT_EQ(p.cntgauge, panel::PanelGauge(p.Hori));
    p.Alti.UserMouseDown(forms::vbRightButton, 0, 1, 1);
    p.dgN1(0).UserDblClick();
    EXPECT_EQ(p.cntgauge, panel::PanelGauge(p.Hori));
    EXPECT_EQ(shown, 1);
    p.SetTag("0");  // closed
    p.Alti.UserDblClick();
    EXPECT_EQ(p.cntgauge, panel::PanelGauge(p.Alti));
    EXPECT_EQ(shown, 2);
}

TEST_F(Gauges, ThePressureGaugeAndTheTapesSelectWithTheRightButtonOnly) {
    frmPanel& p = Panel();
    agauge::AGauge& tape = p.tpEPR.Load(1);
    p.BPress.UserDblClick();
    tape.UserDblClick();
    EXPECT_EQ(shown, 0);
    tape.UserMouseDown(forms::vbRightButton, 0, 1, 1);
    EXPECT_EQ(p.cntgauge, panel::PanelGauge(tape));  // the element the event names
}

// The 2D walk gives every gauge the new back colour and moves the tics drawn in the old one;
// the radio rules come last.
TEST_F(Gauges, BackColoursMoveTheTicsOfTheOldColour) {
    frmPanel& p = Panel();
    panel::State().Colors.Gauge = 0x224466;
    agauge::AGauge& dg = p.dgEGT(0);
    dg.Tics(3);
    const int32_t colours[3] = {0, 0xFFFFFF, 0};
    for (int16_t i = 0; i < 3; ++i) {
        dg.TicID(i);
        dg.TicColor(colours[i]);
    }
    p.colDigGauges.Add(dg);
    p.colRadioGauges.Add(p.NavCom(6));
    p.colRadioGauges.Add(p.NavCom(7));
    p.NavCom(7).TicID(0);
    p.NavCom(7).TicColor(0x0000FF);
    p.SetGaugeBackColors(0, 0x224466);
    EXPECT_EQ(dg.BackColor(), 0x224466);
    for (int16_t i = 0; i < 3; ++i) {
        dg.TicID(i);
        EXPECT_EQ(dg.TicColor(), i == 1 ? 0xFFFFFF : 0x224466) << i;
    }
    agauge::AGauge& dme = p.NavCom(6);
    dme.TicID(0);
    EXPECT_EQ(dme.TicColor(), 0);
    dme.TicID(1);
    EXPECT_EQ(dme.TicColor(), 0);
    dme.NeedleID(1);
    EXPECT_EQ(dme.NeedleColor(), 0x224466);
    p.NavCom(7).TicID(0);
    EXPECT_EQ(p.NavCom(7).TicColor(), 0x0000FF);  // the markers keep their lamps
    // A second load with another colour: what is still in the first colour follows.
    panel::State().Colors.Gauge = 0x101010;
    p.SetGaugeBackColors(0x224466, 0x101010);
    dg.TicID(0);
    EXPECT_EQ(dg.TicColor(), 0x101010);
}

TEST_F(Gauges, The3DWalkFollowsTheSetUpBoxes) {
    frmPanel& p = Panel();
    panel::PanelState& s = panel::State();
    s.Colors.Gauge = 0x111111;
    s.Colors.FrameDay = 0x222222;
    s.Setup.GaugeCol = 1;
    s.Setup.FrameCol = 0;
    s.Setup.Frame = 0;
    p.Asi.Gauge().FrameColor(0x333333);
    p.AInd.Gauge().FramePicture("frame.png");
    p.colAcfGauges.Add(p.Asi);
    p.colAcfGauges.Add(p.AInd);
    p.SetGaugeBackColors(0, 0x111111);
    EXPECT_EQ(p.Asi.Gauge().BackColor(), 0x111111);
    EXPECT_EQ(p.Asi.Gauge().FrameColor(), 0x333333);
    EXPECT_EQ(p.Asi.Gauge().FramePicture(), "");
    EXPECT_EQ(p.AInd.Gauge().FramePicture(), "frame.png");  // the attitude indicator keeps it
}

// Power off hides the 2D gauges and blanks the 3D ones; power back restores each as it was, so
// a gauge its set-up keeps hidden stays hidden.
TEST_F(Gauges, PowerBackRestoresEachGaugesOwnVisibility) {
    frmPanel& p = Panel();
    p.Cntls.SetVisible(false);
    p.AutoP.SetVisible(true);
    p.colMiscGauges.Add(p.Cntls);
    p.colMiscGauges.Add(p.AutoP);
    p.Asi.Gauge().BlackGaugeEnabled(1);
    p.colAcfGauges.Add(p.Asi);
    p.EngInd(0).SetVisible(true);
    p.colEngGauges.Add(p.EngInd(0));
    p.BlankGauges(1);
    EXPECT_FALSE(p.AutoP.Visible());
    EXPECT_EQ(p.Asi.Gauge().RenderBlank(), 1);
    EXPECT_EQ(p.EngInd(0).RenderBlank(), 1);
    EXPECT_TRUE(p.EngInd(0).Visible());
    p.BlankGauges(0);
    EXPECT_TRUE(p.AutoP.Visible());
    EXPECT_FALSE(p.Cntls.Visible());
    EXPECT_EQ(p.Asi.Gauge().RenderBlank(), 0);
}

TEST_F(Gauges, RadioBrightnessReachesEveryItemButTheMarkers) {
    frmPanel& p = Panel();
    p.SetRadioBrightness(0);
    for (int16_t d = 0; d <= 8; ++d) {
        agauge::AGauge& radio = p.NavCom(d);
        for (int16_t i = 0; i < radio.Needles(); ++i) {
            radio.NeedleID(i);
            EXPECT_EQ(radio.NeedleLevel(), d == 7 ? 255 : 0) << d << " " << i;
        }
    }
    p.SetRadioBrightness(1);
    p.NavCom(5).NeedleID(4);
    EXPECT_EQ(p.NavCom(5).NeedleLevel(), 255);
}

TEST_F(Gauges, DayAndNightSwitchColoursAndTheGauges) {
    frmPanel& p = Panel();
    panel::PanelState& s = panel::State();
    s.Colors.PanelNight = 0x000020;
    s.Colors.PanelDay = 0x505050;
    s.Colors.FrameDay = 0x404040;
    panel::GlareOn() = 1;
    UserVistrel& asi = p.Asi.Gauge();
    asi.Overlays(1);
    asi.Glares(1);
    p.colAcfGauges.Add(p.Asi);
    int radios = 0;
    panel::Svc().Instruments.InitRadio = [&](panel::PanelGauge) { ++radios; };
    p.colRadioGauges.Add(p.NavCom(0));
    p.SwitchBacklighting(2);
    EXPECT_EQ(s.Backlight, 1);
    EXPECT_EQ(s.Lighting.Text, 0x0080FF);
    EXPECT_EQ(p.BackColor(), 0x000020);
    EXPECT_EQ(asi.DarkGlareOpacity(), 25);
    EXPECT_EQ(asi.FrameColor(), 0x000020);
    EXPECT_EQ(radios, 1);
    s.Lighting.Green = 0x808080;  // as the annunciators leave it with power off
    p.SwitchBacklighting(-1);
    EXPECT_EQ(s.Backlight, 0);
    EXPECT_EQ(s.Lighting.Text, 0xFFFFFF);
    EXPECT_EQ(s.Lighting.Green, 0x808080);  // day lighting leaves green alone
    EXPECT_EQ(asi.FrameColor(), 0x404040);
    EXPECT_EQ(p.BackColor(), 0x505050);
}

// The FMC host becomes a share path only when it is a host name.
TEST_F(Gauges, TheMasterHostIsCheckedBeforeItBecomesAPath) {
    win32::SetHostName("panel2");
    panel::SetFMC("fmcpc");
    EXPECT_EQ(panel::FMC(), "fmcpc");
    EXPECT_EQ(panel::FMCShare(), "\\\\fmcpc\\Avionel\\FMS\\");
    EXPECT_EQ(panel::NDFile(), "ND_PANEL2");
    for (const char* bad : {"..", "a\\b", "a/b", "host name", "", "-x"}) {
        panel::SetFMC(bad);
        EXPECT_EQ(panel::FMC(), bad);
        EXPECT_EQ(panel::FMCShare(), "") << bad;
    }
}

}  // namespace

namespace {

// Until the instrument families land, stand-ins drive the gauges from the frame: an engine
// readout shows its engine's value, a 3D gauge whose device is missing is skipped and
// reported, and the cycle goes on.
TEST_F(Gauges, TheStandInsShowLiveValuesAndSkipAFailingGauge) {
    // The stand-ins fill the entries no family filled: here, every display entry.
    panel::ResetServices();
    panel::InstallDisplayStandIns();
    panel::FillAbsentServices();
    frmPanel& p = Panel();
    p.Asi.SetVisible(true);
    p.colAcfGauges.Add(p.Asi);  // never set up: it has no device
    agauge::AGauge& n1 = p.dgN1.Load(1);
    n1.SetVisible(true);
    p.colDigGauges.Add(n1);
    panel::State().FrameFields[SimDataFrame::EngineFieldIndex(2, 2)] = "92.44";
    p.display();
    n1.CaptionID(0);
    EXPECT_EQ(n1.CaptionText(), "92.4");
    EXPECT_NE(Status2().find("Asi"), std::string::npos) << Status2();
}

}  // namespace
