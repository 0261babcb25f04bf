// A simulator that answers late, or holds its answer: the windows are drawn before the first
// exchange, the panel takes its keys, the menus work and Exit ends the program at once, whatever
// the simulator does; a slow one is said once and stays said, and so is its return to pace.
// The simulator stand-in holds its answers until the test lets them go, so the tests go by the
// order of events and the test's clock.
#include <gtest/gtest.h>

#include <string>

#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/clsFSUIPC.h"
#include "simlink/modSkyrend.h"
#include "tests/mainwindow/LinkedProgram.h"

namespace {

class SlowSimulator : public shelltest::LinkedProgram {
  protected:
    bool InFlight() const { return simlink::Link().ExchangeInFlight(); }
    // Exit on the main window, as the user presses it; true when the program ended.
    bool PressExit() {
        return Ends([&] { Main().cmdExit.UserClick(); });
    }
    // One tick of the data clock whose answer the simulator holds for ms of the test's clock,
    // from the moment the exchange goes out.
    bool LateTick(uint64_t ms) {
        server.Hold();
        for (int i = 0; i < modSkyrend::kDataClockMs && !InFlight(); ++i) loop.Advance(1);
        if (!InFlight()) return false;
        loop.Advance(ms);
        server.Release();
        return linktest::AwaitExchange(loop);
    }
    int LoggedStarting(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : LogLines())
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

// A simulator that does not answer the very first exchange: the start has returned to the loop
// before it asked anything (the windows are drawn then), and Exit works while it waits.
TEST_F(SlowSimulator, TheWindowsComeFirstAndExitWorksWhileTheFirstAnswerIsHeld) {
    server.Hold();
    ASSERT_TRUE(RunStart());
    EXPECT_EQ(server.Messages(), 0u) << "nothing asked before the loop runs";
    EXPECT_EQ(loop.WindowEventRounds(), 0);
    loop.DoEvents();
    EXPECT_GE(loop.WindowEventRounds(), 1) << "the windows were drawn";
    ASSERT_TRUE(InFlight()) << "then the simulator was asked";

    loop.Advance(500);
    ASSERT_TRUE(InFlight());
    EXPECT_TRUE(PressExit());
    EXPECT_TRUE(Logged("Quit"));
    // Exit did not wait for the simulator: the exchange out was given up, its answer never came.
    EXPECT_FALSE(InFlight());
    EXPECT_FALSE(Logged("ready start"));
}

// The link runs; then the simulator holds its answers. Within a second of the test's clock the
// panel takes a key, a menu entry works and Exit ends the program, giving up the answer still
// out.
TEST_F(SlowSimulator, KeysMenusAndExitWithinASecondWhileAnAnswerIsHeld) {
    ASSERT_TRUE(RunStart());
    ASSERT_TRUE(linktest::SettleStart(loop));
    ASSERT_TRUE(linktest::Tick(loop));
    server.Hold();
    loop.Advance(modSkyrend::kDataClockMs);
    ASSERT_TRUE(InFlight());
    const uint64_t asked = loop.Now();

    loop.Advance(100);
    frmPanel& panel = *forms::Forms::Peek<frmPanel>();
    int16_t f1 = 112;
    panel.Form_KeyDown(f1, 0);
    EXPECT_EQ(shell::G().PendingCommand, "P 1112 0 ");
    EXPECT_FALSE(panel.KeyPreview());
    loop.Advance(100);
    EXPECT_TRUE(panel.KeyPreview()) << "the key timer ran";
    const bool keysOn = Main().mnuKeysOn.Checked();
    Main().mnuKeysOn.UserClick();
    EXPECT_NE(Main().mnuKeysOn.Checked(), keysOn);

    ASSERT_TRUE(InFlight());
    EXPECT_LT(loop.Now() - asked, 1000u);
    EXPECT_TRUE(PressExit());
    EXPECT_TRUE(Logged("Quit"));
    EXPECT_FALSE(InFlight()) << "the exchange out was given up";
}

// Every answer 150 ms late on the test's clock: said once, steadily, with what the answers take;
// nothing said of silence; once the answers are in time again, that is said once. What the
// answers take in real time counts for nothing: the answers held come when the test lets them.
TEST_F(SlowSimulator, ASlowSimulatorIsSaidOnceAndItsReturnToo) {
    ASSERT_TRUE(RunStart());
    ASSERT_TRUE(linktest::SettleStart(loop));
    const std::string slow = "FSUIPC answers slowly: ";
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(LateTick(150));
    EXPECT_EQ(LoggedStarting(slow), 0) << "four late answers are not yet slow";
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(LateTick(150));
    EXPECT_EQ(LoggedStarting(slow), 1) << testing::PrintToString(LogLines());
    EXPECT_EQ(Main().sbStatusBar.PanelText(1), slow + "150 ms");
    EXPECT_EQ(LoggedStarting("FSUIPC does not answer"), 0);
    EXPECT_FALSE(Main().Visible());
    EXPECT_FALSE(FlightData().SimDataFrame.empty());
    // The main window hidden, the panel's own line says it too among the faults still current
    // (the line's list), until the answers are in time.
    frmPanel& panel = *forms::Forms::Peek<frmPanel>();
    EXPECT_TRUE(panel.lblStatus.Visible());
    EXPECT_NE(panel.lblStatus.ToolTipText().find(slow + "150 ms"), std::string::npos)
        << panel.lblStatus.Caption() << "\n" << panel.lblStatus.ToolTipText();

    for (int i = 0; i < 9; ++i) ASSERT_TRUE(linktest::Tick(loop));
    EXPECT_FALSE(Logged("FSUIPC answers in time again")) << "nine in time are not yet back";
    ASSERT_TRUE(linktest::Tick(loop));
    EXPECT_EQ(LoggedTimes("FSUIPC answers in time again"), 1);
    EXPECT_EQ(Main().sbStatusBar.PanelText(1), "FSUIPC answers in time again");
    EXPECT_EQ(panel.lblStatus.Caption().find(slow), std::string::npos) << panel.lblStatus.Caption();
    EXPECT_EQ(panel.lblStatus.ToolTipText().find(slow), std::string::npos);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(linktest::Tick(loop));
    EXPECT_EQ(LoggedStarting(slow), 1);
    EXPECT_EQ(LoggedTimes("FSUIPC answers in time again"), 1);
}

// The very first answer 1500 ms late, while the link starts: silence is said and the main window
// shown, then the slowness, in the main window's status bar; once the main window hides again,
// the panel's own line says the slowness among the faults still current.
TEST_F(SlowSimulator, ASlowFirstAnswerIsSaidOnThePanelOnceTheMainWindowHides) {
    server.Hold();
    ASSERT_TRUE(RunStart());
    loop.DoEvents();
    ASSERT_TRUE(InFlight());
    loop.Advance(1500);
    server.Release();
    // The moment the main window hides (the answer came, the silence it showed for is over):
    // nothing said since can carry the slowness to the panel.
    for (int i = 0; i < 5000 && Main().Visible(); ++i) loop.Advance(1);
    ASSERT_FALSE(Main().Visible());
    const std::string slow = "FSUIPC answers slowly: ";
    ASSERT_EQ(LoggedStarting(slow), 1) << testing::PrintToString(LogLines());
    frmPanel& panel = *forms::Forms::Peek<frmPanel>();
    EXPECT_TRUE(panel.lblStatus.Visible());
    EXPECT_NE(panel.lblStatus.ToolTipText().find(slow), std::string::npos)
        << panel.lblStatus.Caption() << "\n" << panel.lblStatus.ToolTipText();
    ASSERT_TRUE(linktest::SettleStart(loop));
    EXPECT_NE(panel.lblStatus.ToolTipText().find(slow), std::string::npos);
}

}  // namespace
