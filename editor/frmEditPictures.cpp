// The Frame and Back tabs: the gauge-wide frame, background and mask pictures.
#include "editor/BoxReader.h"
#include "editor/frmEdit.h"
#include "editor/frmEditSupport.h"
#include "editor/frmTest.h"
#include "gaugelib/UserVistrel.h"
#include "shell/modMain.h"

using editor::BoxReader;

// Edits the pictures that belong to the gauge as a whole: the frame on one tab, background and
// mask on another. No element index is involved, which is why the swatch and image helpers get
// std::nullopt in place of an element kind. The Show methods load the controls and the Apply
// methods write them back, while sliders, swatches and browse buttons act through setters handed
// to shared helpers. The three scale sliders go through PictureScaleSlider and differ only in the
// callbacks they pass.
void frmEdit::BuildFrameTab() {
    Place(Frame10, 240, 840, 7335, 5895);
    PutOnTab(Frame10, kTabFrame);
    // The label order gives the box indexes: 0 colour, 1 scale, 2 picture. The browse button sits
    // 720 below the first row, level with the picture box: 1080 here, and 2520 for the mask rows
    // that start at 1800.
    PictureRows(Frame10, txtFrame, {"FrameColor", "FramePicScale", "FramePicture"}, 360);
    MakeSwatch(clrFrame.Create(0), 1680, 360);
    cmdbrowseFrameImage.SetCaption(".....");
    Place(cmdbrowseFrameImage, 4560, 1080, 450);
    SaveFrame.SetCaption("Apply");
    Place(SaveFrame, 6120, 5400, 855, 375);
    // Positions 0 to 200 stand for scales from 0 to 1.
    MakeSlider(sldFrame, kTabFrame, 0, 0, 200, 240, 7080, 7125);
}

void frmEdit::BuildBackTab() {
    Place(Frame11, 240, 840, 7335, 5895);
    PutOnTab(Frame11, kTabBack);
    PictureRows(Frame11, txtBack, {"BackColor", "BackPicScale", "BackPicture"}, 360);
    txtBack(1).SetEnabled(false);
    MakeSwatch(clrBack.Create(0), 1680, 360);
    cmdBrowseBackimage.SetCaption(".....");
    Place(cmdBrowseBackimage, 4560, 1080, 450);
    PictureRows(Frame11, txtMask,
                {"MaskColor", "MaskPicScale", "MaskPicture", "MaskDraworder", "Rotation"}, 1800);
    txtMask(1).SetEnabled(false);
    MakeSwatch(clrMask.Create(0), 1680, 1800);
    cmdBrowseMaskImage.SetCaption(".....");
    Place(cmdBrowseMaskImage, 4560, 2520, 450);
    SaveBack.SetCaption("Apply");
    Place(SaveBack, 6120, 5400, 855, 375);
    MakeSlider(sldBack, kTabBack, 0, 0, 200, 240, 6840, 7125);
    MakeSlider(sldMask, kTabBack, 0, 0, 200, 240, 7080, 7125);
}

// Writes the slider's position divided by 200 through write, then fills the box from read, so the
// box shows what the control holds and not merely what was sent. Position 150 writes 0.75. Both
// callbacks are used only during the call, so they may be temporaries.
void frmEdit::PictureScaleSlider(forms::Slider& s, forms::TextBox& box,
                                 const std::function<void(double)>& write,
                                 const std::function<double()>& read) {
    if (quietSliders_) return;
    Quietly([&] {
        write(s.Value() / 200.0);
        ShowNumber(box, read());
    });
}

void frmEdit::WirePictureTabs() {
    sldFrame.Change = [this] {
        PictureScaleSlider(
            sldFrame, txtFrame(1), [this](double v) { C().FramePicScale(v); },
            [this] { return C().FramePicScale(); });
    };
    sldBack.Change = [this] {
        PictureScaleSlider(
            sldBack, txtBack(1), [this](double v) { C().BackPicScale(v); },
            [this] { return C().BackPicScale(); });
    };
    sldMask.Change = [this] {
        PictureScaleSlider(
            sldMask, txtMask(1), [this](double v) { C().MaskPicScale(v); },
            [this] { return C().MaskPicScale(); });
    };
    // Only the frame's scale can be typed, so only its slider follows the keyboard; the other two
    // scale boxes are disabled. The factor 200 undoes the division in PictureScaleSlider, so 0.5
    // aims at position 100.
    txtFrame.Handle(&forms::TextBox::KeyUp, [this](int16_t index, int16_t&, int16_t) {
        if (index == 1) MoveSliderTo(sldFrame, txtFrame(1).Text(), 200, false);
    });
    txtFrame.Handle(&forms::TextBox::LostFocus, [this](int16_t index) {
        if (index == 1) RoundBox(txtFrame(1));
    });
    clrFrame.Handle(&forms::Label::Click, [this](int16_t) {
        SwatchClicked(clrFrame(0), txtFrame(0), std::nullopt,
                      [](UserVistrel& c, int32_t color) { c.FrameColor(color); });
    });
    clrBack.Handle(&forms::Label::Click, [this](int16_t) {
        SwatchClicked(clrBack(0), txtBack(0), std::nullopt,
                      [](UserVistrel& c, int32_t color) { c.BackColor(color); });
    });
    clrMask.Handle(&forms::Label::Click, [this](int16_t) {
        SwatchClicked(clrMask(0), txtMask(0), std::nullopt,
                      [](UserVistrel& c, int32_t color) { c.MaskColor(color); });
    });
    // A frame picture goes where the gauge file's reader looks for it: the frames folder.
    cmdbrowseFrameImage.Click = [this] {
        ImageChosen(txtFrame(2), FramesFolder(), std::nullopt,
                    [](UserVistrel& c, const std::string& path) { c.FramePicture(path); });
    };
    cmdBrowseBackimage.Click = [this] {
        ImageChosen(txtBack(2), ImageFolder(), std::nullopt,
                    [](UserVistrel& c, const std::string& path) { c.BackPicture(path); });
    };
    cmdBrowseMaskImage.Click = [this] {
        ImageChosen(txtMask(2), ImageFolder(), std::nullopt,
                    [](UserVistrel& c, const std::string& path) { c.MaskPicture(path); });
    };
    // Saving follows only when the apply reports success.
    SaveFrame.Click = [this] {
        if (ApplyFrame()) PressSave();
    };
    SaveBack.Click = [this] {
        if (ApplyBack()) PressSave();
    };
}

void frmEdit::ShowFrame() {
    UserVistrel& c = C();
    int32_t color = c.FrameColor();
    SetSwatch(clrFrame(0), color);
    ShowNumber(txtFrame(0), color);
    ShowNumber(txtFrame(1), c.FramePicScale());
    txtFrame(2).SetText(modMain::TrimToFileName(c.FramePicture()));
}

bool frmEdit::ApplyFrame() {
    UserVistrel& c = C();
    BoxReader r(&shown_);
    double scale = r.Dbl(txtFrame(1));
    return WriteApplied(r, [&] {
        c.FrameColor(SwatchColor(clrFrame(0)));
        c.FramePicScale(scale);
        // Trimming first drops any folder typed into the box, so the frames folder is never put in
        // front of a full path.
        c.FramePicture(FramesFolder() + "\\" + modMain::TrimToFileName(txtFrame(2).Text()));
    });
}

void frmEdit::ShowBack() {
    UserVistrel& c = C();
    SetSwatch(clrBack(0), c.BackColor());
    ShowNumber(txtBack(0), c.BackColor());
    ShowNumber(txtBack(1), c.BackPicScale());
    txtBack(2).SetText(modMain::TrimToFileName(c.BackPicture()));
    SetSwatch(clrMask(0), c.MaskColor());
    ShowNumber(txtMask(0), c.MaskColor());
    ShowNumber(txtMask(1), c.MaskPicScale());
    txtMask(2).SetText(modMain::TrimToFileName(c.MaskPicture()));
    ShowNumber(txtMask(3), c.MaskDrawOrder());
    // The slider counts in 200ths, so a scale of 0.75 puts it at 150.
    ShowOnSlider(sldBack, c.BackPicScale() * 200.0);
}

bool frmEdit::ApplyBack() {
    UserVistrel& c = C();
    BoxReader r(&shown_);
    // The two scale boxes can't be typed into but are still read, since they carry the values that
    // ShowBack or the sliders put there.
    double backScale = r.Dbl(txtBack(1));
    double maskScale = r.Dbl(txtMask(1));
    int16_t drawOrder = r.Int(txtMask(3));
    double rotation = r.Dbl(txtMask(4));
    return WriteApplied(r, [&] {
        c.BackColor(SwatchColor(clrBack(0)));
        c.BackPicScale(backScale);
        // ShowBack leaves a bare file name in the box, so the bitmap folder is put in front again.
        c.BackPicture(c.BitmapPath() + "\\" + txtBack(2).Text());
        c.MaskColor(SwatchColor(clrMask(0)));
        c.MaskPicScale(maskScale);
        c.MaskPicture(c.BitmapPath() + "\\" + txtMask(2).Text());
        c.MaskDrawOrder(drawOrder);
        c.BackPicValue(rotation);
    });
}
