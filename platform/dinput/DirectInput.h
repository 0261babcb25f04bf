#pragma once

// The part of DirectInput 8 that the joystick input uses: the entry object, the input object
// that lists the attached game controllers and creates a device from an instance GUID, and the
// device with its data format, cooperative level, buffer-size property, capabilities, acquire,
// poll and the 80-byte joystick state. It stands on SDL2's joystick interface and needs no
// window: a device is read from the program's timers whichever window has the focus.
//
// Real controllers and SDL's virtual joysticks (what the tests plug in) take the same path:
// one enumeration, one way of opening, reading and losing a device. Only the place each
// controller axis takes in the state depends on what the system tells about the axis
// (AxisLayout.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dinput {

// What a call reports; Ok and NoEffect are successes.
enum class Result {
    Ok,
    NoEffect,      // nothing to do (acquiring an acquired device, polling a device that needs none)
    NotAcquired,   // read before Acquire, or after the device was lost
    InputLost,     // the controller went away while acquired; the device is no longer acquired
    Unplugged,     // Acquire found no attached controller for the device
    InvalidParam,  // a format, flag set, window or property the device does not take
    NotInitialized,  // read before the data format was set
    DeviceNotFound,  // no attached controller has that instance GUID
};
inline bool Succeeded(Result r) {
    return r == Result::Ok || r == Result::NoEffect;
}
// A short English text for a result ("input lost").
std::string ResultText(Result r);

// The game-controller device class and the attached-only enumeration flag.
constexpr int32_t kClassGameController = 4;
constexpr int32_t kEnumAttachedOnly = 1;
// The standard joystick data format (the one that delivers JoyState).
constexpr int32_t kFormatJoystick = 3;
// Cooperative-level flags.
constexpr int32_t kCoopNonExclusive = 2;
constexpr int32_t kCoopForeground = 4;
constexpr int32_t kCoopBackground = 8;
constexpr int32_t kCoopExclusive = 1;
// The property that sizes a device's event buffer.
inline constexpr const char* kPropBufferSize = "diprop_buffersize";
// Capability flag: the controller is attached.
constexpr uint32_t kCapsAttached = 1;

// The standard joystick state, 80 bytes. Axes and sliders run from 0 to 65535 (centre 32768);
// a point-of-view value is the direction in hundredths of a degree clockwise from ahead, or
// 0xFFFFFFFF when centred; a button is down when its byte's high bit is set (128).
struct JoyState {
    int32_t X = 0, Y = 0, Z = 0;
    int32_t Rx = 0, Ry = 0, Rz = 0;
    int32_t Slider[2] = {0, 0};
    uint32_t Pov[4] = {0, 0, 0, 0};
    uint8_t Buttons[32] = {};
};
static_assert(sizeof(JoyState) == 80, "the joystick state is 80 bytes");

// A long-valued property record: how 0 addresses the whole device (object 0).
struct PropLong {
    int32_t How = 0;
    int32_t Object = 0;
    int32_t Data = 0;
};

// The device-capabilities record (only what the program reads).
struct DevCaps {
    uint32_t Flags = 0;
    uint32_t Axes = 0;
    uint32_t Buttons = 0;
    uint32_t Povs = 0;
};

// One attached controller of an enumeration.
struct DeviceInstance {
    std::string GuidInstance;  // text form; CreateDevice takes it back
    std::string ProductName;
};

class Session;

// A device made from a controller. It reads the controller while acquired; a controller that
// goes away makes the next poll or read report InputLost, and a later Acquire picks the
// controller up again once one of the same kind is attached (plugged back in).
class Device {
  public:
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    Result SetCommonDataFormat(int32_t format);
    Result SetCooperativeLevel(std::uintptr_t window, int32_t flags);
    Result SetProperty(const std::string& name, const PropLong& value);
    Result GetCapabilities(DevCaps& caps);
    Result Acquire();
    Result Unacquire();
    // Brings the controller's state up to date.
    Result Poll();
    // The state as of the last poll; the record is left untouched on failure.
    Result GetDeviceStateJoystick(JoyState& state);

    const std::string& GuidInstance() const { return guid_; }
    const std::string& ProductName() const { return name_; }
    int32_t BufferSize() const { return bufferSize_; }
    bool Acquired() const { return acquired_; }

  private:
    friend class DirectInput8;
    struct Handle;
    Device(std::shared_ptr<Session> session, std::unique_ptr<Handle> handle, std::string guid,
           std::string name);
    bool Attached() const;
    bool Reopen();
    void Close();

    std::shared_ptr<Session> session_;
    std::unique_ptr<Handle> handle_;
    std::string guid_;
    std::string name_;
    bool formatSet_ = false;
    bool acquired_ = false;
    int32_t bufferSize_ = 0;
};

// The input object: lists controllers and makes devices. Devices outlive it.
class DirectInput8 {
  public:
    // Every attached controller of the class, in the system's order (only the game-controller
    // class has any).
    std::vector<DeviceInstance> GetDIDevices(int32_t deviceClass, int32_t flags);
    // Result::DeviceNotFound when no attached controller has that GUID.
    Result CreateDevice(const std::string& guidInstance, std::unique_ptr<Device>& device);

  private:
    friend class DirectX8;
    explicit DirectInput8(std::shared_ptr<Session> session) : session_(std::move(session)) {}
    std::shared_ptr<Session> session_;
};

// The entry object. Create fails (nullptr) when the joystick layer cannot be started.
class DirectX8 {
  public:
    static std::unique_ptr<DirectX8> Create();
    // nullptr when the input object cannot be made.
    std::unique_ptr<DirectInput8> DirectInputCreate();

  private:
    explicit DirectX8(std::shared_ptr<Session> session) : session_(std::move(session)) {}
    std::shared_ptr<Session> session_;
};

// How the layer behaves where it differs by machine or where tests put faults in its way.
struct Options {
    // Only SDL's virtual joysticks are listed (tests, so that a controller plugged into the
    // developer's machine does not join them). Everything else takes the same path.
    bool VirtualOnly = false;
    // The joystick layer cannot be started: DirectX8::Create fails.
    bool Unavailable = false;
    // CreateDevice fails with DeviceNotFound for every controller.
    bool CreateFails = false;
};
// Process-wide; the scope puts the previous options back.
const Options& CurrentOptions();
class OptionsScope {
  public:
    explicit OptionsScope(const Options& options);
    ~OptionsScope();
    OptionsScope(const OptionsScope&) = delete;
    OptionsScope& operator=(const OptionsScope&) = delete;

  private:
    Options previous_;
};

}  // namespace dinput
