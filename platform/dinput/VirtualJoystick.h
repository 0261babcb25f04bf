#pragma once

// A game controller that exists only in software: SDL's virtual joystick, which the joystick
// layer lists, opens and reads exactly as a plugged-in one. The tests drive sticks with it,
// and it can be unplugged and plugged in again.

#include <cstdint>
#include <memory>
#include <string>

namespace dinput {

class Session;

class VirtualJoystick {
  public:
    // Plugged in at once. Its axes fill the state's places in order (X, Y, Z, Rx, Ry, Rz,
    // slider 0, slider 1), so eight axes reach every place.
    explicit VirtualJoystick(std::string name = "Skyrend virtual stick", int axes = 8,
                             int buttons = 32, int hats = 1);
    ~VirtualJoystick();
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    // False when the joystick layer could not be started or the controller not made.
    bool Plugged() const;
    void Unplug();
    // Plugs a controller of the same kind in again; its axes and buttons start at rest.
    void Replug();

    // An axis in the state's units, 0 to 65535 (32768 the centre).
    void SetAxis(int axis, int32_t value);
    void SetButton(int button, bool down);
    // An SDL hat position (0 centred, 1 up, 2 right, 4 down, 8 left, or'ed for diagonals).
    void SetHat(int hat, uint8_t position);
    // Rests every axis at 0 and releases every button.
    void Reset();

  private:
    void Plug();
    std::shared_ptr<Session> session_;
    std::string name_;
    int axes_, buttons_, hats_;
    void* joystick_ = nullptr;  // SDL_Joystick
    int32_t instance_ = -1;
};

}  // namespace dinput
