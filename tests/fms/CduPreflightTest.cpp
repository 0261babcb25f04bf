// A whole pre-flight on the sample data, key by key: IDENT, POS INIT, RTE with origin,
// destination, runway and an airway, DEP/ARR with the arrival runway, PERF INIT, N1 LIMIT,
// TAKEOFF REF and EXEC. Each step gives the keys and, where it matters, the screen after them.
#include <gtest/gtest.h>

#include <filesystem>

#include "fms/FmsHost.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "tests/fms/CduSessionSupport.h"

namespace {

struct Step {
    const char* keys;
    std::vector<std::string> screen;  // the 14 rows; empty: not compared
};

class CduPreflight : public cdutest::CduSession {
  protected:
    void SetUp() override {
        fms::Host().Today = [] { return std::pair<int, int>(3, 15); };
    }
    void Run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            Press(s.keys);
            if (!s.screen.empty()) {
                ASSERT_EQ(session.Screen(), s.screen) << "after " << s.keys << "\n" << Screen();
            }
        }
    }
};

TEST_F(CduPreflight, FromMenuToExecutedRoute) {
    Run({
        {"LSK1L",
         {"          IDENT      1/1", "MODEL         ENG RATING", "Skyrend Twinjet       TO",
          "NAV DATA          ACTIVE", "                        ", "                        ",
          "                        ", "OP PROGRAM              ", "SKYREND 1.0.0           ",
          "                        ", "                        ", "------------------------",
          "<INDEX         POS INIT>", "                        "}},
        {"LSK6R,ZXFA,LSK2L",
         {"        POS INIT     1/1", "        LAST POS        ",
          "       N50\xB0"
          "2.8 E008\xB0"
          "31.3",
          "REF AIRPORT             ", "ZXFA                    ", "GATE                    ",
          "-----                   ", "                        ", "                        ",
          "GMT-MON/DY              ", "1200.03/15              ", "------------------------",
          "<INDEX            ROUTE>", "                        "}},
        {"LSK6R,ZXFA,LSK1L,ZXMB,LSK1R,25L,LSK3L",
         {"           RTE       1/2", "ORIGIN              DEST", "ZXFA                ZXMB",
          "CO ROUTE                ", "-----                   ", "RUNWAY                  ",
          "25L                     ", "                        ", "                        ",
          "                        ", "                REVERSE>", "------------------------",
          "<INDEX                  ", "                        "}},
        {"NEXT_PAGE,FLW,LSK1R,UZ10,LSK2L,MRB,LSK2R",
         {"           RTE       2/2", "VIA                   TO", "DIRECT               FLW",
          "                        ", "UZ10                 MRB", "                        ",
          "-----              -----", "                        ", "                        ",
          "                        ", "                        ", "------------------------",
          "<INDEX         ACTIVATE>", "                        "}},
        // ACTIVATE: the route is modified and waits for EXEC.
        {"PREV_PAGE,LSK6R", {}},
        {"DEP_ARR,LSK2R,LSK1R",
         {"      ZXMB ARRIVALS  1/1", "STARS         APPROACHES", "-NONE-      <SEL> ILS 32",
          "                        ", "                        ", "                 RWY EXT",
          "                    --.-", "                        ", "                        ",
          "                        ", "                        ", "------------------------",
          "<INDEX            ROUTE>", "                        "}},
        // The destination runway follows a discontinuity: closed with its ident.
        // Not executed yet: the title says neither ACT nor MOD.
        {"RTE,NEXT_PAGE,RW32,LSK3R",
         {"           RTE       2/2", "VIA                   TO", "DIRECT               FLW",
          "                        ", "UZ10                 MRB", "                        ",
          "DIRECT              RW32", "                        ", "-----              -----",
          "                        ", "                        ", "------------------------",
          "<INDEX                  ", "                        "}},
        // The gross weight carries the fuel of the whole trip, the leg to FLW included: no
        // frame has said how much of it is still to fly.
        {"INIT_REF,LSK3L,LSK1L,LSK2L,LSK3L,LSK4L,LSK1R,5000,LSK4R",
         {"        PERF INIT    1/1", "GR WT            CRZ ALT", "126.7      FL330 / FL330",
          "TRIP/FUEL       CRZ WIND", "6.5/0            ---/---", "ZFW          ISA/T/C OAT",
          "117            ---F/---C", "RESERVES       TRANS ALT", "3.2                 5000",
          "COST INDEX              ", "000                     ", "------------------------",
          "<INDEX                  ", "                        "}},
        {"N1_LIMIT,LSK2L",
         {"        N1 LIMIT     1/1", "SEL/OAT               TO", "----/15        91.5/91.5",
          "                        ", "<TO  <ACT>    <SEL> CLB>", "                        ",
          "<TO-1             CLB-1>", "                        ", "<TO-2             CLB-2>",
          "                        ", "                        ", "------------------------",
          "<PERF INIT      TAKEOFF>", "                        "}},
        {"LSK6R,5,LSK1L,LSK1R,LSK2R,LSK3R",
         {"       TAKEOFF REF   1/1", "FLAPS                 V1", "5                  137KT",
          "TO                    VR", "91.5/91.5          143KT", "CG        TRIM        V2",
          "22.5%   5.25       149KT", "----PRE-FLT COMPLETE----", "                        ",
          "                        ", "                        ", "------------------------",
          "<PERF INIT     POS INIT>", "                        "}},
        // The title keeps the place EXEC gave it, wherever EXEC was pressed.
        {"EXEC,RTE",
         {"     ACT RTE         1/2", "ORIGIN              DEST", "ZXFA                ZXMB",
          "CO ROUTE                ", "-----                   ", "RUNWAY       ACTIVE LINK",
          "25L              NO CONN", "                        ", "                        ",
          "                        ", "<SAVE           REVERSE>", "------------------------",
          "<INDEX                  ", "                        "}},
    });
    EXPECT_TRUE(session.Messages().empty()) << session.Messages().front();
    // Executed: the EXEC lamp is off, the trip saved as "temp" and the exchange files written.
    EXPECT_TRUE(planning::Fms().IsExecuted);
    EXPECT_EQ(fms::Host().PendingCommand, fms::kExecLampOff);
    namespace fs = std::filesystem;
    EXPECT_TRUE(fs::exists(fs::path(session.Folder()) / "FMS" / "plan" / "temp.trp"));
    EXPECT_TRUE(fs::exists(fs::path(session.Folder()) / "FMS" / "EXEC"));
    EXPECT_EQ(planning::Trip().dep().RwNr, "25L");
    EXPECT_EQ(planning::Trip().Des().RwNr, "32");
    EXPECT_EQ(planning::Trip().TransAltitude, 5000);
    EXPECT_EQ(planning::Trip().ToFlap, 5);
}

TEST_F(CduPreflight, ActivateLightsTheExecLampAndExecExecutes) {
    Press(cdutest::kRouteKeys);
    Press("INIT_REF,LSK3L,LSK1L,LSK2L,LSK3L,LSK4L,LSK1R,5000,LSK4R");
    // PERF INIT complete and no discontinuity left: EXEC is armed.
    EXPECT_TRUE(Route().ExecPending);
    EXPECT_EQ(fms::Host().PendingCommand, fms::kExecLampOn);
    Press("EXEC");
    EXPECT_EQ(fms::Host().PendingCommand, fms::kExecLampOff);
    EXPECT_TRUE(planning::Fms().IsExecuted);
    EXPECT_EQ(Row(0), "     ACT PERF INIT   1/1");
    // The title keeps the place EXEC gave the title caption, as the gauge keeps it.
    Press("RTE");
    EXPECT_EQ(Row(0), "     ACT RTE         1/2");
    EXPECT_EQ(fms::Host().PendingCommand, fms::kExecLampOff);
}

}  // namespace
