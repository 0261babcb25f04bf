#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace win32 {

enum class MsgBoxButtons { OK, OKCancel, YesNo };
enum class MsgBoxIcon { None, Critical, Exclamation, Information, Question };
enum class MsgBoxResult { OK, Cancel, Yes, No };

// A colour as Windows keeps it (COLORREF: 0x00BBGGRR).
using ColorRef = std::int32_t;
constexpr ColorRef RGB(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c) {
    return c & 0xFF;
}
constexpr int GreenOf(ColorRef c) {
    return (c >> 8) & 0xFF;
}
constexpr int BlueOf(ColorRef c) {
    return (c >> 16) & 0xFF;
}

struct FontChoice {
    std::string face;  // Windows-1252
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    ColorRef color = 0;
    bool operator==(const FontChoice&) const = default;
};

struct FileDialogRequest {
    // As Windows takes it: description and pattern list alternately, each ended by NUL
    // ("Text (*.txt)\0*.txt\0All Files (*.*)\0*.*\0"); patterns within a list are split by ";".
    std::string filter;
    std::string initialFolder;  // Windows or native path; empty: the current folder
    std::string title;          // empty: the dialog's own title
    std::string fileName;       // proposed name
};

// The (description, patterns) pairs of a Windows filter text. A description without a pattern
// list is dropped.
std::vector<std::pair<std::string, std::string>> FileFilterPairs(std::string_view filter);

// The boxes and common dialogs, one implementation per program (Qt dialogs) and a scripted one
// for tests. Texts are Windows-1252.
class UiService {
  public:
    virtual ~UiService() = default;

    virtual MsgBoxResult MsgBox(const std::string& text, MsgBoxButtons buttons, MsgBoxIcon icon,
                                const std::string& title) = 0;
    // The typed text; "" when cancelled.
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) = 0;
    // The chosen colour; nullopt when cancelled.
    virtual std::optional<ColorRef> ChooseColor(ColorRef initial) = 0;
    virtual std::optional<FontChoice> ChooseFont(const FontChoice& initial) = 0;
    // The chosen path; "" when cancelled.
    virtual std::string GetOpenFileName(const FileDialogRequest& request) = 0;
    virtual std::string GetSaveFileName(const FileDialogRequest& request) = 0;
};

// The service the program uses. Until SetUi is called this is a ScriptedUi with no answers
// queued (it answers every box with its first button and cancels every dialog).
UiService& Ui();
// Installs a service (not owned); nullptr goes back to the default one.
void SetUi(UiService* ui);

// Shorthands on the current service; an empty title becomes App::Title(), as a box without a
// title shows the program's title.
MsgBoxResult MsgBox(const std::string& text, MsgBoxButtons buttons = MsgBoxButtons::OK,
                    MsgBoxIcon icon = MsgBoxIcon::None, const std::string& title = "");
std::string InputBox(const std::string& prompt, const std::string& title = "",
                     const std::string& defaultText = "");

// Installs a service for a scope and puts the previous one back on exit (tests).
class UiScope {
  public:
    explicit UiScope(UiService& ui);
    ~UiScope();
    UiScope(const UiScope&) = delete;
    UiScope& operator=(const UiScope&) = delete;

  private:
    UiService* previous_;
};

}  // namespace win32
