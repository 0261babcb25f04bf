/*
 * Turns the frame's texts into numbers and failure flags, and writes numbers and captions to gauge
 * elements. Reads go through one range-checked accessor, and flag tests share one lookup that
 * treats a missing reading as its own case. Element writes rely on a selection held by the gauge,
 * so the ID call must precede the value call. Drawing passes through a single replaceable hook,
 * shared by all gauges.
 */
#include "displays/instruments/InstrumentCommon.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "gaugelib/UserVistrel.h"
#include "panel/PanelState.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/SimDataFrame.h"

namespace instruments {

// Index 512 is itself valid. The check precedes the cast, which would turn a negative index into a
// huge one.
const std::string& FieldText(const panel::PanelState& s, int32_t index) {
    if (index < 0 || index > 512)
        vb::Raise(vb::err::SubscriptOutOfRange,
                  "frame field " + std::to_string(index) + " is outside 0 to 512");
    return s.FrameFields[static_cast<size_t>(index)];
}

double FieldDouble(const panel::PanelState& s, int32_t index) {
    return vb::CDbl(std::string_view(FieldText(s, index)));
}

float FieldSingle(const panel::PanelState& s, int32_t index) {
    return vb::CSng(std::string_view(FieldText(s, index)));
}

// The same slot lands on a different index when the engine count changes, so the result should not
// be kept across frames.
int32_t TailIndex(const panel::PanelState& s, int32_t slot) {
    return SimDataFrame::TailFieldIndex(slot, s.FrameEngines);
}

int32_t ParameterIndex(const std::string& parameter) {
    return vb::CLng(std::string_view(parameter));
}

namespace {

// Where the frame intake keeps each failure flag's text (its tail slots 224 to 241).
size_t FlagEntry(int32_t slot) {
    // Entries do not follow slot order (235 is at 14, 238 at 13), so the pairs must be listed.
    // Slots absent here, such as 231 or 237, raise an error.
    static constexpr std::pair<int32_t, size_t> kEntries[] = {
        {224, 1},  {225, 2},  {226, 3},  {227, 4},  {228, 5},  {229, 6},  {230, 7},
        {233, 10}, {234, 11}, {235, 14}, {236, 15}, {238, 13}, {239, 17}, {241, 12}};
    for (const auto& [s, e] : kEntries)
        if (s == slot) return e;
    vb::Raise(vb::err::SubscriptOutOfRange, "no failure flag at slot " + std::to_string(slot));
}

// A flag without a reading says nothing of its instrument: the instrument goes on with its own
// values (each shows its own reading), as with a flag never good.
std::optional<double> FlagValue(const panel::PanelState& s, int32_t slot) {
    // The entry is looked up before the reading test, so an unlisted slot raises even when it has
    // no reading.
    const std::string& text = s.StatusTexts[FlagEntry(slot)];
    if (!s.SlotHasReading(slot)) return std::nullopt;
    return vb::TryCDbl(text);
}

}  // namespace

// No value counts as zero here but not as one in FlagReadsOne, so a missing flag passes the gate
// in DriveGauge.
bool FlagReadsZero(const panel::PanelState& s, int32_t slot) {
    const std::optional<double> v = FlagValue(s, slot);
    return !v || *v == 0;
}

bool FlagReadsOne(const panel::PanelState& s, int32_t slot) {
    const std::optional<double> v = FlagValue(s, slot);
    return v && *v == 1;
}

int16_t SimulatorVersion() {
    return FlightData().SimVersionCode;
}

std::string Text(float v) {
    return vb::CStr(v);
}
std::string Text(double v) {
    return vb::CStr(v);
}
std::string Text(int32_t v) {
    return vb::CStr(v);
}

// Works on decimal digits: 0.59 prints as 5.900000e-01, giving digits 5900000, e = -1, shift = -5,
// and 5900000 / 100000 = 59 hundredths. Infinities and NaN are returned unchanged.
float TruncateToHundredths(float v) {
    if (!std::isfinite(v)) return v;
    // Seven significant digits are what a Single holds: d0.d1...d6 x 10^e.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(v));
    const bool negative = buf[0] == '-';
    const char* p = buf + (negative ? 1 : 0);
    long long digits = 0;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits = digits * 10 + (*p - '0');
    const int e = *p == 'e' ? std::atoi(p + 1) : 0;
    // Hundredths = digits x 10^(e - 6 + 2).
    const int shift = e - 4;
    long long hundredths;
    if (shift >= 0) {
        // This limit also keeps the product in range: seven digits times 10^10 stays below 10^17,
        // which fits a long long.
        if (shift > 10) return v;  // a whole number far beyond its hundredths
        hundredths = digits;
        for (int i = 0; i < shift; ++i) hundredths *= 10;
    } else {
        long long div = 1;
        // Capping the divisor avoids overflow for tiny values; digits has at most seven figures,
        // so the quotient is already 0 by then.
        for (int i = 0; i < -shift && div < 100000000000LL; ++i) div *= 10;
        hundredths = digits / div;
        // Division drops the remainder toward zero, so a negative value with a remainder goes one
        // further: -0.125 gives 12, then 13, and returns -0.13.
        if (negative && hundredths * div != digits) ++hundredths;  // toward minus infinity
    }
    if (negative) hundredths = -hundredths;
    return static_cast<float>(static_cast<double>(hundredths) / 100.0);
}

namespace {
RenderFunction& Hook() {
    // Built on first use, so a hook can be set at any point of start-up.
    static RenderFunction hook;
    return hook;
}
}  // namespace

// Errors thrown by a hook are not caught here, and Render's other errors pass on to the caller's
// trap.
void RenderGauge(UserVistrel& gauge) {
    if (Hook()) {
        Hook()(gauge);
        return;
    }
    try {
        gauge.Render();
    } catch (const vb::Error& e) {
        // No device: the gauge's set-up failed and reported it; the gauge stays blank.
        if (e.Number() != vb::err::ObjectVariableNotSet) throw;
    }
}

void SetRenderHook(RenderFunction hook) {
    Hook() = std::move(hook);
}

void SetNeedle(UserVistrel& g, int16_t n, double v) {
    g.NeedleID(n);
    g.NeedleValue(v);
}
void SetScaledNeedle(UserVistrel& g, int16_t n, double x) {
    g.NeedleID(n);
    // NeedleScalar is read after the selection because it belongs to the selected needle.
    g.NeedleValue(g.NeedleScalar() * x);
}
void SetTic(UserVistrel& g, int16_t n, double value) {
    g.TicID(n);
    g.TicValue(value);
}
void SetTic(UserVistrel& g, int16_t n, double value, double ortho) {
    g.TicID(n);
    g.TicValue(value);
    g.TicOrthoValue(ortho);
}
void SetIcon(UserVistrel& g, int16_t n, double value) {
    g.IconID(n);
    g.IconValue(value);
}
void ShowIcon(UserVistrel& g, int16_t n, bool on) {
    g.IconID(n);
    g.IconOn(on);
}
void ColourIcon(UserVistrel& g, int16_t n, int32_t c) {
    g.IconID(n);
    g.IconColor(c);
}
void SetBug(UserVistrel& g, int16_t n, double value) {
    g.BugID(n);
    g.BugValue(value);
}
void SetCaption(UserVistrel& g, int16_t n, const std::string& text) {
    g.CaptionID(n);
    g.Caption(text);
}
void ShowCaption(UserVistrel& g, int16_t n, bool on) {
    g.CaptionID(n);
    g.CaptionOn(on);
}
void ColourCaption(UserVistrel& g, int16_t n, int32_t c) {
    g.CaptionID(n);
    g.CaptionColor(c);
}

}  // namespace instruments
