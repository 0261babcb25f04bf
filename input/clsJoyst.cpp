/*
 * Opens the attached game controllers through DirectInput and keeps them in one list for the whole
 * program. DInput_Init creates the DirectX object, counts the controllers, then takes each through
 * format, sharing level, buffer size and, where its flags are set, a trial read. A failed step
 * throws to one handler, so a single message covers them all.
 */
#include "input/clsJoyst.h"

#include <string>

#include "platform/win32/UiService.h"
#include "shell/MainWindowPort.h"

namespace {

std::unique_ptr<clsJoyst>& Instance() {
    static std::unique_ptr<clsJoyst> joyst;
    return joyst;
}

// Thrown by a set-up step that failed; the initialisation reports it once.
struct StepFailed {};

void Check(dinput::Result r) {
    if (!dinput::Succeeded(r)) throw StepFailed{};
}

}  // namespace

clsJoyst& Joyst() {
    if (!Instance()) Instance() = std::make_unique<clsJoyst>();
    return *Instance();
}

std::vector<std::unique_ptr<dinput::Device>>& JoystickDevices() {
    static std::vector<std::unique_ptr<dinput::Device>> devices;
    return devices;
}

void ReleaseJoysticks() {
    // Devices go before the joystick object, which holds the DirectX object they came from.
    JoystickDevices().clear();
    Instance().reset();
}

bool clsJoyst::DInput_Init(int16_t& count) {
    dx_ = dinput::DirectX8::Create();
    if (!dx_) {
        win32::MsgBox("DirectX 8.0 or greater not present on this machine?",
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Critical);
        return false;
    }
    try {
        std::unique_ptr<dinput::DirectInput8> input = dx_->DirectInputCreate();
        if (!input) throw StepFailed{};
        std::vector<dinput::DeviceInstance> found =
            input->GetDIDevices(dinput::kClassGameController, dinput::kEnumAttachedOnly);
        count = static_cast<int16_t>(found.size() > 8 ? 8 : found.size());
        if (count == 0) {
            shell::MainWindow().Say(1, "No input devices available");
            return false;
        }
        auto& devices = JoystickDevices();
        // The old devices are released before new ones are opened. The resize makes empty
        // pointers, and after a failed step the positions not yet reached stay empty.
        devices.clear();
        devices.resize(static_cast<size_t>(count) + 1);
        for (int16_t i = 1; i <= count; ++i) {
            std::unique_ptr<dinput::Device>& d = devices[static_cast<size_t>(i)];
            Check(input->CreateDevice(found[static_cast<size_t>(i - 1)].GuidInstance, d));
            // DirectInput takes the data format, sharing level and buffer size only while a device
            // is not acquired, so these steps come before Acquire.
            Check(d->SetCommonDataFormat(dinput::kFormatJoystick));
            // Background access keeps the readings coming while another window has the focus.
            Check(d->SetCooperativeLevel(shell::MainWindow().Choices().Hwnd,
                                         dinput::kCoopBackground | dinput::kCoopNonExclusive));
            Check(d->SetProperty(dinput::kPropBufferSize, {0, 0, 10}));
            dinput::DevCaps caps{};
            Check(d->GetCapabilities(caps));
            if (caps.Flags != 0) {
                // The state read here is thrown away; a controller that cannot be read fails the
                // whole set-up now, before any stick polls it.
                dinput::JoyState state;
                Check(d->Acquire());
                Check(d->Poll());
                Check(d->GetDeviceStateJoystick(state));
            }
        }
        return true;
    } catch (const StepFailed&) {
        win32::MsgBox("Initilization error", win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Critical);
        return false;
    }
}
