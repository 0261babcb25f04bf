#include "panel/Init3DGauge.h"

#include <map>

#include "gaugelib/UserVistrel.h"
#include "panel/PanelErrors.h"
#include "panel/PanelLoader.h"
#include "panel/PanelSetupStore.h"
#include "panel/PanelState.h"
#include "panel/SafeSave.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Menu.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "shell/MainWindowPort.h"
#include "shell/ShellGlobals.h"
#include "shell/modMain.h"

namespace panel {

namespace {

std::string GaugesFolderName() {
    const std::string& panel = shell::G().ClientSettings.PanelFile;
    return "gauges" + (panel.empty() ? std::string() : panel.substr(panel.size() - 1));
}

std::map<const UserVistrel*, std::string>& LoadedFiles() {
    static std::map<const UserVistrel*, std::string> files;
    return files;
}

bool ShowGaugeNames() {
    shell::MainWindowPort* main = shell::LoadedMainWindow();
    return main && main->Choices().ShowGaugeNames;
}

}  // namespace

std::string GaugeFileName(const std::string& controlName, int16_t index, const std::string& mode) {
    return index > 0 ? controlName + std::to_string(index) : controlName + mode;
}

std::string LoadedGaugeFile(const UserVistrel& gauge) {
    auto it = LoadedFiles().find(&gauge);
    return it == LoadedFiles().end() ? std::string() : it->second;
}

void ForgetLoadedGaugeFiles() {
    LoadedFiles().clear();
}

std::string GaugesFolder() {
    return shell::G().ClientSettings.CockpitFolder + GaugesFolderName() + "\\";
}

std::string RepositoryFolder() {
    return win32::App::Path() + "\\Repository\\Generic\\";
}

bool CopyFromRepository(const std::string& fileName) {
    const std::string target = GaugesFolder() + fileName;
    if (modMain::FileExists(target)) return false;
    const std::string source = RepositoryFolder() + fileName;
    if (!modMain::FileExists(source)) return false;
    panelsave::ReplaceFile(target, vb::ReadAllBytes(win32::Path::Native(source)));
    return true;
}

bool Init3DGauge(PanelGauge gauge, int16_t index, const std::string& mode) {
    UserVistrel* v = gauge.Vistrel();
    if (!v) vb::Raise(vb::err::ObjectRequired);
    const std::string file = GaugeFileName(gauge.Name(), index, mode);
    if (v->ControlInitialised()) return true;

    v->ControlID(static_cast<int16_t>(index - 1));
    v->AvionelPath(win32::App::Path());
    v->CockpitPath("Cockpits\\" + shell::G().ClientSettings.CockpitName + "\\" +
                   GaugesFolderName());
    v->QuadSize(2);
    v->RelativeResolution(2.0f);
    v->GaugeBorderStyle(SetupStore().ShowBorder);

    const std::string path = GaugesFolder() + file + ".ini";
    if (!modMain::FileExists(path)) {
        if (CopyFromRepository(file + ".ini")) {
            // The other display modes of the navigation display come with it, but a mode file
            // the cockpit has (perhaps its own) is never replaced.
            if (gauge.Name() == "ND")
                for (int m = 1; m <= 7; ++m) CopyFromRepository("ND" + std::to_string(m) + ".ini");
            SayInBox("Gauge File " + win32::Path::Shown(path) + " missing; added from Repository");
        } else {
            SayInBox("Gauge File " + win32::Path::Shown(path) + " does not exist in Repository");
        }
    }
    // A gauge without its file keeps the control's own start values.
    if (modMain::FileExists(path)) {
        try {
            v->ReadIniFile(file);
        } catch (const vb::Error& e) {
            // A damaged file (cut short, a value that is no number) costs only its gauge. One
            // cut off is said as the panel file's is, its cause first: the key it lacks, the
            // file ending early; then the file and what to do.
            const std::string why = e.Description();
            const std::string early = "the file ends early (";
            const std::string cause =
                why.rfind(early, 0) == 0 && why.back() == ')'
                    ? why.substr(early.size(), why.size() - early.size() - 1) +
                          " (the file ends early)"
                    : why;
            const std::string text = cause + " in gauge file " + win32::Path::Shown(path) +
                                     ": the gauge is left off the panel; mend the file, or "
                                     "delete it to have the Repository's, then reload the panel";
            ReportError("", text);
            // The box waits for the load to end: a box shown in the middle of it would run the
            // panel's cycles over gauges not yet set up.
            win32::Loop().Post([text] {
                win32::MsgBox(text, win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation,
                              "File error");
            });
            gauge.SetEnabled(false);
            gauge.SetVisible(false);
            return false;
        }
    }
    LoadedFiles()[v] = file;

    const bool glare = GlareOn() == 1;
    v->Glares(1);
    v->GlareOn(glare);
    v->DarkGlareOpacity(glare ? 25 : 0);
    v->GlareX(0);
    v->GlareY(0);
    v->Overlays(1);
    v->OverlayOn(false);
    v->BacklightOpacity(BacklightDepth());
    v->OverlayColor(BacklightColor());
    v->OverlayX(0);
    v->OverlayY(0);

    gauge.SetEnabled(true);
    gauge.SetVisible(true);
    gauge.SetTag(v->GaugeName());
    gauge.Control().SetToolTipText(gauge.Tag());
    v->ShowNames(ShowGaugeNames());
    // The panel window keeps the size its settings give it: a gauge's set-up never resizes it.
    v->ControlInitialised(true);
    return true;
}

}  // namespace panel
