#pragma once

#include <cassert>
#include <cstdint>

#include "simlink/FlightDataGlobals.h"

// The FS exchange: the read set's buffers decoded into the flight-data globals, then the frame.
namespace modFSDecode {

// The raw values of the FS read set's main block (IPC offsets 0x0264 to 0x1363).
struct FsRaw {
    const FsReadBuffers& b;

    uint8_t Byte(int32_t o) const {
        assert(o >= 0x0264 && o <= 0x1363);
        return b.MainBlock[o - 0x0264 + 1];
    }
    uint16_t Word(int32_t o) const { return static_cast<uint16_t>(Byte(o) | (Byte(o + 1) << 8)); }
    uint32_t Long(int32_t o) const { return Word(o) | (static_cast<uint32_t>(Word(o + 2)) << 16); }
    int16_t Signed(int32_t o) const { return static_cast<int16_t>(static_cast<int8_t>(Byte(o))); }
    const uint8_t* At(int32_t o) const { return &b.MainBlock[o - 0x0264 + 1]; }
};

// Aircraft state, radios and autopilot: the statements before the engines.
void DecodeStateAndRadios(FlightDataGlobals& g);
// Height, fuel and the navigation receivers: the statements after the engines.
void DecodeNavAndFuel(FlightDataGlobals& g);

// Decodes the buffers the read set filled (g.Fs) and rebuilds g.SimDataFrame.
void Decode(FlightDataGlobals& g);

}  // namespace modFSDecode
