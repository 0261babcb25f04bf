// Switching the sticks on and off from the main window, with virtual joysticks plugged in and
// pulled out, on the test loop.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "input/clsJoyst.h"
#include "tests/input/StickFixture.h"
#include "tests/support/FolderSnapshot.h"

namespace {

using inputtest::StickText;

class StickLife : public inputtest::StickFixture {};

TEST_F(StickLife, OneControllerPollsAtThePollingTimeAndSendsItsTokens) {
    dinput::VirtualJoystick stick;
    WriteStick(0, StickText());
    SwitchOn();
    ASSERT_TRUE(On());
    EXPECT_TRUE(Main().cmdStick.Enabled());
    ASSERT_TRUE(Polling(0));
    EXPECT_EQ(Stick(0)->Caption(), "Joystick #1 setup - 4 axes, 4 buttons/switches");
    EXPECT_TRUE(Logged("Init joysticks"));
    EXPECT_TRUE(Logged("Start sticks"));

    stick.SetAxis(0, 2 * 16383);  // X: aileron, 16383 - v
    loop.Advance(199);
    EXPECT_EQ(Tokens(), "");
    loop.Advance(1);
    // The first poll sends every channel away from 0; the slider and Rz rest at 0.
    EXPECT_EQ(Tokens(), "A 13 0 ");
    loop.Advance(200);
    EXPECT_EQ(Tokens(), "");  // nothing moved
    stick.SetAxis(1, 65535);
    loop.Advance(200);
    EXPECT_EQ(Tokens(), "A 14 -16384 ");
    EXPECT_EQ(Stick(0)->txtValue(1).Text(), "32767");

    Main().chkStick.SetValue(forms::vbUnchecked);
    EXPECT_FALSE(Main().cmdStick.Enabled());
    EXPECT_TRUE(Logged("Kill sticks"));
    loop.Advance(1000);
    EXPECT_EQ(Stick(0), nullptr);
    EXPECT_EQ(Tokens(), "");
}

TEST_F(StickLife, TheCountBoxKeepsOneToEightAndEveryChangeSwitchesTheSticksOff) {
    dinput::VirtualJoystick stick;
    WriteStick(0, StickText());
    struct Case {
        const char* typed;
        const char* shown;
        int16_t entries;
    };
    for (const Case& c :
         {Case{"", "1", 1}, Case{"0", "1", 1}, Case{"12", "8", 8}, Case{"3a", "3", 3}}) {
        Main().txtSticks.SetText("1");
        SwitchOn();
        ASSERT_TRUE(On()) << c.typed;
        Main().txtSticks.SetText(c.typed);
        EXPECT_EQ(Main().txtSticks.Text(), c.shown) << c.typed;
        EXPECT_FALSE(On()) << c.typed;
        EXPECT_FALSE(Polling(0)) << c.typed;
        EXPECT_EQ(Main().cboStick.ListCount(), c.entries) << c.typed;
        EXPECT_EQ(Main().cboStick.ListIndex(), 0) << c.typed;
    }
    Main().txtPoll.SetText("12a");
    EXPECT_EQ(Main().txtPoll.Text(), "12");
    Main().txtPoll.SetText("");
    EXPECT_EQ(Main().txtPoll.Text(), "0");
}

// Sticks unplugged at the start are no choice of the user's: none is polled, the status bar and
// the log say so, and the settings keep the sticks on; once one is plugged in, checking the box
// again starts it.
TEST_F(StickLife, NoControllerKeepsTheSticksOnInTheSettingsAndSaysTheyAreMissing) {
    const std::string missing =
        "Init joysticks: no joystick can be used; joysticks stay on in the settings and start "
        "when \"Enable joysticks\" is checked again";
    WriteStick(0, StickText());
    SwitchOn();
    EXPECT_TRUE(On());
    EXPECT_FALSE(Main().cmdStick.Enabled());
    EXPECT_EQ(Main().sbStatusBar.PanelText(1), "No input devices available");
    EXPECT_EQ(Main().sbStatusBar.PanelText(2), missing);
    EXPECT_TRUE(Logged(missing));
    EXPECT_TRUE(ui.History().empty());
    EXPECT_EQ(Stick(0), nullptr);
    Main().SaveCfg();
    EXPECT_EQ(Ini("JoysticksOn"), "1");

    dinput::VirtualJoystick stick;
    Main().chkStick.SetValue(forms::vbUnchecked);
    SwitchOn();
    EXPECT_TRUE(Main().cmdStick.Enabled());
    EXPECT_TRUE(Polling(0));
}

TEST_F(StickLife, WithoutTheJoystickLayerOrWithAFailingDeviceNoStickIsPolled) {
    WriteStick(0, StickText());
    {
        dinput::OptionsScope absent{{.VirtualOnly = true, .Unavailable = true}};
        SwitchOn();
        EXPECT_TRUE(On());
        EXPECT_FALSE(Polling(0));
        ASSERT_EQ(ui.History().size(), 1u);
        EXPECT_EQ(ui.Last().text, "DirectX 8.0 or greater not present on this machine?");
        EXPECT_EQ(ui.Last().icon, win32::MsgBoxIcon::Critical);
        EXPECT_EQ(ui.Last().title, win32::App::Title());  // the program's own
    }
    ui.Clear();
    dinput::VirtualJoystick stick;
    dinput::OptionsScope failing{{.VirtualOnly = true, .CreateFails = true}};
    Main().chkStick.SetValue(forms::vbUnchecked);
    SwitchOn();
    EXPECT_TRUE(On());
    EXPECT_FALSE(Polling(0));
    ASSERT_EQ(ui.History().size(), 1u);
    EXPECT_EQ(ui.Last().text, "Initilization error");
    EXPECT_EQ(ui.Last().icon, win32::MsgBoxIcon::Critical);
}

TEST_F(StickLife, FewerControllersThanConfiguredLowerTheCountAndStartOnce) {
    dinput::VirtualJoystick a("A"), b("B");
    WriteStick(0, StickText());
    WriteStick(1, StickText("13", "14", "17", "16"));
    Main().txtSticks.SetText("3");
    SwitchOn();
    ASSERT_EQ(ui.History().size(), 1u);
    EXPECT_EQ(ui.Last().text, "Joystick > 3 not detected in Skyrend_Single");
    EXPECT_EQ(ui.Last().icon, win32::MsgBoxIcon::Information);
    EXPECT_EQ(Main().txtSticks.Text(), "2");
    EXPECT_TRUE(On());
    EXPECT_TRUE(Main().cmdStick.Enabled());
    EXPECT_EQ(Main().cboStick.ListCount(), 2);
    EXPECT_EQ(LogCount("Start sticks"), 1);
    EXPECT_TRUE(Polling(0));
    EXPECT_TRUE(Polling(1));
    EXPECT_EQ(Stick(2), nullptr);
    a.SetAxis(0, 10000);
    b.SetAxis(0, 20000);
    loop.Advance(200);
    EXPECT_EQ(Tokens(), "A 13 11383 A 13 6383 ");
}

TEST_F(StickLife, OnlyTheConfiguredSticksAreReadAndAMissingFileMeansNoFunctions) {
    dinput::VirtualJoystick a("A"), b("B"), c("C");
    SwitchOn();  // count 1: stick0.cfg is missing, stick1 and stick2 are not looked at
    ASSERT_TRUE(On());
    ASSERT_NE(Stick(0), nullptr);
    EXPECT_EQ(Stick(1), nullptr);
    EXPECT_EQ(Main().cboStick.ListCount(), 1);
    // The path as this system writes it: one kind of separator, none doubled.
    const std::string missing = dir.Native("Cockpits/Generic/stick/stick0.cfg");
    EXPECT_TRUE(Logged("Init Stick: " + missing + " not found, the stick has no functions"))
        << testing::PrintToString(LogLines());
    EXPECT_EQ(Main().sbStatusBar.PanelText(2), "Stick init: " + missing + " not found");
    EXPECT_TRUE(ui.History().empty());
    a.SetAxis(0, 60000);
    a.SetButton(0, true);
    loop.Advance(400);
    EXPECT_EQ(Tokens(), "");
    EXPECT_EQ(Stick(0)->txtValue(0).Text(), "30000");  // it polls all the same
}

TEST_F(StickLife, AShortFileSetsUpItsStickAsFarAsItGoesAndNoneAfterIt) {
    dinput::VirtualJoystick a("A"), b("B");
    WriteStick(0, "X-Axis, 13,0,0\r\nY-Axis, 15,0,0\r\n");
    WriteStick(1, StickText());
    Main().txtSticks.SetText("2");
    SwitchOn();
    EXPECT_TRUE(On());
    EXPECT_EQ(Main().sbStatusBar.PanelText(2),
              "Start sticks: Object variable or With block variable not set");
    EXPECT_TRUE(Logged("Init Stick: Input past end of file"));
    EXPECT_TRUE(Logged("Start sticks: Object variable or With block variable not set"));
    ASSERT_NE(Stick(0), nullptr);
    EXPECT_EQ(Stick(1), nullptr);
    EXPECT_TRUE(Polling(0));
    EXPECT_EQ(Stick(0)->optAxes(1).Tag(), "15");
    a.SetAxis(1, 40000);
    loop.Advance(200);
    EXPECT_EQ(Tokens(), "A 15 3617 ");

    // "Stick setup" on the second stick says it is not set up.
    Main().cboStick.SetListIndex(1);
    Main().cmdStick.UserClick();
    EXPECT_EQ(ui.Last().text, "Joystick #2 is not set up: the status bar and the log say why.");
}

TEST_F(StickLife, LoweringTheCountStopsEveryStickThatWasStarted) {
    dinput::VirtualJoystick a("A"), b("B"), c("C");
    for (int n = 0; n < 3; ++n) WriteStick(n, StickText());
    Main().txtSticks.SetText("3");
    SwitchOn();
    ASSERT_TRUE(Polling(0) && Polling(1) && Polling(2));
    std::vector<const void*> owners = {Stick(0), Stick(1), Stick(2)};
    Main().txtSticks.SetText("1");
    EXPECT_FALSE(On());
    for (const void* o : owners) EXPECT_FALSE(loop.HasTimer(o, 0));
    loop.Advance(1000);
    EXPECT_EQ(Tokens(), "");
    for (int16_t n = 0; n < 3; ++n) EXPECT_EQ(Stick(n), nullptr);
}

TEST_F(StickLife, AStickPulledOutSendsNothingAndIsPickedUpAgain) {
    dinput::VirtualJoystick stick;
    WriteStick(0, StickText());
    SwitchOn();
    stick.SetAxis(0, 20000);
    loop.Advance(200);
    EXPECT_EQ(Tokens(), "A 13 6383 ");
    stick.Unplug();
    loop.Advance(600);
    // Not "full deflection": a stick that cannot be read is not read as zero.
    EXPECT_EQ(Tokens(), "");
    EXPECT_EQ(Stick(0)->poll.LastOut[0], 10000);
    stick.Replug();
    stick.SetAxis(0, 20000);
    loop.Advance(200);
    EXPECT_EQ(Tokens(), "");  // back where it was: nothing to send
    stick.SetAxis(0, 30000);
    loop.Advance(200);
    EXPECT_EQ(Tokens(), "A 13 1383 ");
}

// Reload, twice, with a stick plugged in: the sticks are polled again after each, and the
// settings the next save writes keep them on.
TEST_F(StickLife, AReloadKeepsTheSticksOn) {
    dinput::VirtualJoystick stick;
    WriteStick(0, StickText());
    SwitchOn();
    ASSERT_TRUE(Polling(0));
    Main().SaveCfg();
    const testsupport::FolderSnapshot before(dir.Root());
    for (int reload = 0; reload < 2; ++reload) {
        Main().cmdReload.UserClick();
        EXPECT_TRUE(On());
        EXPECT_TRUE(Polling(0));
        EXPECT_TRUE(Main().cmdStick.Enabled());
    }
    Main().SaveCfg();
    EXPECT_EQ(Ini("JoysticksOn"), "1");
    for (const std::string& change : before.ChangesSince())
        EXPECT_EQ(change.find("JoysticksOn"), std::string::npos) << change;
    stick.SetAxis(0, 30000);
    loop.Advance(200);
    EXPECT_NE(Tokens().find("A 13 "), std::string::npos);
}

// The reload stops the sticks and starts them again with the new panel: the user's choice
// stands, and the poll that chose the sub-panel ends safely on its old stick.
TEST_F(StickLife, ASubPanelChosenByAnAxisRestartsTheSticksAndThePollEndsSafely) {
    dinput::VirtualJoystick stick;
    WriteStick(0, StickText("13", "999"));
    SwitchOn();
    ASSERT_EQ(Main().cboSub.ListCount(), 2);
    ASSERT_EQ(Main().cboSub.ListIndex(), 0);
    frmCStick* polled = Stick(0);
    stick.SetAxis(0, 2 * 1000);
    stick.SetAxis(1, 2 * 16383);  // the band of the second sub-panel
    loop.Advance(200);
    EXPECT_EQ(Main().cboSub.ListIndex(), 1);
    EXPECT_TRUE(Logged("Reload aircraft"));
    EXPECT_TRUE(On());
    EXPECT_FALSE(loop.HasTimer(polled, 0));
    // The axis of channel 0 came first; the selection's own token follows it.
    EXPECT_EQ(Tokens(), "A 13 15383 A 999 16383 ");
    loop.Advance(1000);
    // A stick of its own for the new panel, polled; the axis stays in the band of the sub-panel
    // shown, which is not loaded again.
    ASSERT_NE(Stick(0), nullptr);
    EXPECT_NE(Stick(0), polled);
    EXPECT_TRUE(Polling(0));
    EXPECT_EQ(Main().cboSub.ListIndex(), 1);
    EXPECT_EQ(LoggedTimes("Reload aircraft"), 1);
    Main().SaveCfg();
    EXPECT_EQ(Ini("JoysticksOn"), "1");
}

TEST_F(StickLife, TokensGoToPollMessageOnlyWhileThePeerLinkIsConnected) {
    dinput::VirtualJoystick stick;
    WriteStick(0, StickText());
    SwitchOn();
    shell::G().PeerConnected = false;
    stick.SetAxis(0, 1000);
    loop.Advance(200);
    EXPECT_EQ(Tokens(), "");
    shell::G().PeerConnected = true;
    shell::G().PollMessage = shell::PollPrefix();
    for (int i = 0; i < 500; ++i) {
        stick.SetAxis(0, 2 * (i % 2 ? 100 : 30000));
        loop.Advance(200);
    }
    EXPECT_LE(shell::G().PollMessage.size(), shell::kPollMessageLimit);
    EXPECT_EQ(shell::G().PollMessage.substr(0, 2), shell::PollPrefix());
}

TEST_F(StickLife, APollingTimeOfZeroPollsAtTheShortestInterval) {
    dinput::VirtualJoystick stick;
    WriteStick(0, StickText());
    Main().txtPoll.SetText("0");
    SwitchOn();
    stick.SetAxis(0, 1000);
    loop.Advance(10);
    EXPECT_EQ(Tokens(), "A 13 15883 ");
}

TEST_F(StickLife, NineControllersMakeEightDevicesInTheirOrder) {
    std::vector<std::unique_ptr<dinput::VirtualJoystick>> plugged;
    for (int i = 0; i < 9; ++i)
        plugged.push_back(std::make_unique<dinput::VirtualJoystick>("Stick " + std::to_string(i)));
    int16_t count = 0;
    ASSERT_TRUE(Joyst().DInput_Init(count));
    EXPECT_EQ(count, 8);
    auto& devices = JoystickDevices();
    ASSERT_EQ(devices.size(), 9u);
    EXPECT_EQ(devices[0], nullptr);  // position 0 is never used
    for (size_t i = 1; i <= 8; ++i)
        EXPECT_EQ(devices[i]->ProductName(), "Stick " + std::to_string(i - 1));
    for (size_t i = 1; i <= 8; ++i) EXPECT_TRUE(devices[i]->Acquired());
    // A second initialisation replaces the list.
    plugged.erase(plugged.begin());
    ASSERT_TRUE(Joyst().DInput_Init(count));
    EXPECT_EQ(devices[1]->ProductName(), "Stick 1");
}

TEST_F(StickLife, AHelloFromThePeerRestartsTheSticksOnTheAnnouncedCockpit) {
    dinput::VirtualJoystick stick;
    WriteStick(0, StickText());
    shelltest::WriteFile(dir.Native("Cockpits/Other/panel1.ini"),
                         "[General]\r\nName=Main\r\nXRes=1024\r\nYRes=768\r\n");
    shelltest::WriteFile(dir.Native("Cockpits/Other/stick/stick0.cfg"), StickText("86"));
    SwitchOn();
    ASSERT_EQ(Stick(0)->optAxes(0).Tag(), "13");
    Main().HandlePeerMessage("3\\0\\Other\\4\\5\\.");
    EXPECT_TRUE(Logged("Panel change or restart"));
    EXPECT_TRUE(On());
    ASSERT_NE(Stick(0), nullptr);
    EXPECT_EQ(Stick(0)->optAxes(0).Tag(), "86");
    EXPECT_TRUE(Polling(0));
    EXPECT_EQ(LogCount("Kill sticks"), 1);
    EXPECT_EQ(LogCount("Start sticks"), 2);
    // A hello naming no cockpit of ours changes nothing, the sticks included.
    frmCStick* running = Stick(0);
    Main().HandlePeerMessage("3\\0\\..\\4\\5\\.");
    EXPECT_EQ(Stick(0), running);
    EXPECT_TRUE(Polling(0));
}

}  // namespace
