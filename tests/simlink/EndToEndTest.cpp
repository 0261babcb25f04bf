// The server and the frame dump as separate programs on a private run-time folder: the link
// found, opened and ticking exactly as the panel program runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Two programs are started as children, a server and a frame dump, and the dump's lines are
// checked for each kind of link. Spawn gives both the same fresh folder through
// SKYREND_RUNTIME_DIR, which is how they meet without touching a server already running. The test
// waits for the server's socket, starts the dump, drains its pipe and then reaps it. Only
// afterwards is the server told to stop and the folder removed. POSIX leaves the declaration of
// environ to the program.
extern char** environ;

namespace {

struct Child {
    pid_t pid = -1;
    int out = -1;  // its standard output, when captured
};

// Starts a program with the run-time folder set; stdout captured when asked.
Child Spawn(const std::vector<std::string>& args, const std::string& runtimeDir, bool capture) {
    // An inherited SKYREND_RUNTIME_DIR is dropped, not just followed by a second entry, because a
    // lookup commonly returns the first match and the child would then use the outer folder.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("SKYREND_RUNTIME_DIR=", 0) != 0) env.emplace_back(*e);
    env.push_back("SKYREND_RUNTIME_DIR=" + runtimeDir);
    // These pointers lead into the strings of env and a, so they are gathered only once each
    // vector has stopped growing, and both must live until posix_spawn returns.
    std::vector<char*> envp, argv;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> a = args;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);

    Child c;
    int fds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (capture) {
        if (::pipe(fds) != 0) return c;
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    // posix_spawn does not search PATH, so args[0] has to be a path to the program. It returns an
    // error number, which becomes pid -1 here.
    if (posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copy of the write end, or the pipe would never report end of
    // file after the child exits and ReadUntilClosed would run to its limit.
    if (capture) {
        ::close(fds[1]);
        c.out = fds[0];
    }
    return c;
}

// Everything the child writes until it closes its output or the time is up.
std::string ReadUntilClosed(int fd, std::chrono::milliseconds limit) {
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The time left is worked out anew for each poll, so a child that keeps writing cannot
        // stretch the limit: 12 s into a 30 s limit, poll waits 18 s at most.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buf[4096];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    return text;
}

// The exit status, or -1 after killing a child that did not end within the limit.
int Reap(pid_t pid, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // waitpid has no time-out of its own, hence the polling. A child ended by a signal gives 128
    // plus its number, so SIGTERM (15) reads as 143 and cannot pass for a clean exit 0.
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(EndToEndTest, FrameDumpAgainstTheServerProgram) {
    struct Case {
        const char* name;
        std::vector<std::string> serverArgs;
        std::vector<std::string> dumpArgs;
    };
    const std::string bin = SKYREND_BIN_DIR;
    const std::string setFile = std::string(SKYREND_FIXTURES) + "/twin.set";
    const Case cases[] = {
        {"FS", {"--scenario", "none", "--set-file", setFile}, {}},
        {"X-Plane", {"--xplane", "--scenario", "none", "--set", "0AEC=U8:2"}, {"--xplane"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // mkdtemp writes the final name over the six X in this string, so dir names the real
        // folder afterwards.
        std::string dir = (std::filesystem::temp_directory_path() / "simlink-e2e-XXXXXX").string();
        ASSERT_NE(::mkdtemp(dir.data()), nullptr);

        std::vector<std::string> serverArgs{bin + "/simserver"};
        serverArgs.insert(serverArgs.end(), c.serverArgs.begin(), c.serverArgs.end());
        Child server = Spawn(serverArgs, dir, false);
        ASSERT_GT(server.pid, 0);
        // The module is up once its socket is there.
        struct stat st {};
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (::stat((dir + "/UIPCMAIN").c_str(), &st) != 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));

        std::vector<std::string> dumpArgs{bin + "/framedump", "--count", "3"};
        dumpArgs.insert(dumpArgs.end(), c.dumpArgs.begin(), c.dumpArgs.end());
        Child dump = Spawn(dumpArgs, dir, true);
        ASSERT_GT(dump.pid, 0);
        // The pipe is drained before the child is reaped: a child blocked on a full pipe would
        // never exit.
        std::string out = ReadUntilClosed(dump.out, std::chrono::seconds(30));
        ::close(dump.out);
        int dumpStatus = Reap(dump.pid, std::chrono::seconds(5));
        ::kill(server.pid, SIGTERM);
        int serverStatus = Reap(server.pid, std::chrono::seconds(5));
        std::filesystem::remove_all(dir);

        EXPECT_EQ(dumpStatus, 0);
        EXPECT_EQ(serverStatus, 0);
        auto lines = Lines(out);
        ASSERT_EQ(lines.size(), 3u) << out;
        for (const auto& line : lines) {
            EXPECT_EQ(line.rfind("Data 2 ", 0), 0u) << line;
            // On a line shorter than four characters, size() - 4 would wrap round and substr would
            // throw.
            ASSERT_GE(line.size(), 4u);
            EXPECT_EQ(line.substr(line.size() - 4), "end ") << line;
        }
    }
}

}  // namespace
