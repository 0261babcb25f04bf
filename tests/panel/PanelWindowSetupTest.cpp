// The panel window without its title bar, and switching a gauge's drawn scale elements.
#include "LoaderFixture.h"
#include "gaugelib/UserVistrel.h"
#include "panel/LoaderServices.h"
#include "panel/PanelWindowSetup.h"
#include "shell/clsIniRw.h"

namespace {

using paneltest::LoaderFixture;

class WindowSetup : public LoaderFixture {
  protected:
    // A gauge with captions, rings and arcs, all on.
    UserVistrel& Elements(panel::VistrelControl& c) {
        UserVistrel& v = c.Gauge();
        v.Captions(6);
        v.tics(2);
        v.Annulars(2);
        v.Icons(2);
        for (int16_t i = 0; i < 6; ++i) {
            v.CaptionID(i);
            v.CaptionOn(true);
        }
        return v;
    }
    static bool CaptionOn(UserVistrel& v, int16_t i) {
        v.CaptionID(i);
        return v.CaptionOn();
    }
};

TEST_F(WindowSetup, TheTitleBarGoesAndTheWindowKeepsItsSize) {
    frmPanel& p = Panel();
    const float width = p.Width(), height = p.Height();
    panel::RemoveBorder(p, false);
    EXPECT_EQ(p.BorderStyle(), 0);
    EXPECT_EQ(p.Width(), width);
    EXPECT_EQ(p.Height(), height);
    EXPECT_TRUE(Logged("Remove border"));
    // With flag true a window without a border is left alone; else the bar comes back.
    panel::RemoveBorder(p, true);
    EXPECT_EQ(p.BorderStyle(), 0);
    panel::RemoveBorder(p, false);
    EXPECT_EQ(p.BorderStyle(), 1);
}

TEST_F(WindowSetup, ScaleElementsFollowTheSwitch) {
    frmPanel& p = Panel();
    UserVistrel& g = Elements(p.Hori);
    panel::RemoveElements(p.Hori, false);
    for (int16_t i = 0; i < 6; ++i) EXPECT_FALSE(CaptionOn(g, i)) << i;
    g.TicID(1);
    EXPECT_FALSE(g.TicON());
    g.AnnularID(1);
    EXPECT_FALSE(g.AnnularOn());

    // The airspeed indicator's readouts follow its options, whatever the switch.
    for (int16_t tas : {0, 1}) {
        panel::AsiReadoutFlags() = {tas, 1};
        UserVistrel& asi = Elements(p.Asi);
        panel::RemoveElements(p.Asi, false);
        EXPECT_FALSE(CaptionOn(asi, 0));
        EXPECT_EQ(CaptionOn(asi, 1), tas == 1);
        EXPECT_EQ(CaptionOn(asi, 2), tas == 1);
        EXPECT_TRUE(CaptionOn(asi, 3));
        EXPECT_TRUE(CaptionOn(asi, 4));
        EXPECT_FALSE(CaptionOn(asi, 5));
        asi.IconID(0);
        EXPECT_EQ(asi.IconOn(), tas == 1);
        asi.IconID(1);
        EXPECT_TRUE(asi.IconOn());
    }
    // The altimeter keeps its caption 0.
    UserVistrel& alti = Elements(p.Alti);
    panel::RemoveElements(p.Alti, false);
    EXPECT_TRUE(CaptionOn(alti, 0));
    EXPECT_FALSE(CaptionOn(alti, 1));
    // A failure is reported, never raised to the dialog.
    panel::RemoveElements(p.GearInd, false);
    EXPECT_TRUE(Logged("Rem Elements: Object required"));
}

TEST_F(WindowSetup, TheSetUpDialogWritesThePanelFile) {
    WritePanel(kGlassOff, kGeneral, std::string(kPanel) + "Unknown=keep\r\n");
    ASSERT_TRUE(Load());
    panel::PanelSetupStore& s = panel::SetupStore();
    s.chkGa[0].Value = 1;
    s.txtPanelName = "Renamed";
    s.SaveSetup(800, 600);
    auto key = [this](const char* section, const char* k) {
        return vb::CStr(clsIniRw::ReadIniValue(section, k, dir.Win("Cockpits/Generic/panel1.ini")));
    };
    EXPECT_EQ(key("General", "XRes"), "800");
    EXPECT_EQ(key("General", "Name"), "Renamed");
    EXPECT_EQ(key("Gauges", "Asi"), "1");
    EXPECT_EQ(key("Gauges", "MfdLabel21"), "0");
    EXPECT_EQ(key("Panel", "PanelColor"), "1");
    EXPECT_EQ(key("Panel", "Unknown"), "keep");
    // A failed write keeps the old file.
    const std::string before = dir.Read("Cockpits/Generic/panel1.ini");
    {
        win32::FileFaultScope fault(HalfWay());
        EXPECT_THROW(s.SaveSetup(640, 480), vb::Error);
    }
    EXPECT_EQ(dir.Read("Cockpits/Generic/panel1.ini"), before);
}

}  // namespace
