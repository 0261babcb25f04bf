// The common first set-up of a 3D gauge: the file-name rule, the supply of missing files from
// the repository (never over a file the cockpit has), the panel-wide settings it applies, and
// the element creation of control arrays.
#include "LoaderFixture.h"
#include "gaugelib/UserVistrel.h"
#include "panel/Init3DGauge.h"

namespace {

using paneltest::LoaderFixture;

class Init3D : public LoaderFixture {
  protected:
    void SetUp() override {
        LoaderFixture::SetUp();
        frm = &Panel();
    }
    frmPanel* frm = nullptr;
};

TEST(GaugeFileName, IndexWinsOverMode) {
    struct Case {
        const char* control;
        int16_t index;
        const char* mode;
        const char* file;
    } cases[] = {{"Asi", 0, "", "Asi"},        {"ND", 0, "1", "ND1"},
                 {"ND", 0, "5", "ND5"},        {"ND", 2, "5", "ND2"},
                 {"Egtemp", 1, "", "Egtemp1"}, {"Custom", 12, "", "Custom12"}};
    for (const Case& c : cases) EXPECT_EQ(panel::GaugeFileName(c.control, c.index, c.mode), c.file);
}

TEST_F(Init3D, ReadsItsFileAndTakesThePanelSettings) {
    WriteGauge("Egtemp1", "EGT one");
    panel::GlareOn() = 1;
    panel::BacklightDepth() = 90;
    panel::BacklightColor() = 0x123456;
    panel::SetupStore().ShowBorder = 1;
    const float width = frm->Width(), height = frm->Height();
    panel::PanelGauge g(frm->Egtemp(0));
    panel::Init3DGauge(g, 1, "");
    UserVistrel& v = frm->Egtemp(0).Gauge();
    EXPECT_EQ(v.ControlID(), 0);
    EXPECT_EQ(v.GaugeName(), "EGT one");
    EXPECT_EQ(g.Tag(), "EGT one");
    EXPECT_EQ(g.Control().ToolTipText(), "EGT one");
    EXPECT_TRUE(g.Visible());
    EXPECT_TRUE(g.Enabled());
    EXPECT_EQ(v.GaugeBorderStyle(), 1);
    EXPECT_EQ(v.QuadSize(), 2.0f);
    EXPECT_EQ(v.RelativeResolution(), 2.0f);
    EXPECT_TRUE(v.GlareOn());
    EXPECT_EQ(v.DarkGlareOpacity(), 25);
    EXPECT_EQ(v.BacklightOpacity(), 90);
    EXPECT_EQ(v.OverlayColor(), 0x123456);
    EXPECT_FALSE(v.OverlayOn());
    EXPECT_TRUE(v.ControlInitialised());
    EXPECT_EQ(panel::LoadedGaugeFile(v), "Egtemp1");
    // The panel window keeps its size: no gauge's set-up resizes it.
    EXPECT_EQ(frm->Width(), width);
    EXPECT_EQ(frm->Height(), height);
    EXPECT_TRUE(ui.History().empty());

    // A second call on a gauge still marked initialised changes nothing.
    panel::GlareOn() = 0;
    v.GaugeName("changed");
    panel::Init3DGauge(g, 1, "");
    EXPECT_TRUE(v.GlareOn());
    EXPECT_EQ(g.Tag(), "EGT one");

    // A single gauge gets ControlID -1; without glare its dark glare is clear.
    WriteGauge("Asi", "Airspeed");
    panel::Init3DGauge(panel::PanelGauge(frm->Asi), 0, "");
    EXPECT_EQ(frm->Asi.Gauge().ControlID(), -1);
    EXPECT_FALSE(frm->Asi.Gauge().GlareOn());
    EXPECT_EQ(frm->Asi.Gauge().DarkGlareOpacity(), 0);
}

TEST_F(Init3D, AMissingFileComesFromTheRepository) {
    WriteGauge("Asi", "Airspeed", "", "Repository/Generic/");
    panel::Init3DGauge(panel::PanelGauge(frm->Asi), 0, "");
    const std::string path = dir.Native("Cockpits/Generic/gauges1/Asi.ini");
    EXPECT_EQ(ui.Last().text, "Gauge File " + path + " missing; added from Repository");
    EXPECT_EQ(dir.Read("Cockpits/Generic/gauges1/Asi.ini"), dir.Read("Repository/Generic/Asi.ini"));
    EXPECT_EQ(frm->Asi.Gauge().GaugeName(), "Airspeed");
}

TEST_F(Init3D, WithoutATemplateTheGaugeIsStillShownAndNamed) {
    panel::PanelGauge g(frm->Hori);
    panel::Init3DGauge(g, 0, "");
    EXPECT_EQ(ui.Last().text, "Gauge File " + dir.Native("Cockpits/Generic/gauges1/Hori.ini") +
                                  " does not exist in Repository");
    EXPECT_TRUE(g.Visible());
    EXPECT_TRUE(frm->Hori.Gauge().ControlInitialised());
}

// The navigation display's other mode files come with a missing one, but a mode file the
// cockpit has (perhaps made for this cockpit) is never replaced.
TEST_F(Init3D, TemplateCopiesOnlyFillGaps) {
    for (int m = 1; m <= 7; ++m)
        WriteGauge("ND" + std::to_string(m), "Repository ND " + std::to_string(m), "",
                   "Repository/Generic/");
    WriteGauge("ND2", "My own expanded VOR");
    panel::PanelGauge nd(frm->ND);
    panel::Init3DGauge(nd, 0, "3");
    EXPECT_EQ(ui.Last().text, "Gauge File " + dir.Native("Cockpits/Generic/gauges1/ND3.ini") +
                                  " missing; added from Repository");
    EXPECT_NE(dir.Read("Cockpits/Generic/gauges1/ND2.ini").find("My own expanded VOR"),
              std::string::npos);
    for (int m : {1, 4, 5, 6, 7})
        EXPECT_NE(dir.Read("Cockpits/Generic/gauges1/ND" + std::to_string(m) + ".ini")
                      .find("Repository ND " + std::to_string(m)),
                  std::string::npos)
            << m;
    EXPECT_EQ(frm->ND.Gauge().GaugeName(), "Repository ND 3");
    EXPECT_EQ(panel::LoadedGaugeFile(frm->ND.Gauge()), "ND3");
    // No scratch file is left by the copies.
    EXPECT_EQ(dir.CountIn("Cockpits/Generic/gauges1"), 7u);

    // A failing copy raises, and the gauge is not marked set up.
    std::filesystem::remove(dir.Native("Cockpits/Generic/gauges1/ND3.ini"));
    frm->ND.Gauge().ControlInitialised(false);
    win32::FileFaultScope fault(HalfWay());
    EXPECT_THROW(panel::Init3DGauge(nd, 0, "3"), vb::Error);
    EXPECT_FALSE(frm->ND.Gauge().ControlInitialised());
    EXPECT_FALSE(dir.Exists("Cockpits/Generic/gauges1/ND3.ini"));
}

TEST_F(Init3D, ArrayElementsAreMadeOnDemand) {
    frmPanel::VistrelArray& egt = frm->Egtemp;
    panel::LoadGaugeArrayItem(egt, 1);
    panel::LoadGaugeArrayItem(egt, 2);
    ASSERT_EQ(egt.Count(), 3);
    panel::LoadGaugeArrayItem(egt, 0);
    panel::LoadGaugeArrayItem(egt, 2);
    EXPECT_EQ(egt.Count(), 3);
    EXPECT_FALSE(egt(2).Visible());
    // Gaps are allowed (the MFD labels are made by their number).
    panel::LoadGaugeArrayItem(frm->MfdLabel, 11);
    EXPECT_TRUE(frm->MfdLabel.Exists(11));
    EXPECT_FALSE(frm->MfdLabel.Exists(10));
}

}  // namespace
