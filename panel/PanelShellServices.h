#pragma once
// Fills the shell's entries for the panel window and its loader (shell/PanelWindowServices.h).

namespace panel {

void InstallShellServices();

}  // namespace panel
