#pragma once
// What the glass cockpit displays keep between display cycles: the moving map's content and
// reference, the plan-mode step, the navigation database object of the panel window, the PFD's
// altitude bands and its speed set. The window part is made fresh with every panel window (a
// panel load); the PFD's bands, speeds and last flight phase outlive reloads, as the panel
// window's own state does.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gaugelib/PartsOff.h"
#include "panel/SourceWatch.h"
#include "planning/FlightplanLeg.h"

class clsNav;

namespace glass {

// The moving map's content, in the parallel arrays the gauge control takes (map units relative
// to the map centre, x east, y north, before the control's rotation). Symbols and their labels
// share an index; lines have their own.
struct NavMapData {
    std::vector<float> X, Y;
    std::vector<bool> Valid;
    std::vector<std::string> NavType;
    std::vector<float> NavRot, NavLgt;
    std::vector<int16_t> Opa;
    std::vector<int32_t> Clr, BClr;
    std::vector<std::string> NavID;

    std::vector<float> LX1, LY1, LX2, LY2, LCrs;
    std::vector<int16_t> LOpa;
    std::vector<int32_t> LClr;
    std::vector<std::string> LId;
    std::vector<int16_t> LMulti;
    std::vector<bool> LValid;

    // Every symbol array sized to n cleared elements.
    void SizeSymbols(size_t n);
    // Every symbol array but NavRot and NavLgt cut to its first n elements.
    void ShrinkSymbols(size_t n);
    void SizeLines(size_t n);
    // One more line at the end of every line array; its index.
    size_t AddLine();
};

// One row of the master's route table (Waypoints of the temporary database).
struct RouteRow {
    std::string id, name, Type;
    float Lat = 0, Lon = 0, var = 0, Freq = 0;
    double Hdg = 0;
    int32_t Color = 0;
    bool IsMod = false, IsDisc = false;
    std::optional<double> lgt;  // runway length in degrees, Null for other rows
};

// The PFD's speed set, whole knots.
struct PfdSpeeds {
    int16_t VelocityStall = 0;
    int16_t Velocity1 = 0, VelocityR = 0, Velocity2 = 0;
    int16_t vft0 = 0, vft1 = 0, vft2 = 0, vft5 = 0, vft10 = 0, vft15 = 0;
    int16_t VGD = 0, VelocityRef = 0;
    // No part of the program gives these a value: they stay 0.
    int16_t ApproachSpeed6 = 0, ApproachSpeed8 = 0, ApproachSpeed10 = 0, ApproachSpeed11 = 0;
};

// One ring of the PFD pitch ladder as its definition gives it (its range in degrees, its
// step, the turn of one step and its own turn in radians, its numbers) and the range of rungs it
// shows. Only a drum (a ring stood on edge across the view) is kept to the window.
struct LadderRing {
    double startDeg = 0, stopDeg = 0, delta = 0, step = 0, offset = 0;
    bool drum = false, labelled = false;
    int16_t labels = 0;  // the numbers it names, 0 when it writes its values
    std::vector<std::string> texts;
    double shownFrom = 0, shownTo = 0;
};
// The rings; how far across its drum a rung of the ladder reaches with its numbers (the rings'
// tics and labels together), and the box of the attitude window the gauge's mask picture leaves
// open about the drum, found once the gauge has drawn its mask and can measure its letters.
struct PitchLadderWindow {
    const void* gauge = nullptr;
    std::vector<LadderRing> rings;
    bool found = false;
    double acrossFrom = 0, acrossTo = 0;
    double left = 0, right = 0, bottom = 0, top = 0;
};

// What belongs to one panel window.
struct WindowState {
    WindowState();
    ~WindowState();

    // The moving map's reference: centre and rotation of the last build.
    float MapRefLat = 0, MapRefLon = 0, MapRefRotation = 0;
    // Whether the moving map is off for a position or heading without a reading.
    bool MapTakenOff = false;
    // The map set-up of the ND's mode.
    float MapScale = 0, MapRadiusNm = 0, MapLimitX = 0, MapLimitY = 0;
    int32_t MapSymbolCount = 0;
    int16_t MapLineCount = 0;
    NavMapData Map;
    // The route the map draws and the plan mode steps through.
    std::vector<FlightplanLeg> MapRouteLegs{1};
    // The master's route rows as last read.
    std::vector<RouteRow> MapRouteRows;
    int16_t PlanStep = 0, PlanStepDirection = 0;
    // The navigation-database object, made on first use, and the import's count of new databases
    // it was made after; with a master, its handle on the master's temporary database follows
    // the file (NavObject). A database that cannot serve is watched instead of held.
    std::unique_ptr<clsNav> Nav;
    uint32_t NavGeneration = 0;
    panel::SourceWatch NavWatch, TempWatch;
    // What of following the master this window's map has built on (fms::MasterFollow). A panel
    // of another PC's master reads the route rows again only for a route taken or dropped:
    // the rows are those of the route it shows, not of an EXEC it could not take.
    uint32_t SeenDataChanges = 0, SeenCopies = 0, SeenRoutes = 0;
    bool RouteRowsDue = true;
    // The PFD pitch ladder's rings as its definition gives them, and the rungs they show.
    PitchLadderWindow Ladder;
    // The parts of the displays taken off while the value they draw has no reading.
    PartsOff NoReading;
};

struct GlassState {
    std::unique_ptr<WindowState> Window = std::make_unique<WindowState>();

    // The Boeing and Cessna altitude tapes' 2000-ft band and the band their labels show.
    float AltBand = 0, AltBandShown = 0;
    float CessnaAltBand = 0, CessnaAltBandShown = 0;
    PfdSpeeds Speeds;
    // The flight phase of the last switch of the speed bugs (-1 before the first).
    int16_t OldFlightPhase = -1;
    // The wind correction angle the ND works out on its cycle and the PFD shows.
    float DriftAngle = 0;
};

// The panel window's navigation-database object, made on first use, and made again once an
// FMC master share has turned up (it then holds that share's temporary database) or the import
// has put a new navigation database in place. A database that cannot be opened or lacks its
// tables is reported once (the file and what to do) and left out: the object then has no
// navigation handle (HasNav) or no temporary one (Temp), the displays go on without the map's
// navigation data or without the route, and the file is tried again once it has changed.
clsNav& NavObject();
// Whether the navigation database the map holds open is no longer the file at its path (another
// file was moved over it, or it was deleted).
bool NavDatabaseReplaced(const WindowState& w);

// The run's one instance.
GlassState& State();
WindowState& Window();
// A new panel window: the window part made afresh.
void NewWindow();
// A fresh instance (tests).
void ResetState();

}  // namespace glass
