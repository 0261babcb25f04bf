// The Caption tab: the gauge's fixed texts, their position, alignment, colours and font.
#include <cctype>

#include "editor/BoxReader.h"
#include "editor/frmEdit.h"
#include "editor/frmEditSupport.h"
#include "editor/frmTest.h"
#include "gaugelib/UserVistrel.h"

using editor::BoxReader;
using editor::kCaption;

namespace {

// What the CaptionXRight box shows for a caption that has none.
constexpr const char* kXRightShown = "20";

}  // namespace

void frmEdit::BuildCaptionTab() {
    Place(Frame2, 240, 840, 7335, 5895);
    PutOnTab(Frame2, kTabCaption);
    ElementRows(editor::kCaption, Frame2, 240, 1080, 840);
    const char* labels[] = {"Caption",      "CaptionAlign",     "CaptionXRight",
                            "CaptionColor", "CaptionBackColor", "CaptionFontID"};
    // These boxes are numbered from 1, so the label is one index behind. Rows start at 1320, and
    // boxes 4 and 5 fall at 2400 and 2760, where the two swatches are placed.
    for (int16_t i = 1; i <= 6; ++i)
        BoxRow(Frame2, txtCaption.Create(i), labels[i - 1], 240, 2040, 960 + 360.0f * i,
               i == 1 ? 3000 : 900);
    MakeSwatch(clrCaption.Create(0), 1680, 2400);
    MakeSwatch(clrCaption.Create(1), 1680, 2760);
    chkCaption.SetCaption("CaptionOn");
    Place(chkCaption, 240, 3480, 1695, 255);
    BoxRow(Frame2, txtX, "X", 240, 1080, 3960);
    BoxRow(Frame2, txtY, "Y", 240, 1080, 4320);
    SaveCaptions.SetCaption("Apply");
    Place(SaveCaptions, 6120, 5400, 855, 375);
    // Both sliders count 40 steps to a unit of position, so 750 steps reach 18.75 units either
    // way.
    MakeSlider(sldCaptionX, kTabCaption, 0, -750, 750, 240, 6840, 7125);
    MakeSlider(sldCaptionY, kTabCaption, 1, -750, 750, 7560, 900, 5895);
}

void frmEdit::WireCaptionTab() {
    txtCaption.Handle(&forms::TextBox::Change,
                      [this](int16_t index) { Quietly([&] { CaptionBoxChanged(index); }); });
    txtCaption.Handle(&forms::TextBox::KeyUp, [this](int16_t index, int16_t&, int16_t) {
        // Typing in the text or font box applies the whole caption at each key. An empty box is
        // passed over, so clearing it to type something new does not write a blank.
        if ((index == 1 || index == 6) && !txtCaption(index).Text().empty()) ApplyCaption();
    });
    clrCaption.Handle(&forms::Label::Click, [this](int16_t index) {
        // Swatches 0 and 1 belong to boxes 4 and 5, hence the offset of 4.
        SwatchClicked(clrCaption(index), txtCaption(static_cast<int16_t>(index + 4)), kCaption,
                      [index](UserVistrel& c, int32_t color) {
                          if (index == 0)
                              c.CaptionColor(color);
                          else
                              c.CaptionBackColor(color);
                      });
    });
    SaveCaptions.Click = [this] {
        if (!txtCaption(1).Text().empty() || !txtCaption(6).Text().empty()) ApplyCaption();
    };
    sldCaptionX.Change = [this] { CaptionSliderX(); };
    sldCaptionY.Change = [this] { CaptionSliderY(); };
    // The 40 is the slider's steps per unit, and the last argument turns the direction round for
    // Y: 2.5 typed in X moves its slider to 100, in Y to -100.
    txtX.KeyUp = [this](int16_t&, int16_t) { MoveSliderTo(sldCaptionX, txtX.Text(), 40, false); };
    txtY.KeyUp = [this](int16_t&, int16_t) { MoveSliderTo(sldCaptionY, txtY.Text(), 40, true); };
}

void frmEdit::ShowCaption() {
    UserVistrel& c = C();
    if (c.Captions() < 1) {
        SetElementDefaults("Caption");
        return;
    }
    c.CaptionID(ClampElementIndex(Text1, c.Captions()));
    ShowNumber(txtCaptions, c.Captions());
    txtCaption(1).SetText(c.Caption());
    txtCaption(2).SetText(c.CaptionAlign());
    const bool noXRight = c.CaptionXRight().empty();
    // Remembers which caption has no right edge, so ApplyCaption can tell the 20 shown in its
    // place from a 20 the user wants. For a caption that has one, -1 matches no index.
    captionXRightEmpty_ = noXRight ? c.CaptionID() : int16_t{-1};
    txtCaption(3).SetText(noXRight ? std::string(kXRightShown) : c.CaptionXRight());
    SetSwatch(clrCaption(0), c.CaptionColor());
    ShowNumber(txtCaption(4), c.CaptionColor());
    SetSwatch(clrCaption(1), c.CaptionBackColor());
    ShowNumber(txtCaption(5), c.CaptionBackColor());
    ShowNumber(txtCaption(6), c.CaptionFontID());
    chkCaption.SetValue(c.CaptionOn() ? forms::vbChecked : forms::vbUnchecked);
    LoadPositionSlider(sldCaptionX, c.CaptionX(), false, txtX);
    LoadPositionSlider(sldCaptionY, c.CaptionY(), true, txtY);
}

void frmEdit::CaptionBoxChanged(int16_t index) {
    UserVistrel& c = C();
    const std::string& text = txtCaption(index).Text();
    if (index == 4 || index == 5) {
        if (auto color = editor::SwatchColorOf(text))
            SetSwatch(clrCaption(static_cast<int16_t>(index - 4)), *color);
    } else if (index == 2) {
        // Alignment takes a single letter in either case: "r" becomes "R", while "x" or "RL"
        // empties the box and returns before the caption is flagged as changed.
        if (text.size() == 1 && std::string("CRLcrl").find(text[0]) != std::string::npos) {
            // The cast to unsigned char is needed because toupper is undefined for negative
            // values, which a plain char can hold.
            std::string upper(1,
                              static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
            txtCaption(2).SetText(upper);
        } else {
            txtCaption(2).SetText("");
            return;
        }
    } else if (index == 6) {
        // Selects the font the number names, held to the fonts that exist. An empty box, as when
        // retyping, selects nothing.
        if (!text.empty()) c.FontID(ClampElementIndex(txtCaption(6), c.Fonts()));
    }
    if (SelectShown(kCaption)) c.CaptionFlag(true);
}

void frmEdit::CaptionSliderX() {
    // Slider moves made while quietSliders_ is set are not taken as edits, so the caption keeps
    // its position.
    if (quietSliders_) return;
    Quietly([this] {
        UserVistrel& c = C();
        if (c.Captions() < 1 || !SelectShown(kCaption)) return;
        txtCaption(1).SetText(c.Caption());
        c.CaptionX(sldCaptionX.Value() / 40.0);
        ShowNumber(txtX, c.CaptionX());
        c.CaptionFlag(true);
    });
}

void frmEdit::CaptionSliderY() {
    if (quietSliders_) return;
    Quietly([this] {
        UserVistrel& c = C();
        if (c.Captions() < 1 || !SelectShown(kCaption)) return;
        // The slider runs opposite to Y, so the sign is turned: position -100 gives 2.5.
        // CaptionSliderX divides by the same 40 without the turn.
        c.CaptionY(-sldCaptionY.Value() / 40.0);
        ShowNumber(txtY, c.CaptionY());
        c.CaptionFlag(true);
    });
}

bool frmEdit::ApplyCaption() {
    UserVistrel& c = C();
    BoxReader r(&shown_);
    int16_t count = r.Count(txtCaptions);
    int16_t id = 0, font = 0;
    bool noBack = false;
    // The other boxes are read only if the count was readable and leaves at least one caption.
    // Their contents therefore cannot make an apply with a count of 0 fail.
    if (r && count >= 1) {
        id = r.Id(Text1, count);
        // A back colour of -1 means none. It is taken from the number box because the write below
        // needs to tell it from the colour in the swatch.
        noBack = r.Dbl(txtCaption(5)) == -1.0;
        font = r.Int(txtCaption(6));
    }
    return WriteApplied(r, [&] {
        // The count goes first, so an index allowed by the new count exists by the time it is
        // selected.
        c.Captions(count);
        if (count >= 1) {
            c.CaptionID(id);
            c.Caption(txtCaption(1).Text());
            c.CaptionAlign(txtCaption(2).Text());
            const bool untouched = captionXRightEmpty_ == id &&
                                   txtCaption(3).Text() == kXRightShown &&
                                   txtCaption(2).Text() != "R";
            if (!untouched) c.CaptionXRight(txtCaption(3).Text());
            c.CaptionColor(SwatchColor(clrCaption(0)));
            c.CaptionBackColor(noBack ? -1 : SwatchColor(clrCaption(1)));
            c.CaptionFontID(font);
            // X and Y are absent from this list because the position sliders write them as they
            // move.
            c.CaptionOn(chkCaption.Value() == forms::vbChecked);
        }
    });
}
