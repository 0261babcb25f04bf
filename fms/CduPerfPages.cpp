// The performance pages: PERF INIT, N1 LIMIT, TAKEOFF REF, CLB, CRZ, DES and APPROACH REF, each
// built from the aircraft's performance results, the trip, the panel's frame values and the
// rating selections of the moment.
#include <cmath>
#include <cstdint>
#include <string>

#include "fms/CduPages.h"
#include "fms/CduTexts.h"
#include "fms/FmsHost.h"
#include "fms/FmsRoute.h"
#include "performance/PerfContext.h"
#include "performance/clsAcft.h"
#include "planning/PlanningHost.h"
#include "planning/clsApt.h"
#include "planning/clsTrip.h"
#include "platform/agauge/NoReading.h"
#include "platform/vb/Conversions.h"
#include "shell/modClient.h"

namespace fms {

std::string TenthsText(int32_t tenths) {
    // Written digit by digit: the decimal point of the line is the CDU's, whatever the locale.
    const int64_t a = tenths < 0 ? -static_cast<int64_t>(tenths) : tenths;
    return (tenths < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10);
}

std::string CruiseLevelText(int32_t level) {
    return level == 0 ? kBoxes5 : "FL" + std::to_string(level);
}

std::string N1PairText(float n1) {
    const std::string r = vb::CStr(modClient::RoundToDecimals(n1, 1));
    return r + "/" + r;
}

std::string WeightText(float weight) {
    return vb::CStr(modClient::RoundToDecimals(weight / kPageWeightUnit, 1));
}

std::string TimeAndDistanceText(float hours, int32_t distance, std::optional<float> time) {
    if (!time) return std::string(noreading::kText) + "z/" + std::to_string(distance);
    // The time of day is hours and minutes (14.35 is 14:35); the sum is kept in minutes and
    // wraps at midnight.
    const float gmt = *time;
    const double hh = std::floor(static_cast<double>(gmt));
    const long mm = std::lround(std::nearbyint((gmt - hh) * 100.0));
    long total = static_cast<long>(hh) * 60 + mm + std::lround(std::nearbyint(hours * 60.0));
    total = ((total % 1440) + 1440) % 1440;
    auto two = [](long v) {
        std::string s = std::to_string(v);
        return s.size() < 2 ? "0" + s : s;
    };
    return two(total / 60) + two(total % 60) + "z/" + std::to_string(distance);
}

bool IsTakeoffFlapEntry(const std::string& text) {
    if (!vb::IsNumeric(text)) return false;
    const double v = vb::CDbl(text);
    const clsAcft& a = planning::Trip().Acft();
    return v == a.TakeoffFlapPos1() || v == a.TakeoffFlapPos2() || v == a.TakeoffFlapPos3();
}

namespace {

// The page's own title, "MOD" before it while a cruise level entered after EXEC waits for EXEC
// (CLB, CRZ and DES show that level's figures).
void TitleForLevel(clsCDU& p, bool pending) {
    std::string title = p.TITLE();
    if (title.rfind("MOD ", 0) == 0) title.erase(0, 4);
    p.SetTITLE(pending ? "MOD " + title : title);
}

// The frame's time of day, none while it has no reading.
std::optional<float> TimeOfDay() {
    const FrameValues frame = CurrentFrame();
    return frame.TimeOfDayReads ? std::optional<float>(frame.GMT) : std::nullopt;
}

// A frame value's text, noreading::kText while it has no reading.
std::string ReadingText(bool reads, const std::string& text) {
    return reads ? text : std::string(noreading::kText);
}

int16_t SegmentSpeed(int16_t low, int16_t high) {
    const float alt = CurrentFrame().CurrentAlt;
    return alt >= static_cast<float>(planning::Trip().TransAltitude) ? high : low;
}

std::string SpeedLimitText(int16_t speed) {
    if (CurrentFrame().FlapIndex < 1)
        return std::to_string(speed) + "/" + std::to_string(planning::Trip().TransAltitude);
    return std::to_string(planning::Trip().Acft().VelocityFmc) + "/FLAPS";
}

std::string Boxed(size_t whole, size_t tenths) {
    return std::string(whole, kEntryBox) + "." + std::string(tenths, kEntryBox);
}

}  // namespace

std::string CduPages::TripFuelText(const std::string& trip) {
    // The fuel on board the frame gives, or the master's; the route's profile takes the number
    // as it stands, and the line shows no reading while the frame's has none.
    const FrameValues frame = CurrentFrame();
    perfInitFuel_ = mastersFuel_ ? *mastersFuel_ : frame.FuelOnBoard;
    return trip + "/" +
           ReadingText(mastersFuel_ || frame.FuelOnBoardReads, WeightText(perfInitFuel_));
}

void CduPages::ShowPerfInitPage(bool& IsImpl) {
    if (Answered(IsImpl)) return;
    bool first = false;
    clsCDU& p = Loaded("Perf", &first);
    const clsAcft& a = planning::Trip().Acft();
    if (first) {
        p.SetLSK(1, Boxed(3, 1) + "/29.0000%");
        p.SetLSK(2, TripFuelText(Boxed(3, 1)));
        p.SetLSK(3, Boxed(3, 1));
        p.SetLSK(4, Boxed(2, 1));
        p.SetLSK(5, "000");
        p.SetCENCol(1, "RR");
        p.SetRSK(1, kBoxes5);
        p.SetRSK(2, "---/---");
        p.SetRSK(3, "---F/---C");
        p.SetRSK(4, kBoxes5);
    } else if (p.RSK(1) != kBoxes5) {
        p.SetRSK(1, "FL" + std::to_string(a.CruiseFL()));
    }
    // The highest level beside the cruise level once the performance model knows it; while
    // the weight still asks for its entry the line has no room for it.
    const bool weightAsked = p.LSK(1).find(kBoxes2) != std::string::npos;
    p.SetCEN(1, a.MaxCruiseFL > 0 && !weightAsked ? "FL" + std::to_string(a.MaxCruiseFL) + " /"
                                                  : std::string());
    for (int16_t n : {1, 2, 3, 5}) p.SetLSKRo(n, true);
    for (int16_t n : {2, 3, 5}) p.SetRSKRo(n, true);
    // Once complete, the page shows the figures as the FMS holds them now (an EXEC, a RELOAD
    // or a recalculation since it was last shown), not those it showed then.
    if (!first && IsPerfInitComplete()) FillPerfInitFromTrip();
    Present(p);
}

void CduPages::FillPerfInitFromTrip() {
    clsCDU& p = Page("Perf");
    clsTrip& trip = planning::Trip();
    const clsAcft& a = trip.Acft();
    p.SetLSK(1, WeightText(a.TakeoffWeight));
    p.SetCENCol(1, "RR");
    p.SetCEN(1, "FL" + std::to_string(a.MaxCruiseFL) + " /");
    p.SetRSK(1, "FL" + std::to_string(a.CruiseFL()));
    p.SetLSK(2, TripFuelText(WeightText(a.TripFuel)));
    p.SetLSK(3, WeightText(a.ZeroFuelWeight));
    p.SetLSK(4, WeightText(a.FuelReserve()));
    p.SetRSK(4, std::to_string(trip.TransAltitude));
    p.SetLSK(5, "000");
    p.WriteToGauge();
}

void CduPages::FillTakeoffFromTrip() {
    clsCDU& t = Page("Takeoff");
    clsTrip& trip = planning::Trip();
    const clsAcft& a = trip.Acft();
    t.SetLSK(1, std::to_string(trip.ToFlap));
    t.SetLSKlbl(2, TakeoffRatingLabel());
    t.SetLSK(2, N1PairText(DeratedTakeoffN1()));
    t.SetLSK(3, "22.5%");
    t.SetCENCol(3, "L");
    t.SetCEN(3, " 5.25");
    t.SetRSK(1, std::to_string(a.Velocity1()));
    t.SetRSK(2, std::to_string(a.VelocityR()));
    t.SetRSK(3, std::to_string(a.Velocity2()));
    t.SetCENlblCol(4, "C");
    t.SetCENlbl(4, "PRE-FLT COMPLETE");
    t.SetLSKlbl(4, "--------");
    t.SetRSKlbl(4, "--------");
    for (int16_t n = 2; n <= 5; ++n) t.SetLSKRo(n, true);
    t.SetRSKRo(4, true);
    t.SetRSKRo(5, true);
}

void CduPages::ShowN1LimitPage(bool& IsImpl) {
    if (Answered(IsImpl)) return;
    clsCDU& p = Loaded("N1Limit");
    const FrameValues frame = CurrentFrame();
    p.SetLSK(1, "----/" + ReadingText(frame.OatReads, vb::CStr(frame.CurrentOAT)));
    Present(p);
    for (int16_t n = 1; n <= 6; ++n) {
        p.SetLSKRo(n, true);
        p.SetRSKRo(n, true);
    }
}

void CduPages::ShowTakeoffPage(bool& IsImpl) {
    if (Answered(IsImpl)) return;
    bool first = false;
    clsCDU& p = Loaded("Takeoff", &first);
    if (first) p.SetLSK(1, kBoxes2);
    p.SetLSKlbl(2, TakeoffRatingLabel());
    p.SetLSK(2, N1PairText(DeratedTakeoffN1()));
    p.SetLSK(3, "22.5%");
    p.SetCENCol(3, "L");
    p.SetCEN(3, " 5.25");
    for (int16_t n = 2; n <= 5; ++n) p.SetLSKRo(n, true);
    p.SetRSKRo(4, true);
    p.SetRSKRo(5, true);
    Present(p);
}

void CduPages::ShowClbPage(bool& IsImpl) {
    if (Answered(IsImpl)) return;
    clsCDU& p = Loaded("Clb");
    const clsAcft& a = planning::Trip().Acft();
    TitleForLevel(p, route_.CruiseLevelPending());
    const int16_t speed = SegmentSpeed(a.ClimbIasLowSegment, a.ClimbIasHighSegment);
    p.SetLSK(1, CruiseLevelText(a.CruiseFL()));
    p.SetLSK(2, std::to_string(speed) + "/" + vb::CStr(a.VelocityMachFmc));
    p.SetLSK(3, SpeedLimitText(speed));
    p.SetRSK(2, TimeAndDistanceText(a.TimeToTC, a.DistanceToTC(), TimeOfDay()));
    p.SetRSK(4, N1PairText(DeratedClimbN1()));
    for (int16_t n = 2; n <= 5; ++n) p.SetLSKRo(n, true);
    for (int16_t n = 1; n <= 5; ++n) p.SetRSKRo(n, true);
    Present(p);
}

void CduPages::ShowCrzPage(bool& IsImpl) {
    if (Answered(IsImpl)) return;
    clsCDU& p = Loaded("Crz");
    const clsAcft& a = planning::Trip().Acft();
    TitleForLevel(p, route_.CruiseLevelPending());
    p.SetLSK(1, CruiseLevelText(a.CruiseFL()));
    p.SetLSK(2, vb::CStr(a.VelocityMachFmc));
    // The destination the route names; none before one is named.
    const std::string destination = planning::Trip().Des().NamedIcao();
    p.SetLSKlbl(4, destination.empty() ? std::string("FUEL AT") : "FUEL AT " + destination);
    p.SetLSK(4, WeightText(a.FuelAtDestination));
    p.SetRSK(2, TimeAndDistanceText(a.TimeToTD, a.DistanceToTD(), TimeOfDay()));
    for (int16_t n = 2; n <= 5; ++n) p.SetLSKRo(n, true);
    for (int16_t n = 1; n <= 5; ++n) p.SetRSKRo(n, true);
    Present(p);
}

void CduPages::ShowDesPage(bool& IsImpl) {
    if (Answered(IsImpl)) return;
    clsCDU& p = Loaded("Des");
    const clsAcft& a = planning::Trip().Acft();
    TitleForLevel(p, route_.CruiseLevelPending());
    const int16_t speed = SegmentSpeed(a.DescentIasLowSegment, a.DescentIasHighSegment);
    p.SetLSK(2, vb::CStr(a.VelocityMachFmc) + "/" + std::to_string(speed));
    p.SetLSK(3, SpeedLimitText(speed));
    p.SetRSK(2, TimeAndDistanceText(a.TimeToTD, a.DistanceToTD(), TimeOfDay()));
    for (int16_t n = 1; n <= 5; ++n) {
        p.SetLSKRo(n, true);
        p.SetRSKRo(n, true);
    }
    Present(p);
}

void CduPages::ShowFiguresPageAgain() {
    if (!active_) return;
    const std::string& name = active_->name();
    const int16_t shown = active_->PAGE();
    bool probe = false;
    if (name == "Clb")
        ShowClbPage(probe);
    else if (name == "Crz")
        ShowCrzPage(probe);
    else if (name == "Des")
        ShowDesPage(probe);
    else if (name == "Perf" && IsPerfInitComplete())
        FillPerfInitFromTrip();
    else
        return;
    active_->SetPAGE(shown);
    active_->WriteToGauge();
}

void CduPages::ShowApproachPage(bool& IsImpl) {
    if (Answered(IsImpl)) return;
    bool first = false;
    clsCDU& p = Loaded("Approach", &first);
    const clsAcft& a = planning::Trip().Acft();
    const clsApt& des = planning::Trip().Des();
    if (first) p.SetRSK(4, "40/" + std::to_string(a.LandingSpeedFinal));
    // The frame's gross weight in the unit of the other weights the pages show.
    const FrameValues frame = CurrentFrame();
    p.SetLSK(1, ReadingText(frame.GrossWeightReads,
                            WeightText(performance::AircraftWeightFromFrame(frame.GrossWeight))));
    p.SetLSKlbl(3, des.NamedIcao());
    p.SetLSK(3, std::to_string(des.RwLgt) + "/" +
                    vb::CStr(modClient::RoundToDecimals(des.RwLgt * 0.305f, 0)));
    p.SetLSKlbl(4, "ILS/CRS");
    p.SetLSK(4, "");
    p.SetRSK(1, std::to_string(a.LandingSpeed1));
    p.SetRSK(2, std::to_string(a.LandingSpeed2));
    p.SetRSK(3, std::to_string(a.LandingSpeedFinal));
    p.SetRSKlbl(4, "FLAP/SPD");
    p.SetRSKlbl(5, "WIND CORR");
    p.SetRSK(5, "+ 5KT");
    p.SetCENlbl(1, "FLAPS");
    const char* flaps[3] = {"15", "30", "40"};
    for (int16_t n = 1; n <= 3; ++n) {
        p.SetCENCol(n, "R");
        p.SetCEN(n, flaps[n - 1]);
    }
    Present(p);
}

}  // namespace fms
