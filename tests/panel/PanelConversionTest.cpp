// Conversion of the sample panel to another screen resolution and back, and the conversion
// menu's tick.
#include "LoaderFixture.h"
#include "panel/GaugeCfg.h"
#include "panel/PanelConversion.h"
#include "panel/ThinSetup.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ProfileDocument.h"
#include "shell/clsIniRw.h"

namespace {

using paneltest::LoaderFixture;

// Loads the sample panel through the loader, runs `panel::doconvert` on it and decodes the gauge
// files on disk to check the scaled values. Each test calls `LoadSample` first; a test that needs
// another starting resolution then rewrites `panel1.ini` with `SetResolution` before converting.
// The old resolution comes from that file, while the new one is passed to `doconvert` with the
// height before the width.
class Conversion : public LoaderFixture {
  protected:
    void LoadSample() {
        CopySample();
        // One hook serves all five passes, so it checks the kind first: a pass such as `InitMisc`
        // can also be handed gauges that are not 2D, and those are left alone.
        auto twoD = [](panel::PanelGauge g) {
            if (g.Kind() == panel::GaugeKind::Gauge2D) panel::thin::InitGauge2D(g, "Init: ");
        };
        panel::Svc().Instruments.InitMisc = twoD;
        panel::Svc().Instruments.InitRadio = twoD;
        panel::Loader().Setup.InitEng = twoD;
        panel::Loader().Setup.InitDigitals = twoD;
        panel::Loader().Setup.InitTapes = twoD;
        ASSERT_TRUE(Load()) << testing::PrintToString(Log());
    }
    std::string Gauges(const std::string& file) const {
        return dir.Read("Cockpits/Generic/gauges1/" + file);
    }
    void SetResolution(const std::string& x, const std::string& y) {
        win32::ProfileDocument d(dir.Read("Cockpits/Generic/panel1.ini"));
        d.Put("General", "XRes", x);
        d.Put("General", "YRes", y);
        ASSERT_TRUE(d.Save(dir.Native("Cockpits/Generic/panel1.ini")));
        // The file was saved directly, not through the profile calls, so cached contents are
        // dropped to let later reads see the new resolution.
        win32::FlushPrivateProfileCache();
    }
    vb::Variant Ini(const std::string& section, const std::string& key, const std::string& file) {
        return clsIniRw::ReadIniValue(section, key, dir.Win("Cockpits/Generic/" + file));
    }
};

TEST_F(Conversion, AWholePanelToAnotherResolutionAndBack) {
    LoadSample();
    const std::string radio = Gauges("NavCom1.cfg");
    // 1024 x 768 to 800 x 600: 0.78125 on both axes.
    panel::doconvert(600, 800);
    EXPECT_EQ(ui.Last().text, "Conversion ready. Select the panel again to reload it");
    EXPECT_EQ(Ini("General", "XRes", "panel1.ini"), vb::Variant(800.0));
    EXPECT_EQ(Ini("General", "YRes", "panel1.ini"), vb::Variant(600.0));
    cfg::GaugeCfg r = cfg::DecodeGauge(cfg::Layout::Radio, Gauges("NavCom1.cfg"));
    // 0.78125 is 25/32, exact in binary, so the products can be compared for equality: 466 becomes
    // 364.0625 and 72 becomes 56.25.
    EXPECT_EQ(vb::CDbl(r.head.top), 466 * 0.78125f);
    EXPECT_EQ(vb::CDbl(r.height), 72 * 0.78125f);
    EXPECT_FLOAT_EQ(vb::CSng(r.fonts.blocks.at(0).size), 8.25f * 0.78125f);
    // Tapes are converted with the others.
    cfg::GaugeCfg tape = cfg::DecodeGauge(cfg::Layout::Tape, Gauges("tpN11.cfg"));
    EXPECT_EQ(vb::CDbl(tape.head.left), 532 * 0.78125f);
    // Labels keep their font block and active colours; their size scales.
    cfg::LabelCfg value = cfg::DecodeLabel(Gauges("MfdActiveVal1.cfg"));
    ASSERT_TRUE(value.font);
    EXPECT_FLOAT_EQ(vb::CSng(value.font->size), 8.25f * 0.78125f);
    EXPECT_TRUE(value.font->bold);
    EXPECT_EQ(value.activeColors, "0 255");
    EXPECT_EQ(vb::CDbl(value.width), 130 * 0.78125f);

    // And back: reload at the new resolution, convert to the old one.
    forms::Forms::Unload<frmPanel>();
    LoadSample();
    panel::doconvert(768, 1024);
    r = cfg::DecodeGauge(cfg::Layout::Radio, Gauges("NavCom1.cfg"));
    EXPECT_EQ(vb::CDbl(r.head.top), 466);
    EXPECT_EQ(vb::CDbl(r.head.left), 0);
    EXPECT_EQ(Ini("General", "XRes", "panel1.ini"), vb::Variant(1024.0));
    // Compares the whole text with the copy taken before the first conversion, so a change in
    // formatting fails as well as a change in value.
    EXPECT_EQ(Gauges("NavCom1.cfg"), radio);
}

TEST_F(Conversion, ALabelsWidthFollowsTheVerticalFactor) {
    LoadSample();
    // The panel file's resolution is the one its gauge files are laid out for.
    SetResolution("1280", "1024");
    panel::doconvert(768, 1024);  // 0.75 down, 0.8 across
    // 120 becomes 90 by the vertical factor; the horizontal one would give 96. The gauge below
    // does follow the horizontal factor, from 480 to 384.
    EXPECT_EQ(vb::CDbl(cfg::DecodeLabel(Gauges("MfdActiveLbl1.cfg")).width), 120 * 0.75f);
    EXPECT_EQ(vb::CDbl(cfg::DecodeGauge(cfg::Layout::Single, Gauges("AutoP.cfg")).width.value()),
              480 * 0.8f);
}

TEST_F(Conversion, WithoutAnOldResolutionNothingIsTouched) {
    LoadSample();
    const std::string radio = Gauges("NavCom1.cfg");
    // A zero, a word and an empty value; YRes stays valid, so one unusable axis must be enough to
    // stop the conversion.
    for (const char* x : {"0", "wide", ""}) {
        SCOPED_TRACE(x);
        SetResolution(x, "768");
        // Read after `SetResolution`, so the comparison below sees only what `doconvert` itself
        // might write.
        const std::string file = dir.Read("Cockpits/Generic/panel1.ini");
        panel::doconvert(600, 800);
        EXPECT_EQ(ui.Last().text, "The panel's resolution is not known; nothing was converted");
        EXPECT_EQ(Gauges("NavCom1.cfg"), radio);
        EXPECT_EQ(dir.Read("Cockpits/Generic/panel1.ini"), file);
    }
}

}  // namespace
