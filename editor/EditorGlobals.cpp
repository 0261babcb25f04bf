#include "editor/EditorGlobals.h"

#include "platform/win32/UiService.h"

namespace editor {

Globals& G() {
    static Globals g;
    return g;
}

void ResetGlobals() {
    G() = Globals();
}

void EndProgram(int code) {
    G().EndedWith = code;
    if (G().EndProgram) G().EndProgram(code);
}

void ShowApplyError() {
    win32::MsgBox(kApplyErrorText, win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Critical,
                  kApplyErrorTitle);
}

}  // namespace editor
