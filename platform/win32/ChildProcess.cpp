/*
 * Starts a program with posix_spawn and follows it until it has ended. A command line is first cut
 * into arguments, and the argument list is then spawned directly. pid_ above zero means a child
 * not yet collected; Reap alone clears it and records the exit status, so IsRunning, End and the
 * destructor all go through Reap.
 */
#include "platform/win32/ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/win32/Path.h"

extern char** environ;

namespace win32 {

ChildProcess::~ChildProcess() {
    if (pid_ > 0) Reap(false);
}

// inWord is kept apart from cur so that a pair of quotes with nothing between them still yields an
// empty argument. A quote left open takes the rest of the line, blanks included, into the last
// argument.
std::vector<std::string> ChildProcess::SplitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    std::string cur;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\\') {
            // Backslashes are literal unless a run of them stands before a quote.
            std::size_t n = 0;
            while (i + n < line.size() && line[i + n] == '\\') ++n;
            if (i + n < line.size() && line[i + n] == '"') {
                // Each pair of backslashes before a quote gives one. Three and a quote give one
                // backslash and a literal quote, and i ends on that quote; two give one backslash,
                // and i ends on the last of them, so the next round sees the quote as a grouping
                // one.
                cur.append(n / 2, '\\');
                if (n % 2 == 1) {
                    cur += '"';
                    i += n;
                } else {
                    i += n - 1;
                }
            } else {
                cur.append(n, '\\');
                i += n - 1;
            }
            inWord = true;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) args.push_back(std::move(cur));
            // The string was moved from, so it is cleared to start the next argument from a known
            // state.
            cur.clear();
            inWord = false;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (inWord) args.push_back(std::move(cur));
    return args;
}

bool ChildProcess::Start(const std::string& commandLine) {
    return Start(SplitCommandLine(commandLine));
}

bool ChildProcess::Start(const std::vector<std::string>& args) {
    // IsRunning collects a child that has ended meanwhile, so the same object can start another.
    if (args.empty() || args[0].empty() || IsRunning()) return false;
    std::string program = args[0];
    if (program.find('\\') != std::string::npos) program = Path::Native(program);
    if (program.empty()) return false;
    std::vector<char*> argv;
    argv.push_back(program.data());
    // posix_spawn wants char* but leaves the strings unchanged; args keeps them alive during the
    // call.
    for (std::size_t i = 1; i < args.size(); ++i) argv.push_back(const_cast<char*>(args[i].data()));
    argv.push_back(nullptr);
    // The child gets none of our descriptors (sockets, shared memory, files) and starts with
    // no blocked signals and the default handling of the ones we may have changed.
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    ::posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // Ignored signals stay ignored across exec, so they must be reset here by name.
    for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGCHLD, SIGHUP}) sigaddset(&defaults, sig);
    ::posix_spawnattr_setsigmask(&attr, &none);
    ::posix_spawnattr_setsigdefault(&attr, &defaults);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    int rc = program.find('/') == std::string::npos
                 ? ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ)
                 : ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    ::posix_spawnattr_destroy(&attr);
    ::posix_spawn_file_actions_destroy(&actions);
    // The spawn calls return the error number itself. On failure the earlier child's exit code is
    // kept.
    if (rc != 0) return false;
    pid_ = pid;
    exitCode_ = -1;
    return true;
}

// With WNOHANG, waitpid returns 0 for a child still running, and nothing changes. A child killed
// by signal 9 gets exit code 137.
void ChildProcess::Reap(bool block) {
    if (pid_ <= 0) return;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) {
        exitCode_ = WIFEXITED(status)     ? WEXITSTATUS(status)
                    : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                          : -1;
        // Once collected, the number may be given to another process, so it must not be kept for
        // End to signal.
        pid_ = -1;
    } else if (r < 0) {
        pid_ = -1;  // not our child any more (reaped elsewhere)
    }
}

bool ChildProcess::IsRunning() {
    Reap(false);
    return pid_ > 0;
}

// The pid stays valid for kill as long as the child is uncollected, even if it has just ended. The
// wait polls every 5 ms; with graceMs 0, SIGKILL follows SIGTERM at once.
bool ChildProcess::End(int graceMs) {
    if (!IsRunning()) return true;
    ::kill(pid_, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (std::chrono::steady_clock::now() < deadline) {
        Reap(false);
        if (pid_ <= 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid_, SIGKILL);
    // SIGKILL can't be caught or ignored, so this wait may block.
    Reap(true);
    return pid_ <= 0;
}

}  // namespace win32
