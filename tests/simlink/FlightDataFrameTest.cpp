// The flight-data frame as a whole: its shape, its token forms in both locales, and where the
// panel finds each part.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "DecodeTestSupport.h"
#include "tools/simserver/Assignment.h"

using namespace decodetest;

namespace {

// Bytes 0x80 and 0x22 form the word 0x2280, low byte first, which comes out as the token 122.8 in
// the first tail slot. Finding it there for each engine count shows that the tail moves by 34
// tokens per block.
TEST(FlightDataFrame, ShapeForEveryEngineCount) {
    for (int count : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(count);
        Decoder d;
        d.space.Put({B(0x0AEC, static_cast<uint64_t>(count)), B(0x034E, 0x80), B(0x034F, 0x22)});
        d.RunFs();
        const std::string& f = d.g.SimDataFrame;
        const int blocks = SimDataFrame::EngineBlockCount(count);
        EXPECT_EQ(f.rfind("Data ", 0), 0u);
        ASSERT_GE(f.size(), 4u);
        EXPECT_EQ(f.substr(f.size() - 4), "end ");
        auto t = d.Frame();
        // The count is asserted, not just expected, because the lines below index into t.
        ASSERT_EQ(t.size(), static_cast<size_t>(SimDataFrame::TokenCount(blocks)));
        EXPECT_EQ(t[TailIndex(blocks, 1) - 1], "122.8");
        // TailIndex is 1-based and t is 0-based, so leaving out the -1 looks one token past slot
        // 166: with no blocks, t[210] is the 211th and last token.
        EXPECT_EQ(t[TailIndex(blocks, 166)], "end");
    }
}

// The numbers are written out so that a change to the layout formulas shows up here. One block
// gives 44 + 34 + 1 = 79 for the first tail slot, and four give 44 + 136 + 1 = 181. Totals are 211
// plus 34 per block.
TEST(FlightDataFrame, CataloguePositionsOfOneAndFourEngines) {
    EXPECT_EQ(TailIndex(1, 1), 79);
    EXPECT_EQ(SimDataFrame::TokenCount(1), 245);
    EXPECT_EQ(TailIndex(4, 1), 181);
    EXPECT_EQ(SimDataFrame::TokenCount(4), 347);
    EXPECT_EQ(SimDataFrame::TokenCount(0), 211);
}

// An empty ident is an empty token: two separators in a row, the count unchanged.
TEST(FlightDataFrame, EmptyIdentsKeepTheirPlace) {
    Decoder d;
    d.RunFs();
    auto t = d.Frame();
    // Tokens pushes a token at each blank even when nothing was gathered, so an empty ident still
    // takes up an index. With no blocks, slot 18 is t[61].
    for (int tail : {18, 19, 20, 127}) EXPECT_EQ(t[TailIndex(0, tail) - 1], "") << tail;
    EXPECT_NE(d.g.SimDataFrame.find("  "), std::string::npos);
    EXPECT_EQ(t.size(), static_cast<size_t>(SimDataFrame::TokenCount(0)));
}

struct FormCase {
    const char* name;
    char sep;
    void (*put)(std::string&);
    const char* expected;
};

// Each expected text includes the separator that closes the token. A third is cut to 7 significant
// digits as a single and 15 as a double, and a whole single such as 1013 gets no decimal part.
const FormCase kForms[] = {
    {"SingleHalfPoint", '.', [](std::string& s) { SimDataFrame::PutSingle(s, 12.5f); }, "12.5 "},
    {"SingleHalfComma", ',', [](std::string& s) { SimDataFrame::PutSingle(s, 12.5f); }, "12,5 "},
    {"SingleWhole", ',', [](std::string& s) { SimDataFrame::PutSingle(s, 1013.0f); }, "1013 "},
    {"SingleSevenDigits", '.', [](std::string& s) { SimDataFrame::PutSingle(s, 1.0f / 3); },
     "0.3333333 "},
    {"DoubleFifteenDigits", '.', [](std::string& s) { SimDataFrame::PutDouble(s, 1.0 / 3); },
     "0.333333333333333 "},
    {"DoubleComma", ',', [](std::string& s) { SimDataFrame::PutDouble(s, -3.28115); }, "-3,28115 "},
    {"IntegerNegative", ',', [](std::string& s) { SimDataFrame::PutInt(s, -32768); }, "-32768 "},
    {"Text", '.', [](std::string& s) { SimDataFrame::PutText(s, "ABC"); }, "ABC "},
    {"Zeros", '.', [](std::string& s) { SimDataFrame::PutZeros(s, 3); }, "0 0 0 "},
};

class FrameTokenForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(FrameTokenForms, WriteTheLocaleForm) {
    const FormCase& c = GetParam();
    win32::NumberFormat::Scope locale(c.sep);
    std::string out;
    c.put(out);
    EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FrameTokenForms, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

// One engine block: 34 tokens, the fixed ones "0", ending with a separator.
TEST(FlightDataFrame, EngineBlockLayout) {
    EngineRecord r;
    r.Epr = 1.5f;
    r.GenAmps = 60;
    r.Magneto = 3;
    std::string block;
    SimDataFrame::AppendEngineBlock(block, r);
    auto t = Tokens(block);
    ASSERT_EQ(t.size(), 34u);
    // Checked separately because Tokens also accepts a last token without a separator. Without
    // that blank, the block's last token would run into whatever is appended next.
    EXPECT_EQ(block.back(), ' ');
    EXPECT_EQ(t[0], "1.5");
    EXPECT_EQ(t[18], "3");
    EXPECT_EQ(t[24], "60");
    // k counts fields from 1, while the indices above count from 0: t[18] is field 19.
    for (int k : {21, 26, 27, 28, 29, 30, 31, 32, 33, 34}) EXPECT_EQ(t[k - 1], "0") << k;
}

}  // namespace

// Whole frames: a snapshot of offset values in, the exact frame text out. The expected frames
// are in fixtures/ beside the snapshots; SKYREND_UPDATE_GOLDEN=1 rewrites them after a change
// that is meant (check the difference by eye before committing).
namespace {

struct GoldenCase {
    const char* snapshot;
    bool xplane;
    char sep;
    const char* expected;
};

const GoldenCase kGolden[] = {
    {"fs_cruise.set", false, '.', "fs_cruise.point.frame"},
    {"fs_cruise.set", false, ',', "fs_cruise.comma.frame"},
    {"xplane_cruise.set", true, '.', "xplane_cruise.point.frame"},
    {"xplane_cruise.set", true, ',', "xplane_cruise.comma.frame"},
};

class GoldenFrames : public ::testing::TestWithParam<GoldenCase> {};

// The snapshot is poked into the offset space, decoded by the chosen link under the case's
// separator, and compared byte for byte with the stored frame.
TEST_P(GoldenFrames, MatchTheExpectedText) {
    const GoldenCase& c = GetParam();
    win32::NumberFormat::Scope locale(c.sep);
    std::string why;
    auto sets =
        simserver::ParseAssignmentFile(std::string(SKYREND_FIXTURES) + "/" + c.snapshot, &why);
    ASSERT_TRUE(sets) << why;
    Decoder d;
    d.g.EngineCount = 2;  // the X-Plane link takes it at its start
    // An assignment's bytes go to consecutive offsets, and where two assignments overlap, the
    // later one wins.
    for (const auto& a : *sets)
        for (size_t i = 0; i < a.bytes.size(); ++i)
            d.space.Put(B(static_cast<int32_t>(a.offset + i), a.bytes[i]));
    // A fixed time of day stands in for the clock, so the X-Plane frame is the same on every run.
    if (c.xplane)
        d.RunXPlane({13, 45, 30});
    else
        d.RunFs();
    const std::string path = std::string(SKYREND_FIXTURES) + "/" + c.expected;
    // Only the first character is looked at. The temporary stream closes at the end of its
    // statement, so the file is complete when it is read back below, and the text comparison then
    // compares the frame with itself.
    if (const char* update = std::getenv("SKYREND_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream(path, std::ios::binary) << d.g.SimDataFrame;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(d.g.SimDataFrame, expected.str());
    // This holds independently of the stored text, so it still tests the shape when the file has
    // just been rewritten: 211 + 2 * 34 = 279 tokens.
    EXPECT_EQ(d.Frame().size(), static_cast<size_t>(SimDataFrame::TokenCount(2)));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenFrames, ::testing::ValuesIn(kGolden),
                         [](const auto& info) {
                             // The expected file names the test because a snapshot serves two
                             // cases and names must be unique. Test names may not contain dots, so
                             // fs_cruise.point.frame becomes fs_cruise_point_frame.
                             std::string n = info.param.expected;
                             for (char& ch : n)
                                 if (ch == '.') ch = '_';
                             return n;
                         });

}  // namespace
