// "Panel setup": the custom gauges and labels its "Add" buttons make, their files and their
// going again.

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "panel/PanelSetupStore.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/Cp1252.h"
#include "platform/win32/Path.h"
#include "platform/win32/ProfileDocument.h"
#include "platform/win32/UiService.h"
#include "setup/SetupFiles.h"
#include "setup/frmSetup.h"
#include "setup/frmSetupLayout.h"
#include "shell/ShellGlobals.h"
#include "shell/modMain.h"

namespace {

std::string GaugesFolder() {
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    return win32::App::Path() + "\\Cockpits\\" + s.CockpitName + "\\gauges" +
           setup::LastCharacter(s.PanelFile) + "\\";
}

// The custom gauge and label boxes "Add" made in this run (gauges folder and tag), and the files
// OK made for them (paths as the program writes them): only those go again when their box is
// unticked; a box or a file the cockpit came with stays.
std::set<std::string>& AddedTags() {
    static std::set<std::string> tags;
    return tags;
}
std::set<std::string>& AddedFiles() {
    static std::set<std::string> files;
    return files;
}

// The text with each occurrence of `was` replaced by `now`.
std::string Renamed(std::string text, const std::string& was, const std::string& now) {
    for (size_t at = text.find(was); !was.empty() && at != std::string::npos;
         at = text.find(was, at + now.size()))
        text.replace(at, was.size(), now);
    return text;
}

// A place on the panel window, in pixels, for a gauge of that size where it covers no shown
// gauge, searched row by row from the top left; nullopt when the window has none.
std::optional<std::pair<int, int>> FreePlace(double width, double height) {
    frmPanel* p = forms::Forms::Peek<frmPanel>();
    if (!p || !(width > 0) || !(height > 0)) return std::nullopt;
    struct Box {
        double left, top, right, bottom;
    };
    std::vector<Box> taken;
    for (const panel::PanelGauge& g : p->AllGauges())
        if (g.Visible())
            taken.push_back({g.Left(), g.Top(), g.Left() + g.Width(), g.Top() + g.Height()});
    const double right = p->ScaleWidth() / 15, bottom = p->ScaleHeight() / 15;
    constexpr int kStep = 10;
    for (int y = 0; y + height <= bottom; y += kStep)
        for (int x = 0; x + width <= right; x += kStep) {
            bool free = true;
            for (const Box& b : taken)
                free = free && (x + width <= b.left || x >= b.right || y + height <= b.top ||
                                y >= b.bottom);
            if (free) return std::pair{x, y};
        }
    return std::nullopt;
}

}  // namespace

void frmSetup::AddRunTimeBox(Boxes& boxes, std::vector<panel::SetupBox>& store, std::string caption,
                             std::string tag) {
    const int16_t m = boxes.Count();
    forms::CheckBox& b = boxes.Load(m);
    b.SetCaption(std::move(caption));
    b.SetTag(std::move(tag));
    const forms::CheckBox& above = boxes(static_cast<int16_t>(m - 1));
    b.Move(above.Left(), above.Top() + setup::layout::kSpacing, setup::layout::kColumnWidth,
           setup::layout::kRowHeight);
    b.SetVisible(true);
    b.SetEnabled(true);
    b.SetValue(forms::vbUnchecked);
    AddedTags().insert(GaugesFolder() + b.Tag());
    panel::SetupBox box;
    box.Tag = b.Tag();
    box.Caption = b.Caption();
    box.Left = b.Left();
    box.Top = b.Top();
    store.push_back(box);
}

// "Add" makes the box only; its file is made by OK once the box is ticked, so that an Add
// left unticked or cancelled leaves nothing behind, and no file already there is written over.
void frmSetup::cmdAddCustom_Click() {
    const int16_t n = static_cast<int16_t>(chkFGauge.Count() - 1);
    AddRunTimeBox(chkFGauge, panel::SetupStore().chkFGauge, "Custom Gauge " + std::to_string(n),
                  "Custom" + std::to_string(n));
}

void frmSetup::cmdAddLabel_Click() {
    const int16_t n = static_cast<int16_t>(chkCLabel.Count() + 1);
    AddRunTimeBox(chkCLabel, panel::SetupStore().chkCLabel, "Custom Label " + std::to_string(n),
                  "CustomLbl" + std::to_string(n));
}

bool frmSetup::MakeCustomFiles() {
    const std::string folder = GaugesFolder();
    // Box k + 1 is custom gauge k; the first custom gauge is the panel's own.
    for (int16_t i = 3; chkFGauge.Exists(i); ++i) {
        const int16_t n = static_cast<int16_t>(i - 1);
        const std::string from = folder + "Custom" + std::to_string(n - 1) + ".ini";
        const std::string to = folder + "Custom" + std::to_string(n) + ".ini";
        if (chkFGauge(i).Value() != forms::vbChecked || modMain::FileExists(to)) continue;
        try {
            MakeCustomGauge(n);
            AddedFiles().insert(to);
        } catch (const vb::Error& e) {
            win32::MsgBox(e.Description() + ", " + from + ", " + to);
            return false;
        }
    }
    // Box i is custom label i + 1.
    for (int16_t i = 1; chkCLabel.Exists(i); ++i) {
        const std::string n = std::to_string(i + 1), previous = std::to_string(i);
        if (chkCLabel(i).Value() != forms::vbChecked ||
            modMain::FileExists(folder + "CustomLbl" + n + ".cfg"))
            continue;
        try {
            for (const char* file : {"CustomLbl", "CustomVal"}) {
                setup::CopyFileReplacing(folder + file + previous + ".cfg",
                                         folder + file + n + ".cfg");
                AddedFiles().insert(folder + file + n + ".cfg");
            }
        } catch (const vb::Error& e) {
            win32::MsgBox(e.Description());
            return false;
        }
    }
    return true;
}

// Custom gauge n as a copy of gauge n - 1, under its own name and where it covers no other.
void frmSetup::MakeCustomGauge(int16_t number) {
    const std::string folder = GaugesFolder();
    const std::string from = folder + "Custom" + std::to_string(number - 1) + ".ini";
    const std::string to = folder + "Custom" + std::to_string(number) + ".ini";
    if (!modMain::FileExists(from)) vb::Raise(vb::err::FileNotFound);
    std::optional<win32::ProfileDocument> gauge =
        win32::ProfileDocument::Read(win32::Path::Native(from));
    if (!gauge) vb::Raise(vb::err::PathFileAccessError);
    // Named as itself, on its face too (a caption that names the gauge it was copied from).
    const std::string* wasName = gauge->Value("Meta", "GaugeName");
    const std::string was = wasName ? *wasName : "Custom " + std::to_string(number - 1);
    const std::string now = "Custom " + std::to_string(number);
    gauge->Put("Meta", "GaugeName", now);
    for (const std::string& section : gauge->SectionNames()) {
        const std::string* caption = gauge->Value(section, "Caption");
        if (!caption) continue;
        const std::string renamed = Renamed(
            Renamed(*caption, was, now), win32::Cp1252::ToUpper(was), win32::Cp1252::ToUpper(now));
        if (renamed == *caption) continue;
        gauge->Put(section, "Caption", renamed);
        if (gauge->Value(section, "CaptionLength"))
            gauge->Put(section, "CaptionLength", std::to_string(renamed.size()));
    }
    auto side = [&gauge](const char* key) {
        const std::string* v = gauge->Value("Panel", key);
        return v ? vb::Val(*v) : 0.0;
    };
    if (std::optional<std::pair<int, int>> place = FreePlace(side("Width"), side("Height"))) {
        gauge->Put("Panel", "Left", std::to_string(place->first));
        gauge->Put("Panel", "Top", std::to_string(place->second));
    }
    const std::string target = win32::Path::Native(to);
    if (target.empty() || !gauge->Replace(target)) vb::Raise(vb::err::PathFileAccessError);
}

std::vector<std::string> frmSetup::DropUntickedAdditions() {
    const std::string folder = GaugesFolder();
    std::vector<std::string> dropped;
    auto drop = [&](Boxes& boxes, std::vector<panel::SetupBox>& store, int16_t first,
                    const std::function<std::vector<std::string>(int16_t)>& files) {
        for (int16_t i = boxes.UBound(); i >= first && boxes.Exists(i); --i) {
            if (boxes(i).Value() == forms::vbChecked) return;
            const std::string tag = folder + boxes(i).Tag();
            if (!AddedTags().count(tag)) return;
            const std::vector<std::string> made = files(i);
            for (const std::string& f : made)
                if (!AddedFiles().count(f) && modMain::FileExists(f)) return;
            for (const std::string& f : made) {
                if (!AddedFiles().erase(f)) continue;
                std::error_code ec;
                std::filesystem::remove(win32::Path::Native(f), ec);
            }
            AddedTags().erase(tag);
            dropped.push_back(boxes(i).Tag());
            if (static_cast<size_t>(i) < store.size()) store.resize(static_cast<size_t>(i));
            boxes.Unload(i);
        }
    };
    // Box k + 1 is custom gauge k; box i of the labels is custom label i + 1.
    drop(chkFGauge, panel::SetupStore().chkFGauge, 3, [&](int16_t i) {
        return std::vector<std::string>{folder + "Custom" + std::to_string(i - 1) + ".ini"};
    });
    drop(chkCLabel, panel::SetupStore().chkCLabel, 1, [&](int16_t i) {
        const std::string n = std::to_string(i + 1);
        return std::vector<std::string>{folder + "CustomLbl" + n + ".cfg",
                                        folder + "CustomVal" + n + ".cfg"};
    });
    return dropped;
}

void frmSetup::DropKeys(const std::vector<std::string>& tags) {
    if (tags.empty()) return;
    const shell::ClientSettingGlobals& settings = shell::G().ClientSettings;
    const std::string file =
        win32::Path::Native(settings.CockpitFolder + settings.PanelFile + ".ini");
    std::optional<win32::ProfileDocument> doc = win32::ProfileDocument::Read(file);
    if (!doc) return;
    for (const std::string& tag : tags) doc->DeleteKey("Gauges", tag);
    if (!doc->Replace(file))
        modMain::ReportSaveFailure("Panel setup",
                                   settings.CockpitFolder + settings.PanelFile + ".ini");
}
