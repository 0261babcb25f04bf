#pragma once
// The CDU of a panel that is not the FMC master shows the master's executed route: the pages
// are filled from what the master shares (the legs of EXEC, the profile of PROF, the runways
// and performance data of its temporary database, read through this PC's copy), and emptied
// while the master is down. Nothing of it is written back.
#include <vector>

#include "fms/ExchangeFiles.h"
#include "planning/FlightplanLeg.h"
#include "planning/NavDatabase.h"

namespace fms {

// The route just taken into planning::FlightplanLegs, with its vertical profile, the
// master's figures (PERF; none from a master that writes none) and the trip's airports its
// database held with them.
void ShowMastersRouteOnCdu(const std::vector<FlightplanLeg>& profile, const MasterFigures* figures,
                           const std::vector<planning::AirportRow>& airports);
// The master has stopped or cannot be reached: the CDU shows no route.
void DropMastersRouteFromCdu();
// No route of the master's is shown and this PC's copy of its database was made again: the
// pages show the master's aircraft values as that copy holds them.
void ShowMastersAircraftOnCdu();

}  // namespace fms
