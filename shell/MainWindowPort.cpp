#include "shell/MainWindowPort.h"

#include <stdexcept>

#include "platform/forms/Forms.h"
#include "shell/ShellGlobals.h"

namespace shell {

namespace {

MainWindowPort*& Port() {
    static MainWindowPort* port = nullptr;
    return port;
}

// The main window's form name: a program that loaded it and set no port lost every status
// text and control the folders below it write.
bool MainWindowFormLoaded() {
    for (forms::Form* f : forms::Forms::Loaded())
        if (f->Name() == "frmMainClient") return true;
    return false;
}

}  // namespace

MainWindowPort* LoadedMainWindow() {
    MainWindowPort* port = Port();
    if (!port) {
        if (MainWindowFormLoaded()) UnsetHook("shell::SetMainWindowPort");
        return nullptr;
    }
    return port->Loaded() ? port : nullptr;
}

MainWindowPort& MainWindow() {
    if (!Port()) {
        UnsetHook("shell::SetMainWindowPort");
        throw std::logic_error("this program has no main window");
    }
    return *Port();
}

void SetMainWindowPort(MainWindowPort* port) {
    Port() = port;
}

}  // namespace shell
