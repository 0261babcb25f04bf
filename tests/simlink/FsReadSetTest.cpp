// The FS read set: every reply lands inside its buffer at the index its rule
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

// Checks the batch of FS reads first on paper and then over a link. The first two tests hand
// QueueReadSet a callback in place of the link: one records offset, size and destination of the
// requests, the other answers them at once from a patterned address space, so that a buffer index
// can be traced back to its offset. The fixture tests open the program's link to the in-process
// server and run PeekAll, a refused batch and a whole tick, whose frame exists only once the loop
// has delivered the answer.
TEST(FsReadSet, RequestsStayInsideTheirBuffersAndFitTheArea) {
    FsReadBuffers b;
    std::vector<Recorded> reqs;
    modFSRead::QueueReadSet(b, 0x07CC, [&](int32_t o, int32_t n, void* d) {
        reqs.push_back({o, n, static_cast<const uint8_t*>(d)});
    });
    ASSERT_EQ(reqs.size(), static_cast<size_t>(modFSRead::kRequestCount));
    int32_t bytes = 4;  // the end mark
    // A read costs 16 bytes of header plus room for its reply. The exact total below changes with
    // any read that is added, dropped or resized on its own.
    for (const Recorded& r : reqs) bytes += 16 + r.count;
    EXPECT_EQ(bytes, 7348);
    auto ranges =
        Ranges(b.TimeBytes, b.MainBlock, b.ApBlock, b.EngineDoubles, b.SimDoubles, b.SimLongs,
               b.MiscBytes, b.Block3100, b.Block3000, b.Block3366, b.AircraftPathBytes);
    // Destination and length are tested together, so a read that starts inside a buffer but runs
    // past its end fails too.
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
    // The main block runs in step with the offsets, at 0x0263 + index: 2185 is 0x0889 and gives
    // 0x0AEC, 4352 is 0x1100 and gives 0x1363.
    EXPECT_EQ(b.MainBlock[2185], Pattern(0x0AEC));
    EXPECT_EQ(b.MainBlock[4352], Pattern(0x1363));
    EXPECT_EQ(b.ApBlock[16], Pattern(0x07DB));
    EXPECT_EQ(b.EngineDoubles[8], At<double>(0x0AE0));
    // The doubles are packed from scattered areas: 0x2360 lies 108 doubles past 0x2000 but lands
    // at index 35. The index cannot be worked out from the offset, so a moved read shows up only
    // in checks like these.
    EXPECT_EQ(b.SimDoubles[0], At<double>(0x2000));
    EXPECT_EQ(b.SimDoubles[35], At<double>(0x2360));
    EXPECT_EQ(b.SimDoubles[52], At<double>(0x2834));
    EXPECT_EQ(b.SimDoubles[68], At<double>(0x28B8));
    EXPECT_EQ(b.SimDoubles[69], At<double>(0x661A));
    EXPECT_EQ(b.SimLongs[1], At<int32_t>(0x2EE0));
    EXPECT_EQ(b.SimLongs[2], At<int32_t>(0x281C));
    // This word arrives as two single bytes, low byte first, and is put together again here.
    EXPECT_EQ(b.MiscBytes[2] * 256 + b.MiscBytes[1], At<uint16_t>(0x3BFA));
    // Eighteen switch bytes in a row: index 3 is 0x3BD6 and index 20 is 0x3BE7.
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

// The read sets on the real link, against the in-process simulator.
class ReadSetOnTheLink : public SimLinkTest {
  protected:
    // The server has to run before InitIpcLink can find it. The heading offset is set before any
    // batch because the read set is built around it, and the factor 182.0444 is 65536 / 360, raw
    // units per degree.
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
    // The two bytes of this word differ on purpose: the low one, 1, is at 0x2F80 itself, so the
    // check on index 24 would notice a read shifted by one byte.
    server_->SetValue<uint16_t>(0x2F80, 0x0201);
    FlightDataGlobals g;
    modFSRead::PeekAll(link, g.Fs);
    EXPECT_EQ(g.Fs.MainBlock[2185], 2);
    EXPECT_EQ(g.Fs.SimDoubles[69], 12.5);
    EXPECT_EQ(g.Fs.MiscBytes[24], 1);
}

TEST_F(ReadSetOnTheLink, FailedFsBatchStopsTheClocksLogsAndEnds) {
    clsFSUIPC& link = OpenedLink();
    auto& host = simlink::Host();
    // Two idle timers on the windows of the host; all that matters is whether they are gone after
    // the failure.
    loop_.SetTimer(host.MainWindow, 0, 60, [] {});
    loop_.SetTimer(host.PanelWindow, 0, 100, [] {});
    // Set after the link is open, so that the batch fails and not the connection.
    server_->SetFault(simserver::Fault::Refuse);
    FlightDataGlobals g;
    EXPECT_THROW(modFSRead::PeekAll(link, g.Fs), simlink::ProgramEnded);
    EXPECT_TRUE(Logged("FSUIPC Process error: IPC sendmessage failed all retries"));
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(loop_.HasTimer(host.MainWindow, 0));
    EXPECT_FALSE(loop_.HasTimer(host.PanelWindow, 0));
}

// The installed exchange runs a whole FS tick on the program's link and context.
TEST_F(ReadSetOnTheLink, InstalledFsTickBuildsTheFrame) {
    clsFSUIPC& link = OpenedLink();
    server_->SetValue<uint8_t>(0x0AEC, 1);
    // SimTick works through the installed exchanges, so this must come first. They are shared by
    // the whole program, which is why the test empties them at its end.
    SimExchanges::Install();
    modSkyrend::StartValues().Fs2kVersion = 2;
    modSkyrend::StartValues().SimVersionCode = 8;
    modSkyrend::SimTick();
    // The tick sends its read set off; the frame is built when the answer is back.
    ASSERT_TRUE(link.ExchangeInFlight());
    ASSERT_TRUE(linktest::AwaitExchange(loop_));
    auto t = Tokens(FlightData().SimDataFrame);
    ASSERT_EQ(t.size(), static_cast<size_t>(SimDataFrame::TokenCount(1)));
    EXPECT_EQ(t.front(), "Data");
    EXPECT_EQ(modSkyrend::StartValues().EngineCount, 1);
    modSkyrend::Exchanges() = {};
}

}  // namespace
