/*
 * Holds the shell's program-wide values in a single replaceable object, with helpers that work on
 * them: the poll message, the FMC names and the status text. It also carries the way out of the
 * program, where the registered steps run first, then the hook, then the process exit.
 */
#include "shell/ShellGlobals.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vb/Strings.h"
#include "platform/win32/Path.h"
#include "platform/win32/System.h"
#include "shell/MainWindowPort.h"

namespace shell {

namespace {

std::unique_ptr<Globals>& Instance() {
    static std::unique_ptr<Globals> g = std::make_unique<Globals>();
    return g;
}

std::function<void(int)>& EndHook() {
    static std::function<void(int)> hook;
    return hook;
}

bool IsCommandLetter(const std::string& item) {
    return item == "A" || item == "E" || item == "P" || item == "T";
}

}  // namespace

Globals& G() {
    return *Instance();
}

void ResetGlobals() {
    // Destroys the old set, so a reference taken from G() before this call dangles afterwards.
    Instance() = std::make_unique<Globals>();
}

std::string PollPrefix() {
    int port = G().ClientPort;
    // Port 5007 gives 7. The sign is dropped first, as a negative remainder would give a character
    // below '0'.
    int digit = (port < 0 ? -port : port) % 10;
    std::string prefix(1, 'p');
    prefix += static_cast<char>('0' + digit);
    return prefix;
}

void AppendPollMessage(const std::string& tokens) {
    std::string& msg = G().PollMessage;
    msg += tokens;
    if (msg.size() <= kPollMessageLimit) return;
    // Keep the prefix and the newest tokens: drop items from the front until the rest fits,
    // then up to the next command letter so no token loses its head.
    const size_t prefixEnd = std::min<size_t>(2, msg.size());
    std::string prefix = msg.substr(0, prefixEnd);
    std::string body = msg.substr(prefixEnd);
    size_t pos = 0;
    // With a message of 2060 characters pos must reach at least 12. It moves only to just behind a
    // blank or to the end, so no item is cut in two.
    while (pos < body.size() && prefix.size() + body.size() - pos > kPollMessageLimit) {
        size_t blank = body.find(' ', pos);
        pos = blank == std::string::npos ? body.size() : blank + 1;
    }
    // The first item left may be a value whose command letter was just dropped; it is skipped too.
    // When no letter follows, only the prefix remains.
    while (pos < body.size()) {
        size_t blank = body.find(' ', pos);
        std::string item =
            body.substr(pos, blank == std::string::npos ? std::string::npos : blank - pos);
        if (IsCommandLetter(item)) break;
        pos = blank == std::string::npos ? body.size() : blank + 1;
    }
    msg = prefix + body.substr(pos);
}

bool IsValidHostName(const std::string& host) {
    if (host.empty() || host.size() > 253 || host[0] == '.' || host[0] == '-') return false;
    if (host.find("..") != std::string::npos) return false;
    for (char c : host) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::string OwnFmsShare() {
    const std::string host = win32::HostName();
    if (!IsValidHostName(host)) return win32::App::Path() + "\\FMS\\";
    return "\\\\" + host + "\\Avionel\\FMS\\";
}

void SetFMC(const std::string& host) {
    FmcLink& f = G().Fmc;
    f.FMC = host;
    const bool valid = IsValidHostName(host);
    f.FMCShare = valid ? "\\\\" + host + "\\Avionel\\FMS\\" : "";
    // Host "pc1" gives "ND_PC1". An invalid host empties both master names, while FMC keeps the
    // text as typed.
    f.FMCFile = valid ? "ND_" + vb::UCase(host) : "";
    f.NDFile = "ND_" + vb::UCase(win32::HostName());
}

void SetStatusText(int16_t panel, const std::string& text) {
    if (MainWindowPort* main = LoadedMainWindow()) main->Say(panel, text);
}

namespace {
std::vector<std::function<void()>>& EndSteps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}
}  // namespace

void AtProgramEnd(std::function<void()> step) {
    EndSteps().push_back(std::move(step));
}

void EndProgram(int code) {
    // The program's end runs no destructors: what would go with them goes here.
    for (const std::function<void()>& step : EndSteps()) step();
    if (EndHook())
        EndHook()(code);
    else
        UnsetHook("shell::SetEndProgramHook");
    std::exit(code);
}

void SetEndProgramHook(std::function<void(int)> hook) {
    EndHook() = std::move(hook);
}

void UnsetHook(const char* name) {
#ifdef SKYREND_STRICT_HOOKS
    std::fprintf(stderr, "%s: used while unset; the program's wiring leaves it out\n", name);
    std::fflush(stderr);
    std::abort();
#else
    (void)name;
#endif
}

void ThrowProgramEnded(int code) {
    throw ProgramEnded{code};
}

void EndProgramThrows() {
    SetEndProgramHook(&ThrowProgramEnded);
}

}  // namespace shell
