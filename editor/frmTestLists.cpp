// The main window's aircraft, panel and gauge lists and the state file Control.cfg.
#include <optional>
#include "editor/EditorGlobals.h"
#include "editor/EditorPaths.h"
#include "editor/EditorStateFile.h"
#include "editor/frmEdit.h"
#include "editor/frmTest.h"
#include "editor/modEditor.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "shell/clsIniRw.h"
#include "shell/modClient.h"
#include "shell/modMain.h"

using forms::Forms;

namespace modEditor {

// Fills three combo boxes that depend on each other, aircraft folder, panel file and gauge file,
// from the directories under the program's path, and writes the current choice to the state file.
// The folder goes into CpDir, the panel into PanDir, and the panel's last character into GDir;
// CpDir and GDir make up the CockpitPath from which the gauge list is read. That path must
// therefore be right before FillGaugeList runs, and SelectSavedGauge comes after it because it
// searches the filled list. A click on a folder or panel refreshes the lists below it and ends by
// showing the selected gauge.
int16_t FindComboEntry(const std::string& text, const forms::ListControl& list) {
    if (list.ListCount() == 0 || text.empty()) return -1;
    std::string wanted = vb::UCase(text);
    for (int16_t i = 0; i < list.ListCount(); ++i)
        if (vb::UCase(list.List(i)) == wanted) return i;
    return -1;
}

}  // namespace modEditor

namespace {

// Only the last character of the panel's name counts: "panel2" gives "gauges2", and an empty name
// gives plain "gauges".
std::string GaugesFolderOf(const std::string& panel) {
    return "gauges" + (panel.empty() ? std::string() : panel.substr(panel.size() - 1));
}

// The text of an ID box as a whole number for the state file; the remembered ID when the box
// holds something else, so that a stray keystroke never spoils the next start.
int16_t IdOf(const forms::TextBox& box, int16_t remembered) {
    std::optional<double> v = vb::TryCDbl(box.Text());
    // Written as a negated range so that NaN, which fails both comparisons, also gives the
    // remembered ID.
    if (!v || !(*v >= -32768.5 && *v <= 32767.5)) return remembered;
    return vb::CInt(*v);
}

}  // namespace

void frmTest::SaveEditorState() {
    editor::EditorState state;
    state.Cockpit = cboDir.Text();
    state.Type = cboSub.Text();
    state.Gauge = cboGauges.Text();
    state.Transparent = chkTransp.Value() == forms::vbChecked ? 1 : 0;
    state.Ids = editor::G().RememberedIds;
    state.Tab = tabje;
    // Without an edit form the tab and IDs taken above stand; with one, its boxes win, and a box
    // that holds no usable number keeps its remembered ID.
    if (frmEdit* edit = Forms::Peek<frmEdit>()) {
        state.Tab = edit->SSTab1.Tab();
        for (int k = 0; k < editor::kKinds; ++k)
            state.Ids[k] = IdOf(edit->IdBox(static_cast<editor::Kind>(k)), state.Ids[k]);
    }
    std::string path = StateFilePath();
    if (!editor::WriteEditorState(win32::Path::Native(path), state))
        win32::MsgBox(path + " could not be written", win32::MsgBoxButtons::OK,
                      win32::MsgBoxIcon::Exclamation, editor::kEditorTitle);
}

// Returns the position of CpDir in the list, or -1 when it is absent, although the first folder is
// then selected.
int16_t frmTest::SetDirlist() {
    int16_t found = -1;
    cboDir.Clear();
    std::vector<std::string> folders = editor::SubFolders(win32::App::Path() + "\\Cockpits");
    for (size_t i = 0; i < folders.size() && i < 32767; ++i) {
        cboDir.AddItem(modClient::FileNameOfPath("\\" + folders[i]));
        if (vb::UCase(folders[i]) == vb::UCase(CpDir)) found = static_cast<int16_t>(i);
    }
    if (found >= 0) {
        modClient::SetComboIndex(cboDir, found);
    } else {
        modClient::SetComboIndex(cboDir, 0);
        win32::MsgBox("Aircraft requested by Skyrend does not exist in Avionel",
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation, "0");
    }
    FillSublist();
    FillGaugeList();
    SelectSavedGauge();
    return found;
}

void frmTest::FillSublist() {
    int16_t found = -1;
    cboSub.Clear();
    std::string folder = win32::App::Path() + "\\Cockpits\\" + cboDir.Text();
    // The box text becomes part of a path, so anything but a plain name is not searched and leaves
    // the panel list empty.
    std::vector<std::string> files = editor::IsPlainName(cboDir.Text())
                                         ? editor::FilesMatching(folder, "panel*.*")
                                         : std::vector<std::string>();
    for (size_t i = 0; i < files.size() && i < 32767; ++i) {
        const std::string& file = files[i];
        std::string name =
            clsIniRw::ReadIniValue("General", "Name", folder + "\\" + file).ToString();
        if (name.empty()) name = "No name";
        // Cuts a three-letter extension with its point: "panel1.cfg" becomes "panel1", listed as
        // "panel1 - No name" when the file gives no name.
        std::string head = file.size() > 4 ? file.substr(0, file.size() - 4) : std::string();
        cboSub.AddItem(head + " - " + name);
        if (vb::UCase(head) == vb::UCase(PanDir)) found = static_cast<int16_t>(i);
    }
    // A panel named like the last one keeps PanDir, GDir and the path as they are; otherwise the
    // first entry supplies all three.
    if (found >= 0) {
        modClient::SetComboIndex(cboSub, found);
        return;
    }
    modClient::SetComboIndex(cboSub, 0);
    std::string entry = cboSub.Text();
    PanDir = cboSub.ListCount() > 0 ? modMain::NextField(entry, ' ') : std::string();
    GDir = GaugesFolderOf(PanDir);
    // The gauges listed next are those of the panel now shown.
    Gauge().CockpitPath("Cockpits\\" + CpDir + "\\" + GDir);
}

void frmTest::FillGaugeList() {
    cboGauges.Clear();
    std::vector<std::string> files =
        editor::FilesMatching(win32::App::Path() + Gauge().CockpitPath(), "*.ini");
    for (size_t i = 0; i < files.size() && i < 32767; ++i)
        cboGauges.AddItem(files[i].substr(0, files[i].size() - 4));
}

void frmTest::SelectSavedGauge() {
    int16_t i = modEditor::FindComboEntry(gauge, cboGauges);
    modClient::SetComboIndex(cboGauges, i == -1 ? 0 : i);
}

void frmTest::cboDir_Click() {
    CpDir = cboDir.Text();
    // GDir still comes from the former panel. If the new folder has that panel, this path is
    // already right; if not, FillSublist sets another before the gauges are read.
    Gauge().CockpitPath("Cockpits\\" + CpDir + "\\" + GDir);
    FillSublist();
    FillGaugeList();
    SelectSavedGauge();
    // The gauge shown is the one listed: the other cockpit's.
    cboGauges_Click();
}

void frmTest::cboSub_Click() {
    std::string entry = cboSub.Text();
    PanDir = modMain::NextField(entry, ' ');
    GDir = GaugesFolderOf(PanDir);
    Gauge().CockpitPath("Cockpits\\" + CpDir + "\\" + GDir);
    FillGaugeList();
    SelectSavedGauge();
    // The gauge shown is the one listed: the other panel's, never this one under its name.
    cboGauges_Click();
}

void frmTest::cboGauges_Click() {
    // A gauge file without a camera shows the camera at its centre.
    Gauge().CameraPositionX(0);
    Gauge().CameraPositionY(0);
    SetSliderShown(SliderX, 0);
    SetSliderShown(SliderY, 0);
    Renew();
}
