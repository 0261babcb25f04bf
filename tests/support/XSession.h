#pragma once
// Processes of a test's own: an X server (Xvfb) on a display number of its own choosing, a window
// manager on it, and child programs with extra environment entries. Every wait has a generous
// bound and none is a duration; what a test starts it ends, by its process id.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

// A child process with extra environment entries (before the inherited ones): its standard
// output and error into the file `output`, or without one its output to /dev/null and its errors
// where the test's go.
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& output = {}) {
    std::vector<std::string> vars(env);
    for (char** e = environ; *e; ++e) vars.emplace_back(*e);
    std::vector<char*> argv, envp;
    std::vector<std::string> a(args);
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : vars) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits (bounded) for the child's end; its wait status, or -1 when it did not end.
inline int WaitEnd(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        if (std::chrono::steady_clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

inline void EndProcess(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// What a command prints (its standard output), or empty when it cannot run.
inline std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

// The client windows from the bottom up, as the window manager stacks them, and a window's place
// among them (-1 when it is not there).
inline std::vector<unsigned long> Stacking() {
    const std::string out = Output("/usr/bin/xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null");
    std::vector<unsigned long> ids;
    static const std::regex hex("0x[0-9a-fA-F]+");
    for (std::sregex_iterator it(out.begin(), out.end(), hex), end; it != end; ++it)
        ids.push_back(std::stoul(it->str(), nullptr, 16));
    return ids;
}
inline int StackLevel(unsigned long window) {
    const std::vector<unsigned long> s = Stacking();
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == window) return static_cast<int>(i);
    return -1;
}

// Xvfb with one screen of this size ("1366x768x24"); the display (":N") or empty, and its pid.
inline std::string StartX(const std::string& screen, pid_t& server) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", fd,  "-nolisten",
                                     "tcp",           "-screen",    "0", screen};
    std::vector<char*> argv;
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&server, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return {};
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 60000) > 0) {
        char c;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(fds[0]);
    return number.empty() ? std::string() : ":" + number;
}

// An X display with a window manager (openbox) that manages its windows as a desktop's does:
// frames, click to raise, owned (transient) windows kept over their owners.
class ManagedDisplay {
  public:
    static bool Available(std::string& why) {
        for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/openbox", "/usr/bin/xprop",
                                 "/usr/bin/xdotool"})
            if (!std::filesystem::exists(tool)) {
                why = std::string("no ") + tool;
                return false;
            }
        return true;
    }
    // False when the server or the window manager did not come up.
    bool Start(const std::string& screen, const std::filesystem::path& home) {
        display_ = StartX(screen, server_);
        if (display_.empty()) return false;
        manager_ = Spawn({"/usr/bin/openbox"}, {"DISPLAY=" + display_, "HOME=" + home.string()});
        // The manager is up once it names itself on the root window; on a loaded machine that
        // can take longer than ten seconds.
        for (int i = 0; i < 3000; ++i) {
            if (Root("_NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    ~ManagedDisplay() {
        EndProcess(manager_);
        EndProcess(server_);
    }
    const std::string& Display() const { return display_; }
    // A property of the root window as xprop prints it.
    std::string Root(const std::string& property) const {
        return Output("DISPLAY=" + display_ + " /usr/bin/xprop -root " + property + " 2>/dev/null");
    }

  private:
    std::string display_;
    pid_t server_ = -1, manager_ = -1;
};

// Runs the cases of this test program that the filter names again, in a process of their own
// on an X display with a window manager (1366 x 768), SKYREND_MANAGED_DISPLAY set: whether the
// run ended well, and what it printed.
struct ManagedRun {
    bool ended = false;
    std::string output;
};
inline ManagedRun RunManaged(const std::string& filter) {
    namespace fs = std::filesystem;
    const fs::path home =
        fs::temp_directory_path() / ("skyrend-managed-" + std::to_string(::getpid()));
    fs::create_directories(home);
    ManagedRun result;
    {
        ManagedDisplay x;
        if (!x.Start("1366x768x24", home)) return {false, "no X server or window manager"};
        const fs::path log = home / "run.txt";
        pid_t run = Spawn({fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + filter},
                          // The X client libraries under Qt (xkbcommon's keymap reader) read their
                          // replies as the sanitizer's strict string checks refuse; on X the run
                          // goes without those checks.
                          {"DISPLAY=" + x.Display(), "QT_QPA_PLATFORM=xcb",
                           "SKYREND_MANAGED_DISPLAY=1", "HOME=" + home.string(),
                           "ASAN_OPTIONS=detect_leaks=0:strict_string_checks=0"},
                          log.string());
        if (run <= 0) return {false, "the run could not start"};
        const int status = WaitEnd(run, std::chrono::seconds(120));
        if (status == -1) EndProcess(run);
        std::FILE* in = std::fopen(log.c_str(), "rb");
        if (in) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
                result.output.append(buffer, n);
            std::fclose(in);
        }
        result.ended = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::error_code ec;
    fs::remove_all(home, ec);
    return result;
}

// The cases the filter names, run so, pass (`cases` of them); the calling test is skipped, saying
// why, where no such display can be had. A run that fails is made once more on a fresh display,
// and the second run's outcome counts: on a loaded machine an X server or its window manager
// now and then never comes up (1 of 36 loaded runs), while every fault these cases were written
// for fails both runs. The first run's output is kept in the log.
inline void ExpectToPassUnderAWindowManager(const std::string& filter, int cases) {
    std::string why;
    if (!ManagedDisplay::Available(why)) GTEST_SKIP() << why;
    const auto passed = [&](const ManagedRun& r) {
        return r.ended &&
               r.output.find("[  PASSED  ] " + std::to_string(cases) + " test") != std::string::npos;
    };
    ManagedRun run = RunManaged(filter);
    if (!passed(run)) {
        std::fprintf(stderr, "first run under the window manager failed; once more:\n%s\n",
                     run.output.c_str());
        run = RunManaged(filter);
    }
    EXPECT_TRUE(run.ended) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] " + std::to_string(cases) + " test"),
              std::string::npos)
        << run.output;
}

}  // namespace testsupport
