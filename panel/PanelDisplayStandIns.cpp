/*
 * Fills the empty entries of the service table's display routines with simple drawing lambdas.
 * Each looks up the panel window when it is called and does nothing when there is none. The
 * collection routines run the work of each gauge in its own TrapGauge, so one failing gauge does
 * not stop the rest; the glass gauges render untrapped, so their failures reach the caller.
 * Needles and readouts take their numbers from the frame fields in State(), which this code only
 * reads.
 */
#include "panel/PanelDisplayStandIns.h"

#include <string>

#include "gaugelib/UserVistrel.h"
#include "panel/PanelErrors.h"
#include "panel/PanelServices.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"
#include "simlink/SimDataFrame.h"

namespace panel {

namespace {

// The frame index of a needle's frame field: a fixed field as it is, an engine field of the
// gauge's engine (its array index), a tail slot after the frame's engine blocks.
int32_t FieldIndex(int32_t slot, int16_t engineIndex, int16_t engines) {
    // Slots 45 to 78 are positions 1 to 34 of an engine block. Gauge indexes count from 0 and
    // engines from 1, so slot 47 on gauge index 2 is position 3 of engine 3; a gauge outside a
    // control array (index -1) reads engine 1.
    if (slot >= 45 && slot <= 78)
        return SimDataFrame::EngineFieldIndex(engineIndex < 0 ? 1 : engineIndex + 1, slot - 44);
    if (slot >= SimDataFrame::kFirstTailSlot) return SimDataFrame::TailFieldIndex(slot, engines);
    return slot;
}

void DriveAndRender(PanelGauge g) {
    UserVistrel* v = g.Vistrel();
    if (!v || !g.Visible()) return;
    const PanelState& s = State();
    const int16_t needles = v->Needles();
    for (int16_t n = 0; n < needles; ++n) {
        v->NeedleID(n);
        std::optional<double> slot = vb::TryCDbl(v->NeedleParameter());
        // A needle whose parameter is no number, zero or negative is bound to no field and is left
        // where it stands.
        if (!slot || *slot <= 0) continue;
        const int32_t index = FieldIndex(static_cast<int32_t>(*slot), g.Index(), s.FrameEngines);
        // Checked before the cast to size_t, where a negative index would become a huge one.
        if (index < 0 || index > 512) continue;
        std::optional<double> value = vb::TryCDbl(s.FrameFields[static_cast<size_t>(index)]);
        if (value) v->NeedleValue(*value);
    }
    v->Render();
}

void Collection(const GaugeCollection& c, const char* prefix) {
    for (PanelGauge g : c) TrapGauge(g, prefix, [&] { DriveAndRender(g); });
}

// The engine readouts: their engine's value of the block position their name stands for.
int EngineField(const std::string& name) {
    static const std::pair<const char*, int> kFields[] = {
        {"dgN1", 2},  {"dgN2", 3},   {"dgOilP", 5}, {"dgOilT", 6}, {"dgEGT", 7}, {"dgFF", 8},
        {"dgOQ", 13}, {"dgVib", 14}, {"dgHP", 15},  {"dgHQ", 16},  {"dgFU", 21}};
    for (const auto& [n, p] : kFields)
        if (name == n) return p;
    // 0 tells Readouts to leave the gauge alone; the table's own positions start at 2.
    return 0;
}

void Readouts(const GaugeCollection& c) {
    const PanelState& s = State();
    for (PanelGauge g : c)
        TrapGauge(g, "DisplayEng Error, check amount of panel engines ", [&] {
            agauge::AGauge* a = g.AGauge();
            const int p = EngineField(g.Name());
            if (!a || !g.Visible() || p == 0) return;
            const int32_t index =
                SimDataFrame::EngineFieldIndex(g.Index() < 0 ? 1 : g.Index() + 1, p);
            std::optional<double> value = vb::TryCDbl(s.FrameFields[static_cast<size_t>(index)]);
            if (!value) return;
            a->CaptionID(0);
            // One decimal below 100, none from there on: 87.46 shows as 87.5 and 412.3 as 412.
            a->Caption(vb::Format(*value, *value < 100 ? "0.0" : "0"));
        });
}

frmPanel* Window() {
    return forms::Forms::Peek<frmPanel>();
}

}  // namespace

void InstallDisplayStandIns() {
    DisplayRoutines& d = Svc().Display;
    auto fill = [](std::function<void()>& entry, std::function<void()> standIn) {
        // An entry already set stays, so a second call changes nothing.
        if (!entry) entry = std::move(standIn);
    };
    fill(d.DisplayAcf, [] {
        if (frmPanel* p = Window()) Collection(p->colAcfGauges, "DisplayAcf Error: ");
    });
    fill(d.DisplayPfdBoeing, [] {
        if (frmPanel* p = Window()) p->PFD.Gauge().Render();
    });
    fill(d.DisplayPfdCessna, [] {
        if (frmPanel* p = Window()) p->PFD.Gauge().Render();
    });
    fill(d.DisplayND, [] {
        if (frmPanel* p = Window()) p->ND.Gauge().Render();
    });
    fill(d.DisplayCDU, [] {
        if (frmPanel* p = Window()) p->CDU.Gauge().Render();
    });
    fill(d.DisplayNav, [] {
        if (frmPanel* p = Window()) Collection(p->colNavGauges, "DisplayNav Error: ");
    });
    fill(d.DisplayEng, [] {
        if (frmPanel* p = Window()) {
            Collection(p->colEngGauges, "DisplayEng Error, check amount of panel engines ");
            Collection(p->colFuelGauges, "DisplayAcf Error: ");
            Readouts(p->colDigGauges);
        }
    });
}

}  // namespace panel
