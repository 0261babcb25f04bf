#pragma once

// The FMS and its CDU on the sample program folder (data/), driven by key names as the headless
// tool drives it; each test gets a fresh copy of the FMS share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fms/CduPages.h"
#include "fms/FmsRoute.h"
#include "fms/clsFMS.h"
#include "tools/cdu/CduSession.h"

namespace cdutest {

class CduSession : public ::testing::Test {
  protected:
    cdutool::Session session{SKYREND_SOURCE_DIR "/data"};

    void Press(const std::string& keys) { session.Press(keys); }
    // Row 0..13 of the screen, entry boxes as '#', the degree sign as Windows-1252's.
    std::string Row(int n) const { return session.Screen()[static_cast<size_t>(n)]; }
    std::string Screen() const {
        std::string s;
        for (const std::string& r : session.Screen()) s += r + "\n";
        return s;
    }
    fms::CduPages& Cdu() { return fms::FMS().Pages(); }
    fms::FmsRoute& Route() { return fms::FMS().Route(); }
    fms::clsCDU& Page(const std::string& layout) { return Cdu().Page(layout); }
    std::string Scratchpad() const { return Row(13); }
};

// The keys of a pre-flight on the sample data: from MENU over IDENT and POS INIT to the route
// ZXFA 25L, FLW, UZ10 to MRB, ZXMB runway 32, activated.
inline constexpr const char* kRouteKeys =
    "LSK1L,LSK6R,ZXFA,LSK2L,LSK6R,ZXFA,LSK1L,ZXMB,LSK1R,25L,LSK3L,NEXT_PAGE,FLW,LSK1R,UZ10,"
    "LSK2L,MRB,LSK2R,PREV_PAGE,LSK6R,DEP_ARR,LSK2R,LSK1R,RTE,NEXT_PAGE,RW32,LSK3R";

// The route, then PERF INIT, N1 LIMIT and TAKEOFF REF completed: the trip is saved as "temp".
inline const std::string kPreflightKeys =
    std::string(kRouteKeys) +
    ",INIT_REF,LSK3L,LSK1L,LSK2L,LSK3L,LSK4L,LSK1R,5000,LSK4R,N1_LIMIT,LSK2L,LSK6R,5,LSK1L,"
    "LSK1R,LSK2R,LSK3R";

}  // namespace cdutest
