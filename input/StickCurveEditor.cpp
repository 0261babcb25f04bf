#include "input/StickCurveEditor.h"

#include "platform/win32/UiService.h"

namespace input {

namespace {

class NoCurveEditor : public StickCurveEditor {
  public:
    std::optional<SensitivityCurve> EditStickCurve(int16_t, const SensitivityCurve&,
                                                   int16_t) override {
        win32::MsgBox("The sensitivity curve editor is not available in this version.",
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Information);
        return std::nullopt;
    }
};

// Returns a reference to the pointer itself, so one function serves both reading and setting it.
StickCurveEditor*& Current() {
    static StickCurveEditor* editor = nullptr;
    return editor;
}

}  // namespace

StickCurveEditor& CurveEditor() {
    static NoCurveEditor standIn;
    return Current() ? *Current() : standIn;
}

void SetStickCurveEditor(StickCurveEditor* editor) {
    Current() = editor;
}

}  // namespace input
