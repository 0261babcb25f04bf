// perfcalc: the performance figures of a trip file, headless.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/perfcalc/PerfCalcRun.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help is looked for among all the arguments before any parsing, so --help beside a bad option
    // still prints the usage to stdout and exits 0.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(perfcalc::kUsage, stdout);
            return 0;
        }
    std::string error;
    perfcalc::Options options = perfcalc::ParseArgs(args, error);
    // Exit status 2 means a bad command line, 1 a calculation that raised an exception.
    if (!error.empty()) {
        std::fprintf(stderr, "perfcalc: %s\n%s", error.c_str(), perfcalc::kUsage);
        return 2;
    }
    try {
        std::fputs(perfcalc::Run(options).c_str(), stdout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "perfcalc: %s\n", e.what());
        return 1;
    }
    return 0;
}
