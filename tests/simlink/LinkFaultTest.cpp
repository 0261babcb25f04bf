// The simulator link against the server program when that program is killed, restarted,
// stopped, or refuses the connection: what the user is shown, and that the link either carries
// on or ends the program cleanly, never with a half-read frame.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "SimLinkFixture.h"
#include "platform/ipc/Ipc.h"
#include "simlink/FlightDataGlobals.h"

extern char** environ;

namespace {

// The server program in the test's run-time folder, still aircraft with two engines.
class ServerProcess {
  public:
    explicit ServerProcess(const std::string& runtimeDir) : dir_(runtimeDir) {}
    ~ServerProcess() { Kill(); }

    bool Start() {
        std::string exe = std::string(SKYREND_BIN_DIR) + "/simserver";
        std::vector<std::string> args = {exe, "--scenario", "none", "--set", "0AEC=U8:2"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return false;
        // Up once its socket answers.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (ipc::HWND w = ipc::FindWindow("UIPCMAIN")) {
                ipc::ForgetWindow(w);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // SIGKILL: the socket file stays behind, nobody listens on it.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGCONT);
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // A stop signal takes effect when the server is next scheduled: wait until it has, or the
    // server may still answer the request sent right after.
    void Stop() {
        ::kill(pid_, SIGSTOP);
        int status = 0;
        ::waitpid(pid_, &status, WUNTRACED);
    }
    void Continue() { ::kill(pid_, SIGCONT); }

  private:
    std::string dir_;
    pid_t pid_ = -1;
};

class LinkFault : public SimLinkTest {
  protected:
    // Starts the link as the program does and runs its first ticks; from then on a batch
    // gives up after three short sends.
    void StartLink() {
        ASSERT_TRUE(server.Start());
        ASSERT_NO_THROW(StartAndSettle());
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(linktest::Tick(loop_));
        ASSERT_FALSE(FlightData().SimDataFrame.empty());
        ASSERT_EQ(ends_, 0);
        simlink::Link().Timing = QuickGiveUp();
        simlink::Link().Timing.sends = 3;
    }
    // One tick of the data clock and its answer; true when it ended the program.
    bool TickEnds() {
        try {
            EXPECT_TRUE(linktest::Tick(loop_));
        } catch (const simlink::ProgramEnded&) {
            return true;
        }
        return false;
    }
    bool StatusShown(const std::string& text) const {
        for (const auto& [panel, s] : status_)
            if (panel == 1 && s == text) return true;
        return false;
    }
    ServerProcess server{dir_};
};

TEST_F(LinkFault, AKilledServerEndsTheProgramWithTheProcessError) {
    StartLink();
    const std::string frame = FlightData().SimDataFrame;
    server.Kill();
    EXPECT_TRUE(TickEnds());
    EXPECT_EQ(ends_, 1);
    EXPECT_TRUE(Logged("FSUIPC Process error: " + simlink::Link().IpcErrorText(FSUIPC_ERR_SENDMSG)));
    // The last whole frame stays what the panel read; nothing half-decoded replaces it.
    EXPECT_EQ(FlightData().SimDataFrame, frame);
    // The clock is stopped: no further tick runs against the dead link.
    EXPECT_FALSE(TickEnds());
    EXPECT_EQ(ends_, 1);
}

TEST_F(LinkFault, AServerRestartedBetweenTwoTicksIsPickedUpAgain) {
    StartLink();
    server.Kill();
    ASSERT_TRUE(server.Start());
    for (int i = 0; i < 5; ++i) ASSERT_FALSE(TickEnds());
    EXPECT_EQ(ends_, 0);
    EXPECT_FALSE(Logged("FSUIPC Process error: " + simlink::Link().IpcErrorText(FSUIPC_ERR_SENDMSG)));
    EXPECT_FALSE(FlightData().SimDataFrame.empty());
}

TEST_F(LinkFault, AStoppedServerTimesOutAndEndsTheProgram) {
    StartLink();
    server.Stop();
    EXPECT_TRUE(TickEnds());
    server.Continue();
    EXPECT_EQ(ends_, 1);
    EXPECT_TRUE(Logged("FSUIPC Process error: " + simlink::Link().IpcErrorText(FSUIPC_ERR_TIMEOUT)));
}

// A simulator that crashes and comes back while the link still tries is taken up: the sends
// after a failed one keep their slots, so it has the time a stopped one has to come back.
TEST_F(LinkFault, AServerBackWithinTheRetriesIsTakenUp) {
    StartLink();
    simlink::Link().Timing.sendTimeoutMs = 500;
    simlink::Link().Timing.sends = 10;
    const std::string frame = FlightData().SimDataFrame;
    server.Kill();
    loop_.Advance(modSkyrend::kDataClockMs);
    ASSERT_TRUE(simlink::Link().ExchangeInFlight());
    // The first send failed at once, and the user was told.
    while (!StatusShown("FSUIPC does not answer: no new flight data")) {
        ASSERT_TRUE(loop_.WaitForPosted(linktest::kAnswerLimitMs));
        loop_.DoEvents();
    }
    ASSERT_TRUE(simlink::Link().ExchangeInFlight()) << "the link still tries";
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(linktest::AwaitExchange(loop_));
    EXPECT_EQ(ends_, 0);
    EXPECT_TRUE(StatusShown("FSUIPC answers again"));
    EXPECT_TRUE(Logged("FSUIPC answers again"));
    // The error panel's text is taken back with it.
    EXPECT_NE(std::find(cleared_.begin(), cleared_.end(),
                        std::pair<int16_t, std::string>(2, simlink::kNoFlightDataError)),
              cleared_.end());
    EXPECT_TRUE(ui_.History().empty());
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(TickEnds());
    EXPECT_FALSE(FlightData().SimDataFrame.empty());
}

TEST_F(LinkFault, ARefusedConnectionAtTheStartShowsTheInitialisationError) {
    // Once with nothing there, once with the socket a killed server left behind.
    for (bool leftover : {false, true}) {
        SCOPED_TRACE(leftover ? "socket left behind" : "no server");
        simlink::ResetLink();
        ui_.Clear();
        if (leftover) {
            ASSERT_TRUE(server.Start());
            server.Kill();
            struct stat st {};
            ASSERT_EQ(::lstat(ipc::WindowPath("UIPCMAIN").c_str(), &st), 0);
        }
        int ends = ends_;
        EXPECT_THROW(StartAndSettle(), simlink::ProgramEnded);
        EXPECT_EQ(ends_, ends + 1);
        ASSERT_EQ(ui_.History().size(), 1u);
        EXPECT_EQ(ui_.Last().title, "Initialization error");
        EXPECT_EQ(ui_.Last().text,
                  "FSUIPC Connection failed: Cannot link to FSUIPC; Start your sim first! Is "
                  "FSUIPC present, wrong version?\r\n" +
                      simlink::EndsNow("FSUIPC"));
        EXPECT_TRUE(Logged("fsuipc fail"));
    }
}

}  // namespace
