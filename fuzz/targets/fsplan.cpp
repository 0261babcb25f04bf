// Flight plans of the two simulators: FS2004 plans (an ini file) and FSX plans (XML in any of
// the encodings the simulator writes), and the coordinates of their waypoints. What must hold:
// a file that is no XML plan gives no title and no waypoint; a waypoint always has an ident
// when it has an id; an FS2004 waypoint is never empty and never longer than the profile
// functions give; a coordinate read is a finite angle within 180 degrees (anything else is
// refused, and the import says it cannot read the position); a runway a plan names is none or
// one of 01 to 36 with its side.
//
// Input: one byte choosing the simulator (even FS2004, odd FSX), then the plan's bytes.

#include <cmath>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "planning/FsPlanImport.h"

namespace {

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> f;
    size_t from = 0;
    for (;;) {
        size_t p = text.find(',', from);
        f.push_back(text.substr(from, p == std::string::npos ? std::string::npos : p - from));
        if (p == std::string::npos) return f;
        from = p + 1;
    }
}

void CheckAngle(const std::optional<float>& v) {
    if (v) FUZZ_CHECK(std::isfinite(*v) && *v >= -180 && *v <= 180);
}

// A runway named is none, or 01 to 36 with L, R or C.
void CheckRunway(const std::string& r) {
    if (r.empty()) return;
    FUZZ_CHECK(r.size() == 2 || r.size() == 3);
    FUZZ_CHECK(r[0] >= '0' && r[0] <= '3' && r[1] >= '0' && r[1] <= '9' && r.substr(0, 2) != "00" &&
               r.substr(0, 2) <= "36");
    if (r.size() == 3) FUZZ_CHECK(r[2] == 'L' || r[2] == 'R' || r[2] == 'C');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::Input in(data, size);
    const bool fsx = in.Byte() & 1;
    const std::string bytes = in.Rest();
    if (fsx) {
        const planning::FsxPlan plan = planning::ParseFsxPlan(bytes);
        if (!plan.isXml) FUZZ_CHECK(plan.title.empty() && plan.waypoints.empty());
        for (const planning::FsxWaypoint& w : plan.waypoints) {
            if (!w.id.empty()) FUZZ_CHECK(!w.ident.empty());
            for (const std::string& f : Split(w.position))
                CheckAngle(planning::ParseFsxCoordinate(f));
            CheckRunway(planning::RunwayNamed(w.runwayNumber, w.runwayDesignator));
            CheckRunway(planning::RunwayNamed(w.ident));
        }
        CheckRunway(planning::RunwayNamed(plan.departurePosition));
    } else {
        const planning::Fs9Plan plan = planning::ParseFs9Plan(bytes);
        FUZZ_CHECK(plan.appVersion.size() <= 255 && plan.title.size() <= 255);
        for (const std::string& w : plan.waypoints) {
            FUZZ_CHECK(!w.empty() && w.size() <= 255);
            for (const std::string& f : Split(w)) CheckAngle(planning::ParseFs9Coordinate(f));
        }
    }
    // Any text as a coordinate of either kind.
    CheckAngle(planning::ParseFs9Coordinate(bytes.substr(0, 64)));
    CheckAngle(planning::ParseFsxCoordinate(bytes.substr(0, 64)));
    return 0;
}
