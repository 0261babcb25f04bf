// The set-ups: the aircraft and navigation 3D gauges from their definition files, the single
// 2D gauges and the controls bar from their .cfg records and the function list, the radios.

#include "InstrumentFixture.h"
#include "displays/instruments/ControlFunctions.h"
#include "panel/GaugeCfg.h"
#include "platform/agauge/AGauge.h"

namespace instrtest {
namespace {

// Writes small definition files into a scratch cockpit folder, runs the matching set-up on a panel
// window and reads the outcome back from the gauges, the shared state, the log and the message
// boxes. InitAcf and InitNav walk the gauges a test has put in the window's collections and read
// .ini files, while InitMisc and InitRadio take one 2D gauge and read its .cfg record. A test
// therefore writes its files and seeds old values first, then calls the set-up, then checks.
// Elements are reached through an ID chosen beforehand, so each ID call has to come before the
// property it is meant for.
class GaugeSetup : public InstrumentTest {
  protected:
    // The keys land straight after the [Panel] heading, so they have to end in a line break when
    // `more` opens another section.
    void GaugeFile(const std::string& name, const std::string& panelKeys,
                   const std::string& more = "") {
        dir.Write("Cockpits/Generic/gauges1/" + name + ".ini", "[Panel]\r\n" + panelKeys + more);
    }
    void Cfg(const std::string& name, const cfg::GaugeCfg& c) {
        dir.Write("Cockpits/Generic/gauges1/" + name + ".cfg", cfg::Encode(c));
    }
    // A single 2D gauge's record: 120 x 40 at (300, 20), one font, then the kind's own records.
    static cfg::GaugeCfg Single(std::vector<cfg::Record> tail, bool colours = true) {
        cfg::GaugeCfg c;
        c.layout = cfg::Layout::Single;
        c.head.shape = "Rounded";
        c.head.bmpFile = "";
        c.head.top = cfg::Num(300.0f);
        c.head.left = cfg::Num(20.0f);
        c.head.frame = cfg::Num(int16_t{1});
        c.head.frameSize = cfg::Num(1.0f);
        c.head.bevel = cfg::Num(int16_t{0});
        c.head.bevelSize = cfg::Num(0.0f);
        // Three different colours, so that a check can tell which record an element's colour was
        // taken from. Without them the optional fields stay absent, and a test can fill in just
        // the ones it needs.
        if (colours) {
            c.needleColor = cfg::Num(int32_t{0x00FFFF});
            c.stopColor = cfg::Num(int32_t{0x00FF00});
            c.nameColor = cfg::Num(int32_t{0x0000FF});
        }
        c.height = cfg::Num(40.0f);
        c.width = cfg::Num(120.0f);
        cfg::Font f;
        f.face = "Arial";
        f.size = cfg::Num(9.0f);
        c.fonts.blocks = {f};
        c.tail = std::move(tail);
        return c;
    }
    static cfg::Record Rec(const std::string& label, vb::Variant v) {
        return cfg::Record{label, std::move(v), {}};
    }
};

// A complete place: with any of the four keys left out, the set-up of that gauge can fail part of
// the way, as the next test but one shows for Width.
constexpr const char* kPlace = "Top=10\r\nLeft=20\r\nHeight=200\r\nWidth=150\r\n";

TEST_F(GaugeSetup, AircraftGaugePlaceSizeAndRenderTarget) {
    GaugeFile("Asi", std::string(kPlace) + "DirectionX=-1\r\n");
    GaugeFile("Alti", "Top=5\r\nLeft=6\r\nHeight=100\r\nWidth=120\r\n");
    UserVistrel& asi = Make(P().Asi, {.icons = 2});
    // Icon 1 on and icon 0 off must be set before InitAcf, which turns them into the readout flags
    // {1, 0} checked below.
    instruments::ShowIcon(asi, 1, true);
    instruments::ShowIcon(asi, 0, false);
    UserVistrel& alti = Make(P().Alti, {});
    P().colAcfGauges.Add(P().Asi);
    P().colAcfGauges.Add(P().Alti);
    // Taken before the set-up, so that the last checks compare the window with its own earlier
    // size and not with a fixed number.
    const float width = P().Width(), height = P().Height();
    instruments::InitAcf(P());
    panel::PanelGauge g(P().Asi);
    EXPECT_EQ(g.Top(), 10);
    EXPECT_EQ(g.Left(), 20);
    EXPECT_EQ(g.Height(), 200);
    EXPECT_EQ(g.Width(), 150);
    // The render width follows the longer side: a place 200 high and 150 wide gives 200, and the
    // altimeter's 100 by 120 gives 120.
    EXPECT_EQ(asi.RenderHeight(), 200);
    EXPECT_EQ(asi.RenderWidth(), 200);
    EXPECT_EQ(asi.ControlHeight(), 200);
    // DirectionY goes with DirectionX: -1 leaves Y at 0, while a missing DirectionX reads as 0 and
    // makes Y 1.
    EXPECT_EQ(asi.DirectionX(), -1);
    EXPECT_EQ(asi.DirectionY(), 0);
    EXPECT_EQ(panel::AsiReadoutFlags(), (std::array<int16_t, 2>{1, 0}));
    EXPECT_EQ(alti.RenderWidth(), 120);
    EXPECT_EQ(alti.DirectionX(), 0) << "no DirectionX";
    EXPECT_EQ(alti.DirectionY(), 1);
    EXPECT_EQ(P().Width(), width) << "no gauge resizes the panel window";
    EXPECT_EQ(P().Height(), height);
    EXPECT_TRUE(P().cntgauge.IsEmpty());
}

TEST_F(GaugeSetup, AFailingAircraftGaugeDoesNotStopTheOthers) {
    GaugeFile("Asi", "Top=10\r\nLeft=20\r\nHeight=200\r\n");  // no Width
    GaugeFile("Verti", kPlace);
    Make(P().Asi, {});
    Make(P().Alti, {});  // no file
    UserVistrel& verti = Make(P().Verti, {});
    UserVistrel& hori = Make(P().Hori, {});
    // Hori gets a complete file, so its render height of 0 can only come from being disabled. Make
    // enables the gauge, which is why it is switched off afterwards.
    GaugeFile("Hori", kPlace);
    hori.Enabled(false);
    // The two failing gauges go in first; Verti behind them proves that the loop carries on after
    // both kinds of failure, a missing key and a missing file.
    for (panel::VistrelControl* c : {&P().Asi, &P().Alti, &P().Verti, &P().Hori})
        P().colAcfGauges.Add(*c);
    instruments::InitAcf(P());
    panel::PanelGauge asi(P().Asi);
    EXPECT_EQ(asi.Top(), 10) << "set up as far as its file goes";
    EXPECT_NE(Log().find("Init Acf: Asi: "), std::string::npos) << Log();
    EXPECT_TRUE(Shown(dir.Native("Cockpits/Generic/gauges1/Alti.ini") + " not found"));
    EXPECT_EQ(verti.RenderHeight(), 200) << "the gauges after them are set up";
    EXPECT_EQ(hori.RenderHeight(), 0) << "a disabled gauge is left alone";
}

TEST_F(GaugeSetup, NavigationGaugesAndTheHsiTimeToGoMode) {
    // The caption must match in case: "TTG" turns the mode on and "ttg" does not. The order
    // matters too, since the second round starts with the mode at 1 and shows that InitNav also
    // puts it back to 0.
    const std::pair<const char*, int16_t> cases[] = {{"TTG", 1}, {"ttg", 0}, {"TAS", 0}};
    for (const auto& [caption, mode] : cases) {
        GaugeFile("HSInd", "Top=1\r\nLeft=2\r\nHeight=200\r\nWidth=100\r\nDirectionX=0\r\n",
                  std::string("[Caption2]\r\nCaption=") + caption + "\r\n");
        // Every round rewrites the same file, so the profile cache is emptied to keep InitNav from
        // being given the previous round's caption.
        win32::FlushPrivateProfileCache();
        UserVistrel& g = Make(P().HSInd, {});
        // Cleared because the collection outlives the round and would otherwise hold the same
        // gauge again.
        P().colNavGauges.Clear();
        P().colNavGauges.Add(P().HSInd);
        instruments::InitNav(P());
        EXPECT_EQ(instruments::TtgMode(), mode) << caption;
        EXPECT_EQ(g.RenderWidth(), 200);
        EXPECT_EQ(g.DirectionY(), 1);
    }
}

// --- the single 2D gauges ----------------------------------------------------------------------

TEST_F(GaugeSetup, CommonRecordsOfASingleGauge) {
    agauge::AGauge& a = P().ModeInd;
    Cfg("ModeInd", Single({Rec("TextColor: ", int32_t{0x00FFFF})}));
    instruments::InitMisc(a);
    EXPECT_EQ(a.FrameShape(), "Rounded");
    EXPECT_EQ(a.PixelTop(), 300);
    EXPECT_EQ(a.PixelLeft(), 20);
    EXPECT_EQ(a.PixelHeight(), 40);
    EXPECT_EQ(a.PixelWidth(), 120);
    a.NeedleID(0);
    EXPECT_EQ(a.NeedleColor(), 0x00FFFF);
    a.TicID(0);
    EXPECT_EQ(a.TicColor(), 0x00FFFF) << "the text colour comes last";
    a.TicID(1);
    EXPECT_EQ(a.TicColor(), S().Colors.Gauge);
    a.CaptionID(1);
    EXPECT_EQ(a.CaptionColor(), 0x0000FF) << "the name colour";
    a.FontID(0);
    EXPECT_EQ(a.FontSize(), 9);
    EXPECT_EQ(a.FrameColor(), S().Colors.FrameDay);
}

TEST_F(GaugeSetup, GearIndicatorWithoutColourRecords) {
    agauge::AGauge& a = P().GearInd;
    // Only the stop colour differs between the rounds: white is replaced by 0x00FF00, whereas
    // 0x123456 is kept as read.
    for (const auto& [before, after] : {std::pair{0xFFFFFF, 0x00FF00}, {0x123456, 0x123456}}) {
        // Built without the colour group so that the name colour stays absent while the needle and
        // stop colours are given one by one.
        cfg::GaugeCfg c = Single({}, false);
        c.needleColor = cfg::Num(int32_t{0xFFFFFF});
        c.stopColor = cfg::Num(int32_t{before});
        Cfg("GearInd", c);
        instruments::InitMisc(a);
        a.TicID(0);
        EXPECT_EQ(a.TicColor(), after) << before;
    }
}

TEST_F(GaugeSetup, LinearFlapIndicatorWithAndWithoutOverlap) {
    agauge::AGauge& a = P().FlapLin;
    Cfg("FlapLin",
        Single({Rec("2ndcolor: ", int32_t{0x00FF00}), Rec("TapeColor: ", int32_t{0xFF})}));
    instruments::InitMisc(a);
    a.CaptionID(5);
    EXPECT_EQ(a.CaptionColor(), 0x00FF00);
    a.TicID(1);
    EXPECT_EQ(a.TicColor(), 0xFF);
    a.TicID(3);
    EXPECT_EQ(a.TicColor(), 0x00FFFF) << "the needle colour";
    a.CaptionID(3);
    EXPECT_EQ(a.CaptionColor(), 0x0000FF) << "captions 1 to 4 take caption 0's";
    // The optional Overlap record pushes the two colours one place down the tail. The tape colour
    // changes from 0xFF to 0xFF00, so a value left over from the first set-up cannot pass for a
    // fresh one.
    Cfg("FlapLin", Single({Rec("Overlap: ", 0.3f), Rec("2ndcolor: ", int32_t{0x0000FF}),
                           Rec("TapeColor: ", int32_t{0xFF00})}));
    instruments::InitMisc(a);
    a.TicID(3);
    EXPECT_FLOAT_EQ(a.TicWidth(), 0.3f);
    a.TicID(1);
    EXPECT_EQ(a.TicColor(), 0xFF00);
}

TEST_F(GaugeSetup, TrimIndicatorAndGeneralAnnunciator) {
    agauge::AGauge& t = P().TrimInd;
    Cfg("TrimInd", Single({Rec("Outline: ", int16_t{0}), Rec("Invert: ", int16_t{1})}));
    instruments::InitMisc(t);
    EXPECT_FALSE(t.Outline());
    t.CaptionID(1);
    EXPECT_EQ(t.CaptionText(), "1");
    EXPECT_EQ(t.OutlineColor(), S().Lighting.Text);

    agauge::AGauge& g = P().GenAnn;
    Cfg("GenAnn", Single({Rec("Aircraft: ", std::string("B737 800"))}));
    instruments::InitMisc(g);
    g.CaptionID(0);
    EXPECT_EQ(g.CaptionText(), "B737 800");
    // Works out as 0.615825 - 1.31 - 0.05 = -0.744175 for this text.
    EXPECT_NEAR(g.CaptionX(), 7 * 0.087975 - 1.31 - 0.05, 1e-5);
    EXPECT_EQ(g.CaptionColor(), 0xFFFFFF);
}

// --- the controls bar and its function list ----------------------------------------------------

class ControlsBarSetup : public GaugeSetup {
  protected:
    // Box i of the bar becomes one tail record whose value is the function number, 0 for an empty
    // box. The default 760 by 100 is 7.6 times as wide as high and so counts as wide; exactly six
    // times, as in the 600 by 100 bars below, does not.
    void Bar(std::vector<double> functions, float width = 760, float height = 100) {
        std::vector<cfg::Record> boxes;
        for (size_t i = 0; i < functions.size(); ++i)
            boxes.push_back(Rec(cfg::ControlsBarLabel(static_cast<int>(i)), functions[i]));
        cfg::GaugeCfg c = Single(boxes);
        c.height = cfg::Num(height);
        c.width = cfg::Num(width);
        Cfg("Cntls", c);
    }
    // Each line holds a quoted name, the function number and a quoted slot, left empty when the
    // list itself binds the function to none.
    void FunctionList(const std::string& text) { dir.Write("txt/funlist.txt", text); }
    // Moves the bar's current caption as it reads, so a test that goes on with caption properties
    // has to choose its ID again.
    std::string Text(int16_t caption) {
        P().Cntls.CaptionID(caption);
        return P().Cntls.CaptionText();
    }
};

TEST_F(ControlsBarSetup, AWideBarGetsItsButtonGridAndBindings) {
    FunctionList(
        "\"Gear N\",1,\"\"\r\n\"NAV&LIGHTS\",7,\"\"\r\n\"&GEAR\",2,\"\"\r\n"
        "\"Strobes\",11,\"\"\r\n");
    std::vector<double> boxes(24, 0);
    boxes[0] = 1;
    boxes[5] = 7;
    boxes[6] = 2;
    boxes[7] = 11;
    boxes[9] = 11;   // the same function again
    boxes[10] = 99;  // not in the list
    Bar(boxes);
    agauge::AGauge& a = P().Cntls;
    // Seeds the caption of the box that gets the unlisted function 99; any write to it by the
    // set-up would show.
    a.CaptionID(10);
    a.Caption(vb::Variant(std::string("mine")));
    instruments::InitMisc(a);
    // Two captions for each of the 24 lamps: box i has its first line at i and its second at i +
    // 24.
    EXPECT_EQ(a.Captions(), 48);
    EXPECT_EQ(a.Tics(), 24);
    // Three rows to a column, so index 4 is 4 / 3 = column 1 and 4 % 3 = row 1. Its x is 2.06 -
    // 7.2 = -5.14, and the eight columns run from -7.2 to 7.22.
    a.CaptionID(4);  // column 1, row 1
    EXPECT_FLOAT_EQ(a.CaptionX(), 1 * 2.06f - 7.2f);
    EXPECT_FLOAT_EQ(a.CaptionY(), 0.12f);
    a.TicID(4);
    EXPECT_FLOAT_EQ(a.TicInnerRadius(), 1 * 2.06f - 2.05f);
    EXPECT_EQ(a.TicScaleID(), 1);
    EXPECT_EQ(Text(0), "Gear N");
    // The ampersand splits a name over the two lines: "NAV&LIGHTS" in box 5 fills captions 5 and
    // 29. With nothing before it, as in "&GEAR", the first line is blank and caption 30 holds the
    // word.
    EXPECT_EQ(Text(5), "NAV");
    EXPECT_EQ(Text(29), "LIGHTS");
    EXPECT_EQ(Text(6), "");
    EXPECT_EQ(Text(30), "GEAR");
    EXPECT_EQ(Text(7), "Strobes");
    EXPECT_EQ(Text(9), "Strobes");
    EXPECT_EQ(Text(10), "mine") << "an unlisted function leaves the caption";
    const auto& slots = instruments::Instruments().ControlSlotTable;
    EXPECT_EQ(slots[0].function, "1");
    EXPECT_EQ(slots[5].function, "7");
    EXPECT_EQ(slots[9].function, "11") << "a function bound twice ends on its later slot";
    EXPECT_EQ(slots[7].function, "") << "...and only that slot's row is written";
    EngineDefaults().AnnCapID(5);
    EXPECT_EQ(EngineDefaults().AnnCaptions(), "7");
    for (int16_t t = 0; t < 24; ++t) {
        a.TicID(t);
        EXPECT_EQ(a.TicColor(), S().Lighting.Off);
    }
    EXPECT_TRUE(instruments::IsControlFunction(11));
    // 99 stands in a box of the bar but not in the list, so a box alone does not make a number a
    // control function.
    EXPECT_FALSE(instruments::IsControlFunction(99));
}

TEST_F(ControlsBarSetup, ANarrowBarKeepsItsOwnLayout) {
    FunctionList("\"Gear N\",1,\"\"\r\n");
    Bar(std::vector<double>(25, 1), 600, 100);  // six times as wide: not wide
    agauge::AGauge& a = P().Cntls;
    a.CaptionID(3);
    // Read before the set-up, because the narrow bar is judged by its caption staying where the
    // design put it.
    const float x = a.CaptionX();
    instruments::InitMisc(a);
    a.CaptionID(3);
    EXPECT_FLOAT_EQ(a.CaptionX(), x);
    EXPECT_EQ(a.Tics(), 25);
    // The 25th box lies beyond the wide grid's 24, yet its function name still reaches its
    // caption.
    EXPECT_EQ(Text(24), "Gear N");
}

TEST_F(ControlsBarSetup, ARecordThatEndsAfterTheFontsChangesNoCaption) {
    // The list binds function 1 to slot 3, the very slot seeded with "8" below, so a binding
    // written in spite of the short record would be seen.
    FunctionList("\"Gear N\",1,\"3\"\r\n");
    Bar({});
    instruments::Instruments().ControlSlotTable[3].function = "8";
    agauge::AGauge& a = P().Cntls;
    instruments::InitMisc(a);
    EXPECT_EQ(instruments::Instruments().ControlSlotTable[3].function, "8") << "kept";
    a.TicID(0);
    // The lamps are still put out, so the missing boxes end only the work on captions and
    // bindings.
    EXPECT_EQ(a.TicColor(), S().Lighting.Off);
}

TEST_F(ControlsBarSetup, SlotsOutsideTheTableAreRefused) {
    // Functions 6 and 9 have no box on the bar, which leaves their slots to the list: 30 and -1
    // lie above and below the table. Function 1 has no slot in the list and gets slot 2 from its
    // box.
    FunctionList("\"Gear N\",1,\"\"\r\n\"Lights\",6,\"30\"\r\n\"Spare\",9,\"-1\"\r\n");
    std::vector<double> boxes(24, 0);
    boxes[2] = 1;
    Bar(boxes);
    instruments::InitMisc(P().Cntls);
    EXPECT_EQ(instruments::Instruments().ControlSlotTable[2].function, "1");
    // Both refused slots are gathered into a single log line, in the order of the list.
    EXPECT_NE(Log().find("Init Misc: Cntls: funlist.txt binds functions to slot 30, -1"),
              std::string::npos)
        << Log();
    P().Cntls.TicID(23);
    EXPECT_EQ(P().Cntls.TicColor(), S().Lighting.Off) << "the rest of the set-up is done";
}

TEST_F(ControlsBarSetup, ABarOfMoreLampsThanCaptionSlotsIsRefused) {
    FunctionList("\"Gear N\",1,\"\"\r\n");
    Bar(std::vector<double>(49, 1), 600, 100);
    agauge::AGauge& a = P().Cntls;
    // The gauge itself is given room enough: the second line of lamp 48 would be caption 48 + 24 =
    // 72, hence 73 captions. The refusal then has to come from the set-up's own limit of 48 lamps.
    a.Tics(49);
    a.Captions(73);
    instruments::InitMisc(a);
    EXPECT_NE(Log().find("Init Misc: Cntls: a controls bar of 49 lamps, more than 48"),
              std::string::npos)
        << Log();
}

// --- radios ------------------------------------------------------------------------------------

class RadioSetup : public GaugeSetup {
  protected:
    // One font block per font of the display (the markers have one, the others two).
    static cfg::GaugeCfg Radio(std::vector<cfg::Record> tail, int fonts = 2) {
        cfg::GaugeCfg c = Single(std::move(tail), false);
        c.layout = cfg::Layout::Radio;
        // Left absent, not empty as in a single gauge's record.
        c.head.bmpFile.reset();
        c.height = cfg::Num(60.0f);
        c.width = cfg::Num(148.0f);
        // The added font blocks are copies of the first one.
        c.fonts.blocks.resize(static_cast<size_t>(fonts), c.fonts.blocks[0]);
        return c;
    }
};

TEST_F(RadioSetup, OffsetSpreadsTheHalvesApart) {
    agauge::AGauge& r = P().NavCom(0);
    Cfg("NavCom1", Radio({Rec("Offset: ", 0.4f)}));
    // The places are read before the set-up because the offset is applied to the design's own
    // coordinates: the left half goes down by 0.4, the right half up by 0.4, and the middle stays.
    r.CaptionID(0);
    const float x0 = r.CaptionX();  // left half
    r.NeedleID(1);
    const float n1 = r.NeedleDigitalX();  // right half
    r.CaptionID(6);
    const float brand = r.CaptionX();  // the middle
    // Values other than the starting ones, so that 119 and 201 afterwards show a real reset.
    S().RadioMemory[9] = 130;
    S().RadioMemory[12] = 350;
    instruments::InitRadio(r);
    EXPECT_EQ(panel::RadioOffset(), 0);
    r.CaptionID(0);
    EXPECT_FLOAT_EQ(r.CaptionX(), x0 - 0.4f);
    r.NeedleID(1);
    EXPECT_FLOAT_EQ(r.NeedleDigitalX(), n1 + 0.4f);
    r.CaptionID(6);
    EXPECT_FLOAT_EQ(r.CaptionX(), brand);
    EXPECT_EQ(r.CaptionColor(), S().Lighting.Text);
    EXPECT_FLOAT_EQ(S().RadioMemory[9], 119) << "the stored standby values start again";
    EXPECT_FLOAT_EQ(S().RadioMemory[12], 201);
    EXPECT_FLOAT_EQ(r.PixelHeight(), 60) << "no digits-only record: the height as read";
}

// The ADF's standby frequency is the panel's own (the simulator gives none, the standby swap
// alone changes it): after the set-up its head shows the stored standby, 201 kHz, which a swap
// brings in, never 0.0; the other radios' standby needles are the frame's to write.
TEST_F(RadioSetup, TheAdfHeadShowsItsStoredStandby) {
    agauge::AGauge& adf = P().NavCom(3);
    adf.NeedleID(1);
    // Seeds the reading that must not remain; 201 can then only have been written by the set-up.
    adf.NeedleValue(vb::Variant(0.0));
    Cfg("NavCom4", Radio({Rec("Offset: ", 0.0f)}));
    instruments::InitRadio(adf);
    adf.NeedleID(1);
    EXPECT_NEAR(vb::CDbl(adf.NeedleValue()), 201, 1e-6);
    agauge::AGauge& com = P().NavCom(0);
    com.NeedleID(1);
    // A text, compared as text, shows that the set-up leaves this needle alone and does not even
    // rewrite it as a number.
    com.NeedleValue(vb::Variant(std::string("121.9")));
    Cfg("NavCom1", Radio({Rec("Offset: ", 0.0f)}));
    instruments::InitRadio(com);
    com.NeedleID(1);
    EXPECT_EQ(vb::CStr(com.NeedleValue()), "121.9");
}

TEST_F(RadioSetup, NegativeOffsetBringsACaptionBack) {
    agauge::AGauge& r = P().NavCom(0);
    r.CaptionID(0);
    r.CaptionX(-1);
    // Taking -5 from -1 would carry this left-half caption to 4, across the middle, so it ends at
    // -1 again.
    Cfg("NavCom1", Radio({Rec("Offset: ", -5.0f)}));
    instruments::InitRadio(r);
    r.CaptionID(0);
    EXPECT_FLOAT_EQ(r.CaptionX(), -1);
}

TEST_F(RadioSetup, DigitsOnlyLayoutExceptOnTheMarkersAndTheJetStack) {
    const std::vector<cfg::Record> tail = {
        Rec("Offset: ", 0.0f), Rec("DigitsOnly: ", int16_t{1}), Rec("DigitsColor: ", int32_t{0xFF}),
        Rec("LabelColor: ", int32_t{0xFFFFFF}), Rec("BrandColor: ", int32_t{0xFFFFFF})};
    // File names count from 1 and the radios from 0, so NavCom(7) reads NavCom8. The markers go
    // first, while the shared digits-only flag is still 0, and must leave it there although their
    // record asks for 1.
    Cfg("NavCom8", Radio(tail, 1));
    instruments::InitRadio(P().NavCom(7));
    EXPECT_EQ(S().RadioDigitsOnly, 0);
    EXPECT_EQ(P().NavCom(7).Captions(), 7);
    agauge::AGauge& r = P().NavCom(1);
    Cfg("NavCom2", Radio(tail));
    instruments::InitRadio(r);
    EXPECT_EQ(S().RadioDigitsOnly, 1);
    // The digits-only layout drops the captions altogether and moves the right-hand needle to a
    // fixed place, whatever the design had.
    EXPECT_EQ(r.Captions(), 0);
    r.NeedleID(1);
    EXPECT_FLOAT_EQ(r.NeedleDigitalX(), 2.7f);
    EXPECT_EQ(r.NeedleDigitalColor(), 0xFF);
    r.TicID(0);
    EXPECT_FLOAT_EQ(r.TicWidth(), 2.5f);
    EXPECT_EQ(Log().find("Init Radio"), std::string::npos) << Log();
    // A display that is not digits-only takes the height of its width.
    Cfg("NavCom1", Radio({Rec("Offset: ", 0.0f), Rec("DigitsOnly: ", int16_t{0})}));
    instruments::InitRadio(P().NavCom(0));
    EXPECT_NEAR(P().NavCom(0).PixelHeight(), 148 / 2.071823f, 0.07f);
}

}  // namespace
}  // namespace instrtest
