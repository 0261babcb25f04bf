// FS decoding of the engines: raw offset values in, engine-block tokens out; the number of
// blocks for every engine count.

#include <gtest/gtest.h>

#include "DecodeTestSupport.h"

using namespace decodetest;

namespace {

// Feeds raw offset values through a whole FS decode and compares single engine-block tokens with
// exact text. Each table row pokes its values into a Decoder's address space; the parameterised
// test runs the decode, finds one token by engine number and position in the block, and does this
// under both decimal separators. The tests after the table vary the engine count at 0x0AEC
// instead. They show that the count sets how many blocks reach the frame, while the engine records
// behind them are filled by a rule of their own.
struct EngineCase {
    const char* name;
    int engine;
    // Picks the source of a reading. EPR and EGT rows get the word with 5 and the double with 8;
    // ITT and torque rows get the word with 1.
    int16_t simCode;
    // Goes to 0x0609. With 5 and sim code 8, RPM 1 and fuel flow come from the doubles in the
    // 0x2000 area; with 5 and sim code 1 they still come from the 0x088C area.
    uint8_t engineType;
    // Some rows poke two sources of one reading with different values, so the token tells which
    // one was taken: 97.5 is the double, while the word 0x4000 beside it would have read 100.
    std::vector<Poke> pokes;
    int k;  // position in the engine block
    const char* expected;
};

// Per-engine offset steps: 0x98 in the 0x088C area, 0x100 for the 0x2000 doubles, -0xC0 for
// the EGT double, 0x10 for the generator doubles.
constexpr int32_t S(int engine) {
    // Engine 3 gives 0x130, so its throttle word is at 0x09BC. The doubles in the higher areas
    // have other steps, and their rows write the final offset out.
    return 0x98 * (engine - 1);
}

// A throttle word of 0x4000 is 100; a negative one comes out as its signed share plus one, so
// 0xC000 is -100 + 1 = -99 and 0xFFFF is -0.0061035 + 1 = 0.9938965. Oil temperature takes the
// full signed range, 0x8000 being -280, but torque and rotor words beyond 0x7FFF have no reading,
// shown as -1.#IND. The ITT double 1459.67, taken as Rankine, is 537.78 Celsius, and the token 537
// shows that the fraction is cut, not rounded.
const EngineCase kCases[] = {
    {"ThrottleFull", 1, 8, 1, {W(0x088C, 0x4000)}, 20, "100"},
    {"ThrottleHalf", 2, 8, 1, {W(0x088C + S(2), 0x2000)}, 20, "50"},
    {"ThrottleReverse", 3, 8, 1, {W(0x088C + S(3), 0xC000)}, 20, "-99"},
    {"ThrottleSlightReverse", 1, 8, 1, {W(0x088C, 0xF000)}, 20, "-24"},
    {"ThrottleAllOnes", 4, 8, 1, {W(0x088C + S(4), 0xFFFF)}, 20, "0.9938965"},
    {"MixtureRounded", 1, 8, 1, {W(0x0890, 0x2000)}, 23, "50"},
    {"Magneto", 2, 8, 1, {B(0x0892 + S(2), 3)}, 19, "3"},
    {"Rpm2", 1, 8, 1, {W(0x0896, 0x3000)}, 3, "75"},
    {"Rpm1Word", 1, 8, 1, {W(0x0898, 0x4000)}, 2, "100"},
    {"Rpm1TurbopropDouble", 2, 8, 5, {Dbl(0x2110, 97.5), W(0x0898 + S(2), 0x4000)}, 2, "97.5"},
    {"Rpm1TurbopropBeforeFs2k", 1, 1, 5, {Dbl(0x2010, 97.5), W(0x0898, 0x2000)}, 2, "50"},
    {"EprWord", 1, 5, 1, {W(0x08A8, 1024)}, 1, "1"},
    {"EprWordEngine2", 2, 5, 1, {W(0x08A8 + S(2), 1024)}, 1, "1"},
    {"EprDouble", 3, 8, 1, {Dbl(0x2230, 1.45), W(0x08A8 + S(3), 1024)}, 1, "1.45"},
    {"CarbHeat", 1, 8, 1, {B(0x08B2, 1)}, 18, "1"},
    {"OilTemp", 1, 8, 1, {W(0x08B8, 0x4000)}, 6, "140"},
    {"OilTempSmall", 1, 8, 1, {W(0x08B8, 0x0100)}, 6, "2.1875"},
    {"OilTempSignedNegative", 1, 8, 1, {W(0x08B8, 0xFF00)}, 6, "-2.1875"},
    {"OilTempMostNegative", 1, 8, 1, {W(0x08B8, 0x8000)}, 6, "-280"},
    {"OilPressure", 1, 8, 1, {W(0x08BA, 0x4000)}, 5, "55"},
    {"EgtDouble", 1, 8, 1, {Dbl(0x3B70, 1000)}, 7, "282"},
    {"EgtDoubleEngine4", 4, 8, 1, {Dbl(0x3930, 1000)}, 7, "282"},
    {"EgtWord", 1, 5, 1, {W(0x08BE, 0x4000)}, 7, "460"},
    {"ManifoldPressure", 1, 8, 1, {W(0x08C0, 0x4000)}, 4, "16.52"},
    {"OilQuantity", 1, 8, 1, {W(0x08D0, 0x3000)}, 13, "75"},
    {"Vibration", 1, 8, 1, {W(0x08D4, 16384)}, 14, "5"},
    {"HydPressure", 1, 8, 1, {W(0x08D8, 12000)}, 15, "3000"},
    {"HydQuantity", 1, 8, 1, {W(0x08DC, 0x2000)}, 16, "50"},
    {"Cht", 2, 8, 1, {Dbl(0x0980, 350.25)}, 9, "350.25"},
    {"PropRpm", 3, 8, 1, {Dbl(0x2608, 2400)}, 11, "2400"},
    {"GenVolts", 2, 8, 1, {Dbl(0x2890, 28.5)}, 24, "28.5"},
    {"GenAmps", 4, 8, 1, {Dbl(0x28B8, 60)}, 25, "60"},
    {"IttDouble", 1, 8, 1, {Dbl(0x2038, 1459.67)}, 10, "537"},
    {"IttWordBeforeFs2k", 1, 1, 1, {W(0x08F0, 0x4000)}, 10, "37"},
    {"TorqueDouble", 2, 8, 1, {Dbl(0x2128, 0.75)}, 12, "0.75"},
    {"TorqueWordBeforeFs2k", 1, 1, 1, {W(0x08F4, 0x4000)}, 12, "1"},
    {"TorqueWordOverflowHasNoReading", 1, 1, 1, {W(0x08F4, 0x8000)}, 12, "-1.#IND"},
    {"FuelPressure", 1, 8, 1, {W(0x08F8, 0x1000)}, 17, "25"},
    {"Rotor", 1, 8, 1, {W(0x0908, 0x2000)}, 22, "50"},
    {"RotorOverflowHasNoReading", 1, 8, 1, {W(0x0908, 0x9000)}, 22, "-1.#IND"},
    {"FuelFlow", 1, 8, 1, {Dbl(0x0918, 1234.5)}, 8, "1234.5"},
    {"FuelFlowTurboprop", 4, 8, 5, {Dbl(0x2360, 321.25), Dbl(0x0AE0, 1)}, 8, "321.25"},
    {"FuelFlowTurbopropBeforeFs2k", 1, 1, 5, {Dbl(0x2060, 321.25), Dbl(0x0918, 7)}, 8, "7"},
    {"FuelUsedAlwaysZero", 1, 8, 1, {}, 21, "0"},
    {"ReservedAlwaysZero", 2, 8, 1, {}, 29, "0"},
    {"TargetsAlwaysZero", 3, 8, 1, {}, 34, "0"},
};

class FsEngines : public ::testing::TestWithParam<std::tuple<EngineCase, char>> {};

TEST_P(FsEngines, GiveTheBlockToken) {
    const auto& [c, sep] = GetParam();
    // Must be in force before RunFs, which turns the numbers into text.
    win32::NumberFormat::Scope locale(sep);
    Decoder d(c.simCode);
    // Four engines are declared for each row, since a row for engine 4 would otherwise find no
    // block of its own in the frame.
    d.space.Put({B(0x0AEC, 4), B(0x0609, c.engineType)});
    d.space.Put(c.pokes);
    d.RunFs();
    EXPECT_EQ(d.At(EngineIndex(c.engine, c.k)), InLocale(c.expected, sep));
}

INSTANTIATE_TEST_SUITE_P(Table, FsEngines,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values('.', ',')),
                         [](const auto& info) {
                             // The separator is spelled as a word because googletest does not
                             // accept a point or comma in a parameter name.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == '.' ? "_Point" : "_Comma");
                         });

// The frame carries one block per engine, four at most: field 2 says how many, and the tail
// and "end" follow the last block.
TEST(FsEngineBlocks, TokenCountFollowsTheEngineCount) {
    // Up to 4 the two columns agree; 5 and 255, the highest value a byte holds, are cut to 4.
    const struct {
        int count;
        int blocks;
    } kCounts[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {255, 4}};
    for (auto [count, blocks] : kCounts) {
        SCOPED_TRACE(count);
        Decoder d;
        d.space.Put({B(0x0AEC, static_cast<uint64_t>(count)), B(0x034E, 0x80), B(0x034F, 0x22)});
        d.RunFs();
        auto t = d.Frame();
        ASSERT_EQ(t.size(), static_cast<size_t>(SimDataFrame::TokenCount(blocks)));
        EXPECT_EQ(t[1], std::to_string(blocks));
        // TailIndex counts fields from 1 and the vector from 0, hence the - 1. The COM1 frequency
        // poked above is the first tail value, so finding it here proves that the tail starts
        // right behind the last block.
        EXPECT_EQ(t[TailIndex(blocks, 1) - 1], "122.8");
        EXPECT_EQ(t.back(), "end");
        EXPECT_EQ(d.g.EngineBlocksText.size() == 0, blocks == 0);
    }
}

// The count byte is left unset. That empties the block text but not the records: the word 0x2000
// must still arrive as throttle 50 in all four.
TEST(FsEngineBlocks, CountZeroStillDecodesAllFourEngines) {
    Decoder d;
    for (int e = 1; e <= 4; ++e) d.space.Put(W(0x088C + S(e), 0x2000));
    d.RunFs();
    EXPECT_TRUE(d.g.EngineBlocksText.empty());
    for (int e = 1; e <= 4; ++e) EXPECT_FLOAT_EQ(d.g.EngineRecords[e].Throttle, 50) << e;
}

TEST(FsEngineBlocks, EnginesAboveTheCountKeepTheirRecords) {
    Decoder d;
    d.space.Put(B(0x0AEC, 4));
    for (int e = 1; e <= 4; ++e) d.space.Put(W(0x088C + S(e), 0x2000));
    d.RunFs();
    // Same Decoder, so the records of the first run are still there. With the count now 2, engine
    // 2 takes the new 100 while engine 3 stays at 50, unlike a count of zero, which refreshes all
    // four.
    d.space.Put(B(0x0AEC, 2));
    for (int e = 1; e <= 4; ++e) d.space.Put(W(0x088C + S(e), 0x4000));
    d.RunFs();
    EXPECT_FLOAT_EQ(d.g.EngineRecords[2].Throttle, 100);
    EXPECT_FLOAT_EQ(d.g.EngineRecords[3].Throttle, 50);
    EXPECT_EQ(d.Frame().size(), static_cast<size_t>(SimDataFrame::TokenCount(2)));
}

}  // namespace
