#pragma once
// What every routine of the flight, navigation and radio instruments shares: checked access to
// the frame's fields, the instrument failure flags, the number-to-text conversion of captions,
// the element writes of the 3D gauges, and the one place a 3D gauge is asked to draw.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class UserVistrel;

namespace panel {
struct PanelState;
}

namespace instruments {

// --- the frame ------------------------------------------------------------------------------

// Field `index` of the last frame; error 9 outside 0 to 512.
const std::string& FieldText(const panel::PanelState& s, int32_t index);
double FieldDouble(const panel::PanelState& s, int32_t index);
float FieldSingle(const panel::PanelState& s, int32_t index);
// The frame index of tail slot `slot` (the tail follows the frame's engine blocks).
int32_t TailIndex(const panel::PanelState& s, int32_t slot);
// A needle's NeedleParameter as the frame index it names (a whole number, halves to even).
int32_t ParameterIndex(const std::string& parameter);

// An instrument failure flag by its tail slot (224 ADF ... 241 vertical speed): true when its
// text converts to 0. A text that is no number raises error 13.
bool FlagReadsZero(const panel::PanelState& s, int32_t slot);
bool FlagReadsOne(const panel::PanelState& s, int32_t slot);

// The simulator generation the link reports (below 2: the oldest, whose flap angle comes from
// the lever table).
int16_t SimulatorVersion();

// --- numbers as captions show them ------------------------------------------------------------

// Shortest decimal text in the user's format, 7 digits for a Single, 15 for a Double.
std::string Text(float v);
std::string Text(double v);
std::string Text(int32_t v);
// The greatest multiple of 0.01 not above v, taken from v's own decimal digits (as a Single
// holds them), so that 0.59 shows 0.59 although its binary value lies just below.
float TruncateToHundredths(float v);

// --- drawing --------------------------------------------------------------------------------

// Draws a 3D gauge through the hook (the gauge's Render unless replaced). A gauge without a
// device (its set-up failed and said so) draws nothing.
void RenderGauge(UserVistrel& gauge);
using RenderFunction = std::function<void(UserVistrel&)>;
// Tests and benchmarks count or skip the draws; an empty hook restores Render.
void SetRenderHook(RenderFunction hook);

// --- element writes: select element n, then set its value -------------------------------------

void SetNeedle(UserVistrel& g, int16_t n, double v);
// The needle's own NeedleScalar times x (the needle selected first).
void SetScaledNeedle(UserVistrel& g, int16_t n, double x);
void SetTic(UserVistrel& g, int16_t n, double value);
void SetTic(UserVistrel& g, int16_t n, double value, double ortho);
void SetIcon(UserVistrel& g, int16_t n, double value);
void ShowIcon(UserVistrel& g, int16_t n, bool on);
void ColourIcon(UserVistrel& g, int16_t n, int32_t colour);
void SetBug(UserVistrel& g, int16_t n, double value);
void SetCaption(UserVistrel& g, int16_t n, const std::string& text);
void ShowCaption(UserVistrel& g, int16_t n, bool on);
void ColourCaption(UserVistrel& g, int16_t n, int32_t colour);

// Windows colour numbers (0x00BBGGRR) the instruments use by name.
namespace colour {
inline constexpr int32_t kWhite = 0xFFFFFF;
inline constexpr int32_t kBlack = 0;
inline constexpr int32_t kRed = 0x0000FF;
inline constexpr int32_t kGreen = 0x00FF00;
inline constexpr int32_t kYellow = 0x00FFFF;
inline constexpr int32_t kOrange = 0x0080FF;  // 33023
inline constexpr int32_t kAmber = 0x00A0FF;   // 41215
inline constexpr int32_t kLightRed = 0x8080FF;
inline constexpr int32_t kGrey = 0x808080;
inline constexpr int32_t kSilver = 0xC0C0C0;
}  // namespace colour

}  // namespace instruments
