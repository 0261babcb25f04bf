// cdu: the FMS and its CDU headless: presses the keys given and prints the screen.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "tools/cdu/CduSession.h"

namespace {

void Print(const cdutool::Session& session) {
    for (const std::string& row : session.ScreenUtf8()) std::printf("%s\n", row.c_str());
}

}  // namespace

// Returns 0 after --help or a finished run, 2 for a bad argument or key list, and 1 when an
// exception ends the session. An error raised by a key only becomes a message, so the status stays
// 0.
int main(int argc, char** argv) {
    std::string keys, folder;
    bool each = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(cdutool::kUsage, stdout);
            return 0;
        }
        if (a == "--each") {
            each = true;
        } else if (a == "--keys" && i + 1 < argc) {
            // Several --keys follow each other, so that a long sequence can be written over
            // lines.
            if (!keys.empty()) keys += ",";
            keys += argv[++i];
        } else if (a == "--folder" && i + 1 < argc) {
            folder = argv[++i];
        } else {
            // Also reached when --keys or --folder is the last argument, with no value after it.
            std::fprintf(stderr, "cdu: unknown argument %s\n%s", a.c_str(), cdutool::kUsage);
            return 2;
        }
    }
    if (folder.empty()) {
        const char* home = std::getenv("SKYREND_HOME");
        // An empty SKYREND_HOME counts as unset.
        folder = home && *home ? home : SKYREND_PROGRAM_DIR;
    }
    std::string error;
    // The whole list is parsed before the session exists, so a list that fails to parse ends the
    // run before the folder is copied.
    const auto parsed = cdutool::ParseKeys(keys, error);
    if (!parsed) {
        std::fprintf(stderr, "cdu: %s\n%s", error.c_str(), cdutool::kUsage);
        return 2;
    }
    try {
        cdutool::Session session(folder);
        // Messages() holds everything since the start; this counts those already written, so that
        // each call of the lambda prints just the new ones.
        size_t reported = 0;
        auto messages = [&] {
            for (; reported < session.Messages().size(); ++reported)
                std::fprintf(stderr, "cdu: %s\n", session.Messages()[reported].c_str());
        };
        messages();
        for (const cdutool::Key& key : *parsed) {
            session.Press(key);
            messages();
            if (each) {
                std::printf("> %s\n", key.name.c_str());
                Print(session);
            }
        }
        if (!each) Print(session);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cdu: %s\n", e.what());
        return 1;
    }
    return 0;
}
