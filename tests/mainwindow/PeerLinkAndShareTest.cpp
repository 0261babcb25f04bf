// The UDP link with a test peer on loopback, and the FMC master's share on a temporary share
// root.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "fms/FmsHost.h"
#include "setup/frmSetup.h"
#include "shell/clsSystem.h"
#include "tests/mainwindow/ProgramFolder.h"

namespace {

using shelltest::ReadFile;
using shelltest::WriteFile;

// A UDP socket on 127.0.0.1 standing in for the simulator-side peer.
class TestPeer {
  public:
    // The zeroed address asks for port 0, so the kernel picks a free port and tests running side
    // by side don't collide; getsockname then reads back the number that was chosen.
    TestPeer() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~TestPeer() { ::close(fd_); }
    int Port() const { return port_; }
    // Sends from the bound socket, so the datagram's source is this peer's own port, the one given
    // to SetPeer; that is what tells the peer from a stranger on the same address. Empty text
    // still sends a datagram, of length zero.
    void Send(const std::string& text, int toPort) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<uint16_t>(toPort));
        ::sendto(fd_, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    // Every datagram waiting, in order.
    std::vector<std::string> Received() {
        std::vector<std::string> out;
        char buf[4096];
        for (;;) {
            // MSG_DONTWAIT makes an empty queue return -1 instead of blocking. An empty datagram
            // returns 0 and is kept, hence the test for n below zero.
            ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
            if (n < 0) break;
            out.emplace_back(buf, static_cast<size_t>(n));
        }
        return out;
    }

  private:
    int fd_ = -1;
    int port_ = 0;
};

class PeerLink : public shelltest::ProgramFolder {
  protected:
    // The start has to run first, as it creates the main window the next lines configure. Binding
    // to port 0 leaves the choice of port to the system, so it is read back for Deliver. Clearing
    // the boxes last lets a test count its own from zero.
    void SetUp() override {
        ProgramFolder::SetUp();
        clsSystem::SetCPUSpeedForTests(2400);
        ASSERT_TRUE(RunStart());
        Main().SetPeer("127.0.0.1", peer.Port());
        ASSERT_TRUE(Main().BindSock(0, "127.0.0.1"));
        port = Main().Winsock1.LocalPort();
        ui.Clear();
    }
    // The CPU speed is set through a static call and would outlive the fixture, so it is undone
    // here.
    void TearDown() override {
        clsSystem::SetCPUSpeedForTests(-1);
        ProgramFolder::TearDown();
    }
    // Sending alone changes nothing in the program: the manual loop must advance before the main
    // window handles the datagram, so a test can check the outcome straight after this call.
    void Deliver(TestPeer& from, const std::string& text) {
        from.Send(text, port);
        loop.Advance(1);
    }
    // Constructed with the fixture, before SetUp runs, so its port is already known when SetPeer
    // needs it.
    TestPeer peer;
    int port = 0;
};

// With 5005 as the client port the idle poll message is "p5". A pending command goes out instead
// as "p " plus its text, and is then cleared.
TEST_F(PeerLink, TicksSendThePendingCommandOnce) {
    shell::G().ClientPort = 5005;
    shell::G().PendingCommand = "T 12 1";
    Deliver(peer, "tick");
    EXPECT_TRUE(shell::G().PeerConnected);
    EXPECT_EQ(forms::Forms::Peek<frmPanel>()->Tag(), "1");
    EXPECT_EQ(peer.Received(), (std::vector<std::string>{"p T 12 1"}));
    EXPECT_EQ(Main().sbStatusBar.PanelText(1), "p T 12 1");
    EXPECT_TRUE(shell::G().PendingCommand.empty());
    EXPECT_EQ(shell::G().PollMessage, "p5");

    // Received emptied the queue above, so anything found now would come from this second tick.
    Deliver(peer, "tick");
    EXPECT_TRUE(peer.Received().empty());  // nothing pending, sticks off

    // An enabled cmdStick is what counts as sticks on. The tick then sends the poll message with
    // its appended stick data, "p5A 3 100 ", and cuts it back to "p5" so that the data isn't sent
    // twice.
    Main().cmdStick.SetEnabled(true);  // the sticks are on
    shell::AppendPollMessage("A 3 100 ");
    Deliver(peer, "tick");
    EXPECT_EQ(peer.Received(), (std::vector<std::string>{"p5A 3 100 "}));
    EXPECT_EQ(shell::G().PollMessage, "p5");
}

// The FMS queues its commands (the EXEC lamp) through its host: they leave on the next tick.
TEST_F(PeerLink, AnFmsCommandGoesOutOnTheNextTick) {
    fms::SendPendingCommand("T 1216 1 ");
    EXPECT_EQ(shell::G().PendingCommand, "T 1216 1 ");
    Deliver(peer, "tick");
    EXPECT_EQ(peer.Received(), (std::vector<std::string>{"p T 1216 1 "}));
    EXPECT_TRUE(shell::G().PendingCommand.empty());
}

TEST_F(PeerLink, ForeignShortAndOversizedDatagrams) {
    // Same address as the peer but another port: a tick, a hello and a stop text from it must
    // neither connect nor draw an answer.
    TestPeer stranger;
    Deliver(stranger, "tick");
    Deliver(stranger, "0\\0\\Generic\\2\\3\\.");
    Deliver(stranger, "Xterm");
    EXPECT_FALSE(shell::G().PeerConnected);
    EXPECT_TRUE(stranger.Received().empty());

    // Datagrams of no or one character are too short to count as contact, even from the right
    // peer.
    Deliver(peer, "");
    Deliver(peer, "t");
    EXPECT_FALSE(shell::G().PeerConnected);

    // Unknown text of sufficient length does mark the peer as connected, but of the 3000
    // characters just 2048 are kept.
    Deliver(peer, std::string(3000, 'x'));
    EXPECT_TRUE(shell::G().PeerConnected);
    EXPECT_EQ(shell::G().ServerMessage.size(), 2048u);
}

// The hello's fields are split by backslashes. In "3\0\Generic\4\5\." the second is the version,
// then come the cockpit folder, 4 engines, 5 flap detents and the decimal separator. Accepting it
// restarts the link once, leaves the FMS uninitialised and answers with the poll message.
TEST_F(PeerLink, AHelloReloadsThePanelForItsCockpit) {
    shell::G().ClientPort = 5005;
    shell::G().PollMessage = "p5";
    int starts = linkStarts;
    Deliver(peer, "3\\0\\Generic\\4\\5\\.");
    EXPECT_EQ(linkStarts, starts + 1);
    EXPECT_TRUE(Logged("Panel change or restart"));
    EXPECT_TRUE(Logged("Re-init panel setup"));
    EXPECT_EQ(shell::G().ClientSettings.PanelEngines, 4);
    EXPECT_EQ(shell::G().FlapDetentCount, 5);
    EXPECT_EQ(shell::G().ClientSettings.CockpitFolder, dir.Root() + "\\Cockpits\\Generic\\");
    EXPECT_FALSE(fms::FMS().IsInitialised);
    EXPECT_EQ(Main().Caption(), "CAP 1.0");
    EXPECT_TRUE(loop.HasTimer(frmPanel::TimerOwner(), 0));
    EXPECT_EQ(forms::Forms::Peek<frmPanel>()->Tag(), "1");
    EXPECT_EQ(peer.Received(), (std::vector<std::string>{"p5"}));
    EXPECT_TRUE(ui.History().empty());
}

TEST_F(PeerLink, MalformedHellosChangeNothing) {
    // Folder names that climb out of Cockpits or don't exist, text or nothing where a number
    // belongs, missing fields, and a detent count that is too large.
    const char* hellos[] = {
        "3\\0\\..\\4\\5\\.",      "3\\0\\..\\..\\etc\\4\\5\\.", "3\\0\\Nowhere\\4\\5\\.",
        "3\\0\\Generic\\x\\5\\.", "3\\0\\Generic\\4\\five\\.",  "x\\0\\Generic\\4\\5\\.",
        "3\\0\\Generic\\4",       "\\0\\Generic\\4\\5\\.",      "3\\0\\Generic\\4\\99999\\.",
    };
    int starts = linkStarts;
    std::string folder = shell::G().ClientSettings.CockpitFolder;
    for (const char* h : hellos) {
        Deliver(peer, h);
        EXPECT_EQ(linkStarts, starts) << h;
        EXPECT_EQ(shell::G().ClientSettings.CockpitFolder, folder) << h;
        // rfind from position 0 is a prefix test: the status must report an error, whatever its
        // wording after "DataArr: ".
        EXPECT_EQ(Main().sbStatusBar.PanelText(2).rfind("DataArr: ", 0), 0u) << h;
    }
    EXPECT_FALSE(Logged("Panel change or restart"));
    EXPECT_TRUE(peer.Received().empty());
}

TEST_F(PeerLink, VersionAndSeparatorMismatchesEndTheProgram) {
    EXPECT_TRUE(Ends([&] { Deliver(peer, "3\\7\\Generic\\4\\5\\."); }));
    EXPECT_EQ(ui.History().at(0).text, "This version requires Skyrend 1.0.0#");
    EXPECT_TRUE(Logged("Exit"));

    // The first half ended the program, so it is started afresh. The new main window needs its
    // peer and socket again, and port must be reread or Deliver would send to the old one.
    ui.Clear();
    shell::ResetGlobals();
    shell::EndProgramThrows();
    ASSERT_TRUE(RunStart());
    Main().SetPeer("127.0.0.1", peer.Port());
    ASSERT_TRUE(Main().BindSock(0, "127.0.0.1"));
    port = Main().Winsock1.LocalPort();
    ui.Clear();
    // The version matches here, so the check gets as far as the separator: a comma, against the
    // point set by the fixture's locale.
    EXPECT_TRUE(Ends([&] { Deliver(peer, "3\\0\\Generic\\4\\5\\,"); }));
    EXPECT_EQ(ui.History().at(0).text,
              "Regional settings on the Avionel PC should be\r\nthe same as on your Skyrend PC. "
              "Please correct.");
}

TEST_F(PeerLink, AStopClosesTheExchange) {
    // A tick connects the peer first; otherwise the disconnection checked below would prove
    // nothing.
    Deliver(peer, "tick");
    ASSERT_TRUE(shell::G().PeerConnected);
    Deliver(peer, "0\\Xterm\\");
    EXPECT_TRUE(Logged("Stop request"));
    EXPECT_FALSE(shell::G().PeerConnected);
    EXPECT_EQ(Main().cmdStop.Caption(), "Start");
    EXPECT_EQ(Main().sbStatusBar.PanelText(1), "Transfer stopped");
    EXPECT_EQ(forms::Forms::Peek<frmPanel>()->Tag(), "0");
    EXPECT_TRUE(Main().cmdPanel.Enabled());
    EXPECT_TRUE(Main().tmrShow.Enabled());
    EXPECT_EQ(Main().chkPanel.Value(), forms::vbChecked);
}

TEST_F(PeerLink, ABadLocalAddressIsReportedAndThePanelSetUpWaitsForTheStop) {
    EXPECT_FALSE(Main().BindSock(0, "999.1.1.1"));
    EXPECT_EQ(ui.Last().text,
              "Incorrect local PC Name or IP address,\r\nplease empty IP box and restart Avionel");
    EXPECT_EQ(Main().Winsock1.State(), forms::sckClosed);

    // With an exchange running, the click disables the button but opens no setup form yet.
    shell::G().PeerConnected = true;
    Main().cmdPanel.UserClick();
    EXPECT_FALSE(Main().cmdPanel.Enabled());
    EXPECT_EQ(forms::Forms::Peek<frmSetup>()->Visible(), false);
}

// Both errors reach the status bar, but a reset by the remote side is kept out of the log.
TEST_F(PeerLink, LinkErrorsGoToTheStatusBarAndAResetPeerStaysOutOfTheLog) {
    Main().ReportLinkError("The connection is reset by remote side");
    EXPECT_EQ(Main().sbStatusBar.PanelText(2), "DataArr: The connection is reset by remote side");
    EXPECT_FALSE(Logged("DataArr: The connection is reset by remote side"));
    Main().ReportLinkError("Invalid argument");
    EXPECT_TRUE(Logged("DataArr: Invalid argument"));
}

// The port is stored when its box loses focus: 40000 is refused, the box shows 0 and 5005 stays in
// force. Letters are dropped as the text changes. The talk interval is stored on change, with
// 99999 becoming 9999.
TEST_F(PeerLink, PortAndTalkBoxes) {
    frmMainClient& m = Main();
    m.txtPort.SetText("5005");
    m.txtPort_LostFocus();
    EXPECT_EQ(shell::G().ClientPort, 5005);
    m.txtPort.SetText("40000");
    m.txtPort_LostFocus();
    EXPECT_EQ(m.txtPort.Text(), "0");
    EXPECT_EQ(shell::G().ClientPort, 5005);
    m.txtPort.SetText("12a");
    EXPECT_EQ(m.txtPort.Text(), "12");
    m.txtTalk.SetText("250");
    EXPECT_EQ(shell::G().TalkInterval, 250);
    m.txtTalk.SetText("99999");
    EXPECT_EQ(m.txtTalk.Text(), "9999");
    EXPECT_EQ(shell::G().TalkInterval, 9999);
}

class MasterShare : public shelltest::ProgramFolder {
  protected:
    std::string Status2() { return Main().sbStatusBar.PanelText(2); }
    static constexpr const char* kNoHost =
        "FMC machine 'nohost' not found. Possible cause: Machine is off, or it has no Avionel "
        "share. Looking for it again every 5 s";
};

TEST_F(MasterShare, AnotherMachinesShareMakesAMasterButNotThisPC) {
    clsSystem::SetCPUSpeedForTests(2400);
    ASSERT_TRUE(RunStart());
    ::setenv("SKYREND_SHARES", dir.Native("shares").c_str(), 1);
    std::filesystem::create_directories(dir.Native("shares/host1/Avionel/FMS"));
    int starts = linkStarts;
    Main().txtFMS.SetText("host1");
    Main().txtFMS_LostFocus();
    EXPECT_EQ(panel::FMCShare(), "\\\\host1\\Avionel\\FMS\\");
    EXPECT_EQ(panel::NDFile(), "ND_TESTPC");
    EXPECT_EQ(Main().txtFMS.Text(), "HOST1");
    EXPECT_TRUE(panel::HasMaster());
    EXPECT_FALSE(panel::IsMaster());
    EXPECT_EQ(ReadFile(dir.Native("shares/host1/Avionel/FMS/ND_TESTPC")), "0\r\n");
    EXPECT_EQ(linkStarts, starts + 1);

    EXPECT_TRUE(Logged("Master machine HOST1: this PC is a panel of that FMC master"));

    ui.Clear();
    // No folder was made for this name, so the previous master is dropped and the failure goes to
    // the status bar and log instead of a box.
    panel::SetFMC("nohost");
    EXPECT_FALSE(Main().CheckMasterShare());
    EXPECT_FALSE(panel::HasMaster());
    EXPECT_TRUE(ui.History().empty()) << "no box holds the panel up";
    EXPECT_EQ(Status2(), kNoHost);
    EXPECT_TRUE(Logged(kNoHost));
    EXPECT_EQ(Main().txtFMS.Text(), "NOHOST");

    // The PC's own name needs no folder under shares: it is compared with the host name, and a
    // match makes this PC the master.
    panel::SetFMC("TestPC");  // this PC, in any letter case
    EXPECT_TRUE(Main().CheckMasterShare());
    EXPECT_TRUE(panel::IsMaster());
    EXPECT_TRUE(Logged("Master machine TESTPC: this PC is the FMC master"));

    ui.Clear();
    std::filesystem::create_directories(dir.Native("Data"));
    Main().txtHost.SetText("testpc");
    EXPECT_TRUE(Main().CheckSimShare());
    Main().txtHost.SetText("simpc");
    EXPECT_FALSE(Main().CheckSimShare());
    EXPECT_EQ(ui.Last().text,
              "FMC machine simpc does not exist\r\nPlease create a share on Skyrend folder");
    ::unsetenv("SKYREND_SHARES");
    clsSystem::SetCPUSpeedForTests(-1);
}

}  // namespace
