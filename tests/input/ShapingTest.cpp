// The arithmetic of a poll as tables: raw value in, shaped value out; damping; chords; and
// encoder sequences with their reversal filter.
#include <gtest/gtest.h>

#include <vector>

#include "input/StickShaping.h"

namespace {

using input::SensitivityCurve;

TEST(Shaping, TheIdentityCurveGivesEveryValueBack) {
    const SensitivityCurve identity;
    for (int v = 0; v <= 32767; ++v)
        ASSERT_EQ(input::ShapeAxis(identity, static_cast<int16_t>(v)), v) << v;
}

TEST(Shaping, CurvesAsTables) {
    struct Case {
        SensitivityCurve curve;
        int16_t in, out;
    };
    const SensitivityCurve steep{0, 33, 66, 2, 1, 0.5f};
    const SensitivityCurve offset{10, 50, 90, 1, 1, 1};
    const SensitivityCurve square{0, 0, 0, 0.01f, 0, 0};  // x^2 / 100
    const SensitivityCurve lifted{0, 0, 0, 0, 1, 20};     // x + 20
    const Case cases[] = {
        {steep, 0, 0},
        {steep, 1000, 2000},
        {steep, 10813, 21626},  // just below the first break point (33 % = 10813.11)
        {steep, 10814, 21627},  // the second segment: the segments meet
        {steep, 21626, 32439},  // just below 66 %
        {steep, 21627, 32440},  // the third segment, flatter
        {steep, 32767, 32767},  // clipped at full scale
        {offset, 0, 3277},      // 10 % at the bottom
        {offset, 30000, 32767},
        {square, 16384, 8192},  // half way in, a quarter out
        {square, 32767, 32767},
        {square, 3277, 328},
        {lifted, 0, 6553},
        {lifted, 29000, 32767},
        {SensitivityCurve{-50, 33, 66, 1, 1, 1}, 10000, 0},  // below zero: clipped
    };
    for (const Case& c : cases)
        EXPECT_EQ(input::ShapeAxis(c.curve, c.in), c.out)
            << c.in << " through m1 " << c.curve.m1 << " y1 " << c.curve.y1;
}

TEST(Shaping, DampingClosesAQuarterOfTheGapAndLosesTheLastStep) {
    std::vector<int16_t> up;
    int16_t damped = 0;
    for (int i = 0; i < 60; ++i) up.push_back(damped = input::DampStep(damped, 32767));
    EXPECT_EQ(up[0], 8192);
    EXPECT_EQ(up[1], 14336);
    EXPECT_EQ(up[2], 18944);
    EXPECT_EQ(up[3], 22400);
    EXPECT_EQ(up.back(), 32766);
    for (int i = 0; i < 60; ++i) damped = input::DampStep(damped, 0);
    EXPECT_EQ(damped, 2);
}

TEST(Shaping, ButtonBytesAndChords) {
    EXPECT_EQ(input::ButtonValue(0), 0);
    EXPECT_EQ(input::ButtonValue(128), 1);
    EXPECT_EQ(input::ButtonValue(64), 0);
    EXPECT_EQ(input::ButtonValue(255), 2);  // not the pressed state

    struct Case {
        std::vector<int> pressed;  // buttons from 1
        int shown;                 // the one button they stand for, 0 for none
    };
    const Case cases[] = {
        {{1}, 1},        {{3}, 3},          {{1, 2}, 5},  {{1, 2, 3}, 6},
        {{1, 2, 4}, 7},  {{1, 2, 3, 4}, 8}, {{2, 3}, 9},  {{2, 4}, 10},
        {{2, 3, 4}, 11}, {{1, 3}, 12},      {{1, 4}, 13}, {{1, 3, 4}, 14},
        {{3, 4}, 15},    {{6}, 0},          {{1, 6}, 1},  {{}, 0},
    };
    for (const Case& c : cases) {
        std::array<int16_t, 32> b{};
        for (int p : c.pressed) b[static_cast<size_t>(p - 1)] = 1;
        input::ApplyChords(b);
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(b[static_cast<size_t>(i)], i + 1 == c.shown ? 1 : 0)
                << "pressed " << c.pressed.size() << " showing " << c.shown << " at " << i + 1;
    }
}

// Turns one encoder through a sequence of contact levels, one poll each 50 ms, and gives the
// steps sent (0 for a step dropped).
struct Encoder {
    int16_t p1 = 0, p2 = 0;
    input::EncoderGroup group;
    input::PushHistory history;
    uint32_t now = 1000;

    std::vector<int> Turn(const std::vector<std::pair<int16_t, int16_t>>& levels) {
        std::vector<int> sent;
        for (auto [l1, l2] : levels) {
            now += 50;
            input::EncoderStep s = input::StepEncoder({l1, l2, p1, p2}, group, history, now, 1, 0);
            if (s.Direction != 0) sent.push_back(s.Send ? s.Direction * s.Factor : 0);
        }
        return sent;
    }
};

// One quadrature cycle each way, from rest (0, 0).
const std::vector<std::pair<int16_t, int16_t>> kRight = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
const std::vector<std::pair<int16_t, int16_t>> kLeft = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};

TEST(Encoders, SteadyTurningSendsOneStepPerLevelChange) {
    Encoder e;
    EXPECT_EQ(e.Turn(kRight), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(e.Turn(kRight), (std::vector<int>{1, 1, 1, 1}));
    Encoder f;
    EXPECT_EQ(f.Turn(kLeft), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(f.Turn({{0, 0}, {0, 0}}), std::vector<int>{});  // no change, no step
}

TEST(Encoders, AReversalDropsItsFirstStep) {
    Encoder e;
    EXPECT_EQ(e.Turn(kRight), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(e.Turn(kLeft), (std::vector<int>{0, -1, -1, -1}));
    EXPECT_EQ(e.Turn(kRight), (std::vector<int>{0, 1, 1, 1}));
}

TEST(Encoders, ASingleStrayStepIsDroppedUnlessTheLastStrayWentTheSameWay) {
    Encoder e;
    e.Turn(kRight);
    // One step back and on again: the stray is dropped and the turn goes on.
    EXPECT_EQ(e.Turn({{1, 0}, {0, 0}, {0, 1}}), (std::vector<int>{0, 1, 1}));
    // A second stray the same way as the first passes.
    EXPECT_EQ(e.Turn({{0, 0}}), (std::vector<int>{-1}));
}

TEST(Encoders, BothContactsChangingInOnePollAreOneStep) {
    Encoder e;
    EXPECT_EQ(e.Turn({{1, 1}}), (std::vector<int>{-1}));  // l1 (1) differs from p2 (0): -1
    Encoder f;
    f.p1 = 1;
    f.p2 = 1;
    EXPECT_EQ(f.Turn({{0, 0}}), (std::vector<int>{-1}));
}

TEST(Encoders, AReversalInTheSamePollOfTheGroupIsDropped) {
    input::EncoderGroup group{1, 500};
    input::PushHistory history{-1, -1};
    int16_t p1 = 0, p2 = 0;
    // dt 0: not later than 8 time bases of 0.
    input::EncoderStep s = input::StepEncoder({1, 0, p1, p2}, group, history, 500, 1, 0);
    EXPECT_EQ(s.Direction, -1);
    EXPECT_FALSE(s.Send);
}

TEST(Encoders, TheTimingRuleMultipliesFastStepsOnlyWithATimeBase) {
    EXPECT_EQ(input::EncoderFactor(5, 0, 10), 1);
    EXPECT_EQ(input::EncoderFactor(5, 10, 40), 10);  // 5 x 80 / 40
    EXPECT_EQ(input::EncoderFactor(5, 10, 81), 1);   // slower than 8 time bases
    EXPECT_EQ(input::EncoderFactor(5, 10, 0), 1);
}

}  // namespace
