/*
 * Writes the panel's gauges and labels back to their files. A save finds the gauge's kind by
 * looking its name up in the panel's collections, shifts the control by the set-up store's
 * corrections, then either encodes a 2D gauge's or label's record and replaces its file, or hands
 * a 3D gauge to the save class of its kind. Partial saves depend on order: the record to compare
 * with has to be encoded before the shift. The two collection loops set the panel's cntgauge
 * before each save and route labels to SaveVBCont and the rest to SaveGauges.
 */
#include "panel/GaugeSaves.h"

#include <filesystem>
#include <vector>

#include "gaugelib/UserVistrel.h"
#include "panel/GaugeRecords.h"
#include "panel/Init3DGauge.h"
#include "panel/PanelErrors.h"
#include "panel/PanelLoader.h"
#include "panel/PanelSetupStore.h"
#include "panel/SafeSave.h"
#include "panel/clsGaugeSave.h"
#include "panel/frmPanel.h"
#include "platform/agauge/AGauge.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Label.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/FileReplace.h"
#include "platform/win32/Path.h"
#include "shell/modMain.h"

namespace panel {

namespace {

// Chooses the file name and save class of a 3D gauge. For a 2D gauge it only matters that the kind
// is not None, since its record goes to a .cfg file whatever the kind.
enum class Kind { None, Glass, Aircraft, Navigation, Fuel, Misc, Radio, Engine, Digital, Tape };

bool Has(const GaugeCollection& c, const std::string& name) {
    return !c.Find(name).IsEmpty();
}

// The first kind the gauge belongs to: the collection holding a member of its name.
Kind KindOf(frmPanel& p, const PanelGauge& g) {
    const std::string& n = g.Name();
    // The order settles a name found in two collections: one held by both Glass and Fuel counts as
    // Glass and gets that file and save class.
    const std::pair<GaugeCollection*, Kind> order[] = {
        {&p.colGlassGauges, Kind::Glass},    {&p.colAcfGauges, Kind::Aircraft},
        {&p.colNavGauges, Kind::Navigation}, {&p.colFuelGauges, Kind::Fuel},
        {&p.colMiscGauges, Kind::Misc},      {&p.colRadioGauges, Kind::Radio},
        {&p.colEngGauges, Kind::Engine},     {&p.colDigGauges, Kind::Digital},
        {&p.colTapeGauges, Kind::Tape}};
    for (const auto& [collection, kind] : order)
        if (Has(*collection, n)) return kind;
    return Kind::None;
}

// The set-up dialog's corrections, applied to an enabled gauge while it is saved.
void CorrectPosition(PanelGauge g, float vf, float hf) {
    // A disabled gauge keeps its place, but the callers still go on to write it.
    if (!g.Enabled()) return;
    const PanelSetupStore& s = SetupStore();
    UserVistrel* v = g.Vistrel();
    if (s.chkZero == 1) {
        g.SetTop(0);
        g.SetLeft(0);
        if (v) {
            v->ControlTop(0);
            v->ControlLeft(0);
        }
    } else if (v) {
        // The offset is added before scaling: Top 100, OffsetY 10 and vf 1.5 give 165, not 160.
        v->ControlTop(vb::CInt((g.Top() + static_cast<float>(s.OffsetY)) * vf));
        v->ControlLeft(vb::CInt((g.Left() + static_cast<float>(s.OffsetX)) * hf));
    } else {
        // No factors here, because GaugeRecord applies them when the record is built; scaling now
        // as well would count them twice.
        g.SetTop(g.Top() + static_cast<float>(s.OffsetY));
        g.SetLeft(g.Left() + static_cast<float>(s.OffsetX));
    }
}

// Each line keeps its '\n', so joining the pieces gives back the same text. "a\nb" yields "a\n"
// and "b"; empty text yields no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size() - 1;
        lines.push_back(text.substr(start, end + 1 - start));
        start = end + 1;
    }
    return lines;
}

// A record's lines as the file holds them, but for those that changed between before and now.
// A record whose shape differs (another number of lines) is written as it is now.
std::string KeepUnchangedLines(const std::string& file, const std::string& before,
                               const std::string& now) {
    const std::vector<std::string> f = Lines(file), b = Lines(before), n = Lines(now);
    // Lines are matched by position alone, so the three texts must have equal line counts;
    // otherwise an old value could land in another member's line.
    if (f.size() != n.size() || b.size() != n.size()) return now;
    std::string out;
    // With file "5\n7\n", before "10\n20\n" and now "12\n20\n" the result is "12\n7\n": the first
    // line changed and is taken from now, the second did not and keeps the file's 7.
    for (size_t i = 0; i < n.size(); ++i) out += n[i] != b[i] ? n[i] : f[i];
    return out;
}

std::string IniOf(const PanelGauge& g, bool numbered) {
    std::string name = g.Name();
    // Index counts from 0 and file names from 1, so index 0 gives <name>1.ini.
    if (numbered) name += std::to_string(g.Index() + 1);
    return GaugesFolder() + name + ".ini";
}

}  // namespace

std::string GaugeFile(const PanelGauge& gauge) {
    frmPanel& p = forms::Forms::Get<frmPanel>();
    if (Has(p.colVBControls, gauge.Name())) return gauge.Label() ? CfgPath(gauge) : std::string();
    const Kind kind = KindOf(p, gauge);
    if (kind == Kind::None) return {};
    // Tested before the switch, so a 2D gauge of any kind resolves to its .cfg and only 3D gauges
    // reach the .ini names below.
    if (gauge.AGauge()) return CfgPath(gauge);
    if (!gauge.Vistrel()) return {};
    switch (kind) {
        case Kind::Glass: {
            // The navigation display goes back into the mode file it was read from.
            std::string file = LoadedGaugeFile(*gauge.Vistrel());
            if (file.empty())
                file = gauge.Name() +
                       (gauge.Name() == "ND" ? gauge.Vistrel()->ModeId() : std::string());
            return GaugesFolder() + file + ".ini";
        }
        case Kind::Aircraft:
        case Kind::Navigation:
            return IniOf(gauge, false);
        case Kind::Engine:
        case Kind::Fuel:
            return IniOf(gauge, true);
        default:
            return {};
    }
}

void SaveGauges(PanelGauge gauge, float vf, float hf, const SaveChoice* choice) {
    modMain::WriteLog("Save gauges");
    try {
        frmPanel& p = forms::Forms::Get<frmPanel>();
        const Kind kind = KindOf(p, gauge);
        agauge::AGauge* a = gauge.AGauge();
        // A move writes the lines the move changed: the record before it is the one to compare.
        SaveChoice moved;
        if (a && kind != Kind::None && choice && choice->placeOnly && !choice->recordBefore) {
            moved = *choice;
            // Uses the same vf and hf as the record built after the shift. With other factors the
            // scaled sizes and fonts would differ too and be written as if the move had changed
            // them.
            moved.recordBefore = cfg::Encode(GaugeRecord(*a, vf, hf));
            choice = &moved;
        }
        CorrectPosition(gauge, vf, hf);
        if (a) {
            if (kind == Kind::None) return;
            const std::string path = GaugeFile(gauge);
            std::string record = cfg::Encode(GaugeRecord(*a, vf, hf));
            if (choice && choice->recordBefore) {
                const std::string native = win32::Path::Native(path);
                std::error_code ec;
                // Without a file to merge into, the whole record is written. The error_code
                // overload makes a failed lookup count as no file instead of throwing.
                if (std::filesystem::is_regular_file(native, ec))
                    record =
                        KeepUnchangedLines(vb::ReadAllBytes(native), *choice->recordBefore, record);
            }
            panelsave::ReplaceFile(path, record);
            return;
        }
        if (!gauge.Vistrel()) return;
        switch (kind) {
            case Kind::Glass:
                clsGlassGauge().SaveGauge(gauge, GaugeFile(gauge), vf, hf, choice);
                break;
            case Kind::Aircraft:
                clsAcfGauge().SaveGauge(gauge, GaugeFile(gauge), vf, hf, choice);
                break;
            case Kind::Navigation:
                clsNavGauge().SaveGauge(gauge, GaugeFile(gauge), vf, hf, choice);
                break;
            case Kind::Engine:
            case Kind::Fuel:
                clsEngGauge().SaveGauge(gauge, GaugeFile(gauge), vf, hf, choice);
                break;
            default:
                break;
        }
    } catch (const vb::Error& e) {
        ReportError("Save gauges: ", e.Description());
    }
}

void SaveVBCont(PanelGauge label, const SaveChoice* choice) {
    try {
        forms::Label* l = label.Label();
        if (!l) return;
        // Taken before the shift, as the fallback when the choice brings no recordBefore. A
        // caller's earlier record takes precedence, so edits made since then are written along
        // with the move.
        const std::string before = cfg::Encode(LabelRecord(*l));
        CorrectPosition(label, 1, 1);
        const std::string path = CfgPath(label);
        std::string record = cfg::Encode(LabelRecord(*l));
        if (choice && (choice->recordBefore || choice->placeOnly)) {
            const std::string native = win32::Path::Native(path);
            std::error_code ec;
            if (std::filesystem::is_regular_file(native, ec))
                record = KeepUnchangedLines(vb::ReadAllBytes(native),
                                            choice->recordBefore.value_or(before), record);
        }
        panelsave::ReplaceFile(path, record);
    } catch (const vb::Error& e) {
        ReportError("Save VBC: ", e.Description());
    }
}

void SaveAllGauges(const GaugeCollection& collection) {
    modMain::WriteLog("Save all gauges");
    // One file per gauge: their folders are synced once, when the last is written.
    win32::SaveBatch batch;
    frmPanel& p = forms::Forms::Get<frmPanel>();
    // A copy: a save never changes the collection, but the caller's may be one of the panel's.
    const GaugeCollection members = collection;
    for (PanelGauge g : members) {
        p.cntgauge = g;
        if (Has(p.colVBControls, g.Name()))
            SaveVBCont(g);
        else
            SaveGauges(g, 1, 1);
    }
}

void SaveBatch() {
    modMain::WriteLog("Save all gauges");
    frmPanel& p = forms::Forms::Get<frmPanel>();
    SaveChoice places;
    places.placeOnly = true;
    // Refuses every key, which together with placeOnly leaves a 3D gauge's save just its [Panel]
    // Top and Left. 2D gauges and labels are limited by the line comparison instead.
    places.writesKey = [](const std::string&, const std::string&, const std::string&) {
        return false;
    };
    for (GaugeCollection* c : {&p.colGlassGauges, &p.colAcfGauges, &p.colEngGauges, &p.colNavGauges,
                               &p.colRadioGauges, &p.colMiscGauges, &p.colFuelGauges,
                               &p.colDigGauges, &p.colTapeGauges, &p.colVBControls}) {
        const GaugeCollection members = *c;
        for (PanelGauge g : members) {
            if (!g.Visible() || !g.Enabled()) continue;
            p.cntgauge = g;
            if (Has(p.colVBControls, g.Name()))
                SaveVBCont(g, &places);
            else
                SaveGauges(g, 1, 1, &places);
        }
    }
}

}  // namespace panel
