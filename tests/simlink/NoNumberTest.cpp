// A simulator that sends a NaN or an infinity where a number belongs, through both decoders:
// the value reaches the frame in the text the panel refuses (so that it is said and never shown
// as a reading), the frame keeps its shape, and every other value follows the simulator.

#include <gtest/gtest.h>

#include <limits>

#include "DecodeTestSupport.h"
#include "simlink/DecodeHelpers.h"

using namespace decodetest;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct NoNumberCase {
    const char* what;
    bool xplane;
    std::vector<Poke> pokes;
    int engine, k;  // the engine-block value that carries it
    const char* token;
    const char* field;  // the decoder's name of the value
};

TEST(NoNumberFromTheSimulator, ReachesTheFrameAsNoNumberAndCostsNothingElse) {
    const NoNumberCase cases[] = {
        {"FS fuel flow NaN", false, {Dbl(0x0918, kNaN)}, 1, 8, "-1.#IND", "FuelFlow"},
        {"FS CHT +inf", false, {Dbl(0x08E8, kInf)}, 1, 9, "1.#INF", "Cht"},
        {"FS EGT -inf", false, {Dbl(0x3B70, -kInf)}, 1, 7, "-1.#INF", "Egt"},
        {"X-Plane N1 NaN", true, {B(0x0609, 5), Dbl(0x2000, kNaN)}, 1, 2, "-1.#IND", "Rpm1"},
        {"X-Plane fuel flow NaN", true, {Dbl(0x0918, kNaN)}, 1, 8, "-1.#IND", "FuelFlow"},
    };
    for (const NoNumberCase& c : cases) {
        SCOPED_TRACE(c.what);
        DecodeHelpers::ForgetUnfitValues();
        std::vector<std::string> told;
        const auto writeLog = simlink::Host().WriteLog;
        simlink::Host().WriteLog = [&](const std::string& line) { told.push_back(line); };
        Decoder d;
        d.g.EngineCount = 2;
        // Engine 2 runs on the same values, all of them numbers.
        d.space.Put({B(0x0AEC, 2), Dbl(0x0918 + 0x98, 1234.5), W(0x0898, 0x3000),
                     W(0x0898 + 0x98, 0x3000), B(0x034E, 0x80), B(0x034F, 0x22)});
        d.space.Put(c.pokes);
        c.xplane ? d.RunXPlane() : d.RunFs();
        simlink::Host().WriteLog = writeLog;
        const auto frame = d.Frame();
        ASSERT_EQ(frame.size(), static_cast<size_t>(SimDataFrame::TokenCount(2)));
        EXPECT_EQ(frame.back(), "end");
        EXPECT_EQ(d.At(EngineIndex(c.engine, c.k)), c.token);
        EXPECT_EQ(d.At(EngineIndex(2, 8)), "1234.5") << "the other engine's fuel flow";
        EXPECT_EQ(d.At(TailIndex(2, 1)), "122.8") << "COM 1";
        // The panel says it, for the field it lands in.
        for (const std::string& line : told)
            EXPECT_EQ(line.find(std::string("'s ") + c.field + " "), std::string::npos) << line;
    }
}

// A NaN where a whole number is stored cannot travel in the frame: the decoder keeps the
// value's last good reading and says so, in the log and in status panel 2, once.
TEST(NoNumberFromTheSimulator, WhereAWholeNumberIsStoredItIsSaidOnce) {
    DecodeHelpers::ForgetUnfitValues();
    std::vector<std::string> log, status;
    const auto writeLog = simlink::Host().WriteLog;
    const auto setStatus = simlink::Host().SetStatusText;
    // What an empty offset space says of other values is not this test's business.
    auto mine = [](const std::string& text) {
        return text.find("'s GrossWeight ") != std::string::npos;
    };
    simlink::Host().WriteLog = [&](const std::string& line) {
        if (mine(line)) log.push_back(line);
    };
    simlink::Host().SetStatusText = [&](int16_t panel, const std::string& text) {
        if (mine(text)) status.push_back(std::to_string(panel) + " " + text);
    };
    Decoder d;
    d.space.Put(Dbl(0x30C0, 61234));  // gross weight
    d.RunFs();
    d.space.Put(Dbl(0x30C0, kNaN));
    for (int tick = 0; tick < 3; ++tick) d.RunFs();
    EXPECT_EQ(d.g.GrossWeight, 61234);
    // Its frame field has no reading.
    EXPECT_EQ(d.g.SimDataFrame.find(" 61234 "), std::string::npos);
    // Fitting again ends the spell; the next one is said again.
    d.space.Put(Dbl(0x30C0, 61000));
    d.RunFs();
    d.space.Put(Dbl(0x30C0, kNaN));
    d.RunFs();
    simlink::Host().WriteLog = writeLog;
    simlink::Host().SetStatusText = setStatus;
    const std::string text =
        "Skyrend data: the simulator's GrossWeight value does not fit (Overflow); no reading "
        "until it does";
    EXPECT_EQ(log, (std::vector<std::string>{
                       text, "Skyrend data: the simulator's GrossWeight value fits again", text}));
    EXPECT_EQ(status, (std::vector<std::string>{"2 " + text, "2 " + text}));
}

}  // namespace
