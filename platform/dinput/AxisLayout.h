#pragma once

// Where each axis of a controller lands in the joystick state. SDL numbers a controller's axes
// 0, 1, 2, ... and says nothing of what each one is; the joystick state has named places (X, Y,
// Z, Rx, Ry, Rz and two sliders), and the stick settings address those places ("R-Axis" is
// Rz, "Z-Axis" the first slider). For an event device the system names each axis by its code,
// so a twist grip lands in Rz and a throttle lever in the first slider, as the same stick does
// on other systems; a controller described by nothing but its axis count (a virtual joystick,
// a driver without event codes) fills the places in the state's own order.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dinput {

enum class AxisSlot : uint8_t { X, Y, Z, Rx, Ry, Rz, Slider0, Slider1, None };

// The places of the axes of a controller whose absolute-axis codes are known, given in SDL's
// axis order: the codes X, Y, Z, Rx, Ry, Rz (0 to 5) take their own places; throttle, rudder,
// wheel, gas, brake and the unnamed codes up to 0x0F fill the two sliders in that order; every
// other axis is left out (None).
std::vector<AxisSlot> LayoutFromAxisCodes(const std::vector<int>& codes);

// The places of the first axes of a controller known only by its axis count: X, Y, Z, Rx, Ry,
// Rz, slider 0, slider 1; the axes after the eighth are left out.
std::vector<AxisSlot> LayoutByIndex(int axes);

// The absolute-axis codes of a capability bit set (bit n of byte n / 8 is code n) in the order
// SDL numbers the axes: ascending, without the hat codes 0x10 to 0x17, which are hats.
std::vector<int> AxisCodesFromBits(const uint8_t* bits, std::size_t bytes);

// The absolute-axis codes of an event device ("/dev/input/eventN"), as above; empty when the
// path is no event device or cannot be asked.
std::vector<int> AxisCodesOfDevice(const std::string& path);

// The layout of a controller: by its codes when its event device tells them and they account
// for all of its axes, else by index.
std::vector<AxisSlot> ControllerLayout(const std::string& devicePath, int axes);

}  // namespace dinput
