// The navigation display's cycle: speeds, wind, heading and range texts, the compass rose, the
// drift, wind and heading pointers, the radio pointers and course bugs of the ND's mode, the
// VOR/ADF text blocks and the moving map; and the CDU's cycle.

#include <algorithm>
#include <cmath>

#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassElements.h"
#include "displays/glass/GlassState.h"
#include "displays/glass/GlassSupport.h"
#include "panel/PanelState.h"
#include "planning/PlanningHost.h"

namespace glass {

namespace {

namespace nd = el::nd;

// The wind correction angle: heading less track, positive for a wind from the right, from the
// wind triangle of the true airspeed along the heading and the wind (the track line's gauges
// turn it the other way round). The indicated airspeed would overstate it at height, where the
// air is thin: at FL310 by two thirds. Nothing while the aircraft barely moves through the air.
float DriftAngleOf(const panel::PanelState& s) {
    if (!(s.CurrentTAS > 5)) return 0;
    const double off = (static_cast<double>(s.WindDirection) - s.SmoothHeading) * kDegToRad;
    const double across = s.WindSpeed * std::sin(off);
    const double along = s.CurrentTAS - s.WindSpeed * std::cos(off);
    return static_cast<float>(std::atan2(across, along) * kRadToDeg);
}

std::string DmeText(float d) {
    return d >= 100 ? Pic(d, "000") : Pic(d, "00.0 ");
}

// A receiver's DME distance: none while it hears no DME, "---" while its field (33 for
// receiver 1, 35 for 2) has no reading.
std::string RadioDmeText(const panel::PanelState& s, int receiver) {
    if (!s.FieldHasReading(receiver == 1 ? 33 : 35)) return std::string(panel::kNoReading);
    const panel::NavRadio& nav = s.NavRadios[static_cast<size_t>(receiver)];
    return nav.DmeHeard() ? DmeText(nav.Dme) : "";
}

// Whether the time of arrival has a reading: the distance it is flown over, the ground speed
// it is flown at and the true airspeed that says whether the aircraft moves (fields 14, 15),
// and the time of day it is counted from, each have one.
bool HasTimeOfArrival(const panel::PanelState& s) {
    return planning::Fms().DxReads && s.FieldHasReading(14) && s.FieldHasReading(15) &&
           s.HasTimeOfDay();
}

// The time of arrival at the active waypoint, HHMM and tenths of a minute, from the
// simulator's clock and the ground speed; "000.0" while the aircraft stands. The frame's GMT
// is the hour with the minutes as hundredths (13.05 for 13:05): its hours and minutes are
// GMT's, the seconds the clock's. The clock's minutes are local time's, which in a zone of
// half or three quarters of an hour are not GMT's.
std::string EtaText(const panel::PanelState& s) {
    if (!HasTimeOfArrival(s)) return panel::kNoReading;
    if (!(s.CurrentTAS > 0) || s.CurrentGSValue <= 0) return "000.0";
    const double hours = std::floor(static_cast<double>(s.GMT));
    const long minutes = std::clamp(
        std::lround((static_cast<double>(s.GMT) - hours) * 100.0), 0L, 59L);
    const double now = hours * 3600 + minutes * 60.0 + s.ClockSeconds;
    const double flight =
        static_cast<double>(planning::Fms().DxToActiveWaypoint) / s.CurrentGSValue * 3600;
    double tenths = std::nearbyint((now + flight) / 6);  // tenths of a minute
    tenths = std::fmod(tenths, 24.0 * 600);
    if (tenths < 0) tenths += 24.0 * 600;
    const int64_t t = static_cast<int64_t>(tenths);
    const int64_t h = t / 600, m = (t / 10) % 60, tenth = t % 10;
    std::string text = Pic(static_cast<double>(h), "00") + Pic(static_cast<double>(m), "00") + "." +
                       Pic(static_cast<double>(tenth), "0");
    text.resize(6, ' ');
    return text;
}

void AdfCorner(UserVistrel& g, const std::string& ident) {
    SetCaption(g, nd::kCorner0, PicText(ident, "000"));
    SetCaption(g, nd::kCorner0 + 1, "");
    SetCaption(g, nd::kCorner0 + 2, "Z");
    SetCaption(g, nd::kCorner0 + 3, "");
    SetCaption(g, nd::kCorner0 + 4, "NM");
}

void SelectorBlock(UserVistrel& g, int16_t first, const std::string& name, const std::string& ident,
                   const std::string& dme, const std::string& dist) {
    SetCaption(g, first, name);
    SetCaption(g, first + 1, ident);
    SetCaption(g, first + 2, dme);
    SetCaption(g, first + 3, dist);
}

// The integer sums of the radio fields with 180 or 90, as the 16-bit fields add up.
double Sum16(int16_t a, int b) {
    return static_cast<int16_t>(a + b);
}

void NdElements(UserVistrel& g) {
    panel::PanelState& s = panel::State();
    GlassState& gs = State();
    SetCaption(g, nd::kAirportOverlay, s.AirportsCaption);
    SetCaption(g, nd::kWaypointOverlay, s.WaypointsCaption);
    SetCaption(g, nd::kStationOverlay, s.StationsCaption);
    for (int16_t c : {nd::kBlank13, nd::kBlank14, nd::kBlank15}) SetCaption(g, c, "");
    SetNeedle(g, nd::kAircraft, 0);

    // Ground speed (field 14), TAS (field 15) and the wind (tail slots 125, 126) as readouts,
    // "---" while their field has no reading.
    SetCaption(g, nd::kGroundSpeed,
               panel::TextOr(s.FieldHasReading(14), Pic(s.CurrentGSValue, "000")));
    SetCaption(g, nd::kTrueAirspeed,
               panel::TextOr(s.FieldHasReading(15), Pic(s.CurrentTAS, "000")));
    // Below the wind's top the direction is magnetic, made with the variation.
    const bool windReads = s.HasWind();
    SetCaption(g, nd::kWind,
               panel::TextOr(windReads,
                             Pic(s.WindDirection, "000") + "\xB0/" + Pic(s.WindSpeed, "00")));

    SetVorAdfDisplay1(g);
    SetVorAdfDisplay2(g);

    SetCaption(g, nd::kBlank20, "");
    SetCaption(g, nd::kHdgLabel, "HDG");
    // The heading (field 12) and what stands on the rose by it: none while it has no reading.
    const bool headingReads = s.FieldHasReading(12);
    const double heading = noreading::Or(headingReads, s.SmoothHeading);
    SetCaption(g, nd::kHeading, Txt(std::floor(heading + 0.5)));
    SetCaption(g, nd::kMagLabel, "MAG");
    const std::string half = Txt(static_cast<float>(s.NdRange) / 2);
    SetCaption(g, nd::kHalfRange1, half);
    SetCaption(g, nd::kHalfRange2, half);

    const std::string mode = g.Mode();
    const std::string type = g.DispType();
    if (mode == "PLAN") {
        const std::string range = Txt(static_cast<float>(s.NdRange));
        SetCaption(g, nd::kPlanRange1, range);
        SetCaption(g, nd::kPlanRange2, range);
    } else {
        gs.DriftAngle = DriftAngleOf(s);
        const bool drift = s.FieldHasReading(15) && windReads;
        SetNeedle(g, nd::kDrift, noreading::Or(drift && headingReads, gs.DriftAngle));
        // The selected heading (tail slot 132) on the rose.
        ShowBug(g, nd::kHeadingBug,
                noreading::Or(headingReads && s.SlotHasReading(132), s.McpHeading));
        SetNeedle(g, nd::kWindArrow, noreading::Or(windReads, s.WindDirection) - heading - 180);
        for (int16_t t : {nd::kRose0, nd::kRose1, nd::kRose2}) SetTic(g, t, -heading);
    }

    const panel::NavRadio& nav1 = s.NavRadios[1];
    const panel::NavRadio& nav2 = s.NavRadios[2];
    if ((mode == "MAP" || mode == "VOR") && type == "CENT") {
        if (nav2.ToFrom != 0) {
            // VOR 2's arrow is placed by its radial (field 29): none while it has no reading.
            const bool radial = s.FieldHasReading(29);
            ShowBug(g, nd::kVor2Head, noreading::Or(radial, Sum16(nav2.Radial, 180)));
            ShowBug(g, nd::kVor2Tail, noreading::Or(radial, nav2.Radial));
        } else {
            HideBug(g, nd::kVor2Head);
            HideBug(g, nd::kVor2Tail);
        }
        const double adf = heading + s.Reading(37, s.AdfBearing);
        ShowBug(g, nd::kAdfHead, adf);
        ShowBug(g, nd::kAdfTail, adf + 180);
    }

    if (mode == "VOR" || mode == "APP") {
        if (nav1.ToFrom != 0) {
            // The course (tail slot 84) places the pointer, its line and the deviation bar on
            // the rose, which turns with the heading: none while either has no reading.
            const bool course = s.HasWorked(FrameFieldTable::Worked::CoursePointer);
            ShowBug(g, nd::kCourse, noreading::Or(course, nav1.SelectedCourse));
            ShowBug(g, nd::kCourseLine, noreading::Or(course, nav1.SelectedCourse));
            ShowBug(g, nd::kCourseTail, noreading::Or(course, Sum16(nav1.SelectedCourse, 180)));
            g.BugID(nd::kDeviationBar);
            g.BugOn(true);
            g.BugOrthoValue(Sum16(nav1.SelectedCourse, 90));
            g.BugValue(noreading::Or(s.HasWorked(FrameFieldTable::Worked::CourseDeviation),
                                     nav1.Needle / 12.7 + 270));
            if (mode == "APP") {
                // Only while a glideslope is received: a VOR has none. It goes while its flag
                // or its deviation (fields 20, 24) has no reading, as the PFD's does.
                g.NeedleID(nd::kGlideslope);
                g.NeedleValue(-nav1.GlideslopeNeedle);
                g.NeedleOn(nav1.GlideslopeActive != 0 && s.FieldHasReading(20) &&
                           s.FieldHasReading(24));
            } else if (type == "CENT") {
                ShowBug(g, nd::kToFromArrow,
                        noreading::Or(course, nav1.ToFrom == 1 ? nav1.SelectedCourse
                                                               : Sum16(nav1.SelectedCourse, 180)));
            } else if (type == "EXP") {
                SetCaption(g, nd::kToFrom, nav1.ToFrom == 1 ? "TO" : "FROM");
            }
        } else {
            for (int16_t b = nd::kCourse; b <= nd::kToFromArrow; ++b) HideBug(g, b);
            g.NeedleID(nd::kGlideslope);
            g.NeedleOn(false);
            SetCaption(g, nd::kToFrom, "");
        }
    }
}

}  // namespace

void SetVorAdfDisplay1(UserVistrel& g) {
    const panel::PanelState& s = panel::State();
    const panel::NavRadio& nav1 = s.NavRadios[1];
    switch (s.EfisNavSwitchL) {
        case 0: {
            SelectorBlock(g, nd::kSelector1, "VOR 1", PicText(s.Nav1Ident, "####"), "DME",
                          RadioDmeText(s, 1));
            const std::string mode = g.Mode();
            if (mode != "PLAN" && mode != "MAP") {
                SetCaption(g, nd::kCorner0, PicText(s.Nav1Ident, "0000"));
                SetCaption(g, nd::kCorner0 + 1, "CRS");
                // The course is tail slot 84.
                SetCaption(g, nd::kCorner0 + 2,
                           s.SlotHasReading(84) ? Pic(nav1.SelectedCourse, "000")
                                                : std::string(panel::kNoReading));
                SetCaption(g, nd::kCorner0 + 3, "DME");
                SetCaption(g, nd::kCorner0 + 4, RadioDmeText(s, 1));
                return;
            }
            // The active waypoint of the route shown, its time and distance; none without a
            // route (the corner keeps nothing of a route gone, not even the units of its time and
            // distance), and no reading while the distance has none.
            const std::vector<FlightplanLeg>& legs = planning::FlightplanLegs();
            const bool active = legs.size() > 1 && !legs[1].TrimmedID().empty();
            SetCaption(g, nd::kCorner0, active ? legs[1].ID : std::string());
            SetCaption(g, nd::kCorner0 + 1, active ? EtaText(s) : std::string());
            SetCaption(g, nd::kCorner0 + 2, active ? "Z" : "");
            SetCaption(g, nd::kCorner0 + 3,
                       !active ? std::string()
                               : panel::TextOr(planning::Fms().DxReads,
                                               DmeText(planning::Fms().DxToActiveWaypoint)));
            SetCaption(g, nd::kCorner0 + 4, active ? "NM" : "");
            return;
        }
        case 1:
            SelectorBlock(g, nd::kSelector1, "", "", "", "");
            return;
        default:
            SelectorBlock(g, nd::kSelector1, "ADF 1", PicText(s.AdfIdent, "000"), "", "");
            AdfCorner(g, s.AdfIdent);
            return;
    }
}

void SetVorAdfDisplay2(UserVistrel& g) {
    const panel::PanelState& s = panel::State();
    switch (s.EfisNavSwitchR) {
        case 0:
            SelectorBlock(g, nd::kSelector2, "VOR 2", PicText(s.Nav2Ident, "####"), "DME",
                          RadioDmeText(s, 2));
            return;
        case 1:
            SelectorBlock(g, nd::kSelector2, "", "", "", "");
            return;
        default:
            SelectorBlock(g, nd::kSelector2, "ADF 2", PicText(s.Adf2Ident, "000"), "", "");
            AdfCorner(g, s.Adf2Ident);
            return;
    }
}

void DisplayND(UserVistrel& nd) {
    Trapped("DisplayND Error: ", [&] { NdElements(nd); });
    if (nd.HasNavMap()) UpdateNavMap(nd);
    RenderGauge(nd);
}

void DisplayCDU(UserVistrel& cdu) {
    Trapped("DisplayCDU Error: ", [&] { RenderGauge(cdu); });
}

}  // namespace glass
