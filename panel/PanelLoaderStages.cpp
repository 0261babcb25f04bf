/*
 * Turns the [Gauges] keys of the panel file into live controls on the panel window. A stage reads
 * a key through LoadContext::Key, copies its value into the matching set-up box, and when the
 * value is 1 readies the controls and adds them to one of the panel's collections. 3D gauges go
 * through Init3DGauge, while AGauge instruments and labels are tagged and coloured here from the
 * shared panel state. Key must come right before BoxValue, because the error text names the key
 * read last. The per-engine stages need the context's engine count filled in first, since a count
 * of 0 makes no elements.
 */
#include "panel/PanelLoaderStages.h"

#include "gaugelib/UserVistrel.h"
#include "panel/GaugeKinds.h"
#include "panel/GaugeRecords.h"
#include "panel/Init3DGauge.h"
#include "panel/LoaderServices.h"
#include "panel/PanelLoader.h"
#include "panel/PanelServices.h"
#include "panel/PanelSetupStore.h"
#include "panel/PanelState.h"
#include "panel/PlanningView.h"
#include "panel/frmPanel.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/UiService.h"
#include "shell/MasterShare.h"
#include "shell/MainWindowPort.h"
#include "shell/clsIniRw.h"
#include "shell/modMain.h"

namespace panel {

namespace {

using kinds::Keyed;

std::string Num(int n) {
    return std::to_string(n);
}


// Finds a control array by its name with a linear search and returns the panel's own object, not a
// copy. An unknown name raises error 9 style "subscript out of range" instead of returning, so
// callers need no null test.
template <class Array>
Array& ArrayNamed(const std::vector<Array*>& arrays, std::string_view name) {
    for (Array* a : arrays)
        if (a->Name() == name) return *a;
    vb::Raise(vb::err::SubscriptOutOfRange, "no control array " + std::string(name));
}

frmPanel::VistrelArray& Vistrels(frmPanel& p, std::string_view name) {
    return ArrayNamed(p.VistrelArrays(), name);
}
frmPanel::AGaugeArray& AGauges(frmPanel& p, std::string_view name) {
    return ArrayNamed(p.AGaugeArrays(), name);
}

// Turns a failed lookup into an error, so callers can use the result without testing it. A key in
// the kind tables must therefore match a gauge name on the panel exactly.
PanelGauge Single(frmPanel& p, std::string_view name) {
    PanelGauge g = p.GaugeByName(name);
    if (!g) vb::Raise(vb::err::SubscriptOutOfRange, "no gauge " + std::string(name));
    return g;
}

// Shows a 2D gauge or a label as the loader creates it: enabled, visible, named.
void Show(PanelGauge g, const std::string& tag) {
    g.SetEnabled(true);
    g.SetVisible(true);
    g.SetTag(tag);
}

// Copies the tag as it stands now, so it has to run after SetTag; a tag set later does not reach
// the tooltip.
void ToolTipFromTag(PanelGauge g) {
    g.Control().SetToolTipText(g.Tag());
}

// The common steps for single 3D gauges: key, box, test, first set-up, register.
void Single3D(LoadContext& c, const Keyed& k, std::vector<SetupBox>& boxes,
              GaugeCollection& collection) {
    // The box takes the value before the on/off test, so a kind that is off still updates its
    // set-up box. The gauge joins the collection even when Init3DGauge fails, because a failed
    // gauge is already hidden and disabled.
    vb::Variant v = c.Key(std::string(k.key));
    boxes[static_cast<size_t>(k.box)].Value = c.BoxValue(v);
    if (!IsOn(v)) return;
    PanelGauge g = Single(c.panel, k.key);
    Init3DGauge(g, 0, "");
    collection.Add(g);
}

// Every element of an engine array, 1 to N, after elements 1 to N - 1 are made.
template <class Array>
void LoadElements(Array& array, int16_t engines) {
    // Element 0 is not loaded here and has to exist already. With 4 engines this makes elements 1,
    // 2 and 3; with 1 or 0 engines it makes none.
    for (int16_t i = 1; i < engines; ++i) LoadGaugeArrayItem(array, i);
}

}  // namespace

// Remembers the key before reading it, so that a later conversion error can name it. That is why
// lastKey_ is mutable in a const method.
vb::Variant LoadContext::Key(const std::string& key) const {
    lastKey_ = key;
    return clsIniRw::ReadIniValue("Gauges", key, panelFile);
}

// Only the empty case is settled here. Other text goes on to StrictBoxValue, so "2" puts 2 in the
// box although IsOn treats the kind as off, and "abc" raises a type mismatch.
int16_t LoadContext::BoxValue(const vb::Variant& v) const {
    if (vb::CStr(v).empty()) return 0;
    return StrictBoxValue(v);
}

// Call it with the value from the latest Key call; after another Key call the message would name
// the wrong key. Empty text is tested first so that a missing key gets its own wording.
int16_t LoadContext::StrictBoxValue(const vb::Variant& v) const {
    const std::string text = vb::CStr(v);
    if (text.empty()) vb::Raise(vb::err::TypeMismatch, lastKey_ + " is missing");
    if (!v.IsNumeric())
        vb::Raise(vb::err::TypeMismatch, lastKey_ + " reads \"" + text + "\", which is not a number");
    return vb::CInt(v);
}

bool IsOn(const vb::Variant& v) {
    return v.HoldsNumber() && !v.IsEmpty() && v.ToDouble() == 1;
}

// --- glass gauges and the CDU start ----------------------------------------------------------

void GlassStage(LoadContext& c) {
    frmPanel& p = c.panel;
    vb::Variant v = c.Key("PFD");
    // The three glass keys are read strictly: a panel file without PFD, ND or CDU raises an error
    // here and does not get the default of 0 that other kinds have.
    c.setup.chkGlass[0].Value = c.StrictBoxValue(v);
    if (IsOn(v)) {
        PanelGauge pfd(p.PFD);
        // The result is kept because the lines below adjust the gauge's parts, which is only done
        // when its definition file was read.
        const bool read = Init3DGauge(pfd, 0, "");
        p.colGlassGauges.Add(pfd);
        UserVistrel& g = p.PFD.Gauge();
        if (read && g.Family() == "Boeing") {
            // The Boeing display cycle fills these from its first cycle on.
            for (int16_t b = 4; b < g.Bugs(); ++b) {
                // BugID selects the bug that the next two calls act on, so it has to come first.
                // Bugs 0 to 3 are left as the gauge file set them.
                g.BugID(b);
                g.BugOn(false);
                g.BugValue(0);
            }
            for (auto [tic, on] :
                 {std::pair<int16_t, bool>{44, true}, {45, false}, {41, true}, {43, true}}) {
                g.TicID(tic);
                g.TicON(on);
            }
            g.IconID(3);
            g.IconOn(true);
            for (int16_t cap : {9, 10, 11, 28, 29, 14, 26, 27}) {
                g.CaptionID(cap);
                g.Caption(std::string());
            }
        }
    }

    v = c.Key("ND");
    c.setup.chkGlass[1].Value = c.StrictBoxValue(v);
    if (IsOn(v)) {
        PanelGauge nd(p.ND);
        const bool read = Init3DGauge(nd, 0, "1");
        p.colGlassGauges.Add(nd);
        UserVistrel& g = p.ND.Gauge();
        if (read) {
            // Mode 1 is in force while the Collins switch runs. Afterwards ModeId is called again
            // with the panel's current mode number, so the 1 does not remain.
            g.ModeId("1");
            if (g.CodeBase() == "Collins" && Svc().Glass.SwitchMode) Svc().Glass.SwitchMode("4");
            g.ModeId(std::to_string(p.CurrentNdModeNumber()));
            shell::WriteMasterShareValue("NDMODE", "1");
        }
    }
    // Cleared before the CDU key is read, so every early exit below leaves it false. Only the path
    // that reaches the end of the stage sets it to true.
    State().NavModeFMS = false;

    v = c.Key("CDU");
    c.setup.chkGlass[2].Value = c.StrictBoxValue(v);
    if (!IsOn(v)) return;
    // The CDU box has already been set from the file, so it stays ticked even though no CDU is
    // made without a master.
    if (!HasMaster()) {
        // Logged, without a box: the status bar keeps the main window's word on the missing
        // share, which is looked for again, and the panel reloads with it once it is there.
        const shell::FmcShareCheck& check = shell::G().FmcCheck;
        modMain::WriteLog(
            check.NotWritable ? "CDU not loaded: the FMC master's share " + check.Shown +
                                    " takes no writes from this PC"
            : check.NotAnswering
                ? "CDU not loaded: the FMC master's share " + check.Shown +
                      " does not answer. Check that the master PC is on and its share mounted; "
                      "the CDU is loaded once the share answers"
                : std::string("CDU not loaded due to missing FMC machine"));
        return;
    }
    PanelGauge cdu(p.CDU);
    const bool read = Init3DGauge(cdu, 0, "");
    p.colGlassGauges.Add(cdu);
    // A CDU whose file cannot be read is left off; the FMS is not started for it.
    if (!read) return;
    FmsStart& fms = Loader().Fms;
    // Becomes true only when this load had to configure the FMS. An FMS that is already running
    // from an earlier panel is initialised again with false and keeps its configuration step
    // skipped.
    bool loadFirst = false;
    // Each FMS hook may be unset and is tested before its call. A missing IsInitialised hook
    // counts as not initialised.
    if (!(fms.IsInitialised && fms.IsInitialised())) {
        // The planning view is published before ConfigFms and its writes are taken back after it,
        // so this order has to stay around the call.
        PublishPlanningView();
        if (fms.ConfigFms) fms.ConfigFms();
        TakePlanningWrites();
        const std::string aircraft = fms.Aircraft ? fms.Aircraft() : std::string();
        for (size_t i = 0; i < kinds::kFmsTypes.size(); ++i)
            if (aircraft == kinds::kFmsTypes[i]) {
                // The type number is the position in kFmsTypes, so reordering that table changes
                // the stored number. An aircraft not in the table leaves the previous FmsType in
                // place.
                State().Facts.FmsType = static_cast<int16_t>(i);
                if (shell::MainWindowPort* main = shell::LoadedMainWindow())
                    main->Show(shell::PanelNews::FmsTypeRead);
            }
        loadFirst = true;
    }
    // Every load that starts the CDU hands the FMS this window's CDU: the one it held before
    // died with the previous window.
    if (fms.SetCduDisplay) fms.SetCduDisplay(cdu);
    if (fms.Initialise) fms.Initialise(loadFirst);
    State().NavModeFMS = true;
}

// --- aircraft, custom, navigation and fuel gauges ---------------------------------------------

void AircraftStage(LoadContext& c) {
    for (const Keyed& k : kinds::kAircraft)
        if (k.key != "MainAnn") Single3D(c, k, c.setup.chkGa, c.panel.colAcfGauges);
}

void CustomGaugeStage(LoadContext& c) {
    frmPanel& p = c.panel;
    std::vector<SetupBox>& boxes = c.setup.chkFGauge;
    vb::Variant v = c.Key("Custom1");
    // An empty Custom1 ends the whole stage, so Custom2 and later are not looked at without it.
    if (vb::CStr(v).empty()) return;
    // Boxes 0 and 1 of this list belong to Fuel and SFuel, so Custom1 uses box 2 and Custom n uses
    // box n + 1.
    boxes[2].Value = c.BoxValue(v);
    if (IsOn(v)) {
        PanelGauge g(p.Custom(0));
        Init3DGauge(g, 1, "");
        p.colFuelGauges.Add(g);
    }
    // The list has no stored length: the first empty key ends it. With Custom1, Custom2 and
    // Custom4 in the file, the gap at 3 means Custom4 is never read. A key with 0 does not end the
    // list.
    for (int16_t n = 2;; ++n) {
        v = c.Key("Custom" + Num(n));
        if (vb::CStr(v).empty()) return;
        const size_t box = static_cast<size_t>(n) + 1;
        // One new box is enough because n rises by one. For Custom2 the box index is 3, so with
        // three boxes present one is added, kBoxSpacing below box 2. Boxes that already exist only
        // get a new value.
        if (boxes.size() <= box) {
            SetupBox b;
            b.Caption = "Custom Gauge " + Num(n);
            b.Tag = "Custom" + Num(n);
            b.Top = boxes[box - 1].Top + kinds::kBoxSpacing;
            b.Left = boxes[box - 1].Left;
            boxes.push_back(b);
        }
        boxes[box].Value = c.BoxValue(v);
        LoadGaugeArrayItem(p.Custom, static_cast<int16_t>(n - 1));
        PanelGauge g(p.Custom(static_cast<int16_t>(n - 1)));
        const bool read = Init3DGauge(g, n, "");
        p.colFuelGauges.Add(g);
        // From Custom2 on, a gauge is made and set up even when its key is off, and is then hidden
        // here. Including read keeps a gauge with an unreadable file hidden when its key is 1.
        g.SetVisible(read && IsOn(v));
        if (Loader().Hooks.GrowCustomSmoothing) Loader().Hooks.GrowCustomSmoothing(n);
    }
}

void NavigationStage(LoadContext& c) {
    for (const Keyed& k : kinds::kNavigation)
        Single3D(c, k, c.setup.chkNGauge, c.panel.colNavGauges);
}

void FuelStage(LoadContext& c) {
    frmPanel& p = c.panel;
    // Gives the number of elements per kind: Fuel makes two and SFuel three. The array is looked
    // up by the same name as the key.
    const struct {
        const char* key;
        size_t box;
        int16_t elements;
    } fuel[] = {{"Fuel", 0, 2}, {"SFuel", 1, 3}};
    for (const auto& f : fuel) {
        vb::Variant v = c.Key(f.key);
        c.setup.chkFGauge[f.box].Value = c.BoxValue(v);
        if (!IsOn(v)) continue;
        frmPanel::VistrelArray& array = Vistrels(p, f.key);
        for (int16_t i = 0; i < f.elements; ++i) {
            LoadGaugeArrayItem(array, i);
            PanelGauge g(array(i));
            // Array elements count from 0 but gauge indexes from 1, so element 0 of Fuel is set up
            // with index 1.
            Init3DGauge(g, static_cast<int16_t>(i + 1), "");
            p.colFuelGauges.Add(g);
        }
    }
    // Relies on MainAnn being the last entry of kAircraft. Appending another kind after it would
    // load that one here and leave MainAnn out, as AircraftStage skips it by name.
    Single3D(c, kinds::kAircraft.back(), c.setup.chkGa, p.colAcfGauges);
}

// --- engine gauges -----------------------------------------------------------------------------

void EngineStage(LoadContext& c) {
    frmPanel& p = c.panel;
    const int16_t engines = c.engines;
    for (int16_t k = 0; k < kinds::kEngineKindsOfStage12; ++k) {
        const std::string key(kinds::kEngine[static_cast<size_t>(k)].key);
        vb::Variant v = c.Key(key);
        c.setup.chkEGauge[static_cast<size_t>(k)].Value = c.BoxValue(v);
        if (!IsOn(v)) continue;
        // EngInd is an array of AGauge controls, unlike the other kinds in this loop, so it takes
        // its own path with a configuration file and colours and skips Init3DGauge.
        if (key == "EngInd") {
            LoadElements(p.EngInd, engines);
            for (int16_t e = 1; e <= engines; ++e) {
                EnsureGaugeCfgFile("EngInd" + Num(e));
                agauge::AGauge& a = p.EngInd(static_cast<int16_t>(e - 1));
                PanelGauge g(a);
                p.colEngGauges.Add(g);
                Show(g, "Engine status indicator" + Num(e));
                for (int16_t t = 0; t <= 2; ++t) {
                    a.TicID(t);
                    a.TicColor(State().Lighting.Off);
                }
                ToolTipFromTag(g);
            }
            continue;
        }
        frmPanel::VistrelArray& array = Vistrels(p, key);
        for (int16_t e = 1; e <= engines; ++e) {
            // Element 0 is passed to LoadGaugeArrayItem too, whereas LoadElements starts at 1.
            // Engine e always sits at element e - 1.
            LoadGaugeArrayItem(array, static_cast<int16_t>(e - 1));
            PanelGauge g(array(static_cast<int16_t>(e - 1)));
            Init3DGauge(g, e, "");
            p.colEngGauges.Add(g);
        }
    }
}

void DigitalStage(LoadContext& c) {
    frmPanel& p = c.panel;
    for (size_t k = 0; k < kinds::kDigital.size(); ++k) {
        const kinds::Digital& d = kinds::kDigital[k];
        vb::Variant v = c.Key(std::string(d.key));
        c.setup.chkDGauge[k].Value = c.BoxValue(v);
        if (!IsOn(v)) continue;
        // The ini key and the control array have separate names in the table. The array name, not
        // the key, also forms the configuration file's name.
        frmPanel::AGaugeArray& array = AGauges(p, d.array);
        LoadElements(array, c.engines);
        for (int16_t e = 1; e <= c.engines; ++e) {
            EnsureGaugeCfgFile(std::string(d.array) + Num(e));
            agauge::AGauge& a = array(static_cast<int16_t>(e - 1));
            PanelGauge g(a);
            p.colDigGauges.Add(g);
            Show(g, std::string(d.tag) + Num(e));
            a.TicID(0);
            a.TicColor(State().Lighting.Text);
            a.TicID(1);
            a.TicColor(State().Colors.Gauge);
            a.CaptionID(0);
            a.CaptionColor(State().Lighting.Text);
            ToolTipFromTag(g);
        }
    }
}

void TapeStage(LoadContext& c) {
    frmPanel& p = c.panel;
    for (size_t k = 0; k < kinds::kTapes.size(); ++k) {
        const kinds::Tape& t = kinds::kTapes[k];
        vb::Variant v = c.Key(std::string(t.key));
        c.setup.chkTGauge[k].Value = c.BoxValue(v);
        if (!IsOn(v)) continue;
        frmPanel::AGaugeArray& array = AGauges(p, t.key);
        LoadElements(array, c.engines);
        for (int16_t e = 1; e <= c.engines; ++e) {
            EnsureGaugeCfgFile(std::string(t.key) + Num(e));
            agauge::AGauge& a = array(static_cast<int16_t>(e - 1));
            PanelGauge g(a);
            p.colTapeGauges.Add(g);
            Show(g, std::string(t.tag) + Num(e));
            ToolTipFromTag(g);
            // Kind 0 has no readout, so the tic and caption changes below are skipped for it. Kind
            // 1 passes the readout as it is stored and other kinds pass it as a 16-bit integer.
            if (t.readoutKind == 0) continue;
            a.TicID(2);
            a.TicColor(State().Colors.Gauge);
            a.TicID(5);
            a.TicInnerRadius(-5);
            a.TicOuterRadius(-5);
            a.CaptionID(0);
            a.Caption(t.readoutKind == 1 ? vb::Variant(t.readout)
                                         : vb::Variant(static_cast<int16_t>(t.readout)));
        }
    }
}

void AnnunciatorStage(LoadContext& c) {
    frmPanel& p = c.panel;
    vb::Variant v = c.Key("EngAnn");
    // The annunciator's box sits among the tape boxes, at index 8, although its gauges go into the
    // engine collection.
    c.setup.chkTGauge[8].Value = c.BoxValue(v);
    if (IsOn(v)) {
        LoadElements(p.EngAnn, c.engines);
        for (int16_t e = 1; e <= c.engines; ++e) {
            EnsureGaugeCfgFile("EngAnn" + Num(e));
            PanelGauge g(p.EngAnn(static_cast<int16_t>(e - 1)));
            p.colEngGauges.Add(g);
            Show(g, "Engine Annunciator" + Num(e));
            ToolTipFromTag(g);
        }
    }
    // The volts and amps boxes take any text that begins with a number; other text unticks.
    for (size_t box : {size_t{18}, size_t{19}}) {
        const std::string key(kinds::kEngine[box].key);
        // Val reads the leading number and gives 0 when there is none, so "1 on" loads the gauges
        // and "off" does not. Unlike BoxValue, this raises no error for plain text, and the test
        // below uses the converted number instead of IsOn.
        const int16_t value = vb::CInt(vb::Val(vb::CStr(c.Key(key))));
        c.setup.chkEGauge[box].Value = value;
        if (value != 1) continue;
        frmPanel::VistrelArray& array = Vistrels(p, key);
        for (int16_t e = 1; e <= c.engines; ++e) {
            LoadGaugeArrayItem(array, static_cast<int16_t>(e - 1));
            PanelGauge g(array(static_cast<int16_t>(e - 1)));
            Init3DGauge(g, e, "");
            p.colEngGauges.Add(g);
        }
    }
}

// --- radios, misc gauges and labels -------------------------------------------------------------

void RadioStage(LoadContext& c) {
    frmPanel& p = c.panel;
    const int32_t text = State().Lighting.Text;
    for (int16_t n = 0; n < 9; ++n) {
        vb::Variant v = c.Key("NavCom" + Num(n + 1));
        c.setup.chkRGauge[static_cast<size_t>(n)].Value = c.BoxValue(v);
        if (!IsOn(v)) continue;
        EnsureGaugeCfgFile("NavCom" + Num(n + 1));
        agauge::AGauge& a = p.NavCom(n);
        PanelGauge g(a);
        p.colRadioGauges.Add(g);
        g.SetEnabled(true);
        g.SetVisible(true);
        for (int16_t cap = 0; cap <= 6; ++cap) {
            a.CaptionID(cap);
            a.CaptionColor(text);
        }
        a.OutlineColor(text);
        // Only NavCom9's neighbour NavCom8 (n is 7) has its tics 3 and 4 and its hubs recoloured.
        if (n == 7) {
            for (int16_t t : {3, 4}) {
                a.TicID(t);
                a.TicColor(text);
            }
            for (int16_t h : {1, 2}) {
                a.HubID(h);
                a.HubColor(8421504);
            }
            a.HubID(0);
            a.HubColor(text);
        }
        // Only NavCom3 and NavCom9 are given a tag here. The others show in their tooltip the tag
        // they already carry, so this must stay ahead of ToolTipFromTag.
        if (n == 2) g.SetTag("Nav2 radio");
        if (n == 8) g.SetTag("Comm2 radio");
        ToolTipFromTag(g);
    }
}

void MiscStage(LoadContext& c) {
    frmPanel& p = c.panel;
    const int32_t text = State().Lighting.Text;
    for (size_t k = 0; k < kinds::kMisc.size(); ++k) {
        const kinds::Misc& m = kinds::kMisc[k];
        vb::Variant v = c.Key(std::string(m.key));
        c.setup.chkMgauge[k].Value = c.BoxValue(v);
        if (!IsOn(v)) continue;
        EnsureGaugeCfgFile(std::string(m.key));
        PanelGauge g = Single(p, m.key);
        // The pointer is used without a test, so each kind in kMisc has to name an AGauge control.
        agauge::AGauge& a = *g.AGauge();
        p.colMiscGauges.Add(g);
        Show(g, std::string(m.tag));
        // These helpers include both ends and leave the last ID selected. Code that follows has to
        // select its own caption or tic again.
        auto captions = [&a](int16_t from, int16_t to, int32_t colour) {
            for (int16_t i = from; i <= to; ++i) {
                a.CaptionID(i);
                a.CaptionColor(colour);
            }
        };
        auto tics = [&a](int16_t from, int16_t to, int32_t colour) {
            for (int16_t i = from; i <= to; ++i) {
                a.TicID(i);
                a.TicColor(colour);
            }
        };
        const std::string key(m.key);
        if (key == "AutoP") {
            captions(10, 20, text);
            a.OutlineColor(text);
        } else if (key == "TrimInd") {
            tics(0, 9, text);
            captions(0, 0, text);
            a.OutlineColor(text);
        } else if (key == "Cntls") {
            // Up to and including the tic count the control reports (its member 43, the highest
            // tic number) before its record is applied.
            tics(0, a.LastTic(), State().Lighting.Off);
        } else if (key == "ApGa") {
            tics(0, 7, 8421504);
            captions(12, 13, text);
            a.FrameColor(text);
        }
        ToolTipFromTag(g);
        if (key == "ModeInd") {
            tics(0, 0, State().Colors.Gauge);
        } else if (key == "GenAnn") {
            captions(0, 7, 16777215);
            State().Autobrake = 1;
            // The loop above left caption 7 selected, so caption 0 is chosen again. Its text is
            // set before its position because the offset is worked out from that text.
            a.CaptionID(0);
            a.Caption(std::string("ACFT TYPE"));
            a.CaptionX(modMain::TextCenterOffset(a.CaptionText(), 0, 0.0f));
        }
    }
}

void MfdLabelStage(LoadContext& c) {
    frmPanel& p = c.panel;
    // The keys count from 1 and the elements from 0, so MfdLabel1 is element 0 and MfdLabel21 is
    // element 20. The box list must already hold 21 entries, as it is not extended here.
    for (int16_t n = 0; n < 21; ++n) {
        vb::Variant v = c.Key("MfdLabel" + Num(n + 1));
        SetupBox& box = c.setup.chkLabel[static_cast<size_t>(n)];
        box.Value = c.BoxValue(v);
        if (!IsOn(v)) continue;
        EnsureGaugeCfgFile("MfdLabel" + Num(n + 1));
        LoadGaugeArrayItem(p.MfdLabel, n);
        PanelGauge g(p.MfdLabel(n));
        p.colVBControls.Add(g);
        Show(g, box.Caption);
        ToolTipFromTag(g);
    }
    for (int16_t n = 0; n < 5; ++n) {
        vb::Variant v = c.Key("MfdActiveLbl" + Num(n + 1));
        SetupBox& box = c.setup.chkALabel[static_cast<size_t>(n)];
        box.Value = c.BoxValue(v);
        if (!IsOn(v)) continue;
        EnsureGaugeCfgFile("MfdActiveLbl" + Num(n + 1));
        LoadGaugeArrayItem(p.MfdActiveLbl, n);
        // One key makes a pair, legend and value, each with its own configuration file. Both share
        // the box caption as tag, and the value takes its tooltip from the legend.
        PanelGauge legend(p.MfdActiveLbl(n));
        p.colVBControls.Add(legend);
        Show(legend, box.Caption);
        ToolTipFromTag(legend);
        EnsureGaugeCfgFile("MfdActiveVal" + Num(n + 1));
        LoadGaugeArrayItem(p.MfdActiveVal, n);
        PanelGauge value(p.MfdActiveVal(n));
        p.colVBControls.Add(value);
        Show(value, box.Caption);
        value.Control().SetToolTipText(legend.Tag());
    }
}

void CustomLabelStage(LoadContext& c) {
    frmPanel& p = c.panel;
    std::vector<SetupBox>& boxes = c.setup.chkCLabel;
    vb::Variant v = c.Key("CustomLbl1");
    // As with the custom gauges, an empty first key ends the stage, and the loop below stops at
    // the first empty key.
    if (vb::CStr(v).empty()) return;
    boxes[0].Value = c.BoxValue(v);
    if (IsOn(v)) {
        EnsureGaugeCfgFile("CustomLbl1");
        PanelGauge caption(p.CustomLbl(0));
        p.colVBControls.Add(caption);
        Show(caption, "CustomLbl1");
        ToolTipFromTag(caption);
        EnsureGaugeCfgFile("CustomVal1");
        PanelGauge value(p.CustomVal(0));
        p.colVBControls.Add(value);
        Show(value, boxes[0].Caption);
    }
    for (int16_t n = 2;; ++n) {
        v = c.Key("CustomLbl" + Num(n));
        if (vb::CStr(v).empty()) return;
        // Label n uses box n - 1, so CustomLbl2 uses box 1 and a new box is placed under box 0.
        const size_t box = static_cast<size_t>(n) - 1;
        if (boxes.size() <= box) {
            SetupBox b;
            b.Caption = "Custom label " + Num(n);
            b.Tag = "CustomLbl" + Num(n);
            b.Top = boxes[box - 1].Top + kinds::kBoxSpacing;
            b.Left = boxes[box - 1].Left;
            boxes.push_back(b);
        }
        boxes[box].Value = c.BoxValue(v);
        const int16_t i = static_cast<int16_t>(n - 1);
        LoadGaugeArrayItem(p.CustomLbl, i);
        PanelGauge caption(p.CustomLbl(i));
        p.colVBControls.Add(caption);
        caption.SetEnabled(true);
        caption.SetTag(boxes[box].Caption);
        ToolTipFromTag(caption);
        LoadGaugeArrayItem(p.CustomVal, i);
        PanelGauge value(p.CustomVal(i));
        p.colVBControls.Add(value);
        value.SetEnabled(true);
        value.SetTag(boxes[box].Caption);
        // From the second label on, a pair that is off is still created and collected, only
        // hidden. The first pair is not touched at all when it is off.
        caption.SetVisible(IsOn(v));
        value.SetVisible(IsOn(v));
    }
}

}  // namespace panel
