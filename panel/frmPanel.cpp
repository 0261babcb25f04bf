// The panel window: its design (the gauge controls, hidden until the loader shows them), its
// four window events, and the lookups the other routines use.

#include "panel/frmPanel.h"

#include <cmath>
#include <map>

#include "gaugelib/UserVistrel.h"
#include "panel/PanelErrors.h"
#include "panel/PanelState.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Path.h"
#include "platform/win32/ProfileDocument.h"
#include "platform/win32/System.h"
#include "platform/win32/UiService.h"
#include "shell/MainWindowPort.h"
#include "shell/PanelWindowServices.h"
#include "shell/ShellGlobals.h"
#include "shell/modMain.h"
#include "simlink/modSkyrend.h"

namespace {

// A function's static is made on first use, so the folder can be set at any moment, even before
// other statics exist. Empty means the AGauge folder under the program's path.
std::string& DesignFolderOverride() {
    static std::string folder;
    return folder;
}

// The design file a 2D gauge reads its design-time state from: the control's own file, else
// the file of its kind.
std::vector<std::string> DesignFileNames(const agauge::AGauge& g) {
    const std::string& n = g.Name();
    // The most specific name comes first, because LoadDesignFiles stops at the first file it can
    // read. Element 2 of dgN1 gives dgN12.ini, dgN1.ini, Digital.ini; the index is used as it
    // stands, counting from 0.
    std::vector<std::string> names;
    if (g.Index() >= 0) names.push_back(n + std::to_string(g.Index()) + ".ini");
    names.push_back(n + ".ini");
    if (n.rfind("dg", 0) == 0) names.push_back("Digital.ini");
    // The four names are tested before the general "tp" prefix, which they match as well; the
    // other way round they would get TapeEPR.ini.
    if (n == "tpOilP" || n == "tpOilT" || n == "tpOilQ" || n == "tpVib")
        names.push_back("TapeOil.ini");
    else if (n.rfind("tp", 0) == 0)
        names.push_back("TapeEPR.ini");
    if (n == "NavCom") names.push_back("Radio.ini");
    return names;
}

// Design files are read once per run; each load applies the text again.
const std::string* DesignText(const std::string& nativePath) {
    // A file that cannot be read or has no sections is cached too, as nullopt, so it is not looked
    // for again in this run, even if it appears later.
    static std::map<std::string, std::optional<std::string>> cache;
    auto it = cache.find(nativePath);
    if (it == cache.end()) {
        std::optional<std::string> text;
        if (std::optional<win32::ProfileDocument> doc = win32::ProfileDocument::Read(nativePath);
            doc && !doc->SectionNames().empty())
            text = doc->Text();
        it = cache.emplace(nativePath, std::move(text)).first;
    }
    // The pointer leads into the map's own entry. It stays good because std::map does not move its
    // entries on insertion and nothing here erases them.
    return it->second ? &*it->second : nullptr;
}

}  // namespace

frmPanel::frmPanel() : forms::Form("frmPanel") {
    // The design comes first, so that the arrays have their elements when the events are wired.
    BuildDesign();
    WireGaugeEvents();
}

frmPanel::~frmPanel() = default;

const void* frmPanel::TimerOwner() {
    // Form_Activate sets the panel timer under this owner and Form_Unload kills it under the same
    // one; the two must agree or the timer would outlive the panel.
    return shell::PanelTimerOwner();
}

void frmPanel::SetDesignFolder(std::string nativeFolder) {
    DesignFolderOverride() = std::move(nativeFolder);
}

void frmPanel::BuildDesign() {
    SetCaption("FS Panel ");
    SetBorderStyle(1);
    SetMinButton(false);
    SetMaxButton(false);
    // This holds until Form_Activate, which sets it again from the KeyCommandsOn setting.
    SetKeyPreview(true);
    SetTag("0");
    SetBackColor(0);
    for (VistrelArray* a : VistrelArrays()) a->Create(0);
    // Each array starts with element 0. NavCom is left out because the loop below creates its
    // elements 0 to 8, and 0 would otherwise be created twice.
    for (AGaugeArray* a : AGaugeArrays())
        if (a != &NavCom) a->Create(0);
    static const char* kRadioTags[9] = {"Comm Radio 1",
                                        "Nav1 radio",
                                        "Nav1 radio",
                                        "Automatic Direction Finder",
                                        "Transponder",
                                        "Jet frequency display",
                                        "Distance measuring Equipment",
                                        "Markers",
                                        "Comm Radio 2"};
    // The tag goes by index: element 4 gets "Transponder", element 8 "Comm Radio 2". The loop's
    // bound must match the size of the table.
    for (int16_t i = 0; i < 9; ++i) NavCom.Create(i).SetTag(kRadioTags[i]);
    for (LabelArray* a : LabelArrays()) {
        forms::Label& l = a->Create(0);
        l.SetEnabled(false);
    }
    // Every gauge of the design waits hidden until the loader sets it up and shows it.
    for (panel::PanelGauge g : AllGauges()) g.SetVisible(false);
    lblStatus.SetVisible(false);
    lblStatus.SetBackStyle(1);
    lblStatus.SetBackColor(0);
    lblStatus.SetForeColor(0x00C0FF);  // amber (a COLORREF)
    forms::FontSpec font;
    font.Name = "Arial";
    font.Size = 9;
    font.Bold = true;
    lblStatus.SetFont(font);
    // More faults than a tooltip can show: a click on the line brings the next page of them.
    lblStatus.Click = [this] {
        // The number of faults is taken at the click, not when the handler is set, so paging
        // follows the list as it then stands.
        faultsPage_.Turn(faults_.listed.size());
        ShowStatusLine();
    };
}

void frmPanel::LoadDesignFiles() {
    std::string folder = DesignFolderOverride();
    // A folder given through SetDesignFolder wins and must be set before Form_Load, which is when
    // the files are read.
    if (folder.empty()) folder = win32::Path::Native(win32::App::Path() + "\\AGauge");
    for (panel::PanelGauge g : AllGauges()) {
        agauge::AGauge* a = g.AGauge();
        // Gauges that are not 2D controls, the labels among them, have no design file and are
        // passed over.
        if (!a) continue;
        bool found = false;
        for (const std::string& name : DesignFileNames(*a)) {
            // With no folder at all every lookup fails, and each 2D gauge is then reported as
            // having no design file.
            std::optional<std::string> path =
                folder.empty() ? std::nullopt : win32::Path::InsideFolder(folder, name);
            const std::string* text = path ? DesignText(*path) : nullptr;
            if (!text) continue;
            // Set before the text is applied: a file that is there but does not apply reports its
            // own error and ends the search. The more general files after it are not tried, and
            // the "no design file" message stays away.
            found = true;
            std::string error;
            if (!a->ApplyDesign(*text, &error))
                panel::ReportError("AGauge design " + name + ": ", error);
            break;
        }
        if (!found)
            panel::ReportError("AGauge design: ",
                               "no design file for " + a->Name() +
                                   (a->Index() >= 0 ? std::to_string(a->Index()) : std::string()));
    }
}

// --- window events ----------------------------------------------------------------------------

void frmPanel::Form_Load() {
    panel::PanelState& s = panel::State();
    const shell::ClientSettingGlobals& settings = shell::G().ClientSettings;
    s.NavRadios = {};
    SetWidth(static_cast<float>(settings.PanelWidth));
    SetHeight(static_cast<float>(settings.PanelHeight));
    SetTop(static_cast<float>(settings.PanelTop));
    SetLeft(static_cast<float>(settings.PanelLeft));
    s.ResetForLoad();
    LoadDesignFiles();
    // Last: the link start waits for the simulator and lets timers run meanwhile, which then
    // find everything above done.
    if (const auto& start = SKYREND_WIRED(StartSimLinkHook())) start();
}

// Returned by reference, so a caller can put another start in place of the default one before
// Form_Load runs it. An empty function skips the link start.
std::function<void()>& frmPanel::StartSimLinkHook() {
    static std::function<void()> hook = [] { modSkyrend::StartSimLink(); };
    return hook;
}

void frmPanel::Form_Activate() {
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    // The id 0 under TimerOwner is the pair that Form_Unload kills. The period is read from the
    // settings at each activation.
    win32::Loop().SetTimer(TimerOwner(), 0, static_cast<uint32_t>(s.PanelTimerMs),
                           [] { modMain::PanelTimerProc(); });
    SetKeyPreview(s.KeyCommandsOn == 1);
    panel::State().FlapsLeft = 10;
}

void frmPanel::Form_QueryUnload(int16_t& cancel, int16_t unloadMode) {
    (void)cancel;
    // Only a close from the window's own menu or Alt-F4 goes on from here; an unload asked for by
    // the program passes without the message and without ending the program.
    if (unloadMode != forms::vbFormControlMenu) return;
    // The box says what comes after it: the program ends, as its Exit ends it.
    const std::string program = win32::App::Title();
    win32::MsgBox("Please do NOT use Alt-F4, use R-click and Gauge menu, Exit. " +
                      (program.empty() ? std::string("The program") : program) +
                      " now ends as Exit ends it, its settings saved.",
                  win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Critical, program);
    // The one shut-down routine: a user's close leaves nothing unsaved.
    if (shell::MainWindowPort* main = shell::LoadedMainWindow()) main->ExitProgram();
    // Reached when no main window is loaded, and also if ExitProgram returns, so that the program
    // ends either way, as the message said.
    shell::EndProgram(0);
}

void frmPanel::Form_Unload(int16_t& cancel) {
    (void)cancel;
    shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    // The place and size go back into the settings that Form_Load reads. In the default rounding
    // mode a half goes to the even number: 100.5 is kept as 100, 101.5 as 102.
    s.PanelWidth = static_cast<int32_t>(std::nearbyint(Width()));
    s.PanelHeight = static_cast<int32_t>(std::nearbyint(Height()));
    s.PanelTop = static_cast<int32_t>(std::nearbyint(Top()));
    s.PanelLeft = static_cast<int32_t>(std::nearbyint(Left()));
    // This has to come before the collections are cleared, since the loop finds the aircraft
    // gauges through colAcfGauges.
    for (panel::PanelGauge g : colAcfGauges) {
        g.SetVisible(false);
        g.SetEnabled(false);
    }
    for (panel::GaugeCollection* c : Collections()) c->Clear();
    // Emptied along with the collections, so that no current gauge is left over from the closed
    // panel.
    cntgauge = {};
    win32::Loop().KillTimer(TimerOwner(), 0);
}

// --- lookups ----------------------------------------------------------------------------------

std::vector<panel::GaugeCollection*> frmPanel::Collections() {
    // Form_Unload clears what is listed here; a collection added to the form but not to this list
    // would keep its gauges after the unload.
    return {&colAcfGauges, &colNavGauges,  &colRadioGauges, &colMiscGauges, &colEngGauges,
            &colDigGauges, &colTapeGauges, &colFuelGauges,  &colVBControls, &colGlassGauges};
}

std::vector<frmPanel::VistrelArray*> frmPanel::VistrelArrays() {
    // BuildDesign, AllGauges and WireGaugeEvents all work from this list. An array left out would
    // get no element 0 from the design, no events, and no place in the lookups.
    return {&Custom,  &Fuel,     &SFuel,    &Egtemp,  &FFlow,    &ManPress, &Oil,    &RpmIn,
            &N1,      &N2,       &CHTemp,   &ITTemp,  &Prop,     &Torq,     &GasGen, &VibInd,
            &OilTemp, &OilPress, &HydPress, &TorqPow, &VoltsEng, &AmpsEng};
}

std::vector<frmPanel::AGaugeArray*> frmPanel::AGaugeArrays() {
    // Serves the same three routines for the 2D arrays, and through AllGauges also decides which
    // of them get a design file.
    return {&EngInd, &EngAnn, &dgHP,   &dgHQ,   &dgOQ,   &dgN1,  &dgN2,  &dgEGT,
            &dgFF,   &dgOilP, &dgOilT, &dgVib,  &dgFU,   &dgFT,  &tpEPR, &tpN1,
            &tpN2,   &tpEGT,  &tpOilP, &tpOilT, &tpOilQ, &tpVib, &NavCom};
}

std::vector<frmPanel::LabelArray*> frmPanel::LabelArrays() {
    return {&MfdLabel, &MfdActiveLbl, &MfdActiveVal, &CustomLbl, &CustomVal};
}

std::vector<panel::PanelGauge> frmPanel::AllGauges() {
    // Built afresh on each call, so array elements created since the last call are included. The
    // order matters to GaugeByName, which returns the first match: single 3D gauges, 3D arrays, 2D
    // arrays, single 2D gauges, labels.
    std::vector<panel::PanelGauge> out;
    for (panel::VistrelControl* c :
         {&PFD,     &ND,     &CDU,  &Asi,    &Hori,   &Alti,    &Turnc,    &DirInd,
          &Verti,   &RadAlt, &AInd, &CntInd, &Clock1, &FlapInd, &AltAsi,   &BPress,
          &Suction, &Sync,   &Amps, &Volts,  &RudInd, &YokeInd, &ATrimInd, &RTrimInd,
          &MainAnn, &HSInd,  &Vor1, &Vor2,   &AdfInd, &WetComp})
        out.emplace_back(*c);
    for (VistrelArray* a : VistrelArrays())
        for (panel::VistrelControl* c : a->Elements()) out.emplace_back(*c);
    for (AGaugeArray* a : AGaugeArrays())
        for (agauge::AGauge* c : a->Elements()) out.emplace_back(*c);
    for (agauge::AGauge* c :
         {&AutoP, &TrimInd, &Cntls, &ApGa, &FlapLin, &GearInd, &ModeInd, &GenAnn})
        out.emplace_back(*c);
    for (LabelArray* a : LabelArrays())
        for (forms::Label* c : a->Elements()) out.emplace_back(*c);
    return out;
}

panel::PanelGauge frmPanel::GaugeByName(std::string_view name, int16_t index) {
    // A negative index takes the first gauge of that name whatever its index. The name must match
    // in case too, and no match gives an empty PanelGauge that the caller has to test for.
    for (panel::PanelGauge g : AllGauges())
        if (g.Name() == name && (index < 0 || g.Index() == index)) return g;
    return {};
}

// --- gauge events -------------------------------------------------------------------------------

void frmPanel::WireGauge(panel::VistrelControl& c, bool dblClickSelects) {
    // The handlers hold a reference to the control, so it must live as long as they do; the
    // callers pass controls that are members of this form.
    if (dblClickSelects) c.DblClick = [this, &c] { SelectionStep(c); };
    c.MouseDown = [this, &c](int16_t button, int16_t, float, float) { ButtonStep(c, button); };
}

void frmPanel::WireGauge(agauge::AGauge& c, bool dblClickSelects) {
    if (dblClickSelects) c.DblClick = [this, &c] { SelectionStep(c); };
    // Of the mouse arguments just the button is passed on; the shift state and the position are
    // dropped.
    c.MouseDown = [this, &c](int16_t button, int16_t, float, float) { ButtonStep(c, button); };
}

void frmPanel::WireGaugeEvents() {
    // A single gauge added to AllGauges needs an entry here as well, or it shows on the panel but
    // answers no click.
    for (panel::VistrelControl* c :
         {&PFD,     &ND,     &CDU,   &Asi,    &Hori,    &Alti,     &Turnc,    &DirInd,
          &Verti,   &RadAlt, &AInd,  &CntInd, &Clock1,  &FlapInd,  &AltAsi,   &Suction,
          &Sync,    &Amps,   &Volts, &RudInd, &YokeInd, &ATrimInd, &RTrimInd, &MainAnn,
          &WetComp, &HSInd,  &Vor1,  &Vor2,   &AdfInd})
        WireGauge(*c, true);
    // The pressure gauge is selected with the right button only.
    WireGauge(BPress, false);
    for (agauge::AGauge* c :
         {&AutoP, &ApGa, &Cntls, &TrimInd, &FlapLin, &GearInd, &ModeInd, &GenAnn})
        WireGauge(*c, true);
    for (VistrelArray* a : VistrelArrays()) {
        // An array's handler receives the element's index and looks the element up when the event
        // comes, so one handler serves the whole array.
        a->Handle(&forms::Control::DblClick,
                  [this, a](int16_t i) { SelectionStep(panel::PanelGauge((*a)(i))); });
        a->Handle(&forms::Control::MouseDown,
                  [this, a](int16_t i, int16_t button, int16_t, float, float) {
                      ButtonStep(panel::PanelGauge((*a)(i)), button);
                  });
    }
    for (AGaugeArray* a : AGaugeArrays()) {
        // The test goes by the array's name, with the same "tp" prefix that DesignFileNames uses,
        // so a new tape array has to keep to it.
        const bool tape = a->Name().rfind("tp", 0) == 0;
        // The tapes are selected with the right button only.
        if (!tape)
            a->Handle(&forms::Control::DblClick,
                      [this, a](int16_t i) { SelectionStep(panel::PanelGauge((*a)(i))); });
        a->Handle(&forms::Control::MouseDown,
                  [this, a](int16_t i, int16_t button, int16_t, float, float) {
                      ButtonStep(panel::PanelGauge((*a)(i)), button);
                  });
    }
}
