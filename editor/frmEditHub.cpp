// The Hub tab: the caps drawn at the centre of a scale.
#include "editor/BoxReader.h"
#include "editor/frmEdit.h"
#include "editor/frmEditSupport.h"
#include "editor/frmTest.h"
#include "gaugelib/UserVistrel.h"
#include "shell/modMain.h"

using editor::BoxReader;
using editor::kHub;

// Edits one cap at a time. ShowHub selects the cap and fills the boxes, and ApplyHub writes the
// count first and then, if any caps remain, the selected one. A chosen scale, colour or image is
// also passed to the control by its own handler, ahead of Apply. The Apply button saves once the
// apply has succeeded.
void frmEdit::BuildHubTab() {
    Place(Frame9, 240, 840, 7335, 5895);
    PutOnTab(Frame9, kTabHub);
    ElementRows(editor::kHub, Frame9, 240, 1080, 840);
    BoxRow(Frame9, txtHubScaleID, "Scale ID", 240, 1080, 1320, 495);
    chkHub.SetCaption("HubOn");
    Place(chkHub, 240, 1800, 1695, 255);
    const char* labels[] = {"HubRadius", "HubColor", "HubImage"};
    // Colour and image are rows 1 and 2, at 2520 and 2880, where the swatch and the browse button
    // are placed.
    for (int16_t i = 0; i < 3; ++i)
        BoxRow(Frame9, txtHub.Create(i), labels[i], 240, 2040, 2160 + 360.0f * i,
               i == 2 ? 2400 : 900);
    MakeSwatch(clrHub.Create(0), 1680, 2520);
    cmdBrowseHubImage.SetCaption(".....");
    Place(cmdBrowseHubImage, 4560, 2880, 450);
    SaveHubs.SetCaption("Apply");
    Place(SaveHubs, 6120, 5400, 855, 375);
}

void frmEdit::WireHubTab() {
    txtHub.Handle(&forms::TextBox::LostFocus, [this](int16_t index) {
        // The radius is the one decimal here; rounding would make no sense for a colour number or
        // a file name.
        if (index == 0) RoundBox(txtHub(0));
    });
    txtHubScaleID.Change = [this] {
        ScaleIndexBox(txtHubScaleID, kHub, [this](int16_t n) { C().HubScaleID(n); });
    };
    clrHub.Handle(&forms::Label::Click, [this](int16_t) {
        SwatchClicked(clrHub(0), txtHub(1), kHub,
                      [](UserVistrel& c, int32_t color) { c.HubColor(color); });
    });
    cmdBrowseHubImage.Click = [this] {
        ImageChosen(txtHub(2), ImageFolder(), kHub,
                    [](UserVistrel& c, const std::string& path) { c.HubImage(path); });
    };
    SaveHubs.Click = [this] {
        if (ApplyHub()) PressSave();
    };
}

void frmEdit::ShowHub() {
    UserVistrel& c = C();
    if (c.Hubs() < 1) return;
    // Selecting comes first, as the getters below read the current cap.
    c.HubID(ClampElementIndex(Text8, c.Hubs()));
    ShowNumber(txtHubs, c.Hubs());
    ShowNumber(txtHubScaleID, c.HubScaleID());
    ShowNumber(txtHub(0), c.HubRadius());
    SetSwatch(clrHub(0), c.HubColor());
    ShowNumber(txtHub(1), c.HubColor());
    txtHub(2).SetText(modMain::TrimToFileName(c.HubImage()));
    chkHub.SetValue(c.HubOn() ? forms::vbChecked : forms::vbUnchecked);
}

bool frmEdit::ApplyHub() {
    UserVistrel& c = C();
    BoxReader r(&shown_);
    int16_t count = r.Count(txtHubs);
    int16_t id = 0, scale = 0;
    double radius = 0;
    // With a count of 0 the remaining boxes describe no cap, so they are not read and cannot fail
    // the apply.
    if (r && count >= 1) {
        id = r.Id(Text8, count);
        scale = r.Int(txtHubScaleID);
        radius = r.Dbl(txtHub(0));
    }
    return WriteApplied(r, [&] {
        // Writing the count before the selection lets a cap that this apply adds be selected.
        c.Hubs(count);
        if (count >= 1) {
            c.HubID(id);
            c.HubScaleID(scale);
            c.HubRadius(radius);
            c.HubColor(SwatchColor(clrHub(0)));
            // ShowHub cut the path to its file name, so the bitmap folder is put back in front
            // here.
            c.HubImage(c.BitmapPath() + "\\" + txtHub(2).Text());
            c.HubOn(chkHub.Value() == forms::vbChecked);
        }
    });
}
