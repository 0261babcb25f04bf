/*
 * Carries exit signals from the handler to the message loop through a non-blocking pipe.
 * OnExitSignal writes one byte, the loop sees the read end become ready, and Drain empties the
 * pipe and calls onExit once. The handler touches only writeEnd; everything else sits in State(),
 * where a readEnd of -1 means not installed.
 */
#include "platform/win32/ExitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <memory>

#include "platform/win32/MessageLoop.h"

namespace win32 {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Written by the handler, read by the watch; -1 while nothing is installed.
volatile sig_atomic_t writeEnd = -1;

struct Installed {
    int readEnd = -1;
    MessageLoop* loop = nullptr;
    std::shared_ptr<std::function<void(int)>> onExit;
    struct sigaction previous[std::size(kSignals)] {};
};

Installed& State() {
    static Installed s;
    return s;
}

extern "C" void OnExitSignal(int signal) {
    // The interrupted code may be about to check errno, which write can change.
    const int saved = errno;
    const int fd = writeEnd;
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        // A full pipe already holds a request: this one may be dropped.
        [[maybe_unused]] ssize_t n = ::write(fd, &byte, 1);
    }
    errno = saved;
}

void Drain() {
    Installed& s = State();
    unsigned char buffer[64];
    int last = 0;
    for (;;) {
        const ssize_t n = ::read(s.readEnd, buffer, sizeof buffer);
        if (n > 0) {
            // The newest byte wins: SIGHUP (1) followed by SIGTERM (15) reports 15.
            last = buffer[n - 1];
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // An empty pipe ends the loop with EAGAIN; a blocking read end would hang here.
        break;
    }
    // One exit however many signals came meanwhile.
    if (last != 0 && s.onExit) {
        // This copy keeps the function alive if it calls ReleaseExitSignals, which drops the one
        // in State().
        auto onExit = s.onExit;
        (*onExit)(last);
    }
}

}  // namespace

void TakeExitSignals(std::function<void(int signal)> onExit) {
    Installed& s = State();
    // Only the callback changes. Installing the handlers again would save our own as the previous
    // ones.
    if (s.readEnd >= 0) {
        *s.onExit = std::move(onExit);
        return;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    s.readEnd = fds[0];
    writeEnd = fds[1];
    s.onExit = std::make_shared<std::function<void(int)>>(std::move(onExit));
    s.loop = &Loop();
    s.loop->WatchFd(s.readEnd, Drain);
    struct sigaction action {};
    action.sa_handler = OnExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // The handlers go in last, when the pipe and its watch are ready for a signal.
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &s.previous[i]);
}

void ReleaseExitSignals() {
    Installed& s = State();
    if (s.readEnd < 0) return;
    // The reverse order: handlers first, then writeEnd is cleared before its descriptor is closed,
    // as the system may hand the same number out again.
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &s.previous[i], nullptr);
    const int fd = writeEnd;
    writeEnd = -1;
    ::close(fd);
    s.loop->UnwatchFd(s.readEnd);
    ::close(s.readEnd);
    s = Installed{};
}

const char* ExitSignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        case SIGINT:
            return "SIGINT";
        default:
            return "a signal";
    }
}

}  // namespace win32
