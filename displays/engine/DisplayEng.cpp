// The engine display cycle: for every engine the panel shows, every engine instrument kind in
// a fixed order, each updating that engine's element of its control array.

#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "displays/engine/DigitalReadouts.h"
#include "displays/engine/EngineDisplays.h"
#include "displays/engine/EngineIndicators.h"
#include "displays/engine/EngineNeedles.h"
#include "displays/engine/EngineSetup.h"
#include "displays/engine/EngineState.h"
#include "displays/engine/TapeDisplay.h"
#include "displays/engine/TapeSetup.h"
#include "gaugelib/UserVistrel.h"
#include "panel/LoaderServices.h"
#include "panel/PanelErrors.h"
#include "panel/PanelServices.h"
#include "panel/clsEng.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Error.h"
#include "simlink/modSkyrend.h"

namespace engine {

namespace {

// Selects the routine that updates a gauge: Run3D serves Needle and VoltsAmps, Run2D the other
// four.
enum class Kind : uint8_t { Needle, VoltsAmps, Tape, Readout, Indicator, Annunciator };

using Array3D = frmPanel::VistrelArray frmPanel::*;
using Array2D = frmPanel::AGaugeArray frmPanel::*;

// Exactly one of the two array pointers is set, and DisplayEng takes the 3D path whenever gauges3D
// is not null. The pointers are to members of frmPanel, so the table can be constant and needs a
// panel object only when it is used.
struct CycleKind {
    Kind kind;
    Array3D gauges3D;
    Array2D gauges2D;
};

constexpr CycleKind N(Array3D a) {
    return {Kind::Needle, a, nullptr};
}
constexpr CycleKind T(Array2D a) {
    return {Kind::Tape, nullptr, a};
}
constexpr CycleKind D(Array2D a) {
    return {Kind::Readout, nullptr, a};
}

using P = frmPanel;

// One engine's step, in order. The order matters where a kind reads what another leaves: the
// EGT gauge reads the N2 gauge's smoothed value of the previous cycle, and the oil pressure
// gauge advances the smoothed oil pressure before the oil pressure tape does.
constexpr CycleKind kCycle[] = {
    N(&P::ManPress),
    N(&P::Oil),
    N(&P::OilTemp),
    T(&P::tpOilT),
    T(&P::tpOilQ),
    T(&P::tpVib),
    N(&P::OilPress),
    T(&P::tpOilP),
    N(&P::HydPress),
    N(&P::TorqPow),
    N(&P::Egtemp),
    T(&P::tpEGT),
    N(&P::RpmIn),
    T(&P::tpEPR),
    N(&P::N1),
    T(&P::tpN1),
    N(&P::N2),
    T(&P::tpN2),
    N(&P::FFlow),
    {Kind::Indicator, nullptr, &P::EngInd},
    N(&P::CHTemp),
    N(&P::ITTemp),
    N(&P::Prop),
    N(&P::Torq),
    N(&P::GasGen),
    D(&P::dgOQ),
    N(&P::VibInd),
    D(&P::dgHP),
    D(&P::dgHQ),
    D(&P::dgEGT),
    D(&P::dgFF),
    D(&P::dgOilP),
    D(&P::dgOilT),
    D(&P::dgVib),
    D(&P::dgFU),
    D(&P::dgFT),
    D(&P::dgN1),
    D(&P::dgN2),
    {Kind::VoltsAmps, &P::VoltsEng, nullptr},
    {Kind::VoltsAmps, &P::AmpsEng, nullptr},
    {Kind::Annunciator, nullptr, &P::EngAnn},
};

// A kind with its rule found once.
struct Resolved {
    Kind kind;
    Array3D gauges3D;
    Array2D gauges2D;
    // At most one of these three is set, the one that belongs to the kind. It stays null when the
    // array's name has no rule, and the gauge is then passed over without a report. VoltsAmps,
    // Indicator and Annunciator need no rule.
    const NeedleKind* needle = nullptr;
    const TapeKind* tape = nullptr;
    const ReadoutKind* readout = nullptr;
};

// Looks the rules up by control array name on the first call only, so that a cycle does no name
// searches. Later calls ignore p and return the same list. It holds member pointers and rules but
// no gauge addresses, so it can be applied to whichever panel object DisplayEng finds.
const std::vector<Resolved>& Cycle(const frmPanel& p) {
    static const std::vector<Resolved> resolved = [&p] {
        std::vector<Resolved> out;
        for (const CycleKind& k : kCycle) {
            Resolved r{k.kind, k.gauges3D, k.gauges2D};
            const std::string& name = k.gauges3D ? (p.*k.gauges3D).Name() : (p.*k.gauges2D).Name();
            if (k.kind == Kind::Needle) r.needle = FindNeedleKind(name);
            if (k.kind == Kind::Tape) r.tape = FindTapeKind(name);
            if (k.kind == Kind::Readout) r.readout = FindReadoutKind(name);
            out.push_back(r);
        }
        return out;
    }();
    return resolved;
}

constexpr const char* kErrorPrefix = "DisplayEng Error, check amount of panel engines ";

// One gauge's work: a failure is shown and logged with the gauge's name and engine, and the
// cycle goes on with the next gauge.
template <class Work>
void Trapped(const std::string& name, int e, Work&& work) {
    // ProgramEnded is caught first and passed on, so that the end of the program leaves the whole
    // cycle and is not reported as a gauge failure. The other two handlers differ only in where
    // the text comes from. A failure of dgN1 on the third engine is reported with "dgN1(2): "
    // after the prefix, the index being counted from 0.
    try {
        work();
    } catch (const simlink::ProgramEnded&) {
        throw;
    } catch (const vb::Error& err) {
        panel::ReportError(std::string(kErrorPrefix) + name + "(" + std::to_string(e) + "): ",
                           err.Description());
    } catch (const std::exception& err) {
        panel::ReportError(std::string(kErrorPrefix) + name + "(" + std::to_string(e) + "): ",
                           err.what());
    }
}

// The element is fetched inside Trapped, so an error raised for an engine without an element is
// reported under this gauge's name and the cycle continues.
void Run3D(const Resolved& k, frmPanel::VistrelArray& gauges, int e, const NeedleStep& step) {
    UserVistrel& g = gauges(static_cast<int16_t>(e)).Gauge();
    // Inert gauges are recognised by their address, so the set has to refer to the same gauge
    // objects that the arrays hand out.
    if (State().inert.count(&g)) return;
    if (k.kind == Kind::VoltsAmps)
        VoltsOrAmps(g, step);
    else if (k.needle)
        RunNeedleKind(*k.needle, g, step);
}

void Run2D(const Resolved& k, frmPanel::AGaugeArray& gauges, int e) {
    agauge::AGauge& g = gauges(static_cast<int16_t>(e));
    switch (k.kind) {
        case Kind::Tape:
            if (k.tape) RunTapeKind(*k.tape, g, e);
            return;
        case Kind::Readout:
            if (k.readout) RunReadoutKind(*k.readout, g, e);
            return;
        case Kind::Indicator:
            ShowEngineIndicator(g, e);
            return;
        case Kind::Annunciator:
            ShowEngineAnnunciator(g, e);
            return;
        // These kinds have 3D arrays and go through Run3D. They are listed so that the switch
        // names every Kind.
        case Kind::Needle:
        case Kind::VoltsAmps:
            return;
    }
}

}  // namespace

// Does nothing while no panel form exists. All kinds of one engine are run before the next engine
// starts, and engine e uses element e of every array.
void DisplayEng() {
    frmPanel* p = forms::Forms::Peek<frmPanel>();
    if (!p) return;
    State();
    NeedleStep step;
    // Read once per cycle, so all needles of a cycle get the same band colour. Only step.e changes
    // from engine to engine.
    step.bandColor = EngineDefaults().AnnColor;
    const int engines = EngineCount();
    const std::vector<Resolved>& cycle = Cycle(*p);
    for (int e = 0; e < engines; ++e) {
        step.e = e;
        for (const Resolved& k : cycle) {
            if (k.gauges3D) {
                frmPanel::VistrelArray& gauges = p->*k.gauges3D;
                // Element 0 shows or hides the kind for every engine.
                if (!gauges.Exists(0) || !gauges(0).Visible()) continue;
                Trapped(gauges.Name(), e, [&] { Run3D(k, gauges, e, step); });
            } else {
                frmPanel::AGaugeArray& gauges = p->*k.gauges2D;
                // The same test as for the 3D arrays. A hidden kind is not run at all, so any
                // smoothed value it would advance for a later kind stays as it was.
                if (!gauges.Exists(0) || !gauges(0).Visible()) continue;
                Trapped(gauges.Name(), e, [&] { Run2D(k, gauges, e); });
            }
        }
    }
}

// A quadratic curve over the size of the throttle setting: 0 gives 23.03 and 100 gives -19.82 +
// 98.21 + 23.03 = 101.42. The sign is dropped first, so -50 and 50 both give about 67.18. The
// index counts from 0, while PerEngine takes engine numbers from 1.
float GetEPRTarget(int16_t index) {
    const int16_t throttle = PerEngine(panel::State().EngThrottle, index + 1);
    const float x = std::fabs(static_cast<float>(throttle));
    const float square = -0.00198213f * x * x;
    const float linear = 0.9820824f * x;
    return square + linear + 23.03027f;
}

float GetN1Target(int16_t index) {
    return GetEPRTarget(index);
}

// Only stores routines in the panel's tables and runs none of them, so it has to come before the
// panel first uses these entries. A second call stores the same routines again.
void Install() {
    panel::Svc().Display.DisplayEng = DisplayEng;
    panel::SetupRoutines& r = panel::Loader().Setup;
    r.InitFuel = InitFuel;
    r.InitEng = InitEng;
    r.InitDigitals = InitDigitals;
    r.InitTapes = InitTapes;
    panel::Loader().Hooks.TapeValues =
        [](const agauge::AGauge& tape) -> std::optional<panel::TapeRecordValues> {
        const EngineState& s = State();
        // Settings are found by the address of the tape control. A tape without an entry gives no
        // value, which the caller must tell apart from a record of zeros. The values are returned
        // as a separate record, so the caller holds no reference into the map.
        auto it = s.tapes.find(&tape);
        if (it == s.tapes.end()) return std::nullopt;
        const TapeSettings& t = it->second;
        return panel::TapeRecordValues{t.familyValue, t.numeralColor, t.readoutOn};
    };
}

}  // namespace engine
