#pragma once

// The arithmetic of a stick poll, apart from the forms that hold the settings: damping, the
// response curve, button values and chords, and the quadrature encoders with their reversal
// filter. Every value is 16-bit, 0 to 32767 for an axis, as the tokens carry them.

#include <array>
#include <cstdint>

#include "input/StickCurveEditor.h"

namespace input {

// Full scale in curve percent: 32767 / 100, as a Single.
constexpr float kPercentScale = 327.67f;

// One damping step: the nearest whole number (halves to even) to damped + (raw - damped) / 4.
int16_t DampStep(int16_t damped, int16_t raw);

// A value through a channel's curve (Single arithmetic), clipped to 0 .. 32767 and rounded
// half to even.
int16_t ShapeAxis(const SensitivityCurve& curve, int16_t v);

// A button's value from its state byte: byte / 128 rounded half to even (0 up, 1 pressed).
inline int16_t ButtonValue(uint8_t byte) {
    return byte <= 64 ? 0 : (byte < 192 ? 1 : 2);
}

// Which button a chord of buttons 1 to 4 stands for, by chord code b1 + 2 b2 + 4 b3 + 8 b4:
// one button itself, two or more one of buttons 5 to 15 (index 4 to 14).
extern const std::array<int8_t, 16> kChordTable;

// In the layout without switches: a single button of 1 to 4 stands for itself, a chord for its
// one button of 5 to 15; the physical inputs 5 and up count for nothing.
void ApplyChords(std::array<int16_t, 32>& b);

// The stick's last two reversal steps (newest and previous; 0 for none yet).
struct PushHistory {
    int16_t Newest = 0;
    int16_t Previous = 0;
    // Previous = newest, newest = value; value when the two now agree, else 0.
    int16_t push(int16_t value);
};

// What the two encoders of a group share: the direction of the last step sent and the time of
// the last level change.
struct EncoderGroup {
    int16_t LastDir = 0;
    uint32_t LastTick = 0;
};

// One encoder's two contacts and the levels they had at the previous poll.
struct EncoderContacts {
    int16_t Level1, Level2;
    int16_t& Prev1;
    int16_t& Prev2;
};

struct EncoderStep {
    int16_t Direction = 0;  // 0: the levels did not change
    bool Send = false;      // false: a reversal the filter dropped
    int32_t Factor = 1;
};

// The multiplier of a step that came dt ms after the group's last one: acceleration x 8 x the
// time base / dt while dt is within 8 time bases, else 1. With a time base of 0 it is always 1.
int32_t EncoderFactor(int32_t acceleration, float timeBase, uint32_t dt);

// One poll of one encoder: a change of levels is one step, +1 when the second contact leads;
// a step against the group's last direction is sent only after more than 8 time bases, and
// only when the stick's previous reversal went the same way.
EncoderStep StepEncoder(EncoderContacts contacts, EncoderGroup& group, PushHistory& history,
                        uint32_t now, int32_t acceleration, float timeBase);

}  // namespace input
