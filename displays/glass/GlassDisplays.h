#pragma once
// The glass cockpit displays: the primary flight displays of the Boeing and Cessna families,
// the navigation display in its seven modes with its moving map and VOR/ADF blocks, and the
// CDU screen. InstallGlassDisplays() puts the routines into the panel's display cycle and the
// loader's set-up passes; the routines below are reachable on their own for tests and tools
// (each works on the gauge it is given and on panel::State() and glass::State()).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "planning/FlightplanLeg.h"

class UserVistrel;
class clsApt;

namespace glass {

// Fills the display routines and glass services of panel::Svc(), the glass set-up of
// panel::Loader() and the PFD hook of planning::Panel().
void InstallGlassDisplays();

// How the display routines draw a glass gauge once its values are set: its Render, unless a
// test or a benchmark that reads only the elements' values replaces it (an empty hook
// restores Render).
void SetRenderHook(std::function<void(UserVistrel&)> hook);
void RenderGauge(UserVistrel& gauge);

// --- the navigation display -----------------------------------------------------------------
// One display cycle of the ND: element values, VOR/ADF blocks, the moving map, Render. A
// failing element write is reported ("DisplayND Error: ") and the gauge is still drawn.
void DisplayND(UserVistrel& nd);
// The two VOR/ADF selectors' text blocks.
void SetVorAdfDisplay1(UserVistrel& nd);
void SetVorAdfDisplay2(UserVistrel& nd);
// The CDU's share of the cycle: the page model writes its captions; this draws them.
void DisplayCDU(UserVistrel& cdu);

// --- the moving map -------------------------------------------------------------------------
// Moves and turns the map by the aircraft's movement, rebuilds it past the thresholds (always
// in plan mode, and on request), and on a panel that is not the FMC master reloads the route
// the master executed.
void UpdateNavMap(UserVistrel& nd);
// Builds the map content around a centre into glass::Window().Map and MapRouteLegs. Errors
// are reported ("InitNavData: ") and the arrays keep what was built.
void InitNavData(UserVistrel& nd, int16_t useLegs, float centreLat, float centreLon, float radiusNm,
                 int32_t& symbolCount, int16_t& lineCount, float limitX, float limitY,
                 float pointLat, float pointLon, float& pointX, float& pointY);
// The map's rotation, degrees: heading up (minus heading and variation), north up in plan mode.
float MapRotation(UserVistrel& nd);
// Whether a map point (turned as the display draws it) lies in the part of the map the ND's
// display type shows.
bool IsOnMap(UserVistrel& nd, float x, float y);
// Whether a database element of that kind ("APT", "INT", else a station) is shown under the
// selected overlays, the declutter box and the range rules.
bool PassesDeclutter(const std::string& kind, float x, float y, float limitX, float limitY,
                     int16_t value);
// The extended centreline of a runway: point 1 beyond the far end, point 2 on the approach.
void GetRunwayLine(const clsApt& runway, float& lat1, float& lon1, float& lat2, float& lon2,
                   float& heading);
// The route lines exist: the map route has at least two legs.
inline bool HasRouteLines(int16_t lineCount) {
    return lineCount >= 0;
}

// The route legs the master executed, from the bytes of its EXEC file; nullopt (and the reason)
// when the file does not check out: the count, every field's type, the positions.
std::optional<std::vector<FlightplanLeg>> ParseExecFile(const std::string& bytes,
                                                        std::string* error = nullptr);

// --- ND modes and the glass set-up ------------------------------------------------------------
// "" : every glass gauge set up in full; "ND": placed again and the map set up; any other
// text: placed and initialised only.
void InitGlass(const std::string& controlName);
// Switches the ND to mode "1" to "7" and publishes the mode; any other text is ignored.
void SwitchMode(const std::string& mode);
// The mode number of the ND's display type and mode, "" when it is none of the seven.
std::string GetNdModeNumber(UserVistrel& nd);
// The ND's map scale, radius and declutter box for its mode, and the first map build.
void SetUpNavMap(UserVistrel& nd);

// --- plan mode --------------------------------------------------------------------------------
// +1 and up: next leg, negative: previous, 0: the first waypoint. The new step, or nothing
// when the route has fewer than two legs.
std::optional<int16_t> CycleWaypoints(int16_t value);
// Centres the plan map on the leg a share's STEP names; nothing for a value that is no leg
// number of the map route.
std::optional<int16_t> StepWaypoints(const std::string& value);

// --- the primary flight displays ------------------------------------------------------------
// One cycle each; an error ends the cycle before Render and is reported ("DisplayPFD Error: ").
// The pitch ladder's rungs and numbers (rings first..last) shown only where they lie, as the
// render places the drum with its pitch and bank, inside the attitude window the gauge's mask
// picture leaves open: the rungs far up or down the drum reached out over the tapes in a steep
// turn. A gauge without a mask picture shows every rung.
void ClipPitchLadder(UserVistrel& pfd, int16_t first, int16_t last);
void DisplayPfdBoeing(UserVistrel& pfd);
void DisplayPfdCessna(UserVistrel& pfd);
// Takes the speeds of the performance record over and switches the phase's speed bugs.
void SetPfdForFlightPhase(UserVistrel& pfd);
// Shows the bug selected on the PFD at speed when it lies within 55 kt of the airspeed.
bool PlaceSpeedBug(UserVistrel& pfd, int16_t speed);
// The per-cycle placement of the phase's speed bugs (step 3 of the Boeing cycle).
void PlaceSpeedBugs(UserVistrel& pfd);

}  // namespace glass
