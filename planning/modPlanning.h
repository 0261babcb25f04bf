#pragma once

// What the shell needs of navigation database and flight planning today: the program-wide leg
// arrays the start resets and the temporary database the exit closes. The planner replaces
// this with the real leg records and database.
#include <vector>

struct FlightplanLeg {};

namespace planning {

std::vector<FlightplanLeg>& FlightplanLegs();
std::vector<FlightplanLeg>& ImportedLegs();
// Re-dimensions both arrays to one empty leg.
void ResetLegs();
// Closes the temporary database when it is open.
void CloseTempDatabase();

}  // namespace planning
