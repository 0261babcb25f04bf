/*
 * Exchanges real loopback datagrams between one form socket and two peers, with events delivered
 * while the test pumps the loop. The fixture binds all three and points the peers at the main
 * socket, whose own remote end comes from the last datagram received. Handlers store sizes, texts
 * and errors on the form, and the tests wait for those lists to fill before checking them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/vb/Error.h"
#include "platform/win32/ManualLoop.h"

using namespace forms;

namespace {

// The link's socket as the main window uses it: a datagram under 2 bytes is left unread, the
// rest is read (at most 2048 bytes) and answered to whoever sent it.
struct frmLink : Form {
    Winsock Winsock1{this, "Winsock1"};
    Winsock peerA{this, "peerA"};
    Winsock peerB{this, "peerB"};
    std::vector<std::string> received;
    std::vector<int32_t> sizes;
    std::vector<std::string> peerAGot, peerBGot;
    std::vector<std::string> errors;
    // Tests that only look at the receiving side turn this off, so no answers travel back to the
    // peers.
    bool reply = true;

    frmLink() : Form("frmLink") {
        Winsock1.DataArrival = [this](int32_t bytesTotal) {
            sizes.push_back(bytesTotal);
            if (bytesTotal < 2) return;
            std::string text;
            Winsock1.GetData(text, 2048);
            received.push_back(text);
            // No destination is named here: the answer relies on the arrival having set the remote
            // end. Only the first 8 characters are echoed, so a long datagram gets a reply of at
            // most 11.
            if (reply) Winsock1.SendData("re:" + text.substr(0, 8));
        };
        Winsock1.Error = [this](int32_t n, const std::string& d) {
            errors.push_back(std::to_string(n) + " " + d);
        };
        peerA.DataArrival = [this](int32_t) {
            std::string t;
            peerA.GetData(t);
            peerAGot.push_back(t);
        };
        peerB.DataArrival = [this](int32_t) {
            std::string t;
            peerB.GetData(t);
            peerBGot.push_back(t);
        };
        Load();
    }
};

class WinsockTest : public ::testing::Test {
  protected:
    // Port 0 lets the system pick a free port, so LocalPort can be read only after the bind.
    // Winsock1 is given no remote end here, which lets the reply test show that it learns one from
    // traffic.
    void SetUp() override {
        f.Winsock1.Bind(0, "127.0.0.1");
        f.peerA.Bind(0, "127.0.0.1");
        f.peerB.Bind(0, "127.0.0.1");
        for (Winsock* p : {&f.peerA, &f.peerB}) {
            p->SetRemoteHost("127.0.0.1");
            p->SetRemotePort(f.Winsock1.LocalPort());
        }
    }
    // Loopback datagrams arrive almost at once; give them a bounded while.
    void PumpUntil(const std::function<bool()>& done) {
        // Up to 2000 rounds with a 1 ms sleep bound the wait to a little over two seconds when
        // nothing comes. Running out is not reported here; the caller's expectations fail instead.
        for (int i = 0; i < 2000 && !done(); ++i) {
            loop.DoEvents();
            if (!done()) usleep(1000);
        }
        // One more round after success lets a surplus event already waiting show up in the lists.
        loop.DoEvents();
    }
    // Declaration order matters: the loop and its scope exist before the form creates its sockets,
    // and the form is destroyed first, while the loop is still current.
    win32::ManualLoop loop;
    win32::LoopScope scope{loop};
    frmLink f;
};

TEST_F(WinsockTest, DatagramRaisesDataArrivalAndReplyGoesToTheLastSender) {
    EXPECT_EQ(f.Winsock1.State(), sckOpen);
    f.peerA.SendData("hello");
    PumpUntil([&] { return !f.peerAGot.empty(); });
    EXPECT_EQ(f.received, (std::vector<std::string>{"hello"}));
    EXPECT_EQ(f.sizes, (std::vector<int32_t>{5}));
    EXPECT_EQ(f.Winsock1.RemoteHostIP(), "127.0.0.1");
    EXPECT_EQ(f.Winsock1.RemotePort(), f.peerA.LocalPort());
    EXPECT_EQ(f.peerAGot, (std::vector<std::string>{"re:hello"}));

    f.peerB.SendData("tick");
    PumpUntil([&] { return !f.peerBGot.empty(); });
    EXPECT_EQ(f.peerBGot, (std::vector<std::string>{"re:tick"}));
    EXPECT_EQ(f.peerAGot.size(), 1u);  // the answer followed the sender

    // Sending on its own also goes to the last sender.
    f.Winsock1.SendData("p T1 5");
    PumpUntil([&] { return f.peerBGot.size() == 2; });
    EXPECT_EQ(f.peerBGot.back(), "p T1 5");
}

TEST_F(WinsockTest, UnreadShortDatagramIsDroppedAndOversizedOnesAreCut) {
    f.reply = false;
    f.peerA.SendData("x");
    f.peerA.SendData(std::string(3000, 'a') + "tail");
    f.peerA.SendData("ok");
    // Waits for two texts, not three, because the one-byte datagram is recorded in sizes but never
    // read.
    PumpUntil([&] { return f.received.size() == 2; });
    // The size announced is that of the whole datagram, 3000 + 4 = 3004, even though the read
    // takes 2048 bytes at most.
    EXPECT_EQ(f.sizes, (std::vector<int32_t>{1, 3004, 2}));
    ASSERT_EQ(f.received.size(), 2u);
    EXPECT_EQ(f.received[0], std::string(2048, 'a'));  // the rest of that datagram is gone
    EXPECT_EQ(f.received[1], "ok");
    // The string starts non-empty so that a GetData which left it untouched, with nothing waiting,
    // would be noticed.
    std::string none = "stale";
    f.Winsock1.GetData(none);
    EXPECT_EQ(none, "");
}

TEST_F(WinsockTest, CallErrorsRaiseTheControlsNumbers) {
    struct Case {
        const char* name;
        std::function<void()> act;
        int number;
    };
    Winsock& s = f.Winsock1;
    const int32_t usedPort = s.LocalPort();
    const Case cases[] = {
        {"bind while open", [&] { s.Bind(0); }, sckBadState},
        {"port in use",
         [&] {
             Winsock other(&f, "other");
             other.Bind(usedPort, "127.0.0.1");
         },
         sckAddressInUse},
        {"address of another machine",
         [&] {
             // The address comes from a block reserved for documentation, so no local interface is
             // expected to hold it and the bind has to fail.
             Winsock other(&f, "other");
             other.Bind(0, "192.0.2.1");
         },
         sckAddressNotAvailable},
        {"port out of range", [&] { s.SetRemotePort(70000); }, sckInvalidArg},
        {"send without remote",
         [&] {
             Winsock other(&f, "other");
             other.SendData("x");
         },
         sckBadState},
    };
    for (const Case& c : cases) {
        try {
            c.act();
            // ADD_FAILURE records the miss without leaving the test, so the remaining cases still
            // run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), c.number) << c.name;
            EXPECT_FALSE(e.Description().empty());
        }
    }
    // The failed calls left the socket as it was.
    f.peerA.SendData("still");
    PumpUntil([&] { return !f.received.empty(); });
    EXPECT_EQ(f.received, (std::vector<std::string>{"still"}));
}

TEST_F(WinsockTest, ClosedPeerPortIsReportedAsConnectionReset) {
    f.reply = false;
    // The port number is taken while peerB is still bound; closing it then leaves a port that was
    // valid a moment ago with no listener.
    int32_t gone = f.peerB.LocalPort();
    f.peerB.Close();
    f.Winsock1.SetRemoteHost("127.0.0.1");
    f.Winsock1.SetRemotePort(gone);
    f.Winsock1.SendData("anyone?");
    // The send itself succeeds. The refusal comes back later from the network stack and surfaces
    // through the Error event, so the loop has to be pumped for it.
    PumpUntil([&] { return !f.errors.empty(); });
    ASSERT_FALSE(f.errors.empty());
    EXPECT_EQ(f.errors[0], "10054 The connection is reset by remote side");
}

TEST_F(WinsockTest, CloseStopsDeliveryAndHostNameIsKnown) {
    f.Winsock1.Close();
    EXPECT_EQ(f.Winsock1.State(), sckClosed);
    f.peerA.SendData("lost");
    // Nothing is expected to arrive, so there is no condition to wait for; a fixed number of
    // rounds gives a wrong delivery its chance.
    for (int i = 0; i < 20; ++i) loop.DoEvents();
    EXPECT_TRUE(f.received.empty());
    EXPECT_FALSE(Winsock::LocalHostName().empty());
}

}  // namespace
