// X-Plane decoding: raw offset values in, exact frame tokens out, in both
// decimal-separator locales.

#include <gtest/gtest.h>

#include "DecodeTestSupport.h"

using namespace decodetest;

namespace {

// One row of the decode table: the raw values to place in the simulator's offset space, and the
// one frame token they must produce. Rows are filled by position, so a member added or moved here
// shifts the meaning of the table's values. The members from simCode on have defaults, and a row
// that needs a later one, such as the text, must spell out those before it.
struct XpCase {
    const char* name;
    std::vector<Poke> pokes;
    // Counted from one, as the frame's fields are, so field 4 is index 4.
    int index;  // frame index; with engine blocks the engine count is 4
    // Written with a decimal point; the test converts it for the comma locale. The comparison is
    // on text, so the number of digits counts too: 10 and 10.0 would be different tokens.
    const char* expected;
    // With code 1 the COM2 and standby rows expect 0 although their bytes are poked, while the
    // same bytes under the default 8 give a frequency. This proves that the simulator code, not
    // the data, withholds the value.
    int16_t simCode = 8;
    int16_t engineCount = 0;
    // Characters for a string offset, written only when not empty. Some rows place a text that
    // must not come through: 12.3 at 0x0C29 still has to give 0 in field 33. The NAV1 ident row
    // expects the blank inside its text to be dropped, A BC becoming ABC.
    std::string text = {};
    int32_t textOffset = 0;
};

// Field 44 is the last one before the tail, so tail value 1 is frame index 45. This holds only
// while a row keeps engineCount at 0, because engine blocks push the tail back; with blocks, use
// TailIndex instead.
constexpr int T = 44;  // tail value t without engine blocks
// Byte distance from engine 1's offsets to those of the given engine, counted from one. S(1) is 0
// and S(3) is 0x130, so the third engine's magneto word at 0x0892 + S(3) is read from 0x09C2.
constexpr int32_t S(int engine) {
    return 0x98 * (engine - 1);
}

// Several rows work in pairs, one giving the value and one the condition that changes it, so
// change them together. Altitude adds a 32-bit fraction to whole metres: 0x40000000 is 0.25, and
// 1000.25 times 3.28275 gives 3283.5706875. For magnetic heading the full circle is 2^32:
// 0x10000000 is 22.5 degrees, less 45 of variation is -22.5, which wraps to 337.5. An auxiliary
// tank with level 4194304 of 8388608 reads 50 percent, but 0 when its capacity long is not set.
// Total fuel is 50 percent of 1000 at the default weight 6.6, thus 3300.
const XpCase kCases[] = {
    // Fields 4 to 19.
    {"Latitude", {L(0x0560, 0), L(0x0564, 1111305)}, 4, "9.999997"},
    {"LongitudeEast", {L(0x056C, 0x40000000)}, 5, "90"},
    {"LongitudeWest", {L(0x056C, 0xC0000000u)}, 5, "-90"},
    {"Altitude", {L(0x0570, 0x40000000), L(0x0574, 1000)}, 6, "3283.5706875"},
    // A fraction of one half or more is still a fraction, not a step down.
    {"LatitudeFractionPastHalf", {L(0x0560, 0x80000000u), L(0x0564, 1111305)}, 4, "10"},
    {"AltitudeFractionPastHalf", {L(0x0570, 0xC0000000u), L(0x0574, 1000)}, 6, "3285.2120625"},
    {"HeightAboveGround", {L(0x0574, 1000), W(0x0B4C, 100)}, 7, "2955"},
    {"MagVariationEast", {W(0x02A0, 0x2000)}, 8, "45"},
    {"MagVariationWest", {W(0x02A0, 0xE000)}, 8, "-45"},
    {"OnGround", {W(0x0366, 1)}, 9, "1"},
    {"PitchNoseDown", {L(0x0578, 59652324)}, 10, "-5"},
    {"BankSigned", {L(0x057C, 0xF0000000u)}, 11, "-22.5"},
    {"MagHeadingWraps", {L(0x0580, 0x10000000), W(0x02A0, 0x2000)}, 12, "337.5"},
    // The heading and the variation are unsigned, as on the FS link: a heading past south is no
    // negative one, and a variation word past half a turn is a westerly one.
    {"MagHeadingAbove360", {L(0x0580, 0xF0000000u), W(0x02A0, 0xE000)}, 12, "22.5"},
    {"MagHeadingExactly360Stays", {L(0x0580, 0xFFFFFFFFu), W(0x02A0, 0)}, 12, "360"},
    {"BallRight", {B(0x036E, 200)}, 13, "55"},
    {"BallLeft", {B(0x036E, 5)}, 13, "-5"},
    {"GroundSpeedOneMetrePerSecond", {L(0x02B4, 65535)}, 14, "2"},
    {"TrueAirspeed", {L(0x02B8, 128 * 250)}, 15, "250"},
    {"IndicatedAirspeed", {L(0x02BC, 128 * 140 + 32)}, 16, "140.25"},
    {"IndicatedAirspeedPaused", {L(0x02BC, 128 * 140), W(0x0264, 1)}, 16, "0"},
    {"IndicatedAirspeedPausedLargeWord", {L(0x02BC, 128 * 140), W(0x0264, 0xFFFF)}, 16, "0"},
    {"BarberPoleAll32Bits", {L(0x02C4, 0x10000 * 128)}, 17, "65536"},
    {"VerticalSpeedInFeetPerMinute", {L(0x02C8, 1280)}, 18, "984.252"},
    {"TurnRateSigned", {W(0x037C, 0xFFFE)}, 19, "-2"},
    // Fields 20 to 37.
    {"Nav1GsActive", {B(0x0C4C, 1)}, 20, "1"},
    {"Nav1ToFrom", {B(0x0C4B, 2)}, 21, "2"},
    {"Nav1Needle", {B(0x0C48, 0xF6)}, 22, "-10"},
    {"Nav1Radial", {W(0x0C50, 0x4000)}, 23, "90"},
    {"Nav1RadialPastSouth", {W(0x0C50, 0xC000)}, 23, "270"},
    {"Nav1GsNeedle", {B(0x0C49, 0x80)}, 24, "-128"},
    {"Nav1Heading", {W(0x0870, 0x4000)}, 25, "90.00137"},
    {"Nav1HeadingPastSouth", {W(0x0870, 0xC000)}, 25, "270.0041"},
    {"Nav2Flags", {B(0x0C5A, 4)}, 26, "4"},
    {"Nav2ToFrom", {B(0x0C5B, 1)}, 27, "1"},
    {"Nav2Needle", {B(0x0C59, 0x0A)}, 28, "10"},
    {"Nav2Radial", {W(0x0C60, 0x2000)}, 29, "45"},
    {"Nav2RadialPastSouth", {W(0x0C60, 0xC000)}, 29, "270"},
    {"OuterMarker", {W(0x0BB0, 1)}, 30, "1"},
    {"MiddleMarker", {W(0x0BAE, 1)}, 31, "1"},
    {"InnerMarker", {W(0x0BAC, 1)}, 32, "1"},
    {"DmeNotSent", {}, 33, "0", 8, 0, "12.3", 0x0C29},
    {"AdfBearingPastSouth", {W(0x0C6A, 0xC000)}, 37, "270"},
    // Fields 38 to 44.
    {"LeftAux", {L(0x0B84, 4194304), L(0x0B88, 10)}, 38, "50"},
    {"LeftAuxEmptyTank", {L(0x0B84, 4194304)}, 38, "0"},
    {"RightAux", {L(0x0B9C, 2097152), L(0x0BA0, 10)}, 39, "25"},
    {"LeftMain", {L(0x0B7C, 8388608)}, 40, "100"},
    {"RightMain", {L(0x0B94, 1048576)}, 41, "12.5"},
    {"Centre", {L(0x0B74, 4194304)}, 42, "50"},
    {"TotalWithDefaultWeight", {L(0x0B74, 4194304), L(0x0B78, 1000)}, 43, "3300"},
    {"FuelWeightDefault", {W(0x0AF4, 0)}, 44, "6.6"},
    {"FuelWeight", {W(0x0AF4, 1715)}, 44, "6.699219"},
    // Tail.
    {"Com1", {W(0x034E, 0x2345)}, T + 1, "123.45"},
    {"Com1NonDecimalDigitKeepsPrevious", {W(0x034E, 0x12A0)}, T + 1, "0"},
    {"Nav1", {W(0x0350, 0x1050)}, T + 2, "110.5"},
    {"Nav2", {W(0x0352, 0x1705)}, T + 3, "117.05"},
    {"Adf1", {W(0x034C, 0x0345), W(0x0356, 0x0105)}, T + 4, "1345.5"},
    {"Transponder", {W(0x0354, 0x7000)}, T + 5, "7000"},
    {"Nav1Obs", {W(0x0C4E, 275)}, T + 6, "275"},
    {"Nav2Obs", {W(0x0C5E, 95)}, T + 7, "95"},
    {"Com2", {B(0x3118, 0x25), B(0x3119, 0x18)}, T + 8, "118.25"},
    {"Com2BeforeFs2k", {B(0x3118, 0x25), B(0x3119, 0x18)}, T + 8, "0", 1},
    {"DmeSelector", {W(0x0378, 2)}, T + 9, "2"},
    {"NoStandardQnh", {}, T + 11, "0"},
    {"Com1Standby", {B(0x311A, 0x90), B(0x311B, 0x21)}, T + 13, "121.9"},
    {"Nav2Standby", {B(0x3120, 0x85), B(0x3121, 0x11)}, T + 16, "111.85"},
    {"StandbyBeforeFs2k", {B(0x3120, 0x85), B(0x3121, 0x11)}, T + 16, "0", 1},
    {"Nav1Ident", {}, T + 18, "ABC", 8, 0, "A BC", 0x3000},
    {"AdfIdent", {}, T + 20, "XYZ", 8, 0, "XYZ", 0x303E},
    {"Elevator", {W(0x0BB2, 0xC001)}, T + 21, "-16383"},
    {"Aileron", {W(0x0BB6, 100)}, T + 22, "100"},
    {"AileronTrim", {Dbl(0x2EB0, 0.5)}, T + 23, "28.647888959341"},
    {"Rudder", {W(0x0BBA, 16384)}, T + 24, "16384"},
    {"Flaps", {L(0x0BDC, 8192)}, T + 26, "8192"},
    {"Spoilers", {L(0x0BD0, 4800)}, T + 27, "4800"},
    {"MagnetoOfSelected", {B(0x0888, 4), W(0x0892 + S(3), 2)}, T + 28, "2"},
    {"SelectedEngine", {B(0x0888, 0x05)}, T + 29, "3"},
    {"NoSelectedEngine", {B(0x0888, 0x30)}, T + 29, "0"},
    {"Lights", {B(0x028C, 1)}, T + 30, "1"},
    {"Strobes", {B(0x0281, 1)}, T + 31, "1"},
    {"Gear", {L(0x0BE8, 16383)}, T + 32, "16383"},
    {"TankSelector", {W(0x0AF8, 3)}, T + 33, "3"},
    {"ParkingBrake", {W(0x0BC8, 0xFFFF)}, T + 34, "1"},
    {"Pitot", {B(0x029C, 1)}, T + 35, "1"},
    {"CarbHeatOfSelected", {B(0x0888, 1), W(0x08B2, 1)}, T + 36, "1"},
    {"TotalAirTemp", {W(0x11D0, 0xFF00)}, T + 37, "-1"},
    {"ElevatorTrim", {W(0x0BC0, 0xFF9C)}, T + 38, "-100"},
    {"AltimeterSetting", {W(0x0330, 16212)}, T + 39, "1013.25"},
    {"SeaLevelPressure", {W(0x0F48, 16208)}, T + 40, "1013"},
    {"NavLights", {B(0x0280, 1)}, T + 42, "1"},
    {"OutsideAirTemp", {W(0x0E8C, 0x0F80)}, T + 43, "15.5"},
    {"FuelTemperature", {W(0x11D0, 20 * 256)}, T + 44, "0.0004"},
    {"WindDirection", {W(0x0E92, 0x4000)}, T + 47, "90"},
    {"WindDirectionPastSouth", {W(0x0E92, 0xC000)}, T + 47, "270"},
    {"WindSpeed", {W(0x0E90, 25)}, T + 48, "25"},
    {"WindTopAltitude", {W(0x0F70, 1000)}, T + 49, "3283"},
    {"ModeWordA", {L(0x07DC, 1), L(0x07D0, 1), L(0x07C8, 1), L(0x07E4, 1)}, T + 50, "163"},
    {"ModeWordB", {L(0x07BC, 1), L(0x07C4, 1), L(0x07C0, 1)}, T + 51, "145"},
    {"ModeWordC", {L(0x0810, 1), L(0x080C, 1), L(0x0808, 1)}, T + 52, "7"},
    {"ModeWordOverflowIsZero", {L(0x07E4, 300)}, T + 50, "0"},
    {"ApAltitude", {L(0x07D4, 199753720)}, T + 53, "10000"},
    {"ApHeading", {W(0x07CC, 16384)}, T + 54, "90.00002"},
    {"ApHeadingPastSouth", {W(0x07CC, 0xC000)}, T + 54, "270.0001"},
    {"ApMach", {L(0x07E8, 52400)}, T + 56, "0.8"},
    {"ApAirspeed", {W(0x07E2, 250)}, T + 57, "250"},
    {"ApVerticalSpeed", {W(0x07F2, 0xFE0C)}, T + 58, "-500"},
    {"Mach", {W(0x11C6, 16384)}, T + 60, "0.8"},
    {"FlapsLeft", {L(0x0BE0, 100)}, T + 61, "100"},
    {"FlapsRight", {L(0x0BE4, 200)}, T + 62, "200"},
    {"GearNose", {L(0x0BEC, 1)}, T + 63, "1"},
    {"GearLeft", {L(0x0BF4, 2)}, T + 64, "2"},
    {"GearRight", {L(0x0BF0, 3)}, T + 65, "3"},
    {"GmtTime", {B(0x023B, 14), B(0x023C, 30)}, T + 70, "14.3"},
    {"FdActive", {L(0x2EE0, 1)}, T + 71, "1"},
    {"FdPitchFarBelowIsZero", {Dbl(0x2EE8, -40000)}, T + 72, "0"},
    {"FdBankKept", {Dbl(0x2EF0, -32767)}, T + 73, "-32767"},
    {"GrossWeight", {Dbl(0x30C0, 150000.5)}, T + 74, "150000"},
    {"GyroPastSouth", {W(0x0C3E, 0xF000)}, T + 75, "337.5"},
    {"Suction", {Dbl(0x0B18, 4.5)}, T + 76, "4.5"},
    {"StatusByte3366", {B(0x3366, 7)}, T + 79, "7"},
    {"StatusByte3104", {B(0x3104, 9)}, T + 81, "9"},
    {"StatusByteAfter32F8", {B(0x32F9, 10), B(0x3BF4, 11)}, T + 82, "10"},
    {"Nav2GsNeedle", {B(0x0C6E, 0xFF)}, T + 89, "-1"},
    {"Nav2GsActive", {B(0x0C6F, 1)}, T + 90, "1"},
    {"EfisRange", {}, T + 113, "5"},
    {"Adf2", {W(0x02D4, 0x0250)}, T + 125, "250"},
    {"Adf2BearingPastSouth", {W(0x02D8, 0xC000)}, T + 126, "270"},
    {"Adf2IdentNeverSent", {}, T + 127, "", 8, 0, "NDB", 0x02DC},
    {"GpsSwitchNeverSent", {B(0x132C, 1)}, T + 128, "0"},
    {"AutobrakeNeverSent", {B(0x2F80, 3)}, T + 129, "0"},
    {"BatterySwitch", {L(0x281C, 1)}, T + 130, "1"},
    {"PropSyncSwitch", {L(0x2EC8, 1)}, T + 133, "1"},
    {"BatteryVoltage", {Dbl(0x2834, 24.5)}, T + 135, "24.5"},
    {"BatteryBusAmps", {Dbl(0x2878, 2)}, T + 145, "2"},
    {"SwitchByteFirst", {B(0x3BD6, 11)}, T + 146, "11"},
    {"SwitchByte32F8", {B(0x32F8, 255)}, T + 165, "255"},
    {"FlapIncrementAsOnFs", {W(0x3BFA, 4096)}, T + 166, "4096"},
    {"NoFlapIncrementIsTheUsualNineDetents", {W(0x3BFA, 0)}, T + 166, "2047"},
};

// The parameter pairs a table row with a decimal separator, so a decoder that formats or parses
// with the wrong separator fails in one of the two runs.
class XPlaneDecode : public ::testing::TestWithParam<std::tuple<XpCase, char>> {};

TEST_P(XPlaneDecode, GivesTheFrameToken) {
    const auto& [c, sep] = GetParam();
    // Must be in place before the decode and stay alive through it, since the tokens are turned
    // into text during RunXPlane.
    win32::NumberFormat::Scope locale(sep);
    Decoder d(c.simCode);
    // Set before the run because it decides how many engine blocks the frame gets, and with that
    // where the tail begins.
    d.g.EngineCount = c.engineCount;
    d.space.Put(c.pokes);
    if (!c.text.empty()) d.space.PutText(c.textOffset, c.text);
    d.RunXPlane();
    EXPECT_EQ(d.At(c.index), InLocale(c.expected, sep));
    // The size is checked for each row as well, so a value that adds or loses a token is caught
    // even when the token under test still lands in its place.
    const int blocks = SimDataFrame::EngineBlockCount(c.engineCount);
    EXPECT_EQ(d.Frame().size(), static_cast<size_t>(SimDataFrame::TokenCount(blocks)));
}

// Combine forms the full product: a new row in the table is run under both separators without
// further work.
INSTANTIATE_TEST_SUITE_P(Table, XPlaneDecode,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values('.', ',')),
                         [](const auto& info) {
                             // Test names must be unique and cannot hold a point or a comma, hence
                             // the spelled-out suffix. Two rows with the same name would clash
                             // here, so keep the names in the table distinct and free of
                             // punctuation.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == '.' ? "_Point" : "_Comma");
                         });

// A flag long that does not fit an Integer leaves its mode word without a value on that tick,
// not the word of the tick before: the panel lights no mode from it and says it; the next good
// flag gives the word again.
TEST(XPlaneModeWords, FlagThatDoesNotFitLeavesItsWordWithoutAValue) {
    // One flag from each of the three mode words, with the weight it adds when set to 1: 32 in
    // tail value 50, 16 in 51 and 4 in 52. No other flag is poked, so the whole word equals that
    // weight.
    const struct {
        int32_t offset;
        int tail;
        const char* before;
    } kFlags[] = {{0x07C8, 50, "32"}, {0x07C4, 51, "16"}, {0x0808, 52, "4"}};
    for (const auto& c : kFlags) {
        SCOPED_TRACE(c.tail);
        // A fresh decoder for each flag, but the same one for its three ticks: the word of the
        // first tick must still be there to be kept by mistake on the second.
        Decoder d;
        d.space.Put(L(c.offset, 1));
        d.RunXPlane();
        EXPECT_EQ(d.At(T + c.tail), c.before);
        // 0x10000 is 65536, beyond a 16-bit Integer, and its low 16 bits are all zero. Cutting it
        // down would give a believable 0, so the check below tells a missing value from a
        // truncated one.
        d.space.Put(L(c.offset, 0x10000));
        d.RunXPlane();
        // The text that stands for a number without a value. It differs both from the earlier
        // weight and from 0, which would mean that the modes are off.
        EXPECT_EQ(d.At(T + c.tail), "-1.#IND");
        // Zero rather than 1 for the recovery, so that the result cannot be confused with the word
        // of the first tick.
        d.space.Put(L(c.offset, 0));
        d.RunXPlane();
        EXPECT_EQ(d.At(T + c.tail), "0");
    }
}

// The three time words come from one reading of the clock.
TEST(XPlaneTime, WordsComeFromOneReading) {
    // The rows also fix the format: hours, minutes and seconds go out without leading zeros, so 7,
    // 5, 3 gives 7 5 3 and midnight gives three plain zeros.
    const struct {
        modXPlaneDecode::TimeOfDay now;
        const char* words;
    } kTimes[] = {{{10, 59, 59}, "10 59 59"}, {{7, 5, 3}, "7 5 3"}, {{0, 0, 0}, "0 0 0"}};
    for (const auto& c : kTimes) {
        Decoder d;
        // The time is handed in, which keeps the result independent of the machine's clock.
        d.RunXPlane(c.now);
        auto t = d.Frame();
        // TailIndex counts from one and the token vector from zero, hence the minus one. The zero
        // passed to it means no engine blocks, so the decoder's engine count must stay at its
        // default here.
        EXPECT_EQ(
            t[TailIndex(0, 67) - 1] + " " + t[TailIndex(0, 68) - 1] + " " + t[TailIndex(0, 69) - 1],
            c.words);
    }
}

// An engine count above four sends four blocks and says four in field 2.
TEST(XPlaneEngines, BlockCountFollowsTheEngineCount) {
    // Covers no engines, each count up to the limit of four, and two above it; 255 must be capped
    // just as 6 is.
    const struct {
        int16_t count;
        int blocks;
    } kCounts[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {6, 4}, {255, 4}};
    for (auto [count, blocks] : kCounts) {
        SCOPED_TRACE(count);
        Decoder d;
        d.g.EngineCount = count;
        // A COM1 frequency serves as a landmark: it is tail value 1, the first token after the
        // engine blocks, so it moves with their number. The word holds decimal digits with the
        // leading 1 implied, 0x2345 being 123.45.
        d.space.Put(W(0x034E, 0x2345));
        d.RunXPlane();
        auto t = d.Frame();
        // An ASSERT, because the lines below index into the tokens and a short frame would be read
        // past its end. It leaves the whole test, so the remaining counts are not tried.
        ASSERT_EQ(t.size(), static_cast<size_t>(SimDataFrame::TokenCount(blocks)));
        EXPECT_EQ(t[1], std::to_string(blocks));
        EXPECT_EQ(t[TailIndex(blocks, 1) - 1], "123.45");
        // The closing token is part of TokenCount, so the size check above already includes it.
        EXPECT_EQ(t.back(), "end");
    }
}

}  // namespace
