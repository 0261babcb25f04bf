// The engine tapes' looks (the fourteen presets and their layouts), the oil tapes' settings
// readers, the tape set-up from a .cfg record, and the record the panel's gauge writer makes
// of a tape that was set up: written again, read again, the same bytes.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "displays/engine/EngineState.h"
#include "displays/engine/TapePresets.h"
#include "displays/engine/TapeSetup.h"
#include "panel/GaugeRecords.h"

namespace {

using engine::TapePreset;
using enginetest::Controls;

// Every element of a tape as text, to compare two controls whole.
std::string Dump(const agauge::AGauge& g) {
    // The stream keeps its default six significant digits, so floats that differ beyond that give
    // the same text. Fonts are not written out either, so a font change alone leaves two dumps
    // equal. The z-order stamp is included, so a control brought to the front differs from one
    // that was not.
    std::ostringstream o;
    o << g.PixelHeight() << "x" << g.PixelWidth() << " z" << g.ZOrderStamp() << "\n";
    for (const agauge::Tic& t : g.TicList())
        o << "T " << t.InnerRadius << " " << t.OuterRadius << " " << t.Width << " " << t.Color
          << " " << t.FloatOffset << " " << t.ScaleID << " " << t.Style << " " << t.StartValue
          << "\n";
    for (const agauge::Scale& s : g.ScaleList())
        o << "S " << s.OriginX << " " << s.StartAngle << " " << s.StopAngle << "\n";
    for (const agauge::Caption& c : g.CaptionList())
        o << "C " << vb::CStr(c.Text) << " " << c.Color << " " << c.X << " " << c.Y << " "
          << c.FontID << "\n";
    return o.str();
}

// Tic properties act on the tic selected by TicID, and that selection stays after the helper
// returns. Some tests use this: after TicColour(g, 3), a plain g.TicStartValue() reads tic 3.
// Putting another tic helper between the two would change what is read.
float TicInner(agauge::AGauge& g, int16_t t) {
    g.TicID(t);
    return g.TicInnerRadius();
}
float TicOuter(agauge::AGauge& g, int16_t t) {
    g.TicID(t);
    return g.TicOuterRadius();
}
int32_t TicColour(agauge::AGauge& g, int16_t t) {
    g.TicID(t);
    return g.TicColor();
}
// This moves the selected scale in the same way, so a test that goes on to read other properties
// of a certain scale has to select it again.
float ScaleX(agauge::AGauge& g, int16_t s) {
    g.ScaleID(s);
    return g.ScaleOriginX();
}
// The selected caption changes here too; select the wanted caption again before writing to the
// control directly.
std::string CaptionOf(agauge::AGauge& g, int16_t c) {
    g.CaptionID(c);
    return g.CaptionText();
}
int32_t CaptionColour(agauge::AGauge& g, int16_t c) {
    g.CaptionID(c);
    return g.CaptionColor();
}

// --- presets ----------------------------------------------------------------------------------

struct PresetCase {
    // The expected look of one preset, checked in both layouts. Apart from the origin of scale 0,
    // which has one value per layout, the numbers must hold for the standard and the mirrored
    // layout alike.
    TapePreset preset;
    const char* tape;
    float height;  // 0: the preset sets none
    float width;
    const char* family;
    float tic0Inner, tic0Outer;
    float scale0Standard, scale0Mirrored;
    bool oil;         // the oil presets mirror every layout and bring the control to the front
    // NAN stands for "not checked"; the oil rows leave the field out and so get it by default. The
    // engine rows give it because it is the upper end of their scale.
    float top = NAN;  // tic 18's outer end
};

// The EPR rows have height 0, so their check is that the height set beforehand survives. A row
// whose two scale origins are equal, such as Set747N1Type with -0.05 twice, expects scale 0 to
// stay put when mirrored.
const PresetCase kPresets[] = {
    {TapePreset::Set747EPRType, "tpEPR", 0, 49, "747", -4.8f, 2.4f, 0, 0, false, 2.41f},
    {TapePreset::Set747N1Type, "tpN1", 145, 49, "747", -3.47f, 2.08f, -0.05f, -0.05f, false, 2.08f},
    {TapePreset::SetF100EPRType, "tpEPR", 0, 65, "F100", -3.76f, -3.76f, -0.21f, 0.21f, false,
     2.99864f},
    {TapePreset::SetF100N1Type, "tpN1", 185, 55, "F100", -4.1f, -4.1f, 0, 0, false, 3.30096f},
    {TapePreset::Set747OilTType, "tpOilT", 137, 97, "747", -1.5f, 1.5f, 1.21f, -1.27f, true},
    {TapePreset::Set747OilPType, "tpOilP", 137, 97, "747", -1.5f, 1.5f, 1.21f, -1.27f, true},
    {TapePreset::Set737OilTType, "tpOilT", 137, 97, "737", -1.7f, 1.7f, 1.21f, -1.27f, true},
    {TapePreset::Set737OilPType, "tpOilP", 137, 97, "737", -1.7f, 1.7f, 1.21f, -1.27f, true},
    {TapePreset::Set737OilQType, "tpOilQ", 137, 97, "737", -1.7f, 1.7f, 1.21f, -1.27f, true},
    {TapePreset::Set737VibType, "tpVib", 137, 97, "737", -1.7f, 1.7f, 1.21f, -1.27f, true},
    {TapePreset::SetF100OilTType, "tpOilT", 177, 57, "F100", -3.74f, 2.94f, 1.13f, -1.21f, true},
    {TapePreset::SetF100OilPType, "tpOilP", 177, 57, "F100", -3.74f, 2.94f, 1.13f, -1.21f, true},
    {TapePreset::SetF100OilQ, "tpOilQ", 177, 57, "F100", -3.74f, 2.94f, 1.13f, -1.21f, true},
    {TapePreset::SetF100VibType, "tpVib", 177, 57, "F100", -3.74f, 2.94f, 1.13f, -1.21f, true},
};

// Deriving from both bases gives each table row the engine fixture's set-up as well as its own
// parameter, so every preset is reported as a separate test.
class Preset : public enginetest::EngineTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(Preset, BuildsItsLookInEitherLayout) {
    const PresetCase& c = GetParam();
    for (int16_t layout : {0, 1}) {
        // Each layout gets new controls. A preset leaves alone what it does not name, so a control
        // used for layout 0 could carry values over into the layout 1 checks.
        Controls controls;
        agauge::AGauge& g = controls.Make(c.tape);
        // 100 is none of the heights in the table, so a preset that sets no height is told apart
        // from one that does.
        g.SetPixelHeight(100);
        const int32_t z = g.ZOrderStamp();
        engine::ApplyPreset(c.preset, g, layout);
        SCOPED_TRACE(std::string(engine::PresetName(c.preset)) + " layout " +
                     std::to_string(layout));
        EXPECT_FLOAT_EQ(g.PixelHeight(), c.height == 0 ? 100 : c.height);
        EXPECT_FLOAT_EQ(g.PixelWidth(), c.width);
        EXPECT_EQ(CaptionOf(g, 1), c.family);
        EXPECT_FLOAT_EQ(TicInner(g, 0), c.tic0Inner);
        EXPECT_FLOAT_EQ(TicOuter(g, 0), c.tic0Outer);
        EXPECT_FLOAT_EQ(ScaleX(g, 0), layout == 1 ? c.scale0Mirrored : c.scale0Standard);
        // Comparing two truth values checks both directions: the stamp must change for an oil
        // preset in layout 1, and must stay the same for oil presets in layout 0 and for the
        // engine presets in either layout.
        EXPECT_EQ(g.ZOrderStamp() != z, c.oil && layout == 1);
        // NaN compares unequal to everything, itself included, so the marker has to be tested with
        // isnan and not with ==.
        if (!std::isnan(c.top)) {
            EXPECT_NEAR(TicOuter(g, 18), c.top, 1e-5);
        }
        if (c.oil) {
            // The pointer's scale turns with the layout.
            g.ScaleID(2);
            EXPECT_FLOAT_EQ(g.ScaleStartAngle(), layout == 1 ? 270 : 90);
            EXPECT_EQ(g.ScaleOriginX() < 0, layout == 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tapes, Preset, ::testing::ValuesIn(kPresets),
                         [](const ::testing::TestParamInfo<PresetCase>& i) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits and underscores, so two presets sharing a name, or a name
                             // with a space in it, would stop the suite from being set up.
                             return std::string(engine::PresetName(i.param.preset));
                         });

class Presets : public enginetest::EngineTest {};

TEST_F(Presets, EveryLayoutCodeButOneIsTheStandardLayout) {
    const std::pair<TapePreset, const char*> presets[] = {{TapePreset::SetF100EPRType, "tpEPR"},
                                                          {TapePreset::Set737OilPType, "tpOilP"},
                                                          {TapePreset::SetF100VibType, "tpVib"}};
    for (const auto& [p, tape] : presets) {
        Controls controls;
        agauge::AGauge& standard = controls.Make(tape);
        engine::ApplyPreset(p, standard, 0);
        // Code 1 alone selects the mirrored layout. -1 is included because it is how Visual Basic
        // stores True: a test for "not zero" in the preset would wrongly mirror it.
        for (int16_t code : {2, -1, 3}) {
            agauge::AGauge& other = controls.Make(tape);
            engine::ApplyPreset(p, other, code);
            EXPECT_EQ(Dump(other), Dump(standard)) << engine::PresetName(p) << " " << code;
        }
    }
}

TEST_F(Presets, APresetLeavesWhatItsTableDoesNotName) {
    Controls controls;
    agauge::AGauge& g = controls.Make("tpVib");
    engine::ApplyPreset(TapePreset::Set737VibType, g, 0);
    // The second preset goes onto the same control without a reset between them. Tic 15 must still
    // have inner radius 1.65 and the back colour afterwards, so the look of a control can depend
    // on the presets applied to it earlier.
    engine::ApplyPreset(TapePreset::Set747OilPType, g, 0);
    EXPECT_FLOAT_EQ(TicInner(g, 15), 1.65f);
    EXPECT_EQ(TicColour(g, 15), engine::GaugeBackColor());
    // The EPR and N1 presets set the numerals 5 to 10, never caption 4.
    agauge::AGauge& n1 = controls.Make("tpN1");
    n1.CaptionID(4);
    // 0.5 is a marker that differs from the -0.95 the numerals get in layout 1, so a preset that
    // also wrote caption 4 would be noticed.
    n1.CaptionX(0.5f);
    engine::ApplyPreset(TapePreset::SetF100N1Type, n1, 1);
    // The selection is made again because applying a preset may have moved it.
    n1.CaptionID(4);
    EXPECT_FLOAT_EQ(n1.CaptionX(), 0.5f);
    for (int16_t c = 5; c <= 10; ++c) {
        n1.CaptionID(c);
        EXPECT_FLOAT_EQ(n1.CaptionX(), -0.95f);
    }
}

TEST_F(Presets, OnlyTheOilQuantityAndF100OilPresetsWriteTheReadout) {
    Controls controls;
    agauge::AGauge& q = controls.Make("tpOilQ");
    q.CaptionID(0);
    // The "x" marks the readout as untouched. The first preset must replace it with "0", and the
    // second, applied to the same control, must replace that with "120".
    q.Caption(std::string("x"));
    engine::ApplyPreset(TapePreset::Set737OilQType, q, 0);
    EXPECT_EQ(CaptionOf(q, 0), "0");
    engine::ApplyPreset(TapePreset::SetF100OilQ, q, 0);
    EXPECT_EQ(CaptionOf(q, 0), "120");
    EXPECT_EQ(CaptionColour(q, 0), engine::kAmber);
    agauge::AGauge& t = controls.Make("tpOilT");
    t.CaptionID(0);
    t.Caption(std::string("x"));
    engine::ApplyPreset(TapePreset::Set747OilTType, t, 1);
    EXPECT_EQ(CaptionOf(t, 0), "x");
}

// --- records ---------------------------------------------------------------------------------

using enginetest::Rec;

// A tape's record as the panel's writer lays it out.
std::string TapeFile(std::vector<cfg::Record> tail, bool width = true) {
    // Height 140 and width 48 are deliberately different from the sizes in kPresets, so the tests
    // can tell a stored size from a preset's. With width false the record has no width at all,
    // which is not the same as a width of zero.
    return cfg::Encode(enginetest::RecordOf(cfg::Layout::Tape, 20, 532, 140,
                                            width ? std::optional<float>(48) : std::nullopt,
                                            std::move(tail)));
}

std::vector<cfg::Record> EprTail(int16_t layout, int16_t f100, float max, float amber, float red,
                                 int16_t numeral = 1) {
    // The order matters, since readers and tests go by position: index 3 is the scale maximum, 4
    // and 5 the amber and red values, 7 the numeral flag, 9 to 11 the scale, tape and amber
    // colours, 12 the amber flag. Inserting a record shifts these indexes in the tests below.
    return {
        Rec("RType: ", layout),          Rec("F100: ", f100),        Rec("ScaleMin: ", int16_t{0}),
        Rec("ScaleMax: ", max),          Rec("AmberValue: ", amber), Rec("RedValue: ", red),
        Rec("NumeralColor: ", 16777215), Rec("Numeral: ", numeral),  Rec("Scalar: ", 1.0f),
        Rec("ScaleColor: ", 16777215),   Rec("TapeColor: ", 65280),  Rec("AmberColor: ", 33023),
        Rec("Amber: ", int16_t{1}),      Rec("RedColor: ", 255),     Rec("Red: ", int16_t{1})};
}

std::vector<cfg::Record> OilTail(int16_t layout, int16_t type, float max, float amber, float red,
                                 int16_t numeral = 1) {
    // The first 13 records have the same positions as in EprTail, with the oil family at index 1
    // in place of the F100 flag. The round trip can therefore check both kinds of tape with one
    // set of indexes.
    std::vector<cfg::Record> t = {
        Rec("RType: ", layout),          Rec("Type: ", type),        Rec("ScaleMin: ", int16_t{0}),
        Rec("ScaleMax: ", max),          Rec("AmberValue: ", amber), Rec("RedValue: ", red),
        Rec("NumeralColor: ", 16777215), Rec("Numeral: ", numeral),  Rec("Scalar: ", 1.0f),
        Rec("ScaleColor: ", 16777215),   Rec("TapeColor: ", 65280),  Rec("AmberColor: ", 33023),
        Rec("Amber: ", int16_t{1})};
    // Type 2 is the 737 family, the one whose record has its own red colour and flag. Its tail has
    // 15 records instead of 13, and whatever a test appends comes after them.
    if (type == 2) {
        t.push_back(Rec("RedColor: ", 255));
        t.push_back(Rec("Red: ", int16_t{1}));
    }
    return t;
}

class Tapes : public enginetest::EngineFolder {
  protected:
    agauge::AGauge& SetUpTape(const std::string& name, const std::string& bytes) {
        // The number in the file name is the control's index plus one: control 0 of "tpN2" is read
        // from "tpN21.cfg", and control 0 of "tpN1" from "tpN11.cfg". The file has to be in place
        // before InitTapes looks for it.
        WriteGaugeFile(name + "1.cfg", bytes);
        agauge::AGauge& g = controls.Make(name);
        engine::InitTapes(g);
        return g;
    }
    // The result has the same form as the bytes SetUpTape takes, so a saved tape can be fed
    // straight back in.
    std::string Saved(agauge::AGauge& g) { return cfg::Encode(panel::GaugeRecord(g, 1, 1)); }
};

TEST_F(Tapes, The747EprAmberMarkSitsAtItsValueOfTheScale) {
    agauge::AGauge& g = SetUpTape("tpEPR", TapeFile(EprTail(0, 0, 1.7f, 1.5f, 1.6f)));
    // The 747 EPR scale runs from -4.8 to 2.41, a span of 7.21. Amber 1.5 on a maximum of 1.7 lies
    // at -4.8 + 7.21 * 1.5 / 1.7 = 1.5618, and the mark's outer end is 0.07 further on.
    EXPECT_NEAR(TicInner(g, 3), 1.5618, 1e-4);
    EXPECT_NEAR(TicOuter(g, 3), 1.6318, 1e-4);
    g.CaptionID(4);
    EXPECT_FLOAT_EQ(vb::CSng(g.Caption()), 1.6f);
    g.TicID(3);
    EXPECT_EQ(g.TicStartValue(), 0);  // "Amber: " 1
    // The stored size wins over the preset's.
    EXPECT_FLOAT_EQ(g.PixelHeight(), 140);
    EXPECT_FLOAT_EQ(g.PixelWidth(), 48);
    EXPECT_EQ(ui.History().size(), 0u);
}

TEST_F(Tapes, OnlyFamilyOneChoosesTheF100LookOfAnEngineTape) {
    agauge::AGauge& f100 = SetUpTape("tpN1", TapeFile(EprTail(1, 1, 110, 100, 104)));
    EXPECT_EQ(CaptionOf(f100, 1), "F100");
    EXPECT_FLOAT_EQ(ScaleX(f100, 1), -0.31f);
    // Family 2 means the 737 on an oil tape, but an engine tape has no such look and gets the 747
    // one.
    agauge::AGauge& other = SetUpTape("tpN2", TapeFile(EprTail(1, 2, 110, 100, 104)));
    EXPECT_EQ(CaptionOf(other, 1), "747");
}

TEST_F(Tapes, AnEngineTapeThatEndsAfterItsFamilyKeepsThePresetAndTheStoredSize) {
    std::vector<cfg::Record> tail = {Rec("RType: ", int16_t{0}), Rec("F100: ", int16_t{0})};
    agauge::AGauge& g = SetUpTape("tpEGT", TapeFile(tail));
    // -3.47 is what Set747N1Type gives tic 0, so the EGT tape shares the N1 look. Ending here is
    // accepted without a message, and the stored 140 by 48 still replaces the preset's 145 by 49.
    EXPECT_FLOAT_EQ(TicInner(g, 0), -3.47f);
    EXPECT_FLOAT_EQ(g.PixelHeight(), 140);
    EXPECT_FLOAT_EQ(g.PixelWidth(), 48);
    EXPECT_EQ(ui.History().size(), 0u);
}

TEST_F(Tapes, AnEngineTapeThatEndsAfterItsLayoutIsReported) {
    agauge::AGauge& g = SetUpTape("tpEGT", TapeFile({Rec("RType: ", int16_t{0})}));
    // The family record is required, unlike those after it. The logged line names the step, the
    // control with its index, and the error text in Visual Basic's wording.
    EXPECT_TRUE(Logged("Init Tapes: tpEGT(0): Input past end of file"));
    // The final size step did not run; the height is the record's.
    EXPECT_FLOAT_EQ(g.PixelHeight(), 140);
}

TEST_F(Tapes, AScaleMaximumOfZeroIsReportedNotDividedBy) {
    SetUpTape("tpEPR", TapeFile(EprTail(0, 0, 0, 1.5f, 1.6f)));
    // A mark's position divides by the scale maximum. Plain floating-point division by zero yields
    // an infinity or NaN without any error, so this log line is the proof that the case is caught
    // explicitly.
    EXPECT_TRUE(Logged("Init Tapes: tpEPR(0): Division by zero"));
}

TEST_F(Tapes, WithoutAWidthRecordTheTapeIsSquare) {
    agauge::AGauge& g = SetUpTape("tpN1", TapeFile(EprTail(0, 0, 110, 100, 104), false));
    EXPECT_FLOAT_EQ(g.PixelWidth(), 140);
    EXPECT_FLOAT_EQ(g.PixelHeight(), 140);
}

TEST_F(Tapes, AnOlderFileGivesTwoBareFontSizes) {
    std::string bytes = TapeFile(EprTail(0, 0, 110, 100, 104));
    // Replace the font blocks by the older form: a bare size for font 0, then font 1's.
    cfg::Writer w;
    // The record is built by hand because TapeFile produces the newer font blocks. The calls must
    // follow the file's order, as each value is read by its place.
    w.Shape("Rectangle");
    w.Text("BmpFile: ", "");
    for (const char* l : {"Top: ", "Left: ", "Frame: ", "Framesize: ", "Bevel: ", "Bevelsize: "})
        w.Number(l, vb::Variant(int16_t{1}));
    w.Number("Height: ", vb::Variant(140.0f));
    w.Number("Width: ", vb::Variant(48.0f));
    w.Number("WriteFonts: ", vb::Variant(12.0f));
    w.Number("FontSize: ", vb::Variant(6.5f));
    for (const cfg::Record& r : EprTail(0, 0, 110, 100, 104)) w.Value(r.label, r.value);
    agauge::AGauge& g = SetUpTape("tpN1", w.Bytes());
    g.FontID(0);
    EXPECT_FLOAT_EQ(g.FontSize(), 12);
    g.FontID(1);
    EXPECT_FLOAT_EQ(g.FontSize(), 6.5f);
    // Red value 104 on the 747 N1 scale, whose span from -3.47 to 2.08 is 5.55, gives about 1.777.
    // It also shows that the reader is still in step after the two bare sizes; one record off, and
    // the mark would land elsewhere.
    EXPECT_NEAR(TicInner(g, 4), -3.47 + 5.55 * 104 / 110, 1e-4);
}

// The readers take their records by position: two lines swapped give their values to each
// other's elements, without an error.
TEST_F(Tapes, SwappedRecordLinesGiveTheirValuesToTheWrongElements) {
    std::vector<cfg::Record> tail = OilTail(0, 2, 120, 60, 100);
    std::swap(tail[9].value, tail[10].value);  // "ScaleColor: " and "TapeColor: "
    agauge::AGauge& g = SetUpTape("tpOilT", TapeFile(tail));
    // Tic 0 takes the scale colour and tic 5 the tape colour, so with the two values exchanged
    // white lands on the bar and green on the scale.
    EXPECT_EQ(TicColour(g, 0), 65280);
    EXPECT_EQ(TicColour(g, 5), 16777215);
    EXPECT_EQ(ui.History().size(), 0u);
}

TEST_F(Tapes, The737ReaderPlacesTheMarksOnItsScaleSpan) {
    agauge::AGauge& g = SetUpTape("tpOilP", TapeFile(OilTail(0, 2, 120, 60, 0)));
    // Amber 60 of 120 is half the scale. The 737 span is 3.23, so the mark sits at -1.7 + 1.615 =
    // -0.085. Both radii are equal, and the red value 0 falls on the bottom end at -1.7.
    EXPECT_NEAR(TicInner(g, 3), -0.085, 1e-5);
    EXPECT_NEAR(TicOuter(g, 3), -0.085, 1e-5);
    EXPECT_NEAR(TicInner(g, 4), -1.7, 1e-5);
    EXPECT_EQ(TicColour(g, 4), 255);  // the 737 family's red records
}

TEST_F(Tapes, The747ReaderKeepsThePresetMarksAndHidesTheVibrationBars) {
    agauge::AGauge& g = SetUpTape("tpVib", TapeFile(OilTail(0, 0, 5, 4, 4.5f)));
    // The record's amber value 4 does not move the mark; it stays at -99, far outside the scale.
    // This is why the round trip below does not expect limit values back from oil family 0.
    EXPECT_FLOAT_EQ(TicInner(g, 3), -99);
    EXPECT_EQ(TicColour(g, 1), engine::GaugeBackColor());
    EXPECT_EQ(TicColour(g, 15), engine::GaugeBackColor());
    EXPECT_EQ(TicColour(g, 5), 65280);
    EXPECT_EQ(TicColour(g, 6), 65280);
}

TEST_F(Tapes, TheF100ReaderColoursTheBarAndTheVibrationSecondBar) {
    agauge::AGauge& g = SetUpTape("tpVib", TapeFile(OilTail(1, 1, 5, 4, 4.5f)));
    // In the F100 look the tape colour goes to tic 2, plus tic 15 on the vibration tape, while tic
    // 5 stays white. On the 747 look tic 5 is itself a coloured bar.
    EXPECT_EQ(TicColour(g, 2), 65280);
    EXPECT_EQ(TicColour(g, 15), 65280);
    EXPECT_EQ(TicColour(g, 5), engine::kWhite);
    agauge::AGauge& t = SetUpTape("tpOilT", TapeFile(OilTail(1, 1, 160, 140, 150)));
    EXPECT_EQ(TicColour(t, 2), 65280);
}

TEST_F(Tapes, ANumeralOfZeroHidesTheReadoutInTheBackColour) {
    // The back colour is set before the tapes are made because hiding works by painting in the
    // colour current at set-up. An unusual value shows that it is taken from the panel's state.
    panel::State().Colors.Gauge = 0x102030;
    agauge::AGauge& epr = SetUpTape("tpEPR", TapeFile(EprTail(0, 0, 2, 1.8f, 1.9f, 0)));
    EXPECT_EQ(CaptionColour(epr, 0), 0x102030);
    EXPECT_EQ(TicColour(epr, 6), 0x102030);
    EXPECT_EQ(TicColour(epr, 7), 0x102030);
    EXPECT_FALSE(engine::State().tapes[&epr].readoutOn);
    agauge::AGauge& oil = SetUpTape("tpOilQ", TapeFile(OilTail(0, 1, 20, 4, 2, 0)));
    EXPECT_EQ(CaptionColour(oil, 0), 0x102030);
    EXPECT_FALSE(engine::State().tapes[&oil].readoutOn);
}

TEST_F(Tapes, AnUnknownOilFamilyReadsTheLimitRecordsAsColoursAndFlags) {
    // Type 3 matches none of the known families 0, 1 and 2. The four records straight after it are
    // then taken as amber colour, amber flag, red colour and red flag, where a known family has
    // its scale limits.
    std::vector<cfg::Record> tail = {Rec("RType: ", int16_t{0}), Rec("Type: ", int16_t{3}),
                                     Rec("AmberColor: ", 123),   Rec("Amber: ", int16_t{2}),
                                     Rec("RedColor: ", 456),     Rec("Red: ", int16_t{1})};
    agauge::AGauge& g = SetUpTape("tpOilP", TapeFile(tail));
    EXPECT_EQ(TicColour(g, 3), 123);
    // This reads tic 3, still selected by the line above. The start value is one less than the
    // stored flag: amber 2 gives 1, and red 1 gives 0 below.
    EXPECT_EQ(g.TicStartValue(), 1);
    EXPECT_EQ(TicColour(g, 4), 456);
    EXPECT_EQ(g.TicStartValue(), 0);
    EXPECT_EQ(CaptionOf(g, 1), "737");  // the design's family stays
}

TEST_F(Tapes, TrailingRecordsSetTheScalarAndCaptionColours) {
    std::vector<cfg::Record> tail = OilTail(0, 2, 160, 140, 150);
    tail.push_back(Rec("Scalar: ", 2.5f));
    tail.push_back(Rec("Color1: ", 111));
    tail.push_back(Rec("Color2: ", 222));
    tail.push_back(Rec("Color3: ", 333));
    agauge::AGauge& g = SetUpTape("tpOilT", TapeFile(tail));
    // The appended scalar replaces the 1.0 stored earlier in the tail. The three colours go to
    // captions 0, 1 and 3, passing over caption 2 because that one holds the scalar.
    EXPECT_EQ(CaptionOf(g, 2), "2.5");
    EXPECT_EQ(CaptionColour(g, 0), 111);
    EXPECT_EQ(CaptionColour(g, 1), 222);
    EXPECT_EQ(CaptionColour(g, 3), 333);
    agauge::AGauge& n1 = SetUpTape("tpN1", [&] {
        std::vector<cfg::Record> t = EprTail(0, 0, 110, 100, 104);
        t.push_back(Rec("Scalar: ", std::string("x")));
        t.push_back(Rec("Color1: ", 111));
        t.push_back(Rec("Color2: ", 222));
        t.push_back(Rec("Color3: ", 333));
        return TapeFile(t);
    }());
    // A scalar that is not a number leaves caption 2 at "1", and the colours after it are still
    // read.
    EXPECT_EQ(CaptionOf(n1, 2), "1");
    EXPECT_EQ(CaptionColour(n1, 2), engine::GaugeBackColor());
    EXPECT_EQ(CaptionColour(n1, 0), 111);
    EXPECT_EQ(CaptionColour(n1, 1), 222);
    EXPECT_EQ(CaptionColour(n1, 3), 333);
}

TEST_F(Tapes, AMissingFileIsNamedAndTheTapeSkipped) {
    agauge::AGauge& g = controls.Make("tpN2");
    // Taking the dump before set-up allows the last check to show that a missing file changes
    // nothing that Dump writes, size and z order included.
    const std::string before = Dump(g);
    engine::InitTapes(g);
    // This is an ASSERT because the lines below read the last message, which must exist.
    ASSERT_EQ(ui.History().size(), 1u);
    EXPECT_EQ(ui.Last().title, "File error");
    EXPECT_NE(ui.Last().text.find("tpN21.cfg not found"), std::string::npos);
    EXPECT_EQ(Dump(g), before);
}

// Every tape layout: set up from a record, saved, set up again from the save, saved again: the
// two saves are byte for byte the same, and the stored settings come through.
struct RoundTrip {
    const char* tape;
    bool oil;
    // For engine tapes family 1 is the F100 and 0 the 747; for oil tapes 0 is the 747, 1 the F100
    // and 2 the 737.
    int16_t layout, family;
    float max, amber, red;
};
// The oil pressure and quantity rows have red below amber, as with 15 and 25, so limits at the low
// end of a scale are covered as well as those at the high end.
const RoundTrip kRoundTrips[] = {
    {"tpEPR", false, 0, 0, 2, 1.8f, 1.9f},    {"tpEPR", false, 1, 1, 1.7f, 1.5f, 1.6f},
    {"tpEPR", false, 0, 1, 1.7f, 1.5f, 1.6f}, {"tpN1", false, 0, 0, 110, 100, 104},
    {"tpN2", false, 1, 1, 110, 100, 104},     {"tpEGT", false, 0, 1, 1000, 850, 930},
    {"tpOilT", true, 0, 0, 160, 140, 150},    {"tpOilT", true, 1, 2, 160, 140, 150},
    {"tpOilT", true, 1, 1, 160, 140, 150},    {"tpOilP", true, 0, 0, 100, 25, 15},
    {"tpOilP", true, 0, 2, 100, 25, 15},      {"tpOilP", true, 1, 1, 100, 25, 15},
    {"tpOilQ", true, 1, 0, 20, 4, 2},         {"tpOilQ", true, 0, 2, 20, 4, 2},
    {"tpOilQ", true, 0, 1, 20, 4, 2},         {"tpVib", true, 0, 0, 5, 4, 4.5f},
    {"tpVib", true, 1, 2, 5, 4, 4.5f},        {"tpVib", true, 0, 1, 5, 4, 4.5f},
};

TEST_F(Tapes, EveryLayoutSavesWhatItWasSetUpFromAndReadsItBack) {
    for (const RoundTrip& r : kRoundTrips) {
        SCOPED_TRACE(std::string(r.tape) + " layout " + std::to_string(r.layout) + " family " +
                     std::to_string(r.family));
        const std::string seed =
            TapeFile(r.oil ? OilTail(r.layout, r.family, r.max, r.amber, r.red)
                           : EprTail(r.layout, r.family, r.max, r.amber, r.red));
        agauge::AGauge& first = SetUpTape(r.tape, seed);
        // The first save is not compared with the seed byte for byte, since values recomputed from
        // the control may differ slightly. It becomes the reference for the second save instead.
        const std::string saved = Saved(first);
        const cfg::GaugeCfg record = cfg::DecodeGauge(cfg::Layout::Tape, saved);
        // The settings that live in the control come back as they were stored.
        ASSERT_GE(record.tail.size(), 13u);
        EXPECT_EQ(cfg::AsInteger(record.tail[0]), r.layout);
        EXPECT_EQ(cfg::AsInteger(record.tail[1]), r.family);
        EXPECT_FLOAT_EQ(cfg::AsSingle(record.tail[3]), r.max);
        // Oil family 0 is left out because its marks keep the preset's positions whatever the
        // record says. For the others the tolerance grows with the scale: 0.0002 for a maximum of
        // 2, 0.1 for one of 1000.
        if (!(r.oil && r.family == 0)) {
            EXPECT_NEAR(cfg::AsSingle(record.tail[4]), r.amber, 1e-4 * r.max);
            EXPECT_NEAR(cfg::AsSingle(record.tail[5]), r.red, 1e-4 * r.max);
        }
        EXPECT_EQ(cfg::AsLong(record.tail[6]), 16777215);
        EXPECT_EQ(cfg::AsInteger(record.tail[7]), 1);
        EXPECT_EQ(cfg::AsLong(record.tail[9]), 16777215);
        EXPECT_EQ(cfg::AsLong(record.tail[10]), 65280);
        EXPECT_EQ(cfg::AsLong(record.tail[11]), 33023);
        EXPECT_EQ(cfg::AsInteger(record.tail[12]), 1);
        // The saved bytes replace the seed under the same file name, so the second set-up depends
        // on nothing but what the writer produced.
        agauge::AGauge& second = SetUpTape(r.tape, saved);
        EXPECT_EQ(Saved(second), saved);
        EXPECT_EQ(ui.History().size(), 0u);
    }
}

}  // namespace
