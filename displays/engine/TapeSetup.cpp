/*
 * Reads an engine tape's .cfg record front to back and writes its values into the tape control.
 * Two cursors are shared throughout: the reader's place in the record and the control's selected
 * tic or caption, so moving a statement can send a value to the wrong element. SetUpTape branches
 * by tape name to the EPR or oil path, then takes the optional tail. Presets go on before the
 * stored settings because the limit marks are computed from tic radii.
 */
#include "displays/engine/TapeSetup.h"

#include <optional>
#include <string_view>

#include "displays/engine/EngineRecords.h"
#include "displays/engine/EngineState.h"
#include "displays/engine/TapePresets.h"
#include "panel/PanelErrors.h"
#include "platform/agauge/AGauge.h"
#include "platform/vb/Conversions.h"

namespace engine {

namespace {

enum class Family : uint8_t { B747, F100, B737 };

// The preset and settings reader of an oil-kind tape, by the stored family value (0 747, 1
// F100, 2 737).
struct OilChoice {
    const char* tape;
    TapePreset preset747, presetF100, preset737;
};
// For the 747, tpOilQ borrows the 737 preset and tpVib the 747 oil pressure one, as the enum has
// no 747 preset for either.
constexpr OilChoice kOilChoices[] = {
    {"tpOilT", TapePreset::Set747OilTType, TapePreset::SetF100OilTType, TapePreset::Set737OilTType},
    {"tpOilP", TapePreset::Set747OilPType, TapePreset::SetF100OilPType, TapePreset::Set737OilPType},
    {"tpOilQ", TapePreset::Set737OilQType, TapePreset::SetF100OilQ, TapePreset::Set737OilQType},
    {"tpVib", TapePreset::Set747OilPType, TapePreset::SetF100VibType, TapePreset::Set737VibType},
};

std::optional<Family> FamilyOf(float value) {
    if (value == 0) return Family::B747;
    if (value == 1) return Family::F100;
    if (value == 2) return Family::B737;
    return std::nullopt;
}

TapeSettings& Settings(agauge::AGauge& tape) {
    return State().tapes[&tape];
}

// What the set-up leaves in caption 1 is the tape's family for the display.
void KeepFamily(agauge::AGauge& tape) {
    // Takes whatever caption 1 holds now, so callers run it after ApplyPreset, which may write
    // caption texts.
    tape.CaptionID(1);
    Settings(tape).family = tape.CaptionText();
}

// "NumeralColor: " and "Numeral: ": the readout's colour, and whether it is shown at all.
struct Numeral {
    int32_t colour;
    bool on;
};
// Takes two records, colour first and then the flag, so the two reads must keep their order. A
// flag above 0 means on.
Numeral ReadNumeral(agauge::AGauge& tape, cfg::Reader& file) {
    const int32_t colour = NextColour(file);
    const bool on = NextNumber(file) > 0;
    TapeSettings& s = Settings(tape);
    s.readoutOn = on;
    s.numeralColor = colour;
    return {colour, on};
}

// Reverses the stored flag for use as a tic start value: 1 gives 0, and anything else, 0 and 2
// alike, gives 1.
int16_t StartFlag(float value) {
    return value == 1 ? 0 : 1;
}

// A limit mark of an oil tape at value v of the scale from a to b with maximum m.
float MarkAt(double a, double b, float v, float m) {
    // Linear from a at value 0 to b at value m: a 0.2, b 0.8, v 25 and m 100 give 0.6 * 25 / 100 +
    // 0.2 = 0.35.
    return static_cast<float>(vb::DivDouble((b - a) * v, m) + a);
}

void ReadTapeCol(agauge::AGauge& t, cfg::Reader& file, Family family) {
    NextNumber(file);  // "ScaleMin: "
    const float max = NextNumber(file);
    t.CaptionID(3);
    t.Caption(vb::Variant(max));
    if (family == Family::B747) {
        // The 747 oil tapes keep the marks of their preset.
        NextNumber(file);
        // Both limits are still consumed, or ReadNumeral would take the amber value for a colour.
        NextNumber(file);
    } else {
        const float amber = NextNumber(file);
        // The getters answer for the selected tic, so both scale ends are read before tic 3 is
        // selected for writing.
        t.TicID(family == Family::B737 ? 7 : 2);
        const double a = t.TicInnerRadius();
        t.TicID(9);
        const double b = t.TicOuterRadius();
        t.TicID(3);
        const float p = MarkAt(a, b, amber, max);
        t.TicInnerRadius(p);
        t.TicOuterRadius(p);
        const float red = NextNumber(file);
        const float q = MarkAt(a, b, red, max);
        t.TicID(4);
        t.TicInnerRadius(q);
        t.TicOuterRadius(q);
    }
    const Numeral n = ReadNumeral(t, file);
    t.CaptionID(0);
    // A readout that is off stays in place, painted in the background colour.
    t.CaptionColor(n.on ? n.colour : GaugeBackColor());
    const float scalar = NextNumber(file);
    t.CaptionID(2);
    t.Caption(vb::Variant(scalar));
    const int32_t scaleColour = NextColour(file);
    t.TicID(0);
    t.TicColor(scaleColour);
    const int32_t tapeColour = NextColour(file);
    const bool vib = t.Name() == "tpVib";
    // The F100 tape colour goes to tic 2, and on tpVib to tic 15 as well; the other families use
    // tics 5 and 6.
    if (family == Family::F100) {
        t.TicID(2);
        t.TicColor(tapeColour);
        if (vib) {
            t.TicID(15);
            t.TicColor(tapeColour);
        }
    } else {
        t.TicID(5);
        t.TicColor(tapeColour);
        t.TicID(6);
        t.TicColor(tapeColour);
    }
    if (family == Family::B747 && vib) {
        t.TicID(1);
        t.TicColor(GaugeBackColor());
        t.TicID(15);
        t.TicColor(GaugeBackColor());
    }
}

// A limit mark of an EPR-kind tape: at value v of the scale from tic 0's inner end to tic 18's
// outer end, 0.07 long.
void EprMark(agauge::AGauge& t, int16_t tic, float v, float max) {
    t.TicID(0);
    const double bottom = t.TicInnerRadius();
    t.TicID(18);
    const double top = t.TicOuterRadius();
    t.TicID(tic);
    // With ends 0.2 and 0.8, value 1.5 of maximum 2 puts the mark at 0.2 + 0.6 * 1.5 / 2 = 0.65,
    // reaching to 0.72.
    const float p = static_cast<float>(bottom + vb::DivDouble((top - bottom) * v, max));
    t.TicInnerRadius(p);
    t.TicOuterRadius(static_cast<float>(static_cast<double>(p) + 0.07));
}

// Records are taken strictly by position. The maximum has to be known before the limits, since
// both marks are scaled by it.
void EprKindRecords(agauge::AGauge& t, cfg::Reader& file) {
    NextNumber(file);  // "ScaleMin: "
    const float max = NextNumber(file);
    t.CaptionID(3);
    t.Caption(vb::Variant(max));
    const float amber = NextNumber(file);
    EprMark(t, 3, amber, max);
    const float red = NextNumber(file);
    t.CaptionID(4);
    t.Caption(vb::Variant(red));
    EprMark(t, 4, red, max);
    const Numeral n = ReadNumeral(t, file);
    const int32_t back = GaugeBackColor();
    t.TicID(6);
    t.TicColor(n.on ? n.colour : back);
    t.TicID(7);
    t.TicColor(back);
    t.CaptionID(0);
    t.CaptionColor(n.on ? n.colour : back);
    const float scalar = NextNumber(file);
    t.CaptionID(2);
    t.Caption(vb::Variant(scalar));
    // Three colours in a row, the last for the amber mark on tic 3; the red mark's colour follows
    // only after the amber flag.
    for (int16_t tic : {0, 2, 3}) {
        const int32_t colour = NextColour(file);
        t.TicID(tic);
        t.TicColor(colour);
    }
    const float amberOn = NextNumber(file);
    t.TicID(3);
    t.TicStartValue(StartFlag(amberOn));
    const int32_t redColour = NextColour(file);
    t.TicID(4);
    t.TicColor(redColour);
    const float redOn = NextNumber(file);
    t.TicID(4);
    t.TicStartValue(StartFlag(redOn));
}

// Only family 1 selects the F100 presets; any other value gets the 747 ones. tpN2 and tpEGT share
// the N1 presets. A record that ends after the family leaves the preset's values standing.
void EprKind(agauge::AGauge& t, cfg::Reader& file) {
    const int16_t layout = cfg::AsInteger(file.Next());
    const float family = NextNumber(file);
    const bool f100 = family == 1;
    const std::string& name = t.Name();
    if (name == "tpEPR")
        ApplyPreset(f100 ? TapePreset::SetF100EPRType : TapePreset::Set747EPRType, t, layout);
    else
        ApplyPreset(f100 ? TapePreset::SetF100N1Type : TapePreset::Set747N1Type, t, layout);
    KeepFamily(t);
    if (file.Eof()) return;
    EprKindRecords(t, file);
}

void OilKind(agauge::AGauge& t, cfg::Reader& file) {
    if (file.Eof()) return;
    const int16_t layout = cfg::AsInteger(file.Next());
    const float familyValue = NextNumber(file);
    const std::optional<Family> family = FamilyOf(familyValue);
    // -1 marks an unknown family, for which neither a preset nor the settings reader runs. The
    // cast loses nothing because FamilyOf accepts only 0, 1 and 2.
    Settings(t).familyValue = family ? static_cast<int16_t>(familyValue) : int16_t{-1};
    if (family) {
        for (const OilChoice& c : kOilChoices) {
            if (t.Name() != c.tape) continue;
            ApplyPreset(*family == Family::B747   ? c.preset747
                        : *family == Family::F100 ? c.presetF100
                                                  : c.preset737,
                        t, layout);
            ReadTapeCol(t, file, *family);
        }
    }
    KeepFamily(t);
    // Optional pairs of colour and flag for the limit marks, amber on tic 3, then red on tic 4.
    // The end is tested before each pair, so the record may stop between them.
    for (int16_t tic : {3, 4}) {
        if (file.Eof()) return;
        const int32_t colour = NextColour(file);
        t.TicID(tic);
        t.TicColor(colour);
        const float on = NextNumber(file);
        t.TicStartValue(StartFlag(on));
    }
}

void TrailingRecords(agauge::AGauge& t, cfg::Reader& file) {
    if (file.Eof()) return;
    const cfg::Record scalar = file.Next();
    if (scalar.label == "Scalar: ") {
        t.CaptionID(2);
        // An empty or non-numeric scalar is replaced by 1.
        if (scalar.value.IsNumeric() && !scalar.value.IsEmpty())
            t.Caption(vb::Variant(cfg::AsSingle(scalar)));
        else
            t.Caption(vb::Variant(int16_t{1}));
        t.CaptionColor(GaugeBackColor());
    }
    if (file.Eof()) return;
    for (int16_t caption : {0, 1}) {
        const int32_t colour = NextColour(file);
        t.CaptionID(caption);
        t.CaptionColor(colour);
    }
    if (file.Eof()) return;
    const int32_t colour = NextColour(file);
    t.CaptionID(3);
    t.CaptionColor(colour);
}

void SetUpTape(agauge::AGauge& t, const panel::PanelGauge& gauge) {
    std::optional<cfg::Reader> record = OpenRecord(t, gauge);
    if (!record) return;
    cfg::Reader& file = *record;
    file.Next();  // "BmpFile: "
    const float height = ReadPlaceAndFrame(t, file, NextNumber(file));
    // ReadWidth gets this record first and ReadFonts takes it on, so the two calls must stay in
    // this order.
    cfg::Record fonts;
    const float width = ReadWidth(t, file, fonts);
    ReadFonts(t, file, fonts);
    const std::string& name = t.Name();
    if (IsEprKindTape(name))
        EprKind(t, file);
    else if (IsOilKindTape(name))
        OilKind(t, file);
    TrailingRecords(t, file);
    t.CaptionID(0);
    // The stored size wins over the preset's.
    if (IsEprKindTape(name) || IsOilKindTape(name)) {
        t.SetPixelWidth(width);
        t.SetPixelHeight(height);
    }
}

}  // namespace

// The match is exact and case-sensitive. A tape in neither group gets no preset and keeps the size
// set before the trailing records.
bool IsEprKindTape(std::string_view n) {
    return n == "tpEPR" || n == "tpN1" || n == "tpN2" || n == "tpEGT";
}

bool IsOilKindTape(std::string_view n) {
    return n == "tpOilT" || n == "tpOilP" || n == "tpOilQ" || n == "tpVib";
}

void Read747TapeCol(agauge::AGauge& tape, cfg::Reader& file) {
    ReadTapeCol(tape, file, Family::B747);
}
void Read737TapeCol(agauge::AGauge& tape, cfg::Reader& file) {
    ReadTapeCol(tape, file, Family::B737);
}
void ReadF100TapeCol(agauge::AGauge& tape, cfg::Reader& file) {
    ReadTapeCol(tape, file, Family::F100);
}

void InitTapes(panel::PanelGauge gauge) {
    agauge::AGauge* tape = gauge.AGauge();
    if (!tape) return;
    panel::TrapGauge(gauge, "Init Tapes: ", [&] { SetUpTape(*tape, gauge); });
}

}  // namespace engine
