/*
 * Keeps one process-wide pointer to the current UI service and sends the free MsgBox and InputBox
 * through it. Ui looks the pointer up on each call, so SetUi or a UiScope takes effect from the
 * next box on. It also splits Windows filter texts into pairs.
 */
#include "platform/win32/UiService.h"

#include <atomic>

#include "platform/win32/Path.h"
#include "platform/win32/ScriptedUi.h"

namespace win32 {

namespace {

std::atomic<UiService*>& Installed() {
    static std::atomic<UiService*> ui{nullptr};
    return ui;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> FileFilterPairs(std::string_view filter) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : filter) {
        if (c == '\0') {
            parts.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last part may lack its closing NUL.
    if (!cur.empty()) parts.push_back(std::move(cur));
    std::vector<std::pair<std::string, std::string>> pairs;
    // Steps by whole pairs: "A\0*.a\0B" gives three parts, and B is left out.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        // An empty description ends the list, as the double NUL does on Windows.
        if (parts[i].empty()) break;
        pairs.emplace_back(parts[i], parts[i + 1]);
    }
    return pairs;
}

UiService& Ui() {
    if (UiService* ui = Installed().load()) return *ui;
    static ScriptedUi fallback;
    return fallback;
}

void SetUi(UiService* ui) {
    Installed().store(ui);
}

MsgBoxResult MsgBox(const std::string& text, MsgBoxButtons buttons, MsgBoxIcon icon,
                    const std::string& title) {
    return Ui().MsgBox(text, buttons, icon, title.empty() ? App::Title() : title);
}

std::string InputBox(const std::string& prompt, const std::string& title,
                     const std::string& defaultText) {
    return Ui().InputBox(prompt, title.empty() ? App::Title() : title, defaultText);
}

// Keeps the raw pointer, which may be null, so leaving the scope brings the fallback back too.
// Nested scopes must end in reverse order.
UiScope::UiScope(UiService& ui) : previous_(Installed().load()) {
    SetUi(&ui);
}
UiScope::~UiScope() {
    SetUi(previous_);
}

}  // namespace win32
