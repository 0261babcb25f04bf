#pragma once

// The exchange files EXEC and PROF that the FMC master writes on its share at every EXEC and
// the other panels read: a count line (" N ") and one line of 26 comma-joined fields per leg
// 0..N, CR LF. Numbers are always written with "." as decimal separator, whatever the locale;
// commas and line breaks inside text fields become ";" and blanks, so a line always holds 26
// fields. Files are written beside their name and renamed over it.
//
// The reader takes nothing from a file whose count, field numbers or numbers do not check out;
// it works on bytes, so it can be driven without a window or a share.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "planning/FlightplanLeg.h"

namespace fms {

inline constexpr int kExchangeFields = 26;
// More legs than any route the planner can build: a larger count is a damaged file.
inline constexpr int kMaxExchangeLegs = 4000;

// Field 3, which the legs leave empty, carries each leg's airway ("DIRECT" or the airway's
// name), so that the RTE page of another panel lists the route as the master's does.

// The file's text for legs 0..last.
std::string FormatExchangeFile(const std::vector<FlightplanLeg>& legs);
// One leg's line (without the line end).
std::string FormatExchangeLine(const FlightplanLeg& leg);

// The legs of an exchange file's text: fields 1..24 into each leg (ID as five characters),
// fields 25 and 26 checked and dropped. nullopt, with the reason in *error, when the text is
// not a sound exchange file.
std::optional<std::vector<FlightplanLeg>> ParseExchangeFile(std::string_view bytes,
                                                            std::string* error = nullptr);
// The same on a native path; a missing or unreadable file is a reason too.
std::optional<std::vector<FlightplanLeg>> ReadExchangeFile(const std::string& nativePath,
                                                           std::string* error = nullptr);

// PERF, written beside EXEC and PROF at every EXEC: what the master's pages show of the
// executed route besides its legs, which no other shared file carries as the master has it
// (its performance calculation's results, N1 included, the trip's transition altitude, its
// entries being complete). One "name=value" line each, CR LF, numbers with "." as decimal
// separator; a reader skips names it does not know, and the N1 figures, which older masters
// did not write, read as 0 where they are missing. One table (ExchangeFiles.cpp) names each
// figure, writes and reads it, and says where the trip keeps it.
struct MasterFigures {
    std::string TripName;
    int32_t TransAltitude = 0;
    int16_t TakeoffFlap = 0;
    int16_t DerateTakeoff = 0, DerateClimb = 0;
    bool RouteModified = false;
    bool PerfInitComplete = false, TakeoffRefComplete = false;
    float TakeoffWeight = 0, TripFuel = 0, ZeroFuelWeight = 0, FuelReserve = 0;
    float LandingWeight = 0, FuelAtDestination = 0;
    int32_t MaxCruiseFL = 0, CruiseFL = 0;
    float TimeToTC = 0, DistanceToTC = 0, TimeToTD = 0, DistanceToTD = 0;
    int16_t InitialCruiseIAS = 0, CruiseIAS = 0, VelocityFmc = 0;
    float VelocityMachFmc = 0, ClimbMach = 0, CruiseMach = 0, DescentMach = 0;
    int16_t V1 = 0, VR = 0, V2 = 0;
    float TakeoffN1 = 0, ClimbN1 = 0;
    // The fuel on board PERF INIT's TRIP/FUEL shows (pounds; 0 from a master that wrote none):
    // the frame's of the master when its line was written, which the panel may not have yet.
    float PerfInitFuel = 0;
    // RTE sub-page 1 shows "PERF INIT>" (EXEC was pressed on a route page); false from a
    // master that wrote none.
    bool RtePerfInitPrompt = false;
};
std::string FormatFiguresFile(const MasterFigures& figures);
// The figures as this PC's trip, its aircraft and the ratings hold them (the route's flags
// are left false: the route gives them) ...
MasterFigures FiguresOfTheTrip();
// ... and those figures put there (the flags go nowhere). MasterFigures{} is the trip of a
// CDU that has no route: no weights, no levels, no speeds.
void TakeFiguresIntoTrip(const MasterFigures& figures);
// nullopt, with the reason in *error, when a value is missing or no number.
std::optional<MasterFigures> ParseFiguresFile(std::string_view bytes, std::string* error = nullptr);

}  // namespace fms
