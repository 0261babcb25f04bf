#pragma once

// What the shell calls of the planner at start and exit.
#include <vector>

#include "planning/FlightplanLeg.h"

namespace planning {

std::vector<FlightplanLeg>& ImportedLegs();
// Re-dimensions the leg arrays to one empty leg.
void ResetLegs();
// Closes the temporary database when it is open.
void CloseTempDatabase();

}  // namespace planning
