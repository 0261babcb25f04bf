// FS decoding of the tail: controls, flaps and gear, idents, time, environment, switches,
// electrical values and the autopilot mode words.

#include <gtest/gtest.h>

#include "DecodeTestSupport.h"

using namespace decodetest;

namespace {

// Decodes one tick per table row and compares a single value of the frame's tail, addressed by its
// number behind the engine blocks, with exact text. Rows without pokes check values that are fixed
// on the FS link or that come from text fields. The closing tests cover what one row cannot show:
// tail values that stay zero while others around them change, and results that depend on earlier
// ticks, for which the same Decoder is run again.
struct TailCase {
    const char* name;
    std::vector<Poke> pokes;
    int t;  // tail value (no engine blocks)
    // With no earlier tick behind it, a row that keeps the previous value shows the starting 0.
    const char* expected;
    // The flaps word 49152 shows the difference: with 1 it folds to -16384, with 8 it does not fit
    // and the value is left as it was.
    int16_t simCode = 8;
    // Time and idents are read as characters. A blank or a zero byte in the time counts as the
    // digit 0, so "14: 7:09" gives the minutes 07.
    std::string text = {};
    int32_t textOffset = 0;
};

// Elevator words fold from 16384 on, not from 32768, so 16384 reads -49152 while the rudder keeps
// it. Trim doubles are radians: 0.5 is 28.6479 degrees. The selected engine is the highest of the
// four low bits in the sum of two bytes: 5 gives engine 3, 1 + 1 gives engine 2, 0xF0 gives none,
// and 200 + 100 no longer fits a byte. Engine 3's magneto is then read at 0x0892 + 2 * 0x98 =
// 0x09C2. Mode words add one bit per switch, so four switches make 128 + 32 + 2 + 1 = 163.
const TailCase kCases[] = {
    {"StandbyTokenSeventeenIsZero", {B(0x311A, 0x90), B(0x311B, 0x21)}, 17, "0"},
    {"Nav1Ident", {}, 18, "IAB", 8, std::string("I AB\0ZZ", 7), 0x3000},
    {"Nav1IdentBlanksOnly", {}, 18, "", 8, "      ", 0x3000},
    {"Nav1IdentStopsAtItsField", {}, 18, "KLMNOP", 8, "KLMNOPQRS", 0x3000},
    {"Nav2Ident", {}, 19, "BRV", 8, "BRV", 0x301F},
    {"AdfIdent", {}, 20, "OX", 8, "OX", 0x303E},
    {"ElevatorNegative", {W(0x0BB2, 49153)}, 21, "-16383"},
    {"ElevatorPositive", {W(0x0BB2, 16383)}, 21, "16383"},
    {"ElevatorFoldsAt16384", {W(0x0BB2, 16384)}, 21, "-49152"},
    {"AileronNegative", {W(0x0BB6, 0xC001)}, 22, "-16383"},
    {"AileronTrimDegrees", {Dbl(0x2EB0, 0.5)}, 23, "28.647888959341"},
    {"RudderKeeps16384", {W(0x0BBA, 16384)}, 24, "16384"},
    {"RudderTrimDegrees", {Dbl(0x2EC0, -0.1)}, 25, "-5.7295777918682"},
    {"FlapsControl", {W(0x0BDC, 8192)}, 26, "8192"},
    {"FlapsControlFoldsBeforeFs2k", {W(0x0BDC, 49152)}, 26, "-16384", 1},
    {"FlapsControlOverflowKeepsPrevious", {W(0x0BDC, 49152)}, 26, "0"},
    {"Spoilers", {W(0x0BD0, 4800)}, 27, "4800"},
    {"MagnetoOfSelectedEngine", {B(0x0888, 5), B(0x0AEC, 0), B(0x09C2, 3)}, 28, "3"},
    {"SelectedEngine", {B(0x0888, 5)}, 29, "3"},
    {"SelectedEngineFromTwoBytes", {B(0x0888, 1), B(0x0889, 1)}, 29, "2"},
    {"NoSelectedEngine", {B(0x0888, 0xF0)}, 29, "0"},
    {"SelectedEngineSumOverflowKeepsPrevious", {B(0x0888, 200), B(0x0889, 100)}, 29, "0"},
    {"Gear", {W(0x0BE8, 16383)}, 32, "16383"},
    {"TankSelector", {B(0x0AF8, 2)}, 33, "2"},
    {"ParkingBrake", {W(0x0BC8, 32767)}, 34, "1"},
    {"CarbHeatOfSelectedEngine", {B(0x0888, 2), B(0x0922 + 0x28, 1)}, 36, "1"},
    {"TotalAirTemp", {W(0x11D0, 0xFF00)}, 37, "-1"},
    {"TotalAirTempMostNegative", {W(0x11D0, 0x8000)}, 37, "-128"},
    {"TotalAirTempHighest", {W(0x11D0, 0x7FFF)}, 37, "127.9961"},
    {"ElevatorTrim", {W(0x0BC0, 0xFFFF)}, 38, "-1"},
    {"SeaLevelPressure", {W(0x0EC6, 16212)}, 40, "1013.25"},
    {"OutsideAirTemp", {W(0x0E8C, 0x0F80)}, 43, "15.5"},
    {"FuelTemperatureFirstTick", {W(0x11D0, 20 * 256)}, 44, "0.0004"},
    {"WindDirection", {W(0x0E92, 0x4000)}, 47, "90"},
    {"WindSpeed", {W(0x0E90, 25)}, 48, "25"},
    {"WindTopAltitude", {W(0x0EEE, 1000)}, 49, "3281"},
    {"ModeWordA", {W(0x07DC, 1), W(0x07D0, 1), W(0x07C8, 1), W(0x07E4, 1)}, 50, "163"},
    {"ModeWordB", {W(0x07BC, 1), W(0x07C4, 1), W(0x07C0, 1)}, 51, "145"},
    {"ModeWordC", {W(0x0810, 1), W(0x080C, 1), W(0x0808, 1)}, 52, "7"},
    {"ModeWordOverflowIsZero", {W(0x07E4, 300)}, 50, "0"},
    {"Mach", {W(0x11C6, 16384)}, 60, "0.8"},
    {"FlapsLeft", {W(0x0BE0, 16383)}, 61, "16383"},
    {"FlapsRightNotSetByFs", {}, 62, "0"},
    {"GearNose", {W(0x0BEC, 16383)}, 63, "16383"},
    {"GearLeft", {W(0x0BF4, 100)}, 64, "100"},
    {"GearRight", {W(0x0BF0, 200)}, 65, "200"},
    {"TimeHours", {}, 67, "14", 8, "14:05:09", 0x0C20},
    {"TimeMinutes", {}, 68, "05", 8, "14:05:09", 0x0C20},
    {"TimeSeconds", {}, 69, "09", 8, "14:05:09", 0x0C20},
    {"TimeBlankReadsZero", {}, 68, "07", 8, "14: 7:09", 0x0C20},
    {"TimeZeroByteReadsZero", {}, 67, "00", 8, std::string("\0\0\0\0\0\0\0\0", 8), 0x0C20},
    {"FdActive", {L(0x2EE0, 1)}, 71, "1"},
    {"FdActiveOverflowHasNoReading", {L(0x2EE0, 70000)}, 71, "-1.#IND"},
    {"FdPitch", {Dbl(0x2EE8, -32767)}, 72, "-32767"},
    {"FdPitchFarBelowIsZero", {Dbl(0x2EE8, -1000000)}, 72, "0"},
    {"FdBank", {Dbl(0x2EF0, 12.5)}, 73, "12.5"},
    {"GrossWeight", {Dbl(0x30C0, 150000.5)}, 74, "150000"},
    {"GyroDrift", {W(0x0C3E, 0x1000)}, 75, "22.5"},
    {"StatusByte3366", {B(0x3366, 7)}, 79, "7"},
    {"StatusByte3367", {B(0x3367, 8)}, 80, "8"},
    {"StatusByte3104", {B(0x3104, 9)}, 81, "9"},
    {"StatusByte3BF4", {B(0x3BF4, 10)}, 82, "10"},
    {"EfisRange", {}, 113, "5"},
    {"EfisMode", {}, 115, "1"},
    {"GpsSwitch", {B(0x132C, 1)}, 128, "1"},
    {"Autobrake", {B(0x2F80, 3)}, 129, "3"},
    {"BatterySwitch", {L(0x281C, 1)}, 130, "1"},
    {"AvionicsSwitch", {L(0x2E80, 1)}, 131, "1"},
    {"AutofeatherSwitch", {L(0x2E88, 1)}, 132, "1"},
    {"PropSyncSwitch", {L(0x2EC8, 0xFFFFFFFFu)}, 133, "-1"},
    {"BatteryVoltage", {Dbl(0x2834, 24.5)}, 135, "24.5"},
    {"TotalLoad", {Dbl(0x2824, 30)}, 136, "30"},
    {"HotBatteryBusAmps", {Dbl(0x2868, 1.25)}, 143, "1.25"},
    {"BatteryBusAmps", {Dbl(0x2878, 2)}, 145, "2"},
    {"SwitchByteFirst", {B(0x3BD6, 11)}, 146, "11"},
    {"SwitchByte18", {B(0x3BE7, 12)}, 163, "12"},
    {"SwitchByte0B71", {B(0x0B71, 13)}, 164, "13"},
    {"SwitchByte32F8", {B(0x32F8, 255)}, 165, "255"},
    {"FlapIncrement", {W(0x3BFA, 4096)}, 166, "4096"},
    {"FlapIncrementNotRefreshedBeforeFs2k", {W(0x3BFA, 4096)}, 166, "0", 1},
};

class FsSystems : public ::testing::TestWithParam<std::tuple<TailCase, char>> {};

TEST_P(FsSystems, GiveTheTailToken) {
    const auto& [c, sep] = GetParam();
    // Taken before the Decoder runs, because the trim, pressure and voltage tokens get their
    // separator when the text is made.
    win32::NumberFormat::Scope locale(sep);
    Decoder d(c.simCode);
    d.space.Put(c.pokes);
    // An empty text means the row has none; the all-zero time row still counts as text, as its
    // length of 8 is given explicitly.
    if (!c.text.empty()) d.space.PutText(c.textOffset, c.text);
    d.RunFs();
    EXPECT_EQ(d.At(TailIndex(0, c.t)), InLocale(c.expected, sep));
    // Even an empty ident has to keep its place, or the tail values after it would move up by one.
    EXPECT_EQ(d.Frame().size(), static_cast<size_t>(SimDataFrame::TokenCount(0)));
}

INSTANTIATE_TEST_SUITE_P(Table, FsSystems,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values('.', ',')),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == '.' ? "_Point" : "_Comma");
                         });

// These tail values never change on the FS link.
TEST(FsSystemsTail, PlaceholdersAreZero) {
    Decoder d;
    // These pokes change tail values 61, 23 and 33, so the zeros below are checked in a frame that
    // does carry other readings.
    d.space.Put({W(0x0BE0, 100), Dbl(0x2EB0, 1), B(0x0AF8, 1)});
    d.RunFs();
    for (int t :
         {10, 12, 17, 41, 45, 46, 55, 59, 66, 77, 78, 83, 84, 85, 86, 87, 88, 91, 100, 110, 134})
        EXPECT_EQ(d.At(TailIndex(0, t)), "0") << "tail " << t;
}

TEST(FsSystemsTail, FuelTemperatureFollowsTheAirSlowly) {
    Decoder d;
    d.space.Put(W(0x11D0, 20 * 256));
    // Each tick closes 0.00002 of the gap to the air temperature. From 0 towards 20 degrees that
    // is 0.0004 a tick, and the gap hardly shrinks in 60 ticks, so about 0.024 is reached. The
    // rate is per tick, not per second: running the decode more often warms the fuel faster.
    for (int i = 0; i < 60; ++i) d.RunFs();
    EXPECT_NEAR(d.g.FuelTemperature, 0.024, 0.0001);
}

TEST(FsSystemsTail, ZeroFlapIncrementKeepsThePositionCount) {
    Decoder d;
    // The position count is the full travel divided by the increment, plus one for flaps up: 16383
    // / 2047 is 8, which gives 9.
    d.space.Put(W(0x3BFA, 2047));
    d.RunFs();
    EXPECT_EQ(d.g.FlapPositionCount, 9);
    // An increment of zero has no quotient. The increment itself follows the simulator to 0, but
    // the count stays at the 9 found before.
    d.space.Put(W(0x3BFA, 0));
    d.RunFs();
    EXPECT_EQ(d.g.FlapIncrement, 0);
    EXPECT_EQ(d.g.FlapPositionCount, 9);
}

}  // namespace
