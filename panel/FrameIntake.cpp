#include "panel/FrameIntake.h"

#include <array>
#include <bitset>
#include <cmath>
#include <optional>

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
#include "simlink/SimDataFrame.h"

namespace panel {

// --- the actions' defaults: the program's services ------------------------------------------

void FrameIntakeActions::SetEngines(int16_t count, int16_t type) {
    FlightDataGlobals& g = FlightData();
    g.EngineCount = count;
    g.EngineType = type;
}
void FrameIntakeActions::WriteRadio(int16_t, int16_t, const std::string&) {}
void FrameIntakeActions::SwitchBacklighting(int16_t) {}
void FrameIntakeActions::FmsLnavCriteria(int16_t v) {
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
    return f ? f() : std::string();
}
void FrameIntakeActions::FmsSetMessageId(const std::string& id) {
    if (const auto& f = SKYREND_WIRED(panel::Svc().Fms.SetMessageId)) f(id);
}
void FrameIntakeActions::FmsPhaseOfFlight(int16_t phase) {
    if (const auto& f = SKYREND_WIRED(panel::Svc().Fms.PhaseOfFlightEnum)) f(phase);
}
void FrameIntakeActions::FmsDxToActiveWaypoint(const WaypointDistance& d) {
    if (const auto& f = SKYREND_WIRED(panel::Svc().Fms.DxToActiveWaypoint)) f(d.nm);
    // The FMS's trip counts with this distance only for the waypoint it was derived for.
    planning::FmsServices& fms = planning::Fms();
    fms.DxToActiveWaypoint = d.nm;
    fms.DxFrom = d.derived ? planning::DxSource::Position : planning::DxSource::Frame;
    fms.DxWaypointLat = d.waypointLat;
    fms.DxWaypointLon = d.waypointLon;
}
std::optional<WaypointDistance> FrameIntakeActions::DistanceToActiveWaypoint(double lat,
                                                                             double lon) {
    WaypointDistance d;
    d.derived = true;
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
void FrameIntakeActions::FieldRejected(const std::string& text) {
    ReportError("", text);
}
void FrameIntakeActions::FieldFitsAgain(const std::string& said) {
    ReportRecovered(said, said + "a value that fits again");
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
    c.FirstOfficer = shell::G().ClientSettings.ClientIdent == "F/O";
    c.IsMaster = IsMaster();
    c.BacklightAuto = BacklightAuto();
    return c;
}

// --- the split -------------------------------------------------------------------------------

namespace {

// The layout the link writes: "end" follows the 166 tail values behind the engine blocks.
constexpr int32_t kTailValues = 166;

int32_t EndIndex(int32_t engines) {
    return 45 + 34 * engines + kTailValues;
}

// Tail slot `slot` with `engines` engine blocks before the tail.
int32_t SlotIndex(int32_t slot, int32_t engines) {
    return slot + 34 * (engines - 1);
}

// A field's place in words: fixed fields and tail slots by their number, engine fields by
// engine and position.
std::string Describe(int32_t index, int32_t engines) {
    if (index <= 44) return "field " + std::to_string(index);
    if (index < 45 + 34 * engines) {
        const int32_t e = (index - 45) / 34 + 1;
        return "engine " + std::to_string(e) + " field " + std::to_string((index - 45) % 34 + 1);
    }
    return "field " + std::to_string(index - 34 * (engines - 1));
}

// A field as the pilot knows it, with where it is in the frame (what the log line points to):
// "EGT 1 (flight-data engine 1 field 7)"; a field no instrument names, by its place alone.
std::string Named(int32_t index, int32_t engines) {
    static const std::pair<int32_t, const char*> kFixed[] = {
        {3, "engine type"},
        {4, "latitude"},
        {5, "longitude"},
        {6, "altitude"},
        {7, "radio altitude"},
        {8, "variation"},
        {9, "on-ground flag"},
        {10, "pitch"},
        {11, "bank"},
        {12, "heading"},
        {13, "slip"},
        {14, "ground speed"},
        {15, "TAS"},
        {16, "IAS"},
        {17, "barber pole"},
        {18, "V/S"},
        {19, "turn rate"},
        {20, "NAV 1 glideslope flag"},
        {21, "NAV 1 TO/FROM"},
        {22, "NAV 1 deviation"},
        {23, "NAV 1 radial"},
        {24, "NAV 1 glideslope"},
        {25, "NAV 1 heading"},
        {26, "NAV 2 back course"},
        {27, "NAV 2 TO/FROM"},
        {28, "NAV 2 deviation"},
        {29, "NAV 2 radial"},
        {30, "outer marker"},
        {31, "middle marker"},
        {32, "inner marker"},
        {33, "DME 1"},
        {34, "DME 1 speed"},
        {35, "DME 2"},
        {36, "DME 2 speed"},
        {37, "ADF bearing"},
        {38, "left auxiliary tank"},
        {39, "right auxiliary tank"},
        {40, "left main tank"},
        {41, "right main tank"},
        {42, "centre tank"},
        {43, "fuel quantity"},
        {44, "fuel weight"}};
    static const char* const kEngine[26] = {
        nullptr,     "EPR",   "N1",      "N2",        "MAP",       "OIL P",   "OIL T",
        "EGT",       "FF",    "CHT",     "ITT",       "PROP RPM",  "TORQUE",  "OIL QTY",
        "VIB",       "HYD P", "HYD QTY", "FUEL P",    "CARB HEAT", "MAGNETO", "THROTTLE",
        "FUEL USED", "ROTOR", "MIXTURE", "GEN VOLTS", "GEN AMPS"};
    // The tail slots an instrument reads, by what the user reads them as.
    static const std::pair<int32_t, const char*> kTail[] = {
        {79, "COM 1"},
        {80, "NAV 1 frequency"},
        {81, "NAV 2 frequency"},
        {82, "ADF frequency"},
        {83, "transponder"},
        {84, "NAV 1 course"},
        {85, "NAV 2 course"},
        {86, "COM 2"},
        {87, "DME selector"},
        {88, "HSI source"},
        {89, "first officer's altimeter setting"},
        {90, "ADF card"},
        {91, "COM 1 standby"},
        {92, "COM 2 standby"},
        {93, "NAV 1 standby"},
        {94, "NAV 2 standby"},
        {99, "elevator"},
        {100, "aileron"},
        {101, "aileron trim"},
        {102, "rudder"},
        {103, "rudder trim"},
        {104, "flap lever"},
        {105, "spoilers"},
        {106, "magnetos"},
        {107, "magneto ident"},
        {108, "lights"},
        {109, "strobes"},
        {110, "gear lever"},
        {111, "tank selector"},
        {112, "parking brakes"},
        {113, "pitot heat"},
        {114, "carburettor heat"},
        {115, "TAT"},
        {116, "elevator trim"},
        {117, "altimeter setting"},
        {118, "simulator altimeter setting"},
        {119, "panel lights"},
        {120, "navigation lights"},
        {121, "OAT"},
        {122, "fuel temperature"},
        {123, "fuel selector 1"},
        {124, "fuel selector 2"},
        {125, "wind direction"},
        {126, "wind speed"},
        {127, "wind top altitude"},
        {128, "autopilot modes 1"},
        {129, "autopilot modes 2"},
        {130, "autopilot modes 3"},
        {131, "selected altitude"},
        {132, "selected heading"},
        {133, "selected course"},
        {134, "selected Mach"},
        {135, "selected speed"},
        {136, "selected V/S"},
        {137, "selected RPM"},
        {138, "Mach"},
        {139, "flaps left"},
        {140, "flaps right"},
        {141, "gear nose"},
        {142, "gear left"},
        {143, "gear right"},
        {144, "panel selection"},
        {145, "clock hours"},
        {146, "clock minutes"},
        {147, "clock seconds"},
        {148, "GMT"},
        {149, "flight director switch"},
        {150, "flight director pitch"},
        {151, "flight director bank"},
        {152, "gross weight"},
        {153, "gyro drift"},
        {154, "suction"},
        {155, "compass angle"},
        {156, "first officer's HSI source"},
        {157, "controls bar lamp 63"},
        {158, "controls bar lamp 62"},
        {159, "controls bar lamp 57"},
        {160, "annunciator slot 160"},
        {162, "decision height"},
        {163, "RMI pointer 1 selector"},
        {164, "first officer's RMI pointer 1 selector"},
        {165, "RMI pointer 2 selector"},
        {166, "first officer's RMI pointer 2 selector"},
        {167, "NAV 2 glideslope"},
        {168, "NAV 2 glideslope flag"},
        {172, "FMS LNAV criteria"},
        {173, "FMS crossing latitude"},
        {174, "FMS crossing longitude"},
        {176, "FMS phase of flight"},
        {177, "FMS distance to the active waypoint"},
        {178, "FMS course to the active waypoint"},
        {187, "minimums"},
        {189, "left EFIS VOR/ADF switch"},
        {190, "right EFIS VOR/ADF switch"},
        {191, "ND range"},
        {192, "EFIS analog switch"},
        {193, "ND mode"},
        {194, "EFIS switch 69"},
        {195, "EFIS switch 70"},
        {196, "ND airports"},
        {197, "EFIS switch 75"},
        {198, "EFIS switch 76"},
        {199, "EFIS switch 77"},
        {200, "ND stations"},
        {201, "ND waypoints"},
        {202, "EFIS switch 71"},
        {203, "ADF 2 frequency"},
        {204, "ADF 2 bearing"},
        {206, "GPS switch"},
        {207, "autobrake"},
        {208, "battery switch"},
        {209, "avionics switch"},
        {210, "autofeather"},
        {211, "propeller sync"},
        {212, "ASI pressure"},
        {213, "battery volts"},
        {214, "total load amps"},
        {215, "battery load"},
        {216, "main bus volts"},
        {217, "main bus amps"},
        {218, "avionics bus volts"},
        {219, "avionics bus amps"},
        {220, "hot battery bus volts"},
        {221, "hot battery bus amps"},
        {222, "battery bus volts"},
        {223, "battery bus amps"},
        {224, "ADF failure flag"},
        {225, "airspeed failure flag"},
        {226, "altimeter failure flag"},
        {227, "attitude failure flag"},
        {228, "COM 1 gate"},
        {229, "COM 2 gate"},
        {230, "compass failure flag"},
        {233, "fuel gauge failure flag"},
        {234, "heading indicator failure flag"},
        {235, "VOR 1 failure flag"},
        {236, "VOR 2 failure flag"},
        {238, "transponder gate"},
        {239, "turn coordinator failure flag"},
        {241, "V/S failure flag"},
        {244, "flap increment"}};
    const std::string place = "flight-data " + Describe(index, engines);
    const char* name = nullptr;
    std::string engine;
    if (index <= 44) {
        for (const auto& [i, n] : kFixed)
            if (i == index) name = n;
    } else if (index < 45 + 34 * engines) {
        const int32_t p = (index - 45) % 34 + 1;
        if (p <= 25) name = kEngine[p];
        engine = " " + std::to_string((index - 45) / 34 + 1);
    } else {
        const int32_t slot = index - 34 * (engines - 1);
        for (const auto& [i, n] : kTail)
            if (i == slot) name = n;
    }
    return name ? name + engine + " (" + place + ")" : place;
}

// The station idents (NAV 1, NAV 2, ADF, ADF 2) are the only tokens that may be empty: a
// receiver tuned to no station has none.
bool MayBeEmpty(int32_t index, int32_t engines) {
    for (int32_t slot : {96, 97, 98, 205})
        if (index == SlotIndex(slot, engines)) return true;
    return false;
}

// What is wrong with the shape of a frame of `count` tokens ("end" the last), or nothing.
std::string ShapeFault(const std::array<std::string_view, 513>& tokens, int32_t count,
                       int32_t engines) {
    // Named only for a frame that is wrong: a good one, every tick, builds no text.
    const auto frame = [engines] {
        return "a flight-data frame of " + std::to_string(engines) +
               (engines == 1 ? " engine" : " engines");
    };
    for (int32_t i = 3; i < count; ++i)
        if (tokens[static_cast<size_t>(i)].empty() && !MayBeEmpty(i, engines))
            return frame() + " has an empty token at " + Describe(i, engines);
    if (count != EndIndex(engines))
        return frame() + " ends at token " + std::to_string(count) + " instead of " +
               std::to_string(EndIndex(engines));
    return {};
}

}  // namespace

Split SplitFrame(std::string_view frame, PanelState& s, std::string* fault) {
    if (frame.empty()) return Split::NoFrame;
    // The length is a 16-bit count.
    if (frame.size() > 32767) vb::Raise(vb::err::Overflow);
    size_t pos = 0;
    // Tokens before the first "Data" are skipped; "Data" must be followed by a blank.
    for (;;) {
        size_t blank = frame.find(' ', pos);
        if (blank == std::string_view::npos)
            vb::Raise(vb::err::InvalidProcedureCall, "no Data in the flight-data frame");
        std::string_view head = frame.substr(pos, blank - pos);
        pos = blank + 1;
        if (head == "Data") break;
    }
    // The tokens are checked whole before any reaches FrameFields, so that a frame that is
    // refused leaves the last good one in place.
    std::array<std::string_view, 513> tokens;
    int32_t n = 2;
    for (;; ++n) {
        size_t blank = frame.find(' ', pos);
        // A frame without its "end" (or without the blank after it) ends here instead of
        // reading on for ever.
        if (blank == std::string_view::npos)
            vb::Raise(vb::err::InvalidProcedureCall, "no end in the flight-data frame");
        if (n > 512) vb::Raise(vb::err::SubscriptOutOfRange);
        tokens[static_cast<size_t>(n)] = frame.substr(pos, blank - pos);
        pos = blank + 1;
        if (tokens[static_cast<size_t>(n)] == "end") break;
    }
    // The engine count places the tail: without it the frame cannot be read.
    const int16_t engines = vb::CInt(tokens[2]);
    if (engines < 0) vb::Raise(vb::err::SubscriptOutOfRange);
    std::string wrong = ShapeFault(tokens, n, engines);
    if (!wrong.empty()) {
        if (fault) *fault = std::move(wrong);
        return Split::Refused;
    }
    auto& f = s.FrameFields;
    f[0] = "0";
    f[1] = "Data";
    for (int32_t i = 2; i <= n; ++i) {
        const std::string_view t = tokens[static_cast<size_t>(i)];
        f[static_cast<size_t>(i)].assign(t.data(), t.size());
    }
    return Split::Taken;
}

// --- field access ----------------------------------------------------------------------------

namespace {

constexpr double kDegToRad = 0.0174532930056254;

// The fields one frame refused (a field may be read more than once in a frame).
using Refused = std::bitset<PanelState::kFieldKeys>;

class Fields {
  public:
    Fields(PanelState& s, int16_t engines, FrameIntakeActions& actions, Refused& refusedNow)
        : s_(s),
          engines_(engines),
          tail_(34 * (static_cast<int32_t>(engines) - 1)),
          actions_(actions),
          refusedNow_(refusedNow) {}

    const std::string& At(int32_t index) const {
        if (index < 0 || index > 512) vb::Raise(vb::err::SubscriptOutOfRange);
        return s_.FrameFields[static_cast<size_t>(index)];
    }
    std::string& Mutable(int32_t index) {
        if (index < 0 || index > 512) vb::Raise(vb::err::SubscriptOutOfRange);
        return s_.FrameFields[static_cast<size_t>(index)];
    }
    // Tail slot s.
    int32_t Slot(int32_t slot) const { return slot + tail_; }
    // Whether frame index `index` has no reading now (its latest token was refused).
    bool Bad(int32_t index) const {
        const size_t key = Key(index);
        return key < PanelState::kFieldKeys && s_.FieldBad[key];
    }
    const std::string& T(int32_t slot) const { return At(Slot(slot)); }

    // The typed reads of frame index `index`.
    int16_t I(int32_t index) { return Read(index, [](std::string_view t) { return vb::CInt(t); }); }
    int32_t L(int32_t index) { return Read(index, [](std::string_view t) { return vb::CLng(t); }); }
    float S(int32_t index) { return Read(index, [](std::string_view t) { return vb::CSng(t); }); }
    double D(int32_t index) { return Read(index, [](std::string_view t) { return vb::CDbl(t); }); }
    int16_t Flag(int32_t index) {
        return Read(index, [](std::string_view t) -> int16_t { return vb::CBool(t) ? -1 : 0; });
    }
    static std::string Text(const std::string& t, size_t k) {
        std::string out = t.substr(0, k);
        out.resize(k, ' ');
        return out;
    }

    // One field through its conversion. A token that does not fit (too large for its type, not
    // a number, empty) is reported once and replaced, in FrameFields too, by the last token of
    // the same field that did fit: the field keeps its value and the rest of the frame applies.
    template <class Convert>
    auto Read(int32_t index, Convert convert) -> decltype(convert(std::string_view())) {
        const std::string& token = At(index);
        const size_t key = Key(index);
        if (key >= PanelState::kFieldKeys) return convert(token);
        try {
            auto value = convert(token);
            s_.LastGoodTokens[key] = token;
            if (!refusedNow_[key]) s_.FieldGood[key] = true;
            // Good again (the frame's own token, not the last good one put in for a token this
            // frame refused): the next bad spell is said again.
            if (!refusedNow_[key] && s_.FieldBad[key]) {
                s_.FieldBad[key] = false;
                if (s_.FieldReported[key]) actions_.FieldFitsAgain(Said(index));
                s_.FieldReported[key] = false;
            }
            return value;
        } catch (const vb::Error&) {
            Reject(index, key);
        }
        try {
            return convert(At(index));
        } catch (const vb::Error&) {
            // The last good token was taken by another conversion of the same field.
            return decltype(convert(std::string_view())){};
        }
    }

    // Runs a value derived from several fields: one that does not fit its type keeps the value
    // it had, as a field does, and is reported once, named by what the user reads it as.
    template <class F>
    void Derive(const char* what, F&& statement) {
        try {
            statement();
        } catch (const vb::Error&) {
            if (s_.ReportedOnce.insert(what).second)
                actions_.FieldRejected(std::string("Skyrend data: ") + what +
                                       " does not fit; it keeps its last value");
        }
    }

  private:
    // A field's place independent of the engine count: fixed and engine fields by their index
    // as with four engines, tail slots after them.
    size_t Key(int32_t index) const { return FrameFieldKey(index, engines_); }
    // How what is said of a refused field begins.
    std::string Said(int32_t index) const {
        return "Skyrend data: " + Named(index, engines_) + " reads ";
    }
    void Reject(int32_t index, size_t key) {
        std::string& token = Mutable(index);
        s_.FieldBad[key] = true;
        refusedNow_[key] = true;
        if (!s_.FieldReported[key]) {
            s_.FieldReported[key] = true;
            actions_.FieldRejected(Said(index) + "\"" + token +
                                   "\", which does not fit: no reading until one does");
        }
        token = s_.LastGoodTokens[key];
    }

    PanelState& s_;
    int16_t engines_;
    int32_t tail_;
    FrameIntakeActions& actions_;
    Refused& refusedNow_;
};

std::string SingleText(float v) {
    return vb::CStr(v);
}

void ApplyFixed(PanelState& s, Fields& f, FrameIntakeActions& actions, int16_t& engines) {
    // The engine count places the tail: without it the frame cannot be read.
    engines = vb::CInt(std::string_view(f.At(2)));
    if (engines < 0) vb::Raise(vb::err::SubscriptOutOfRange);
    int16_t type = f.I(3);
    s.EngineType = type;
    actions.SetEngines(engines, type);
    s.MapLatValue = f.D(4);
    s.MapLonValue = f.D(5);
    s.FrameAltitude = f.S(6);
    s.CurrentGAltValue = f.L(7);
    s.MagVariation = f.S(8);
    s.OnGround = f.I(9);
    s.CurrentPitch = f.S(10);
    s.CurrentBank = f.S(11);
    s.CurrentHeading = f.S(12);
    s.CurrentBall = f.S(13);
    s.CurrentGSValue = f.I(14);
    s.CurrentTAS = f.S(15);
    s.CurrentIAS = f.S(16);
    s.BarberPole = f.S(17);
    s.CurrentVS = f.S(18);
    s.TurnRate = f.S(19);
    NavRadio& nav1 = s.NavRadios[1];
    NavRadio& nav2 = s.NavRadios[2];
    nav1.GlideslopeActive = f.I(20);
    // A TO/FROM without a reading is no signal, on every display that reads it.
    nav1.ToFrom = f.I(21);
    if (f.Bad(21)) nav1.ToFrom = 0;
    nav1.Needle = f.I(22);
    nav1.Radial = f.I(23);
    nav1.GlideslopeNeedle = f.I(24);
    nav1.Heading = f.S(25);
    nav2.BackCourseFlags = f.I(26);
    nav2.ToFrom = f.I(27);
    if (f.Bad(27)) nav2.ToFrom = 0;
    nav2.Needle = f.I(28);
    nav2.Radial = f.I(29);
    nav1.OuterMarker = f.I(30);
    nav1.MiddleMarker = f.I(31);
    nav1.InnerMarker = f.I(32);
    nav1.Dme = f.S(33);
    s.Dme1Speed = f.Read(34, [](std::string_view t) { return vb::CSng(vb::CDbl(t) + 0.0001); });
    nav2.Dme = f.S(35);
    s.Dme2Speed = f.Read(36, [](std::string_view t) { return vb::CSng(vb::CDbl(t) + 0.0001); });
    s.AdfBearing = f.S(37);
    s.FuelAuxLeft = f.S(38);
    s.FuelAuxRight = f.S(39);
    s.FuelMainLeft = f.S(40);
    s.FuelMainRight = f.S(41);
    s.FuelCenter = f.S(42);
    s.FuelOnBoard = f.S(43);
    s.FrameWeight = f.S(44);
}

void ApplyEngines(PanelState& s, Fields& f, int16_t engines) {
    for (int32_t e = 1; e <= engines; ++e) {
        // Room for four engines: the fifth fails the tick.
        if (e > 4) vb::Raise(vb::err::SubscriptOutOfRange);
        const int32_t b = SimDataFrame::EngineFieldIndex(e, 1) - 1;  // position p is at b + p
        auto S = [&](int p) { return f.S(b + p); };
        auto I = [&](int p) { return f.I(b + p); };
        s.EngEPR[e] = S(1);
        s.EngRPM1[e] = S(2);
        s.EngRPM2[e] = S(3);
        s.EngManifold[e] = S(4);
        s.EngOilPressure[e] = S(5);
        s.EngOilTemp[e] = S(6);
        s.EngEGT[e] = S(7);
        s.EngFuelFlow[e] = S(8);
        s.EngCHT[e] = S(9);
        s.EngITT[e] = S(10);
        s.EngPropRPM[e] = S(11);
        s.EngTorque[e] = S(12);
        s.EngOilQuantity[e] = S(13);
        s.EngVibration[e] = S(14);
        s.EngHydPressure[e] = S(15);
        s.EngHydQuantity[e] = S(16);
        s.EngFuelPressure[e] = S(17);
        s.EngCarbHeat[e] = I(18);
        s.EngMagneto[e] = I(19);
        s.EngThrottle[e] = I(20);
        s.EngFuelUsed[e] = S(21);
        s.EngRotor[e] = S(22);
        s.EngMixture[e] = I(23);
        s.EngGenVolts[e] = S(24);
        s.EngGenAmps[e] = S(25);
        if (const auto& target = Svc().Engine.GetEPRTarget)
            f.Mutable(SimDataFrame::EngineFieldIndex(e, 34)) =
                SingleText(target(static_cast<int16_t>(e - 1)));
    }
}

// A gate is the status text of the last frame; one that is no number keeps the radio shut.
bool GateOpen(const std::string& gate) {
    std::optional<double> v = vb::TryCDbl(gate);
    return v && *v == 0;
}

// The radio display rule: the active values (and their stores) and the standby values.
void RadioActive(PanelState& s, Fields& f, FrameIntakeActions& a, int32_t slot, size_t memory,
                 float& store, int16_t display, int16_t combined, const std::string* gate) {
    const float value = f.S(f.Slot(slot));
    // A frequency without a reading shows none: the head does not keep the last one.
    const bool bad = f.Bad(f.Slot(slot));
    const std::string& token = bad ? std::string(kNoReading) : f.T(slot);
    if (!bad && token == SingleText(s.RadioMemory[memory])) return;
    if (gate && !GateOpen(*gate)) return;
    a.WriteRadio(display, 0, token);
    if (combined >= 0) a.WriteRadio(5, combined, token);
    if (!bad) store = value;
}

void RadioStandby(PanelState& s, Fields& f, FrameIntakeActions& a, int32_t slot, size_t memory,
                  int16_t display) {
    if (f.S(f.Slot(slot)) != s.RadioMemory[memory] || f.Bad(f.Slot(slot)))
        a.WriteRadio(display, 1, f.Bad(f.Slot(slot)) ? std::string(kNoReading) : f.T(slot));
}

// The mode words' flags. A word without a reading lights no mode: it decodes as one never
// good does, so no lamp or annunciation says a mode the simulator did not send.
void DecodeFlags(PanelState& s, const Fields& f) {
    auto bit = [](int16_t word, int b) { return static_cast<int16_t>((word >> b) & 1); };
    auto word = [&](int32_t slot, int16_t w) { return f.Bad(f.Slot(slot)) ? int16_t{0} : w; };
    const int16_t w1 = word(128, s.ParamSet1), w2 = word(129, s.ParamSet2),
                  w3 = word(130, s.ParamSet3);
    s.McpSpd = bit(w1, 0);
    s.McpAltHld = bit(w1, 1);
    s.McpGsHld = bit(w1, 2);
    s.McpAttHld = bit(w1, 3);
    s.McpBcHld = bit(w1, 4);
    s.McpHdgHld = bit(w1, 5);
    s.McpLocHld = bit(w1, 6);
    s.McpAtSpd = bit(w1, 7);
    s.McpApDiscon = bit(w2, 0);
    s.McpCmdLA = bit(w2, 1);
    s.McpCwsL = bit(w2, 2);
    s.McpCmdRB = bit(w2, 3);
    s.McpVorLoc = bit(w2, 4);
    s.McpVs = bit(w2, 5);
    s.McpN1 = bit(w2, 6);
    s.McpCwsR = bit(w2, 7);
    s.McpAt = bit(w3, 0);
    s.McpToga = bit(w3, 1);
    s.McpYawDamper = bit(w3, 2);
    s.McpCo = bit(w3, 3);
    s.McpLnav = bit(w3, 4);
    s.McpVnav = bit(w3, 5);
    s.McpLvlChg = bit(w3, 6);
    s.McpApp = bit(w3, 7);
}

void WriteBackFlags(const PanelState& s, Fields& f) {
    const int16_t flags[26] = {
        s.McpSpd,       s.McpAltHld,     s.McpGsHld,    s.McpAttHld, s.McpBcHld, s.McpHdgHld,
        s.McpLocHld,    s.McpAtSpd,      s.McpApDiscon, s.McpCmdLA,  s.McpCwsL,  s.McpCmdRB,
        s.McpVorLoc,    s.McpVs,         s.McpN1,       s.McpCwsR,   s.McpAt,    s.McpToga,
        s.McpYawDamper, s.McpMachHld,    s.McpCo,       s.McpLnav,   s.McpVnav,  s.McpLvlChg,
        s.McpApp,       s.McpWingLeveler};
    for (int32_t i = 0; i < 26; ++i) f.Mutable(f.Slot(245 + i)) = flags[i] != 0 ? "1" : "0";
}

void ApplyTail(PanelState& s, Fields& f, const IntakeContext& ctx, FrameIntakeActions& a) {
    auto T = [&](int32_t slot) -> const std::string& { return f.T(slot); };
    auto I = [&](int32_t slot) { return f.I(f.Slot(slot)); };
    auto L = [&](int32_t slot) { return f.L(f.Slot(slot)); };
    auto S = [&](int32_t slot) { return f.S(f.Slot(slot)); };
    auto Flag = [&](int32_t slot) { return f.Flag(f.Slot(slot)); };

    // Radios, with the radio display rule; the gates are the status texts of the last frame.
    RadioActive(s, f, a, 79, 0, s.Com1Freq, 0, 0, &s.StatusTexts[5]);
    RadioActive(s, f, a, 80, 1, s.Nav1Freq, 1, 1, nullptr);
    RadioActive(s, f, a, 81, 2, s.Nav2Freq, 2, 2, nullptr);
    RadioActive(s, f, a, 82, 3, s.Adf1Freq, 3, 3, nullptr);
    RadioActive(s, f, a, 83, 4, s.XpdrCode, 4, 4, &s.StatusTexts[13]);
    s.NavRadios[1].SelectedCourse = I(84);
    s.NavRadios[2].SelectedCourse = I(85);
    RadioActive(s, f, a, 86, 8, s.Com2Freq, 8, -1, &s.StatusTexts[6]);
    s.DmeStatus = I(87);
    s.HsiSource = I(88);
    s.FoBaroValue = S(89);
    s.AdfCard = S(90);
    RadioStandby(s, f, a, 91, 9, 0);
    RadioStandby(s, f, a, 92, 17, 8);
    RadioStandby(s, f, a, 93, 10, 1);
    RadioStandby(s, f, a, 94, 11, 2);
    s.Nav1Ident = Fields::Text(T(96), 5);
    s.Nav2Ident = Fields::Text(T(97), 5);
    s.AdfIdent = Fields::Text(T(98), 3);
    s.Elevator = L(99);
    s.Aileron = L(100);
    s.AileronTrim = L(101);
    s.Rudder = L(102);
    s.RudderTrim = L(103);
    s.FlapLever = I(104);
    s.Spoilers = I(105);
    s.Magnetos = I(106);
    s.MagnetoSwitch = s.Magnetos;
    s.MagnetoId = I(107);
    s.Lights = I(108);
    s.Strobes = I(109);
    s.GearLever = I(110);
    s.TankSelector = I(111);
    s.ParkingBrakes = I(112);
    s.PitotHeat = I(113);
    s.CarbHeat = I(114);
    const float tat = S(115);
    f.Derive("the total air temperature of flight-data field 115",
             [&] { s.CurrentTAT = modClient::RoundToDecimals(tat, 0); });
    s.ElevatorTrim = S(116);
    s.EfisBaroValue = S(117);
    s.SimBaroSetting = S(118);

    // First-officer rule (altimeter), then the altitude rule.
    if (ctx.FirstOfficer) s.EfisBaroValue = s.FoBaroValue;
    s.AltimeterSettingSlot = ctx.FirstOfficer ? 89 : 117;
    long double corrected =
        static_cast<long double>(s.FrameAltitude) -
        (static_cast<long double>(s.SimBaroSetting) - static_cast<long double>(s.EfisBaroValue)) *
            29.55L;
    f.Derive("the altitude corrected by flight-data fields 6, 117 and 118",
             [&] { s.CurrentAlt = vb::CSng(static_cast<double>(corrected)); });
    f.Mutable(6) = SingleText(s.CurrentAlt);
    f.Derive("the altimeter setting in inches of flight-data field 117", [&] {
        s.EfisBaroInches = modClient::RoundToDecimals(
            static_cast<float>(static_cast<double>(s.EfisBaroValue) / kHpaPerInHg), 2);
    });

    // Lighting rule.
    s.PanelLight = ctx.BacklightAuto > 0 ? s.Lights : I(119);
    if (s.PanelLight != s.PanelLightApplied) {
        a.SwitchBacklighting(s.PanelLight);
        s.PanelLightApplied = s.PanelLight;
    }

    s.NavLights = I(120);
    const float oat = S(121);
    f.Derive("the outside air temperature of flight-data field 121",
             [&] { s.CurrentOAT = modClient::RoundToDecimals(oat, 0); });
    s.FuelTemperature = S(122);
    s.FuelSelector[1] = I(123);
    s.FuelSelector[2] = I(124);
    s.WindDirection = S(125);
    s.WindSpeed = S(126);
    s.WindTopAltitude = L(127);
    // Wind rule: below the wind's top the direction is magnetic.
    if (static_cast<double>(s.CurrentAlt) < static_cast<double>(s.WindTopAltitude))
        s.WindDirection = s.WindDirection + s.MagVariation;

    s.ParamSet1 = I(128);
    s.ParamSet2 = I(129);
    s.ParamSet3 = I(130);
    DecodeFlags(s, f);

    s.McpAlt = S(131);
    s.McpHeading = S(132);
    s.McpCourse = S(133);
    s.McpMach = S(134);
    s.McpSpeed = S(135);
    s.McpVSpeed = S(136);
    s.McpRpm = S(137);
    s.CurrentMach = S(138);
    s.FlapsLeft = I(139);
    s.FlapsRight = I(140);
    s.GearNose = S(141);
    s.GearLeft = S(142);
    s.GearRight = S(143);
    // Gear rule.
    float sum = s.GearNose + s.GearLeft + s.GearRight;
    s.GearDown = sum == 49149.0f;
    s.GearInTransit = sum < 49149.0f && (s.GearNose > 0 || s.GearLeft > 0 || s.GearRight > 0);

    s.PanelSwap = I(144);
    // Clock rule.
    s.ClockHours = S(145) + S(146) / 60.0f;
    s.ClockMinutes = I(146);
    s.ClockSeconds = I(147);
    a.SetClock(s.ClockHours, s.ClockMinutes, s.ClockSeconds);
    s.GMT = S(148);

    // Flight-director rule.
    // The switch is read as the Integer it is stored in first, so that a value beyond it is
    // kept out of the rule as well.
    const int16_t fdSwitch = I(149);
    double fd = f.D(f.Slot(149));
    if (fd != 0) {
        s.FdPitch = S(150);
        s.FdBank = S(151);
    } else if (fd != s.FdSwitch) {
        s.FdPitch = 100;
        s.FdBankSmooth = 0;
    }
    s.FdSwitch = fdSwitch;

    s.GrossWeight = S(152);
    s.GyroChart = S(153);
    s.Suction = S(154);
    s.CompassAngle = f.Read(f.Slot(155),
                            [](std::string_view t) { return vb::CSng(vb::CDbl(t) * kDegToRad); });
    // The first officer's HSI source is a number; on the captain's side it is only kept.
    const int16_t foHsiSource = ctx.FirstOfficer ? I(156) : int16_t{0};
    s.FoHsiSource = T(156);
    for (int32_t i = 0; i < 4; ++i) s.Slot157To160[static_cast<size_t>(i)] = I(157 + i);
    s.DecisionHeight = L(162);
    s.RmiSelect1 = I(163);
    s.FoRmiSelect1 = I(164);
    s.RmiSelect2 = I(165);
    s.FoRmiSelect2 = I(166);
    s.NavRadios[2].GlideslopeNeedle = I(167);
    s.NavRadios[2].GlideslopeActive = I(168);
    // First-officer rule (HSI source and bearing pointers).
    s.HsiSourceSlot = ctx.FirstOfficer ? 156 : 88;
    if (ctx.FirstOfficer) {
        s.HsiSource = foHsiSource;
        s.RmiSelect1 = s.FoRmiSelect1;
        s.RmiSelect2 = s.FoRmiSelect2;
    }

    // FMS feed.
    a.FmsLnavCriteria(I(172));
    a.FmsCrossingLat(S(173));
    a.FmsCrossingLon(S(174));
    if (s.NavModeFMS) {
        const std::string& id = T(175);
        if (a.FmsMessageId() != id && id != "0") a.FmsSetMessageId(id);
    }
    a.FmsPhaseOfFlight(I(176));
    // A link without an FMS fills the FMS block with its placeholder "0", which is no
    // distance: the distance is derived here, once per frame, from the aircraft's position to
    // the active waypoint, so that the ND, its time of arrival and the FMS's trip read one
    // value. Without a position that ever was good there is nothing to derive it from.
    // The placeholder is read as the number it is too, so that a bad spell of the field ends
    // with it.
    const float dx = S(177);
    if (T(177) == "0") {
        if (s.HasReading(4) && s.HasReading(5))
            if (const auto d = a.DistanceToActiveWaypoint(s.MapLatValue, s.MapLonValue))
                a.FmsDxToActiveWaypoint(*d);
    } else if (s.HasSlotReading(177)) {
        a.FmsDxToActiveWaypoint({dx});
    }
    a.FmsCrsToActiveWaypoint(S(178));

    s.FmaThrustMode = T(179);
    s.FmaRollMode = T(180);
    s.FmaPitchMode = T(181);
    s.FmaRollArmed = T(182);
    s.FmaPitchArmed = T(183);
    s.FmaCwsRoll = T(184);
    s.FmaCwsPitch = T(185);
    s.FmaAutopilotMode = T(186);
    s.EfisMinsValue = S(187);
    s.FrameActiveWaypoint = T(188);
    s.EfisNavSwitchL = I(189);
    s.EfisNavSwitchR = I(190);
    // The range and the map options are the simulator's EFIS selections where it has an EFIS
    // control panel, and the link's fixed start values where it has none: a value is taken when
    // the frame's changes, so the panel's own keys hold in between.
    auto selection = [](int16_t frame, std::optional<int16_t>& last, int16_t& value) {
        if (last == frame) return;
        last = frame;
        value = frame;
    };
    selection(I(191), s.FrameEfis.NdRange, s.NdRange);
    s.EfisAnalog106 = I(192);
    // The navigation display follows the frame on a panel that is not the master. A mode the
    // display has no page for is kept, never switched to.
    if (!ctx.IsMaster) {
        int16_t mode = I(193);
        if (mode != s.NdMode) {
            s.NdMode = mode;
            if (mode >= 1 && mode <= 7) a.SwitchMode(vb::CStr(mode));
        }
    }
    s.EfisSwitch69 = I(194);
    s.EfisSwitch70 = I(195);
    selection(Flag(196), s.FrameEfis.ShowAirports, s.ShowAirports);
    s.EfisSwitch75 = Flag(197);
    s.EfisSwitch76 = Flag(198);
    s.EfisSwitch77 = Flag(199);
    selection(Flag(200), s.FrameEfis.ShowStations, s.ShowStations);
    selection(Flag(201), s.FrameEfis.ShowWaypoints, s.ShowWaypoints);
    s.EfisSwitch71 = Flag(202);
    s.Adf2Freq = S(203);
    s.Adf2Bearing = S(204);
    s.Adf2Ident = Fields::Text(T(205), 3);
    s.GpsSwitch = I(206);
    s.Autobrake = I(207);
    // Panel power rule. A battery switch without a reading leaves the power as it is (the
    // load's, or the last the switch gave): no reading is no switch turned off.
    const int16_t power = I(208);
    if (f.Bad(f.Slot(208))) {
    } else if (s.Setup.BlackCockpit <= 0) {
        s.BatterySwitch = power;
    } else {
        if (power != s.BatterySwitch) {
            s.BatterySwitch = power;
            a.PanelPowerChanged(power);
        }
    }
    s.AvionicsSwitch = I(209);
    s.Autofeather = I(210);
    s.PropSync = I(211);
    s.AsiPressure = S(212);
    s.BatteryVoltage = S(213);
    s.TotalLoadAmps = S(214);
    s.BatteryLoad = S(215);
    s.MainBusVoltage = S(216);
    s.MainBusAmps = S(217);
    s.AvionicsBusVoltage = S(218);
    s.AvionicsBusAmps = S(219);
    s.HotBatteryBusVoltage = S(220);
    s.HotBatteryBusAmps = S(221);
    s.BatteryBusVoltage = S(222);
    s.BatteryBusAmps = S(223);
    static const std::pair<int32_t, size_t> kStatus[] = {
        {224, 1},  {225, 2},  {226, 3},  {227, 4},  {228, 5},  {229, 6},  {230, 7},
        {233, 10}, {234, 11}, {235, 14}, {236, 15}, {238, 13}, {239, 17}, {241, 12}};
    // A flag is a number: one that is none is refused as any field is (said once per spell,
    // by instrument), and the flag keeps its last good text; the instrument it gates goes on.
    for (const auto& [slot, index] : kStatus) {
        f.D(f.Slot(slot));
        s.StatusTexts[index] = T(slot);
    }
    // Flap layout rule.
    const int16_t increment = I(244);
    if (vb::CStr(FlapIncrement()) != T(244)) {
        FlapIncrement() = increment;
        a.FlapIncrementChanged();
    }
}

}  // namespace

void ApplyFrame(PanelState& s, const IntakeContext& ctx, FrameIntakeActions& actions) {
    int16_t engines = 0;
    Refused refused;
    {
        Fields fixed(s, 1, actions, refused);
        ApplyFixed(s, fixed, actions, engines);
    }
    Fields f(s, engines, actions, refused);
    ApplyEngines(s, f, engines);
    s.FrameEngines = engines;
    ApplyTail(s, f, ctx, actions);
    WriteBackFlags(s, f);
}

bool TakeFrame(std::string_view frame, PanelState& s, const IntakeContext& ctx,
               FrameIntakeActions& actions) {
    std::string fault;
    switch (SplitFrame(frame, s, &fault)) {
        case Split::NoFrame:
            return false;
        case Split::Refused:
            if (s.ReportedOnce.insert(fault).second)
                actions.FrameRefused("Skyrend data: " + fault +
                                     "; it is not taken, the panel keeps the last good frame");
            return true;
        case Split::Taken:
            ++s.FramesApplied;
            ApplyFrame(s, ctx, actions);
            return true;
    }
    return true;
}

void SmoothValues(PanelState& s) {
    s.BallDeflection = (s.CurrentBall + 1) / 7;
    if (s.BallDeflection > 18) s.BallDeflection = 18;
    if (s.BallDeflection < -18) s.BallDeflection = -18;
    s.SmoothAlt = s.SmoothAlt + (s.CurrentAlt - s.SmoothAlt) * 0.5f;
    s.SmoothIAS = s.SmoothIAS + (s.CurrentIAS - s.SmoothIAS) * 0.5f;
    s.FdPitchSmooth = s.FdPitchSmooth + (s.FdPitch - s.FdPitchSmooth) * s.SlowSmoothing;
    s.FdBankSmooth = s.FdBankSmooth + (s.FdBank - s.FdBankSmooth) * s.SlowSmoothing;
    if (std::fabs(s.CurrentHeading - s.SmoothHeading) > 180) s.SmoothHeading = s.CurrentHeading;
    s.SmoothHeading = s.SmoothHeading + (s.CurrentHeading - s.SmoothHeading) * s.SlowSmoothing;
    if (s.SmoothHeading < 0) s.SmoothHeading += 360;
    s.SmoothPitch = s.SmoothPitch + (s.CurrentPitch - s.SmoothPitch) * s.FastSmoothing;
    if (std::fabs(s.CurrentBank - s.SmoothBank) > 180) s.SmoothBank = s.CurrentBank;
    s.SmoothBank = s.SmoothBank + (s.CurrentBank - s.SmoothBank) * s.FastSmoothing;
}

}  // namespace panel
