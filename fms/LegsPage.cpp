// The LEGS page: the computed legs with course, distance, predicted speed and altitude, the
// discontinuities and the direct-to intercept course; on the way every leg gets the colour and
// modified flag that the map and the temporary database show.
#include "fms/CduPage.h"
#include "fms/FmsCdu.h"
#include "fms/FmsRoute.h"
#include "fms/RouteSupport.h"
#include "fms/ShareFiles.h"
#include "planning/FlightplanLeg.h"
#include "planning/Navigate.h"
#include "planning/PlanningHost.h"
#include "platform/agauge/NoReading.h"
#include "platform/vb/Conversions.h"

namespace fms {

namespace {

const std::string kDashes13(13, '-');

bool PlanMode() {
    const std::string mode = vb::Trim(ReadShareValue("NDMODE"));
    // A mode that is no number is not PLAN.
    return vb::IsNumeric(mode) && vb::Val(mode) == 7;
}

}  // namespace

void FmsRoute::ShowLegsPage() {
    bool probe = false;
    ShowLegsPage(probe);
}

void FmsRoute::ShowLegsPage(bool& IsImpl) {
    if (IsImpl) {
        IsImpl = false;
        return;
    }
    CduPage& legs = cdu_->LegsPage();
    if (legs.Initialised()) {
        for (int16_t i = 1; i <= 5; ++i)
            for (LinePart part : {LinePart::LSK, LinePart::LSKlbl, LinePart::CEN, LinePart::CENlbl,
                                  LinePart::RSK, LinePart::RSKlbl})
                legs.SetText(part, i, "");
    } else {
        cdu_->AttachDisplay(legs);
        legs.InitCduPages("Legs");
    }
    if (PlanMode()) {
        legs.SetRSKAll(6, "STEP>");
        StepIndex = 0;
        StepCentreText = "<CTR>";
    } else {
        legs.SetRSKAll(6, "RTE DATA>");
        StepCentreText.clear();
    }
    legs.CutToFirstSubPage();
    FillLegsPages();
    // Every sub-page offers what sub-page 1 does on line 6 (ERASE while an edit waits).
    legs.UpdateChildren(6, 0, true, false);
    ShowPage(legs);
}

std::string FmsRoute::ToFirstLeg(const FlightplanLeg& first) const {
    // Until the aircraft is off the ground the route starts at the departure runway (leg 0, as
    // the planner builds it then): row 1 shows the leg's own distance, so that the rows add up
    // to the route; in flight the distance still to go from the aircraft, none while that has
    // no reading.
    if (Navigate::RouteStartsAtRunway()) return NumText(OneDecimal(first.DxInt));
    const planning::FmsServices& fms = planning::Fms();
    return fms.DxReads ? NumText(OneDecimal(fms.DxToActiveWaypoint))
                       : std::string(noreading::kText);
}

std::string FmsRoute::LegSpeed(const FlightplanLeg& row, float tcDx, float tdDx) const {
    clsTrip& trip = planning::Trip();
    const clsAcft& a = trip.Acft();
    const int32_t alt = row.Alt;
    const bool low = alt < trip.TransAltitude;
    auto speed = [&](float ias, float mach) {
        if (clsAcft::CalcMachForFL(ias, alt) >= mach) return NumText(mach);
        return NumText(ias);
    };
    if (!IndexBeyondTC(row.ID))
        return speed(low ? a.ClimbIasLowSegment : a.ClimbIasHighSegment, a.ClimbMach);
    if (!IndexBeyondTD(row.ID)) {
        float ias = a.InitialCruiseIAS;
        // The cruise speed falls from its initial to its final value between T/C and T/D, in
        // whole knots.
        if (tdDx > tcDx)
            ias = vb::CInt(a.InitialCruiseIAS -
                           (row.DxAc - tcDx) * (a.InitialCruiseIAS - a.CruiseIAS) / (tdDx - tcDx));
        return speed(ias, a.CruiseMach);
    }
    return speed(low ? a.DescentIasLowSegment : a.DescentIasHighSegment, a.DescentMach);
}

void FmsRoute::FillLegsLine(CduPage& legs, const FlightplanLeg& row, const FlightplanLeg* prev,
                            int16_t r, bool afterMarker, bool perfComplete, float tcDx,
                            float tdDx) {
    const int16_t index = RowIndex(r, 1);
    const std::string ident = Trimmed(row.ID);
    legs.SetLSKAll(index, ident.size() > 1 && IsRunwayIdent(ident) ? "RW" + ident : ident);
    legs.SetCENlblColAll(index, "C");
    if (afterMarker) {
        legs.SetLSKlblAll(index, "");
        legs.SetCENlblAll(index, kRouteDiscontinuity);
    } else if (r == 1 && !LegsLineOneDirect) {
        legs.SetLSKlblAll(index, NumText(Legs()[0].CrsOut) + "\xF8");
        legs.SetCENlblAll(index, ToFirstLeg(row));
    } else if (r == 1) {
        // The intercept layout after a direct-to onto leg 1. Its course is the frame's: none
        // while that has no reading. Leg 0 keeps the number, as the route it starts is flown
        // and sequenced by it.
        legs.SetLSKlblAll(1, cdu_->CrsToActiveWaypointReads()
                                 ? NumText(OneDecimal(cdu_->CrsToActiveWaypoint()))
                                 : std::string(noreading::kText));
        legs.SetCENlblAll(1, ToFirstLeg(row));
        legs.SetRSKAll(5, "ABEAM PTS>");
        legs.SetRSKlblAll(5, kDashes13);
        legs.SetCENlblAll(5, "         ----");
        legs.SetLSKlblAll(6, kDashes13);
        legs.SetCENlblAll(6, "----");
        legs.SetRSKlblAll(6, "INT CRS");
        legs.SetRSKAll(6, NumText(InterceptCourse));
        legs.SetReadOnly(LineSide::Right, 6, false);
        std::vector<FlightplanLeg>& g = Legs();
        Navigate::SetLegZero(g[0], Navigate::LegZero::PresentPosition);
        g[0].TT = OneDecimal(cdu_->CrsToActiveWaypoint());
        g[0].IsMod = true;
        for (size_t k = 1; k <= 2 && k < g.size(); ++k) g[k].IsMod = false;
        legs.UpdateChildren(5, 5, false, true);
        legs.UpdateChildren(6, 6, false, true);
    } else {
        legs.SetLSKlblAll(index, NumText(OneDecimal(prev ? prev->CrsOut : 0.0f)));
        legs.SetCENlblAll(index, NumText(OneDecimal(row.DxInt)) + " NM");
        // The intercept layout's rule above ABEAM PTS> makes way for the leg's course and
        // distance.
        if (LegsLineOneDirect && index % 6 == 5) legs.SetRSKlblAll(index, "");
    }
    // With the intercept layout line 5 of every sub-page offers the abeam points.
    if (LegsLineOneDirect && index % 6 == 5) return;
    if (!RouteModified && !LegsLineOneDirect) {
        const std::string type = Trimmed(row.Type);
        legs.SetRSKAll(index, type == "CUS" || type == "APT" || type == "RWY"
                                  ? "-- / " + FormatAltitude(row.Alt)
                                  : "-- / --");
    } else if (RouteModified && perfComplete) {
        legs.SetRSKAll(index, LegSpeed(row, tcDx, tdDx) + " / " + FormatAltitude(row.Alt));
    }
}

std::vector<FmsRoute::ShownRow> FmsRoute::LegsRows() const {
    using Kind = ShownRow::Kind;
    const std::vector<FlightplanLeg>& g = Legs();
    const int m = Ub(g);
    // The legs the page lists: up to the alternate while the route is activated, else up to the
    // destination.
    const int lastTaken = RouteModified ? m - 1 : m - 2;
    const int16_t dest = DestinationLeg();
    bool discontinuity = false;
    for (int i = 1; i <= lastTaken; ++i) discontinuity = discontinuity || g[static_cast<size_t>(i)].IsDisc;
    std::vector<ShownRow> rows(1);
    for (int16_t i = 1; i <= lastTaken; ++i) {
        // With a discontinuity the legs after the destination (the alternate) are left out; the
        // destination itself is always shown.
        if (discontinuity && i > dest) break;
        rows.push_back({Kind::Item, i});
        if (g[static_cast<size_t>(i)].IsDisc) rows.push_back({Kind::Marker, i});
    }
    // A row that holds no leg would show an empty line with a course and "0 NM".
    while (rows.size() > 1 && rows.back().kind == Kind::Item &&
           Trimmed(g[static_cast<size_t>(rows.back().index)].ID).empty())
        rows.pop_back();
    return rows;
}

FmsRoute::ShownRow FmsRoute::LegsRowAt(int16_t page, int16_t line) const {
    return RowOfLine(LegsRows(), page, line, 1);
}

int16_t FmsRoute::LegsRowOfLeg(int16_t k) const {
    const std::vector<ShownRow> rows = LegsRows();
    for (size_t r = 1; r < rows.size(); ++r)
        if (rows[r].kind == ShownRow::Kind::Item && rows[r].index == k)
            return static_cast<int16_t>(r);
    return 0;
}

void FmsRoute::FillLegsPages() {
    CduPage& legs = cdu_->LegsPage();
    std::vector<FlightplanLeg>& g = Legs();
    const bool executed = planning::Fms().IsExecuted;
    bool perfComplete = false;
    if (RouteModified)
        perfComplete =
            cdu_->IsTakeoffRefComplete() && cdu_->IsPerfInitComplete() && cdu_->IsDerateSelected();
    float tcDx = 0, tdDx = 0;
    FindTcTdDistances(tcDx, tdDx);
    StripProfilePoints();

    const int m = Ub(g);
    const int lastTaken = RouteModified ? m - 1 : m - 2;
    for (int i = 1; i <= lastTaken; ++i) {
        FlightplanLeg& leg = g[static_cast<size_t>(i)];
        if (leg.IsDisc) {
            leg.Color = kColorModified;
        } else if (!leg.IsMod) {
            if (executed) {
                leg.Color = kColorExecuted;
            } else {
                leg.Color = kColorNotExecuted;
                leg.IsMod = true;
            }
        } else {
            leg.Color = kColorModified;
        }
    }
    DiscontinuityCount = ModifiedCount = 0;
    for (int i = 1; i <= lastTaken; ++i) {
        if (g[static_cast<size_t>(i)].IsDisc) ++DiscontinuityCount;
        if (g[static_cast<size_t>(i)].IsMod) ++ModifiedCount;
    }
    if (DiscontinuityCount > 0)
        for (int i = m; i >= 0; --i) {
            FlightplanLeg& leg = g[static_cast<size_t>(i)];
            if (leg.IsDisc) {
                if (i < m) {
                    g[static_cast<size_t>(i) + 1].IsMod = false;
                    g[static_cast<size_t>(i) + 1].Color = kColorExecuted;
                }
            } else {
                leg.IsMod = true;
                leg.Color = kColorModified;
            }
        }

    // The lines, as the keys find them again (LegsRows).
    const std::vector<ShownRow> rows = LegsRows();
    const int shown = static_cast<int>(rows.size()) - 1;
    int16_t shownPage = 1;
    if (shown > 0) {
        legs.AddPage(static_cast<int16_t>((shown - 1) / 5));
        if (StepIndex > shown) StepIndex = 0;
        bool afterMarker = false;
        const FlightplanLeg none;
        const FlightplanLeg* prev = &none;
        for (int r = 1; r <= shown; ++r) {
            const int16_t index = RowIndex(r, 1);
            legs.SetCENAll(index, "");
            if (r == StepIndex) {
                legs.SetCENAll(index, StepCentreText);
                legs.SetCENColAll(index, "L");
                shownPage = static_cast<int16_t>(1 + (r - 1) / 5);
            }
            const ShownRow& row = rows[static_cast<size_t>(r)];
            if (row.kind == ShownRow::Kind::Marker) {
                legs.SetLSKAll(index, kBoxes5);
                legs.SetLSKlblAll(index, "THEN");
                afterMarker = true;
                // A break is no point of the route: it has no speed or altitude to predict.
                if (!RouteModified && !LegsLineOneDirect) legs.SetRSKAll(index, "-- / --");
                prev = &none;
                continue;
            }
            const FlightplanLeg& leg = g[static_cast<size_t>(row.index)];
            FillLegsLine(legs, leg, prev, static_cast<int16_t>(r), afterMarker, perfComplete, tcDx,
                         tdDx);
            prev = &leg;
            afterMarker = false;
        }
    }
    legs.SetPAGE(StepIndex > 0 ? shownPage : 1);

    ArmExecForWhatWaits();
}

}  // namespace fms
