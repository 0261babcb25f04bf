// The digital engine readouts and the engine indicator and annunciator: their set-up from
// .cfg records (and the record the panel's writer makes of them again), and what each shows.

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "displays/engine/DigitalReadouts.h"
#include "displays/engine/EngineIndicators.h"
#include "displays/engine/EngineSetup.h"
#include "panel/GaugeRecords.h"

namespace {

using enginetest::Rec;

// A readout's record as the panel's writer lays it out.
cfg::GaugeCfg ReadoutRecord(std::vector<cfg::Record> tail) {
    // The top of 164.5 is fractional on purpose: tests compare it with PixelTop, so a set-up that
    // rounded this layout's position would show up.
    return enginetest::RecordOf(cfg::Layout::Digital, 164.5f, 528, 20, 52, std::move(tail),
                                "Rounded");
}
// Scalar has to stay last. Two tests depend on its place, one replacing tail[3] and the other
// dropping it with pop_back.
std::vector<cfg::Record> ReadoutTail(float box = 3.6f, float scalar = 1) {
    return {Rec("Color: ", 16777215), Rec("BColor: ", 0), Rec("Box: ", box),
            Rec("Scalar: ", scalar)};
}

// The older record of a readout: no picture line, a bare font size and font 1's after it.
std::string OlderReadout(const char* top, bool width, std::vector<cfg::Record> tail) {
    // The lines are written one by one because this layout differs from what ReadoutRecord
    // encodes. The top comes as text and is stored as a Double, so a case can give a fraction such
    // as 41.6.
    cfg::Writer w;
    w.Shape("Rectangle");
    w.Number("Top: ", vb::Variant(vb::CDbl(std::string(top))));
    // These five only fill their places in the record; no test that uses this helper checks what
    // becomes of them.
    for (const char* l : {"Left: ", "Frame: ", "Framesize: ", "Bevel: ", "Bevelsize: "})
        w.Number(l, vb::Variant(int16_t{1}));
    w.Number("Height: ", vb::Variant(20.0f));
    // Leaving the width out is a case of its own: the readout then takes its height of 20 as its
    // width.
    if (width) w.Number("Width: ", vb::Variant(60.0f));
    // This bare size ends up as font 0's, and the FontSize line after it as font 1's. The two
    // differ so that a mix-up would be seen.
    w.Number("WriteFonts: ", vb::Variant(10.0f));
    w.Number("FontSize: ", vb::Variant(6.0f));
    for (const cfg::Record& r : tail) w.Value(r.label, r.value);
    return w.Bytes();
}

// Gauge tics, captions and fonts are reached by selecting an ID first and then reading or writing
// the selected one. The helpers here do both steps, so they leave their own selection behind on
// the gauge.
class Readouts : public enginetest::EngineFolder {
  protected:
    // The record must be on disk before InitDigitals runs, since the set-up reads it from there.
    // Files are numbered from 1 and gauges from 0, so gauge 0 of dgN1 belongs to dgN11.cfg.
    agauge::AGauge& SetUpReadout(const std::string& name, const std::string& bytes) {
        WriteGaugeFile(name + "1.cfg", bytes);
        agauge::AGauge& g = controls.Make(name);
        engine::InitDigitals(g);
        return g;
    }
    // Returns the inner radius unless the outer one is asked for. Tic t stays selected afterwards.
    static float Tic(agauge::AGauge& g, int16_t t, bool outer = false) {
        g.TicID(t);
        return outer ? g.TicOuterRadius() : g.TicInnerRadius();
    }
    static std::string CaptionOf(agauge::AGauge& g, int16_t c) {
        g.CaptionID(c);
        return g.CaptionText();
    }
    static int32_t CaptionColour(agauge::AGauge& g, int16_t c) {
        g.CaptionID(c);
        return g.CaptionColor();
    }
};

// A scalar of 2 is used rather than the helper's 1, so that caption 2 proves the value came from
// the record and not from a fallback.
TEST_F(Readouts, EveryReadoutSavesWhatItWasSetUpFromAndReadsItBack) {
    for (const char* name : {"dgOQ", "dgHP", "dgHQ", "dgEGT", "dgFF", "dgOilP", "dgOilT", "dgVib",
                             "dgFU", "dgFT", "dgN1", "dgN2"}) {
        SCOPED_TRACE(name);
        const std::string seed = cfg::Encode(ReadoutRecord(ReadoutTail(3.6f, 2)));
        agauge::AGauge& g = SetUpReadout(name, seed);
        // This has to be read before the writer and the helpers below, which may move the caption
        // selection.
        EXPECT_EQ(g.CaptionID(), 0);
        // Comparing encoded bytes covers the order, the labels and the written form of the values
        // together, not only the numbers.
        const std::string saved = cfg::Encode(panel::GaugeRecord(g, 1, 1));
        EXPECT_EQ(saved, seed);
        EXPECT_FLOAT_EQ(g.PixelTop(), 164.5f);
        EXPECT_FLOAT_EQ(Tic(g, 0), 3.6f);
        // The box is given once and mirrored: 3.6 becomes the inner radius and -3.6 the outer one.
        EXPECT_FLOAT_EQ(Tic(g, 0, true), -3.6f);
        EXPECT_EQ(CaptionOf(g, 2), "2");
        // The scalar is kept in a caption painted in the gauge's back colour, so it does not stand
        // out on the readout.
        EXPECT_EQ(CaptionColour(g, 2), engine::GaugeBackColor());
    }
    EXPECT_EQ(ui.History().size(), 0u);
}

// Here the top is rounded, 41.6 to 42, where the newer layout keeps its 164.5.
TEST_F(Readouts, AnOlderRecordTakesAWholeTopAndMakesASquareReadout) {
    agauge::AGauge& g = SetUpReadout("dgN1", OlderReadout("41.6", false, ReadoutTail(-99)));
    EXPECT_FLOAT_EQ(g.PixelTop(), 42);
    EXPECT_FLOAT_EQ(g.PixelWidth(), 20);
    g.FontID(0);
    EXPECT_FLOAT_EQ(g.FontSize(), 10);
    g.FontID(1);
    EXPECT_FLOAT_EQ(g.FontSize(), 6);
    EXPECT_FLOAT_EQ(Tic(g, 0), -99);
    // A box of -99 is not mirrored. Both radii become -99, where the usual rule would have made
    // the outer one 99.
    EXPECT_FLOAT_EQ(Tic(g, 0, true), -99);
    // With a width line present, the 60 is used instead of the height, and an ordinary box of 0.8
    // is mirrored to -0.8 again.
    agauge::AGauge& wide = SetUpReadout("dgN2", OlderReadout("41.5", true, ReadoutTail(0.8f)));
    EXPECT_FLOAT_EQ(wide.PixelTop(), 42);  // halves to even
    EXPECT_FLOAT_EQ(wide.PixelWidth(), 60);
    EXPECT_FLOAT_EQ(Tic(wide, 0, true), -0.8f);
}

// Set-up is where a scalar that is text gets replaced by 1. The display routine does no such
// repair and raises a type mismatch when it finds text in caption 2.
TEST_F(Readouts, AScalarThatIsNoNumberIsOne) {
    for (vb::Variant bad : {vb::Variant(std::string("x")), vb::Variant(std::string(""))}) {
        std::vector<cfg::Record> tail = ReadoutTail();
        tail[3] = Rec("Scalar: ", bad);
        agauge::AGauge& g = SetUpReadout("dgFF", cfg::Encode(ReadoutRecord(tail)));
        EXPECT_EQ(CaptionOf(g, 2), "1");
    }
}

// SetUpReadout cannot be used here, because caption 2 must be given its text between making the
// gauge and setting it up. The 3 differs from the fallback of 1, so it can only survive if the
// set-up leaves the caption alone.
TEST_F(Readouts, ARecordEndingAfterTheBoxKeepsTheScalarCaption) {
    std::vector<cfg::Record> tail = ReadoutTail();
    // Drops the Scalar line, which leaves Box as the end of the record.
    tail.pop_back();
    WriteGaugeFile("dgVib1.cfg", cfg::Encode(ReadoutRecord(tail)));
    agauge::AGauge& g = controls.Make("dgVib");
    g.CaptionID(2);
    g.Caption(std::string("3"));
    engine::InitDigitals(g);
    EXPECT_EQ(CaptionOf(g, 2), "3");
    EXPECT_EQ(ui.History().size(), 0u);
}

// The three extra colours go to captions 0, 1 and 3 in that order. Caption 2 is passed over
// because it holds the scalar.
TEST_F(Readouts, LinesAfterTheScalarColourTheCaptions) {
    std::vector<cfg::Record> tail = ReadoutTail();
    for (int32_t c : {111, 222, 333}) tail.push_back(Rec("Color: ", c));
    agauge::AGauge& g = SetUpReadout("dgOilT", cfg::Encode(ReadoutRecord(tail)));
    EXPECT_EQ(CaptionColour(g, 0), 111);
    EXPECT_EQ(CaptionColour(g, 1), 222);
    EXPECT_EQ(CaptionColour(g, 3), 333);
}

// The first line has two fields only, so reading it fails. The frame colour is already applied by
// then, the file's "S" does not become the shape, and the error is logged with the gauge's name
// and index.
TEST_F(Readouts, AShortFirstLineStopsTheSetUpAfterTheFrameColour) {
    panel::State().Colors.FrameDay = 0x123456;
    agauge::AGauge& g = SetUpReadout("dgOQ", "\"S\",1\r\n\"Top: \",5\r\n");
    EXPECT_EQ(g.FrameColor(), 0x123456);
    EXPECT_EQ(g.FrameShape(), "Rectangle");
    EXPECT_TRUE(Logged("Init Dig: dgOQ(0): Invalid procedure call or argument"));
}

// A picture resolves inside the program folder only; one that is not there changes nothing.
TEST_F(Readouts, APictureOfTheRecordResolvesInsideTheProgramFolder) {
    dir.Write("GBmp/dial.bmp", "BM");
    dir.Write("outside.bmp", "BM");
    // A leading backslash still counts from the program folder. The last case is an absolute path
    // with forward slashes, and the one before it enters GBmp and then climbs out again.
    const struct {
        const char* name;
        bool taken;
    } cases[] = {{"GBmp\\dial.bmp", true},   {"\\GBmp\\dial.bmp", true}, {"GBmp\\none.bmp", false},
                 {"..\\outside.bmp", false}, {"GBmp\\..\\..\\x", false}, {"/etc/passwd", false}};
    for (const auto& c : cases) {
        cfg::GaugeCfg r = ReadoutRecord(ReadoutTail());
        r.head.bmpFile = c.name;
        agauge::AGauge& g = SetUpReadout("dgFT", cfg::Encode(r));
        EXPECT_EQ(!g.BackPicture().empty(), c.taken) << c.name;
        // The title keeps the name just as the record spelt it, leading backslash included, not
        // the resolved path.
        EXPECT_EQ(g.OutlineTitle(), c.taken ? c.name : "") << c.name;
        // A refused picture must not end the set-up: the position is applied whether or not the
        // picture was taken.
        EXPECT_FLOAT_EQ(g.PixelTop(), 164.5f);
    }
}

struct ShowCase {
    const char* name;
    float value;
    float scalar;
    const char* shown;
};

// Each readout its engine's own value (engine 2 here); the hydraulic readouts their engine's
// hydraulic pressure and quantity.
TEST_F(Readouts, EachKindShowsItsEnginesValueScaledAndRounded) {
    panel::PanelState& s = panel::State();
    // The whole-number readouts fit adding a half and dropping the fraction: 42.5 gives 43, -3.7
    // gives -3, and 50.2 times a scalar of 2 is 100.4, giving 100. A negative EGT shows as 0,
    // while fuel flow keeps two decimals, so 1234.567 becomes 1234.57.
    const ShowCase cases[] = {
        {"dgOQ", 12.25f, 1, "12.25"},      {"dgHP", 2950.5f, 1, "2950.5"},
        {"dgHQ", 3.5f, 1, "3.5"},          {"dgEGT", -12, 1, "0"},
        {"dgFF", 1234.567f, 1, "1234.57"}, {"dgOilP", 42.5f, 1, "43"},
        {"dgOilT", -3.7f, 1, "-3"},        {"dgVib", 1.25f, 2, "2.5"},
        {"dgFU", 40000.4f, 1, "40000"},    {"dgFT", -21.6f, 1, "-21"},
        {"dgN1", 50.2f, 2, "100"},         {"dgN2", 95.5f, 1, "96"},
    };
    // The state arrays count engines from 1, so element 2 here matches the index 1 passed to
    // RunReadoutKind below.
    s.EngOilQuantity[2] = 12.25f;
    s.EngHydPressure[2] = 2950.5f;
    s.EngHydQuantity[2] = 3.5f;
    s.EngEGT[2] = -12;
    s.EngFuelFlow[2] = 1234.567f;
    s.EngOilPressure[2] = 42.5f;
    s.EngOilTemp[2] = -3.7f;
    s.EngVibration[2] = 1.25f;
    s.EngFuelUsed[2] = 40000.4f;
    // Fuel temperature is one value for the whole aircraft, so it has no engine index.
    s.FuelTemperature = -21.6f;
    s.EngRPM1[2] = 50.2f;
    s.EngRPM2[2] = 95.5f;
    for (const ShowCase& c : cases) {
        agauge::AGauge& g = controls.Make(c.name, 1);
        g.CaptionID(2);
        // The scalar is read from caption 2 during the run, so it has to be in place first. No
        // record is loaded in this test.
        g.Caption(vb::Variant(c.scalar));
        engine::RunReadoutKind(*engine::FindReadoutKind(c.name), g, 1);
        EXPECT_EQ(CaptionOf(g, 0), c.shown) << c.name;
    }
}

TEST_F(Readouts, TheNumberAndBoxFollowThePanelPower) {
    for (int16_t battery : {0, 1}) {
        panel::State().BatterySwitch = battery;
        const int32_t colour = battery ? engine::kWhite : engine::kBlack;
        for (const char* name : {"dgN1", "dgEGT", "dgOilP"}) {
            agauge::AGauge& g = controls.Make(name);
            g.TicID(0);
            // Grey is neither of the two power colours, so a box the routine leaves alone can be
            // told from one it paints.
            g.TicColor(0x808080);
            engine::RunReadoutKind(*engine::FindReadoutKind(name), g, 0);
            EXPECT_EQ(CaptionColour(g, 0), colour) << name;
            g.TicID(0);
            // The EGT readout's box keeps its colour.
            EXPECT_EQ(g.TicColor(), std::string(name) == "dgEGT" ? 0x808080 : colour) << name;
            // A newly made gauge supplies the expected frame colour, which shows that the power
            // state does not reach the frame.
            EXPECT_EQ(g.FrameColor(), controls.Make(name).FrameColor()) << name;
        }
    }
}

// The display routine passes errors on to its caller instead of hiding them: text as a scalar is a
// type mismatch, and index 4, a fifth engine, is a subscript out of range.
TEST_F(Readouts, ScalarsAndEnginesThatAreNoneRaiseTheRoutinesError) {
    agauge::AGauge& g = controls.Make("dgFF");
    g.CaptionID(2);
    g.Caption(std::string("x"));
    EXPECT_EQ(enginetest::ErrorOf(
                  [&] { engine::RunReadoutKind(*engine::FindReadoutKind("dgFF"), g, 0); }),
              vb::err::TypeMismatch);
    agauge::AGauge& n2 = controls.Make("dgN2");
    EXPECT_EQ(enginetest::ErrorOf(
                  [&] { engine::RunReadoutKind(*engine::FindReadoutKind("dgN2"), n2, 4); }),
              vb::err::SubscriptOutOfRange);
}

// --- the engine indicator and annunciator ----------------------------------------------------

// An indicator's record: the head, the size and the two bare font sizes it keeps.
std::string IndicatorFile() {
    cfg::GaugeCfg c = enginetest::RecordOf(cfg::Layout::EngineIndicator, 188, 524, 36, 58, {});
    // With the font blocks emptied, the two sizes set below are what the record holds about fonts.
    c.fonts.blocks.clear();
    c.fonts.size0 = cfg::Num(8.0f);
    c.fonts.size1 = cfg::Num(6.5f);
    return cfg::Encode(c);
}

// InitEng alone must give back the same record for both gauges. InitEngIndicators is checked on
// the second gauge of each kind, where it also writes the row captions.
TEST_F(Readouts, TheIndicatorsSetUpFromTheirRecordsAndSaveThemAgain) {
    for (const char* name : {"EngInd", "EngAnn"}) {
        SCOPED_TRACE(name);
        WriteGaugeFile(std::string(name) + "1.cfg", IndicatorFile());
        agauge::AGauge& g = controls.Make(name);
        engine::InitEng(g);
        EXPECT_EQ(cfg::Encode(panel::GaugeRecord(g, 1, 1)), IndicatorFile());
        g.FontID(1);
        EXPECT_FLOAT_EQ(g.FontSize(), 6.5f);
    }
    agauge::AGauge& ind = controls.Make("EngInd", 1);
    WriteGaugeFile("EngInd2.cfg", IndicatorFile());
    engine::InitEngIndicators(ind);
    EXPECT_EQ(CaptionOf(ind, 0), "Starter");
    EXPECT_EQ(CaptionOf(ind, 1), "Anti-Ice");
    EXPECT_EQ(CaptionOf(ind, 2), "Tank Sel");
    agauge::AGauge& ann = controls.Make("EngAnn", 1);
    WriteGaugeFile("EngAnn2.cfg", IndicatorFile());
    // Starts from black, so the grey expected below can only come from the set-up.
    ann.SetBackColor(0);
    engine::InitEngIndicators(ann);
    EXPECT_EQ(ann.BackColor(), engine::kGrey);
    EXPECT_EQ(CaptionOf(ann, 0), "STARTER");
    EXPECT_EQ(ui.History().size(), 0u);
}

TEST_F(Readouts, AnIndicatorWithAShortFirstLineIsReported) {
    WriteGaugeFile("EngInd1.cfg", "\"Sh\"\r\n");
    agauge::AGauge& g = controls.Make("EngInd");
    engine::InitEng(g);
    EXPECT_TRUE(Logged("Init EngInd: EngInd(0): Invalid procedure call or argument"));
}

// The colour of -1 is also painted on the tic before each run, so a case that expects -1 checks
// that the routine left the row alone.
struct RowCase {
    int16_t engineType;
    int16_t magneto;
    int32_t colour;  // -1: unchanged
    const char* text;
};

TEST_F(Readouts, TheIndicatorsFirstRowShowsMagnetosOrStarter) {
    const int32_t off = panel::State().Lighting.Off, amber = panel::State().Lighting.Amber;
    // Engine type 0 reads the magneto value as a switch position and type 1 reads it as starter or
    // generator. A position outside the known ones, or engine type 2, changes neither colour nor
    // text.
    const RowCase cases[] = {
        {0, 0, off, "Mag Off"},
        {0, 1, amber, "Mag Right"},
        {0, 2, amber, "Mag Left"},
        {0, 3, amber, "Mag Both"},
        {0, 4, engine::kRed, "Mag Start"},
        {0, 5, -1, "was"},
        {1, 0, off, "Start Off"},
        {1, 1, engine::kRed, "Start On"},
        {1, 2, engine::kGreen, "Generator"},
        {2, 3, -1, "was"},
    };
    for (const RowCase& c : cases) {
        agauge::AGauge& g = controls.Make("EngInd");
        g.TicID(0);
        g.TicColor(-1);
        g.CaptionID(0);
        g.Caption(std::string("was"));
        panel::State().EngineType = c.engineType;
        panel::State().FieldGood[3] = true;  // the frame's
        // Gauge index 0 is engine 1, hence element 1.
        panel::State().EngMagneto[1] = c.magneto;
        engine::ShowEngineIndicator(g, 0);
        g.TicID(0);
        EXPECT_EQ(g.TicColor(), c.colour) << c.engineType << " " << c.magneto;
        EXPECT_EQ(CaptionOf(g, 0), c.text);
    }
}

TEST_F(Readouts, TheIndicatorsOtherRowsShowAntiIceAndTheTank) {
    panel::PanelState& s = panel::State();
    const int32_t off = s.Lighting.Off, amber = s.Lighting.Amber;
    // Any carburettor heat other than 0 lights the anti-ice row, as -1 and 5 show. Selector 0
    // leaves the tank row as it was, and 7 shows Disabled.
    const struct {
        int engine;  // number
        int16_t carbHeat, selector;
        int32_t antiIce, tank;
        const char* text;
    } cases[] = {
        {1, 0, 3, off, amber, "L-Main"},   {1, -1, 1, amber, off, "Tank Off"},
        {2, 5, 7, amber, off, "Disabled"}, {2, 0, 0, off, -1, "was"},
        {3, 0, 2, off, off, "Disabled"},   {4, 0, 4, off, off, "Disabled"},
        {1, 0, 5, off, amber, "R-Aux"},
    };
    for (const auto& c : cases) {
        agauge::AGauge& g = controls.Make("EngInd", static_cast<int16_t>(c.engine - 1));
        g.TicID(2);
        g.TicColor(-1);
        g.CaptionID(2);
        g.Caption(std::string("was"));
        s.EngCarbHeat[static_cast<size_t>(c.engine)] = c.carbHeat;
        // Both selectors are cleared so that a case does not inherit the one before it. Engines 3
        // and 4 have no selector set here and must show Disabled whatever the table lists.
        s.FuelSelector[1] = s.FuelSelector[2] = 0;
        if (c.engine <= 2) s.FuelSelector[static_cast<size_t>(c.engine)] = c.selector;
        engine::ShowEngineIndicator(g, c.engine - 1);
        g.TicID(1);
        EXPECT_EQ(g.TicColor(), c.antiIce) << c.engine;
        g.TicID(2);
        EXPECT_EQ(g.TicColor(), c.tank) << c.engine;
        EXPECT_EQ(CaptionOf(g, 2), c.text) << c.engine;
        EXPECT_EQ(CaptionOf(g, 1), "1");  // the design's; its set-up writes "Anti-Ice"
    }
}

TEST_F(Readouts, TheAnnunciatorLightsTheStarterAndLowOilLamps) {
    panel::PanelState& s = panel::State();
    s.Colors.Gauge = 0x112233;
    // The oil limit is exclusive: 4.9 lights the lamp and 5 does not. With the starter value at 0
    // the lamp stays dark even at zero pressure.
    const struct {
        int16_t starter;
        float oil;
        bool lamp0, lamp2;
    } cases[] = {{1, 4.9f, true, true}, {1, 5, true, false}, {0, 0, false, false}};
    for (const auto& c : cases) {
        agauge::AGauge& g = controls.Make("EngAnn", 1);
        s.EngMagneto[2] = c.starter;
        s.EngOilPressure[2] = c.oil;
        engine::ShowEngineAnnunciator(g, 1);
        const bool lit[3] = {c.lamp0, false, c.lamp2};
        for (int16_t n = 0; n < 3; ++n) {
            g.TicID(n);
            // An unlit lamp has its tic and its caption both in the gauge colour, so the text
            // disappears; a lit one is black on yellow.
            EXPECT_EQ(g.TicColor(), lit[n] ? engine::kYellow : 0x112233) << n;
            EXPECT_EQ(CaptionColour(g, n), lit[n] ? engine::kBlack : 0x112233) << n;
        }
        EXPECT_EQ(CaptionOf(g, 3), "VALVE");  // no text is written
    }
}

}  // namespace
