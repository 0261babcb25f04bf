// CDU key sequences: the FMS and its CDU brought up on a fresh copy of the sample FMS share
// (data/FMS), as the headless `cdu` tool runs them, and the keys of the input pressed one after
// the other. What must hold for every sequence: nothing crashes or leaks; after every key the
// screen is 14 rows of at most 24 characters, EXEC is not armed while the route has a
// discontinuity nor while nothing waits for it (the executed route shown ACT); a page titled
// ACT shows what the last EXEC published and one titled MOD has EXEC lit, the take-off speeds
// keep their order and no leg published lies at 0N 0E (cdutool::PublishedStateBroken); a
// LEGS delete of a leg leaves every other leg in the route; while an edit
// waits for EXEC no key but EXEC (or RELOAD, another route) changes the route executed; at the
// end RTE and LEGS, each shown afresh, describe the same route (the
// route RTE lists is the one LEGS lists, in order and with the same breaks, as
// cdutool::RouteMismatch compares them); no route EXEC wrote has a leg longer than the great
// circle from its start to its destination plus the length of the route through its waypoints
// (an intercept point beyond its waypoint, or far off the track, would make one); where an edit
// waits for EXEC, ERASE gives back the route last executed on every page (the same legs
// executed again, LEGS listing them, RTE naming their destination); and the whole sequence takes
// less than a second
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
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fms/CduPages.h"
#include "fms/ExchangeFiles.h"
#include "fms/FmsRoute.h"
#include "fms/clsFMS.h"
#include "fuzz/FuzzSupport.h"
#include "planning/FlightplanLeg.h"
#include "planning/PlanningHost.h"
#include "planning/clsApt.h"
#include "platform/vb/Strings.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ScriptedUi.h"
#include "tools/cdu/CduSession.h"
#include "tools/cdu/GreatCircle.h"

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

// The legs of the EXEC file, none while there is none.
std::vector<FlightplanLeg> ExecutedLegs(const cdutool::Session& session) {
    return fms::ReadExchangeFile(session.Folder() + "/FMS/EXEC")
        .value_or(std::vector<FlightplanLeg>{});
}

// The PERF INIT data an edit may wait on, as the master last shared them (none before EXEC).
std::optional<std::pair<int32_t, float>> ExecutedPerfInit(const cdutool::Session& session) {
    const auto figures =
        fms::ParseFiguresFile(fuzz::ReadFile(session.Folder() + "/FMS/PERF"));
    if (!figures) return std::nullopt;
    return std::make_pair(figures->TransAltitude, figures->FuelReserve);
}

// The first runway leg after the start: the destination.
size_t DestinationOf(const std::vector<FlightplanLeg>& legs) {
    for (size_t i = 1; i < legs.size(); ++i)
        if (vb::Trim(legs[i].Type) == "RWY") return i;
    return 0;
}

// No leg up to the destination is longer than the great circle from the start to the
// destination plus the way through the route's waypoints, intercept points left out.
bool LegsWithinTheRoute(const std::vector<FlightplanLeg>& legs) {
    const size_t dest = DestinationOf(legs);
    if (dest == 0) return true;
    auto gc = [&](size_t a, size_t b) {
        return cdutool::GreatCircleNm(legs[a].Lat, legs[a].Lon, legs[b].Lat, legs[b].Lon);
    };
    double length = 0;
    for (size_t from = 0, i = 1; i <= dest; ++i) {
        if (vb::Trim(legs[i].ID) == fms::kInterceptIdent) continue;
        length += gc(from, i);
        from = i;
    }
    const double bound = gc(0, dest) + length + 1;
    for (size_t i = 1; i <= dest; ++i)
        if (gc(i - 1, i) > bound) {
            fprintf(stderr, "cdukeys: leg %zu %s of %.0f NM, more than %.0f\n", i,
                    legs[i].ID.c_str(), gc(i - 1, i), bound);
            return false;
        }
    return true;
}

// The legs before the destination as the route holds them now, without the profile points
// and the intercept point a recalculation puts in or takes out.
std::vector<std::string> RouteLegIdents() {
    const fms::FmsRoute& route = fms::FMS().Route();
    const std::vector<FlightplanLeg>& legs = planning::FlightplanLegs();
    std::vector<std::string> ids;
    const int16_t dest = route.DestinationLeg();
    for (int16_t i = 1; i < dest && static_cast<size_t>(i) < legs.size(); ++i) {
        const FlightplanLeg& g = legs[static_cast<size_t>(i)];
        if (g.Type == kTypeProfile || vb::Trim(g.ID) == fms::kInterceptIdent) continue;
        ids.push_back(vb::Trim(g.ID));
    }
    return ids;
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
    double began = ProcessorSeconds(), spent = 0;
    const fms::FmsRoute& route = fms::FMS().Route();
    std::vector<FlightplanLeg> executed;
    bool afterDel = false;
    for (const cdutool::Key& key : parsed) {
        // What the key may change (worked out apart from the time the keys take).
        spent += ProcessorSeconds() - began;
        const fms::clsCDU* shown = fms::FMS().Pages().Active();
        // A LEGS delete of a leg: the legs lose that one and no other.
        std::optional<std::vector<std::string>> afterDelete;
        if (afterDel && shown && shown->name() == "Legs" &&
            key.kind == cdutool::Key::Kind::LineLeft && key.code >= 1 && key.code <= 5 &&
            session.Screen()[13].compare(0, 6, "DELETE") == 0) {
            const auto row = route.LegsRowAt(shown->PAGE(), key.code);
            const std::vector<std::string> ids = RouteLegIdents();
            const std::vector<FlightplanLeg>& legs = planning::FlightplanLegs();
            if (row.kind == fms::FmsRoute::ShownRow::Kind::Item && row.index > 1 &&
                row.index < route.DestinationLeg() &&
                legs[static_cast<size_t>(row.index)].Type != kTypeProfile) {
                const std::string gone = vb::Trim(legs[static_cast<size_t>(row.index)].ID);
                std::vector<std::string> expected;
                bool dropped = false;
                // The ident's place among the legs counted without the profile points.
                int16_t place = 0;
                for (int16_t i = 1; i < row.index; ++i)
                    if (legs[static_cast<size_t>(i)].Type != kTypeProfile &&
                        vb::Trim(legs[static_cast<size_t>(i)].ID) != fms::kInterceptIdent)
                        ++place;
                for (size_t i = 0; i < ids.size(); ++i) {
                    if (!dropped && static_cast<int16_t>(i) == place && ids[i] == gone) {
                        dropped = true;
                        continue;
                    }
                    expected.push_back(ids[i]);
                }
                if (dropped) afterDelete = expected;
            }
        }
        // An edit waiting for EXEC: no key but EXEC (and RELOAD, which loads another route)
        // executes it; ERASE executes the route executed before.
        const bool editWaits = route.RouteState() == "MOD";
        const bool mayExecute = key.kind == cdutool::Key::Kind::Function &&
                                (key.code == 128 || key.code == 140);  // EXEC, RELOAD
        const std::vector<std::string> executedBefore = cdutool::LegsIdentsOf(executed);
        const auto perfBefore = editWaits ? ExecutedPerfInit(session) : std::nullopt;
        began = ProcessorSeconds();

        session.Press(key);
        const std::vector<std::string> rows = session.Screen();
        FUZZ_CHECK(rows.size() == 14);
        for (const std::string& row : rows) FUZZ_CHECK(row.size() <= 24);
        FUZZ_CHECK(!(route.ExecPending && route.HasDiscontinuity()));
        // EXEC is lit only while something waits for it: not for the route executed as it
        // stands (ACT) with the performance data it was executed with.
        FUZZ_CHECK(!(route.ExecPending && route.RouteState() == "ACT" &&
                     planning::Fms().IsExecuted));
        // Every route executed, as the other panels read it (the reading is not the keys').
        spent += ProcessorSeconds() - began;
        executed = ExecutedLegs(session);
        FUZZ_CHECK(LegsWithinTheRoute(executed));
        // The page is drawn from what EXEC published, or says MOD with EXEC lit.
        if (const auto broken = cdutool::PublishedStateBroken(session)) {
            fprintf(stderr, "cdukeys: after %s: %s\n", key.name.c_str(), broken->c_str());
            FUZZ_CHECK(!broken);
        }
        if (afterDelete && !fms::FMS().Pages().IsError()) {
            const std::vector<std::string> now = RouteLegIdents();
            if (now != *afterDelete) {
                std::string a, b;
                for (const std::string& id : *afterDelete) a += id + " ";
                for (const std::string& id : now) b += id + " ";
                fprintf(stderr, "cdukeys: a LEGS delete left %s, not %s\n", b.c_str(), a.c_str());
            }
            FUZZ_CHECK(now == *afterDelete);
        }
        if (editWaits && !mayExecute) {
            if (cdutool::LegsIdentsOf(executed) != executedBefore)
                fprintf(stderr, "cdukeys: %s executed the edit waiting for EXEC\n",
                        key.name.c_str());
            FUZZ_CHECK(cdutool::LegsIdentsOf(executed) == executedBefore);
            // Nor the reserves or transition altitude entered since EXEC.
            if (ExecutedPerfInit(session) != perfBefore)
                fprintf(stderr, "cdukeys: %s executed the PERF INIT entry waiting for EXEC\n",
                        key.name.c_str());
            FUZZ_CHECK(ExecutedPerfInit(session) == perfBefore);
        }
        afterDel = key.kind == cdutool::Key::Kind::Function && key.code == 130;  // DEL
        began = ProcessorSeconds();
    }
    spent += ProcessorSeconds() - began;
    FUZZ_CHECK(spent < kSeconds);
    // One route on both pages, whatever the keys did.
    std::string error;
    session.Press(cdutool::ParseKeys("RTE", error)->front());
    const std::vector<std::string> rte = cdutool::RteRoute();
    session.Press(cdutool::ParseKeys("LEGS", error)->front());
    const std::vector<std::string> legs = cdutool::LegsRoute();
    const auto mismatch = cdutool::RouteMismatch(rte, legs);
    if (mismatch) fprintf(stderr, "cdukeys: %s\n", mismatch->c_str());
    FUZZ_CHECK(!mismatch);
    // ERASE, where an edit waits for EXEC, gives back the route last executed on every page.
    session.Press(cdutool::ParseKeys("RTE", error)->front());
    if (session.Screen()[12].compare(0, 6, "<ERASE") == 0 && !executed.empty() &&
        route.ActiveDestinationAirport) {
        const std::vector<std::string> before = cdutool::LegsIdentsOf(executed);
        session.Press(cdutool::ParseKeys("LSK6L", error)->front());
        const std::vector<FlightplanLeg> after = ExecutedLegs(session);
        FUZZ_CHECK(cdutool::LegsIdentsOf(after) == before);
        FUZZ_CHECK(!route.HasDiscontinuity());
        FUZZ_CHECK(fms::FMS().Pages().Page("Rte").RSKAll(1) ==
                   route.ActiveDestinationAirport->AptIcao);
        session.Press(cdutool::ParseKeys("RTE", error)->front());
        const std::vector<std::string> rteAfter = cdutool::RteRoute();
        session.Press(cdutool::ParseKeys("LEGS", error)->front());
        std::vector<std::string> legsAfter = cdutool::LegsRoute();
        FUZZ_CHECK(!cdutool::RouteMismatch(rteAfter, legsAfter));
        // LEGS lists the executed legs, up to the alternate or the destination.
        FUZZ_CHECK(legsAfter.size() <= before.size() && legsAfter.size() >= DestinationOf(after));
        FUZZ_CHECK(std::equal(legsAfter.begin(), legsAfter.end(), before.begin()));
    }
    // Each session's files lie in a folder of their own: the reader's cache forgets them.
    win32::FlushPrivateProfileCache();
    return 0;
}
