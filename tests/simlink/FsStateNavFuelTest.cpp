// FS decoding of the aircraft state, the navigation receivers, the fuel and the radios: raw
// offset values in, exact frame tokens out, in both decimal-separator locales.

#include <gtest/gtest.h>

#include "DecodeTestSupport.h"

using namespace decodetest;

namespace {

// Pokes raw offset values into a Decoder, runs one FS decode and compares one frame token with
// exact text. The rows cover position, attitude, speeds, receivers, fuel, radios and autopilot
// values, and each is run with a point and with a comma as separator. The frame length is checked
// as well, so a reading that fails must still leave its field in place. The last two tests run one
// Decoder twice, because what a failed conversion leaves behind shows only when an earlier tick
// has stored a value.
struct FsCase {
    const char* name;
    // Several pokes can feed one token. For the total fuel weight, half of 1000 gallons and all of
    // 10 gallons make 510, and 1536 / 256 = 6 pounds per gallon gives 3060.
    std::vector<Poke> pokes;
    int index;             // frame index (no engine blocks: tail value t is 44 + t)
    // Compared as text, so rounding and the number of digits count: the autopilot heading 16384 /
    // 182.0444 must read 90.00002, not 90.
    const char* expected;  // with "." as decimal separator
    // Rows with 1 take the older path: altitude from a signed 16-bit word without its fraction,
    // and 0 for COM2 and the standby radios.
    int16_t simCode = 8;
    // Holds readings that the simulator gives as characters. Blanks are dropped from an ident, a
    // zero byte ends it, and so does the end of its six-byte field. Strings with a zero byte
    // inside need their length spelled out, or they would be cut when the row is built.
    std::string text = {};  // bytes written at textOffset
    int32_t textOffset = 0;
};

// Fuel weight per gallon, at 44, is the last field before the tail, so COM1 as tail value 1 is
// field 45.
constexpr int T = 44;  // tail value t is frame index T + t without engine blocks

// Angles use the full range of their word as 360 degrees: longitude 0xC0000000 is -90, and a
// heading of 22.5 less a variation of 45 wraps to 337.5. Negative words do not all wrap alike.
// Vertical speed and turn rate count down from 65535, so 65280 is -255 steps or -196.0815 and
// 40000 is -25535, whereas the autopilot's vertical speed counts from 65536 and 65036 is -500.
// True airspeed 250.5 goes to the even 250. The altitude fraction 0x80000000 is half a metre:
// 1000.5 * 3.28115 = 3282.790575.
const FsCase kCases[] = {
    // Position.
    {"LatitudeNorth", {L(0x0564, 1111305)}, 4, "9.999997"},
    {"LatitudeSouth", {L(0x0564, 0xFFFFFFFFu - 1111305 + 1)}, 4, "-9.999997"},
    {"LongitudeWest", {L(0x056C, 3221225472u)}, 5, "-90"},
    {"LongitudeEast", {L(0x056C, 0x20000000u)}, 5, "45"},
    {"Altitude32", {L(0x0570, 0x80000000u), L(0x0574, 1000)}, 6, "3282.790575"},
    {"AltitudeBelowSeaLevel16", {W(0x0574, 65535)}, 6, "-3.28115", 1},
    {"Altitude16NoFraction", {L(0x0570, 0x80000000u), W(0x0574, 100)}, 6, "328.115", 1},
    {"HeightAboveGround", {L(0x0574, 1000), W(0x0B4C, 100)}, 7, "2953"},
    {"HeightBelowZeroElevation", {L(0x0574, 1000), W(0x0B4C, 65535)}, 7, "3284"},
    {"MagVariationWest", {W(0x02A0, 0xE000)}, 8, "-45"},
    {"OnGround", {W(0x0366, 1)}, 9, "1"},
    {"OnGroundOverflowHasNoReading", {W(0x0366, 40000)}, 9, "-1.#IND"},
    // Attitude.
    {"PitchNoseUp", {L(0x0578, 4235314972u)}, 10, "5"},
    {"PitchNoseDown", {L(0x0578, 59652323u)}, 10, "-5"},
    {"Bank", {L(0x057C, 0x40000000u)}, 11, "90"},
    {"MagHeadingWraps", {L(0x0580, 0x10000000u), W(0x02A0, 0x2000)}, 12, "337.5"},
    {"MagHeadingAbove360", {L(0x0580, 0xF0000000u), W(0x02A0, 0xE000)}, 12, "22.5"},
    {"BallRight", {B(0x036E, 200)}, 13, "55"},
    {"BallLeft", {B(0x036E, 50)}, 13, "-50"},
    // Speeds.
    {"GroundSpeed", {L(0x02B4, 65536u * 100)}, 14, "194"},
    {"TrueAirspeedHalfToEven", {L(0x02B8, 250 * 128 + 64)}, 15, "250"},
    {"IndicatedAirspeed", {L(0x02BC, 140 * 128 + 64)}, 16, "140.5"},
    {"IndicatedAirspeedPaused", {L(0x02BC, 140 * 128), B(0x0264, 1)}, 16, "0"},
    {"BarberPoleLow16Bits", {L(0x02C4, 0x10000 + 350 * 128)}, 17, "350"},
    {"VerticalSpeedDown", {W(0x02C8, 65280)}, 18, "-196.0815"},
    {"VerticalSpeedUp", {W(0x02C8, 256)}, 18, "196.8504"},
    {"TurnRateNegative", {W(0x037C, 40000)}, 19, "-25535"},
    // Navigation receivers.
    {"Nav1GsActive", {B(0x0C4C, 1)}, 20, "1"},
    {"Nav1ToFrom", {B(0x0C4B, 2)}, 21, "2"},
    {"Nav1NeedleSigned", {B(0x0C48, 0xF6)}, 22, "-10"},
    {"Nav1Radial", {W(0x0C50, 0x4000)}, 23, "90"},
    {"Nav1GsNeedle", {B(0x0C49, 0x7F)}, 24, "127"},
    {"Nav1HeadingLessVariation", {W(0x0870, 0), W(0x02A0, 0x2000)}, 25, "-45"},
    {"Nav2Flags", {B(0x0C5A, 3)}, 26, "3"},
    {"Nav2ToFrom", {B(0x0C5B, 1)}, 27, "1"},
    {"Nav2Needle", {B(0x0C59, 0x80)}, 28, "-128"},
    {"Nav2Radial", {W(0x0C60, 0x8000)}, 29, "180"},
    {"OuterMarker", {B(0x0BB0, 1)}, 30, "1"},
    {"MiddleMarker", {B(0x0BAE, 1)}, 31, "1"},
    {"InnerMarker", {B(0x0BAC, 1)}, 32, "1"},
    {"Dme1Distance", {}, 33, "12.3", 8, "12.3", 0x0C29},
    {"Dme1NoStation", {}, 33, "0", 8, ";;.;", 0x0C29},
    {"Dme1NotANumberHasNoReading", {}, 33, "-1.#IND", 8, "ab.c", 0x0C29},
    {"Dme1Speed", {}, 34, "250", 8, "250.", 0x0C2E},
    {"Dme1SpeedNoStation", {}, 34, "0", 8, ";;;.", 0x0C2E},
    {"Dme2Distance", {}, 35, "7.5", 8, " 7.5", 0x0C33},
    {"Dme2Speed", {}, 36, "99", 8, "99.0", 0x0C38},
    {"AdfBearing", {W(0x0C6A, 0x8000)}, 37, "180"},
    {"Nav2GsNeedle", {B(0x0C6E, 0xFF)}, T + 89, "-1"},
    {"Nav2GsActive", {B(0x0C6F, 1)}, T + 90, "1"},
    {"Nav1Obs", {W(0x0C4E, 275)}, T + 6, "275"},
    {"Nav2Obs", {W(0x0C5E, 90)}, T + 7, "90"},
    // Fuel.
    {"LeftAuxLevel", {L(0x0B84, 4194304), L(0x0B88, 100)}, 38, "50"},
    {"AuxWithoutCapacityReadsEmpty", {L(0x0B84, 4194304)}, 38, "0"},
    {"RightAuxLevel", {L(0x0B9C, 2097152), L(0x0BA0, 100)}, 39, "25"},
    {"LeftMainLevel", {L(0x0B7C, 8388608)}, 40, "100"},
    {"RightMainLevel", {L(0x0B94, 1048576)}, 41, "12.5"},
    {"CentreLevel", {L(0x0B74, 4194304)}, 42, "50"},
    {"TotalFuelWeight",
     {L(0x0B74, 4194304), L(0x0B78, 1000), L(0x0BA4, 8388608), L(0x0BA8, 10), W(0x0AF4, 1536)},
     43,
     "3060"},
    {"TotalIgnoresEmptyAux", {L(0x0B84, 4194304), L(0x0B74, 0), W(0x0AF4, 1536)}, 43, "0"},
    {"FuelWeightPerGallon", {W(0x0AF4, 1715)}, 44, "6.699219"},
    // Radios.
    {"Com1", {B(0x034E, 0x80), B(0x034F, 0x22)}, T + 1, "122.8"},
    {"Nav1", {B(0x0350, 0x50), B(0x0351, 0x10)}, T + 2, "110.5"},
    {"Nav2", {B(0x0352, 0x05), B(0x0353, 0x17)}, T + 3, "117.05"},
    {"Adf1", {B(0x034C, 0x45), B(0x034D, 0x03), B(0x0356, 5), B(0x0357, 1)}, T + 4, "1345.5"},
    {"Transponder", {B(0x0354, 0x00), B(0x0355, 0x12)}, T + 5, "1200"},
    {"Com2", {B(0x3118, 0x25), B(0x3119, 0x18)}, T + 8, "118.25"},
    {"Com2BeforeFs2k", {B(0x3118, 0x25), B(0x3119, 0x18)}, T + 8, "0", 1},
    {"DmeSelector", {W(0x0378, 2)}, T + 9, "2"},
    {"StandardQnh", {}, T + 11, "1013"},
    {"Com1Standby", {B(0x311A, 0x90), B(0x311B, 0x21)}, T + 13, "121.9"},
    {"Com2Standby", {B(0x311C, 0x00), B(0x311D, 0x33)}, T + 14, "133"},
    {"Nav1Standby", {B(0x311E, 0x30), B(0x311F, 0x09)}, T + 15, "109.3"},
    {"Nav2Standby", {B(0x3120, 0x85), B(0x3121, 0x11)}, T + 16, "111.85"},
    {"StandbyBeforeFs2k", {B(0x311E, 0x30), B(0x311F, 0x09)}, T + 15, "0", 1},
    {"Adf2", {B(0x02D4, 0x50), B(0x02D5, 0x02), B(0x02D6, 0), B(0x02D7, 0)}, T + 125, "250"},
    {"Adf2Bearing", {W(0x02D8, 0xC000)}, T + 126, "270"},
    {"Adf2Ident", {}, T + 127, "NDB", 8, std::string("ND B\0XY", 7), 0x02DC},
    {"Adf2IdentStopsAtItsField", {}, T + 127, "ABCDEF", 8, "ABCDEFGHIJ", 0x02DC},
    // Switches, altimeter, autopilot values.
    {"LightsSwitch", {B(0x028C, 1)}, T + 30, "1"},
    {"StrobesSwitch", {B(0x0281, 1)}, T + 31, "1"},
    {"PitotSwitch", {B(0x029C, 1)}, T + 35, "1"},
    {"AltimeterSetting", {W(0x0330, 16212)}, T + 39, "1013.25"},
    {"NavLightsSwitch", {B(0x0280, 1)}, T + 42, "1"},
    {"ApAltitude", {L(0x07D4, 199753720)}, T + 53, "10000"},
    {"ApHeading", {W(0x07CC, 16384)}, T + 54, "90.00002"},
    {"ApMach", {W(0x07E8, 52400)}, T + 56, "0.8"},
    {"ApAirspeed", {W(0x07E2, 250)}, T + 57, "250"},
    {"ApVerticalSpeedDown", {W(0x07F2, 65036)}, T + 58, "-500"},
    {"ApVerticalSpeedDown2500", {W(0x07F2, 63036)}, T + 58, "-2500"},
    {"ApVerticalSpeedMostDown", {W(0x07F2, 32768)}, T + 58, "-32768"},
    {"ApVerticalSpeedUp", {W(0x07F2, 1500)}, T + 58, "1500"},
    {"GmtTime", {B(0x023B, 14), B(0x023C, 30)}, T + 70, "14.3"},
    {"Suction", {Dbl(0x0B18, 4.5)}, T + 76, "4.5"},
};

class FsStateNavFuel : public ::testing::TestWithParam<std::tuple<FsCase, char>> {};

TEST_P(FsStateNavFuel, GivesTheFrameToken) {
    const auto& [c, sep] = GetParam();
    // Holds for the rest of the test, so the decode and the frame it produces see one separator
    // throughout.
    win32::NumberFormat::Scope locale(sep);
    Decoder d(c.simCode);
    d.space.Put(c.pokes);
    // Rows without text must not write at their default offset of 0.
    if (!c.text.empty()) d.space.PutText(c.textOffset, c.text);
    d.RunFs();
    EXPECT_EQ(d.At(c.index), InLocale(c.expected, sep));
    // No row sets an engine count, so the frame has no engine blocks and the fixed indices of the
    // table hold.
    EXPECT_EQ(d.Frame().size(), static_cast<size_t>(SimDataFrame::TokenCount(0)));
}

INSTANTIATE_TEST_SUITE_P(Table, FsStateNavFuel,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values('.', ',')),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == '.' ? "_Point" : "_Comma");
                         });

// A statement whose conversion fails keeps what the previous tick decoded.
TEST(FsStateNavFuelFailures, FailedConversionKeepsThePreviousValue) {
    Decoder d;
    // The first tick stores good values, without which a kept value could not be told from a fresh
    // start.
    d.space.Put({W(0x0366, 1), W(0x0378, 3), W(0x07C4, 1)});
    d.space.PutText(0x0C29, "12.3");
    d.RunFs();
    // All three words are above 32767, the most a signed 16-bit Integer holds, and the DME text
    // below is no number. Each statement fails by itself, so one bad reading does not stop those
    // after it.
    d.space.Put({W(0x0366, 40000), W(0x0378, 0x8000), W(0x07C4, 0xFFFF)});
    d.space.PutText(0x0C29, "x1.3");
    d.RunFs();
    // Looks at the decoded globals, not the frame, because they are what carries over from tick to
    // tick.
    EXPECT_EQ(d.g.OnGround, 1);
    EXPECT_EQ(d.g.DmeSelector, 3);
    EXPECT_EQ(d.g.ApNav1Hold, 1);
    EXPECT_FLOAT_EQ(d.g.NavRecords[1].DmeDistance, 12.3f);
}

// A thousands term that does not fit an Integer keeps its earlier value; the other two terms
// still follow the simulator.
TEST(FsStateNavFuelFailures, AdfTermsFailOneByOne) {
    Decoder d;
    // The digits are packed two to a byte: 0x03 and 0x45 make 345, the 1 adds a thousand and the 5
    // is the decimal, giving 1345.5.
    d.space.Put({B(0x034C, 0x45), B(0x034D, 0x03), B(0x0356, 5), B(0x0357, 1)});
    d.RunFs();
    EXPECT_FLOAT_EQ(d.g.Adf1Freq, 1345.5f);
    // The low digits become 00 and so the middle term 300. The thousands term no longer fits and
    // stays at 1000, and the decimal 5 is untouched, which makes 1300.5. Had one failure dropped
    // the whole sum, 1345.5 would remain.
    d.space.Put({B(0x034C, 0x00), B(0x0357, 200)});
    d.RunFs();
    EXPECT_FLOAT_EQ(d.g.Adf1Freq, 1300.5f);
}

}  // namespace
