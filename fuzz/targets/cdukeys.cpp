// CDU key sequences: the FMS and its CDU brought up on a fresh copy of the sample FMS share
// (data/FMS), as the headless `cdu` tool runs them, and the keys of the input pressed one after
// the other. What must hold for every sequence: nothing crashes or leaks; after every key the
// screen is 14 rows of at most 24 characters and EXEC is not armed while the route has a
// discontinuity; at the end RTE and LEGS, each shown afresh, describe the same route (the
// route RTE lists is the one LEGS lists, in order and with the same breaks, as
// cdutool::RouteMismatch compares them); and the whole sequence takes less than a second
// of processor time in the optimised program (the time the process itself spends, so that a
// loaded machine does not make a slow key of a quick one). The sanitizers and the fuzzer's
// instrumentation make the same keys five to nine times slower (RELOAD, the heaviest key:
// 4-6 ms optimised, 50-80 ms instrumented; its database syncs are not slowed), and an
// instrumented build allows nine times more, the largest slowdown measured.
//
// Input: the keys as the tool takes them, separated by commas: the key names (INIT_REF, RTE,
// LEGS, EXEC, DEL, RELOAD, LSK1L .. LSK6R, SP ...) and short texts, which type their letters,
// digits and ". / + -" (anything else in a text is not typed). A text counts as one key and
// types at most 16 characters; the first 60 keys are pressed.

#include <stdlib.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ScriptedUi.h"
#include "fms/FmsRoute.h"
#include "fms/clsFMS.h"
#include "tools/cdu/CduSession.h"

namespace {

win32::ScriptedUi ui;
constexpr size_t kMaxKeys = 60, kMaxText = 16;

#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlowdown = 9;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double kSlowdown = 9;
#else
constexpr double kSlowdown = 1;
#endif
#else
constexpr double kSlowdown = 1;
#endif
// The time a sequence may take here.
constexpr double kSeconds = 1.0 * kSlowdown;

// The input's keys in the tool's own form: one name or text per key.
std::vector<std::string> Keys(std::string_view in) {
    std::vector<std::string> keys;
    size_t start = 0;
    while (start <= in.size() && keys.size() < kMaxKeys) {
        size_t comma = in.find(',', start);
        if (comma == std::string_view::npos) comma = in.size();
        std::string token;
        for (char c : in.substr(start, comma - start)) {
            const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                std::string_view("./+-").find(u) != std::string_view::npos)
                token += u;
        }
        if (!token.empty()) keys.push_back(token.substr(0, kMaxText));
        start = comma + 1;
    }
    return keys;
}

double ProcessorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    win32::SetUi(&ui);
    // Each session copies the share into the temporary folder: keep the copies in memory.
    setenv("TMPDIR", fuzz::ScratchFolder().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::vector<std::string> keys =
        Keys(std::string_view(reinterpret_cast<const char*>(data), size));
    if (keys.empty()) return 0;
    ui.Clear();
    cdutool::Session session(SKYREND_SOURCE_DIR "/data");
    std::vector<cdutool::Key> parsed;
    for (const std::string& name : keys) {
        std::string error, typed;
        auto one = cdutool::ParseKeys(name, error);
        if (!one) {
            // Not a key name: a text, typed without the blanks written as "_".
            for (char c : name)
                if (c != '_') typed += c;
            one = cdutool::ParseKeys(typed, error);
        }
        FUZZ_CHECK(one.has_value());
        parsed.insert(parsed.end(), one->begin(), one->end());
    }
    const double began = ProcessorSeconds();
    const fms::FmsRoute& route = fms::FMS().Route();
    for (const cdutool::Key& key : parsed) {
        session.Press(key);
        const std::vector<std::string> rows = session.Screen();
        FUZZ_CHECK(rows.size() == 14);
        for (const std::string& row : rows) FUZZ_CHECK(row.size() <= 24);
        FUZZ_CHECK(!(route.ExecPending && route.HasDiscontinuity()));
    }
    FUZZ_CHECK(ProcessorSeconds() - began < kSeconds);
    // One route on both pages, whatever the keys did.
    std::string error;
    session.Press(cdutool::ParseKeys("RTE", error)->front());
    const std::vector<std::string> rte = cdutool::RteRoute();
    session.Press(cdutool::ParseKeys("LEGS", error)->front());
    const std::vector<std::string> legs = cdutool::LegsRoute();
    const auto mismatch = cdutool::RouteMismatch(rte, legs);
    if (mismatch) fprintf(stderr, "cdukeys: %s\n", mismatch->c_str());
    FUZZ_CHECK(!mismatch);
    // Each session's files lie in a folder of their own: the reader's cache forgets them.
    win32::FlushPrivateProfileCache();
    return 0;
}
