#pragma once
// What the editor's windows share and what outlives them: the preview loop's run flag, the
// element IDs remembered from the state file, the last image folder, the display's frame period
// and the end of the program. One context, which tests build afresh.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace forms {
class Form;
struct FontSpec;
}

namespace editor {

// The element kinds in the order of the property window's ID boxes and the state file's keys.
enum Kind : int { kCaption = 0, kScale, kTic, kAnnular, kNeedle, kBug, kIcon, kHub, kFont, kKinds };

struct Globals {
    // The preview loop renders while this is set.
    bool GaugeRunning = false;
    // Read from Control.cfg at start and never changed afterwards.
    std::array<int16_t, kKinds> RememberedIds{};
    // Where the image-open dialog starts.
    std::string LastImageFolder;
    // The display's refresh period: the preview draws one frame per period.
    uint32_t FrameIntervalMs = 16;
    // Ends the program (the Exit button). The program quits its loop; tests record the call.
    std::function<void(int)> EndProgram;
    int EndedWith = -1;
};

Globals& G();
// A fresh context (tests).
void ResetGlobals();
// Runs the end hook, or records the end when there is none.
void EndProgram(int code);

// The editor's messages: the title of its questions and of its apply errors.
inline constexpr const char* kEditorTitle = "Dialforge";
inline constexpr const char* kApplyErrorTitle = "Orbicon";
inline constexpr const char* kApplyErrorText = "Parameter value outside boundaries";
// Shows the apply error (critical icon, OK).
void ShowApplyError();

// The editor's font: Arial at 8 points, whose widths the forms' layouts were made for; and
// every control of a form given it.
forms::FontSpec EditorFont();
void UseEditorFont(forms::Form& form);

}  // namespace editor
