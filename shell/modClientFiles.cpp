// The file and list routines of modClient that need nothing of the panel, so that the gauge
// editor can share them.
#include <filesystem>

#include "platform/forms/ListControl.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "shell/ShellGlobals.h"
#include "shell/modClient.h"

namespace fs = std::filesystem;

namespace modClient {

bool PathExists(const std::string& path) {
    std::string native = win32::Path::Native(path);
    if (native.empty()) return false;
    std::error_code ec;
    return fs::exists(native, ec);
}

void RequireFile(const std::string& path) {
    if (PathExists(path)) return;
    win32::MsgBox(path + " not found", win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation,
                  "File error");
    shell::EndProgram(1);
}

void SetComboIndex(forms::ListControl& box, int16_t index) {
    // As CB_SETCURSEL: an index outside the entries (0 of an empty list too) selects none.
    if (index < 0 || index >= box.ListCount()) index = -1;
    box.SetListIndexSilently(index);
}

}  // namespace modClient
