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
