/*
 * Writes a log line for the init, start and kill steps; opening a set-up does nothing.
 */
#include "input/modSticks.h"

#include "shell/modMain.h"

namespace input {

void InitJoystick() {
    modMain::WriteLog("Init joysticks");
}
void StartAllSticks() {
    modMain::WriteLog("Start sticks");
}
void KillAllSticks() {
    modMain::WriteLog("Kill sticks");
}
void OpenStickSetup(int16_t stick) {
    (void)stick;
}

}  // namespace input
