// The 3D gauges' save classes: geometry into the control, the groups of each family, the
// radio magnetic indicator's key, the picture test, and a save that fails half-way.
#include "LoaderFixture.h"
#include "gaugelib/UserVistrel.h"
#include "panel/Init3DGauge.h"
#include "panel/clsGaugeSave.h"
#include "shell/clsIniRw.h"

namespace {

using paneltest::LoaderFixture;

class SaveClasses : public LoaderFixture {
  protected:
    panel::PanelGauge Read(panel::VistrelControl& c, const std::string& file) {
        WriteGauge(file, file);
        panel::PanelGauge g(c);
        panel::Init3DGauge(g, 0, "");
        return g;
    }
    vb::Variant Key(const std::string& section, const std::string& key, const std::string& file) {
        return clsIniRw::ReadIniValue(section, key, Path(file));
    }
    std::string Path(const std::string& file) const {
        return dir.Win("Cockpits/Generic/gauges1/" + file + ".ini");
    }
};

TEST_F(SaveClasses, GeometryFollowsTheFactors) {
    panel::PanelGauge g = Read(Panel().Asi, "Asi");
    UserVistrel& v = *g.Vistrel();
    g.SetHeight(200);
    g.SetWidth(100);
    v.ControlTop(100);
    v.ControlLeft(40);
    panel::clsAcfGauge().SaveGauge(g, Path("Asi"), 0.5f, 2.0f);
    EXPECT_EQ(g.Top(), 50);
    EXPECT_EQ(g.Left(), 80);
    EXPECT_EQ(g.Height(), 100);
    EXPECT_EQ(g.Width(), 50);  // the width too follows the vertical factor
    EXPECT_EQ(v.RenderHeight(), 100);
    EXPECT_EQ(v.RenderWidth(), 100);
    EXPECT_EQ(Key("Panel", "Top", "Asi"), vb::Variant(100.0));  // the stored place as set
    EXPECT_EQ(Key("Panel", "Height", "Asi"), vb::Variant(100.0));
    EXPECT_EQ(Key("Panel", "Width", "Asi"), vb::Variant(50.0));

    // With factors 1 the place snaps to the stored one; the render size is the larger side.
    g.SetHeight(90);
    g.SetWidth(140);
    panel::clsAcfGauge().SaveGauge(g, Path("Asi"), 1, 1);
    EXPECT_EQ(g.Top(), 100);
    EXPECT_EQ(v.RenderHeight(), 140);
}

TEST_F(SaveClasses, ADisabledGaugeTakesItsSizeFromItsFile) {
    panel::PanelGauge g = Read(Panel().HSInd, "HSInd");
    g.SetEnabled(false);
    g.SetHeight(10);
    g.SetWidth(10);
    panel::clsNavGauge().SaveGauge(g, Path("HSInd"), 0.5f, 1);
    EXPECT_EQ(g.Height(), 60);  // 120 from the file, halved
    EXPECT_EQ(g.Width(), 50);
    // No [Panel] size in the file: the save ends before anything is written.
    const std::string before = dir.Read("Cockpits/Generic/gauges1/HSInd.ini");
    clsIniRw::WriteIniValue("Panel", "Height", std::string("tall"), Path("HSInd"));
    const std::string broken = dir.Read("Cockpits/Generic/gauges1/HSInd.ini");
    EXPECT_THROW(panel::clsNavGauge().SaveGauge(g, Path("HSInd"), 1, 1), vb::Error);
    EXPECT_EQ(dir.Read("Cockpits/Generic/gauges1/HSInd.ini"), broken);
    EXPECT_NE(before, broken);
}

TEST_F(SaveClasses, OnlyTheAdfKeepsItsRmiMode) {
    const panel::SaveChoice everything{[](const std::string&, const std::string&,
                                          const std::string&) { return true; },
                                       std::nullopt};
    panel::PanelGauge adf = Read(Panel().AdfInd, "AdfInd");
    adf.Vistrel()->AdfInRmiMode(true);
    panel::clsNavGauge().SaveGauge(adf, Path("AdfInd"), 1, 1, &everything);
    EXPECT_EQ(Key("Private", "RmiMode", "AdfInd"), vb::Variant("True"));
    panel::PanelGauge hsi = Read(Panel().HSInd, "HSInd");
    panel::clsNavGauge().SaveGauge(hsi, Path("HSInd"), 1, 1, &everything);
    EXPECT_EQ(Key("Private", "RmiMode", "HSInd"), vb::Variant(""));
}

// A save writes the gauge's place and size and, of the rest, only what its choice names: the
// live gauge carries what the panel's routines put there, which the file never gets.
TEST_F(SaveClasses, OnlyThePlaceSizeAndTheChosenKeysReachTheFile) {
    panel::PanelGauge g = Read(Panel().Asi, "Asi");
    UserVistrel& v = *g.Vistrel();
    v.ControlTop(10);  // where the file puts it
    v.ControlLeft(20);
    g.SetHeight(120);
    g.SetWidth(100);
    const std::string before = dir.Read("Cockpits/Generic/gauges1/Asi.ini");
    v.FrameColor(0x404040);  // the panel's frame colour
    v.BackColor(0x123456);   // and an edit the choice names
    panel::clsAcfGauge().SaveGauge(g, Path("Asi"), 1, 1);
    EXPECT_EQ(dir.Read("Cockpits/Generic/gauges1/Asi.ini"), before);  // place and size as read

    v.ControlLeft(33);
    const panel::SaveChoice back{[](const std::string& section, const std::string& key,
                                    const std::string&) {
                                     return section == "Back" && key == "BackColor";
                                 },
                                 std::nullopt};
    panel::clsAcfGauge().SaveGauge(g, Path("Asi"), 1, 1, &back);
    EXPECT_EQ(Key("Panel", "Left", "Asi"), vb::Variant(33.0));
    EXPECT_EQ(Key("Back", "BackColor", "Asi"), vb::Variant(double{0x123456}));
    EXPECT_EQ(Key("Frame", "FrameColor", "Asi"), vb::Variant(0.0));
}

TEST_F(SaveClasses, AFailedSaveLeavesTheFileWhole) {
    panel::PanelGauge g = Read(Panel().PFD, "PFD");
    const std::string before = dir.Read("Cockpits/Generic/gauges1/PFD.ini");
    g.SetLeft(321);
    g.Vistrel()->ControlLeft(321);
    {
        win32::FileFaultScope fault(HalfWay());
        EXPECT_THROW(panel::clsGlassGauge().SaveGauge(g, Path("PFD"), 1, 1), vb::Error);
    }
    EXPECT_EQ(dir.Read("Cockpits/Generic/gauges1/PFD.ini"), before);
    EXPECT_EQ(dir.CountIn("Cockpits/Generic/gauges1"), 1u);
    panel::clsGlassGauge().SaveGauge(g, Path("PFD"), 1, 1);
    EXPECT_EQ(Key("Panel", "Left", "PFD"), vb::Variant(321.0));
}

TEST_F(SaveClasses, PictureTest) {
    dir.Write("GBmp/face.png", "x");
    dir.Write("GBmp/PANEL.BMP", "x");
    dir.Write("GBmp/notes.txt", "x");
    struct Case {
        std::string path;
        bool image;
        bool logged;
    } cases[] = {{"", false, false},
                 {dir.Win("GBmp\\0"), false, false},
                 {dir.Win("GBmp\\face.png"), true, false},
                 {dir.Win("GBmp\\PANEL.BMP"), true, false},  // any case
                 {dir.Win("GBmp\\notes.txt"), false, false},
                 {dir.Win("GBmp\\gone.png"), false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(panel::IsImageFile(c.path), c.image);
        EXPECT_EQ(Logged("Saving gauge: Imagefile " + c.path + " does not exist"), c.logged);
    }
}

}  // namespace
