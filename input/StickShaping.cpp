/*
 * Computes what one poll makes of raw axis, button and encoder readings. The axis and chord
 * functions keep nothing between calls; StepEncoder keeps its memory in the group, the history and
 * the previous levels that its caller passes by reference.
 */
#include "input/StickShaping.h"

#include "platform/vb/Conversions.h"

namespace input {

const std::array<int8_t, 16> kChordTable = {0, 0, 1, 4, 2, 11, 8, 5, 3, 12, 9, 6, 14, 13, 10, 7};

int16_t DampStep(int16_t damped, int16_t raw) {
    return vb::CInt(damped + (raw - damped) * 0.25);
}

int16_t ShapeAxis(const SensitivityCurve& c, int16_t v) {
    const float k = kPercentScale;
    const float x = v;
    float out;
    // A nonzero x3 selects three straight pieces that meet at x2 and x3 percent; zero selects a
    // quadratic in percent. With y1 0, x2 50, x3 75 and slopes 0.5, 1 and 2, full scale adds up
    // 25, 25 and 50 percent and stays full scale.
    if (c.x3 != 0) {
        const float kx2 = k * c.x2;
        if (c.x2 * k > x)
            out = c.y1 * k + x * c.m1;
        else if (c.x3 * k > x)
            out = c.y1 * k + kx2 * c.m1 + (x - kx2) * c.m2;
        else
            out = c.y1 * k + kx2 * c.m1 + k * (c.x3 - c.x2) * c.m2 + (x - k * c.x3) * c.m3;
    } else {
        const float p = x / k;
        out = (p * (c.m1 * p) + p * c.m2 + c.m3) * k;
    }
    if (out < 0) out = 0;
    if (out > 32767) out = 32767;
    return vb::CInt(static_cast<double>(out));
}

void ApplyChords(std::array<int16_t, 32>& b) {
    const int n = b[0] + b[1] + b[2] + b[3];
    const int chord = b[0] + 2 * b[1] + 4 * b[2] + 8 * b[3];
    for (int i = 4; i <= 14; ++i) b[static_cast<size_t>(i)] = 0;
    if (n < 2) return;
    // Buttons 1 and 2 give code 3, hence index 4, which is button 5. The mask keeps the code
    // inside the 16 entries.
    b[static_cast<size_t>(kChordTable[static_cast<size_t>(chord & 15)])] = 1;
    for (int i = 0; i < 4; ++i) b[static_cast<size_t>(i)] = 0;
}

int16_t PushHistory::push(int16_t value) {
    Previous = Newest;
    Newest = value;
    return Previous == Newest ? value : 0;
}

int32_t EncoderFactor(int32_t acceleration, float timeBase, uint32_t dt) {
    const double window = 8.0 * timeBase;
    // Acceleration 2, time base 50 and dt 100 give 2 x 400 / 100 = 8.
    if (dt != 0 && window >= dt) return vb::CLng(vb::Int(acceleration * window / dt));
    return 1;
}

EncoderStep StepEncoder(EncoderContacts e, EncoderGroup& group, PushHistory& history, uint32_t now,
                        int32_t acceleration, float timeBase) {
    EncoderStep step;
    if (e.Level1 == e.Prev1 && e.Level2 == e.Prev2) return step;
    // From levels 0,0 to 0,1 the new Level1 equals the old Prev2, so the step is +1; from 0,0 to
    // 1,0 it does not, so -1.
    step.Direction = e.Level1 == e.Prev2 ? 1 : -1;
    // Unsigned subtraction stays right when the tick count wraps past zero.
    const uint32_t dt = now - group.LastTick;
    group.LastTick = now;
    step.Factor = EncoderFactor(acceleration, timeBase, dt);
    if (step.Direction + group.LastDir != 0) {
        step.Send = true;
    } else {
        // Every reversal goes into the history, sent or not.
        const bool later = dt > 8.0 * timeBase;
        // The push stands left of the && so that a quick reversal is recorded too. After +1, a
        // first -1 is dropped and LastDir stays +1; a second -1 after a long enough gap is sent
        // and turns LastDir.
        step.Send = history.push(step.Direction) != 0 && later;
    }
    if (step.Send) group.LastDir = step.Direction;
    e.Prev1 = e.Level1;
    e.Prev2 = e.Level2;
    return step;
}

}  // namespace input
