#pragma once

// What the stick input uses of the panel: the radio displays whose active and standby values a
// push button swaps, the radio value table, the flap detents and increment, and the
// simulator's version code. The panel is built above the stick input's own needs, so it
// reaches the panel through this interface, which the panel (or the program at start) sets.
// Until it is set, a stand-in answers: no panel loaded, no flap detents, and the link's
// simulator code and flap increment.

#include <array>
#include <cstdint>

#include "platform/vb/Variant.h"

namespace input {

// One record of the flap detent table: raw threshold, flap angle in whole degrees, raw lever
// position. Record 0's angle holds the detent count n; records 1 to n are the detents in order
// (record 1 flaps up), with ascending lever positions up to 16383.
struct FlapDetent {
    int16_t Threshold = 0;
    int16_t Angle = 0;
    int16_t Position = 0;
};
using FlapDetentTable = std::array<FlapDetent, 17>;

// The radio displays' member numbers: the selector (0 active, 1 standby) and the value it
// selects.
constexpr int32_t kRadioSelector = 66;
constexpr int32_t kRadioValue = 77;

class StickPanel {
  public:
    virtual ~StickPanel() = default;
    // Whether the panel window is loaded now (asking never loads it).
    virtual bool PanelLoaded() const = 0;
    // Member access of radio display d (0 to 8) of the loaded panel window by member number.
    virtual vb::Variant GetRadioMember(int16_t display, int32_t member) = 0;
    virtual void SetRadioMember(int16_t display, int32_t member, const vb::Variant& value) = 0;
    // The panel's radio value table: RadioValues(display, slot), slot 0 active, 1 standby.
    virtual void SetRadioValue(int16_t display, int16_t slot, float value) = 0;
    virtual const FlapDetentTable& FlapDetents() const = 0;
    // The simulator's flap lever increment per detent (units of the lever range 0 to 16383).
    virtual int16_t FlapIncrement() const = 0;
    // The simulator's version code (0 any, 1 the oldest; 2 and up later simulators).
    virtual int16_t SimulatorCode() const = 0;
};

// The panel the stick input talks to: the one set, else the stand-in.
StickPanel& Panel();
// Sets it (not owned); nullptr puts the stand-in back.
void SetStickPanel(StickPanel* panel);

}  // namespace input
