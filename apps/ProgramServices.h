#pragma once
// The panel program's services: every hook and entry through which a lower folder reaches one
// above it, set in one place. The program, the fuzz targets that run the whole program and the
// tests that start it call this one list, so none of them runs with a hook the others have.
// What stays with the caller is what depends on how the program is shown: the message loop,
// the dialog service, the views, the drawing device.

#include <functional>

#include "shell/clsSystem.h"

namespace program {

struct ProgramServices {
    // The size of the screen the panel is shown on (pixels).
    clsSystem::DisplaySizeSource DisplaySize = nullptr;
    // What ends the program (shell::EndProgram): the program exits at once; a test throws.
    std::function<void(int code)> EndProgram;
    // The joysticks (the input's stick service and its panel side). Left out where the sticks
    // are not wanted; the main window then only logs their steps.
    bool Sticks = true;
    // The main window stays on screen beside the panel: the link's start does not hide it.
    bool KeepMainWindow = false;
};

void InstallProgramServices(const ProgramServices& services);

// The services of a run with no screen and no sticks (the tests and the fuzz targets): a screen
// of 1024 by 768 pixels, and the program's end thrown as shell::ProgramEnded.
ProgramServices HeadlessServices();

}  // namespace program
