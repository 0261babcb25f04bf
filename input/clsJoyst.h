#pragma once

// The attached game controllers: finds them (at most 8), makes one device per controller set
// up for polled reading in the background, and keeps them in JoystickDevices until the next
// initialisation. Stick n reads position n + 1.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dinput/DirectInput.h"

class clsJoyst {
  public:
    // True with count = the number of devices set up (1 to 8). False with count 0 when no
    // controller is attached (status text, no message); false after a message box when a step
    // failed, count then holding the number found so far, or what the caller passed in when
    // the failure came before the controllers were counted.
    bool DInput_Init(int16_t& count);

  private:
    std::unique_ptr<dinput::DirectX8> dx_;
};

// The one joystick object, made on first use.
clsJoyst& Joyst();

// Positions 0 to count; position 0 is never used.
std::vector<std::unique_ptr<dinput::Device>>& JoystickDevices();

// Releases every device and the joystick object (tests, and the end of the program).
void ReleaseJoysticks();
