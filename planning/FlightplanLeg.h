#pragma once

// The flight-plan leg: the record in which the planner, the FMS, the CDU and the navigation
// display hold the computed route, and the program-wide array of the legs being edited.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Blue-green-red display colours of legs and rows.
inline constexpr int32_t kColorExecuted = 0xFF00FF;     // magenta
inline constexpr int32_t kColorModified = 0xFFFFFF;     // white
inline constexpr int32_t kColorNotExecuted = 0xFFFF00;  // cyan

// Leg type texts.
inline constexpr const char* kTypeRunway = "RWY    ";
inline constexpr const char* kTypeProfile = "PRF    ";  // E/D, T/C, T/D
inline constexpr const char* kTypeInFlight = "WPT";
inline constexpr const char* kTypeIntersection = "INT";
// The ident of leg 0 where a direct-to starts the route at the aircraft's position: no
// navigation database ident has a slash, so no fix of the map is taken for it.
inline constexpr const char* kPresentPositionIdent = "P/POS";

struct FlightplanLeg {
    std::string ID = std::string(5, ' ');  // always five characters: SetID pads and cuts
    std::string Name;
    std::string SpareText;
    float Freq = 0;
    float CrsOut = 0;
    float CrsIn = 0;
    float TT = 0;
    float Var = 0;
    float MH = 0;
    float DxInt = 0;
    float DxAc = 0;
    float Time = 0;
    float TmAc = 0;
    float GS = 0;
    float SpareA = 0;
    float SpareB = 0;
    float TAS = 0;
    int32_t Alt = 0;
    float WCA = 0;
    int16_t MHInt = 0;
    std::string Type;
    float Lat = 0;
    float Lon = 0;
    int16_t NavaidSeq = 0;
    int32_t Color = 0;
    bool IsDisc = false;
    bool IsMod = false;
    float VertexLat = 0;
    float VertexLon = 0;
    std::string Via;

    // ID is a fixed five-character text: shorter texts are padded with blanks, longer ones cut.
    void SetID(std::string_view id);
    // The ID without its blanks (as the plan list and the pseudo-leg tests read it).
    std::string TrimmedID() const;
};

// Five characters, left-aligned.
std::string FixedId5(std::string_view text);

namespace planning {

// The legs being edited (lower bound 0): leg 0 the start point, the route legs, the E/D leg,
// the destination runway leg, and one empty leg after the last leg.
std::vector<FlightplanLeg>& FlightplanLegs();

}  // namespace planning
