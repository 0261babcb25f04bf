// The split of a flight-data frame into the panel's fields: the shape checks that refuse a frame
// before any of it is taken, and the names the log gives a field.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "panel/FrameIntake.h"
#include "panel/PanelState.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "simlink/SimDataFrame.h"

namespace panel {

namespace {

// The layout the link writes: "end" follows the 166 tail values behind the engine blocks.
constexpr int32_t kTailValues = 166;

int32_t EndIndex(int32_t engines) {
    return SimDataFrame::TailFieldIndex(SimDataFrame::kFirstTailSlot, engines) + kTailValues;
}

// Tail slot `slot` with `engines` engine blocks before the tail.
int32_t SlotIndex(int32_t slot, int32_t engines) {
    return SimDataFrame::TailFieldIndex(slot, engines);
}

// A field's place in words: fixed fields and tail slots by their number, engine fields by
// engine and position.
std::string Describe(int32_t index, int32_t engines) {
    if (index <= 44) return "field " + std::to_string(index);
    if (SimDataFrame::InEngineBlocks(index, engines)) {
        const SimDataFrame::EngineField at = SimDataFrame::EngineFieldAt(index);
        return "engine " + std::to_string(at.engine) + " field " + std::to_string(at.position);
    }
    return "field " + std::to_string(SimDataFrame::TailSlot(index, engines));
}

// The names the fault lines give the fields: fixed fields by number, engine fields by position,
// tail slots by slot.
const std::pair<int32_t, const char*> kFixed[] = {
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
const char* const kEngine[26] = {
    nullptr,     "EPR",   "N1",      "N2",        "MAP",       "OIL P",   "OIL T",
    "EGT",       "FF",    "CHT",     "ITT",       "PROP RPM",  "TORQUE",  "OIL QTY",
    "VIB",       "HYD P", "HYD QTY", "FUEL P",    "CARB HEAT", "MAGNETO", "THROTTLE",
    "FUEL USED", "ROTOR", "MIXTURE", "GEN VOLTS", "GEN AMPS"};
// The tail slots an instrument reads, by what the user reads them as.
const std::pair<int32_t, const char*> kTail[] = {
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
}  // namespace

std::string FrameFieldNamed(int32_t index, int32_t engines) {
    const std::string place = "flight-data " + Describe(index, engines);
    const char* name = nullptr;
    std::string engine;
    if (index <= 44) {
        for (const auto& [i, n] : kFixed)
            if (i == index) name = n;
    } else if (SimDataFrame::InEngineBlocks(index, engines)) {
        const SimDataFrame::EngineField at = SimDataFrame::EngineFieldAt(index);
        if (at.position <= 25) name = kEngine[at.position];
        engine = " " + std::to_string(at.engine);
    } else {
        const int32_t slot = SimDataFrame::TailSlot(index, engines);
        for (const auto& [i, n] : kTail)
            if (i == slot) name = n;
    }
    return name ? name + engine + " (" + place + ")" : place;
}

namespace {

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

}  // namespace panel
