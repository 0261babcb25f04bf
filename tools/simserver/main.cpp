// simserver: the simulator side of the link for development and tests. Serves the FS or the
// X-Plane offset space under the module window class until interrupted.
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "tools/simserver/SimServer.h"

// SIMSERVER_HAS_SCRIPT: set by the build when the scripted flight is part of it.

namespace {

// The handler does nothing but store to this flag, because little else is permitted inside a
// signal handler; the wait loop at the end of main polls it and does the actual shutdown.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) {
    stopRequested = 1;
}

// The stream is a parameter so that requested help goes to standard output with exit code 0, while
// a usage error prints the same text to standard error.
void Usage(std::ostream& out) {
    out << "usage: simserver [options]\n"
           "  --xplane              serve the X-Plane offset space (default: FS)\n"
           "  --sim-code N          simulator code reported at 0x3308 (default 8)\n"
           "  --version HEX         module version word at 0x3304 (default 49740005)\n"
           "  --class NAME          window class: UIPCMAIN (default) or FS98MAIN\n"
           "  --scenario NAME       scripted (default) or none (a still aircraft, every\n"
           "                        offset zero except those set)\n"
           "  --start-at SECONDS    start the scripted flight that many seconds in\n"
           "  --not-ready N         the busy byte at 0x3364 stays set for N polls (-1: always)\n"
           "  --delay MS            answer every message MS milliseconds late (0 to 60000)\n"
           "  --set OFFSET=TYPE:VALUE\n"
           "                        hold an offset (hex) at a value over the scenario; TYPE is\n"
           "                        U8 S8 U16 S16 U32 S32 U64 S64 FLT32 FLT64 or STR:N:TEXT\n"
           "  --set-file FILE       one such assignment per line\n"
           "The run-time folder is $SKYREND_RUNTIME_DIR, else $XDG_RUNTIME_DIR/skyrend.\n";
}

// Accepts s only if the whole string is one number within lo..hi, both ends included; out is left
// untouched on failure. errno is cleared first because strtoll sets it on overflow but never
// resets it. end == s catches an empty string or one without digits, and *end catches trailing
// text: "12x" stops at the x and is refused.
bool ParseInt(const char* s, long long lo, long long hi, long long& out, int base = 10) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s, &end, base);
    if (errno != 0 || end == s || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

// Parses all options first, then builds the scenario and the server from the finished set, and
// serves until a signal arrives. Exit codes are 0 for help or a normal stop, 1 when the server
// cannot start and 2 for a bad command line.
int main(int argc, char** argv) {
    simserver::ServerOptions options;
    std::string scenario = "scripted";
    std::vector<simserver::Assignment> sets;
    auto bad = [](const std::string& why) {
        std::cerr << "simserver: " << why << "\n";
        Usage(std::cerr);
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and advances i, so the loop does not read
        // it again as an option. Returns null when nothing follows, which callers must test before
        // use. A following option is consumed too: "--class --xplane" tries "--xplane" as the
        // class name and is refused.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            Usage(std::cout);
            return 0;
        } else if (a == "--xplane") {
            options.kind = simserver::SimKind::XPlane;
        } else if (a == "--sim-code") {
            const char* v = value("--sim-code");
            if (!v || !ParseInt(v, 0, 0xFFFF, n)) return bad("--sim-code needs 0 to 65535");
            options.simCode = static_cast<uint16_t>(n);
        } else if (a == "--version") {
            const char* v = value("--version");
            std::string s = v ? v : "";
            // The prefix is dropped before the empty check, so a bare "0x" is refused like a
            // missing value.
            if (s.rfind("0x", 0) == 0 || s.rfind("0X", 0) == 0) s = s.substr(2);
            if (s.empty() || !ParseInt(s.c_str(), 0, 0xFFFFFFFFll, n, 16))
                return bad("--version needs a hex word");
            options.version = static_cast<uint32_t>(n);
        } else if (a == "--class") {
            const char* v = value("--class");
            if (!v || (std::strcmp(v, "UIPCMAIN") != 0 && std::strcmp(v, "FS98MAIN") != 0))
                return bad("--class needs UIPCMAIN or FS98MAIN");
            options.windowClass = v;
        } else if (a == "--scenario") {
            const char* v = value("--scenario");
            if (!v || (std::strcmp(v, "scripted") != 0 && std::strcmp(v, "none") != 0))
                return bad("--scenario needs scripted or none");
            scenario = v;
        } else if (a == "--start-at") {
            const char* v = value("--start-at");
            char* end = nullptr;
            const double seconds = v ? std::strtod(v, &end) : -1;
            // !v is tested first since end stays null without a value. The range is written as a
            // negated conjunction so that "nan", which strtod accepts, fails as well.
            if (!v || end == v || *end != '\0' || !(seconds >= 0 && seconds <= 1e7))
                return bad("--start-at needs seconds from 0 to 10000000");
            options.startAtSeconds = seconds;
        } else if (a == "--not-ready") {
            const char* v = value("--not-ready");
            // The lower bound is -1 rather than 0 because -1 means the busy byte never clears.
            if (!v || !ParseInt(v, -1, 1000000000, n)) return bad("--not-ready needs a count");
            options.notReadyPolls = static_cast<int32_t>(n);
        } else if (a == "--delay") {
            const char* v = value("--delay");
            if (!v || !ParseInt(v, 0, 60000, n)) return bad("--delay needs 0 to 60000 ms");
            options.answerDelayMs = static_cast<uint32_t>(n);
        } else if (a == "--set") {
            const char* v = value("--set");
            if (!v) return bad("--set needs OFFSET=TYPE:VALUE");
            std::string why;
            auto s = simserver::ParseAssignment(v, &why);
            if (!s) return bad("--set " + std::string(v) + ": " + why);
            // Assignments are collected here because the server is not constructed until every
            // option is known. Those from --set and --set-file share one list in command-line
            // order.
            sets.push_back(*s);
        } else if (a == "--set-file") {
            const char* v = value("--set-file");
            if (!v) return bad("--set-file needs a file");
            std::string why;
            auto s = simserver::ParseAssignmentFile(v, &why);
            if (!s) return bad(why);
            sets.insert(sets.end(), s->begin(), s->end());
        } else {
            return bad("unknown option " + a);
        }
    }

    // Stays null for --scenario none, and in a build without the scripted flight.
    std::unique_ptr<simserver::FlightScript> script;
#if SIMSERVER_HAS_SCRIPT
    if (scenario == "scripted") {
        std::string warning;
        // Runs after the option loop, so --xplane counts wherever it stood on the command line. A
        // warning is only printed; the run goes on.
        script = simserver::MakeScriptedFlight(options.kind, &warning);
        if (!warning.empty())
            std::cerr << "simserver: the radios receive no station of what cannot be read: "
                      << warning << " (the program folder is $SKYREND_HOME)\n";
    }
#else
    if (scenario == "scripted")
        std::cerr << "simserver: no scripted flight in this build, serving a still aircraft\n";
#endif
    simserver::SimServer server(options, std::move(script));
    // Applied before Start, so the held values are in place before serving begins.
    for (const auto& s : sets) server.Set(s);

    // Installed before Start, so an interrupt during start-up only sets the flag; the wait loop
    // then ends at once and Stop still runs.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // By default, writing to a pipe or socket whose reader has gone would kill the process;
    // ignored, the write fails with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
    std::string why;
    if (!server.Start(&why)) {
        std::cerr << "simserver: " << why << "\n";
        return 1;
    }
    // Printed only after Start succeeds, and std::endl flushes it, so a script reading the output
    // through a pipe can wait for this line.
    std::cout << "simserver: serving "
              << (options.kind == simserver::SimKind::XPlane ? "X-Plane" : "FS") << " on "
              << server.WindowPath() << std::endl;
    while (!stopRequested) ::usleep(50 * 1000);
    server.Stop();
    return 0;
}
