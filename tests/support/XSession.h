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

#include <chrono>
#include <cstdio>
#include <filesystem>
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
        // The manager is up once it names itself on the root window.
        for (int i = 0; i < 500; ++i) {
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

}  // namespace testsupport
