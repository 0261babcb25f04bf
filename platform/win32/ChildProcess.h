#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// A program we start and may end again: only the process we started is ever signalled.
class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();  // reaps an ended child; a running one keeps running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Splits a command line as Windows does (blanks separate, double quotes group, "\"" is a
    // quote) and starts the program without a shell (a name without "/" is looked up in PATH;
    // one with "\" goes through win32::Path). False when it cannot start or one is running.
    bool Start(const std::string& commandLine);
    bool Start(const std::vector<std::string>& argv);
    bool IsRunning();
    // Asks the child to end (SIGTERM), waits up to graceMs for it, then kills it. True when it
    // has ended.
    bool End(int graceMs = 2000);
    pid_t Pid() const { return pid_; }
    // The exit status of an ended child (-1 while running or never started; 128 + signal when
    // killed by one).
    int ExitCode() const { return exitCode_; }

    static std::vector<std::string> SplitCommandLine(std::string_view commandLine);

  private:
    void Reap(bool block);

    pid_t pid_ = -1;
    int exitCode_ = -1;
};

}  // namespace win32
