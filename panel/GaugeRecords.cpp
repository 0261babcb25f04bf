/*
 * Carries settings between live gauges or labels and their .cfg records, in both directions. For
 * saving, GaugeRecord reads the common part from the control, scales it, and lets a helper for the
 * layout build the tail; for loading, ApplyGaugeRecord sets the frame first and then looks up tail
 * records by label. Other routines take records one by one from an open Reader. A gauge exposes
 * one selected caption, tic, needle or font at a time, so the selecting call has to come before
 * each read or write. Radio settings and control bar captions live in shared state, not in the
 * gauge.
 */
#include "panel/GaugeRecords.h"

#include <optional>
#include <set>

#include "panel/Init3DGauge.h"
#include "panel/LoaderServices.h"
#include "panel/PanelErrors.h"
#include "panel/PanelState.h"
#include "panel/clsEng.h"
#include "platform/agauge/AGauge.h"
#include "platform/forms/Label.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "shell/ShellGlobals.h"
#include "shell/modMain.h"

namespace panel {

namespace {

using cfg::Num;

// The variant keeps the type it is given, and the file prints a Single and a Double differently,
// so callers pass a member's value in its own type.
cfg::Record Rec(const std::string& label, vb::Variant value) {
    return cfg::Record{label, std::move(value), {}};
}

int32_t CaptionColour(agauge::AGauge& g, int16_t caption) {
    g.CaptionID(caption);
    return g.CaptionColor();
}
// The tic stays selected afterwards; TapeRecords relies on this when it reads the start value of
// the same tic.
int32_t TicColour(agauge::AGauge& g, int16_t tic) {
    g.TicID(tic);
    return g.TicColor();
}
// A caption's text as the number it holds: a number set as a number keeps its type.
vb::Variant CaptionNumber(agauge::AGauge& g, int16_t caption) {
    // An empty caption does not count as a number here, so it goes through CDbl as a text does,
    // and the result is then a Double.
    g.CaptionID(caption);
    const vb::Variant& v = g.Caption();
    if (v.HoldsNumber() && !v.IsEmpty()) return v;
    return vb::Variant(vb::CDbl(v));
}
std::string CaptionString(agauge::AGauge& g, int16_t caption) {
    g.CaptionID(caption);
    return vb::CStr(g.Caption());
}
float TicInner(agauge::AGauge& g, int16_t tic) {
    g.TicID(tic);
    return g.TicInnerRadius();
}
float TicOuter(agauge::AGauge& g, int16_t tic) {
    g.TicID(tic);
    return g.TicOuterRadius();
}
int16_t Yes(bool v) {
    return v ? int16_t{1} : int16_t{0};
}

// The function column of <text folder>\funlist.txt, read when no instrument family keeps it.
bool IsListedFunction(double number) {
    // The hook's answer is final when one is set; otherwise the list is read from the start on
    // each call.
    if (Loader().Hooks.IsControlFunction) return Loader().Hooks.IsControlFunction(number);
    const std::string path = shell::G().TextPath + "\\funlist.txt";
    try {
        vb::ListReader r = vb::ListReader::FromFile(win32::Path::Native(path));
        while (!r.Eof()) {
            // A row has three fields with the function number in the middle. The outer two are
            // read only to keep the reader in step with the rows.
            r.InputString();
            vb::Variant f = r.InputVariant();
            r.InputString();
            if (f.IsNumeric() && !f.IsEmpty() && vb::CDbl(f) == number) return true;
        }
    } catch (const vb::Error&) {
    }
    // A list that cannot be read ends here too, so its functions count as unlisted and
    // SingleRecords stores 0 for the button.
    return false;
}

// Builds the tail for one gauge name; a name without a branch, such as AutoP, gets an empty tail.
// ApplySingle looks for the same labels, spelled the same way.
std::vector<cfg::Record> SingleRecords(agauge::AGauge& g) {
    const std::string& n = g.Name();
    std::vector<cfg::Record> t;
    if (n == "ApGa") {
        t.push_back(Rec("Buttontext: ", CaptionColour(g, 0)));
        t.push_back(Rec("ModeText: ", CaptionColour(g, 6)));
    } else if (n == "Cntls") {
        clsEng& eng = EngineDefaults();
        // Whole-number division: a count of 24 gives 12 buttons, and so does 25.
        const int buttons = vb::CInt(eng.Controlstrings()) / 2;
        for (int i = 0; i < buttons; ++i) {
            eng.AnnCapID(static_cast<int16_t>(i));
            const std::string f = eng.AnnCaptions();
            // 0 stands for a button without a listed function. ApplySingle skips a 0 and leaves
            // that slot's caption alone.
            int32_t number = 0;
            if (vb::IsNumeric(f) && IsListedFunction(vb::CDbl(f))) number = vb::CLng(f);
            t.push_back(Rec(cfg::ControlsBarLabel(i), number));
        }
    } else if (n == "FlapLin") {
        g.TicID(3);
        t.push_back(Rec("Overlap: ", g.TicWidth()));
        // This label has a small c while GearInd's has a capital one; Find compares exactly, so
        // the two are not interchangeable.
        t.push_back(Rec("2ndcolor: ", CaptionColour(g, 5)));
        t.push_back(Rec("TapeColor: ", TicColour(g, 1)));
    } else if (n == "GenAnn") {
        t.push_back(Rec("Aircraft: ", CaptionString(g, 0)));
    } else if (n == "GearInd") {
        t.push_back(Rec("TextColor: ", CaptionColour(g, 0)));
        t.push_back(Rec("2ndColor: ", CaptionColour(g, 1)));
    } else if (n == "ModeInd") {
        t.push_back(Rec("TextColor: ", CaptionColour(g, 0)));
    } else if (n == "TrimInd") {
        t.push_back(Rec("Outline: ", Yes(g.Outline())));
        // Caption 1 holds the switch as text, and ApplySingle puts the record's text back into the
        // same caption.
        t.push_back(Rec("Invert: ", Yes(CaptionString(g, 1) == "1")));
    }
    return t;
}

// The mark value of a tape's limit tic on its scale.
vb::Variant Mark(agauge::AGauge& g, int16_t tic, int16_t lowest, int16_t highest, double max) {
    // The scale runs from the inner radius of tic `lowest` to the outer radius of tic `highest`,
    // and the limit tic's inner radius is the mark. C++ does not fix the order in which the
    // arguments are evaluated: each helper selects its own tic, so the values hold, but which tic
    // stays selected does not. Select again before reading another tic property.
    return cfg::TapeMarkValue(TicInner(g, tic), TicInner(g, lowest), TicOuter(g, highest), max);
}

std::vector<cfg::Record> TapeRecords(agauge::AGauge& g) {
    const std::string& n = g.Name();
    std::vector<cfg::Record> t;
    // A numeral painted in the gauge background colour cannot be seen, so without kept values a
    // readout colour equal to this one is saved as switched off.
    const int32_t back = State().Colors.Gauge;
    const std::optional<TapeRecordValues> kept =
        Loader().Hooks.TapeValues ? Loader().Hooks.TapeValues(g) : std::nullopt;
    // The readout's colour and switch: as the set-up kept them, else as the readout shows.
    auto numeralRecords = [&] {
        const int32_t colour = kept ? kept->numeralColor : CaptionColour(g, 0);
        t.push_back(Rec("NumeralColor: ", colour));
        t.push_back(Rec("Numeral: ", Yes(kept ? kept->numeralOn : colour != back)));
    };
    // These four tapes measure their marks between tics 0 and 18 and write the red records
    // unconditionally; the remaining tapes use other tics and depend on the aircraft family.
    if (n == "tpEPR" || n == "tpN1" || n == "tpN2" || n == "tpEGT") {
        g.CaptionID(0);
        t.push_back(Rec("RType: ", Yes(g.CaptionX() > 0)));
        g.TicID(6);
        t.push_back(Rec("F100: ", Yes(g.TicFloatOffset() != 0)));
        t.push_back(Rec("ScaleMin: ", int16_t{0}));
        const vb::Variant max = CaptionNumber(g, 3);
        t.push_back(Rec("ScaleMax: ", max));
        t.push_back(Rec("AmberValue: ", Mark(g, 3, 0, 18, vb::CDbl(max))));
        t.push_back(Rec("RedValue: ", Mark(g, 4, 0, 18, vb::CDbl(max))));
        numeralRecords();
        t.push_back(Rec("Scalar: ", CaptionNumber(g, 2)));
        t.push_back(Rec("ScaleColor: ", TicColour(g, 0)));
        t.push_back(Rec("TapeColor: ", TicColour(g, 2)));
        t.push_back(Rec("AmberColor: ", TicColour(g, 3)));
        // Reads tic 3, which the TicColour call just above left selected; a start value of 0 saves
        // as 1. The red pair below works the same way with tic 4, so neither pair may be split by
        // a call that selects another tic.
        t.push_back(Rec("Amber: ", Yes(g.TicStartValue() == 0)));
        t.push_back(Rec("RedColor: ", TicColour(g, 4)));
        t.push_back(Rec("Red: ", Yes(g.TicStartValue() == 0)));
        return t;
    }
    t.push_back(Rec("RType: ", Yes(g.ScaleOriginX() < 0)));
    const std::string family = CaptionString(g, 1);
    int16_t type = family == "747" ? 0 : family == "F100" ? 1 : family == "737" ? 2 : -1;
    // A family the set-up kept takes precedence over the one read from caption 1, unless it is
    // negative.
    if (kept && kept->family >= 0) type = kept->family;
    // With no family known the scale tics cannot be chosen, so the tail ends after its "RType: "
    // record.
    if (type < 0) return t;
    // Family 2 starts its scale at tic 7 and the other two at tic 2; tic 9 is the upper end for
    // all three.
    const int16_t lowest = type == 2 ? 7 : 2;
    t.push_back(Rec("Type: ", type));
    t.push_back(Rec("ScaleMin: ", int16_t{0}));
    const vb::Variant max = CaptionNumber(g, 3);
    t.push_back(Rec("ScaleMax: ", max));
    t.push_back(Rec("AmberValue: ", Mark(g, 3, lowest, 9, vb::CDbl(max))));
    t.push_back(Rec("RedValue: ", Mark(g, 4, lowest, 9, vb::CDbl(max))));
    numeralRecords();
    t.push_back(Rec("Scalar: ", CaptionNumber(g, 2)));
    t.push_back(Rec("ScaleColor: ", TicColour(g, 0)));
    // The F100 tapes' colour is their bar's (tic 2), the others' their pointer's (tic 5).
    t.push_back(Rec("TapeColor: ", TicColour(g, type == 1 ? 2 : 5)));
    t.push_back(Rec("AmberColor: ", TicColour(g, 3)));
    t.push_back(Rec("Amber: ", Yes(g.TicStartValue() == 0)));
    // Families 0 and 1 still have a "RedValue: " record but end with "Amber: "; only family 2 adds
    // the red colour and switch.
    if (type == 2) {
        t.push_back(Rec("RedColor: ", TicColour(g, 4)));
        t.push_back(Rec("Red: ", Yes(g.TicStartValue() == 0)));
    }
    return t;
}

// Leaves `font` selected, so a caller that goes through several fonts has to select font 0 again
// itself.
cfg::Font FontOf(agauge::AGauge& g, int16_t font, float vf) {
    g.FontID(font);
    cfg::Font f;
    f.face = g.FontName();
    f.size = Num(g.FontSize() * vf);
    f.bold = g.FontBold();
    f.italic = g.FontItalic();
    f.strikethru = g.FontStrikethru();
    f.underline = g.FontUnderline();
    return f;
}

cfg::Font FontOf(const forms::Label& l, float factor) {
    const forms::FontSpec& s = l.Font();
    cfg::Font f;
    f.face = s.Name;
    f.size = Num(s.Size * factor);
    f.bold = s.Bold;
    f.italic = s.Italic;
    f.strikethru = s.Strikethrough;
    f.underline = s.Underline;
    return f;
}

}  // namespace

// --- writing ----------------------------------------------------------------------------------

cfg::GaugeCfg GaugeRecord(agauge::AGauge& g, float vf, float hf) {
    // vf scales vertical measures and font sizes, hf horizontal ones: a pixel top of 200 with vf
    // 1.5 is saved as 300. Border and bevel widths are saved unscaled. A name without a layout
    // raises an error before anything is read from the gauge but its name.
    std::optional<cfg::Layout> layout = cfg::LayoutOf(g.Name());
    if (!layout) vb::Raise(vb::err::InvalidProcedureCall);
    cfg::GaugeCfg c;
    c.layout = *layout;
    c.head.shape = g.FrameShape();
    if (c.layout != cfg::Layout::Radio) c.head.bmpFile = g.OutlineTitle();
    c.head.top = Num(g.PixelTop() * vf);
    c.head.left = Num(g.PixelLeft() * hf);
    c.head.frame = Num(g.FrameStyle());
    c.head.frameSize = Num(g.BorderWidth());
    c.head.bevel = Num(g.BevelOuter());
    c.head.bevelSize = Num(g.BevelWidth());
    if (c.layout == cfg::Layout::Single) {
        g.NeedleID(0);
        c.needleColor = Num(g.NeedleColor());
        // Only tic 0 and, below, caption 0 are read, because ApplySingle gives elements 0 and 1
        // the same colour.
        c.stopColor = Num(TicColour(g, 0));
    }
    c.height = Num(g.PixelHeight() * vf);
    c.width = Num(g.PixelWidth() * hf);
    if (c.layout == cfg::Layout::Single) c.nameColor = Num(CaptionColour(g, 0));
    if (c.layout == cfg::Layout::EngineIndicator) {
        // The older form the indicators and annunciators keep: two bare font sizes.
        c.fonts.size0 = FontOf(g, 0, vf).size;
        c.fonts.size1 = FontOf(g, 1, vf).size;
    } else {
        for (int16_t i = 0; i < g.Fonts(); ++i) c.fonts.blocks.push_back(FontOf(g, i, vf));
    }
    // FontOf moved the selection, so font 0 is selected again for whoever uses the gauge next.
    g.FontID(0);
    switch (c.layout) {
        case cfg::Layout::Radio:
            // The digits colour below is read from the selected needle. The offset and the
            // digits-only switch come from shared state, and the label and brand colours are a
            // fixed number not read from the gauge.
            g.NeedleID(0);
            c.tail = {Rec("Offset: ", RadioOffset()),
                      Rec("DigitsOnly: ", Yes(State().RadioDigitsOnly == 1)),
                      Rec("DigitsColor: ", g.NeedleDigitalColor()),
                      Rec("LabelColor: ", int32_t{16777215}),
                      Rec("BrandColor: ", int32_t{16777215})};
            break;
        case cfg::Layout::Single:
            c.tail = SingleRecords(g);
            break;
        case cfg::Layout::Digital:
            // The values in the braces are evaluated from left to right, so each helper's
            // selection is finished before the next begins. Only the inner radius of tic 0 is
            // stored for the box; ApplyGaugeRecord derives the outer one from it.
            c.tail = {Rec("Color: ", CaptionColour(g, 0)), Rec("BColor: ", TicColour(g, 1)),
                      Rec("Box: ", TicInner(g, 0)), Rec("Scalar: ", CaptionNumber(g, 2))};
            break;
        case cfg::Layout::Tape:
            c.tail = TapeRecords(g);
            break;
        case cfg::Layout::EngineIndicator:
            break;
    }
    return c;
}

cfg::LabelCfg LabelRecord(const forms::Label& label, float vf, float hf, bool scaled) {
    // PanelGauge wraps a label that is not const, hence the cast; the wrapper is used here only to
    // read the position and size.
    PanelGauge l(const_cast<forms::Label&>(label));
    // Without `scaled` both factors are 1, and the label's position, size and font size are stored
    // as they stand.
    const float v = scaled ? vf : 1, h = scaled ? hf : 1;
    cfg::LabelCfg c;
    c.tag = label.Tag();
    c.top = Num(l.Top() * v);
    c.left = Num(l.Left() * h);
    c.height = Num(l.Height() * v);
    // Labels keep their shape: the width follows the vertical factor.
    c.width = Num(l.Width() * v);
    c.font = FontOf(label, v);
    c.foreColor = Num(label.ForeColor());
    c.backColor = Num(label.BackColor());
    c.caption = label.Caption();
    c.activeColors = label.ToolTipText();
    return c;
}

void WriteGaugeFont(agauge::AGauge& gauge, cfg::Writer& file, int16_t font, float vf) {
    cfg::WriteFont(file, FontOf(gauge, font, vf));
}

// Factor 1 writes the font size as the label has it, unlike WriteGaugeFont, which scales it by vf.
void WriteLabelFont(const forms::Label& label, cfg::Writer& file) {
    cfg::WriteFont(file, FontOf(label, 1));
}

std::string CfgPath(const PanelGauge& gauge) {
    std::string name = gauge.Name();
    // Element indexes count from 0 and file numbers from 1, so EngInd with index 0 uses
    // EngInd1.cfg. A negative index marks a control outside an array, whose file has no number.
    if (gauge.Index() >= 0) name += std::to_string(gauge.Index() + 1);
    return GaugesFolder() + name + ".cfg";
}

// --- reading ----------------------------------------------------------------------------------

void ReadGaugeFont(agauge::AGauge& gauge, cfg::Reader& file, int16_t font) {
    // All six records are read before the font is changed, so a block that is cut short raises its
    // error with the font still as it was.
    gauge.FontID(font);
    cfg::Font f = cfg::ReadFont(file);
    gauge.FontName(f.face);
    gauge.FontSize(vb::CSng(f.size));
    gauge.FontBold(f.bold);
    gauge.FontItalic(f.italic);
    gauge.FontStrikethru(f.strikethru);
    gauge.FontUnderline(f.underline);
}

void ReadLabelFont(forms::Label& label, cfg::Reader& file) {
    cfg::Font f = cfg::ReadFont(file);
    // Works on a copy of the current font and sets it once at the end, so any part of the font the
    // block does not carry is kept.
    forms::FontSpec s = label.Font();
    s.Name = f.face;
    s.Size = vb::CSng(f.size);
    s.Bold = f.bold;
    s.Italic = f.italic;
    s.Strikethrough = f.strikethru;
    s.Underline = f.underline;
    label.SetFont(s);
}

void EnsureGaugeCfgFile(const std::string& baseName) {
    const std::string target = GaugesFolder() + baseName + ".cfg";
    // A file already in the folder is never overwritten. When the copy fails the user gets a
    // message and no error is raised, so the caller goes on without the file.
    if (modMain::FileExists(target)) return;
    if (!CopyFromRepository(baseName + ".cfg"))
        SayInBox("Gauge File " + win32::Path::Shown(target) + " does not exist");
}

void InitVBControls(PanelGauge gauge) {
    // A PanelGauge that holds no label is ignored.
    forms::Label* label = gauge.Label();
    if (!label) return;
    const std::string f = CfgPath(gauge);
    if (!RequireGaugeFile(f)) return;
    try {
        // By position: the labels of the records are not looked at.
        cfg::Reader r = cfg::Reader::FromFile(f);
        // Each value goes to the label as soon as it is read. An error further down therefore
        // leaves the earlier properties changed and the later ones as they were, and is reported
        // instead of passed on.
        label->SetTag(cfg::AsText(r.Next()));
        gauge.SetTop(cfg::AsSingle(r.Next()));
        gauge.SetLeft(cfg::AsSingle(r.Next()));
        gauge.SetHeight(cfg::AsSingle(r.Next()));
        gauge.SetWidth(cfg::AsSingle(r.Next()));
        cfg::Record sixth = r.Next();
        if (cfg::AsText(sixth) == "All") {
            ReadLabelFont(*label, r);
        } else {
            // The short form carries just a size, so face and style stay the label's own.
            forms::FontSpec s = label->Font();
            s.Size = cfg::AsSingle(sixth);
            label->SetFont(s);
        }
        label->SetForeColor(vb::CLng(cfg::AsSingle(r.Next())));
        label->SetBackColor(vb::CLng(cfg::AsSingle(r.Next())));
        label->SetCaption(cfg::AsText(r.Next()));
        if (!r.Eof()) label->SetToolTipText(cfg::AsText(r.Next()));
    } catch (const vb::Error& e) {
        ReportError("Init VBC: ", e.Description());
    }
}

void ReadNeedleCol(agauge::AGauge& gauge, cfg::Reader& file, RecordBuffer& buffer) {
    // At the end of the file neither the gauge nor the buffer changes, so the default colour below
    // is not applied either.
    if (file.Eof()) return;
    cfg::Record rec = file.Next();
    buffer.label = rec.label;
    buffer.value = rec.value;
    const bool adf = gauge.Name() == "AdfInd";
    if (buffer.label == "NeedleColor: ") {
        const int32_t colour = vb::CLng(cfg::AsDouble(rec));
        gauge.NeedleID(0);
        gauge.NeedleColor(colour);
        if (adf) {
            // AdfInd has two needles that share one colour, and needle 1 stays selected
            // afterwards.
            gauge.NeedleID(1);
            gauge.NeedleColor(colour);
        }
        // Reads one record ahead. `pending` tells ReadTicCol that the buffer already holds a
        // record to test, so that it does not fetch another and lose this one.
        if (!file.Eof()) {
            rec = file.Next();
            buffer.label = rec.label;
            buffer.value = rec.value;
            buffer.pending = true;
        }
        return;
    }
    // No needle colour: the needle selected now takes the default.
    if (adf) {
        // Needle 0 is not selected here, so it gets its default only if the caller arrives with it
        // selected.
        gauge.NeedleColor(65535);
        gauge.NeedleID(1);
        gauge.NeedleColor(65535);
    } else {
        gauge.NeedleColor(State().Lighting.Text);
    }
}

void ReadTicCol(agauge::AGauge& gauge, cfg::Reader& file, RecordBuffer& buffer) {
    auto colourTics = [&gauge](int16_t last, int32_t colour) {
        for (int16_t t = 0; t <= last; ++t) {
            gauge.TicID(t);
            gauge.TicColor(colour);
        }
    };
    const int32_t text = State().Lighting.Text;
    auto readNext = [&] {
        cfg::Record rec = file.Next();
        buffer.label = rec.label;
        buffer.value = rec.value;
    };
    if (buffer.pending) {
        if (buffer.label != "StopColor: ") {
            // The record belongs to a later reader: it stays in the buffer with `pending` still
            // set, while the tics take the panel's text colour.
            colourTics(1, text);
            return;
        }
        // `last` is included, so RadAlt colours tics 0 to 5 and other gauges tics 0 and 1.
        colourTics(gauge.Name() == "RadAlt" ? 5 : 1, vb::CLng(vb::CDbl(buffer.value)));
    } else {
        if (file.Eof()) return;
        readNext();
        if (buffer.label != "StopColor: ") {
            colourTics(1, text);
            return;
        }
        colourTics(1, vb::CLng(vb::CDbl(buffer.value)));
    }
    if (!file.Eof()) {
        readNext();
        buffer.pending = true;
    }
}

// --- the thin set-up ----------------------------------------------------------------------------

void ApplyGaugeFrame(agauge::AGauge& g, const cfg::GaugeCfg& c) {
    g.FrameShape(c.head.shape);
    if (c.head.bmpFile && !c.head.bmpFile->empty()) {
        // The title is changed only together with a picture that exists. Otherwise the gauge keeps
        // its present picture and title, and the next save writes that title.
        const std::string picture = win32::App::Path() + "\\" + *c.head.bmpFile;
        if (modMain::FileExists(picture)) {
            g.BackPicture(win32::Path::Native(picture));
            g.OutlineTitle(*c.head.bmpFile);
        }
    }
    // The file's numbers are used directly as pixels; the factors are applied only on saving.
    g.SetPixelTop(vb::CSng(c.head.top));
    g.SetPixelLeft(vb::CSng(c.head.left));
    g.FrameStyle(vb::CInt(c.head.frame));
    g.BorderWidth(vb::CSng(c.head.frameSize));
    g.BevelOuter(vb::CInt(c.head.bevel));
    g.BevelWidth(vb::CSng(c.head.bevelSize));
    g.SetPixelHeight(vb::CSng(c.height));
    g.SetPixelWidth(vb::CSng(c.width ? *c.width : c.height));
    if (c.fonts.size0) {
        g.FontID(0);
        g.FontSize(vb::CSng(*c.fonts.size0));
        // A gauge with a single font ignores the second size.
        if (g.Fonts() > 1) {
            g.FontID(1);
            g.FontSize(vb::CSng(c.fonts.size1.value_or(*c.fonts.size0)));
        }
    } else {
        // Three blocks for a gauge of two fonts apply the first two; with fewer blocks than fonts,
        // the remaining fonts keep their settings.
        const int16_t n = std::min<int16_t>(g.Fonts(), static_cast<int16_t>(c.fonts.blocks.size()));
        for (int16_t i = 0; i < n; ++i) {
            const cfg::Font& f = c.fonts.blocks[static_cast<size_t>(i)];
            g.FontID(i);
            g.FontName(f.face);
            g.FontSize(vb::CSng(f.size));
            g.FontBold(f.bold);
            g.FontItalic(f.italic);
            g.FontStrikethru(f.strikethru);
            g.FontUnderline(f.underline);
        }
    }
    g.FontID(0);
}

namespace {

// The tail records by label (the first of each).
const cfg::Record* Find(const cfg::GaugeCfg& c, std::string_view label) {
    // The pointer leads into c's own tail, so it is valid only while that record lives and its
    // tail is unchanged.
    for (const cfg::Record& r : c.tail)
        if (r.label == label) return &r;
    return nullptr;
}

int32_t Colour(const cfg::Record& r) {
    // Goes through a Double because it holds every 32-bit whole number exactly, which a Single
    // does not.
    return vb::CLng(cfg::AsDouble(r));
}

void Captions(agauge::AGauge& g, std::initializer_list<int16_t> ids, int32_t colour) {
    for (int16_t i : ids) {
        g.CaptionID(i);
        g.CaptionColor(colour);
    }
}
void Tics(agauge::AGauge& g, std::initializer_list<int16_t> ids, int32_t colour) {
    for (int16_t i : ids) {
        g.TicID(i);
        g.TicColor(colour);
    }
}

void ApplySingle(agauge::AGauge& g, const cfg::GaugeCfg& c) {
    if (c.needleColor && g.Needles() > 0) {
        g.NeedleID(0);
        g.NeedleColor(vb::CLng(*c.needleColor));
    }
    // These general colours come before the records for the gauge name, which may colour the same
    // elements again: "Buttontext: " of ApGa, for instance, replaces the name colour on captions 0
    // and 1. Changing the order would let the general colour win.
    if (c.stopColor) Tics(g, {0, 1}, vb::CLng(*c.stopColor));
    if (c.nameColor) Captions(g, {0, 1}, vb::CLng(*c.nameColor));
    const std::string& n = g.Name();
    const cfg::Record* r = nullptr;
    if (n == "ApGa") {
        if ((r = Find(c, "Buttontext: "))) Captions(g, {0, 1, 2, 3, 4, 5, 10, 11}, Colour(*r));
        if ((r = Find(c, "ModeText: "))) {
            Captions(g, {6, 7, 8, 9}, Colour(*r));
            // The digital needles, two at most, follow the mode text; a gauge with fewer needles
            // gets only those it has.
            for (int16_t i = 0; i < std::min<int16_t>(2, g.Needles()); ++i) {
                g.NeedleID(i);
                g.NeedleDigitalColor(Colour(*r));
            }
        }
    } else if (n == "Cntls") {
        clsEng& eng = EngineDefaults();
        for (int i = 0; i < clsEng::kSlots / 2; ++i) {
            r = Find(c, cfg::ControlsBarLabel(i));
            // A missing box and a stored 0 are treated alike: the slot keeps the caption it
            // already has.
            if (!r || cfg::AsDouble(*r) == 0) continue;
            eng.AnnCapID(static_cast<int16_t>(i));
            // CLng comes before CStr so that the caption is a plain whole number, which
            // SingleRecords can parse again.
            eng.AnnCaptions(vb::CStr(vb::CLng(cfg::AsDouble(*r))));
        }
    } else if (n == "FlapLin") {
        if ((r = Find(c, "Overlap: "))) {
            g.TicID(3);
            g.TicWidth(cfg::AsSingle(*r));
        }
        if ((r = Find(c, "2ndcolor: "))) Captions(g, {5}, Colour(*r));
        if ((r = Find(c, "TapeColor: "))) Tics(g, {1}, Colour(*r));
    } else if (n == "GenAnn") {
        if ((r = Find(c, "Aircraft: "))) {
            g.CaptionID(0);
            g.Caption(cfg::AsText(*r));
        }
    } else if (n == "GearInd" || n == "ModeInd") {
        // GearInd and ModeInd share this branch, though SingleRecords writes "2ndColor: " only for
        // GearInd.
        if ((r = Find(c, "TextColor: "))) {
            Tics(g, {0}, Colour(*r));
            Captions(g, {0}, Colour(*r));
        }
        if ((r = Find(c, "2ndColor: "))) Captions(g, {1}, Colour(*r));
    } else if (n == "TrimInd") {
        if ((r = Find(c, "Outline: "))) g.Outline(cfg::AsDouble(*r) > 0);
        if ((r = Find(c, "Invert: "))) {
            g.CaptionID(1);
            g.Caption(cfg::AsText(*r));
        }
    }
}

}  // namespace

// Sets the frame, then the tail records this layout knows. A label that is not found leaves its
// property alone, so short files are accepted.
void ApplyGaugeRecord(agauge::AGauge& g, const cfg::GaugeCfg& c) {
    ApplyGaugeFrame(g, c);
    const cfg::Record* r = nullptr;
    switch (c.layout) {
        case cfg::Layout::Radio:
            // RadioOffset() gives a reference to one shared value, so the radio applied last
            // decides it.
            if ((r = Find(c, "Offset: "))) RadioOffset() = vb::CInt(cfg::AsDouble(*r));
            // The switch is shared and is only ever turned on here: a radio file with 0 does not
            // undo a 1 from another radio.
            if ((r = Find(c, "DigitsOnly: ")) && cfg::AsDouble(*r) == 1)
                State().RadioDigitsOnly = 1;
            if ((r = Find(c, "DigitsColor: ")))
                for (int16_t i = 0; i < std::min<int16_t>(2, g.Needles()); ++i) {
                    g.NeedleID(i);
                    g.NeedleDigitalColor(Colour(*r));
                }
            // Captions 0 to 5 are the labels and caption 6 is the brand; the limits keep a gauge
            // with fewer captions from being asked for one it lacks.
            if ((r = Find(c, "LabelColor: ")))
                for (int16_t i = 0; i < std::min<int16_t>(6, g.Captions()); ++i)
                    Captions(g, {i}, Colour(*r));
            if ((r = Find(c, "BrandColor: ")) && g.Captions() > 6) Captions(g, {6}, Colour(*r));
            break;
        case cfg::Layout::Single:
            ApplySingle(g, c);
            break;
        case cfg::Layout::Digital:
            if ((r = Find(c, "Color: "))) Captions(g, {0}, Colour(*r));
            if ((r = Find(c, "BColor: "))) Tics(g, {1}, Colour(*r));
            if ((r = Find(c, "Box: "))) {
                const float b = cfg::AsSingle(*r);
                g.TicID(0);
                g.TicInnerRadius(b);
                // The outer radius mirrors the inner: 12 gives -12. The value -99 is the exception
                // and goes to both radii unchanged.
                g.TicOuterRadius(b == -99 ? b : -b);
            }
            if ((r = Find(c, "Scalar: "))) {
                g.CaptionID(2);
                // Stored as a number and not as text, so that CaptionNumber returns it as a Single
                // on the next save.
                g.Caption(vb::Variant(cfg::AsSingle(*r)));
            }
            break;
        // These two layouts take only the frame, sizes and fonts here; a tape's tail records are
        // not applied.
        case cfg::Layout::EngineIndicator:
        case cfg::Layout::Tape:
            break;
    }
    // The helpers leave various captions selected, so the gauge is handed back with caption 0
    // selected.
    g.CaptionID(0);
}

}  // namespace panel
