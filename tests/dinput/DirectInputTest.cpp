// The joystick layer on SDL's virtual joysticks: what a stick poller relies on (listing, the
// state's ranges, acquire and loss, picking a controller up again), and where the axes of a
// controller land in the state.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "platform/dinput/AxisLayout.h"
#include "platform/dinput/DirectInput.h"
#include "platform/dinput/VirtualJoystick.h"

namespace dinput {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of Result.
// A failed comparison then prints the text from ResultText.
inline void PrintTo(Result r, std::ostream* os) {
    *os << ResultText(r);
}
}  // namespace dinput

namespace {

using dinput::AxisSlot;
using dinput::Result;

// A fresh fixture is built for each test, so no device or acquisition carries over from one test
// to the next.
class Joysticks : public ::testing::Test {
  protected:
    // A device set up as the stick start sets one up: data format, background cooperative
    // level, buffer size.
    std::unique_ptr<dinput::Device> Open(size_t position) {
        auto list = input->GetDIDevices(dinput::kClassGameController, dinput::kEnumAttachedOnly);
        // The position counts through the controllers attached at this moment. Past the end the
        // result is nullptr, which callers check before using the device.
        if (position >= list.size()) return nullptr;
        std::unique_ptr<dinput::Device> d;
        if (input->CreateDevice(list[position].GuidInstance, d) != Result::Ok) return nullptr;
        EXPECT_EQ(d->SetCommonDataFormat(dinput::kFormatJoystick), Result::Ok);
        // A window of 0 is refused with InvalidParam, so a nonzero number is passed although the
        // test opens no window.
        EXPECT_EQ(
            d->SetCooperativeLevel(0x1000, dinput::kCoopBackground | dinput::kCoopNonExclusive),
            Result::Ok);
        // The third number is the size that BufferSize reports back.
        EXPECT_EQ(d->SetProperty(dinput::kPropBufferSize, {0, 0, 10}), Result::Ok);
        return d;
    }
    // Acquire, poll and read, as every stick poll does.
    Result Read(dinput::Device& d, dinput::JoyState& s) {
        // On a device already held this gives NoEffect, which counts as success, so Read can be
        // called again and again without letting go in between.
        Result r = d.Acquire();
        if (!dinput::Succeeded(r)) return r;
        r = d.Poll();
        if (!dinput::Succeeded(r)) return r;
        return d.GetDeviceStateJoystick(s);
    }

    // Members are built from the top down and destroyed in reverse. The options must therefore
    // stand first, to be in force when dx and input are made and until both are gone.
    dinput::OptionsScope options{{.VirtualOnly = true}};
    std::unique_ptr<dinput::DirectX8> dx = dinput::DirectX8::Create();
    std::unique_ptr<dinput::DirectInput8> input = dx ? dx->DirectInputCreate() : nullptr;
};

TEST_F(Joysticks, ListsTheAttachedControllersInOrderAndOpensThemByTheirGuid) {
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->GetDIDevices(dinput::kClassGameController, 1).empty());
    dinput::VirtualJoystick a("Stick A"), b("Stick B");
    // VirtualOnly keeps real sticks out of the list, so the exact count and order hold on a
    // machine with its own controllers.
    auto list = input->GetDIDevices(dinput::kClassGameController, 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].ProductName, "Stick A");
    EXPECT_EQ(list[1].ProductName, "Stick B");
    EXPECT_NE(list[0].GuidInstance, list[1].GuidInstance);
    EXPECT_TRUE(input->GetDIDevices(2, 1).empty());  // no keyboards or mice here

    std::unique_ptr<dinput::Device> d;
    ASSERT_EQ(input->CreateDevice(list[1].GuidInstance, d), Result::Ok);
    EXPECT_EQ(d->ProductName(), "Stick B");
    EXPECT_EQ(input->CreateDevice("{nonsense}", d), Result::DeviceNotFound);
    // The list was taken before the unplugging, and a GUID from it no longer opens anything once
    // its controller is gone.
    b.Unplug();
    EXPECT_EQ(input->CreateDevice(list[1].GuidInstance, d), Result::DeviceNotFound);
}

TEST_F(Joysticks, ReportsAxesButtonsAndHatsInTheStateRanges) {
    dinput::VirtualJoystick stick;
    auto d = Open(0);
    ASSERT_NE(d, nullptr);
    dinput::DevCaps caps;
    ASSERT_EQ(d->GetCapabilities(caps), Result::Ok);
    EXPECT_EQ(caps.Flags, dinput::kCapsAttached);
    EXPECT_EQ(caps.Axes, 8u);
    EXPECT_EQ(caps.Buttons, 32u);
    EXPECT_EQ(caps.Povs, 1u);

    // Each axis gets its own value, so two swapped axes would show. Both ends, the middle and the
    // values next to the ends (1 and 65534) must come back exactly, without scaling or rounding.
    const int32_t values[8] = {0, 65535, 32768, 1, 2, 40000, 12345, 65534};
    for (int a = 0; a < 8; ++a) stick.SetAxis(a, values[a]);
    stick.SetButton(0, true);
    stick.SetButton(31, true);
    stick.SetHat(0, 2 | 4);  // right and down
    dinput::JoyState s;
    ASSERT_EQ(Read(*d, s), Result::Ok);
    EXPECT_EQ(s.X, 0);
    EXPECT_EQ(s.Y, 65535);
    EXPECT_EQ(s.Z, 32768);
    EXPECT_EQ(s.Rx, 1);
    EXPECT_EQ(s.Ry, 2);
    EXPECT_EQ(s.Rz, 40000);
    EXPECT_EQ(s.Slider[0], 12345);
    EXPECT_EQ(s.Slider[1], 65534);
    EXPECT_EQ(s.Buttons[0], 128);
    EXPECT_EQ(s.Buttons[1], 0);
    EXPECT_EQ(s.Buttons[31], 128);
    // Hundredths of a degree, clockwise from up: right is 9000 and down is 18000, so halfway
    // between them is 13500.
    EXPECT_EQ(s.Pov[0], 13500u);
    EXPECT_EQ(s.Pov[1], 0xFFFFFFFFu);  // no second hat: centred
}

TEST_F(Joysticks, AControllerThatGoesAwayIsLostAndPickedUpAgainWhenPluggedBackIn) {
    dinput::VirtualJoystick stick;
    auto d = Open(0);
    ASSERT_NE(d, nullptr);
    dinput::JoyState s;
    stick.SetAxis(0, 50000);
    ASSERT_EQ(Read(*d, s), Result::Ok);
    EXPECT_EQ(d->Acquire(), Result::NoEffect);

    stick.Unplug();
    dinput::JoyState kept;
    kept.X = 777;
    // Poll is the call that notices the loss and ends the acquisition. That is why the read after
    // it answers NotAcquired and not InputLost.
    EXPECT_EQ(d->Poll(), Result::InputLost);
    EXPECT_FALSE(d->Acquired());
    EXPECT_EQ(d->GetDeviceStateJoystick(kept), Result::NotAcquired);
    EXPECT_EQ(kept.X, 777);  // a failed read leaves the record alone
    EXPECT_EQ(d->Acquire(), Result::Unplugged);
    dinput::DevCaps caps;
    d->GetCapabilities(caps);
    EXPECT_EQ(caps.Flags, 0u);

    // The same Device object finds its controller again through the Acquire inside Read. The new
    // value, 20000 after 50000, shows that the state is not left over from before.
    stick.Replug();
    stick.SetAxis(0, 20000);
    ASSERT_EQ(Read(*d, s), Result::Ok);
    EXPECT_EQ(s.X, 20000);
}

// Both controllers carry the same name, so the name cannot tell da which one is its own.
TEST_F(Joysticks, TwoControllersOfOneKindKeepTheirOwnDevicesAcrossAReplug) {
    dinput::VirtualJoystick a("Twin"), b("Twin");
    auto da = Open(0), db = Open(1);
    ASSERT_NE(da, nullptr);
    ASSERT_NE(db, nullptr);
    dinput::JoyState s;
    ASSERT_EQ(Read(*da, s), Result::Ok);
    ASSERT_EQ(Read(*db, s), Result::Ok);
    a.Unplug();
    // b's controller is held by db: da must not take it.
    EXPECT_EQ(Read(*da, s), Result::Unplugged);
    b.SetAxis(1, 30000);
    ASSERT_EQ(Read(*db, s), Result::Ok);
    EXPECT_EQ(s.Y, 30000);
}

TEST_F(Joysticks, RefusesWhatTheDeviceDoesNotTake) {
    dinput::VirtualJoystick stick;
    auto list = input->GetDIDevices(dinput::kClassGameController, 1);
    ASSERT_EQ(list.size(), 1u);
    std::unique_ptr<dinput::Device> d;
    ASSERT_EQ(input->CreateDevice(list[0].GuidInstance, d), Result::Ok);
    dinput::JoyState s;
    // The order of set-up matters: until a data format is set, Acquire and reading fail with
    // errors of their own. After that, reading and polling fail only for want of Acquire.
    EXPECT_EQ(d->Acquire(), Result::InvalidParam);  // no data format yet
    EXPECT_EQ(d->GetDeviceStateJoystick(s), Result::NotInitialized);
    EXPECT_EQ(d->SetCommonDataFormat(1), Result::InvalidParam);
    EXPECT_EQ(d->SetCommonDataFormat(dinput::kFormatJoystick), Result::Ok);
    EXPECT_EQ(d->GetDeviceStateJoystick(s), Result::NotAcquired);
    EXPECT_EQ(d->Poll(), Result::NotAcquired);

    struct Case {
        std::uintptr_t window;
        int32_t flags;
        Result expected;
    };
    // The flags are bits: 1 exclusive, 2 non-exclusive, 4 foreground, 8 background. One of each
    // pair is needed, so 10 (8 + 2) and 5 (4 + 1) pass, while 14 (8 + 4 + 2) names both grounds.
    const Case levels[] = {
        {0x10, 10, Result::Ok},            // background, non-exclusive
        {0x10, 5, Result::Ok},             // foreground, exclusive
        {0, 10, Result::InvalidParam},     // no window
        {0x10, 8, Result::InvalidParam},   // neither exclusive nor not
        {0x10, 3, Result::InvalidParam},   // both
        {0x10, 14, Result::InvalidParam},  // foreground and background
    };
    for (const Case& c : levels)
        EXPECT_EQ(d->SetCooperativeLevel(c.window, c.flags), c.expected) << c.flags;
    EXPECT_EQ(d->SetProperty("diprop_range", {0, 0, 10}), Result::InvalidParam);
    EXPECT_EQ(d->SetProperty(dinput::kPropBufferSize, {1, 0, 10}), Result::InvalidParam);
    EXPECT_EQ(d->SetProperty(dinput::kPropBufferSize, {0, 0, 10}), Result::Ok);
    EXPECT_EQ(d->BufferSize(), 10);
}

// Not a fixture test, since Joysticks would already have made its DirectX8 under options of its
// own.
TEST(JoystickLayer, CanBeMadeUnavailableOrFailingForTheStartUp) {
    {
        dinput::OptionsScope off{{.VirtualOnly = true, .Unavailable = true}};
        EXPECT_EQ(dinput::DirectX8::Create(), nullptr);
    }
    dinput::OptionsScope failing{{.VirtualOnly = true, .CreateFails = true}};
    auto dx = dinput::DirectX8::Create();
    ASSERT_NE(dx, nullptr);
    auto input = dx->DirectInputCreate();
    dinput::VirtualJoystick stick;
    auto list = input->GetDIDevices(dinput::kClassGameController, 1);
    ASSERT_EQ(list.size(), 1u);
    std::unique_ptr<dinput::Device> d;
    // The GUID comes from a list just taken with the stick still plugged in, so the failure is due
    // to CreateFails alone. Listing goes on working under that option.
    EXPECT_EQ(input->CreateDevice(list[0].GuidInstance, d), Result::DeviceNotFound);
}

TEST(AxisLayout, PlacesTheAxesOfAnEventDeviceByTheirCodes) {
    struct Case {
        std::vector<int> codes;
        std::vector<AxisSlot> slots;
    };
    // Codes 0x00 to 0x05 have fixed places, X to Rz. Later codes take the sliders in the order
    // they come, so 0x06 gets Slider0 in the first case and 0x07 gets it in the second.
    const Case cases[] = {
        // A stick with a twist grip and a throttle lever.
        {{0x00, 0x01, 0x05, 0x06}, {AxisSlot::X, AxisSlot::Y, AxisSlot::Rz, AxisSlot::Slider0}},
        // Rudder pedals on their own code, then gas and brake: two sliders, the third left out.
        {{0x07, 0x09, 0x0A}, {AxisSlot::Slider0, AxisSlot::Slider1, AxisSlot::None}},
        // A gamepad: two sticks and two triggers.
        {{0x00, 0x01, 0x02, 0x03, 0x04, 0x05},
         {AxisSlot::X, AxisSlot::Y, AxisSlot::Z, AxisSlot::Rx, AxisSlot::Ry, AxisSlot::Rz}},
        // Codes beyond the sliders' range take no place.
        {{0x00, 0x28}, {AxisSlot::X, AxisSlot::None}},
    };
    // The result runs parallel to the codes: an axis without a place keeps its entry as None, so
    // the later ones do not shift.
    for (const Case& c : cases) EXPECT_EQ(dinput::LayoutFromAxisCodes(c.codes), c.slots);

    EXPECT_EQ(dinput::LayoutByIndex(3),
              (std::vector<AxisSlot>{AxisSlot::X, AxisSlot::Y, AxisSlot::Z}));
    // There are eight places, so of nine axes the one at index 7 gets Slider1 and the one at index
    // 8 gets None.
    EXPECT_EQ(dinput::LayoutByIndex(9).back(), AxisSlot::None);
    EXPECT_EQ(dinput::LayoutByIndex(9)[7], AxisSlot::Slider1);
}

TEST(AxisLayout, NumbersAxisCodesAsTheJoystickLayerDoesWithoutTheHats) {
    uint8_t bits[8] = {};
    // One bit per code, lowest bit first: 0x28 is 40, which is bit 0 of byte 5.
    auto set = [&bits](int code) { bits[code / 8] |= static_cast<uint8_t>(1 << (code % 8)); };
    // 0x10 and 0x11 are the hat codes, set here to show that they are left out of the result.
    for (int code : {0x00, 0x01, 0x05, 0x06, 0x10, 0x11, 0x28}) set(code);
    EXPECT_EQ(dinput::AxisCodesFromBits(bits, sizeof bits),
              (std::vector<int>{0x00, 0x01, 0x05, 0x06, 0x28}));
    // The size is in bytes: one byte covers codes 0 to 7, so 0x28 is not reached.
    EXPECT_EQ(dinput::AxisCodesFromBits(bits, 1), (std::vector<int>{0x00, 0x01, 0x05, 0x06}));
    // No event device behind the path: the axes go by index.
    EXPECT_TRUE(dinput::AxisCodesOfDevice("/dev/null").empty());
    // With an empty path there are no codes to go by, and the layout falls back to the plain index
    // order for the given number of axes.
    EXPECT_EQ(dinput::ControllerLayout("", 2), dinput::LayoutByIndex(2));
}

}  // namespace
