// What the frame intake does by default with what it reads: the program's own services (the
// FMS, the panel's lines, the clock); tests and tools set their own actions in their place.
#include "panel/FrameIntake.h"

#include <array>
#include <bitset>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "panel/PanelErrors.h"
#include "panel/PanelServices.h"
#include "panel/PanelState.h"
#include "planning/Navigate.h"
#include "planning/PlanningHost.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "shell/ShellGlobals.h"
#include "shell/modClient.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/FrameFieldTable.h"
#include "simlink/SimDataFrame.h"

namespace panel {

// Publishes the counts in the program-wide flight-data globals. An override that still wants the
// rest of the program to see them has to call this base version too.
void FrameIntakeActions::SetEngines(int16_t count, int16_t type) {
    FlightDataGlobals& g = FlightData();
    g.EngineCount = count;
    g.EngineType = type;
}
// Does nothing here: without a panel window there is no radio display to write to, so the token is
// dropped.
void FrameIntakeActions::WriteRadio(int16_t, int16_t, const std::string&) {}
void FrameIntakeActions::SwitchBacklighting(int16_t) {}
void FrameIntakeActions::FmsLnavCriteria(int16_t v) {
    // The service is a callable that may be empty. Testing it first makes an unwired service a
    // silent no-op; the other FMS forwards follow the same pattern.
    if (const auto& f = SKYREND_WIRED(panel::Svc().Fms.LnavCriteria)) f(v);
}
void FrameIntakeActions::FmsCrossingLat(float v) {
    if (const auto& f = SKYREND_WIRED(panel::Svc().Fms.CrossingLat)) f(v);
}
void FrameIntakeActions::FmsCrossingLon(float v) {
    if (const auto& f = SKYREND_WIRED(panel::Svc().Fms.CrossingLon)) f(v);
}
std::string FrameIntakeActions::FmsMessageId() {
    const auto& f = SKYREND_WIRED(panel::Svc().Fms.MessageId);
    // With no service wired the result is an empty string, which a caller cannot tell from an FMS
    // whose message id is empty.
    return f ? f() : std::string();
}
void FrameIntakeActions::FmsSetMessageId(const std::string& id) {
    if (const auto& f = SKYREND_WIRED(panel::Svc().Fms.SetMessageId)) f(id);
}
void FrameIntakeActions::FmsPhaseOfFlight(int16_t phase) {
    if (const auto& f = SKYREND_WIRED(panel::Svc().Fms.PhaseOfFlightEnum)) f(phase);
}
void FrameIntakeActions::FmsDxToActiveWaypoint(const WaypointDistance& d) {
    // This callable receives the bare number only. Where the distance came from and which waypoint
    // it runs to go through the planning services below.
    if (const auto& f = SKYREND_WIRED(panel::Svc().Fms.DxToActiveWaypoint)) f(d.nm);
    // The FMS's trip counts with this distance only for the waypoint it was derived for.
    planning::FmsServices& fms = planning::Fms();
    fms.DxToActiveWaypoint = d.nm;
    fms.DxFrom = d.derived ? planning::DxSource::Position : planning::DxSource::Frame;
    // For a distance taken from the frame these stay at the struct's default of 0, so they mean
    // something only when DxFrom is Position.
    fms.DxWaypointLat = d.waypointLat;
    fms.DxWaypointLon = d.waypointLon;
}
void FrameIntakeActions::FmsDxReads(bool reads) {
    planning::Fms().DxReads = reads;
    if (const auto& f = SKYREND_WIRED(panel::Svc().Fms.DxReads)) f(reads);
}
std::optional<WaypointDistance> FrameIntakeActions::DistanceToActiveWaypoint(double lat,
                                                                             double lon) {
    WaypointDistance d;
    d.derived = true;
    // The call fills in the waypoint's coordinates as well as returning the distance, so both
    // describe the same waypoint. Without a distance, the partly filled struct is discarded.
    const std::optional<float> nm =
        Navigate::DistanceToActiveWaypoint(lat, lon, d.waypointLat, d.waypointLon);
    if (!nm) return std::nullopt;
    d.nm = *nm;
    return d;
}
void FrameIntakeActions::FmsCrsToActiveWaypoint(float v) {
    if (const auto& f = SKYREND_WIRED(panel::Svc().Fms.CrsToActiveWaypoint)) f(v);
}
void FrameIntakeActions::SwitchMode(const std::string& mode) {
    if (const auto& f = SKYREND_WIRED(panel::Svc().Glass.SwitchMode)) f(mode);
}
void FrameIntakeActions::PanelPowerChanged(int16_t) {}
void FrameIntakeActions::FlapIncrementChanged() {}
namespace {

// The instrument a said text names ("EGT 1"), without the field's place.
std::string_view SaidInstrument(std::string_view said) {
    if (said.starts_with(kSaidHead)) said.remove_prefix(kSaidHead.size());
    if (said.ends_with(kSaidTail)) said.remove_suffix(kSaidTail.size());
    const size_t place = said.find(" (flight-data ");
    return place == std::string_view::npos ? said : said.substr(0, place);
}

}  // namespace

void FrameIntakeActions::FieldRejected(const std::string& text) {
    // Gone bad again before its return was logged: it did not return.
    const size_t said = text.find(kSaidTail);
    // The key runs through the end of the tail, trailing space included, because that is the form
    // in which FieldFitsAgain holds a return. A shorter or longer cut would not equal the held
    // text.
    if (said != std::string::npos) DropHeldReturn(text.substr(0, said + kSaidTail.size()));
    ReportError("", text);
}
void FrameIntakeActions::FieldFitsAgain(const std::string& said) {
    const std::string line = said + "a value that fits again";
    // Only a folded recovery is held, to be named in the joint line that FrameRead writes.
    if (ReportRecoveredAsSaid(said, line) == Recovered::Folded) HoldReturn(said);
}
void FrameIntakeActions::FrameRead() {
    // Taking the held returns comes first, and an empty result ends the call without logging.
    const std::vector<std::string> folded = TakeHeldReturns();
    if (folded.empty()) return;
    std::string together = std::string(kSaidHead) + std::to_string(folded.size()) +
                           " fields whose faults came past the lines the log takes a minute "
                           "read values that fit again:";
    std::vector<std::string> lines;
    for (const std::string& said : folded) {
        // The separator depends on lines still being empty for the first entry, so this must run
        // before the push below. Two held fields give " EGT 1, EGT 2".
        together += (lines.empty() ? " " : ", ") + std::string(SaidInstrument(said));
        lines.push_back(said + "a value that fits again");
    }
    LogRecoveredTogether(lines, together);
}
void FrameIntakeActions::FrameRefused(const std::string& text) {
    ReportError("", text);
}
void FrameIntakeActions::SetClock(float hours, int16_t minutes, int16_t seconds) {
    shell::Globals& g = shell::G();
    g.PanelClockHours = hours;
    g.PanelClockMinutes = minutes;
    g.PanelClockSeconds = seconds;
}

IntakeContext ProgramIntakeContext() {
    IntakeContext c;
    // The match is exact and case-sensitive; any other client name leaves FirstOfficer false.
    c.FirstOfficer = shell::G().ClientSettings.ClientIdent == "F/O";
    c.IsMaster = IsMaster();
    c.BacklightAuto = BacklightAuto();
    return c;
}

}  // namespace panel
