// The FS and X-Plane read sets: every reply lands inside its buffer at the index its rule
// gives, the batch fits the request area, and a failed batch ends the program with its log
// line.

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "DecodeTestSupport.h"
#include "SimLinkFixture.h"
#include "simlink/SimExchanges.h"

using namespace decodetest;

namespace {

struct Recorded {
    int32_t offset;
    int32_t count;
    const uint8_t* dest;
};

// The byte range of every buffer a read set may write.
template <class... Arrays>
std::vector<std::pair<const uint8_t*, const uint8_t*>> Ranges(const Arrays&... a) {
    return {{reinterpret_cast<const uint8_t*>(a.data()),
             reinterpret_cast<const uint8_t*>(a.data() + a.size())}...};
}

bool InsideOneOf(const std::vector<std::pair<const uint8_t*, const uint8_t*>>& ranges,
                 const Recorded& r) {
    for (auto [lo, hi] : ranges)
        if (r.dest >= lo && r.dest + r.count <= hi) return true;
    return false;
}

// A pattern that gives every offset its own byte.
uint8_t Pattern(int32_t o) {
    return static_cast<uint8_t>(o * 7 + (o >> 8) + 3);
}

void FillPattern(RawSpace& s) {
    for (int32_t o = 0; o < 0x10000; ++o) s.Put(B(o, Pattern(o)));
}

template <class T>
T At(int32_t o) {
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = Pattern(o + static_cast<int32_t>(i));
    T v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

TEST(FsReadSet, RequestsStayInsideTheirBuffersAndFitTheArea) {
    FsReadBuffers b;
    std::vector<Recorded> reqs;
    modFSRead::QueueReadSet(b, 0x07CC, [&](int32_t o, int32_t n, void* d) {
        reqs.push_back({o, n, static_cast<const uint8_t*>(d)});
    });
    ASSERT_EQ(reqs.size(), static_cast<size_t>(modFSRead::kRequestCount));
    int32_t bytes = 4;  // the end mark
    for (const Recorded& r : reqs) bytes += 16 + r.count;
    EXPECT_EQ(bytes, 7348);
    auto ranges =
        Ranges(b.TimeBytes, b.MainBlock, b.ApBlock, b.EngineDoubles, b.SimDoubles, b.SimLongs,
               b.MiscBytes, b.Block3100, b.Block3000, b.Block3366, b.AircraftPathBytes);
    for (const Recorded& r : reqs)
        EXPECT_TRUE(InsideOneOf(ranges, r)) << "read at 0x" << std::hex << r.offset;
}

TEST(FsReadSet, RepliesLandAtTheirIndices) {
    Decoder d;
    FillPattern(d.space);
    modFSRead::QueueReadSet(d.g.Fs, 0x07CC,
                            [&](int32_t o, int32_t n, void* dst) { d.space.Read(o, n, dst); });
    const FsReadBuffers& b = d.g.Fs;
    EXPECT_EQ(b.TimeBytes[4], Pattern(0x023B));
    EXPECT_EQ(b.MainBlock[2185], Pattern(0x0AEC));
    EXPECT_EQ(b.MainBlock[4352], Pattern(0x1363));
    EXPECT_EQ(b.ApBlock[16], Pattern(0x07DB));
    EXPECT_EQ(b.EngineDoubles[8], At<double>(0x0AE0));
    EXPECT_EQ(b.SimDoubles[0], At<double>(0x2000));
    EXPECT_EQ(b.SimDoubles[35], At<double>(0x2360));
    EXPECT_EQ(b.SimDoubles[52], At<double>(0x2834));
    EXPECT_EQ(b.SimDoubles[68], At<double>(0x28B8));
    EXPECT_EQ(b.SimDoubles[69], At<double>(0x661A));
    EXPECT_EQ(b.SimLongs[1], At<int32_t>(0x2EE0));
    EXPECT_EQ(b.SimLongs[2], At<int32_t>(0x281C));
    EXPECT_EQ(b.MiscBytes[2] * 256 + b.MiscBytes[1], At<uint16_t>(0x3BFA));
    for (int k = 3; k <= 20; ++k) EXPECT_EQ(b.MiscBytes[k], Pattern(0x3BD6 + k - 3)) << k;
    EXPECT_EQ(b.MiscBytes[21], Pattern(0x0B71));
    EXPECT_EQ(b.MiscBytes[22], Pattern(0x32F8));
    EXPECT_EQ(b.MiscBytes[23], Pattern(0x3BF4));
    EXPECT_EQ(b.MiscBytes[24], Pattern(0x2F80));
    EXPECT_EQ(b.Block3100[37], Pattern(0x3124));
    EXPECT_EQ(b.Block3000[96], Pattern(0x305F));
    EXPECT_EQ(b.Block3366[1], Pattern(0x3366));
    EXPECT_EQ(b.AircraftPathBytes[256], Pattern(0x3CFF));
}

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

// The read sets on the real link, against the in-process simulator.
class ReadSetOnTheLink : public SimLinkTest {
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

TEST_F(ReadSetOnTheLink, FsBatchFillsTheBuffers) {
    clsFSUIPC& link = OpenedLink();
    server_->SetValue<uint8_t>(0x0AEC, 2);
    server_->SetValue<double>(0x661A, 12.5);
    server_->SetValue<uint16_t>(0x2F80, 0x0201);
    FlightDataGlobals g;
    modFSRead::PeekAll(link, g.Fs);
    EXPECT_EQ(g.Fs.MainBlock[2185], 2);
    EXPECT_EQ(g.Fs.SimDoubles[69], 12.5);
    EXPECT_EQ(g.Fs.MiscBytes[24], 1);
}

TEST_F(ReadSetOnTheLink, XPlaneBatchFillsTheArrays) {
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

TEST_F(ReadSetOnTheLink, FailedFsBatchStopsTheClocksLogsAndEnds) {
    clsFSUIPC& link = OpenedLink();
    auto& host = simlink::Host();
    loop_.SetTimer(host.MainWindow, 0, 60, [] {});
    loop_.SetTimer(host.PanelWindow, 0, 100, [] {});
    server_->SetFault(simserver::Fault::Refuse);
    FlightDataGlobals g;
    EXPECT_THROW(modFSRead::PeekAll(link, g.Fs), simlink::ProgramEnded);
    EXPECT_TRUE(Logged("FSUIPC Process errorIPC sendmessage failed all retries"));
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(loop_.HasTimer(host.MainWindow, 0));
    EXPECT_FALSE(loop_.HasTimer(host.PanelWindow, 0));
}

TEST_F(ReadSetOnTheLink, FailedXPlaneBatchStopsTheDataClockLogsAndEnds) {
    simserver::ServerOptions options;
    options.kind = simserver::SimKind::XPlane;
    clsFSUIPC& link = OpenedLink(options);
    auto& host = simlink::Host();
    loop_.SetTimer(host.MainWindow, 0, 60, [] {});
    server_->SetFault(simserver::Fault::BadAnswer);
    FlightDataGlobals g;
    EXPECT_THROW(modXPlaneRead::PeekAllXPlane(link, g), simlink::ProgramEnded);
    EXPECT_TRUE(Logged("FSUIPC Process errorIPC request contains bad data"));
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(loop_.HasTimer(host.MainWindow, 0));
}

// The installed exchange runs a whole FS tick on the program's link and context.
TEST_F(ReadSetOnTheLink, InstalledFsTickBuildsTheFrame) {
    OpenedLink();
    server_->SetValue<uint8_t>(0x0AEC, 1);
    SimExchanges::Install();
    modSkyrend::StartValues().Fs2kVersion = 2;
    modSkyrend::StartValues().SimVersionCode = 8;
    modSkyrend::SimTick();
    auto t = Tokens(FlightData().SimDataFrame);
    ASSERT_EQ(t.size(), static_cast<size_t>(SimDataFrame::TokenCount(1)));
    EXPECT_EQ(t.front(), "Data");
    EXPECT_EQ(modSkyrend::StartValues().EngineCount, 1);
    modSkyrend::Exchanges() = {};
}

}  // namespace
