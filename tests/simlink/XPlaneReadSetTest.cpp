// The X-Plane read set and the engine records: every reply lands inside its array at the
// element its row gives, the batch fits the request area, a failed batch ends the program, and
// each engine's arrays become its EngineRecord.

#include <gtest/gtest.h>

#include <utility>

#include "DecodeTestSupport.h"
#include "SimLinkFixture.h"
#include "simlink/DecodeHelpers.h"
#include "simlink/SimExchanges.h"

using namespace decodetest;

namespace {

TEST(XPlaneReadSet, RequestsStayInsideTheirArraysAndFitTheArea) {
    XPlaneArrays x;
    FsReadBuffers b;
    std::vector<Recorded> reqs;
    modXPlaneRead::QueueReadSet(x, b, 0x07CC, [&](int32_t o, int32_t n, void* d) {
        reqs.push_back({o, n, static_cast<const uint8_t*>(d)});
    });
    ASSERT_EQ(reqs.size(), static_cast<size_t>(modXPlaneRead::kRequestCount));
    int32_t bytes = 0;
    for (const Recorded& r : reqs) bytes += 16 + r.count;
    EXPECT_EQ(bytes, 9382);
    // Every request into the fixed arrays stays within the struct of arrays; the shared
    // buffers have their own ranges.
    const auto* lo = reinterpret_cast<const uint8_t*>(&x);
    auto ranges = Ranges(b.EngineDoubles, b.SimDoubles, b.SimLongs, b.MiscBytes, b.Block3100,
                         b.Block3000, b.Block3366);
    ranges.emplace_back(lo, lo + sizeof x);
    for (const Recorded& r : reqs)
        EXPECT_TRUE(InsideOneOf(ranges, r)) << "read at 0x" << std::hex << r.offset;
}

TEST(XPlaneReadSet, NarrowRepliesFillTheLowBytesAndOverlapsResolveInOrder) {
    Decoder d;
    FillPattern(d.space);
    d.space.Put(W(0x0264, 0xFFFF));
    modXPlaneRead::QueueReadSet(d.g.Xp, d.g.Fs, 0x07CC,
                                [&](int32_t o, int32_t n, void* dst) { d.space.Read(o, n, dst); });
    const XPlaneArrays& x = d.g.Xp;
    EXPECT_EQ(x.XpLongs0264[1], 65535);
    EXPECT_EQ(x.XpLongs023B[2], Pattern(0x023C));
    EXPECT_EQ(x.XpWords0F1C[57], At<int16_t>(0x0F8C));
    EXPECT_EQ(x.XpWords0D98[28], At<int16_t>(0x0E92));
    EXPECT_EQ(x.XpEngineWords[4][15], At<int16_t>(0x08C8 + 3 * 0x98));
    EXPECT_EQ(x.XpEngineLongsB[3][6], At<int32_t>(0x0908 + 2 * 0x98));
    EXPECT_EQ(x.XpEngineDouble[2][1], At<double>(0x08E8 + 0x98));
    EXPECT_EQ(d.g.Fs.SimDoubles[68], At<double>(0x28B8));
    EXPECT_EQ(d.g.Fs.SimLongs[1], At<int32_t>(0x2EE0));
    EXPECT_EQ(d.g.Fs.SimLongs[2], At<int32_t>(0x281C));
    EXPECT_EQ(d.g.Fs.MiscBytes[22], Pattern(0x32F8));
    EXPECT_EQ(d.g.Fs.MiscBytes[23], Pattern(0x32F9));
    EXPECT_EQ(d.g.Fs.MiscBytes[24], 0);
}

struct EngineCase {
    const char* name;
    std::vector<Poke> pokes;
    int index;  // frame index with four engine blocks
    const char* expected;
    int16_t simCode = 8;
    int16_t engineCount = 4;
};

inline int E(int engine, int k) {
    return EngineIndex(engine, k);
}
constexpr int32_t S(int engine) {
    return 0x98 * (engine - 1);
}

const EngineCase kEngineCases[] = {
    {"ThrottleFull", {W(0x088C, 16384)}, E(1, 20), "100"},
    {"ThrottleOverTravelIsFull", {W(0x088C, 16385)}, E(1, 20), "100"},
    {"ThrottleFarOverTravelIsFull", {W(0x088C, 32767)}, E(1, 20), "100"},
    {"ThrottleReverse", {W(0x088C + S(2), 0xF000)}, E(2, 20), "-25"},
    {"Mixture", {W(0x0890, 8192)}, E(1, 23), "50"},
    {"MagnetoRawWord", {W(0x0892 + S(3), 0xFFFF)}, E(3, 19), "-1"},
    {"Rpm2", {W(0x0896, 0x2000)}, E(1, 3), "50"},
    {"Rpm1", {W(0x0898, 0x4000)}, E(1, 2), "100"},
    {"Rpm1BeforeFs2kIsAFraction", {W(0x0898, 0x2000)}, E(1, 2), "0.5", 1, 4},
    {"Epr", {W(0x08A0 + S(4), 1024)}, E(4, 1), "1"},
    {"CarbHeat", {W(0x08B2, 1)}, E(1, 18), "1"},
    {"OilTemp", {W(0x08B8, 0x4000)}, E(1, 6), "140"},
    {"OilPressure", {W(0x08BA, 0x4000)}, E(1, 5), "55"},
    {"Egt", {W(0x08BE, 0x4000)}, E(1, 7), "460"},
    {"ManifoldPressure", {W(0x08C0, 30720)}, E(1, 4), "30"},
    {"OilQuantity", {L(0x08D0, 16384)}, E(1, 13), "100"},
    {"Vibration", {L(0x08D4 + S(2), 8192)}, E(2, 14), "2.5"},
    {"VibrationIsNotTheSuction", {Dbl(0x0B18, 1.5), Dbl(0x2824, 85)}, E(2, 14), "0"},
    {"HydPressure", {L(0x08D8, 12000)}, E(1, 15), "3000"},
    {"HydQuantity", {L(0x08DC, 8192)}, E(1, 16), "50"},
    {"Cht", {Dbl(0x08E8 + S(2), 350.5)}, E(2, 9), "350.5"},
    {"PropRpm", {Dbl(0x2408, 2400)}, E(1, 11), "2400"},
    {"GenVolts", {Dbl(0x2880, 28)}, E(1, 24), "28"},
    {"GenAmps", {Dbl(0x28B8, 45)}, E(4, 25), "45"},
    {"Itt", {L(0x08F0, 640)}, E(1, 10), "537"},
    {"Torque", {L(0x08F4, 16384)}, E(1, 12), "1"},
    {"FuelPressure", {L(0x08F8, 1440)}, E(1, 17), "10"},
    {"Rotor", {L(0x0908, 8192)}, E(1, 22), "50"},
    {"FuelFlow", {Dbl(0x09B0, 812.5)}, E(2, 8), "812.5"},
    {"ReservedZero", {}, E(1, 26), "0"},
};

class XPlaneEngineRecords : public ::testing::TestWithParam<std::tuple<EngineCase, char>> {};

TEST_P(XPlaneEngineRecords, GiveTheBlockToken) {
    const auto& [c, sep] = GetParam();
    win32::NumberFormat::Scope locale(sep);
    Decoder d(c.simCode);
    d.g.EngineCount = c.engineCount;
    d.space.Put(c.pokes);
    d.RunXPlane();
    EXPECT_EQ(d.At(c.index), InLocale(c.expected, sep));
}

INSTANTIATE_TEST_SUITE_P(Table, XPlaneEngineRecords,
                         ::testing::Combine(::testing::ValuesIn(kEngineCases),
                                            ::testing::Values('.', ',')),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == '.' ? "_Point" : "_Comma");
                         });

// A value that does not fit in an engine's record (the oil quantity long beyond an Integer)
// costs only that field: its later fields, the other engines and the earlier fields follow the
// simulator; the frame carries it without a reading, so the panel says it by instrument and
// the link says nothing of its own.
TEST(XPlaneEngines, AValueThatDoesNotFitCostsOnlyItsField) {
    DecodeHelpers::ForgetUnfitValues();
    std::vector<std::string> log;
    const auto writeLog = simlink::Host().WriteLog;
    simlink::Host().WriteLog = [&](const std::string& line) { log.push_back(line); };
    Decoder d;
    d.g.EngineCount = 2;
    d.space.Put({L(0x08D0, 8192), L(0x08D8, 400), L(0x08D8 + S(2), 400), W(0x088C, 8192)});
    d.RunXPlane();
    d.space.Put({L(0x08D0, 6000000), L(0x08D8, 800), L(0x08D8 + S(2), 800), W(0x088C, 16384)});
    d.RunXPlane();
    d.RunXPlane();
    simlink::Host().WriteLog = writeLog;
    EXPECT_EQ(d.g.EngineRecords[1].OilQuantity, 50) << "keeps its last value";
    EXPECT_FLOAT_EQ(d.g.EngineRecords[1].Throttle, 100);
    EXPECT_FLOAT_EQ(d.g.EngineRecords[1].HydPressure, 200);
    EXPECT_FLOAT_EQ(d.g.EngineRecords[2].HydPressure, 200);
    EXPECT_EQ(d.At(EngineIndex(1, 13)), "-1.#IND");
    EXPECT_EQ(log, std::vector<std::string>());
}

// The read set on the real link, against the in-process simulator.
class XPlaneReadSetOnTheLink : public SimLinkTest {
  protected:
    clsFSUIPC& OpenedLink(simserver::ServerOptions options = {}) {
        StartServer(std::move(options));
        clsFSUIPC& link = simlink::Link();
        EXPECT_TRUE(link.InitIpcLink());
        link.SetOffset_APHeading(0x07CC);
        link.SetFactor_APHeading(182.0444f);
        return link;
    }
};

TEST_F(XPlaneReadSetOnTheLink, XPlaneBatchFillsTheArrays) {
    simserver::ServerOptions options;
    options.kind = simserver::SimKind::XPlane;
    clsFSUIPC& link = OpenedLink(options);
    server_->SetValue<int16_t>(0x0F8C, -7);
    server_->SetValue<double>(0x08E8 + 3 * 0x98, 99.5);
    FlightDataGlobals g;
    modXPlaneRead::PeekAllXPlane(link, g);
    EXPECT_EQ(g.Xp.XpWords0F1C[57], -7);
    EXPECT_EQ(g.Xp.XpEngineDouble[4][1], 99.5);
}

TEST_F(XPlaneReadSetOnTheLink, FailedXPlaneBatchStopsTheDataClockLogsAndEnds) {
    simserver::ServerOptions options;
    options.kind = simserver::SimKind::XPlane;
    clsFSUIPC& link = OpenedLink(options);
    auto& host = simlink::Host();
    loop_.SetTimer(host.MainWindow, 0, 60, [] {});
    server_->SetFault(simserver::Fault::BadAnswer);
    FlightDataGlobals g;
    EXPECT_THROW(modXPlaneRead::PeekAllXPlane(link, g), simlink::ProgramEnded);
    EXPECT_TRUE(Logged("FSUIPC Process error: IPC request contains bad data"));
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(loop_.HasTimer(host.MainWindow, 0));
}

// The installed exchange runs a whole X-Plane tick on the program's link and context, with the
// engine count of the link start.
TEST_F(XPlaneReadSetOnTheLink, InstalledXPlaneTickBuildsTheFrame) {
    win32::NumberFormat::Scope locale('.');
    simserver::ServerOptions options;
    options.kind = simserver::SimKind::XPlane;
    clsFSUIPC& link = OpenedLink(options);
    ASSERT_EQ(link.XPlane(), 1);
    server_->SetValue<uint16_t>(0x034E, 0x2345);
    SimExchanges::Install();
    modSkyrend::StartValues().Fs2kVersion = 2;
    modSkyrend::StartValues().SimVersionCode = 8;
    modSkyrend::StartValues().EngineCount = 3;
    modSkyrend::SimTick();
    // The tick sends its read set off; the frame is built when the answer is back.
    ASSERT_TRUE(link.ExchangeInFlight());
    ASSERT_TRUE(linktest::AwaitExchange(loop_));
    auto t = Tokens(FlightData().SimDataFrame);
    ASSERT_EQ(t.size(), static_cast<size_t>(SimDataFrame::TokenCount(3)));
    EXPECT_EQ(t[TailIndex(3, 1) - 1], "123.45");
    modSkyrend::Exchanges() = {};
}

}  // namespace
