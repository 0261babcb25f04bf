/*
 * Builds the shared flight data on first call, then reuses it.
 */
#include "simlink/FlightDataGlobals.h"

FlightDataGlobals& FlightData() {
    static FlightDataGlobals g;
    return g;
}
