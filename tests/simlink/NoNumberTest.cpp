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

// Every double of either link's read set, made a NaN or an infinity in turn: what follows is said
// once, by the panel (the frame carries a value without a reading, which the panel says by
// instrument) or else by the link, never by both.
TEST(NoNumberFromTheSimulator, EveryDoubleGoneBadIsSaidOnceByThePanelOrTheLink) {
    int swept = 0;
    for (const bool xplane : {false, true}) {
        std::vector<int32_t> doubles;
        for (const ReadRequest& r : ReadSetRequests(xplane))
            for (int32_t k = 0; r.doubles && k + 8 <= r.count; k += 8) doubles.push_back(r.offset + k);
        ASSERT_GT(doubles.size(), 20u);
        for (const int32_t offset : doubles)
            for (const double v : {kNaN, kInf}) {
                SCOPED_TRACE((xplane ? "X-Plane " : "FS ") + std::to_string(offset) +
                             (v == kInf ? " +inf" : " NaN"));
                DecodeHelpers::ForgetUnfitValues();
                std::vector<std::string> told;
                const auto writeLog = simlink::Host().WriteLog;
                const auto setStatus = simlink::Host().SetStatusText;
                simlink::Host().WriteLog = [&](const std::string& line) { told.push_back(line); };
                simlink::Host().SetStatusText = [](int16_t, const std::string&) {};
                Decoder d;
                d.g.EngineCount = 2;
                d.space.Put({B(0x0AEC, 2), B(0x0609, 1)});
                xplane ? d.RunXPlane() : d.RunFs();
                const std::vector<std::string> good = d.Frame();
                told.clear();
                d.space.Put(Dbl(offset, v));
                xplane ? d.RunXPlane() : d.RunFs();
                simlink::Host().WriteLog = writeLog;
                simlink::Host().SetStatusText = setStatus;
                const std::vector<std::string> bad = d.Frame();
                ASSERT_EQ(bad.size(), good.size());
                int none = 0;
                for (size_t i = 0; i < bad.size(); ++i)
                    if (bad[i] != good[i] && bad[i].find("#I") != std::string::npos) ++none;
                if (none > 0) {
                    EXPECT_TRUE(told.empty()) << told.front();
                } else {
                    EXPECT_LE(told.size(), 1u);
                }
                ++swept;
            }
    }
    EXPECT_GT(swept, 80);
}

// A NaN where a whole number is stored cannot travel in the frame as a number: the decoder
// keeps the value's last good reading, and the frame carries the field without a reading, which
// the panel says by instrument, so the link says nothing of it. A value no frame field carries
// (the X-Plane pause word, which only zeroes the airspeed) is said by the link, once per spell.
TEST(NoNumberFromTheSimulator, WhatTheFrameCannotCarryTheLinkSaysOncePerSpell) {
    DecodeHelpers::ForgetUnfitValues();
    std::vector<std::string> log, status;
    const auto writeLog = simlink::Host().WriteLog;
    const auto setStatus = simlink::Host().SetStatusText;
    // What an empty offset space says of other values is not this test's business.
    auto mine = [](const std::string& text) {
        return text.find("'s GrossWeight ") != std::string::npos ||
               text.find("'s SimPaused ") != std::string::npos;
    };
    simlink::Host().WriteLog = [&](const std::string& line) {
        if (mine(line)) log.push_back(line);
    };
    simlink::Host().SetStatusText = [&](int16_t panel, const std::string& text) {
        if (mine(text)) status.push_back(std::to_string(panel) + " " + text);
    };
    Decoder fs;
    fs.space.Put(Dbl(0x30C0, 61234));  // gross weight
    fs.RunFs();
    fs.space.Put(Dbl(0x30C0, kNaN));
    for (int tick = 0; tick < 3; ++tick) fs.RunFs();
    EXPECT_EQ(fs.g.GrossWeight, 61234);
    EXPECT_EQ(fs.g.SimDataFrame.find(" 61234 "), std::string::npos) << "no reading";
    EXPECT_NE(fs.g.SimDataFrame.find(" -1.#IND "), std::string::npos);
    EXPECT_TRUE(log.empty()) << log.front();

    Decoder xp;
    xp.RunXPlane();
    for (int spell = 0; spell < 2; ++spell) {
        xp.space.Put(W(0x0264, 0xFFFF));  // paused, beyond the pause flag's Integer
        xp.RunXPlane();
        xp.RunXPlane();
        xp.space.Put(W(0x0264, 0));
        xp.RunXPlane();
    }
    simlink::Host().WriteLog = writeLog;
    simlink::Host().SetStatusText = setStatus;
    const std::string text =
        "Skyrend data: the simulator's SimPaused value does not fit (Overflow); no reading "
        "until it does";
    const std::string back = "Skyrend data: the simulator's SimPaused value fits again";
    EXPECT_EQ(log, (std::vector<std::string>{text, back, text, back}));
    EXPECT_EQ(status, (std::vector<std::string>{"2 " + text, "2 " + text}));
}

}  // namespace
