/*
 * Turns the bytes of a gauge or label .cfg file into a plain record and back, without touching a
 * control. The Reader only moves forward and required values are taken by position, so a decoder
 * has to ask for them in the order its encoder writes them. Labels are tested only where a record
 * may be absent or font blocks repeat, and a record that does not match stays in place for the
 * next read. One pair of font block routines serves both gauges and labels.
 */
#include "panel/GaugeCfg.h"

#include <array>

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

namespace cfg {

namespace {

Num NumberOf(const Record& r) {
    return Num(AsDouble(r));
}

// With withPicture set, a head without a picture still gets its "BmpFile: " record, with an empty
// text, so it decodes as an empty name and not as an absent one.
void WriteHead(Writer& w, const Head& h, bool withPicture) {
    w.Shape(h.shape);
    if (withPicture) w.Text("BmpFile: ", h.bmpFile.value_or(""));
    w.Number("Top: ", h.top);
    w.Number("Left: ", h.left);
    w.Number("Frame: ", h.frame);
    w.Number("Framesize: ", h.frameSize);
    w.Number("Bevel: ", h.bevel);
    w.Number("Bevelsize: ", h.bevelSize);
}

// Only "BmpFile: " is tested by label; the six numbers after it go by position and must keep
// WriteHead's order.
Head ReadHead(Reader& r) {
    Head h;
    h.shape = r.ShapeLine();
    if (std::optional<Record> bmp = r.NextIf("BmpFile: ")) h.bmpFile = AsText(*bmp);
    h.top = NumberOf(r.Next());
    h.left = NumberOf(r.Next());
    h.frame = NumberOf(r.Next());
    h.frameSize = NumberOf(r.Next());
    h.bevel = NumberOf(r.Next());
    h.bevelSize = NumberOf(r.Next());
    return h;
}

std::optional<Num> OptionalNumber(Reader& r, std::string_view label) {
    if (std::optional<Record> rec = r.NextIf(label)) return NumberOf(*rec);
    return std::nullopt;
}

}  // namespace

// The match is exact, letter case included, and takes the name without an element number.
std::optional<Layout> LayoutOf(std::string_view name) {
    struct Entry {
        std::string_view name;
        Layout layout;
    };
    static constexpr std::array<Entry, 31> kTable{{
        {"EngInd", Layout::EngineIndicator},
        {"EngAnn", Layout::EngineIndicator},
        {"NavCom", Layout::Radio},
        {"AutoP", Layout::Single},
        {"ApGa", Layout::Single},
        {"Cntls", Layout::Single},
        {"FlapLin", Layout::Single},
        {"GenAnn", Layout::Single},
        {"GearInd", Layout::Single},
        {"ModeInd", Layout::Single},
        {"TrimInd", Layout::Single},
        {"dgHP", Layout::Digital},
        {"dgHQ", Layout::Digital},
        {"dgOQ", Layout::Digital},
        {"dgN1", Layout::Digital},
        {"dgN2", Layout::Digital},
        {"dgEGT", Layout::Digital},
        {"dgFF", Layout::Digital},
        {"dgOilP", Layout::Digital},
        {"dgOilT", Layout::Digital},
        {"dgVib", Layout::Digital},
        {"dgFU", Layout::Digital},
        {"dgFT", Layout::Digital},
        {"tpEPR", Layout::Tape},
        {"tpN1", Layout::Tape},
        {"tpN2", Layout::Tape},
        {"tpEGT", Layout::Tape},
        {"tpOilP", Layout::Tape},
        {"tpOilT", Layout::Tape},
        {"tpOilQ", Layout::Tape},
        {"tpVib", Layout::Tape},
    }};
    for (const Entry& e : kTable)
        if (e.name == name) return e.layout;
    return std::nullopt;
}

// --- fonts ---------------------------------------------------------------------------------

void WriteFont(Writer& w, const Font& f) {
    w.Text("Font: ", f.face);
    w.Number("FontSize: ", f.size);
    w.Bool("FontBold: ", f.bold);
    w.Bool("FontItalic: ", f.italic);
    w.Bool("FontStrikeOut: ", f.strikethru);
    w.Bool("FontUnderline: ", f.underline);
}

void WriteFonts(Writer& w, const Fonts& fonts) {
    // size0 alone selects the older form, and any blocks are then not written. ReadFonts takes two
    // sizes without a test, so two are written: size0 of 8 without a size1 gives 8 twice.
    if (fonts.size0) {
        w.Number("FontSize: ", *fonts.size0);
        w.Number("FontSize: ", fonts.size1.value_or(*fonts.size0));
        return;
    }
    w.Text("WriteFonts: ", "All");
    for (const Font& f : fonts.blocks) WriteFont(w, f);
}

Font ReadFont(Reader& r) {
    Font f;
    f.face = AsText(r.Next());
    f.size = NumberOf(r.Next());
    f.bold = AsBool(r.Next());
    f.italic = AsBool(r.Next());
    f.strikethru = AsBool(r.Next());
    f.underline = AsBool(r.Next());
    return f;
}

Fonts ReadFonts(Reader& r, const Record& fontsRecord) {
    Fonts fonts;
    // NextIs only looks at the coming label, so ReadFont still finds the face record to take. The
    // first record with another label ends the blocks and is left for the caller.
    if (fontsRecord.value.IsString() && fontsRecord.value.StringValue() == "All") {
        while (r.NextIs("Font: ")) fonts.blocks.push_back(ReadFont(r));
        return fonts;
    }
    fonts.size0 = NumberOf(fontsRecord);
    fonts.size1 = NumberOf(r.Next());
    return fonts;
}

// --- gauge files ---------------------------------------------------------------------------

std::string Encode(const GaugeCfg& g) {
    Writer w;
    // The layout decides only the picture record here; the other optional parts are written
    // whenever they are set. Needle, stop and name colours must stay unset outside Single, because
    // DecodeGauge would then take "NeedleColor: " for the height.
    WriteHead(w, g.head, g.layout != Layout::Radio);
    if (g.needleColor) w.Number("NeedleColor: ", *g.needleColor);
    if (g.stopColor) w.Number("StopColor: ", *g.stopColor);
    w.Number("Height: ", g.height);
    if (g.width) w.Number("Width: ", *g.width);
    if (g.nameColor) w.Number("NameColor: ", *g.nameColor);
    WriteFonts(w, g.fonts);
    for (const Record& rec : g.tail) w.Value(rec.label, rec.value);
    return w.Bytes();
}

GaugeCfg DecodeGauge(Layout layout, std::string bytes) {
    Reader r(std::move(bytes));
    GaugeCfg g;
    g.layout = layout;
    g.head = ReadHead(r);
    if (layout == Layout::Single) {
        g.needleColor = OptionalNumber(r, "NeedleColor: ");
        g.stopColor = OptionalNumber(r, "StopColor: ");
    }
    g.height = NumberOf(r.Next());
    g.width = OptionalNumber(r, "Width: ");
    if (layout == Layout::Single) g.nameColor = OptionalNumber(r, "NameColor: ");
    Record fonts = r.Next();
    g.fonts = ReadFonts(r, fonts);
    while (!r.Eof()) g.tail.push_back(r.Next());
    return g;
}

// --- label files ---------------------------------------------------------------------------

std::string Encode(const LabelCfg& l) {
    Writer w;
    w.Text("Tag: ", l.tag);
    w.Number("Top: ", l.top);
    w.Number("Left: ", l.left);
    w.Number("Height: ", l.height);
    w.Number("Width: ", l.width);
    if (l.font) {
        w.Text("WriteFonts: ", "All");
        WriteFont(w, *l.font);
    } else {
        // A sixth record is written even when neither font nor size is set, since DecodeLabel
        // counts on its position.
        w.Number("FontSize: ", l.fontSize.value_or(Num(0.0)));
    }
    w.Number("Color: ", l.foreColor);
    w.Number("BColor: ", l.backColor);
    w.Text("Caption: ", l.caption);
    if (l.activeColors) w.Text("Active color: ", *l.activeColors);
    return w.Bytes();
}

LabelCfg DecodeLabel(std::string bytes) {
    // By position, as the label set-up reads it: only the sixth record's value is looked at.
    Reader r(std::move(bytes));
    LabelCfg l;
    l.tag = AsText(r.Next());
    l.top = NumberOf(r.Next());
    l.left = NumberOf(r.Next());
    l.height = NumberOf(r.Next());
    l.width = NumberOf(r.Next());
    // After "All" six font records follow, so the text colour is the 13th record of the file;
    // after a bare size it is the 7th.
    Record sixth = r.Next();
    if (sixth.value.IsString() && sixth.value.StringValue() == "All")
        l.font = ReadFont(r);
    else
        l.fontSize = NumberOf(sixth);
    l.foreColor = NumberOf(r.Next());
    l.backColor = NumberOf(r.Next());
    l.caption = AsText(r.Next());
    if (!r.Eof()) l.activeColors = AsText(r.Next());
    return l;
}

// --- tapes and the controls bar ------------------------------------------------------------

float TapeMarkValue(double markInner, double inner, double outer, double scaleMax) {
    // With inner 10, outer 60, a mark at 35 and a maximum of 120 the value is 25 x 120 / 50 = 60.
    // The zero test comes first because a floating-point division would give infinity or NaN
    // instead of an error.
    double span = outer - inner;
    if (span == 0) vb::Raise(vb::err::DivisionByZero);
    return vb::CSng((markInner - inner) * scaleMax / span);
}

std::string ControlsBarLabel(int i) {
    return "Box" + std::to_string(i) + ": ";
}

}  // namespace cfg
