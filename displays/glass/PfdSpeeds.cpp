// The Boeing PFD's speed bugs by flight phase: the speed set taken over from the performance
// record, the switch of the bugs at a phase change, and the placement on every cycle.

#include <algorithm>
#include <cmath>

#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassElements.h"
#include "displays/glass/GlassState.h"
#include "displays/glass/GlassSupport.h"
#include "panel/FlapDetents.h"
#include "panel/PanelState.h"
#include "planning/NavDatabase.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "platform/dao/Dao.h"

namespace glass {

namespace {

namespace pfd = el::pfd;

enum Phase : int16_t { kInit = 0, kTakeoff = 2, kClimb = 3, kApproach = 7, kComplete = 8 };

void Bugs(UserVistrel& g, std::initializer_list<int16_t> bugs, bool on) {
    for (int16_t b : bugs) {
        g.BugID(b);
        g.BugOn(on);
    }
}

void SwitchForPhase(UserVistrel& g, int16_t phase) {
    const panel::PanelState& s = panel::State();
    switch (phase) {
        case kInit:
        case kComplete:
            for (int16_t b = pfd::kV1; b <= pfd::kRunwayHigh; ++b) Bugs(g, {b}, false);
            g.TicID(pfd::kRunwayElevation);
            g.TicON(false);
            return;
        case kTakeoff:
            Bugs(g, {pfd::kV1}, true);
            if (s.CurrentIAS > 80) Bugs(g, {pfd::kVR}, true);
            Bugs(g, {pfd::kVgd}, true);
            return;
        case kClimb:
            Bugs(g,
                 {pfd::kV1, pfd::kVR, pfd::kVgd, pfd::kFlaps0, pfd::kFlaps1, pfd::kFlaps5,
                  pfd::kFlaps15, pfd::kFlaps2, pfd::kFlaps10},
                 false);
            return;
        case kApproach:
            Bugs(g, {pfd::kApproach6, pfd::kVgd}, true);
            Bugs(g, {pfd::kFlaps0}, false);
            Bugs(g, {pfd::kFlaps1, pfd::kFlaps5, pfd::kFlaps15}, true);
            Bugs(g, {pfd::kFlaps2, pfd::kFlaps10, pfd::kTargetAltitude}, false);
            Bugs(g, {pfd::kRunwayLow, pfd::kRunwayHigh}, true);
            for (int16_t t : {pfd::kSetAtLoad, pfd::kRunwayElevation}) {
                g.TicID(t);
                g.TicON(true);
            }
            return;
        default:
            return;
    }
}

int16_t Knots(dao::Recordset& rs, const char* field) {
    return rs.Fields(field).ToInteger();
}

void Place(UserVistrel& g, int16_t bug, int16_t speed) {
    g.BugID(bug);
    g.BugOn(PlaceSpeedBug(g, speed));
}

// A runway marker within 399 ft of the altitude.
void RunwayMarker(UserVistrel& g, int16_t bug, double d) {
    g.BugID(bug);
    if (-400 < d && d < 400) {
        g.BugOn(true);
        g.BugValue(d);
    } else {
        g.BugOn(false);
    }
}

// The flap angle of the lever's detent; nothing while no flap table is built.
std::optional<int16_t> CurrentFlapAngle(int16_t flapIndex) {
    const FlapDetentTable& t = FlapDetents();
    const int16_t step = t[1].Position;
    const int16_t records = t[0].Angle;
    if (step <= 0 || records < 1) return std::nullopt;
    // Record 1 is flaps up; detent d (d steps of lever travel) is record d + 1.
    const double detent = std::nearbyint(static_cast<double>(flapIndex) / step);
    const int record = std::clamp(static_cast<int>(detent) + 1, 1,
                                  std::min<int>(records, static_cast<int>(t.size()) - 1));
    return t[static_cast<size_t>(record)].Angle;
}

}  // namespace

bool PlaceSpeedBug(UserVistrel& g, int16_t speed) {
    // A speed bug stands on the tape by the airspeed (field 16): none without a reading of it.
    if (!panel::State().FieldHasReading(16)) return false;
    const float d = static_cast<float>(speed) - panel::State().CurrentIAS;
    if (!(-55 < d && d < 55)) return false;
    g.BugValue(speed);
    return true;
}

void PlaceSpeedBugs(UserVistrel& g) {
    const panel::PanelState& s = panel::State();
    const PfdSpeeds& v = State().Speeds;
    const int16_t phase = planning::Fms().PhaseOfFlightEnum;
    // The runway markers stand by the indicated altitude.
    const double alt = noreading::Or(s.HasIndicatedAltitude(), s.SmoothAlt);
    if (phase > kTakeoff) {
        if (phase != kApproach) return;
        Place(g, pfd::kApproach6, v.ApproachSpeed6);
        Place(g, pfd::kVgd, static_cast<int16_t>(v.VelocityRef + 20));
        Place(g, pfd::kFlaps0, v.ApproachSpeed8);
        Place(g, pfd::kFlaps5, v.ApproachSpeed10);
        Place(g, pfd::kFlaps15, v.ApproachSpeed11);
        const double elevation = planning::Trip().Des().RwElev;
        RunwayMarker(g, pfd::kRunwayLow, RoundEven(-elevation - alt));
        RunwayMarker(g, pfd::kRunwayHigh, RoundEven(elevation + 500 - alt));
        SetTic(g, pfd::kRunwayElevation, -elevation / 100 - alt / 100);
        return;
    }
    Place(g, pfd::kV1, v.Velocity1);
    if (s.SmoothIAS > 80) Place(g, pfd::kVR, v.VelocityR);
    Place(g, pfd::kVgd, v.VGD);
    if (noreading::Is(alt))
        // The altitude says whether the flaps-up bug applies: without its reading it does not.
        Bugs(g, {pfd::kFlaps0}, false);
    else if (alt >= 20000)
        g.BugOn(false);
    else
        Place(g, pfd::kFlaps0, v.vft0);
    // The flap bugs the lever's detent (tail slot 104) chooses: none while the lever has no
    // reading, rather than the last good detent's.
    if (!s.SlotHasReading(104)) {
        Bugs(g, {pfd::kFlaps1, pfd::kFlaps2, pfd::kFlaps5, pfd::kFlaps10, pfd::kFlaps15}, false);
        return;
    }
    if (s.FlapIndex <= 0) return;
    const std::optional<int16_t> angle = CurrentFlapAngle(s.FlapIndex);
    if (!angle) return;
    const int16_t a = *angle;
    const bool any = a == 1 || a == 2 || a == 5 || a == 10 || a >= 15;
    if (!any) return;
    Place(g, pfd::kFlaps1, v.vft1);
    if (a == 1) return;
    Place(g, pfd::kFlaps2, v.vft2);
    if (a == 2) return;
    Place(g, pfd::kFlaps5, v.vft5);
    if (a == 5) return;
    Place(g, pfd::kFlaps10, v.vft10);
    if (a == 10) return;
    Place(g, pfd::kFlaps15, v.vft15);
}

void SetPfdForFlightPhase(UserVistrel& g) {
    clsNav& nav = NavObject();
    // Without the master's planning database there are no speeds to set.
    if (!nav.Temp()) return;
    std::unique_ptr<dao::Recordset> rs;
    int16_t count = 0;
    nav.ReadPerformanceData(rs, count);
    GlassState& gs = State();
    if (count > 0 && g.ControlInitialised()) {
        const int16_t phase = planning::Fms().PhaseOfFlightEnum;
        if (phase != gs.OldFlightPhase) {
            PfdSpeeds& v = gs.Speeds;
            if (Knots(*rs, "Velocity1") != 0) {
                g.IconID(pfd::kAircraftSymbol);
                g.IconOn(false);
                v.Velocity1 = Knots(*rs, "Velocity1");
                v.Velocity2 = Knots(*rs, "Velocity2");
                v.VelocityR = Knots(*rs, "VelocityR");
                v.VelocityRef = Knots(*rs, "VelocityRef");
                v.vft0 = Knots(*rs, "vft0");
                v.vft1 = Knots(*rs, "vft1");
                v.vft2 = Knots(*rs, "vft2");
                v.vft5 = Knots(*rs, "vft5");
                v.vft10 = Knots(*rs, "vft10");
                v.vft15 = Knots(*rs, "vft15");
                v.VGD = Knots(*rs, "VGD");
                v.VelocityStall = planning::Trip().Acft().VelocityStall();
                SwitchForPhase(g, phase);
                gs.OldFlightPhase = phase;
            } else {
                // No speeds worked out yet: every bug stays out of the way, and the next call
                // tries again.
                for (int16_t* k : {&v.Velocity1, &v.Velocity2, &v.VelocityR, &v.VelocityRef,
                                   &v.vft0, &v.vft1, &v.vft2, &v.vft5, &v.vft10, &v.vft15, &v.VGD})
                    *k = 999;
            }
        }
        Bugs(g,
             {pfd::kFlaps0, pfd::kFlaps1, pfd::kFlaps5, pfd::kFlaps15, pfd::kFlaps2, pfd::kFlaps10},
             false);
    }
    if (!panel::IsMaster() && count > 0) {
        clsAcft& a = planning::Trip().Acft();
        a.ClimbN1 = rs->Fields("ClimbN1").ToSingle();
        a.TakeoffN1 = rs->Fields("TakeoffN1").ToSingle();
    }
}

}  // namespace glass
