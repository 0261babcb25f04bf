#pragma once
// What "Panel setup" showed when it was opened: Cancel puts it back, and an OK that finds it
// unchanged writes nothing.

#include <array>

#include "panel/PanelSetupStore.h"
#include "panel/PanelState.h"
#include "platform/win32/UiService.h"
#include "setup/frmSetup.h"

struct frmSetup::Opening {
    panel::PanelSetupStore store;
    panel::SetupOptions setup;
    panel::PanelColors colours;
    std::array<win32::ColorRef, 4> own;
};

namespace setup {

// The first colour of each colour list: the one a swatch's colour dialog makes the list's own.
std::array<win32::ColorRef*, 4> OwnColours();

}  // namespace setup
