#pragma once
// The main window's side of shell/MainWindowPort.h, which the program's wiring sets.

#include "shell/MainWindowPort.h"

namespace mainwindow {

// The port onto MainClient(): every entry but Loaded loads the window when it is not.
shell::MainWindowPort& MainClientPort();

}  // namespace mainwindow
