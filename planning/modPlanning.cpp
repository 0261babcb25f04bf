/*
 * Holds the planner's two leg lists, which start with and reset to one empty leg, and converts leg
 * identifiers between their fixed five-character form and plain text.
 */
#include "planning/modPlanning.h"

#include "planning/NavDatabase.h"

// "ABC" gains two trailing spaces; "ABCDEFG" is cut to "ABCDE".
std::string FixedId5(std::string_view text) {
    std::string s(text.substr(0, 5));
    s.resize(5, ' ');
    return s;
}

void FlightplanLeg::SetID(std::string_view id) {
    ID = FixedId5(id);
}

std::string FlightplanLeg::TrimmedID() const {
    std::string s;
    // Spaces inside the identifier go too, not just the padding.
    for (char c : ID)
        if (c != ' ') s += c;
    return s;
}

namespace planning {

std::vector<FlightplanLeg>& FlightplanLegs() {
    static std::vector<FlightplanLeg> legs(1);
    return legs;
}

std::vector<FlightplanLeg>& ImportedLegs() {
    static std::vector<FlightplanLeg> legs(1);
    return legs;
}

void ResetLegs() {
    FlightplanLegs().assign(1, FlightplanLeg{});
    ImportedLegs().assign(1, FlightplanLeg{});
}

void CloseTempDatabase() {
    if (TempDatabase()) TempDatabase()->Close();
    TempDatabase().reset();
}

}  // namespace planning
