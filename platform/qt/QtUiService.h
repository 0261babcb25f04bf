#pragma once

#include <QString>
#include <string>

#include "platform/win32/UiService.h"

class QWidget;

namespace qtviews {

// A Windows file filter ("desc\0pat;pat\0...") as a Qt file-dialog filter
// ("desc (pat pat);;..."). "*.*" becomes "*", which on Linux matches names without a dot too.
QString QtFileFilter(const std::string& windowsFilter);

// The boxes and common dialogs as Qt dialogs, owned by the active window.
class QtUiService : public win32::UiService {
  public:
    win32::MsgBoxResult MsgBox(const std::string& text, win32::MsgBoxButtons buttons,
                               win32::MsgBoxIcon icon, const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    // The full chooser, starting on the given colour, with a fresh set of 16 black custom
    // colours each time (none is kept between openings).
    std::optional<win32::ColorRef> ChooseColor(win32::ColorRef initial) override;
    // The program's own chooser (QtFontDialog.h), which keeps a face drawn with a substitute.
    std::optional<win32::FontChoice> ChooseFont(const win32::FontChoice& initial) override;
    // Qt's open dialog offers existing files only (a typed name that does not exist is refused).
    std::string GetOpenFileName(const win32::FileDialogRequest& request) override;
    std::string GetSaveFileName(const win32::FileDialogRequest& request) override;
};

}  // namespace qtviews
