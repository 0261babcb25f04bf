/*
 * Stands in for real dialogs by recording each request and answering it from a queue. Every call
 * first appends a Shown entry, then takes one answer from the front, so answers must be queued in
 * the order in which the dialogs will appear. With no answer left, the call falls back to a fixed
 * default. The record is made before the answer is checked, so a box whose answer throws is still
 * in the history.
 */
#include "platform/win32/ScriptedUi.h"

#include <stdexcept>

namespace win32 {

namespace {

// The caller must have ruled out an empty optional, because it is dereferenced unchecked. The
// answer has left the queue by now, so a mismatch uses it up.
template <typename T>
T Expect(const std::optional<ScriptedUi::Answer>& answer, const char* what) {
    const T* value = std::get_if<T>(&*answer);
    if (!value)
        throw std::logic_error(std::string("scripted answer of the wrong kind for ") + what);
    return *value;
}

}  // namespace

// The reference holds until the next dialog is recorded or Clear is called.
const ScriptedUi::Shown& ScriptedUi::Last() const {
    if (shown_.empty()) throw std::logic_error("nothing was shown");
    return shown_.back();
}

std::optional<ScriptedUi::Answer> ScriptedUi::NextAnswer() {
    if (answers_.empty()) return std::nullopt;
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

MsgBoxResult ScriptedUi::MsgBox(const std::string& text, MsgBoxButtons buttons, MsgBoxIcon icon,
                                const std::string& title) {
    Shown s;
    s.kind = Kind::MsgBox;
    s.icon = icon;
    s.buttons = buttons;
    s.title = title;
    s.text = text;
    shown_.push_back(std::move(s));
    auto answer = NextAnswer();
    // Only an empty queue gets here.
    if (!answer) return buttons == MsgBoxButtons::YesNo ? MsgBoxResult::Yes : MsgBoxResult::OK;
    MsgBoxResult r = Expect<MsgBoxResult>(answer, "a message box");
    // Buttons other than OK and OKCancel take Yes or No. A scripted Cancel thus passes for
    // OKCancel but throws for a plain OK box.
    bool fits = buttons == MsgBoxButtons::OK ? r == MsgBoxResult::OK
                : buttons == MsgBoxButtons::OKCancel
                    ? r == MsgBoxResult::OK || r == MsgBoxResult::Cancel
                    : r == MsgBoxResult::Yes || r == MsgBoxResult::No;
    if (!fits) throw std::logic_error("scripted button is not on the box: " + text);
    return r;
}

std::string ScriptedUi::InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) {
    Shown s;
    s.kind = Kind::InputBox;
    s.title = title;
    s.text = prompt;
    s.defaultText = defaultText;
    shown_.push_back(std::move(s));
    auto answer = NextAnswer();
    // A queued empty text is an answer and is returned as such; only an empty queue gives the
    // default.
    if (!answer) return defaultText;
    return Expect<std::string>(answer, "an input box");
}

std::optional<ColorRef> ScriptedUi::ChooseColor(ColorRef initial) {
    Shown s;
    s.kind = Kind::ChooseColor;
    s.color = initial;
    shown_.push_back(std::move(s));
    auto answer = NextAnswer();
    if (!answer) return std::nullopt;
    // Two optionals are nested here: the outer one says whether an answer was queued, the inner
    // one whether the user picked a colour or cancelled.
    return Expect<std::optional<ColorRef>>(answer, "the colour dialog");
}

std::optional<FontChoice> ScriptedUi::ChooseFont(const FontChoice& initial) {
    Shown s;
    s.kind = Kind::ChooseFont;
    s.font = initial;
    shown_.push_back(std::move(s));
    auto answer = NextAnswer();
    if (!answer) return std::nullopt;
    return Expect<std::optional<FontChoice>>(answer, "the font dialog");
}

std::string ScriptedUi::GetOpenFileName(const FileDialogRequest& request) {
    return FileDialog(Kind::OpenFile, request, "the open-file dialog");
}

std::string ScriptedUi::GetSaveFileName(const FileDialogRequest& request) {
    return FileDialog(Kind::SaveFile, request, "the save-file dialog");
}

std::string ScriptedUi::FileDialog(Kind kind, const FileDialogRequest& request, const char* what) {
    Shown s;
    s.kind = kind;
    s.title = request.title;
    s.text = request.initialFolder;
    s.file = request;
    shown_.push_back(std::move(s));
    auto answer = NextAnswer();
    // The empty string means cancelled, so queueing an empty text has the same effect as queueing
    // nothing.
    if (!answer) return {};
    return Expect<std::string>(answer, what);
}

}  // namespace win32
