// The Font tab: the gauge's font table, chosen through the system font dialog.
#include "editor/BoxReader.h"
#include "editor/frmEdit.h"
#include "editor/frmEditSupport.h"
#include "editor/frmTest.h"
#include "gaugelib/UserVistrel.h"

using editor::BoxReader;
using editor::kFont;

// Shows one entry of the gauge's font table and changes it through the system dialog, the boxes
// themselves being disabled. ShowFont selects the entry, fills the boxes and loads fontState_ with
// the dialog's starting choice. SetFontClick compares that state before and after the dialog,
// writes just the differences to the control and refreshes the boxes. The comparison relies on
// fontState_ describing the font shown, so ShowFont has to run before the dialog opens. ApplyFont
// writes the boxes back, and its button saves if that succeeds.
void frmEdit::BuildFontTab() {
    Place(Frame7, 240, 840, 7335, 5895);
    PutOnTab(Frame7, kTabFont);
    ElementRows(editor::kFont, Frame7, 240, 1080, 840);
    const char* labels[] = {"FontName",      "FontSize",      "FontBold",      "FontItalic",
                            "FontStrikeOut", "FontUnderline", "FontResolution"};
    // BoxRow returns the box it placed, which lets the same statement disable it.
    for (int16_t i = 0; i < 7; ++i)
        BoxRow(Frame7, txtFont.Create(i), labels[i], 240, 2040, 1320 + 360.0f * i,
               i == 0 ? 2400 : 900)
            .SetEnabled(false);
    cmdSetFont.SetCaption("....");
    Place(cmdSetFont, 4560, 1320, 375);
    SaveFonts.SetCaption("Apply");
    Place(SaveFonts, 6120, 5400, 855, 375);
    MakeSlider(sldFont, kTabFont, 0, -500, 500, 240, 7080, 7125);
    sldFont.SetVisible(false);
}

void frmEdit::WireFontTab() {
    cmdSetFont.Click = [this] { Quietly([this] { SetFontClick(); }); };
    SaveFonts.Click = [this] {
        if (ApplyFont()) PressSave();
    };
    sldFont.Change = [this] {
        Quietly([this] {
            UserVistrel& c = C();
            if (c.Fonts() < 1 || !SelectShown(kFont)) return;
            // The size goes straight to the control, and the box is updated to match so that a
            // later ApplyFont writes the same size.
            c.FontSize(static_cast<float>(sldFont.Value()));
            ShowNumber(txtFont(1), sldFont.Value());
        });
    };
}

void frmEdit::ShowFontBoxes() {
    UserVistrel& c = C();
    txtFont(0).SetText(c.Fontname());
    ShowNumber(txtFont(1), c.FontSize());
    ShowNumber(txtFont(2), c.FontBold());
    ShowNumber(txtFont(3), c.FontItalic());
    ShowNumber(txtFont(4), c.FontStrikethru());
    ShowNumber(txtFont(5), c.FontUnderline());
}

void frmEdit::ShowFont() {
    UserVistrel& c = C();
    if (c.Fonts() < 1) return;
    c.FontID(ClampElementIndex(Text9, c.Fonts()));
    ShowNumber(txtFonts, c.Fonts());
    ShowFontBoxes();
    // Resolution is filled here and not in ShowFontBoxes, as the dialog has no such setting and
    // cannot change it.
    ShowNumber(txtFont(6), c.FontResolution());
    // Narrowing the hidden size slider pulls its position in without a change: loading never
    // changes the font size.
    SetSliderRange(sldFont, 1.0, 40.0, false);

    fontState_.SetStandardOptions();
    fontState_.pointSizeTenths = 0;
    fontState_.italic = c.FontItalic();
    fontState_.bold = c.FontBold();
    // Both effects start unticked whatever the font has. An underlined font stays underlined if
    // the tick is left alone, since false before and false after is no difference to SetFontClick.
    fontState_.strikethrough = false;
    fontState_.underline = false;
    fontState_.faceName = c.Fontname();
    // The dialog works in whole points: a font of 9.75 is offered as 10, and leaving it at 10
    // keeps the 9.75.
    fontState_.size = vb::CLng(static_cast<double>(c.FontSize()));
}

void frmEdit::SetFontClick() {
    // This has to be a copy, because the dialog changes fontState_ itself and the old choice would
    // be lost.
    const modFontDialog::FontChoice shown = fontState_;
    if (!ShowFontDialog()) return;
    UserVistrel& c = C();
    if (!SelectShown(kFont)) return;
    // The font takes what the user changed in the dialog, no more: the dialog shows whole points
    // and no underline, which the font need not be.
    const modFontDialog::FontChoice& s = fontState_;
    if (s.strikethrough != shown.strikethrough) c.FontStrikethru(s.strikethrough);
    if (s.underline != shown.underline) c.FontUnderline(s.underline);
    if (s.bold != shown.bold) c.FontBold(s.bold);
    if (s.italic != shown.italic) c.FontItalic(s.italic);
    // A new face goes to both Font and Fontname; ShowFontBoxes and ShowFont read it back from
    // Fontname.
    if (s.faceName != shown.faceName) {
        c.Font(s.faceName);
        c.Fontname(s.faceName);
    }
    if (s.size != shown.size) c.FontSize(static_cast<float>(s.size));
    ShowFontBoxes();
}

bool frmEdit::ApplyFont() {
    UserVistrel& c = C();
    if (c.Fonts() < 1) return true;
    BoxReader r(&shown_);
    // The count is read first to bound the index read from Text9.
    int16_t count = r.Count(txtFonts);
    int16_t id = r.Id(Text9, count);
    float size = r.Sng(txtFont(1));
    bool bold = r.Bool(txtFont(2)), italic = r.Bool(txtFont(3));
    bool strike = r.Bool(txtFont(4)), underline = r.Bool(txtFont(5));
    int16_t resolution = r.Int(txtFont(6));
    return WriteApplied(r, [&] {
        c.FontID(id);
        c.Fonts(count);
        c.Fontname(txtFont(0).Text());
        c.FontSize(size);
        c.FontBold(bold);
        c.FontItalic(italic);
        c.FontStrikethru(strike);
        c.FontUnderline(underline);
        c.FontResolution(resolution);
    });
}
