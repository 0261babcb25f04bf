/*
 * Answers questions about the machine and opens documents through the desktop, using Linux
 * facilities. Processor speed and host name are read afresh on each call, except that a host name
 * set by the program takes priority and is shared between threads under a mutex. Opening a
 * document turns it into a URL or an absolute native path, checks that a path exists, looks for
 * xdg-open along PATH and starts it detached. Failures come back as shell result codes.
 */
#include "platform/win32/System.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/win32/Path.h"

extern char** environ;

namespace win32 {

namespace {

// A local static is built on first use, so this works even when called while other globals are
// being initialized.
std::mutex& HostMutex() {
    static std::mutex m;
    return m;
}

// Use only with HostMutex held.
std::optional<std::string>& HostOverride() {
    static std::optional<std::string> name;
    return name;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // The casts matter: tolower is undefined for negative values, which a plain char above 127 can
    // be.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The program of that name along PATH, or "" (resolved here so that the child needs no search).
std::string FindInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        auto colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        // An empty element of PATH means the current directory, as in "/a::/b".
        if (dir.empty()) dir.assign(1, '.');
        std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        // Must come before the prefix is removed: npos + 1 is 0, so the last element would be
        // tried forever.
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}

// Starts a program that nobody waits for: an intermediate child starts it and ends at once, so
// the program is adopted by init and never lingers as a zombie of ours.
bool SpawnDetached(const std::string& program, const std::vector<std::string>& args) {
    // Built before the fork, because allocating memory in the child of a threaded process can
    // deadlock. The pointers refer to the caller's strings, which outlive the call.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t middle = ::fork();
    if (middle < 0) return false;
    if (middle == 0) {
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close_range(3, ~0U, 0);
            ::execve(program.c_str(), argv.data(), environ);
            ::_exit(127);
        }
        ::_exit(pid < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait, so it is repeated; otherwise the middle child would stay a
    // zombie.
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    // True means that the second fork worked. If the program itself cannot be executed, the
    // grandchild ends with 127, which is not seen here.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int ProcessorMHz() {
    {
        std::ifstream max("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
        long long khz = 0;
        // The kernel gives kHz: 3600000 becomes 3600.
        if (max >> khz && khz > 0) return static_cast<int>(khz / 1000);
    }
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line)) {
        if (!StartsWithNoCase(line, "cpu MHz")) continue;
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        char* end = nullptr;
        double mhz = std::strtod(line.c_str() + colon + 1, &end);
        // Rejects a line where strtod read no number, and keeps the value small enough for an int.
        if (end != line.c_str() + colon + 1 && mhz > 0 && mhz < 1e6)
            return static_cast<int>(std::lround(mhz));
    }
    return 0;
}

std::string HostName() {
    {
        std::lock_guard lock(HostMutex());
        if (HostOverride()) return *HostOverride();
    }
    char buf[256] = {};
    // One byte less is offered than the zeroed buffer holds, so a name that is cut still ends in a
    // NUL.
    if (::gethostname(buf, sizeof buf - 1) != 0) return "localhost";
    return buf;
}

// nullopt brings back the system's own name; an empty string counts as a name and is returned.
void SetHostName(std::optional<std::string> name) {
    std::lock_guard lock(HostMutex());
    HostOverride() = std::move(name);
}

int ShellExecute(const std::string& verb, const std::string& document) {
    // The length test turns the prefix match into a whole-word one: "Open" passes, "opened" does
    // not.
    if (!verb.empty() && !(verb.size() == 4 && StartsWithNoCase(verb, "open")))
        return kShellNoAssociation;
    std::string target;
    if (StartsWithNoCase(document, "http://") || StartsWithNoCase(document, "https://") ||
        StartsWithNoCase(document, "mailto:")) {
        target = document;
    } else {
        std::string_view name = document;
        if (StartsWithNoCase(name, "file:")) {
            name.remove_prefix(5);
            // "file:///C:\x", "file:///home/x": keep one leading separator of the path.
            while (name.size() > 1 && (name[0] == '/' || name[0] == '\\') &&
                   (name[1] == '/' || name[1] == '\\'))
                name.remove_prefix(1);
            if (name.size() > 2 && (name[0] == '/' || name[0] == '\\') && name[2] == ':')
                name.remove_prefix(1);
        }
        if (name.empty()) return kShellFileNotFound;
        target = Path::Native(name);
        if (target.empty()) return kShellFileNotFound;
        if (target[0] != '/') {
            char cwd[4096];
            if (!::getcwd(cwd, sizeof cwd)) return kShellFileNotFound;
            target = std::string(cwd) + "/" + target;
        }
        struct stat st;
        // Checked here because the detached start could not report a missing document.
        if (::stat(target.c_str(), &st) != 0) return kShellFileNotFound;
    }
    std::string opener = FindInPath("xdg-open");
    if (opener.empty()) return kShellNoAssociation;
    return SpawnDetached(opener, {target}) ? kShellOk : kShellNoAssociation;
}

}  // namespace win32
