#pragma once
// The intake of the flight-data frame: the split into FrameFields, the field layout and its
// typed conversions, the derived rules, the autopilot flag decode and the write-backs. It works
// on a PanelState and nothing else, so it runs without any window; what the panel tick does at
// the fields it hangs on (radio displays, lighting, FMS feed, ND mode, panel power, flap layout)
// goes through FrameIntakeActions.
//
// A failure of the frame as a whole (no "Data", no "end", more than 512 tokens, an engine count
// that is no number or beyond 0 to 4) raises vb::Error at that point: the values applied
// before it keep their new contents, the others their old ones. A frame whose shape does not
// match its engine count ("end" elsewhere than the count puts it, an empty token anywhere but
// a station ident) would be read with every later field shifted: it is refused whole, the
// panel keeps the last good frame, and each wrong shape is reported once. A single field of a
// well-formed frame that is no number where a number is read, or a number out of its range,
// costs only that field: it keeps its last value (FrameFields holds its last good token), is
// reported once, and the rest of the frame applies; a field that has never held a good value
// has no reading (PanelState::FieldHasReading).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace panel {

struct PanelState;

// The distance to the active waypoint handed to the FMS: as the frame carries it, or, where
// the frame carries only its placeholder, derived from the aircraft's position.
struct WaypointDistance {
    float nm = 0;
    bool derived = false;
    float waypointLat = 0, waypointLon = 0;  // the waypoint a derived distance runs to
};

// What is said of a field begins with kSaidHead, its name and kSaidTail: the intake writes it,
// its actions read the instrument back out of it.
inline constexpr std::string_view kSaidHead = "Skyrend data: ";
inline constexpr std::string_view kSaidTail = " reads ";

// What the tick does at the fields it hangs on. The base class forwards to the program's
// services (the FMS, the simulator link's engine count); the panel window adds the gauges.
class FrameIntakeActions {
  public:
    virtual ~FrameIntakeActions() = default;
    // Fields 2 and 3, on every applied frame.
    virtual void SetEngines(int16_t count, int16_t type);
    // Writes a frame token, unchanged, as the value of element `element` of radio display
    // `display` (NavCom).
    virtual void WriteRadio(int16_t display, int16_t element, const std::string& token);
    // The lighting switch changed.
    virtual void SwitchBacklighting(int16_t value);
    // The FMS feed.
    virtual void FmsLnavCriteria(int16_t v);
    virtual void FmsCrossingLat(float v);
    virtual void FmsCrossingLon(float v);
    virtual std::string FmsMessageId();
    virtual void FmsSetMessageId(const std::string& id);
    virtual void FmsPhaseOfFlight(int16_t phase);
    virtual void FmsDxToActiveWaypoint(const WaypointDistance& d);
    // Whether the distance to the active waypoint has a reading, on every frame.
    virtual void FmsDxReads(bool reads);
    // The distance from a position (degrees) to the active waypoint, the route's leg 1; none
    // while there is no route.
    virtual std::optional<WaypointDistance> DistanceToActiveWaypoint(double lat, double lon);
    virtual void FmsCrsToActiveWaypoint(float v);
    // The navigation display follows the frame's mode ("1" to "7").
    virtual void SwitchMode(const std::string& mode);
    // Panel power changed with the black-cockpit option on (0 off, else on).
    virtual void PanelPowerChanged(int16_t power);
    // The flap detent increment changed.
    virtual void FlapIncrementChanged();
    // A field whose token did not fit its type: told once per field with what the user reads
    // (shown in status panel 2 and logged).
    virtual void FieldRejected(const std::string& text);
    // A field told as refused fits again: what was said of it (every text that begins with
    // `said`) is taken back, and the log says it reads again: in a line of its own where the
    // log said its fault, else with the others whose faults came past the log's lines a minute,
    // in one line when a frame has been read (FrameRead), at most one such line a minute.
    virtual void FieldFitsAgain(const std::string& said);
    // Every field of the frame has been read (also when the frame failed partway).
    virtual void FrameRead();
    // A frame refused for its shape: told once per wrong shape (status panel 2 and the log).
    virtual void FrameRefused(const std::string& text);
    // The simulator clock, for the rest of the program.
    virtual void SetClock(float hours, int16_t minutes, int16_t seconds);
};

// What the intake needs to know of the program around it.
struct IntakeContext {
    bool FirstOfficer = false;  // the client's name is "F/O"
    bool IsMaster = false;      // this PC is the FMC master
    int16_t BacklightAuto = 0;
};

// The context of the running program (client name, master flag, backlighting setting).
IntakeContext ProgramIntakeContext();

// What the split made of a frame text.
enum class Split {
    NoFrame,  // an empty text (no frame yet): nothing changes
    Taken,    // FrameFields hold the frame
    Refused,  // its shape does not match its engine count: FrameFields keep the last good frame
};
// Splits the frame into the state's FrameFields; a refused frame's fault goes to `fault`.
// Raises for a frame without "Data" or "end", with more than 512 tokens or with an engine
// count that is no count (FrameFields keep the last good frame then too).
Split SplitFrame(std::string_view frame, PanelState& s, std::string* fault = nullptr);

// A field as the pilot knows it, with where it is in the frame (what the log line points to):
// "EGT 1 (flight-data engine 1 field 7)"; a field no instrument names, by its place alone.
std::string FrameFieldNamed(int32_t index, int32_t engines);

// Applies the split fields, then writes back the EPR targets and the autopilot flags.
void ApplyFrame(PanelState& s, const IntakeContext& ctx, FrameIntakeActions& actions);
// Both; false when there was no frame. A refused frame is reported once per shape and changes
// nothing; the tick goes on over the last good frame.
bool TakeFrame(std::string_view frame, PanelState& s, const IntakeContext& ctx,
               FrameIntakeActions& actions);

// The smoothing rule (near the end of the tick).
void SmoothValues(PanelState& s);

// Hectopascals per inch of mercury, for the altimeter setting in inches.
inline constexpr double kHpaPerInHg = 33.8639;

}  // namespace panel
