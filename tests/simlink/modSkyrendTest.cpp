/*
 * Runs the whole start of the simulator link on the manual loop and checks its results: start
 * values, caption, log lines, status lines and the timer that drives the data clock. StartSimLink
 * only begins the work; the loop must then be turned, by SettleStart or StartAndSettle, until the
 * start has finished or ended the program. The fixture swaps the exchanges for counters, so most
 * tests see how often a tick ran and not what it read. One test puts the real exchanges back to
 * follow a failure through them. The last test covers FileNameOnly, which needs no link.
 */
#include "simlink/modSkyrend.h"

#include <gtest/gtest.h>

#include "SimLinkFixture.h"
#include "simlink/FlightDataGlobals.h"

namespace {

using simserver::Fault;
using simserver::ServerOptions;
using simserver::SimKind;

// Start values, flight data and exchange hooks are globals, so each test begins by setting them
// back to their defaults.
class LinkStartTest : public SimLinkTest {
  protected:
    void SetUp() override {
        SimLinkTest::SetUp();
        FlightData() = FlightDataGlobals{};
        modSkyrend::StartValues() = modSkyrend::LinkStartValues{};
        auto& x = modSkyrend::Exchanges();
        x = modSkyrend::ExchangeHooks{};
        // The three hooks stand in for the real exchanges and only count their calls.
        x.ResetRecords = [this] { ++resets_; };
        x.FsTick = [this] { ++fsTicks_; };
        x.XPlaneTick = [this] { ++xpTicks_; };
    }
    void TearDown() override {
        // The hooks hold a pointer to this fixture, so they are removed before it is destroyed.
        modSkyrend::Exchanges() = modSkyrend::ExchangeHooks{};
        SimLinkTest::TearDown();
    }
    // The data clock is timer 0 of the main window.
    bool DataClockRuns() const { return loop_.HasTimer(simlink::Host().MainWindow, 0); }

    int resets_ = 0, fsTicks_ = 0, xpTicks_ = 0;
};

// The start runs one tick itself, then the clock adds one every 60 ms: 600 / 60 = 10, so 11 in
// all. After the second start the count is set to zero first and must come to 10; a clock left
// over from the first start would make it 20.
TEST_F(LinkStartTest, StartsTheLinkAndTheDataClock) {
    ServerOptions o;
    o.simCode = 8;
    StartServer(o);
    server_->SetValue<uint8_t>(0x0AEC, 2);
    modSkyrend::StartSimLink();
    // The start asks the simulator nothing before the loop's next turn.
    EXPECT_EQ(server_->Messages(), 0u);
    EXPECT_TRUE(modSkyrend::StartInProgress());
    ASSERT_TRUE(linktest::SettleStart(loop_));

    const auto& v = modSkyrend::StartValues();
    EXPECT_EQ(caption_, "Skyrend_Single 1.0 on: FSX, UIPC version: 4.974e");
    EXPECT_EQ(v.EngineCount, 2);
    EXPECT_EQ(v.SimVersionCode, 8);
    EXPECT_EQ(v.Fs2kVersion, 2);
    EXPECT_EQ(v.StandardQnh, 1013.0f);
    EXPECT_EQ(v.EfisPresets, (std::array<int16_t, 14>{0, 0, 5, 10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(simlink::Link().Offset_APHeading(), 0x07CC);
    EXPECT_EQ(simlink::Link().Factor_APHeading(), 182.0444f);
    EXPECT_EQ(resets_, 1);
    EXPECT_EQ(fsTicks_, 1);  // the start's own tick
    EXPECT_EQ(xpTicks_, 0);
    EXPECT_EQ(log_, std::vector<std::string>{"ready start"});
    EXPECT_EQ(hides_, 1);
    ASSERT_TRUE(DataClockRuns());

    // One tick every 60 ms.
    loop_.Advance(600);
    EXPECT_EQ(fsTicks_, 11);

    // A second start (panel reload) replaces the clock: still one tick per 60 ms.
    StartAndSettle();
    fsTicks_ = 0;
    loop_.Advance(600);
    EXPECT_EQ(fsTicks_, 10);
    EXPECT_EQ(resets_, 2);
    EXPECT_EQ(caption_, "Skyrend_Single 1.0 on: FSX, UIPC version: 4.974e");
}

// A panel reload while the start still waits on the simulator: the new start takes over, the
// old one's answer and steps are dropped, and one data clock runs.
TEST_F(LinkStartTest, AStartBegunAgainReplacesTheOneInProgress) {
    StartServer();
    server_->Hold();
    modSkyrend::StartSimLink();
    // Turns the loop just far enough for the first start to send its request, which the server
    // then holds.
    loop_.DoEvents();
    ASSERT_TRUE(simlink::Link().ExchangeInFlight()) << "the first start waits for its answer";
    modSkyrend::StartSimLink();
    server_->Release();
    ASSERT_TRUE(linktest::SettleStart(loop_));
    EXPECT_EQ(log_, std::vector<std::string>{"ready start"});
    // Both starts reset the records, since that happens before any answer is needed. The steps
    // behind the answer, such as the tick and the log line, run for the second start only.
    EXPECT_EQ(resets_, 2);
    EXPECT_EQ(fsTicks_, 1);
    EXPECT_EQ(hides_, 1);
    EXPECT_TRUE(DataClockRuns());
    EXPECT_TRUE(ui_.History().empty());
}

// Each pass of the wait takes 500 ms, and the pass that finds the simulator ready counts too: busy
// for 3 polls means 4 passes, so 100 + 4 * 500 = 2100 ms. FS2K and FS98 are given a server that
// never gets ready, which proves they do not ask. X-Plane waits even with code 1, which skips the
// wait under FS.
TEST_F(LinkStartTest, ReadinessWaitByModuleAndSimulator) {
    struct Case {
        const char* name;
        SimKind kind;
        uint16_t code;
        int32_t busyPolls;
        int passes;  // 500 ms passes of the wait
        const char* simName;
    };
    const Case cases[] = {
        {"FS2K never waits", SimKind::FS, 2, -1, 0, "FS2K"},
        {"FS98 never waits", SimKind::FS, 1, -1, 0, "FS98"},
        {"CFS2 waits once when ready", SimKind::FS, 3, 0, 1, "CFS2"},
        {"FSX waits while busy", SimKind::FS, 8, 3, 4, "FSX"},
        {"X-Plane always waits", SimKind::XPlane, 1, 2, 3, "X-Plane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerOptions o;
        o.kind = c.kind;
        o.simCode = c.code;
        o.notReadyPolls = c.busyPolls;
        StartServer(o);
        status_.clear();
        const uint64_t before = loop_.Now();
        StartAndSettle();
        // The handshake pauses 100 ms; every pass of the wait another 500.
        EXPECT_EQ(loop_.Now() - before, 100u + 500u * c.passes);
        EXPECT_TRUE(DataClockRuns());
        // Status lines appear only if the simulator was found busy. CFS2, ready at the first poll,
        // spends its one pass without any.
        if (c.busyPolls > 0) {
            ASSERT_EQ(status_.size(), 2u);
            EXPECT_EQ(status_[0].second, std::string("Waiting for ") + c.simName + " to be ready");
            EXPECT_EQ(status_[1].second, std::string(c.simName) + " ready");
        } else {
            EXPECT_TRUE(status_.empty());
        }
        simlink::ResetLink();
        simlink::Link().Timing = FastTiming();
        // The clock belongs to the window and not to the link, so ResetLink alone is not relied on
        // to stop it.
        loop_.KillTimersOf(simlink::Host().MainWindow);
        server_->Stop();
        server_.reset();
    }
}

// The wait has no limit of its own here; it goes on until ExitRequested says yes, on the 20th
// call. Leaving this way ends the program before the clock or the "ready start" line.
TEST_F(LinkStartTest, ASimulatorThatNeverGetsReadyCanBeLeft) {
    ServerOptions o;
    o.notReadyPolls = -1;
    StartServer(o);
    bool shown = false;
    simlink::Host().ShowMainWindow = [&] { shown = true; };
    int polls = 0;
    simlink::Host().ExitRequested = [&] { return ++polls == 20; };
    EXPECT_THROW(StartAndSettle(), simlink::ProgramEnded);
    EXPECT_EQ(polls, 20);
    EXPECT_TRUE(shown);
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(status_.at(0).second, "Waiting for FSX to be ready");
    EXPECT_FALSE(DataClockRuns());
    EXPECT_FALSE(Logged("ready start"));
}

TEST_F(LinkStartTest, FlapIncrement) {
    struct Case {
        std::optional<uint16_t> word;
        int16_t increment;
        int16_t positions;
    };
    const Case cases[] = {
        {0, 2047, 9},      {4096, 4096, 5},  {16383, 16383, 2},
        {2047, 2047, 9},   {40000, 2047, 9},  // does not fit the 16-bit increment: taken as none
        {32767, 32767, 2},
    };
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.word);
        server_->SetValue<uint16_t>(0x3BFA, *c.word);
        EXPECT_NO_THROW(StartAndSettle());
        EXPECT_EQ(modSkyrend::StartValues().FlapIncrement, c.increment);
        EXPECT_EQ(modSkyrend::StartValues().FlapPositionCount, c.positions);
    }
}

// The planted 4096 would give 5 positions under FS. Under X-Plane both flap values must keep their
// initial 0. The tick count is one from the start plus 120 / 60 = 2 from the clock.
TEST_F(LinkStartTest, XPlaneLeavesTheFlapsAlone) {
    ServerOptions o;
    o.kind = SimKind::XPlane;
    StartServer(o);
    server_->SetValue<uint16_t>(0x3BFA, 4096);
    StartAndSettle();
    EXPECT_EQ(modSkyrend::StartValues().FlapIncrement, 0);
    EXPECT_EQ(modSkyrend::StartValues().FlapPositionCount, 0);
    EXPECT_EQ(xpTicks_, 1);
    EXPECT_EQ(fsTicks_, 0);
    EXPECT_EQ(caption_, "Skyrend_Single 1.0 on: X-Plane, UIPC version: 4.974e");
    loop_.Advance(120);
    EXPECT_EQ(xpTicks_, 3);
}

TEST_F(LinkStartTest, NoModuleEndsTheStart) {
    EXPECT_THROW(StartAndSettle(), simlink::ProgramEnded);
    EXPECT_EQ(ui_.Last().title, "Initialization error");
    // The log says what the box says before it is answered, then that the start failed.
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_EQ(log_[0].rfind("FSUIPC Connection failed: ", 0), 0u) << log_[0];
    EXPECT_EQ(log_[1], "fsuipc fail");
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(DataClockRuns());
}

TEST_F(LinkStartTest, AFailingSingleReadEndsTheStart) {
    StartServer();
    // Everything up to the first tick passes; the flap increment read after it fails.
    modSkyrend::Exchanges().FsTick = [this] {
        server_->SetFault(Fault::Refuse);
        // Retries would otherwise stretch the failure over the normal timings.
        simlink::Link().Timing = QuickGiveUp();
    };
    EXPECT_THROW(StartAndSettle(), simlink::ProgramEnded);
    ASSERT_FALSE(status_.empty());
    EXPECT_EQ(status_.back().second, "FSUIPC Process error IPC sendmessage failed all retries");
    EXPECT_FALSE(DataClockRuns());
}

// The real exchanges on the clock: a read set that cannot be sent stops the clock and the
// panel timer, leaves one log line and ends the program.
TEST_F(LinkStartTest, AFailedReadSetEndsTheProgram) {
    // The hooks are emptied in each round, because the start of the round before has filled them
    // with the exchanges for its own simulator.
    for (SimKind kind : {SimKind::FS, SimKind::XPlane}) {
        SCOPED_TRACE(kind == SimKind::FS ? "FS" : "X-Plane");
        // No exchanges installed: the start puts in the read sets and decoders.
        modSkyrend::Exchanges() = modSkyrend::ExchangeHooks{};
        ServerOptions o;
        o.kind = kind;
        StartServer(o);
        server_->SetValue<uint8_t>(0x0AEC, 1);
        StartAndSettle();
        // Searching backwards from position 0 can match only there, so this tests how the frame
        // begins.
        EXPECT_NE(FlightData().SimDataFrame.rfind("Data 1 ", 0), std::string::npos);
        loop_.SetTimer(simlink::Host().PanelWindow, 0, 100, [] {});
        // Two good ticks first, so the later failure comes from the fault and not from an exchange
        // that never worked.
        ASSERT_TRUE(linktest::Tick(loop_));
        ASSERT_TRUE(linktest::Tick(loop_));
        ASSERT_TRUE(DataClockRuns());

        log_.clear();
        ui_.Clear();
        ends_ = 0;
        server_->SetFault(Fault::Refuse);
        simlink::Link().Timing = QuickGiveUp();
        EXPECT_THROW(linktest::Tick(loop_), simlink::ProgramEnded);
        EXPECT_EQ(ends_, 1);
        ASSERT_FALSE(log_.empty());
        EXPECT_EQ(log_.back(), "FSUIPC Process error: IPC sendmessage failed all retries");
        EXPECT_FALSE(DataClockRuns());
        // The panel timer is checked for FS only; the cleanup below removes it for either
        // simulator.
        if (kind == SimKind::FS) {
            EXPECT_FALSE(loop_.HasTimer(simlink::Host().PanelWindow, 0));
        }
        ASSERT_EQ(ui_.History().size(), 1u) << "the end is explained";
        EXPECT_EQ(ui_.Last().title, simlink::Link().ModuleName() + " Process error");

        loop_.KillTimersOf(simlink::Host().PanelWindow);
        simlink::ResetLink();
        simlink::Link().Timing = FastTiming();
        server_->Stop();
        server_.reset();
    }
}

// Without a backslash the whole text is the name; a backslash at the very end leaves an empty
// name.
TEST(FileNameOnlyTest, PartAfterTheLastBackslash) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\FS\\Aircraft\\b737.air", "b737.air"},
        {"b737.air", "b737.air"},
        {"C:\\FS\\", ""},
        {"", ""},
        {"a\\b", "b"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(modSkyrend::FileNameOnly(in), out) << in;
}

}  // namespace
