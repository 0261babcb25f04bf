#pragma once

#include <cstdint>

// The joystick services the main window's stick frame calls, as far as they exist today: each
// logs its step. The joystick input subsystem replaces these with the stick forms, their
// polling timers and the stick set-up dialog.
namespace input {

void InitJoystick();    // "Init joysticks"
void StartAllSticks();  // "Start sticks"
void KillAllSticks();   // "Kill sticks"
// Opens the set-up of one stick (0-based entry of the stick list).
void OpenStickSetup(int16_t stick);

}  // namespace input
