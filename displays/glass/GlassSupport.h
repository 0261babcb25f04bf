#pragma once
// Helpers shared by the glass routines: number texts in the program's formats, Basic's
// rounding, and the element writes the routines repeat.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "gaugelib/UserVistrel.h"
#include "panel/PanelErrors.h"
#include "platform/agauge/NoReading.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"
#include "simlink/modSkyrend.h"

namespace glass {

inline constexpr double kDegToRad = 0.0174532930056254;
inline constexpr double kRadToDeg = 57.295777918682;

// A number laid out by a number-format picture ("000", "00.0 ").
// A value without a reading (noreading::Is) reads as none.
inline std::string Pic(double v, std::string_view pattern) {
    return noreading::Is(v) ? std::string(noreading::kText) : vb::Format(v, pattern);
}
// A text through a picture: unchanged unless it reads as a number.
inline std::string PicText(const std::string& text, std::string_view pattern) {
    return vb::Format(text, pattern);
}
// A number as plain text in the local format (Single: 7 digits).
inline std::string Txt(float v) {
    return noreading::Is(v) ? std::string(noreading::kText) : vb::CStr(v);
}
inline std::string Txt(double v) {
    return noreading::Is(v) ? std::string(noreading::kText) : vb::CStr(v);
}

// Nearest whole number, halves to the even one, without a range limit.
inline double RoundEven(double x) {
    return std::nearbyint(x);
}

// The altitude readout as a drum counter shows it. The tens drum turns with the altitude; the
// hundreds drum rolls on to its next digit while the tens roll from 80 to 00, over the last 20
// ft of each hundred, and the thousands turn over where the hundreds are half-way from 9 to 0.
// So at 9,996 ft the readout rolls into 10,000 rather than reading 9,900 while the tens already
// read 00. Below sea level the hundreds stay on their digit.
struct AltitudeReadout {
    double tensDrum;      // the tens drum's tic value
    double hundredsDrum;  // the hundreds drum's tic value
    double thousands;     // the thousands in the box
};
inline AltitudeReadout AltitudeDrums(double alt) {
    const double whole = std::trunc(alt / 100);
    const double roll = std::clamp((alt - 100 * whole - 80) / 20, 0.0, 1.0);
    const double hundreds = whole + roll;
    return {-alt / 10, -hundreds, std::max(0.0, std::floor((hundreds + 0.5) / 10))};
}

// Selects an element and sets it: the writes the cycles repeat.
inline void SetCaption(UserVistrel& g, int16_t id, const std::string& text) {
    g.CaptionID(id);
    g.Caption(text);
}
inline void SetNeedle(UserVistrel& g, int16_t id, double v) {
    g.NeedleID(id);
    g.NeedleValue(v);
}
inline void SetTic(UserVistrel& g, int16_t id, double v) {
    g.TicID(id);
    g.TicValue(v);
}
inline void ShowBug(UserVistrel& g, int16_t id, double v) {
    g.BugID(id);
    g.BugOn(true);
    g.BugValue(v);
}
inline void HideBug(UserVistrel& g, int16_t id) {
    g.BugID(id);
    g.BugOn(false);
}

// Runs one step of a cycle: a failure is shown and logged under the prefix (the panel limits
// how often one text is logged) and the caller goes on; false when it failed. The program's
// end passes through.
template <class Work>
bool Trapped(const char* prefix, Work&& work) {
    try {
        work();
        return true;
    } catch (const simlink::ProgramEnded&) {
        throw;
    } catch (const std::exception& e) {
        panel::ReportError(prefix, e.what());
    }
    return false;
}

}  // namespace glass
