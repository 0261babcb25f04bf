#pragma once

// Small helpers shared by the route engine's files (internal to fms/).
#include <cstdint>
#include <string>
#include <vector>

#include "planning/FlightplanLeg.h"
#include "planning/clsTrip.h"
#include "platform/vb/Strings.h"

namespace fms {

// The upper bound of an array that runs from 0.
template <typename T>
int16_t Ub(const std::vector<T>& a) {
    return static_cast<int16_t>(static_cast<int>(a.size()) - 1);
}

inline std::vector<FlightplanLeg>& Legs() {
    return planning::FlightplanLegs();
}

inline std::string Trimmed(const std::string& s) {
    return vb::Trim(s);
}

// A route entry and a leg stand for the same point: trimmed idents and types, exact position.
inline bool Corresponds(const RouteEntry& e, const FlightplanLeg& g) {
    return Trimmed(e.ID) == Trimmed(g.ID) && e.Lat == g.Lat && e.Lon == g.Lon &&
           Trimmed(e.Type) == Trimmed(g.Type);
}

// x to one decimal, halves up on the truncated tenths (negative values cut toward zero), in
// single precision as the CDU lines always showed it.
float OneDecimal(float x);
// A Single or whole number in its general text form (user's separator).
std::string NumText(float x);

// The absolute line index of display row r (1-based) on a page whose rows run five a
// sub-page from sub-page `first`.
inline int16_t RowIndex(int r, int first) {
    const int p = first + (r - 1) / 5;
    const int line = r - 5 * ((r - 1) / 5);
    return static_cast<int16_t>((p - 1) * 6 + line);
}

// The row shown on line 1..5 of sub-page `page` of rows that start on sub-page `first`, or an
// empty row (no such line).
template <typename Row>
Row RowOfLine(const std::vector<Row>& rows, int page, int line, int first) {
    if (page < first || line < 1 || line > 5) return Row{};
    const size_t r = static_cast<size_t>((page - first) * 5 + line);
    return r < rows.size() ? rows[r] : Row{};
}

}  // namespace fms
