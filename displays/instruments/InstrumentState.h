#pragma once
// What the flight, navigation and radio instruments keep between display cycles, apart from
// what their gauge controls hold: the current flap detent that several of them write, the flap
// reference speed of the "Dash" attitude director, the synchroscope's accumulator, the lever
// detent of the linear flap indicator, the parked state of the gear and flap indicators, the
// fuel quantities of the imbalance test, the custom gauges' smoothing table, the HSI's
// time-to-go mode and the controls bar's function and slot tables. One instance for the run.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gaugelib/PartsOff.h"

namespace instruments {

// One row of the controls bar's tables: the button caption ("&" splits it into an upper and a
// lower line), the function number and the slot it is bound to, all as the function list
// holds them.
struct ControlRow {
    std::string caption;
    std::string function;
    std::string slot;
    bool operator==(const ControlRow&) const = default;
};

inline constexpr int kControlSlots = 25;  // slots 0 to 24

struct InstrumentState {
    // --- written by several displays, each by its own rule ---------------------------------
    int16_t CurrentFlapDetent = 0;  // degrees
    // --- the flight instruments ------------------------------------------------------------
    float FlapReferenceSpeed = 0;
    // The reference speed has not been worked out since the panel loaded: the next frame that
    // carries a gross weight does it (the lever may never move).
    bool ReferencePending = true;
    float TurnValue = 0;
    // --- the systems instruments -----------------------------------------------------------
    float SyncAccumulator = 0;  // kept for the whole run
    // The quantities the three SFuel gauges showed last (the imbalance test compares tanks).
    std::array<float, 3> TankQuantity{};
    // Smoothed custom needles: entry [gauge][needle], grown on demand.
    std::vector<std::vector<float>> CustomNeedles;
    // --- the status display ------------------------------------------------------------------
    int16_t LeverDetent = 0;
    bool GearIndParked = false;
    bool FlapLinParked = false;
    // --- the navigation instruments ------------------------------------------------------------
    int16_t TtgMode = 0;  // 1: the HSI shows the time to go under "TTG"
    // --- every instrument ---------------------------------------------------------------------
    // The parts taken off while the value they draw has no reading (PanelState::FieldHasReading).
    PartsOff NoReading;
    // --- the controls bar --------------------------------------------------------------------
    std::vector<ControlRow> ControlFunctionTable;
    std::array<ControlRow, kControlSlots> ControlSlotTable{};

    // What a panel load starts afresh: the custom smoothing table (kept at its size), the
    // pending reference speed, the parked gauges (a fresh window shows them), the parts taken
    // off (the window's gauges are new).
    void BeginPanelLoad();
};

// The run's one instance.
InstrumentState& Instruments();
// Its parts taken off while their value has no reading.
inline PartsOff& Off() {
    return Instruments().NoReading;
}
// A fresh instance (tests).
void ResetInstruments();

}  // namespace instruments
