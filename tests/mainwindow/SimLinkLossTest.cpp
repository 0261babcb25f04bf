// The program losing its simulator while the panel runs. A simulator that is gone (killed) or
// silent (stopped) is told to the user within a second through the status bar and the main
// window; one that comes back is told too, and the error panel clears; once every send failed,
// the log and a message box say what happened and what to do, and the program ends. The files
// the program keeps are exactly as they were (nothing is saved on the way out, so nothing can be
// cut short). The exchange waits on the link thread, so these go by the test's clock and the
// order of events, never by the real clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"

#include "simlink/FlightDataGlobals.h"
#include "simlink/clsFSUIPC.h"
#include "simlink/modSkyrend.h"
#include "tests/mainwindow/LinkedProgram.h"

namespace {

class SimLinkLoss : public shelltest::LinkedProgram {
  protected:
    // The program started, its link up and a few frames in.
    void Started() {
        ASSERT_TRUE(RunStart());
        ASSERT_TRUE(linktest::SettleStart(loop));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(linktest::Tick(loop));
        ASSERT_FALSE(FlightData().SimDataFrame.empty());
        ASSERT_FALSE(Main().Visible()) << "the link hides the main window";
    }
    // From now on a batch gives up after three short sends.
    static void GiveUpQuickly() {
        LinkTiming& t = simlink::Link().Timing;
        t.sendTimeoutMs = 200;
        t.sends = 3;
        t.retryPauseMs = 20;
    }
    std::string Status(int16_t panel) { return Main().sbStatusBar.PanelText(panel); }
};

std::string LostText(const std::string& reason) {
    return "The simulator stopped answering (FSUIPC: " + reason +
           "), so no new flight data can come.\r\nSkyrend_Single ends now. Check that the "
           "simulator is running with FSUIPC, then start Skyrend_Single again.";
}

// A simulator killed before it answered the start's first exchange: the start's box says why,
// that the program ends and what to do; then the program ends.
TEST_F(SimLinkLoss, ASimulatorKilledBeforeItsFirstAnswerIsExplainedAtTheStart) {
    GiveUpQuickly();
    server.Hold();
    ASSERT_TRUE(RunStart());
    loop.DoEvents();
    ASSERT_TRUE(simlink::Link().ExchangeInFlight()) << "the start asked the simulator";
    server.Stop();
    EXPECT_TRUE(Ends([&] { linktest::AwaitExchange(loop); }));
    EXPECT_TRUE(Logged("fsuipc fail"));
    EXPECT_EQ(ui.Last().title, "Initialization error");
    EXPECT_EQ(ui.Last().text,
              "FSUIPC Connection failed: " + simlink::Link().IpcErrorText(FSUIPC_ERR_SENDMSG) +
                  "\r\nSkyrend_Single ends now. Check that the simulator is running with FSUIPC, "
                  "then start Skyrend_Single again.");
}

// Started with no simulator at all: while the start's box says that the program ends, the log
// and the status say the same (the panel's own line too, the main window hidden as a user runs
// the program), not that the panel waits for the simulator.
TEST_F(SimLinkLoss, StartedWithoutASimulatorTheBoxTheLineAndTheLogAgree) {
    GiveUpQuickly();
    server.Stop();
    ASSERT_TRUE(RunStart());
    // As a user runs the program: the main window hidden.
    Main().Hide();
    EXPECT_TRUE(Ends([&] {
        loop.DoEvents();
        linktest::AwaitExchange(loop);
    }));
    const std::string cause = "FSUIPC Connection failed: ";
    ASSERT_EQ(ui.Last().title, "Initialization error");
    EXPECT_EQ(ui.Last().text.rfind(cause, 0), 0u) << ui.Last().text;
    const auto lines = LogLines();
    const auto said = std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return l.rfind(cause, 0) == 0; });
    const auto fail = std::find(lines.begin(), lines.end(), "fsuipc fail");
    ASSERT_NE(said, lines.end()) << testing::PrintToString(lines);
    EXPECT_LT(said, fail) << "logged before the box was answered";
    EXPECT_NE(said->find("ends now"), std::string::npos) << *said;
    EXPECT_EQ(Status(2).rfind(cause, 0), 0u) << Status(2);
    frmPanel* panel = forms::Forms::Peek<frmPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->lblStatus.Caption().find(cause), std::string::npos)
        << panel->lblStatus.Caption();
    EXPECT_EQ(panel->lblStatus.Caption().find("Waiting for the simulator"), std::string::npos);
}

TEST_F(SimLinkLoss, AGoneSimulatorIsExplainedBeforeTheProgramEnds) {
    Started();
    const auto stored = StoredFiles();
    GiveUpQuickly();
    server.Stop();
    EXPECT_TRUE(Ends([&] { linktest::Tick(loop); }));
    const std::string reason = simlink::Link().IpcErrorText(FSUIPC_ERR_SENDMSG);
    EXPECT_TRUE(Logged("FSUIPC Process error: " + reason)) << testing::PrintToString(LogLines());
    EXPECT_EQ(ui.Last().text, LostText(reason));
    EXPECT_EQ(ui.Last().title, "FSUIPC Process error");
    EXPECT_EQ(Status(2), simlink::kNoFlightDataError);
    EXPECT_EQ(StoredFiles(), stored);
}

// A stopped simulator: the first send that times out tells the user (the main window comes up
// with the status), and the end is explained.
TEST_F(SimLinkLoss, ASilentSimulatorIsToldAtOnceAndExplainedAtTheEnd) {
    Started();
    const auto stored = StoredFiles();
    GiveUpQuickly();
    server.SetStallMs(1000);
    server.SetFault(simserver::Fault::Stall);

    EXPECT_TRUE(Ends([&] { linktest::Tick(loop); }));
    EXPECT_TRUE(Main().Visible());
    EXPECT_EQ(Status(1), "FSUIPC does not answer: no new flight data");
    EXPECT_EQ(Status(2), simlink::kNoFlightDataError);
    EXPECT_EQ(LoggedTimes("FSUIPC does not answer: no new flight data, trying again"), 1);
    const std::string reason = simlink::Link().IpcErrorText(FSUIPC_ERR_TIMEOUT);
    EXPECT_TRUE(Logged("FSUIPC Process error: " + reason)) << testing::PrintToString(LogLines());
    EXPECT_EQ(ui.Last().text, LostText(reason));
    EXPECT_EQ(StoredFiles(), stored);
}

// Silence is told a second after the exchange went out, on the test's clock; the answer that
// then comes is told too (late, so the simulator is slow), the error panel clears and the main
// window goes back into hiding.
TEST_F(SimLinkLoss, SilenceIsToldAfterASecondAndItsEndToo) {
    Started();
    // No send of this exchange ends on its own while the test runs.
    simlink::Link().Timing.sendTimeoutMs = 60000;
    server.Hold();
    loop.Advance(modSkyrend::kDataClockMs);
    ASSERT_TRUE(simlink::Link().ExchangeInFlight());

    loop.Advance(simlink::kSilenceNoticeMs - 1);
    EXPECT_NE(Status(1), "FSUIPC does not answer: no new flight data");
    EXPECT_FALSE(Main().Visible());
    loop.Advance(1);
    EXPECT_EQ(Status(1), "FSUIPC does not answer: no new flight data");
    EXPECT_EQ(Status(2), simlink::kNoFlightDataError);
    EXPECT_TRUE(Main().Visible());

    server.Release();
    ASSERT_TRUE(linktest::AwaitExchange(loop));
    const std::string slow = "FSUIPC answers slowly: ";
    ASSERT_EQ(Status(1).rfind(slow, 0), 0u) << Status(1);
    EXPECT_GE(std::stoi(Status(1).substr(slow.size())),
              static_cast<int>(simlink::kSilenceNoticeMs));
    // The link's word is taken back; what else is still current shows in its place.
    EXPECT_NE(Status(2), simlink::kNoFlightDataError);
    EXPECT_FALSE(Main().Visible());
    EXPECT_EQ(LoggedTimes("FSUIPC does not answer: no new flight data, trying again"), 1);
}

// A simulator gone for a moment and back before the link gives up: told at once, then told back,
// and the error panel keeps no stale text.
TEST_F(SimLinkLoss, ASimulatorBackBeforeTheLinkGivesUpIsToldBack) {
    Started();
    GiveUpQuickly();
    server.SetFault(simserver::Fault::Refuse, 1);
    ASSERT_TRUE(linktest::Tick(loop));
    EXPECT_TRUE(Logged("FSUIPC does not answer: no new flight data, trying again"));
    EXPECT_EQ(Status(1), "FSUIPC answers again");
    EXPECT_NE(Status(2), simlink::kNoFlightDataError);
    EXPECT_FALSE(Main().Visible());
    EXPECT_EQ(LoggedTimes("FSUIPC answers again"), 1);
    for (const auto& box : ui.History()) EXPECT_NE(box.title, "FSUIPC Process error");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(linktest::Tick(loop));
    EXPECT_EQ(LoggedTimes("FSUIPC answers again"), 1);
}

}  // namespace
