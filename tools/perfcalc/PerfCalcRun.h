#pragma once

#include <string>
#include <vector>

#include "performance/PerfContext.h"

// The headless performance calculation of a trip file: what perfcalc reads and prints.
namespace perfcalc {

struct Options {
    std::string TripFile;
    std::string Share;     // FMC share folder; default: the folder above the trip's plan folder
    std::string Aircraft;  // default: plan.cfg [Flight] Aircraft
    std::string Phase = "preflight";  // preflight, climb, cruise, descent, approach
    float OAT = 15;                   // deg C at the departure (pre-flight) or outside (in flight)
    float TAT = 15;
    bool TatGiven = false;
    int AlternateNm = 0;
    int WindDir = 0, WindSpeed = 0;  // departure surface wind
    int FlapIndex = 0;
    // In flight: altitude (ft), vertical speed (ft/min), TAS (kt), gross weight (lb, as the
    // simulator reports it).
    float Altitude = 0, VerticalSpeed = 0, TAS = 0, GrossWeightLb = 0;
};

// Parses the command line; an empty error text means success.
Options ParseArgs(const std::vector<std::string>& args, std::string& error);
extern const char* const kUsage;

// Runs the calculation and returns the printed figures; raises vb::Error on bad input.
std::string Run(const Options& options);

}  // namespace perfcalc
