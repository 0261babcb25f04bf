/*
 * Keeps one EngineState for the whole process and swaps in a fresh one when the panel window
 * changes or NewLoad is called. State() compares window pointers on each call, so the smoothed
 * values and tape records of the old window go at the first access after a change. The render hook
 * is carried over each time. The remaining functions read the panel state or the flight data
 * afresh on each call.
 */
#include "displays/engine/EngineState.h"

#include <memory>

#include "gaugelib/UserVistrel.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/SimDataFrame.h"

namespace engine {

namespace {

struct Holder {
    std::unique_ptr<EngineState> state = std::make_unique<EngineState>();
    const frmPanel* window = nullptr;
};

Holder& Instance() {
    static Holder h;
    return h;
}

// Gives the member function the plain function pointer type that the render hook has.
void DefaultRender(UserVistrel& gauge) {
    gauge.Render();
}

}  // namespace

void RaiseSubscript() {
    vb::Raise(vb::err::SubscriptOutOfRange);
}

float& SmoothTable::operator[](int e) {
    if (e < 0 || e >= static_cast<int>(slots_.size())) RaiseSubscript();
    return slots_[static_cast<size_t>(e)];
}

float SmoothTable::Advance(int e, double raw, float factor) {
    float& s = (*this)[e];
    // From 10 with raw 20 and factor 0.25 the slot goes to 12.5; factor 0 leaves it still, factor
    // 1 jumps to raw.
    s = static_cast<float>(s + (raw - s) * factor);
    return s;
}

EngineState& State() {
    Holder& h = Instance();
    // A window made afresh since the last call starts from empty tables, as its load would.
    const frmPanel* window = forms::Forms::Peek<frmPanel>();
    if (window != h.window) {
        h.window = window;
        auto render = h.state->render;
        // Destroys the old state, so a reference got from State() earlier must not be used after
        // this.
        h.state = std::make_unique<EngineState>();
        h.state->render = render;
    }
    return *h.state;
}

void NewLoad() {
    Holder& h = Instance();
    h.window = forms::Forms::Peek<frmPanel>();
    auto render = h.state->render;
    h.state = std::make_unique<EngineState>();
    h.state->render = render;
}

void Render(UserVistrel& gauge) {
    auto render = State().render;
    (render ? render : DefaultRender)(gauge);
}

void SetRenderHook(void (*render)(UserVistrel&)) {
    Instance().state->render = render;
}

double FrameNumber(int32_t index) {
    const panel::PanelState& s = panel::State();
    if (index < 0 || index >= static_cast<int32_t>(s.FrameFields.size())) RaiseSubscript();
    return vb::CDbl(s.FrameFields[static_cast<size_t>(index)]);
}

int16_t BlockStride() {
    return panel::State().SlowSmoothing != 0 ? 34 : 0;
}

float SmoothingFactor() {
    return panel::State().SlowSmoothing;
}

int16_t EngineCount() {
    // A panel may name more engines than the frame carries blocks for.
    return static_cast<int16_t>(SimDataFrame::EngineBlockCount(FlightData().EngineCount));
}

int32_t GaugeBackColor() {
    return panel::State().Colors.Gauge;
}

int32_t PanelFrameColor() {
    return panel::State().Colors.FrameDay;
}

}  // namespace engine
