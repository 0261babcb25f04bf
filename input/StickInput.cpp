/*
 * Owns the set-up form and the additional-buttons form of each stick, polls the sticks by timer
 * and retires the forms without destroying one that is still in use. InitJoystick reads the stick
 * files into new forms, and StartAllSticks must come after it, since it needs those forms to set
 * timers on. A timer call comes back through modMain::StickTimerProc to the form it was set for.
 * Stopping moves the forms to waiting_, and a posted call destroys them once no Busy scope is open
 * and they are in no handler.
 */
#include "input/StickInput.h"

#include <algorithm>

#include "input/clsJoyst.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/vb/Strings.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "shell/MainWindowPort.h"
#include "shell/ShellGlobals.h"
#include "shell/modMain.h"

namespace input {

namespace {

// Never destroyed with the program's statics: its forms would outlive the loop and the
// windows they use. ResetStickInput releases it.
StickInput*& Instance() {
    static StickInput* sticks = nullptr;
    return sticks;
}

// The stick count and the polling time as their boxes hold them.
int16_t StickCount() {
    return vb::CInt(vb::Val(vb::Trim(shell::MainWindow().Choices().SticksText)));
}

}  // namespace

StickInput& Sticks() {
    if (!Instance()) Instance() = new StickInput;
    return *Instance();
}

void InstallStickInput() {
    shell::SetStickService(&Sticks());
}

void ResetStickInput() {
    if (Instance()) {
        // The timers go first because their callbacks hold bare form pointers, and the service is
        // unset before the object behind it is deleted.
        for (int16_t n = 0; n <= kMaxSticks; ++n)
            if (frmCStick* s = Instance()->StickForm(n)) win32::Loop().KillTimer(s, 0);
        shell::SetStickService(nullptr);
        delete Instance();
        Instance() = nullptr;
    }
    ReleaseJoysticks();
}

StickInput::StickInput() = default;

StickInput::~StickInput() {
    for (auto& s : sticks_) s.reset();
    for (auto& m : more_) m.reset();
    waiting_.clear();
}

frmCStick* StickInput::StickForm(int16_t n) const {
    return n >= 0 && n <= kMaxSticks ? sticks_[static_cast<size_t>(n)].get() : nullptr;
}

frmCMore* StickInput::StickMoreForm(int16_t n) const {
    return n >= 0 && n <= kMaxSticks ? more_[static_cast<size_t>(n)].get() : nullptr;
}

// --- Start --------------------------------------------------------------------------------------

bool StickInput::InitJoystick() {
    shell::MainWindowPort& main = shell::MainWindow();
    modMain::WriteLog("Init joysticks");
    int16_t count = 0;
    if (!Joyst().DInput_Init(count)) {
        // Sticks unplugged for this run are no choice of the user's: the box, and with it the
        // settings, stay as the user set them, and none is polled until the box is checked
        // again.
        const std::string text =
            "Init joysticks: no joystick can be used; joysticks stay on in the settings and "
            "start when \"Enable joysticks\" is checked again";
        modMain::WriteLog(text);
        main.Say(2, text);
        return false;
    }
    const int16_t wanted = StickCount();
    if (count < wanted) {
        win32::MsgBox("Joystick > " + vb::CStr(wanted) + " not detected in " + shell::kProgramTitle,
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Information);
        // The count box's change stops the sticks; checking the box again starts them for the
        // new count. That start is the only one.
        main.SticksFound(count);
        return false;
    }
    std::string failure;
    // The stick whose file fails is still stored with what was read; those after it get no forms,
    // and the start still returns true.
    for (int16_t n = 0; n < wanted && failure.empty(); ++n) ReadStick(n, failure);
    if (!failure.empty()) {
        main.Say(2, "Stick init Error: " + failure);
        modMain::WriteLog("Init Stick: " + failure);
    }
    return true;
}

void StickInput::ReadStick(int16_t n, std::string& failure) {
    const std::string path = StickFilePath(shell::G().ClientSettings.CockpitFolder, n);
    auto stick = std::make_unique<frmCStick>();
    stick->SetMyID(n);
    stick->Load();
    StickFileRead read;
    // Should reading the bytes fail, the form is given its own settings back.
    read.Settings = stick->Settings();
    const std::string native = win32::Path::Native(path);
    if (!modMain::FileExists(path)) {
        // A stick without its file works, with no functions until its dialog's OK writes one.
        const std::string shown = win32::Path::Shown(path);
        modMain::WriteLog("Init Stick: " + shown + " not found, the stick has no functions");
        shell::MainWindow().Say(2, "Stick init: " + shown + " not found");
        read.Settings = StickSettings{};
        // StickAxisSettings starts with Invert at 1, so a stick without a file needs it turned off
        // here.
        for (StickAxisSettings& a : read.Settings.Axes) a.Invert = 0;
    } else {
        try {
            read = ReadStickFile(vb::ReadAllBytes(native), read.Settings);
        } catch (const vb::Error& e) {
            read.Error = e.Description();
        }
        if (!read.Complete()) failure = read.Error;
    }
    stick->ApplySettings(read.Settings);
    stick->Form_Init();
    auto more = std::make_unique<frmCMore>();
    more->SetMyID(n);
    more->Load();
    more->SetCodes(read.Settings.MoreButtons);
    // Stored after both forms are loaded and filled, so an exception on the way leaves the slots
    // as they were.
    sticks_[static_cast<size_t>(n)] = std::move(stick);
    more_[static_cast<size_t>(n)] = std::move(more);
}

void StickInput::StartAllSticks() {
    modMain::WriteLog("Start sticks");
    try {
        const int16_t count = StickCount();
        const uint32_t interval =
            static_cast<uint32_t>(std::max<int32_t>(0, vb::CLng(shell::MainWindow().Choices().PollText)));
        for (int16_t n = 0; n < count; ++n) {
            frmCStick* stick = StickForm(n);
            if (!stick) vb::Raise(vb::err::ObjectVariableNotSet);
            // The form and id 0 are the pair KillTimer is given later. The callback holds the bare
            // pointer, so the timer must be killed before the form is destroyed.
            win32::Loop().SetTimer(stick, 0, interval, [stick] { modMain::StickTimerProc(stick); });
        }
    } catch (const vb::Error& e) {
        shell::MainWindow().Say(2, "Start sticks: " + e.Description());
        modMain::WriteLog("Start sticks: " + e.Description());
    }
}

// --- Stop
// -----------------------------------------------------------------------------------------

void StickInput::KillAllSticks() {
    modMain::WriteLog("Kill sticks");
    for (int16_t n = 0; n <= kMaxSticks; ++n) Release(n);
}

// The forms are set aside, not destroyed, because one may still be in a handler or shown by
// ShowModal. Their slots become null at once, so StickForm no longer finds them.
void StickInput::Release(int16_t n) {
    const size_t i = static_cast<size_t>(n);
    for (forms::Form* f :
         {static_cast<forms::Form*>(sticks_[i].get()), static_cast<forms::Form*>(more_[i].get())}) {
        if (!f) continue;
        win32::Loop().KillTimer(f, 0);
        f->Hide();  // a dialog shown modally returns
    }
    if (sticks_[i]) waiting_.push_back(std::move(sticks_[i]));
    if (more_[i]) waiting_.push_back(std::move(more_[i]));
    PostRelease();
}

// Compares addresses without touching the form; true from Release until the form is destroyed, and
// false again after that.
bool StickInput::IsReleased(const forms::Form* form) const {
    return std::any_of(waiting_.begin(), waiting_.end(),
                       [form](const auto& f) { return f.get() == form; });
}

void StickInput::PostRelease() {
    if (releasePosted_ || waiting_.empty()) return;
    releasePosted_ = true;
    // The instance may be gone by the time this runs, so it is looked up afresh. The flag is
    // cleared first, or ReleaseWaiting could not post again.
    win32::Loop().Post([] {
        if (!Instance()) return;
        Instance()->releasePosted_ = false;
        Instance()->ReleaseWaiting();
    });
}

void StickInput::ReleaseWaiting() {
    if (busy_ > 0) return;  // the scope's end posts again
    std::vector<std::unique_ptr<forms::Form>> going;
    for (auto& f : waiting_) {
        // A form still in a handler keeps its place; the PostRelease at the end tries it again.
        if (f->InHandler()) continue;
        going.push_back(std::move(f));
    }
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), nullptr), waiting_.end());
    // The forms are destroyed after the null entries are gone, so code run by a destructor finds
    // waiting_ whole.
    going.clear();
    PostRelease();
}

StickInput::Busy::Busy() {
    ++Sticks().busy_;
}

StickInput::Busy::~Busy() {
    StickInput& s = Sticks();
    // Scopes can nest: going from 2 to 1 does nothing, and 1 to 0 posts the release that
    // ReleaseWaiting put off.
    if (--s.busy_ == 0) s.PostRelease();
}

// --- Polling and the dialogs
// ----------------------------------------------------------------------

void StickInput::StickTimerProc(const void* window) {
    const int16_t count = StickCount();
    for (int16_t n = 0; n < count && n <= kMaxSticks; ++n) {
        frmCStick* stick = StickForm(n);
        // The pointer is compared, not followed, so a late call for a form no longer in a slot
        // does nothing.
        if (stick && stick == window) {
            stick->PollStick();
            return;
        }
    }
}

void StickInput::ShowModal(forms::Form& form) {
    // A modal dialog runs the message loop, where a posted release could otherwise destroy this
    // form before Show returns.
    Busy busy;
    form.Show(forms::vbModal);
}

void StickInput::OpenStickSetup(int16_t stick) {
    if (stick < 0) return;
    frmCStick* form = StickForm(stick);
    if (!form) {
        win32::MsgBox("Joystick #" + std::to_string(stick + 1) +
                          " is not set up: the status bar and the log say why.",
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Information);
        return;
    }
    ShowModal(*form);
}

}  // namespace input

namespace modMain {

void StickTimerProc(const void* window) {
    input::Sticks().StickTimerProc(window);
}

}  // namespace modMain
