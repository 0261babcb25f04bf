#include "displays/engine/EngineIndicators.h"

#include <optional>
#include <string>
#include <vector>

#include "displays/engine/EngineRecords.h"
#include "displays/engine/EngineState.h"
#include "panel/PanelErrors.h"
#include "panel/PanelState.h"
#include "platform/agauge/AGauge.h"

namespace engine {

namespace {

enum class Lamp : uint8_t { Off, Amber, Red, Green };

int32_t ColourOf(Lamp l) {
    const panel::LightingColors& c = panel::State().Lighting;
    switch (l) {
        case Lamp::Off:
            return c.Off;
        case Lamp::Amber:
            return c.Amber;
        case Lamp::Red:
            return kRed;
        case Lamp::Green:
            return kGreen;
    }
    return c.Off;
}

// Row 0: the magnetos of a piston engine, the starter of any other.
struct StarterRow {
    bool piston;
    int16_t value;
    Lamp lamp;
    const char* text;
};
constexpr StarterRow kStarterRows[] = {
    {true, 0, Lamp::Off, "Mag Off"},    {true, 1, Lamp::Amber, "Mag Right"},
    {true, 2, Lamp::Amber, "Mag Left"}, {true, 3, Lamp::Amber, "Mag Both"},
    {true, 4, Lamp::Red, "Mag Start"},  {false, 0, Lamp::Off, "Start Off"},
    {false, 1, Lamp::Red, "Start On"},  {false, 2, Lamp::Green, "Generator"},
};

// Row 2: the tank the engine draws from (selectors of engines 1 and 2 only).
struct TankRow {
    int16_t value;
    Lamp lamp;
    const char* text;
};
constexpr TankRow kTankRows[] = {
    {1, Lamp::Off, "Tank Off"}, {2, Lamp::Amber, "L-Aux"}, {3, Lamp::Amber, "L-Main"},
    {4, Lamp::Amber, "R-Main"}, {5, Lamp::Amber, "R-Aux"},
};
constexpr TankRow kNoTank{6, Lamp::Off, "Disabled"};

// The tail slots of the fuel selectors of engines 1 and 2.
constexpr int32_t kSelectorSlots[] = {0, 123, 124};

const TankRow* TankOf(int n, const panel::PanelState& s) {
    if (n > 2) return &kNoTank;
    const int16_t t = s.FuelSelector[static_cast<size_t>(n)];
    if (t >= 6) return &kNoTank;
    for (const TankRow& r : kTankRows)
        if (r.value == t) return &r;
    return nullptr;
}

const char* const kIndicatorCaptions[] = {"Starter", "Anti-Ice", "Tank Sel"};

void SetUp(agauge::AGauge& g, const panel::PanelGauge& gauge) {
    std::optional<cfg::Reader> record = OpenRecord(g, gauge);
    if (!record) return;
    cfg::Reader& file = *record;
    file.Next();  // "BmpFile: "
    ReadPlaceAndFrame(g, file, NextNumber(file));
    g.SetPixelWidth(NextNumber(file));
    const float size0 = NextNumber(file);
    g.FontID(0);
    g.FontSize(size0);
    const float size1 = NextNumber(file);
    g.FontID(1);
    g.FontSize(size1);
    g.FontID(0);
    if (g.Name() == "EngInd") {
        for (int16_t n = 0; n < 3; ++n) {
            g.CaptionID(n);
            std::vector<vb::Variant> args{vb::Variant(std::string(kIndicatorCaptions[n]))};
            g.Invoke("Caption", agauge::InvokeKind::Call, args);
        }
    } else if (g.Name() == "EngAnn") {
        g.SetBackColor(kGrey);
    }
}

// A lamp lit yellow with black lettering, or gone into the gauge's back colour.
void AnnunciatorLamp(agauge::AGauge& g, int16_t n, bool lit) {
    g.CaptionID(n);
    g.TicID(n);
    const int32_t back = GaugeBackColor();
    g.TicColor(lit ? kYellow : back);
    g.CaptionColor(lit ? kBlack : back);
}

}  // namespace

void InitEngIndicators(panel::PanelGauge gauge) {
    agauge::AGauge* g = gauge.AGauge();
    if (!g) return;
    panel::TrapGauge(gauge, "Init EngInd: ", [&] { SetUp(*g, gauge); });
}

void ShowEngineIndicator(agauge::AGauge& g, int e) {
    const panel::PanelState& s = panel::State();
    const int n = e + 1;
    // Row 0; a value without a row keeps what the lamp showed. The engine's kind is the frame's,
    // as the panel took it: before the first frame there is none, and a jet's lamps would read
    // a piston's "Mag Off" until the magneto word next matched a row.
    // A field without a reading lights no lamp and names no state.
    auto noReading = [&g] {
        g.TicColor(ColourOf(Lamp::Off));
        g.Caption(vb::Variant(std::string(panel::kNoReading)));
    };
    g.TicID(0);
    g.CaptionID(0);
    if (s.TakenFromFrame(3) && !s.EngineHasReading(&panel::PanelState::EngMagneto, n)) {
        noReading();
    } else if (s.TakenFromFrame(3)) {
        const bool piston = s.EngineType == 0;
        const int16_t magneto = PerEngine(s.EngMagneto, n);
        for (const StarterRow& r : kStarterRows) {
            if (r.piston != piston || r.value != magneto) continue;
            g.TicColor(ColourOf(r.lamp));
            g.Caption(vb::Variant(std::string(r.text)));
            break;
        }
    }
    // Row 1: anti-ice.
    g.TicID(1);
    g.TicColor(ColourOf(s.EngineHasReading(&panel::PanelState::EngCarbHeat, n) &&
                                PerEngine(s.EngCarbHeat, n) != 0
                            ? Lamp::Amber
                            : Lamp::Off));
    // Row 2: the tank.
    g.TicID(2);
    g.CaptionID(2);
    if (n <= 2 && !s.SlotHasReading(kSelectorSlots[n])) {
        noReading();
    } else if (const TankRow* t = TankOf(n, s)) {
        g.TicColor(ColourOf(t->lamp));
        g.Caption(vb::Variant(std::string(t->text)));
    }
}

void ShowEngineAnnunciator(agauge::AGauge& g, int e) {
    const panel::PanelState& s = panel::State();
    const int n = e + 1;
    // A starter without a reading lights neither lamp it drives.
    const bool starterOn =
        s.EngineHasReading(&panel::PanelState::EngMagneto, n) && PerEngine(s.EngMagneto, n) == 1;
    AnnunciatorLamp(g, 0, starterOn);
    // The middle lamp never lights.
    AnnunciatorLamp(g, 1, false);
    AnnunciatorLamp(g, 2,
                    starterOn && s.EngineHasReading(&panel::PanelState::EngOilPressure, n) &&
                        PerEngine(s.EngOilPressure, n) < 5);
}

}  // namespace engine
