// The gauge types of the repository: a type is a folder of Repository\ holding the gauge
// definition files of some 3D gauges; its name is the family of a gauge that uses it. The
// instrument set-up dialog lists the types that hold the selected gauge, and Save Gauge copies
// a picked type's files into the cockpit and sets the gauge up from them.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "gaugelib/UserVistrel.h"
#include "panel/Init3DGauge.h"
#include "panel/PanelLoader.h"
#include "panel/frmPanel.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Screen.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "setup/GaugeTypes.h"
#include "setup/SetupFiles.h"
#include "setup/frmLocate.h"
#include "shell/MainWindowPort.h"
#include "shell/modClient.h"
#include "shell/modMain.h"

namespace setup {

namespace fs = std::filesystem;

std::string TypeTestFile(const GaugeKindFlags& kind, const std::string& name,
                         const std::string& mode) {
    if (kind.IsEngine || kind.IsFuel) return name + "1.ini";
    if (name == "ND") return "ND" + mode + ".ini";
    return name + ".ini";
}

std::vector<std::string> TypeFiles(const GaugeKindFlags& kind, const std::string& name) {
    std::vector<std::string> files;
    auto numbered = [&](int last) {
        for (int i = 1; i <= last; ++i) files.push_back(name + std::to_string(i) + ".ini");
    };
    if (kind.IsEngine)
        numbered(4);
    else if (kind.IsFuel)
        numbered(name == "SFuel" ? 3 : name == "Fuel" ? 2 : 1);
    else if (name == "ND")
        numbered(7);
    else
        files.push_back(name + ".ini");
    return files;
}

std::vector<std::string> ListGaugeTypes(const std::string& testFile) {
    std::vector<std::string> types;
    const std::string repository = win32::Path::Native(win32::App::Path() + "\\Repository");
    std::error_code ec;
    if (repository.empty() || !fs::is_directory(repository, ec)) return types;
    for (const fs::directory_entry& e : fs::directory_iterator(repository, ec)) {
        const std::string name = e.path().filename().string();
        // Entries are told by name: "." and ".." are never types, whatever the listing returns.
        if (name == "." || name == ".." || !e.is_directory(ec)) continue;
        if (modMain::FileExists(win32::App::Path() + "\\Repository\\" + name + "\\" + testFile))
            types.push_back(name);
    }
    std::sort(types.begin(), types.end(), [](const std::string& a, const std::string& b) {
        return vb::StrComp(a, b, vb::Compare::Text) < 0;
    });
    return types;
}

}  // namespace setup

namespace {

std::string GaugeFamily(const panel::PanelGauge& g) {
    try {
        return vb::CStr(g.Get("Family"));
    } catch (const vb::Error&) {
        return {};
    }
}

std::string GaugeMode(const panel::PanelGauge& g) {
    try {
        return vb::CStr(g.Get("ModeId"));
    } catch (const vb::Error&) {
        return {};
    }
}

// The control array of the gauge's name on the panel window, for its engine or tank instances.
frmPanel::VistrelArray* ArrayOf(frmPanel& p, const std::string& name) {
    for (frmPanel::VistrelArray* a : p.VistrelArrays())
        if (a->Name() == name) return a;
    return nullptr;
}

// Sets one 3D gauge up again from its file.
void SetUpAgain(panel::PanelGauge g, int16_t index, const std::string& mode) {
    UserVistrel* v = g.Vistrel();
    if (!v) return;
    v->ControlInitialised(false);
    if (!panel::Init3DGauge(g, index, mode)) return;
    v->Initialise();
    v->InitScale();
}

}  // namespace

void frmLocate::FillTypeList(panel::PanelGauge gauge) {
    cboType.Clear();
    const std::string family = GaugeFamily(gauge);
    const std::vector<std::string> types =
        setup::ListGaugeTypes(setup::TypeTestFile(GaugeKind, gauge.Name(), GaugeMode(gauge)));
    int16_t selected = -1;
    for (const std::string& t : types) {
        cboType.AddItem(t);
        if (vb::StrComp(t, family, vb::Compare::Text) == 0)
            selected = static_cast<int16_t>(cboType.ListCount() - 1);
    }
    // The gauge's own family is shown only when it is listed: no other type may look chosen.
    modClient::SetComboIndex(cboType, selected);
    typePicked_ = false;
}

void frmLocate::LoadGaugeType() {
    forms::Screen::SetMousePointer(forms::vbHourglass);
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    const std::string& panelName = s.PanelFile;
    const std::string source = win32::App::Path() + "\\Repository\\" + cboType.Text() + "\\";
    const std::string target = win32::App::Path() + "\\Cockpits\\" + s.CockpitName + "\\gauges" +
                               (panelName.empty() ? "" : panelName.substr(panelName.size() - 1)) +
                               "\\";
    std::string missing;
    for (const std::string& file : setup::TypeFiles(GaugeKind, gauge_.Name())) {
        if (!modMain::FileExists(source + file)) {
            missing += (missing.empty() ? "" : ", ") + file;
            continue;
        }
        try {
            setup::CopyFileReplacing(source + file, target + file);
        } catch (const vb::Error&) {
            modMain::ReportSaveFailure("Gauge type", target + file);
        }
    }
    forms::Screen::SetMousePointer(forms::vbDefault);
    if (!missing.empty())
        win32::MsgBox("The type " + cboType.Text() + " has no " + missing +
                          "; the gauge keeps its own file there",
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Information);
}

void frmLocate::ReinitGauge() {
    frmPanel* p = forms::Forms::Peek<frmPanel>();
    shell::MainWindowPort* main = shell::LoadedMainWindow();
    // The gauge is set up from the new files: nothing of the dialog's edits is to be undone.
    edits_->Keep();
    if (p && edits_->Alive()) {
        const std::string& name = gauge_.Name();
        bool redraw = false;
        try {
            if (GaugeKind.IsGlass || GaugeKind.IsAircraft || GaugeKind.IsNav) {
                SetUpAgain(gauge_, 0, name == "ND" ? GaugeMode(gauge_) : std::string());
                redraw = true;
            } else if (GaugeKind.IsEngine || GaugeKind.IsFuel) {
                const int16_t n = GaugeKind.IsEngine ? Engines()
                                  : name == "Fuel"   ? 2
                                  : name == "SFuel"  ? 3
                                                     : 1;
                if (frmPanel::VistrelArray* a = ArrayOf(*p, name))
                    for (int16_t e = 1; e <= n; ++e)
                        if (a->Exists(static_cast<int16_t>(e - 1)))
                            SetUpAgain((*a)(static_cast<int16_t>(e - 1)), e, "");
                redraw = true;
            }
        } catch (const vb::Error& e) {
            modMain::WriteLog("Gauge type: " + e.Description());
        } catch (const std::exception& e) {
            // A gauge whose drawing cannot be made again is left as it is; the panel goes on.
            modMain::WriteLog(std::string("Gauge type: ") + e.what());
        }
        if (redraw && main && main->Choices().PanelEnabled) p->display();
    }
    Close(true);
}
