// The engine and fuel family's gauges of the sample cockpit and the repository: the engine
// needle gauges (one file per kind and engine), the tapes, readouts, indicators and
// annunciators of the engine column, and what their files hold for the engine display cycle.
//
// Element roles of every engine needle gauge (the engine displays address these numbers):
//   scale 0     the dial, in the frame's units times the needle's scalar
//   needle 0    the engine value: its NeedleParameter is the frame field of engine 1 (the
//               display adds 34 per engine), its digital readout the value in whole units
//   needle 1    N1 only: the same value again, hidden; its readout is caption 2
//   annular 0   the green arc, annular 3 the red arc
//   annular 1   off: its stop value is the dial's full-scale factor (RpmIn, Torq, GasGen, Prop)
//   annular 2   off: its start value is the limit above which the live band turns red
//   annular 4   the live band, an inner ring from the bottom of the scale to the smoothed value
//   captions    0 the title, 1 the unit (the fuel flow's "PPH" keeps its divisor 1), 2 the
//               readout of N1
//   bugs 0, 1   the styles' target marks (off on the generic style)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panel/CfgRecord.h"
#include "tools/gaugeart/CockpitTables.h"

namespace gaugeart::enginegauges {

struct EngineArc {
    int32_t colour;
    double from, to;  // equal: no arc
};

// One engine needle kind: its dial, the frame field of engine 1, its scalar, the full-scale
// factor and the red limit of its band.
struct EngineKind {
    const char* control;
    const char* title;
    const char* unit;
    double min, max, minor, major, labels;
    int field;
    double scalar = 1;
    double fullScale = 1;
    double limit = 0;  // 0: the band never turns red
    EngineArc green = {0, 0, 0};
    EngineArc red = {0, 0, 0};
    int needles = 1;
};
// The kind of a needle gauge's control array; nullptr for another name.
const EngineKind* KindOf(const std::string& control);

// The family and scale of a tape.
struct EngineTape {
    const char* control;
    int16_t family;  // EPR kind: 1 F100, else 747; oil kind: 0 747, 1 F100, 2 737
    float max, amber, red;
    int32_t tapeColour;
};
const EngineTape* TapeOf(const std::string& control);

// The engine needle gauges, four engines of each kind (the sample cockpit shows two):
// EngineTables.cpp, with the kinds and tapes.
std::vector<cockpit::Gauge3D> Gauges3D();
// The engine tapes, readouts, indicators and annunciators, four engines of each.
std::vector<cockpit::Gauge2D> Gauges2D();

// The definition file of an engine needle gauge (Look::Engine).
std::string GaugeText(const cockpit::Gauge3D& gauge);
// The records after the fonts of an engine tape's .cfg file: its family, layout, scale and
// limits.
std::vector<cfg::Record> TapeRecords(const cockpit::Gauge2D& tape);

}  // namespace gaugeart::enginegauges
