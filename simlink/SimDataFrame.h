#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "simlink/FlightDataGlobals.h"

// The flight-data frame: one line of blank-separated tokens that the panel splits into its
// fields by position. "Data", the engine count, the engine type, 41 general fields, one block
// of 34 values per engine, 166 tail values and "end"; every token, the last one included, is
// followed by one separator. Numbers use the user's decimal separator.
namespace SimDataFrame {

constexpr char kFieldSeparator = ' ';
constexpr int kMaxEngineBlocks = 4;
constexpr int kEngineBlockTokens = 34;
constexpr int kTailTokens = 166;

// The number of engine blocks a frame carries for an engine count: the reader has room for
// four engines, so larger counts are carried as four, in field 2 as in the blocks.
inline int EngineBlockCount(int engineCount) {
    return engineCount < 0 ? 0 : (engineCount > kMaxEngineBlocks ? kMaxEngineBlocks : engineCount);
}

// Where the panel finds value p (1 to 34) of engine e's block (1 to 4) once it has split the
// frame into its fields, counted from 1 ("Data"): behind "Data", the engine count and type and
// the 41 general fields.
constexpr int EngineFieldIndex(int engine, int position) {
    return 45 + kEngineBlockTokens * (engine - 1) + (position - 1);
}

// Which engine's block (1 to 4) and which value of it (1 to 34) field `index` is, for an index
// within the engine blocks: the inverse of EngineFieldIndex.
struct EngineField {
    int engine;
    int position;
};
constexpr EngineField EngineFieldAt(int index) {
    return {(index - 45) / kEngineBlockTokens + 1, (index - 45) % kEngineBlockTokens + 1};
}

// The tail's values are numbered as slots 79 to 244 (and 245 to 270 written back), their
// places in a frame of one engine block; with E blocks each stands E - 1 blocks further on.
constexpr int kFirstTailSlot = 45 + kEngineBlockTokens;
constexpr int TailFieldIndex(int slot, int engines) {
    return slot + kEngineBlockTokens * (engines - 1);
}
// The tail slot that field `index` of a frame of E engine blocks is: the inverse.
constexpr int TailSlot(int index, int engines) {
    return index - kEngineBlockTokens * (engines - 1);
}
// Whether field `index` of a frame of E engine blocks is one of the blocks' values (from 45 on)
// rather than the tail's.
constexpr bool InEngineBlocks(int index, int engines) {
    return index >= 45 && index < TailFieldIndex(kFirstTailSlot, engines);
}

// General fields the panel reads by name rather than through a gauge file's parameter.
// The altitude (field 6) comes from the simulator uncorrected; the panel writes its indicated
// altitude, corrected by the altimeter settings, back over it.
constexpr int kFieldLatitude = 4, kFieldLongitude = 5;
constexpr int kFieldAltitude = 6;
// The magnetic variation, east positive: the panel makes the wind's direction magnetic with it.
constexpr int kFieldMagVariation = 8;
constexpr int kFieldHeading = 12;

// Token count of a frame with B engine blocks.
constexpr int TokenCount(int blocks) {
    return 211 + kEngineBlockTokens * blocks;
}

// Appends one token of each form, followed by the separator.
void PutInt(std::string& out, long long v);
void PutSingle(std::string& out, float v);
void PutDouble(std::string& out, double v);
void PutText(std::string& out, std::string_view text);
void PutZeros(std::string& out, int count);

// Appends the 34-token block of one engine.
void AppendEngineBlock(std::string& out, const EngineRecord& r);

// Builds the whole frame from the decoded values of this tick (EngineBlocksText included) and
// stores it in g.SimDataFrame in one assignment.
void Assemble(FlightDataGlobals& g);

}  // namespace SimDataFrame
