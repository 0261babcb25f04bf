#pragma once

#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/win32/UiService.h"

namespace win32 {

// A UiService for tests: records everything shown and answers from a queue. With the queue
// empty, a box answers its first button (OK or Yes), an input box its default text, and every
// dialog is cancelled. An answer of the wrong kind for the box being shown throws
// std::logic_error (a test that scripted the wrong thing).
class ScriptedUi : public UiService {
  public:
    enum class Kind { MsgBox, InputBox, ChooseColor, ChooseFont, OpenFile, SaveFile };

    struct Shown {
        Kind kind = Kind::MsgBox;
        MsgBoxIcon icon = MsgBoxIcon::None;
        MsgBoxButtons buttons = MsgBoxButtons::OK;
        std::string title;
        std::string text;  // message, prompt; for file dialogs the initial folder
        std::string defaultText;
        std::optional<ColorRef> color;
        std::optional<FontChoice> font;
        FileDialogRequest file;
    };

    // A MsgBoxResult for a box; text for an input box or a file dialog; an optional colour or
    // font for those dialogs (nullopt = Cancel).
    using Answer =
        std::variant<MsgBoxResult, std::string, std::optional<ColorRef>, std::optional<FontChoice>>;

    void Queue(Answer a) { answers_.push_back(std::move(a)); }
    void AnswerMsgBox(MsgBoxResult r) { answers_.emplace_back(r); }
    void AnswerText(std::string text) { answers_.emplace_back(std::move(text)); }
    void AnswerColor(std::optional<ColorRef> c) { answers_.emplace_back(c); }
    void AnswerFont(std::optional<FontChoice> f) { answers_.emplace_back(std::move(f)); }

    const std::vector<Shown>& History() const { return shown_; }
    const Shown& Last() const;  // throws std::logic_error when nothing was shown
    std::size_t PendingAnswers() const { return answers_.size(); }
    void Clear() {
        shown_.clear();
        answers_.clear();
    }

    MsgBoxResult MsgBox(const std::string& text, MsgBoxButtons buttons, MsgBoxIcon icon,
                        const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    std::optional<ColorRef> ChooseColor(ColorRef initial) override;
    std::optional<FontChoice> ChooseFont(const FontChoice& initial) override;
    std::string GetOpenFileName(const FileDialogRequest& request) override;
    std::string GetSaveFileName(const FileDialogRequest& request) override;

  private:
    std::optional<Answer> NextAnswer();
    std::string FileDialog(Kind kind, const FileDialogRequest& request, const char* what);

    std::vector<Shown> shown_;
    std::deque<Answer> answers_;
};

}  // namespace win32
