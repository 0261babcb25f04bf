#pragma once

// A stick's settings and the per-cockpit file stick<n>.cfg that keeps them: four axis lines,
// four button lines and eleven lines for buttons 5 to 15, 19 lines in all. The reader and the
// writer work on text alone, so a file can be checked without any window or stick.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "input/StickCurveEditor.h"

namespace input {

// The names of the four axis channels, as the file and the dialog show them.
extern const std::array<const char*, 4> kAxisNames;

// One axis channel. Texts are held as the stick form's controls hold them; an empty code
// means the axis has no function.
struct StickAxisSettings {
    std::string Code;
    std::string NullZone = "0";
    int16_t Damp = 0;                // 0 off, 1 on
    std::string Mode = "0";          // "0" four axes, "1" two encoders (the tab's mode)
    std::string Acceleration = "1";  // encoder acceleration
    SensitivityCurve Curve;
    int16_t Invert = 1;  // 0 off, 1 on
    bool operator==(const StickAxisSettings&) const = default;
};

// Buttons 1 to 4: code, kind ("0" push button, "1" on/off switch, "2" encoder row) and the
// encoder acceleration. An empty code means the button has no function.
struct StickButtonSettings {
    std::string Code;
    std::string Kind = "0";
    std::string Acceleration = "1";
    bool operator==(const StickButtonSettings&) const = default;
};

struct StickSettings {
    std::array<StickAxisSettings, 4> Axes;
    std::array<StickButtonSettings, 4> Buttons;
    std::array<std::string, 11> MoreButtons;  // the codes of buttons 5 to 15
    bool operator==(const StickSettings&) const = default;
};

// What reading a stick file gave: the settings it held over those it started from, and the
// first failure (a missing line or a field that is no number), after which nothing more was
// taken.
struct StickFileRead {
    StickSettings Settings;
    int LinesRead = 0;  // whole lines taken, 0 to 19
    std::string Error;  // the failure's description; empty when all 19 lines were read
    bool Complete() const { return Error.empty(); }
};

// Reads the 19 lines of a stick file over the settings given. An axis line has thirteen
// fields (every setting), five (name, code, null zone, damping, inversion) or four (name,
// code, null zone, damping, which then stands for the inversion too). Numbers are read with
// "." as the decimal separator whatever the user's locale; lines after the 19th are not read.
StickFileRead ReadStickFile(std::string_view bytes, const StickSettings& start);

// The file's text: 19 lines ending CR LF, numbers with ".".
std::string StickFileText(const StickSettings& settings);

// The file of stick n in a cockpit folder (which ends with "\"), as the program names it.
std::string StickFilePath(const std::string& cockpitFolder, int16_t n);

// Writes the text in place of the stick file (a native path) in one step: readers see the
// old file or the new one, never a part. The stick folder is made when missing. Returns an
// empty text on success, else why it failed.
std::string SaveStickFile(const std::string& nativePath, const StickSettings& settings);

}  // namespace input
