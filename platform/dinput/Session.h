#pragma once

// Inside the joystick layer only (it includes SDL): the process-wide SDL joystick session.

#include <SDL.h>

#include <map>
#include <memory>

#include "platform/dinput/DirectInput.h"

namespace dinput {

// The joystick layer while anything of ours uses it: SDL's joystick subsystem and the
// controllers our devices hold open.
class Session {
  public:
    // The running session, started when none runs; nullptr when SDL cannot start.
    static std::shared_ptr<Session> Get();
    ~Session() { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Reads every controller and notices controllers that came or went.
    void Update() { SDL_JoystickUpdate(); }

    std::map<SDL_JoystickID, int> held;  // how many of our devices hold each controller

  private:
    Session() = default;
};

}  // namespace dinput
