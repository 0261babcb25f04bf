// The program losing its simulator while the panel runs. A simulator that is gone (killed) or
// silent (stopped) is told to the user within a second through the status bar and the main
// window, which stays drawn while the exchange waits; once every send failed, the log and a
// message box say what happened and what to do, and the program ends. The files the program
// keeps are exactly as they were (nothing is saved on the way out, so nothing can be cut
// short).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <optional>

#include "shell/clsSystem.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/clsFSUIPC.h"
#include "simlink/modSkyrend.h"
#include "tests/mainwindow/ProgramFolder.h"
#include "tools/simserver/SimServer.h"

namespace {

using shelltest::ReadFile;

class SimLinkLoss : public shelltest::ProgramFolder {
  protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        clsSystem::SetCPUSpeedForTests(2400);
        std::filesystem::create_directories(dir.Native("run"));
        ::setenv("SKYREND_RUNTIME_DIR", dir.Native("run").c_str(), 1);
        simlink::ResetLink();
        // The real link start, against the server in this process.
        frmPanel::StartSimLinkHook() = [] { modSkyrend::StartSimLink(); };
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override {
        server.Stop();
        simlink::ResetLink();
        ::unsetenv("SKYREND_RUNTIME_DIR");
        clsSystem::SetCPUSpeedForTests(-1);
        ProgramFolder::TearDown();
    }
    simserver::SimServer server{simserver::ServerOptions{}};
};

std::string LostText(const std::string& reason) {
    return "The simulator stopped answering (FSUIPC: " + reason +
           "), so no new flight data can come.\r\nSkyrend_Single ends now. Check that the "
           "simulator is running with FSUIPC, then start Skyrend_Single again.";
}

TEST_F(SimLinkLoss, AGoneSimulatorIsExplainedBeforeTheProgramEnds) {
    ASSERT_TRUE(RunStart());
    loop.Advance(3 * modSkyrend::kDataClockMs);
    ASSERT_FALSE(FlightData().SimDataFrame.empty());
    const auto stored = StoredFiles();

    server.Stop();
    EXPECT_TRUE(Ends([&] { loop.Advance(modSkyrend::kDataClockMs); }));
    const std::string reason = simlink::Link().IpcErrorText(FSUIPC_ERR_SENDMSG);
    EXPECT_TRUE(Logged("FSUIPC Process error: " + reason)) << testing::PrintToString(LogLines());
    EXPECT_EQ(ui.Last().text, LostText(reason));
    EXPECT_EQ(ui.Last().title, "FSUIPC Process error");
    EXPECT_EQ(Main().sbStatusBar.PanelText(2),
              "Skyrend data Error: no new flight data from the simulator");
    EXPECT_EQ(StoredFiles(), stored);
}

// A stopped simulator: the first send that times out tells the user (the main window comes up
// with the status), the windows are drawn on while the retries wait, and the end is explained.
TEST_F(SimLinkLoss, ASilentSimulatorIsToldAtOnceAndExplainedAtTheEnd) {
    ASSERT_TRUE(RunStart());
    loop.Advance(3 * modSkyrend::kDataClockMs);
    ASSERT_FALSE(Main().Visible()) << "the link hides the main window";
    const auto stored = StoredFiles();
    simlink::Link().Timing.sendTimeoutMs = 200;
    simlink::Link().Timing.sends = 3;
    server.SetStallMs(1000);
    server.SetFault(simserver::Fault::Stall);

    EXPECT_TRUE(Ends([&] { loop.Advance(modSkyrend::kDataClockMs); }));
    EXPECT_TRUE(Main().Visible());
    EXPECT_EQ(Main().sbStatusBar.PanelText(1), "FSUIPC does not answer: no new flight data");
    EXPECT_EQ(Main().sbStatusBar.PanelText(2),
              "Skyrend data Error: no new flight data from the simulator");
    EXPECT_EQ(LoggedTimes("FSUIPC does not answer: no new flight data, trying again"), 1);
    EXPECT_GT(loop.WindowEventRounds(), 0) << "the windows were drawn while the sends waited";
    const std::string reason = simlink::Link().IpcErrorText(FSUIPC_ERR_TIMEOUT);
    EXPECT_TRUE(Logged("FSUIPC Process error: " + reason)) << testing::PrintToString(LogLines());
    EXPECT_EQ(ui.Last().text, LostText(reason));
    EXPECT_EQ(StoredFiles(), stored);
}

// Silence is told within a second of the send's own wait, before that send gives up; when the
// simulator answers again, the user reads so and the main window goes back into hiding.
TEST_F(SimLinkLoss, SilenceIsToldWithinASecondAndItsEndToo) {
    ASSERT_TRUE(RunStart());
    loop.Advance(3 * modSkyrend::kDataClockMs);
    simlink::Link().Timing.sendTimeoutMs = 1400;
    server.SetStallMs(1600);
    server.SetFault(simserver::Fault::Stall, 1);
    std::optional<std::chrono::steady_clock::duration> toldAfter;
    const auto setStatus = simlink::Host().SetStatusText;
    const auto sent = std::chrono::steady_clock::now();
    simlink::Host().SetStatusText = [&](int16_t panel, const std::string& text) {
        if (!toldAfter && text.find("does not answer") != std::string::npos)
            toldAfter = std::chrono::steady_clock::now() - sent;
        setStatus(panel, text);
    };
    EXPECT_FALSE(Ends([&] { loop.Advance(modSkyrend::kDataClockMs); }));
    simlink::Host().SetStatusText = setStatus;
    ASSERT_TRUE(toldAfter.has_value());
    EXPECT_GE(*toldAfter, std::chrono::milliseconds(simlink::kSilenceNoticeMs));
    EXPECT_LT(*toldAfter, std::chrono::milliseconds(1400)) << "before the send's own time-out";
    EXPECT_EQ(Main().sbStatusBar.PanelText(1), "FSUIPC answers again");
    EXPECT_FALSE(Main().Visible());
    EXPECT_TRUE(Logged("FSUIPC answers again"));
}

}  // namespace
