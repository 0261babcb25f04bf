#pragma once

#include <QKeyEvent>
#include <cstdint>

namespace qtviews {

// The Windows virtual-key code of a Qt key (US layout for the punctuation keys; the number
// pad's keys when the keypad modifier is set), or 0 for keys Windows has no code for.
int16_t VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The Basic shift mask (1 Shift, 2 Ctrl, 4 Alt) of Qt's modifiers.
int16_t ShiftMask(Qt::KeyboardModifiers modifiers);

}  // namespace qtviews
