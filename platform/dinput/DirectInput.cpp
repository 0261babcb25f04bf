/*
 * Implements the input objects over SDL's joystick calls. DirectX8 obtains the one shared Session,
 * DirectInput8 lists controllers and opens one by its instance GUID, and the Device then goes
 * through SetCommonDataFormat, Acquire, Poll and GetDeviceStateJoystick. The entry object, the
 * input object and the devices share ownership of the session, whose held map counts, by SDL
 * instance id, how many devices have a controller open. Reopen relies on that count to avoid
 * taking a controller that another device is using.
 */
#include "platform/dinput/DirectInput.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/dinput/AxisLayout.h"
#include "platform/dinput/Session.h"

namespace dinput {

namespace {

Options& CurrentOptionsRef() {
    static Options options;
    return options;
}

// Enumeration, creation and reopening all apply this filter, so a controller left out of the list
// can't be reached by a remembered GUID either.
bool Listed(int deviceIndex) {
    return !CurrentOptions().VirtualOnly || SDL_JoystickIsVirtual(deviceIndex);
}

bool SameGuid(const SDL_JoystickGUID& a, const SDL_JoystickGUID& b) {
    return std::memcmp(a.data, b.data, sizeof a.data) == 0;
}

// "{IIIIIIII-GGGG-GGGG-GGGG-GGGGGGGGGGGG}": the connection's instance number, then the kind
// of controller.
std::string InstanceGuidText(SDL_JoystickID id, const SDL_JoystickGUID& kind) {
    char hex[33] = {};
    SDL_JoystickGetGUIDString(kind, hex, sizeof hex);
    char out[64];
    // The instance number fills the first group, so two controllers of the same kind still get
    // different texts: id 3 starts with "{00000003-". The other groups take the first 24 of the
    // kind's 32 hex digits.
    std::snprintf(out, sizeof out, "{%08X-%.4s-%.4s-%.4s-%.12s}", static_cast<unsigned>(id), hex,
                  hex + 4, hex + 8, hex + 12);
    return out;
}

// Reads back the number InstanceGuidText put in the first group; "{0000001F-" gives 31. Only the
// first ten characters are examined, and id is written only on success. Eight hex digits fill 32
// bits exactly, so value can't overflow.
bool ParseInstance(const std::string& guid, SDL_JoystickID& id) {
    if (guid.size() < 10 || guid[0] != '{' || guid[9] != '-') return false;
    unsigned value = 0;
    for (int i = 1; i <= 8; ++i) {
        char c = guid[static_cast<size_t>(i)];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
        if (d < 0) return false;
        value = value * 16 + static_cast<unsigned>(d);
    }
    id = static_cast<SDL_JoystickID>(value);
    return true;
}

// SDL opens by device index, but indexes shift as controllers come and go while the instance id
// stays, so the index is looked up just before use. Gives -1 when the id is no longer present.
int DeviceIndexOf(SDL_JoystickID id) {
    int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
}

uint32_t PovOfHat(uint8_t hat) {
    switch (hat) {
        case SDL_HAT_UP:
            return 0;
        case SDL_HAT_RIGHTUP:
            return 4500;
        case SDL_HAT_RIGHT:
            return 9000;
        case SDL_HAT_RIGHTDOWN:
            return 13500;
        case SDL_HAT_DOWN:
            return 18000;
        case SDL_HAT_LEFTDOWN:
            return 22500;
        case SDL_HAT_LEFT:
            return 27000;
        case SDL_HAT_LEFTUP:
            return 31500;
        default:
            // A centred hat ends here, as does any combination not listed above. Zero would not
            // do, since it means straight ahead.
            return 0xFFFFFFFFu;
    }
}

}  // namespace

std::shared_ptr<Session> Session::Get() {
    // Held weakly, so the session ends with its last owner and a later Get starts a new one. A
    // live session is handed out before Unavailable is looked at; that option only stops a new
    // start.
    static std::weak_ptr<Session> current;
    if (auto s = current.lock()) return s;
    if (CurrentOptions().Unavailable) return nullptr;
    // Joysticks only: no window, no signal handlers of SDL's own (the program keeps its
    // own), and controllers readable whichever window has the focus. Every real controller
    // goes through its event device, whose axis codes place the axes.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The hints come before SDL_InitSubSystem because the joystick drivers read their settings as
    // they start.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    SDL_SetHint(SDL_HINT_LINUX_JOYSTICK_CLASSIC, "0");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return nullptr;
    // Nobody drains SDL's event queue: the state is read directly.
    SDL_JoystickEventState(SDL_IGNORE);
    auto s = std::shared_ptr<Session>(new Session);
    current = s;
    return s;
}

// What a device holds of its controller.
struct Device::Handle {
    // Null while no controller is open; Close resets it, but leaves id and kind as they were.
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
    SDL_JoystickGUID kind{};
    std::vector<AxisSlot> layout;

    // Holds an opened controller: where its axes go, and that one more of our devices has it.
    void Take(Session& session, SDL_Joystick* j) {
        joystick = j;
        id = SDL_JoystickInstanceID(j);
        kind = SDL_JoystickGetGUID(j);
        const char* path = SDL_JoystickPath(j);
        layout = ControllerLayout(path ? path : "", SDL_JoystickNumAxes(j));
        // Needs id set above. A first holder creates the entry at zero and raises it to one.
        ++session.held[id];
    }
};

std::string ResultText(Result r) {
    switch (r) {
        case Result::Ok:
            return "ok";
        case Result::NoEffect:
            return "no effect";
        case Result::NotAcquired:
            return "not acquired";
        case Result::InputLost:
            return "input lost";
        case Result::Unplugged:
            return "unplugged";
        case Result::InvalidParam:
            return "invalid parameter";
        case Result::NotInitialized:
            return "no data format";
        case Result::DeviceNotFound:
            return "device not found";
    }
    // Reached only by a value outside the enumeration; without a default case the compiler can
    // warn about a result that was not given a text.
    return "unknown";
}

const Options& CurrentOptions() {
    return CurrentOptionsRef();
}

// The old options are copied before the body overwrites them. Nested scopes must end in reverse
// order, or an inner scope's options would come back last.
OptionsScope::OptionsScope(const Options& options) : previous_(CurrentOptionsRef()) {
    CurrentOptionsRef() = options;
}

OptionsScope::~OptionsScope() {
    CurrentOptionsRef() = previous_;
}

// --- Device ------------------------------------------------------------------------------------

Device::Device(std::shared_ptr<Session> session, std::unique_ptr<Handle> handle, std::string guid,
               std::string name)
    : session_(std::move(session)),
      handle_(std::move(handle)),
      guid_(std::move(guid)),
      name_(std::move(name)) {}

Device::~Device() {
    Close();
}

// Undoes one Take: drops this device's count, erasing the entry at zero because Reopen treats any
// entry as held, and pairs the SDL open with one close. SDL counts opens too, so another device on
// the same controller keeps it. Calling it again does nothing.
void Device::Close() {
    if (!handle_->joystick) return;
    auto it = session_->held.find(handle_->id);
    if (it != session_->held.end() && --it->second == 0) session_->held.erase(it);
    SDL_JoystickClose(handle_->joystick);
    handle_->joystick = nullptr;
}

bool Device::Attached() const {
    return handle_->joystick && SDL_JoystickGetAttached(handle_->joystick);
}

bool Device::Reopen() {
    if (Attached()) return true;
    // Gives up the lost controller and its count first; kind and name_ remain to match against.
    Close();
    // The first attached controller of the same kind and name that none of our devices holds:
    // the one that was plugged back in.
    int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        if (!Listed(i)) continue;
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        // With two identical controllers, this keeps a device from taking the one its twin already
        // reads.
        if (session_->held.count(id)) continue;
        if (!SameGuid(SDL_JoystickGetDeviceGUID(i), handle_->kind)) continue;
        const char* name = SDL_JoystickNameForIndex(i);
        if (name_ != (name ? name : "")) continue;
        SDL_Joystick* j = SDL_JoystickOpen(i);
        // A controller that fails to open doesn't end the search; a later match may still work.
        if (!j) continue;
        handle_->Take(*session_, j);
        return true;
    }
    return false;
}

Result Device::SetCommonDataFormat(int32_t format) {
    if (format != kFormatJoystick) return Result::InvalidParam;
    formatSet_ = true;
    return Result::Ok;
}

Result Device::SetCooperativeLevel(std::uintptr_t window, int32_t flags) {
    const bool exclusive = flags & kCoopExclusive, nonExclusive = flags & kCoopNonExclusive;
    const bool foreground = flags & kCoopForeground, background = flags & kCoopBackground;
    // Exactly one flag of each pair must be set: 10 (non-exclusive 2 plus background 8) passes,
    // while 3 has both exclusive flags and no focus flag. The level is checked but not stored.
    if (window == 0 || exclusive == nonExclusive || foreground == background)
        return Result::InvalidParam;
    return Result::Ok;
}

Result Device::SetProperty(const std::string& name, const PropLong& value) {
    if (name != kPropBufferSize || value.How != 0 || value.Object != 0 || value.Data < 0)
        return Result::InvalidParam;
    bufferSize_ = value.Data;
    return Result::Ok;
}

Result Device::GetCapabilities(DevCaps& caps) {
    // A lost controller still reports Ok, with every field zero; the missing kCapsAttached flag is
    // what tells the caller.
    caps = DevCaps{};
    if (!Attached()) return Result::Ok;
    caps.Flags = kCapsAttached;
    caps.Axes = static_cast<uint32_t>(SDL_JoystickNumAxes(handle_->joystick));
    caps.Buttons = static_cast<uint32_t>(SDL_JoystickNumButtons(handle_->joystick));
    caps.Povs = static_cast<uint32_t>(SDL_JoystickNumHats(handle_->joystick));
    return Result::Ok;
}

// Needs the data format first. Reopen keeps a controller that is still attached and otherwise
// looks for a replacement, so the same call serves the first acquire and recovery after InputLost.
Result Device::Acquire() {
    if (!formatSet_) return Result::InvalidParam;
    if (acquired_ && Attached()) return Result::NoEffect;
    // Cleared before Reopen so that a failed attempt leaves the device unacquired.
    acquired_ = false;
    if (!Reopen()) return Result::Unplugged;
    acquired_ = true;
    return Result::Ok;
}

Result Device::Unacquire() {
    if (!acquired_) return Result::NoEffect;
    // The controller stays open and counted, so other devices' Reopen still passes it over.
    acquired_ = false;
    return Result::Ok;
}

Result Device::Poll() {
    if (!acquired_) return Result::NotAcquired;
    // The update comes before the attachment check, so the check sees the state after it. A loss
    // clears acquired_, so InputLost is reported once and later polls give NotAcquired until
    // Acquire succeeds.
    session_->Update();
    if (!Attached()) {
        acquired_ = false;
        return Result::InputLost;
    }
    return Result::Ok;
}

Result Device::GetDeviceStateJoystick(JoyState& state) {
    if (!formatSet_) return Result::NotInitialized;
    if (!acquired_) return Result::NotAcquired;
    if (!Attached()) {
        acquired_ = false;
        return Result::InputLost;
    }
    SDL_Joystick* j = handle_->joystick;
    // Filled apart from the caller's record and copied over at the end. Places that no axis maps
    // to stay 0, not the centre value.
    JoyState s{};
    const auto& layout = handle_->layout;
    for (size_t a = 0; a < layout.size(); ++a) {
        // Shifts SDL's signed range to start at zero: -32768 becomes 0, 0 becomes 32768 and 32767
        // becomes 65535.
        int32_t v = static_cast<int32_t>(SDL_JoystickGetAxis(j, static_cast<int>(a))) + 32768;
        switch (layout[a]) {
            case AxisSlot::X:
                s.X = v;
                break;
            case AxisSlot::Y:
                s.Y = v;
                break;
            case AxisSlot::Z:
                s.Z = v;
                break;
            case AxisSlot::Rx:
                s.Rx = v;
                break;
            case AxisSlot::Ry:
                s.Ry = v;
                break;
            case AxisSlot::Rz:
                s.Rz = v;
                break;
            case AxisSlot::Slider0:
                s.Slider[0] = v;
                break;
            case AxisSlot::Slider1:
                s.Slider[1] = v;
                break;
            case AxisSlot::None:
                break;
        }
    }
    int buttons = SDL_JoystickNumButtons(j);
    // Buttons past the 32nd are dropped; missing ones stay 0.
    for (int b = 0; b < buttons && b < 32; ++b)
        s.Buttons[b] = SDL_JoystickGetButton(j, b) ? 128 : 0;
    int hats = SDL_JoystickNumHats(j);
    // All four entries are written, because the record's default of 0 would read as a hat pushed
    // ahead.
    for (int h = 0; h < 4; ++h)
        s.Pov[h] = h < hats ? PovOfHat(SDL_JoystickGetHat(j, h)) : 0xFFFFFFFFu;
    state = s;
    return Result::Ok;
}

// --- Input object and entry ----------------------------------------------------------------------

std::vector<DeviceInstance> DirectInput8::GetDIDevices(int32_t deviceClass, int32_t flags) {
    (void)flags;  // only attached controllers are ever known
    std::vector<DeviceInstance> out;
    if (deviceClass != kClassGameController) return out;
    session_->Update();
    int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        if (!Listed(i)) continue;
        const char* name = SDL_JoystickNameForIndex(i);
        out.push_back(
            {InstanceGuidText(SDL_JoystickGetDeviceInstanceID(i), SDL_JoystickGetDeviceGUID(i)),
             name ? name : ""});
    }
    return out;
}

Result DirectInput8::CreateDevice(const std::string& guidInstance,
                                  std::unique_ptr<Device>& device) {
    SDL_JoystickID id;
    // ParseInstance has set id whenever this test lets the call go on.
    if (CurrentOptions().CreateFails || !ParseInstance(guidInstance, id))
        return Result::DeviceNotFound;
    int index = DeviceIndexOf(id);
    if (index < 0 || !Listed(index)) return Result::DeviceNotFound;
    SDL_Joystick* j = SDL_JoystickOpen(index);
    if (!j) return Result::DeviceNotFound;
    auto handle = std::make_unique<Device::Handle>();
    handle->Take(*session_, j);
    const char* name = SDL_JoystickName(j);
    // The constructor is private, so make_unique can't be used. The caller's pointer changes only
    // here, after every check has passed.
    device.reset(new Device(session_, std::move(handle), guidInstance, name ? name : ""));
    return Result::Ok;
}

std::unique_ptr<DirectX8> DirectX8::Create() {
    std::shared_ptr<Session> session = Session::Get();
    if (!session) return nullptr;
    return std::unique_ptr<DirectX8>(new DirectX8(std::move(session)));
}

std::unique_ptr<DirectInput8> DirectX8::DirectInputCreate() {
    // Shares the session, so the input object keeps working after the entry object is gone.
    return std::unique_ptr<DirectInput8>(new DirectInput8(session_));
}

}  // namespace dinput
