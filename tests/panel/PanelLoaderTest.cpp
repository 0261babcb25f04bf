// The panel load on fixture cockpits: what a stage that fails leaves, the collections in
// creation order, the boxes of the set-up dialog, the presets of each family, the CDU start,
// and the sample panel drawn whole.
#include "LoaderFixture.h"
#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "panel/FlapDetents.h"
#include "platform/agauge/AGauge.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "platform/forms/Label.h"
#include "platform/forms/Screen.h"
#include "platform/win32/MessageLoop.h"
#include "shell/clsIniRw.h"

namespace {

using paneltest::LoaderFixture;
using List = std::vector<std::string>;
using testing::PrintToString;

class PanelLoad : public LoaderFixture {
  protected:
    // Every 3D gauge file a test's panel asks for, with an empty definition.
    void Gauges(std::initializer_list<const char*> files) {
        for (const char* f : files) WriteGauge(f, std::string("Gauge ") + f);
    }
    // Every 2D gauge and label record a test's panel asks for: copied from the repository.
    void SampleRepository() {
        const std::filesystem::path repo =
            std::string(SKYREND_SOURCE_DIR) + "/data/Repository/Generic";
        for (const auto& e : std::filesystem::directory_iterator(repo))
            if (e.path().extension() == ".cfg")
                std::filesystem::copy(
                    e.path(), dir.Native("Repository/Generic/") + e.path().filename().string());
    }
};

// --- a stage that stops the load ---------------------------------------------------------------

// The load stops at a key it cannot go on without and says which, and what it reads, before the
// panel file's name and what to do; a file cut off (a copy or a save that did not end) is said
// to end early.
TEST_F(PanelLoad, ABadOrMissingKeyEndsTheLoadAndSaysWhy) {
    struct Case {
        const char* name;
        std::string general, gauges, panel;
        const char* reason;
        std::string raw = {};  // the file's bytes, when not made of the three sections
    };
    const std::string whole =
        std::string("[General]\r\n") + kGeneral + "[Gauges]\r\n" + kGlassOff + "[Panel]\r\n" + kPanel;
    const Case cases[] = {
        {"no XRes", "Name=T\r\nYRes=768\r\nEngines=2\r\n", kGlassOff, kPanel, "XRes is missing"},
        {"text for YRes", "XRes=1024\r\nYRes=high\r\nEngines=2\r\n", kGlassOff, kPanel,
         "YRes reads \"high\", which is not a number"},
        {"no Engines", "XRes=1024\r\nYRes=768\r\n", kGlassOff, kPanel, "Engines is missing"},
        {"no PFD", kGeneral, "ND=0\r\nCDU=0\r\n", kPanel, "PFD is missing"},
        {"text for a gauge key", kGeneral, std::string(kGlassOff) + "Asi=yes\r\n", kPanel,
         "Asi reads \"yes\", which is not a number"},
        {"text for EngAnn", kGeneral, std::string(kGlassOff) + "EngAnn=abc\r\n", kPanel,
         "EngAnn reads \"abc\", which is not a number"},
        {"no PanelColor", kGeneral, kGlassOff, "FrameColor=1\r\nGaugeColor=1\r\n",
         "PanelColor is missing"},
        {"no FrameBitmap", kGeneral, kGlassOff,
         "PanelColor=1\r\nFrameColor=1\r\nGaugeColor=1\r\nFrameOn=0\r\n", "FrameBitmap is missing"},
        {"garbage", "", "", "", "XRes is missing", std::string("\x89PNG\x01\x02 no panel\xFF", 16)},
        {"cut in a line", "", "", "", "PFD is missing (the file ends early)",
         whole.substr(0, whole.find("PFD=") + 2)},
        {"cut at a line end", "", "", "", "PanelColor is missing (the file ends early)",
         whole.substr(0, whole.find("[Panel]"))},
    };
    const std::string file = dir.Native("Cockpits/Generic/panel1.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel::ResetErrorLog();
        if (c.raw.empty())
            WritePanel(c.gauges, c.general, c.panel);
        else
            dir.Write("Cockpits/Generic/panel1.ini", c.raw);
        EXPECT_FALSE(Load());
        EXPECT_TRUE(Logged("Init panel: " + std::string(c.reason) + " in " + file +
                           ": mend the file or choose another panel, then reload the panel"))
            << PrintToString(Log());
        EXPECT_EQ(forms::Screen::MousePointer(), 0);
        EXPECT_FALSE(Panel().Visible());
        forms::Forms::Unload<frmPanel>();
    }
}

TEST_F(PanelLoad, WhatAStoppedLoadLeaves) {
    // The aircraft gauges before the bad key are made and recorded; nothing after it is.
    Gauges({"Asi", "Hori"});
    WritePanel(std::string(kGlassOff) + "Asi=1\r\nHori=1\r\nAlti=x\r\nTurnc=1\r\n");
    EXPECT_FALSE(Load());
    EXPECT_EQ(Names(Panel().colAcfGauges), List({"Asi", "Hori"}));
    EXPECT_EQ(panel::SetupStore().chkGa[1].Value, 1);
    EXPECT_EQ(panel::SetupStore().chkGa[3].Value, 0);
    EXPECT_TRUE(passes.empty());
}

TEST_F(PanelLoad, GeneralSectionAndCaption) {
    shell::G().ClientSettings.LockControls = 1;
    FlightData().EngineCount = 3;
    WritePanel(kGlassOff, "XRes=1024\r\nYRes=768\r\nEngines=0\r\n");
    ASSERT_TRUE(Load()) << PrintToString(Log());
    EXPECT_EQ(Panel().Caption(), "Panel: Generic - Gauges are locked");
    EXPECT_EQ(FlightData().EngineCount, 3);  // 0 keeps the link's count
    EXPECT_EQ(panel::SetupStore().txtEng, "3");
    EXPECT_EQ(panel::SetupStore().txtPanelName, "");
    // A count above the frame's four engine blocks stays the file's own.
    forms::Forms::Unload<frmPanel>();
    WritePanel(kGlassOff, "XRes=1024\r\nYRes=768\r\nEngines=6\r\n");
    ASSERT_TRUE(Load());
    EXPECT_EQ(FlightData().EngineCount, 6);
    EXPECT_EQ(panel::SetupStore().txtEng, "6");
    // The set-up dialog's OK writes it back as it came.
    panel::SetupStore().SaveSetup(1024, 768);
    EXPECT_EQ(vb::CStr(clsIniRw::ReadIniValue("General", "Engines",
                                              dir.Win("Cockpits/Generic/panel1.ini"))),
              "6");
}

TEST_F(PanelLoad, AfterALoadEveryCollectionIsThereAndThePassesRanInOrder) {
    Gauges({"Asi", "HSInd", "Egtemp1", "Egtemp2"});
    SampleRepository();
    WritePanel(std::string(kGlassOff) +
               "Asi=1\r\nHSInd=1\r\nEgtemp=1\r\ndgN1=1\r\ntpN1=1\r\n"
               "NavCom1=1\r\nGearInd=1\r\nMfdLabel1=1\r\n");
    ASSERT_TRUE(Load()) << PrintToString(Log());
    EXPECT_EQ(passes, List({"InitGlass", "InitAcf", "InitNav", "InitFuel", "InitMisc GearInd-1",
                            "InitEng Egtemp0", "InitEng Egtemp1", "InitDigitals dgN10",
                            "InitDigitals dgN11", "InitTapes tpN10", "InitTapes tpN11",
                            "InitRadio NavCom0"}));
    EXPECT_EQ(Panel().cntgauge, panel::PanelGauge(Panel().NavCom(0)));
    EXPECT_EQ(forms::Screen::MousePointer(), 0);
    // The label pass read the legend's record.
    EXPECT_EQ(Panel().MfdLabel(0).Caption(), "N1");
}

// --- collections in creation order ---------------------------------------------------------------

TEST_F(PanelLoad, CollectionsKeepTheOrderOfCreation) {
    Gauges({"Asi",    "RTrimInd", "MainAnn", "HSInd",     "Vor2",      "Fuel1",    "Fuel2",
            "SFuel1", "SFuel2",   "SFuel3",  "Custom1",   "Custom2",   "Custom3",  "FFlow1",
            "FFlow2", "N11",      "N12",     "VoltsEng1", "VoltsEng2", "AmpsEng1", "AmpsEng2"});
    SampleRepository();
    WritePanel(std::string(kGlassOff) +
               "MainAnn=1\r\nRTrimInd=1\r\nAsi=1\r\nHSInd=1\r\nVor2=1\r\nFuel=1\r\nSFuel=1\r\n"
               "Custom1=1\r\nCustom2=0\r\nCustom3=1\r\nN1=1\r\nFFlow=1\r\nEngAnn=1\r\n"
               "VoltsEng=1\r\nAmpsEng=1\r\ndgFT=1\r\ndgFU=1\r\ntpVib=1\r\ntpN2=1\r\n"
               "NavCom9=1\r\nNavCom1=1\r\nApGa=1\r\nAutoP=1\r\nMfdActiveLbl2=1\r\nMfdLabel1=1\r\n"
               "CustomLbl1=1\r\n");
    ASSERT_TRUE(Load()) << PrintToString(Log());
    frmPanel& p = Panel();
    EXPECT_EQ(Names(p.colAcfGauges), List({"Asi", "RTrimInd", "MainAnn"}));
    EXPECT_EQ(Names(p.colNavGauges), List({"HSInd", "Vor2"}));
    EXPECT_EQ(Names(p.colFuelGauges), List({"Custom(0)", "Custom(1)", "Custom(2)", "Fuel(0)",
                                            "Fuel(1)", "SFuel(0)", "SFuel(1)", "SFuel(2)"}));
    EXPECT_EQ(Names(p.colEngGauges),
              List({"FFlow(0)", "FFlow(1)", "N1(0)", "N1(1)", "EngAnn(0)", "EngAnn(1)",
                    "VoltsEng(0)", "VoltsEng(1)", "AmpsEng(0)", "AmpsEng(1)"}));
    EXPECT_EQ(Names(p.colDigGauges), List({"dgFU(0)", "dgFU(1)", "dgFT(0)", "dgFT(1)"}));
    EXPECT_EQ(Names(p.colTapeGauges), List({"tpN2(0)", "tpN2(1)", "tpVib(0)", "tpVib(1)"}));
    EXPECT_EQ(Names(p.colRadioGauges), List({"NavCom(0)", "NavCom(8)"}));
    EXPECT_EQ(Names(p.colMiscGauges), List({"AutoP", "ApGa"}));
    EXPECT_EQ(Names(p.colVBControls), List({"MfdLabel(0)", "MfdActiveLbl(1)", "MfdActiveVal(1)",
                                            "CustomLbl(0)", "CustomVal(0)"}));
    // Custom gauges from number 2 on are made and recorded also when switched off.
    EXPECT_FALSE(p.Custom(1).Visible());
    EXPECT_TRUE(p.Custom(2).Visible());
    EXPECT_FALSE(p.Vor1.Visible());
    EXPECT_EQ(p.Egtemp.Count(), 1);
}

TEST_F(PanelLoad, BoxesMirrorTheKeys) {
    WritePanel(std::string(kGlassOff) +
               "Asi=2\r\nHori=0\r\nVoltsEng=abc\r\nAmpsEng=1.2x\r\n"
               "NavCom3=2\r\nMfdActiveLbl5=0\r\n");
    ASSERT_TRUE(Load()) << PrintToString(Log());
    const panel::PanelSetupStore& s = panel::SetupStore();
    EXPECT_EQ(s.chkGa[0].Value, 2);  // grey: nothing made
    EXPECT_EQ(s.chkGa[1].Value, 0);
    EXPECT_EQ(s.chkGa[2].Value, 0);       // absent
    EXPECT_EQ(s.chkEGauge[18].Value, 0);  // a text that begins with no number unticks
    EXPECT_EQ(s.chkEGauge[19].Value, 1);  // one that begins with 1.2 ticks, and makes gauges
    EXPECT_EQ(s.chkRGauge[2].Value, 2);
    EXPECT_TRUE(Panel().colAcfGauges.empty());
    EXPECT_FALSE(Panel().Asi.Visible());
    EXPECT_EQ(Names(Panel().colEngGauges), List({"AmpsEng(0)", "AmpsEng(1)"}));
    EXPECT_EQ(s.chkGa[21].Tag, "Sync");
    EXPECT_EQ(s.chkEGauge[7].Caption, "Eng status");
    EXPECT_FALSE(s.chkALabel[4].Visible);
}

// --- what each family's creation gives its gauges --------------------------------------------

TEST_F(PanelLoad, TwoDGaugesAndLabelsAreNamedAndColouredAtCreation) {
    SampleRepository();
    WritePanel(std::string(kGlassOff) +
               "EngInd=1\r\nHPress=1\r\ntpEPR=1\r\ntpOilQ=1\r\nEngAnn=1\r\nNavCom3=1\r\n"
               "NavCom8=1\r\nNavCom9=1\r\nGenAnn=1\r\nModeInd=1\r\nCntls=1\r\n"
               "MfdLabel12=1\r\nMfdActiveLbl5=1\r\n");
    ASSERT_TRUE(Load()) << PrintToString(Log());
    frmPanel& p = Panel();
    const panel::PanelState& st = panel::State();
    struct Expect {
        agauge::AGauge* gauge;
        const char* tag;
    } tags[] = {{&p.EngInd(1), "Engine status indicator2"},
                {&p.dgHP(1), "Hydraulic Pressure Digital2"},
                {&p.tpEPR(0), "EPR Indicator Tape1"},
                {&p.tpOilQ(1), "Oil Quantity Indicator Tape2"},
                {&p.EngAnn(0), "Engine Annunciator1"},
                {&p.NavCom(2), "Nav2 radio"},
                {&p.NavCom(7), "Markers"},
                {&p.NavCom(8), "Comm2 radio"},
                {&p.GenAnn, "General Annunciator"},
                {&p.ModeInd, "Flight Mode Annunciator"}};
    for (const Expect& e : tags) {
        EXPECT_EQ(e.gauge->Tag(), e.tag);
        EXPECT_EQ(e.gauge->ToolTipText(), e.tag);
        EXPECT_TRUE(e.gauge->Visible() && e.gauge->Enabled()) << e.tag;
    }
    // The thrust tapes' readout and limit box; the oil tapes get none of it.
    p.tpEPR(1).CaptionID(0);
    EXPECT_EQ(p.tpEPR(1).Caption(), vb::Variant(2.4));
    p.tpEPR(1).TicID(5);
    EXPECT_EQ(p.tpEPR(1).TicInnerRadius(), -5);
    p.EngInd(0).TicID(2);
    EXPECT_EQ(p.EngInd(0).TicColor(), st.Lighting.Off);
    p.NavCom(7).HubID(1);
    EXPECT_EQ(p.NavCom(7).HubColor(), 8421504);
    // The general annunciator names the aircraft type, centred; the autobrake shows nothing.
    p.GenAnn.CaptionID(0);
    EXPECT_EQ(p.GenAnn.CaptionText(), "ACFT TYPE");
    EXPECT_NEAR(p.GenAnn.CaptionX(), 8 * 0.087975 - 1.31 - 0.05, 1e-5);
    EXPECT_EQ(st.Autobrake, 1);
    // Every lamp of the controls bar is unlit, up to and including its highest tic.
    p.Cntls.TicID(p.Cntls.LastTic());
    EXPECT_EQ(p.Cntls.TicColor(), st.Lighting.Off);
    EXPECT_EQ(p.MfdLabel(11).Tag(), "LBx1000");
    EXPECT_EQ(p.MfdActiveVal(4).Tag(), "XXX");
}

TEST_F(PanelLoad, CustomGaugesAndLabelsAreOpenEnded) {
    Gauges({"Custom1", "Custom2", "Custom3"});
    SampleRepository();
    WritePanel(std::string(kGlassOff) +
               "Custom1=1\r\nCustom2=0\r\nCustom3=1\r\nCustom5=1\r\n"
               "CustomLbl1=1\r\nCustomLbl2=0\r\nCustomLbl3=1\r\n");
    // Only number 1 of the labels gets its record supplied; 2 and 3 need their own.
    dir.Write("Cockpits/Generic/gauges1/CustomLbl2.cfg",
              dir.Read("Repository/Generic/CustomLbl1.cfg"));
    std::vector<int16_t> grown;
    panel::Loader().Hooks.GrowCustomSmoothing = [&grown](int16_t n) { grown.push_back(n); };
    ASSERT_TRUE(Load()) << PrintToString(Log());
    frmPanel& p = Panel();
    const panel::PanelSetupStore& s = panel::SetupStore();
    ASSERT_EQ(s.chkFGauge.size(), 5u);  // Custom4 is missing: the family ends there
    EXPECT_EQ(s.chkFGauge[3].Caption, "Custom Gauge 2");
    EXPECT_EQ(s.chkFGauge[3].Tag, "Custom2");
    EXPECT_EQ(s.chkFGauge[4].Top, s.chkFGauge[3].Top + 360);
    EXPECT_EQ(s.chkFGauge[4].Value, 1);
    EXPECT_EQ(grown, (std::vector<int16_t>{2, 3}));
    EXPECT_EQ(p.Custom.Count(), 3);
    ASSERT_EQ(s.chkCLabel.size(), 3u);
    EXPECT_EQ(s.chkCLabel[2].Caption, "Custom label 3");
    // Its value label has no record: it keeps the tag of its box.
    EXPECT_EQ(p.CustomVal(1).Tag(), "Custom label 2");
    EXPECT_FALSE(p.CustomLbl(1).Visible());
    EXPECT_TRUE(p.CustomVal(2).Visible());
    // The label pass names the records that are missing and goes on.
    EXPECT_TRUE(Shown(dir.Native("Cockpits/Generic/gauges1/CustomLbl3.cfg") + " not found"));
    EXPECT_TRUE(Shown(dir.Native("Cockpits/Generic/gauges1/CustomVal2.cfg") + " not found"));
    // A reload from the dialog's OK button finds the boxes and makes none.
    forms::Forms::Unload<frmPanel>();
    ASSERT_TRUE(Load());
    EXPECT_EQ(panel::SetupStore().chkFGauge.size(), 5u);
}

TEST_F(PanelLoad, PanelSectionSetsColoursAndOptions) {
    shell::PaletteColors& palette = shell::G().Palette;
    palette.PanelDayColors[2] = 0x202020;
    palette.GaugeDayColors[3] = 0x010101;
    dir.Write("Cockpits/Generic/frame1.bmp", "BM");
    panel::SetupStore().chkBorder = 1;
    WritePanel(kGlassOff, kGeneral,
               "PanelColor=2\r\nFrameColor=4\r\nGaugeColor=3\r\nFrameBitmap=1\r\nFrameOn=1\r\n"
               "PanelNColor=1234567\r\n");
    ASSERT_TRUE(Load()) << PrintToString(Log());
    const panel::PanelSetupStore& s = panel::SetupStore();
    EXPECT_EQ(s.cboPanel, 2);
    EXPECT_EQ(Panel().BackColor(), 0x202020);
    EXPECT_EQ(panel::State().Colors.Gauge, 0x010101);
    EXPECT_EQ(panel::State().Colors.PreviousGauge, 0x010101);
    // A colour no entry holds becomes the user's own, entry 0.
    EXPECT_EQ(s.cboNight, 0);
    EXPECT_EQ(palette.PanelNightColors[0], 1234567);
    EXPECT_EQ(Panel().Picture(), dir.Native("Cockpits/Generic/frame1.bmp"));
    EXPECT_EQ(s.FrameOn, 1);
    EXPECT_EQ(s.ShowBorder, 1);  // an absent ShowBorder keeps the box
    EXPECT_EQ(s.BlackCockpit, 0);
    EXPECT_EQ(panel::State().Setup.Frame, 1);
    // An entry beyond the gauge list is refused, and so is the load.
    forms::Forms::Unload<frmPanel>();
    WritePanel(kGlassOff, kGeneral, "PanelColor=2\r\nFrameColor=4\r\nGaugeColor=9\r\n");
    EXPECT_FALSE(Load());
    EXPECT_TRUE(Logged("Init panel: GaugeColor reads 9, which the colour list refuses (Invalid "
                       "property value) in " + dir.Native("Cockpits/Generic/panel1.ini") +
                       ": mend the file or choose another panel, then reload the panel"))
        << PrintToString(Log());
}

// --- the glass gauges and the CDU start ------------------------------------------------------

TEST_F(PanelLoad, BoeingPfdPresets) {
    CopySample();
    WritePanel("PFD=1\r\nND=0\r\nCDU=0\r\n");
    ASSERT_TRUE(Load()) << PrintToString(Log());
    UserVistrel& g = Panel().PFD.Gauge();
    EXPECT_EQ(g.Bugs(), 17);
    g.BugID(16);
    EXPECT_FALSE(g.BugOn());
    g.TicID(45);
    EXPECT_FALSE(g.TicON());
    g.TicID(44);
    EXPECT_TRUE(g.TicON());
    g.IconID(3);
    EXPECT_TRUE(g.IconOn());
    EXPECT_EQ(Names(Panel().colGlassGauges), List({"PFD"}));
    EXPECT_FALSE(panel::State().NavModeFMS);
}

TEST_F(PanelLoad, TheCduStartsOnlyWithAMaster) {
    Gauges({"CDU"});
    WritePanel("PFD=0\r\nND=0\r\nCDU=1\r\n");
    ASSERT_TRUE(Load());
    EXPECT_TRUE(ui.History().empty()) << "no box holds the load up";
    EXPECT_EQ(Log().back(), "CDU not loaded due to missing FMC machine");
    EXPECT_TRUE(Panel().colGlassGauges.empty());
    EXPECT_FALSE(panel::State().NavModeFMS);
    // The master's share is there but takes no writes from this PC: the machine is not missing.
    shell::G().FmcCheck.NotWritable = true;
    shell::G().FmcCheck.Shown = "/mnt/PANELA/Avionel/FMS";
    ASSERT_TRUE(Load());
    EXPECT_EQ(Log().back(),
              "CDU not loaded: the FMC master's share /mnt/PANELA/Avionel/FMS takes no writes "
              "from this PC");
    EXPECT_TRUE(Panel().colGlassGauges.empty());
    shell::G().FmcCheck.NotWritable = false;
    // The share did not answer the check: said as such, with what to look at, not as missing.
    shell::G().FmcCheck.NotAnswering = true;
    shell::G().FmcCheck.Shown = "\\\\PANELA\\Avionel\\FMS";
    ASSERT_TRUE(Load());
    EXPECT_EQ(Log().back(),
              "CDU not loaded: the FMC master's share \\\\PANELA\\Avionel\\FMS does not answer. "
              "Check that the master PC is on and its share mounted; the CDU is loaded once the "
              "share answers");
    EXPECT_TRUE(Panel().colGlassGauges.empty());
    shell::G().FmcCheck = {};

    // With a master: the first start configures the FMS; every start hands it this window's CDU.
    shell::G().Fmc.HasMaster = true;
    bool initialised = false;
    std::vector<std::string> calls;
    panel::FmsStart& fms = panel::Loader().Fms;
    fms.IsInitialised = [&initialised] { return initialised; };
    fms.ConfigFms = [&calls] { calls.push_back("ConfigFms"); };
    fms.Aircraft = [] { return std::string("737-400"); };
    fms.SetCduDisplay = [&calls](panel::PanelGauge g) { calls.push_back("Display " + g.Name()); };
    fms.Initialise = [&](bool first) {
        calls.push_back(first ? "Initialise first" : "Initialise again");
        initialised = true;
    };
    for (int load = 0; load < 2; ++load) {
        forms::Forms::Unload<frmPanel>();
        ASSERT_TRUE(Load());
        EXPECT_EQ(Names(Panel().colGlassGauges), List({"CDU"}));
        EXPECT_TRUE(panel::State().NavModeFMS);
    }
    EXPECT_EQ(calls, List({"ConfigFms", "Display CDU", "Initialise first", "Display CDU",
                           "Initialise again"}));
}

// --- the sample panel -------------------------------------------------------------------------

// Every gauge of the sample panel comes up drawn in its set-up state, through the loader's own
// set-up where no family's routine is installed.
// One clock file whose hands have no scale range to turn over is reported under its name; the
// rest of the panel loads.
TEST_F(PanelLoad, AClockThatCannotBePresetCostsOnlyItsPreset) {
    CopySample();
    std::string broken = dir.Read("Cockpits/Generic/gauges1/Clock1.ini");
    broken.replace(broken.find("ScaleMaxValue=12"), 16, "ScaleMaxValue=0");
    dir.Write("Cockpits/Generic/gauges1/Clock1.ini", broken);
    panel::ResetLoaderServices();
    panel::ResetServices();
    panel::State().ClockMinutes = 30;
    panel::State().ClockHours = 7;
    shell::G().Fmc.HasMaster = true;
    ASSERT_TRUE(Load()) << PrintToString(Log());
    EXPECT_TRUE(Panel().Clock1.Visible());
    bool reported = false;
    for (const std::string& line : Log()) reported |= line.rfind("Init Clock: Clock1", 0) == 0;
    EXPECT_TRUE(reported) << PrintToString(Log());
}

// The sample airspeed gauge's file cut at half (from its second font on) costs that gauge
// alone: the user reads which file and why (once the load is done), the gauges after it load
// and show, and the damaged file is left as it is.
TEST_F(PanelLoad, AGaugeFileCutShortCostsOnlyItsGauge) {
    CopySample();
    panel::ResetLoaderServices();
    panel::ResetServices();
    // The airspeed gauge between two others of the sample.
    WritePanel(std::string(kGlassOff) + "Asi=1\r\nHori=1\r\nAlti=1\r\n");
    const std::string asi = dir.Read("Cockpits/Generic/gauges1/Asi.ini");
    dir.Write("Cockpits/Generic/gauges1/Asi.ini", asi.substr(0, asi.size() / 2));
    ASSERT_TRUE(Load()) << PrintToString(Log());
    EXPECT_TRUE(ui.History().empty()) << "no box in the middle of the load";
    win32::DoEvents();
    const std::string head = "[";
    const std::string tail = " is missing (the file ends early) in gauge file " +
                             dir.Native("Cockpits/Generic/gauges1/Asi.ini") +
                             ": the gauge is left off the panel; mend the file, or delete it to "
                             "have the Repository's, then reload the panel";
    ASSERT_EQ(ui.History().size(), 1u);
    const std::string& told = ui.History()[0].text;
    EXPECT_EQ(told.rfind(head, 0), 0u) << told;
    ASSERT_GE(told.size(), tail.size()) << told;
    EXPECT_EQ(told.substr(told.size() - tail.size()), tail) << told;
    EXPECT_TRUE(Logged(told)) << PrintToString(Log());
    for (const std::string& line : Log()) EXPECT_NE(line.rfind("Init panel: ", 0), 0u) << line;
    frmPanel& p = Panel();
    EXPECT_FALSE(p.Asi.Visible());
    EXPECT_FALSE(p.Asi.Gauge().Enabled());
    for (panel::VistrelControl* other : {&p.Alti, &p.Hori})
        EXPECT_TRUE(other->Visible()) << other->Gauge().GaugeName();
    EXPECT_EQ(dir.Read("Cockpits/Generic/gauges1/Asi.ini"), asi.substr(0, asi.size() / 2))
        << "the damaged file is never written over";
}

TEST_F(PanelLoad, TheSamplePanelDrawsEveryGauge) {
    d3d8::gl::UseGlDevices();
    if (!d3d8::gl::Available()) GTEST_SKIP() << d3d8::gl::UnavailableReason();
    CopySample();
    panel::ResetLoaderServices();
    panel::ResetServices();
    shell::G().Fmc.HasMaster = true;
    ASSERT_TRUE(Load()) << PrintToString(Log());
    for (const auto& s : ui.History()) ADD_FAILURE() << s.text;
    frmPanel& p = Panel();
    int shown = 0;
    for (panel::GaugeCollection* c : p.Collections())
        for (panel::PanelGauge g : *c) {
            if (!g.Visible()) continue;
            ++shown;
            // Inside the panel's design resolution.
            EXPECT_LE(g.Left() + g.Width(), 1024) << g.Name() << g.Index();
            EXPECT_LE(g.Top() + g.Height(), 768) << g.Name() << g.Index();
            if (UserVistrel* v = g.Vistrel()) {
                const d3d8::Image& image = VistrelRender::PresentedImage(*v);
                ASSERT_FALSE(image.empty()) << g.Name() << g.Index();
                bool lit = false;
                for (size_t i = 0; i + 3 < image.rgba.size() && !lit; i += 4)
                    lit = image.rgba[i] > 40 || image.rgba[i + 1] > 40 || image.rgba[i + 2] > 40;
                EXPECT_TRUE(lit) << g.Name() << g.Index() << " is blank";
            }
        }
    EXPECT_GE(shown, 60);
    // The flap detents follow the cockpit's flap file from the first load on.
    EXPECT_EQ(MaxFlapAngle(), 40);
    EXPECT_TRUE(Logged("Init panel"));
    for (const std::string& line : Log()) EXPECT_EQ(line.find(": "), std::string::npos) << line;
}

}  // namespace
