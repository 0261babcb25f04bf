// Saving the panel's gauges: the sample's records are what the savers write, the set-up
// dialog's corrections, which file each gauge goes to, and saves that fail.
#include "LoaderFixture.h"
#include "gaugelib/UserVistrel.h"
#include "panel/GaugeCfg.h"
#include "panel/GaugeSaves.h"
#include "panel/Init3DGauge.h"
#include "panel/ThinSetup.h"
#include "platform/agauge/AGauge.h"
#include "platform/forms/Label.h"
#include "shell/clsIniRw.h"

namespace {

using paneltest::LoaderFixture;

class Saves : public LoaderFixture {
  protected:
    // The sample panel with its 2D gauges and labels set up from their records (the 3D gauges
    // are read, not drawn).
    void LoadSample() {
        CopySample();
        panel::Svc().Instruments.InitMisc = [](panel::PanelGauge g) {
            panel::thin::InitGauge2D(g, "Init Misc: ");
        };
        panel::Svc().Instruments.InitRadio = [](panel::PanelGauge g) {
            panel::thin::InitGauge2D(g, "Init Radio: ");
        };
        panel::SetupRoutines& r = panel::Loader().Setup;
        r.InitEng = [](panel::PanelGauge g) {
            if (g.Kind() == panel::GaugeKind::Gauge2D) panel::thin::InitGauge2D(g, "Init Eng: ");
        };
        r.InitDigitals = [](panel::PanelGauge g) { panel::thin::InitGauge2D(g, "Init Dig: "); };
        r.InitTapes = [](panel::PanelGauge g) { panel::thin::InitGauge2D(g, "Init Tapes: "); };
        shell::G().Fmc.HasMaster = true;
        ASSERT_TRUE(Load()) << testing::PrintToString(Log());
    }
    std::string Gauges(const std::string& file) const {
        return dir.Read("Cockpits/Generic/gauges1/" + file);
    }
    std::string CfgName(const panel::PanelGauge& g) const {
        return g.Name() + (g.Index() >= 0 ? std::to_string(g.Index() + 1) : "") + ".cfg";
    }
};

// Every record of the sample, read into its gauge and saved again, comes out byte for byte as it
// was: what a record sets is what the next save writes. (The tapes' records describe presets
// that their own set-up builds; their layout is checked on the records themselves.)
TEST_F(Saves, TheSampleRecordsAreWhatTheSaversWrite) {
    LoadSample();
    frmPanel& p = Panel();
    int checked = 0;
    for (panel::GaugeCollection* c : p.Collections()) {
        if (c == &p.colTapeGauges) continue;
        for (panel::PanelGauge g : *c) {
            if (g.Kind() == panel::GaugeKind::Gauge3D) continue;
            const std::string file = CfgName(g);
            const std::string before = Gauges(file);
            if (g.Kind() == panel::GaugeKind::Label)
                panel::SaveVBCont(g);
            else
                panel::SaveGauges(g, 1, 1);
            EXPECT_EQ(Gauges(file), before) << file;
            ++checked;
        }
    }
    EXPECT_GT(checked, 30);
    for (const std::string& line : Log()) EXPECT_EQ(line.find(": "), std::string::npos) << line;
}

TEST_F(Saves, CorrectionsOfTheSetUpDialog) {
    LoadSample();
    frmPanel& p = Panel();
    panel::PanelSetupStore& s = panel::SetupStore();
    s.OffsetX = 10;
    s.OffsetY = -5;
    p.GearInd.SetEnabled(false);  // a disabled gauge keeps its place
    const cfg::Num gearLeft =
        cfg::DecodeGauge(cfg::Layout::Single, Gauges("GearInd.cfg")).head.left;
    panel::SaveBatch();
    cfg::GaugeCfg radio = cfg::DecodeGauge(cfg::Layout::Radio, Gauges("NavCom1.cfg"));
    EXPECT_EQ(radio.head.top, cfg::Num(461.0));
    EXPECT_EQ(radio.head.left, cfg::Num(10.0));
    EXPECT_EQ(cfg::DecodeGauge(cfg::Layout::Single, Gauges("GearInd.cfg")).head.left, gearLeft);
    EXPECT_EQ(vb::CDbl(cfg::DecodeLabel(Gauges("MfdLabel1.cfg")).left), 538);
    // A 3D gauge's stored place: its place on the panel (here never set up: 0) plus the offset.
    EXPECT_EQ(clsIniRw::ReadIniValue("Panel", "Left", dir.Win("Cockpits/Generic/gauges1/Asi.ini")),
              vb::Variant(10.0));

    // The zero box puts every enabled gauge at 0, 0.
    s.OffsetX = s.OffsetY = 0;
    s.chkZero = 1;
    panel::SaveBatch();
    radio = cfg::DecodeGauge(cfg::Layout::Radio, Gauges("NavCom1.cfg"));
    EXPECT_EQ(radio.head.top, cfg::Num(0.0));
    EXPECT_EQ(clsIniRw::ReadIniValue("Panel", "Top", dir.Win("Cockpits/Generic/gauges1/PFD.ini")),
              vb::Variant(0.0));
    EXPECT_EQ(cfg::DecodeGauge(cfg::Layout::Single, Gauges("GearInd.cfg")).head.top,
              cfg::Num(608.0));
}

TEST_F(Saves, EachGaugeGoesToItsOwnFile) {
    LoadSample();
    frmPanel& p = Panel();
    // Element 3 of the radios writes NavCom4.cfg.
    p.NavCom(3).SetPixelLeft(333);
    panel::SaveGauges(p.NavCom(3), 1, 1);
    EXPECT_EQ(cfg::DecodeGauge(cfg::Layout::Radio, Gauges("NavCom4.cfg")).head.left,
              cfg::Num(333.0));
    // A control in none of the collections is not written.
    panel::SaveGauges(p.Vor1, 1, 1);
    EXPECT_FALSE(dir.Exists("Cockpits/Generic/gauges1/Vor1.ini"));
    // The navigation display goes back into the mode file it was read from, whatever its
    // ModeId says.
    UserVistrel& nd = p.ND.Gauge();
    nd.ControlInitialised(false);
    panel::Init3DGauge(p.ND, 0, "6");
    nd.ModeId("1");
    const std::string nd1 = Gauges("ND1.ini");
    panel::PanelGauge(p.ND).SetLeft(270);
    panel::SaveGauges(p.ND, 1, 1);
    EXPECT_EQ(Gauges("ND1.ini"), nd1);
    EXPECT_EQ(clsIniRw::ReadIniValue("Panel", "Left", dir.Win("Cockpits/Generic/gauges1/ND6.ini")),
              vb::Variant(270.0));
}

TEST_F(Saves, AFailedSaveLeavesTheOldFileAndSaysSo) {
    LoadSample();
    frmPanel& p = Panel();
    const std::string radio = Gauges("NavCom1.cfg"), asi = Gauges("Asi.ini");
    const size_t files = dir.CountIn("Cockpits/Generic/gauges1");
    p.NavCom(0).SetPixelLeft(77);
    panel::PanelGauge(p.Asi).SetLeft(77);
    {
        win32::FileFaultScope fault(HalfWay());
        panel::SaveGauges(p.NavCom(0), 1, 1);
        panel::SaveGauges(p.Asi, 1, 1);
    }
    EXPECT_EQ(Gauges("NavCom1.cfg"), radio);
    EXPECT_EQ(Gauges("Asi.ini"), asi);
    EXPECT_EQ(dir.CountIn("Cockpits/Generic/gauges1"), files);
    EXPECT_TRUE(
        Logged("Save gauges: " + dir.Win("Cockpits/Generic/gauges1/NavCom1.cfg") + ": disk full"))
        << testing::PrintToString(Log());

    // A caption that holds no number where the record needs one ends that gauge's save only.
    p.dgN1(0).CaptionID(2);
    p.dgN1(0).Caption(std::string("x"));
    const std::string digital = Gauges("dgN11.cfg");
    panel::SaveAllGauges(p.colDigGauges);
    EXPECT_EQ(Gauges("dgN11.cfg"), digital);
    EXPECT_TRUE(Logged("Save gauges: Type mismatch"));
}

}  // namespace
