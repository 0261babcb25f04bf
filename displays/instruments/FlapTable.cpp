// The flap angle of a lever position on the oldest simulators, which report no flap angle of
// their own: linear pieces between the detents 0, 1, 2, 5, 10, 15, 25, 30 and 45 degrees.

#include "displays/instruments/Instruments.h"
#include "panel/FlapDetents.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

namespace instruments {

namespace {

// Up to `last`: angle - span x (end - f) / divisor.
struct FlapPiece {
    int16_t last;
    double angle;
    double span;
    int16_t end;
    double divisor;
};
constexpr FlapPiece kPieces[] = {
    {2047, 1, 1, 2047, 2047},    {4094, 2, 1, 4094, 2047},     {6141, 5, 3, 6141, 2047},
    {8192, 10, 5, 8192, 2051},   {10235, 15, 5, 10235, 2043},  {12282, 25, 10, 12282, 2047},
    {14329, 30, 5, 14329, 2047}, {16382, 45, 15, 16383, 2054},
};

}  // namespace

int16_t SetFlaps98(int16_t lever) {
    const int32_t f = lever;
    // The first piece's difference is a 16-bit sum.
    if (2047 - f > 32767) vb::Raise(vb::err::Overflow);
    if (f == 16383) return MaxFlapAngle();
    for (const FlapPiece& p : kPieces)
        if (f <= p.last) return vb::CInt(p.angle - p.span * (p.end - f) / p.divisor);
    return 0;
}

}  // namespace instruments
