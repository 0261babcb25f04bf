/*
 * Puts a software joystick into SDL's device list and feeds it axis, button and hat values. The
 * constructor takes the shared session and plugs the stick in; the setters then write through the
 * open handle and do nothing while it is unplugged. Written values reach readers at the next
 * SDL_JoystickUpdate, which Session::Update calls.
 */
#include "platform/dinput/VirtualJoystick.h"

#include <SDL.h>

#include <algorithm>

#include "platform/dinput/DirectInput.h"
#include "platform/dinput/Session.h"

namespace dinput {

namespace {

SDL_Joystick* Joy(void* p) {
    return static_cast<SDL_Joystick*>(p);
}

}  // namespace

VirtualJoystick::VirtualJoystick(std::string name, int axes, int buttons, int hats)
    : session_(Session::Get()),
      name_(std::move(name)),
      axes_(axes),
      buttons_(buttons),
      hats_(hats) {
    Plug();
}

VirtualJoystick::~VirtualJoystick() {
    Unplug();
}

void VirtualJoystick::Plug() {
    if (!session_ || joystick_) return;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
    desc.naxes = static_cast<Uint16>(axes_);
    desc.nbuttons = static_cast<Uint16>(buttons_);
    desc.nhats = static_cast<Uint16>(hats_);
    desc.vendor_id = 0x5359;  // the same kind on every plug: "SY"
    desc.product_id = 0x0001;
    desc.name = name_.c_str();
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return;
    SDL_Joystick* j = SDL_JoystickOpen(index);
    if (!j) {
        // The device is already in SDL's list, so a failed open takes it out again; no handle
        // would be left to unplug it by.
        SDL_JoystickDetachVirtual(index);
        return;
    }
    joystick_ = j;
    instance_ = SDL_JoystickInstanceID(j);
    Reset();
}

bool VirtualJoystick::Plugged() const {
    return joystick_ != nullptr;
}

void VirtualJoystick::Unplug() {
    if (!joystick_) return;
    int n = SDL_NumJoysticks();
    // Detaching needs a device index, which can shift as other controllers come and go, so it is
    // looked up afresh from the instance id.
    for (int i = 0; i < n; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) != instance_) continue;
        SDL_JoystickDetachVirtual(i);
        break;
    }
    SDL_JoystickClose(Joy(joystick_));
    joystick_ = nullptr;
    instance_ = -1;
}

void VirtualJoystick::Replug() {
    Unplug();
    Plug();
}

void VirtualJoystick::SetAxis(int axis, int32_t value) {
    if (!joystick_) return;
    // Shifts the unsigned range onto SDL's signed one: 0 becomes -32768, 32768 becomes 0 and 65535
    // becomes 32767. The clamp keeps the result within Sint16, so 70000 also gives 32767.
    int32_t v = std::clamp<int32_t>(value, 0, 65535) - 32768;
    SDL_JoystickSetVirtualAxis(Joy(joystick_), axis, static_cast<Sint16>(v));
}

void VirtualJoystick::SetButton(int button, bool down) {
    if (!joystick_) return;
    SDL_JoystickSetVirtualButton(Joy(joystick_), button, down ? 1 : 0);
}

void VirtualJoystick::SetHat(int hat, uint8_t position) {
    if (!joystick_) return;
    SDL_JoystickSetVirtualHat(Joy(joystick_), hat, position);
}

void VirtualJoystick::Reset() {
    for (int a = 0; a < axes_; ++a) SetAxis(a, 0);
    for (int b = 0; b < buttons_; ++b) SetButton(b, false);
    for (int h = 0; h < hats_; ++h) SetHat(h, SDL_HAT_CENTERED);
}

}  // namespace dinput
