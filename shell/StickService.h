#pragma once

// What the main window's joystick frame, its peer link and its exit ask of the joystick input.
// The joystick input sets itself here at program start; without it (the shell on its own) the
// routines only log their step.

#include <cstdint>

namespace shell {

class StickService {
  public:
    virtual ~StickService() = default;
    // Sets up the devices and the sticks. False when there is nothing for the caller to start:
    // the set-up failed (and switched the sticks off), or it started the sticks itself.
    virtual bool InitJoystick() = 0;
    virtual void StartAllSticks() = 0;
    virtual void KillAllSticks() = 0;
    // The set-up dialog of one stick (the entry of the main window's stick list).
    virtual void OpenStickSetup(int16_t stick) = 0;
};

StickService& Sticks();
// Sets the service (not owned); nullptr puts the logging one back.
void SetStickService(StickService* service);

}  // namespace shell
