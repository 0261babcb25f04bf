// The panel program on an X display that goes away (the X server killed under it): it ends as
// Exit does, without the windows: the settings saved, temp.mdb removed, "Quit" logged. The
// program, the simulator stand-in and the X server run as processes of their own; every wait
// has a generous bound and none is a duration.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ipc/Ipc.h"
#include "tests/support/XSession.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using testsupport::Spawn;
using testsupport::WaitEnd;

class LostDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "skyrend-lostdisplay-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        root = templ;
        home = root / "home";
        fs::copy(fs::path(SKYREND_SOURCE_DIR) / "data", home, fs::copy_options::recursive);
        fs::create_directories(root / "run");
        fs::create_directories(root / "xdg");
        fs::permissions(root / "xdg", fs::perms::owner_all);
    }
    void TearDown() override {
        for (pid_t pid : {program, server, xserver})
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The X server on a display number of its own choosing; false when there is none.
    bool StartX() {
        display = testsupport::StartX("1280x1024x24", xserver);
        return !display.empty();
    }
    bool LoggedLine(const std::string& line) const {
        std::istringstream in(Read(home / "txt" / "log.txt"));
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            if (l == line) return true;
        }
        return false;
    }

    fs::path root, home;
    std::string display;
    pid_t program = -1, server = -1, xserver = -1;
};

TEST_F(LostDisplay, TheProgramEndsAsExitDoesWithoutTheWindows) {
    if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "no X server to lose";
    // A setting the start leaves out of the file, which only an exit's save writes back.
    std::string ini = Read(home / "Avionel.ini");
    const std::string lock = "LockControls=0";
    const size_t at = ini.find(lock);
    ASSERT_NE(at, std::string::npos);
    ini.erase(at, ini.find('\n', at) + 1 - at);
    std::ofstream(home / "Avionel.ini", std::ios::binary) << ini;
    ASSERT_EQ(Read(home / "Avionel.ini").find(lock), std::string::npos);

    ASSERT_TRUE(StartX());
    const std::string runtime = "SKYREND_RUNTIME_DIR=" + (root / "run").string();
    server = Spawn(
        {std::string(SKYREND_BIN_DIR) + "/simserver", "--scenario", "none", "--set", "0AEC=U8:2"},
        {runtime});
    ASSERT_GT(server, 0);
    ::setenv("SKYREND_RUNTIME_DIR", (root / "run").c_str(), 1);
    const auto serverUp = Clock::now() + std::chrono::seconds(30);
    ipc::HWND window = 0;
    while (!(window = ipc::FindWindow("UIPCMAIN")) && Clock::now() < serverUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::unsetenv("SKYREND_RUNTIME_DIR");
    ASSERT_NE(window, 0);
    ipc::ForgetWindow(window);

    // The X client libraries under Qt (xkbcommon's keymap reader) read their replies as the
    // sanitizer's strict string checks refuse; on X the program runs without those checks.
    program = Spawn({std::string(SKYREND_PROGRAM_DIR) + "/Skyrend_Single"},
                    {runtime, "SKYREND_HOME=" + home.string(), "DISPLAY=" + display,
                     "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + (root / "xdg").string(),
                     "ASAN_OPTIONS=detect_leaks=0:strict_string_checks=0"});
    ASSERT_GT(program, 0);
    const auto started = Clock::now() + std::chrono::seconds(180);
    while (!LoggedLine("ready start") && Clock::now() < started) {
        ASSERT_EQ(::waitpid(program, nullptr, WNOHANG), 0) << "the program ended at its start";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(LoggedLine("ready start")) << Read(home / "txt" / "log.txt");
    ASSERT_TRUE(fs::exists(home / "FMS" / "db" / "temp.mdb"));

    ::kill(xserver, SIGKILL);
    ::waitpid(xserver, nullptr, 0);
    xserver = -1;
    const int status = WaitEnd(program, std::chrono::seconds(120));
    ASSERT_NE(status, -1) << "the program did not end";
    program = -1;
    const std::string log = Read(home / "txt" / "log.txt");
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    EXPECT_TRUE(LoggedLine("The display went away: Exit")) << log;
    EXPECT_TRUE(LoggedLine("Quit")) << log;
    EXPECT_NE(Read(home / "Avionel.ini").find(lock), std::string::npos) << "the settings saved";
    EXPECT_FALSE(fs::exists(home / "FMS" / "db" / "temp.mdb"));
}

}  // namespace
