#pragma once
// What the engine instruments keep between display cycles, and the checked ways in which they
// read the frame and the per-engine values. Every index that comes from a gauge file or from
// the frame goes through one of the accessors here: an index outside its table raises error 9
// (Subscript out of range) and a text that is no number error 13, so the gauge that asked is
// skipped for the cycle and nothing reads past a table.

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "panel/PanelState.h"

class UserVistrel;
class frmPanel;
namespace agauge {
class AGauge;
}

namespace engine {

// A smoothed value per engine index 0 to 4. A slot moves by the smoothing factor of the
// remaining distance each time it is advanced.
class SmoothTable {
  public:
    // Slot e; error 9 outside 0 to 4.
    float& operator[](int e);
    float Advance(int e, double raw, float factor);
    void Clear() { slots_.fill(0); }

  private:
    std::array<float, 5> slots_{};
};

// What a tape's set-up fixed: its family (caption 1 of its preset, "747", "737" or "F100") and
// whether its numeric readout is shown (the "Numeral: " record). The display reads both from
// here, never from the captions and colours it changes itself.
struct TapeSettings {
    std::string family;
    bool readoutOn = true;
    int32_t numeralColor = 0xFFFFFF;
    // An oil tape's stored family value (0 747, 1 F100, 2 737), -1 for none; a save writes it
    // back, whichever look the family wears.
    int16_t familyValue = -1;
};

struct EngineTables {
    // The needle gauges' smoothed raw values. OilPress is the panel window's SmoothedOilPress,
    // which the oil pressure tape advances too.
    SmoothTable OilTemp, OilPress, HydPress, Egtemp, N1, N2, FFlow;
    // The tapes' own.
    SmoothTable tpOilT, tpOilQ, tpVib, tpEGT, tpEPR, tpN1, tpN2;
};

// The state of one panel window's engine instruments: made fresh with each panel load.
struct EngineState {
    EngineTables tables;
    std::unordered_map<const agauge::AGauge*, TapeSettings> tapes;
    // Gauges whose device could not be made: set up no further and never drawn.
    std::unordered_set<const UserVistrel*> inert;
    // How a driven 3D gauge is drawn (tests and benchmarks count or skip the drawing).
    void (*render)(UserVistrel&) = nullptr;
};

// The state of the current panel window; a new window (or a new load, see NewLoad) starts
// from empty tables.
EngineState& State();
// Every table and record back to its start (each panel load, and tests).
void NewLoad();
// Draws a 3D gauge through the render hook (UserVistrel::Render unless replaced).
void Render(UserVistrel& gauge);
// Replaces the drawing of 3D gauges; nullptr restores UserVistrel::Render.
void SetRenderHook(void (*render)(UserVistrel&));

// --- checked reads of the frame and the panel state ----------------------------------------

// Frame field i as a number (the user's decimal separator); error 9 outside 0 to 512, 13 for
// a field that is no number.
double FrameNumber(int32_t index);
// The engine-block stride: 34 once the panel tick has run, 0 before (every engine then reads
// engine 1's block). The tick sets it together with the smoothing factor.
int16_t BlockStride();
// The smoothing factor of the last tick (0 before the first).
float SmoothingFactor();
// The number of engines to show: the link's count, at most the frame's four engine blocks.
int16_t EngineCount();
[[noreturn]] void RaiseSubscript();
// Per-engine value of engine number n (1 to 4); error 9 for another n.
template <class T>
T PerEngine(const panel::PerEngine<T>& values, int n) {
    if (n < 1 || n >= static_cast<int>(values.size())) RaiseSubscript();
    return values[static_cast<size_t>(n)];
}

// The colours of the Windows colour numbers the engine instruments use (0x00BBGGRR).
inline constexpr int32_t kWhite = 0xFFFFFF;
inline constexpr int32_t kBlack = 0;
inline constexpr int32_t kRed = 0x0000FF;
inline constexpr int32_t kGreen = 0x00FF00;
inline constexpr int32_t kAmber = 0x0080FF;         // 33023, the tapes' amber
inline constexpr int32_t kAmberCaption = 0x00A0FF;  // 41215, the EGT gauge's "ENG FAIL"
inline constexpr int32_t kYellow = 0x00FFFF;
inline constexpr int32_t kGrey = 0x808080;
inline constexpr int32_t kCyan = 0xFFFF00;
inline constexpr int32_t kLightGrey = 0xF0F0F0;

// The panel's gauge back colour and frame colour of the moment.
int32_t GaugeBackColor();
int32_t PanelFrameColor();

}  // namespace engine
