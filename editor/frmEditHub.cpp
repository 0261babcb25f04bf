// The Hub tab: the caps drawn at the centre of a scale.
#include "editor/BoxReader.h"
#include "editor/frmEdit.h"
#include "editor/frmEditSupport.h"
#include "editor/frmTest.h"
#include "gaugelib/UserVistrel.h"
#include "shell/modMain.h"

using editor::BoxReader;
using editor::kHub;

void frmEdit::BuildHubTab() {
    Place(Frame9, 240, 840, 7335, 5895);
    PutOnTab(Frame9, kTabHub);
    AddLabel(Frame9, "Hubs", 240, 360, 840);
    Place(txtHubs, 1080, 360, 495);
    AddLabel(Frame9, "ID", 240, 840, 840);
    Place(Command15, 1080, 840, 375);
    Place(Text8, 1440, 840, 375);
    Place(Command16, 1920, 840, 375);
    AddLabel(Frame9, "Scale ID", 240, 1320, 840);
    txtHubScaleID.SetText("0");
    Place(txtHubScaleID, 1080, 1320, 495);
    chkHub.SetCaption("HubOn");
    Place(chkHub, 240, 1800, 1695, 255);
    const char* labels[] = {"HubRadius", "HubColor", "HubImage"};
    for (int16_t i = 0; i < 3; ++i) {
        float y = 2160 + 360.0f * i;
        AddLabel(Frame9, labels[i], 240, y);
        forms::TextBox& box = txtHub.Create(i);
        box.SetText("0");
        Place(box, 2040, y, i == 2 ? 2400 : 900);
    }
    MakeSwatch(clrHub.Create(0), 1680, 2520);
    cmdBrowseHubImage.SetCaption(".....");
    Place(cmdBrowseHubImage, 4560, 2880, 375);
    SaveHubs.SetCaption("Apply");
    Place(SaveHubs, 6120, 5400, 855, 375);
}

void frmEdit::WireHubTab() {
    txtHub.Handle(&forms::TextBox::LostFocus, [this](int16_t index) {
        if (index == 0) RoundBox(txtHub(0));
    });
    txtHubScaleID.Change = [this] {
        ScaleIndexBox(txtHubScaleID, kHub, [this](int16_t n) { C().HubScaleID(n); });
    };
    clrHub.Handle(&forms::Label::Click, [this](int16_t) {
        ChooseSwatchColor(clrHub(0));
        int32_t color = SwatchColor(clrHub(0));
        Quietly([&] {
            if (SelectShown(kHub)) C().HubColor(color);
        });
        txtHub(1).SetText(vb::CStr(color));
    });
    cmdBrowseHubImage.Click = [this] {
        if (auto copy = BrowseImage(txtHub(2), ImageFolder()))
            Quietly([&] {
                if (SelectShown(kHub)) C().HubImage(*copy);
            });
    };
    SaveHubs.Click = [this] {
        if (ApplyHub()) PressSave();
    };
}

void frmEdit::ShowHub() {
    UserVistrel& c = C();
    if (c.Hubs() < 1) return;
    c.HubID(ClampElementIndex(Text8, c.Hubs()));
    txtHubs.SetText(vb::CStr(c.Hubs()));
    txtHubScaleID.SetText(vb::CStr(c.HubScaleID()));
    txtHub(0).SetText(vb::CStr(c.HubRadius()));
    SetSwatch(clrHub(0), c.HubColor());
    txtHub(1).SetText(vb::CStr(c.HubColor()));
    txtHub(2).SetText(modMain::TrimToFileName(c.HubImage()));
    chkHub.SetValue(c.HubOn() ? forms::vbChecked : forms::vbUnchecked);
}

bool frmEdit::ApplyHub() {
    UserVistrel& c = C();
    BoxReader r;
    int16_t count = r.Count(txtHubs);
    int16_t id = 0, scale = 0;
    double radius = 0;
    if (r && count >= 1) {
        id = r.Id(Text8, count);
        scale = r.Int(txtHubScaleID);
        radius = r.Dbl(txtHub(0));
    }
    if (!r) {
        editor::ShowApplyError();
        return false;
    }
    try {
        c.Hubs(count);
        if (count >= 1) {
            c.HubID(id);
            c.HubScaleID(scale);
            c.HubRadius(radius);
            c.HubColor(SwatchColor(clrHub(0)));
            c.HubImage(c.BitmapPath() + "\\" + txtHub(2).Text());
            c.HubOn(chkHub.Value() == forms::vbChecked);
        }
    } catch (const std::exception&) {
        editor::ShowApplyError();
        return false;
    }
    return true;
}
