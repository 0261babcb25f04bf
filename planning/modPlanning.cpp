#include "planning/modPlanning.h"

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

void CloseTempDatabase() {}

}  // namespace planning
