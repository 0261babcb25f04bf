/*
 * Keeps the one context the editor's windows share, built on its first use and replaced as a whole
 * by a reset, with helpers that end the program, report a failed apply and give a form's controls
 * one font.
 */
#include "editor/EditorGlobals.h"

#include "platform/forms/Form.h"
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

forms::FontSpec EditorFont() {
    forms::FontSpec font;
    font.Name = "Arial";
    font.Size = 8;
    return font;
}

void UseEditorFont(forms::Form& form) {
    const forms::FontSpec font = EditorFont();
    for (forms::Control* c : form.AllControls()) c->SetFont(font);
}

}  // namespace editor
