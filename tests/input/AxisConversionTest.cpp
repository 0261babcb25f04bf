// What an axis position is worth for each function code, the flap rule and the radio swap.
#include <gtest/gtest.h>

#include "input/modClientAxis.h"
#include "platform/vb/Error.h"
#include "platform/win32/NumberFormat.h"
#include "tests/input/FakePanel.h"

namespace {

using vb::VarType;

struct Case {
    int16_t code;
    float v;
    VarType kind;
    const char* text;  // CStr of the value, "." as the decimal separator
};

// Gives each test a fresh fake panel, which registers itself as the stick panel when constructed
// and withdraws when destroyed, so nothing set here reaches the next test.
class AxisValues : public ::testing::Test {
  protected:
    // Fixes the decimal point for the life of the fixture, since the expected texts are compared
    // character by character.
    win32::NumberFormat::Scope locale{'.', ','};
    inputtest::FakePanel panel;
};

// Many rows sit at a step's edge to pin the rounding. Code 6 moves in steps of 500: 16383 is worth
// about 32499 of 65000 and gives 32000, not 32500. Code 11 rounds down, not toward zero: 16383
// gives 0 and 16384 already -100, which is why its ends are 6900 and -7100. Code 60 reaches 360 at
// 31882 and starts again at 10 by full travel. Code 999 returns the position itself, and codes
// without an axis rule give Empty.
TEST_F(AxisValues, EachCodeHasItsRuleRangeAndKind) {
    const Case cases[] = {
        {0, 16383, VarType::Integer, "180"},
        {0, 32767, VarType::Integer, "360"},
        {3, 32767, VarType::Integer, "9"},
        {5, 0, VarType::Integer, "950"},
        {108, 32767, VarType::Integer, "1050"},
        {6, 32767, VarType::Single, "65000"},
        {6, 16383, VarType::Single, "32000"},
        {6, 16500, VarType::Double, "32500"},
        {7, 0, VarType::Single, "0"},
        {8, 32767, VarType::Single, "360"},
        {9, 16383, VarType::Single, "0.9999695"},
        {10, 32767, VarType::Integer, "500"},
        {11, 16383, VarType::Single, "0"},
        {11, 16384, VarType::Single, "-100"},
        {11, 0, VarType::Single, "6900"},
        {11, 32767, VarType::Single, "-7100"},
        {12, 0, VarType::Single, "3400"},
        {12, 32767, VarType::Single, "-3600"},
        {13, 0, VarType::Single, "16383"},
        {16, 32767, VarType::Single, "-16384"},
        {15, 32767, VarType::Single, "16384"},
        {17, 30766, VarType::Integer, "30766"},
        {18, 30767, VarType::Integer, "32767"},
        {20, 0, VarType::Integer, "118"},
        {20, 16383, VarType::Integer, "127"},
        {20, 32767, VarType::Integer, "136"},
        {39, 0, VarType::Integer, "108"},
        {39, 16383, VarType::Integer, "112"},
        {39, 32767, VarType::Integer, "117"},
        {21, 0, VarType::Single, "0"},
        {21, 32767, VarType::Double, "0.95"},
        {21, 29575, VarType::Double, "0.874"},
        {40, 32767, VarType::Double, "0.95"},
        {40, 1000, VarType::Single, "0"},
        {23, 32767, VarType::Integer, "7"},
        {24, 16383, VarType::Integer, "1"},
        {29, 0, VarType::Integer, "0"},
        {29, 16383, VarType::Integer, "1"},
        {29, 16384, VarType::Integer, "2"},
        {29, 32767, VarType::Integer, "4"},
        {34, 32767, VarType::Integer, "100"},
        {48, 32766, VarType::Integer, "16383"},
        {48, 32767, VarType::Integer, "16384"},
        {54, 0, VarType::Integer, "-25"},
        {54, 32767, VarType::Integer, "100"},
        {59, 0, VarType::Integer, "0"},
        {59, 31000, VarType::Integer, "350"},
        {60, 31882, VarType::Integer, "360"},
        {60, 32767, VarType::Integer, "10"},
        {61, 20000, VarType::Integer, "0"},
        {62, 32767, VarType::Integer, "5"},
        {86, 32767, VarType::Single, "250.0076"},
        {87, 0, VarType::Single, "-9.999695"},
        {107, 16383, VarType::Single, "0"},
        {109, 32767, VarType::Integer, "1000"},
        {999, 1234, VarType::Single, "1234"},
        {74, 100, VarType::Empty, ""},
        {100, 100, VarType::Empty, ""},
        {110, 100, VarType::Empty, ""},
        {1000, 100, VarType::Empty, ""},
        {-1, 100, VarType::Empty, ""},
    };
    for (const Case& c : cases) {
        vb::Variant r = modClient::AxisToSimValue(c.code, c.v);
        // The kind needs its own check because the text hides it: an Integer 0 and a Single 0 both
        // read "0".
        EXPECT_EQ(r.Type(), c.kind) << c.code << " at " << c.v;
        EXPECT_EQ(r.ToString(), c.text) << c.code << " at " << c.v;
    }
}

TEST_F(AxisValues, TheFlapLeverFollowsTheDetentTable) {
    // Five detents: up, 1, 5, 15, 30 degrees.
    panel.SetDetents({{0, 0}, {1, 4000}, {5, 8000}, {15, 12000}, {30, 16383}});
    // With this simulator code the detent's angle is turned into a value through a table of
    // angles; code 7 below counts detents instead.
    panel.simulator = 1;
    const Case older[] = {
        {22, 0, VarType::Integer, "0"},       // flaps up
        {22, 8000, VarType::Single, "2047"},  // p = 4000 is the shared boundary: the lower detent
        {22, 8002, VarType::Single, "6141"},  // 5 degrees
        {22, 32767, VarType::Single, "14329"},
    };
    for (const Case& c : older) {
        vb::Variant r = modClient::AxisToSimValue(c.code, c.v);
        EXPECT_EQ(r.Type(), c.kind) << c.v;
        EXPECT_EQ(r.ToString(), c.text) << c.v;
    }
    // Angles between the table's points, and beyond its end.
    struct Angle {
        int16_t degrees;
        const char* text;
    };
    // Two detents and the lever at full travel always select the second one, so the result depends
    // on its angle alone. 3 degrees lies a third of the way from 4094 (2 degrees) to 6141 (5
    // degrees): 4094 + 682.333 = 4776.333. Beyond 45 degrees there is no value.
    for (const Angle& a :
         {Angle{3, "4776.333"}, Angle{40, "15698.33"}, Angle{45, "16383"}, Angle{50, ""}}) {
        panel.SetDetents({{0, 0}, {a.degrees, 16383}});
        EXPECT_EQ(modClient::AxisToSimValue(22, 32767).ToString(), a.text) << a.degrees;
    }

    panel.SetDetents({{0, 0}, {1, 4000}, {5, 8000}, {15, 12000}, {30, 16383}});
    panel.simulator = 7;
    // The value is now the detent's index from 0 times the increment: the third detent gives 2 x
    // 4096 = 8192 and the fifth 4 x 4096 = 16384. The angles play no part.
    panel.increment = 4096;
    EXPECT_EQ(modClient::AxisToSimValue(22, 0).ToString(), "0");
    EXPECT_EQ(modClient::AxisToSimValue(22, 16000).ToString(), "8192");  // the third detent
    EXPECT_EQ(modClient::AxisToSimValue(22, 32767).ToString(), "16384");

    panel.detents = {};  // before the flap configuration is read
    EXPECT_TRUE(modClient::AxisToSimValue(22, 100).IsEmpty());
    panel.detents[0].Angle = 20;  // more detents than the table holds
    // A position of -1 is below any the lever can have, so no detent matches and the search runs
    // on past the table's end. The count of 20 survives because it is kept in the Angle of entry
    // 0.
    for (auto& d : panel.detents) d.Position = -1;
    try {
        modClient::AxisToSimValue(22, 100);
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::err::SubscriptOutOfRange);
    }
}

// The fake reads and writes the value its selector points at, so the swap has to set the selector
// before each access and put it back to 0 at the end. The result is the new active value.
TEST_F(AxisValues, RadioSwapCodesExchangeActiveAndStandby) {
    panel.values[1] = {110.5f, 113.9f};
    const int16_t state = 1;
    EXPECT_FLOAT_EQ(modClient::SwapRadioStandby(95, state), 113.9f);
    EXPECT_FLOAT_EQ(panel.values[1][0], 113.9f);
    EXPECT_FLOAT_EQ(panel.values[1][1], 110.5f);
    // The radio value table receives the pair in the order it had before the swap, unlike the
    // display.
    EXPECT_FLOAT_EQ(panel.table[1][0], 110.5f);
    EXPECT_FLOAT_EQ(panel.table[1][1], 113.9f);
    EXPECT_EQ(panel.selector[1], 0);  // left on the active value

    struct Swap {
        int16_t code, display;
    };
    // Each code belongs to one display. Only that display is filled with 1 and 2, so a code sent
    // to another display would return 0.
    for (Swap s : {Swap{46, 0}, Swap{100, 2}, Swap{12, 3}, Swap{120, 4}}) {
        panel.values[s.display] = {1, 2};
        EXPECT_FLOAT_EQ(modClient::SwapRadioStandby(s.code, state), 2) << s.code;
        EXPECT_FLOAT_EQ(panel.values[s.display][1], 1) << s.code;
    }

    // The swaps above have filled the call log, so it is emptied first. A code that is no radio
    // swap returns the state it was given and leaves the panel alone.
    panel.calls.clear();
    EXPECT_FLOAT_EQ(modClient::SwapRadioStandby(13, state), 1);
    EXPECT_TRUE(panel.calls.empty());

    // The display now reads "---", which is no number, so the conversion fails and the error must
    // reach the caller.
    panel.garbled = true;
    EXPECT_THROW(modClient::SwapRadioStandby(46, state), vb::Error);
}

// The loaded flag has to be tested before the first radio access: the log stays empty and the
// state, 0, comes back unchanged.
TEST_F(AxisValues, NoPanelLoadedNoSwap) {
    panel.loaded = false;
    panel.values[0] = {118.0f, 121.5f};
    const int16_t state = 0;
    EXPECT_FLOAT_EQ(modClient::SwapRadioStandby(46, state), 0);
    EXPECT_TRUE(panel.calls.empty());
    EXPECT_FLOAT_EQ(panel.values[0][0], 118.0f);
}

// A plain TEST without the fixture, so no panel is registered and both functions must cope with
// having none. The swap returns its state, here 1.
TEST(AxisValuesStandIn, WithoutAPanelTheFlapsHaveNoValueAndNothingIsSwapped) {
    const int16_t state = 1;
    EXPECT_FLOAT_EQ(modClient::SwapRadioStandby(46, state), 1);
    EXPECT_TRUE(modClient::AxisToSimValue(22, 16000).IsEmpty());
}

}  // namespace
