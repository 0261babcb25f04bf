#pragma once

// The sticks of the program: the arrays StickForms and StickMoreForms (positions 0 to 8,
// position n holding stick n), and the routines that start and stop them, each stick with one
// window timer that polls it.
//
// A stick object is let go of (the sticks stopped) while a poll of it, or one of its dialogs,
// may still be running below on the stack: a poll that selects a sub-panel reloads the panel,
// which stops the sticks. Such an object stays alive, hidden and without its timer, until the
// loop's next turn finds nothing of it running.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "input/frmCMore.h"
#include "input/frmCStick.h"
#include "shell/StickService.h"

namespace input {

constexpr int16_t kMaxSticks = 8;

class StickInput : public shell::StickService {
  public:
    StickInput();
    ~StickInput() override;

    // Devices, then one stick object pair per configured stick from its file. False when the
    // caller has nothing to start (no devices; or fewer than configured, where the count is
    // lowered and the sticks are started once for the new count).
    bool InitJoystick() override;
    void StartAllSticks() override;
    // Stops every stick that was started, whatever the count says now.
    void KillAllSticks() override;
    // "Stick setup": the chosen stick's dialog, modally; a stick that is not set up is said so.
    void OpenStickSetup(int16_t stick) override;

    // The timer's window is the stick object: polls the stick of the count it belongs to.
    void StickTimerProc(const void* window);

    frmCStick* StickForm(int16_t n) const;
    frmCMore* StickMoreForm(int16_t n) const;

    // Shows one of a stick's dialogs modally.
    void ShowModal(forms::Form& form);
    // While a scope lives, released stick objects wait (a poll runs, a dialog is shown).
    class Busy {
      public:
        Busy();
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };
    // True for an object the sticks have let go of but that is still waiting to go.
    bool IsReleased(const forms::Form* form) const;
    // Releases what waits now (tests).
    void ReleaseWaiting();

  private:
    void Release(int16_t n);
    void PostRelease();
    void ReadStick(int16_t n, std::string& failure);

    std::array<std::unique_ptr<frmCStick>, kMaxSticks + 1> sticks_;
    std::array<std::unique_ptr<frmCMore>, kMaxSticks + 1> more_;
    std::vector<std::unique_ptr<forms::Form>> waiting_;
    bool releasePosted_ = false;
    int busy_ = 0;
};

// The program's sticks, made on first use.
StickInput& Sticks();
// Makes the sticks the main window's stick service (the program's start does this).
void InstallStickInput();
// Stops and releases every stick and device and takes the service back (tests).
void ResetStickInput();

}  // namespace input

namespace modMain {
// The callback of every stick timer.
void StickTimerProc(const void* window);
}  // namespace modMain
