#include "shell/modLocale.h"

#include <string>

#include "platform/win32/NumberFormat.h"
#include "shell/ShellGlobals.h"

namespace modLocale {

void SetBrantecSeparators() {
    shell::Globals& g = shell::G();
    g.SeparatorsChanged = false;
    char decimal = win32::NumberFormat::DecimalSeparator();
    char thousands = win32::NumberFormat::ThousandsSeparator();
    char wanted;
    if (decimal == ',' && thousands != '.')
        wanted = '.';
    else if (decimal == '.' && thousands != ',')
        wanted = ',';
    else
        return;
    g.SeparatorsChanged = true;
    g.SavedThousandSeparator = thousands ? std::string(1, thousands) : std::string();
    // An empty thousands separator cannot be restored from an empty saved text; keep a marker
    // so the restore still knows a change was made.
    if (g.SavedThousandSeparator.empty()) g.SavedThousandSeparator = std::string(1, '\0');
    win32::NumberFormat::SetThousandsSeparator(wanted);
}

void RestoreSeparators() {
    shell::Globals& g = shell::G();
    if (g.SavedThousandSeparator.empty()) return;
    win32::NumberFormat::SetThousandsSeparator(g.SavedThousandSeparator[0]);
    g.SavedThousandSeparator.clear();
    g.SeparatorsChanged = false;
}

}  // namespace modLocale
