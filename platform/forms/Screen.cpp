/*
 * Answers for the screen through installed hooks, using a fixed size at 15 twips a pixel where a
 * size hook is empty, and keeps one pointer for the program.
 */
#include "platform/forms/Screen.h"

namespace forms {

namespace {
struct State {
    Screen::Hooks hooks;
    int16_t pointer = vbDefault;
};
State& S() {
    // Never deleted, so it can still be used while other static objects are being destroyed.
    static State* s = new State;
    return *s;
}
}  // namespace

float Screen::Width() {
    return S().hooks.width ? S().hooks.width() : 1024 * 15.0f;
}

float Screen::Height() {
    return S().hooks.height ? S().hooks.height() : 768 * 15.0f;
}

int16_t Screen::MousePointer() {
    return S().pointer;
}

void Screen::SetMousePointer(int16_t pointer) {
    if (pointer == S().pointer) return;
    S().pointer = pointer;
    if (S().hooks.pointerChanged) S().hooks.pointerChanged(pointer);
}

void Screen::SetHooks(Hooks hooks) {
    S().hooks = std::move(hooks);
}

}  // namespace forms
