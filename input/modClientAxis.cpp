/*
 * Turns a stick's shaped axis position or a push button's toggle into the value that goes out
 * under a function code. AxisToSimValue scales the position to a fraction u and picks a rule by
 * code. The helpers above it decide which kind the Variant gets, and the flap rule also reads the
 * detent table, simulator code and increment from the shared panel. SwapRadioStandby works the
 * other way round and changes the panel's radio state as well as returning a value. PollState
 * calls both and catches the errors that the conversions and the flap table raise.
 */
#include "input/modClientAxis.h"

#include "input/StickPanel.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "shell/modClient.h"

namespace modClient {

namespace {

// R: the nearest whole number, halves to the even one, as a 16-bit integer.
vb::Variant R(double y) {
    return vb::Variant(vb::CInt(y));
}

vb::Variant Single(double y) {
    return vb::Variant(static_cast<float>(y));
}

// Keeps the kind the snap chose, so a Double is not narrowed to a Single before it is turned into
// text.
vb::Variant Snapped(const SingleOrDouble& x) {
    return x.IsSingle ? Single(x.Value) : vb::Variant(x.Value);
}

// FloorToHalf(s) x 1000, keeping the kind of the snap.
vb::Variant ThousandsOfHalf(double scale, double u) {
    // The product is narrowed to a Single before the snap. With scale 65 the result can reach
    // 65000, more than a 16-bit integer holds, so it does not go through R.
    const float s = static_cast<float>(scale * u);
    SingleOrDouble f = FloorToHalf(s);
    return f.IsSingle ? Single(f.Value * 1000) : vb::Variant(f.Value * 1000);
}

// The lever value of a flap angle in whole degrees on the older simulators' fixed table.
vb::Variant LeverOfAngle(int16_t m) {
    if (m < 1) return vb::Variant(static_cast<int16_t>(0));
    if (m > 45) return {};
    struct Segment {
        int16_t upTo;
        double top, span, width;
    };
    // Each row ends at angle upTo with the value top and falls by span over width degrees. Angle
    // 12 uses the row ending at 15: 10235 - 3 * 2043 / 5 = 9009.2. Each top less its span is the
    // top of the row before, so the curve has no jumps; keep that when changing a number.
    static const Segment segments[] = {
        {2, 4094, 2047, 1},    {5, 6141, 2047, 3},   {10, 8192, 2051, 5},  {15, 10235, 2043, 5},
        {25, 12282, 2047, 10}, {30, 14329, 2047, 5}, {45, 16383, 2054, 15}};
    for (const Segment& s : segments)
        if (m <= s.upTo) return Single(s.top - (s.upTo - m) * s.span / s.width);
    return {};
}

// Halves the position to 0 to 16383 and looks for the detent interval around it. Entry 0 of the
// table serves twice: its Angle is the number of detents, its Position the lower bound of the
// first interval.
vb::Variant FlapValue(float v) {
    const input::StickPanel& panel = input::Panel();
    const input::FlapDetentTable& table = panel.FlapDetents();
    const double p = vb::Int(static_cast<double>(v) / 2);
    const int16_t n = table[0].Angle;
    int16_t chosen = 0;
    for (int16_t i = 1; i <= n; ++i) {
        if (i >= static_cast<int16_t>(table.size())) vb::Raise(vb::err::SubscriptOutOfRange);
        // Both ends count as inside and the first match wins, so a position exactly on a shared
        // bound belongs to the lower interval.
        if (table[static_cast<size_t>(i - 1)].Position <= p &&
            p <= table[static_cast<size_t>(i)].Position) {
            chosen = i;
            break;
        }
    }
    if (chosen == 0) return {};
    // From simulator code 2 on, the value is a multiple of the increment and starts at 0: interval
    // 3 with an increment of 2047 gives 4094. Lower codes go by the angle of the interval's upper
    // entry.
    if (panel.SimulatorCode() >= 2)
        return R(static_cast<double>(chosen - 1) * panel.FlapIncrement());
    return LeverOfAngle(table[static_cast<size_t>(chosen)].Angle);
}

}  // namespace

vb::Variant AxisToSimValue(int16_t code, float v) {
    const double u = static_cast<double>(v) / 32767;
    const double x = v;
    switch (code) {
        case 0:
            return R(360 * u);
        case 1:
        case 2:
        case 3:
        case 4:
            return R(9 * u);
        case 5:
        case 108:
            return R(100 * u + 950);
        case 6:
            return ThousandsOfHalf(65, u);
        case 7:
            return ThousandsOfHalf(40, u);
        case 8:
            return Single(360 * u);
        case 9:
            return Single(2 * u);
        case 10:
            return R(500 * u);
        case 11:
            // Int rounds down, also below zero, so the ends differ: position 0 gives 69.998 and so
            // 6900, position 32767 gives -70.002 and so -7100.
            return Single(vb::Int((16383 - x) / 32767 * 140) * 100);
        case 12:
            return Single(vb::Int((16383 - x) / 32767 * 70) * 100);
        case 13:
        case 14:
        case 16:
            return Single(16383 - x);
        case 15:
            return Single(x - 16383);
        case 17:
        case 18:
        case 19:
            // The last 2000 units of travel all send the full 32767.
            return x < 30767 ? R(x) : vb::Variant(static_cast<int16_t>(32767));
        case 20:
        case 64:
        case 66:
        case 68:
            return R(vb::CInt(18 * u) + 118.0);
        case 21:
        case 65:
        case 67:
        case 69: {
            float s = static_cast<float>(0.975 * u);
            return Snapped(SnapComFraction(s));
        }
        case 22:
            return FlapValue(v);
        case 23:
            return R(7 * u);
        case 24:
        case 25:
        case 26:
        case 27:
        case 28:
            return R(2 * u);
        case 29:
        case 30:
        case 31:
        case 32:
        case 33:
            // Taking off the half gives the steps a quarter of the travel each. Position 0 gives
            // -0.5, which rounds to the even 0, not to -1.
            return R(4 * u - 0.5);
        case 34:
        case 35:
        case 36:
        case 37:
        case 38:
        case 43:
        case 44:
        case 45:
        case 46:
        case 47:
        case 49:
        case 50:
        case 51:
        case 52:
        case 53:
            return R(100 * u);
        case 39:
        case 41:
        case 70:
        case 72:
            return R(vb::CInt(9 * u) + 108.0);
        case 40:
        case 42:
        case 71:
        case 73: {
            float s = static_cast<float>(0.999 * u);
            return Snapped(SnapNavFraction(s));
        }
        case 48:
            return R(x / 2);
        case 54:
        case 55:
        case 56:
        case 57:
        case 58:
            return R(125 * u - 25);
        case 59:
        case 60: {
            int16_t r = vb::CInt(370 * u);
            // Odd results go up to the next even number, and what passes 360 starts again: 369
            // becomes 370 and then 10.
            if (r % 2 != 0) ++r;
            if (r > 360) r = static_cast<int16_t>(r - 360);
            return vb::Variant(r);
        }
        case 61:
            return vb::Variant(static_cast<int16_t>(0));
        case 62:
        case 63:
            return R(vb::CInt(4 * u) + 1.0);
        case 86:
            return Single((x - 16383) * 500 / 32767);
        case 87:
        case 88:
            return Single((x - 16383) * 20 / 32767);
        case 107:
            return Single((x - 16383) * 80 / 32767);
        case 109:
            return R(1000 * u);
        case 999:
            return vb::Variant(v);
        default:
            return {};
    }
}

float SwapRadioStandby(int16_t code, const int16_t& value) {
    int16_t d;
    switch (code) {
        case 46:
            d = 0;
            break;
        case 95:
            d = 1;
            break;
        case 100:
            d = 2;
            break;
        case 12:
            d = 3;
            break;
        case 120:
            d = 4;
            break;
        default:
            return value;
    }
    input::StickPanel& panel = input::Panel();
    // Asking a panel that is not there would load it from inside a stick poll.
    if (!panel.PanelLoaded()) return value;
    using input::kRadioSelector, input::kRadioValue;
    // The selector says which half the value member means, 0 active and 1 standby, so it is set
    // before each read or write. Both values are read before either is overwritten, and the
    // selector ends on 0. With 118.5 active and 121.3 standby, 121.3 becomes active and is
    // returned.
    panel.SetRadioMember(d, kRadioSelector, vb::Variant(static_cast<int16_t>(0)));
    const float active = panel.GetRadioMember(d, kRadioValue).ToSingle();
    panel.SetRadioValue(d, 0, active);
    panel.SetRadioMember(d, kRadioSelector, vb::Variant(static_cast<int16_t>(1)));
    const float standby = panel.GetRadioMember(d, kRadioValue).ToSingle();
    panel.SetRadioValue(d, 1, standby);
    panel.SetRadioMember(d, kRadioValue, vb::Variant(active));
    panel.SetRadioMember(d, kRadioSelector, vb::Variant(static_cast<int16_t>(0)));
    panel.SetRadioMember(d, kRadioValue, vb::Variant(standby));
    return standby;
}

}  // namespace modClient
