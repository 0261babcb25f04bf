// The reload from the situation (key 140): the trip "temp", the performance pages filled, the
// route executed and the active waypoint handed over in FMS\ACTIVE.
#include <gtest/gtest.h>

#include <filesystem>

#include "fms/FmsHost.h"
#include "platform/dao/Dao.h"
#include "platform/win32/Path.h"
#include "planning/PlanningHost.h"
#include "platform/vb/Strings.h"
#include "shell/clsIniRw.h"
#include "tests/fms/CduSessionSupport.h"
#include "tests/shell/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class CduReload : public cdutest::CduSession {
  protected:
    void SetUp() override {
        Press(cdutest::kPreflightKeys);
        ASSERT_TRUE(fs::exists(TempTrip()));
        // Another panel start: the FMS brought up afresh on the saved situation.
        Press("MENU");
    }
    std::string TempTrip() const { return session.Folder() + "/FMS/plan/temp.trp"; }
    std::string Active() const { return session.Folder() + "/FMS/ACTIVE"; }
    void StoreRatings(int takeoff, int climb) {
        const std::string trip = session.Folder() + "\\FMS\\plan\\temp.trp";
        clsIniRw::WriteIniValue("General", "DerateTakeoff", takeoff, trip);
        clsIniRw::WriteIniValue("General", "DerateClimb", climb, trip);
    }
};

TEST_F(CduReload, EndsOnTakeoffRefWithTheRouteExecuted) {
    shelltest::WriteFile(Active(), "OLD\r\n");
    Press("RELOAD");
    EXPECT_TRUE(session.Messages().empty()) << session.Messages().front();
    EXPECT_EQ(Cdu().Active(), &Page("Takeoff"));
    EXPECT_TRUE(planning::Fms().IsExecuted);
    EXPECT_EQ(fms::Host().PendingCommand, fms::kExecLampOff);
    EXPECT_EQ(Page("Takeoff").CENlbl(4), "PRE-FLT COMPLETE");
    EXPECT_EQ(Page("Takeoff").LSK(1), "5");
    EXPECT_EQ(Page("Perf").RSK(4), "5000");
    EXPECT_EQ(Cdu().PhaseOfFlightEnum(), 2);
    // An empty scratchpad leaves the active waypoint of before.
    EXPECT_EQ(shelltest::ReadFile(Active()), "OLD\r\n");
}

TEST_F(CduReload, TheTypedWaypointBecomesTheActiveOne) {
    Press("ZOBIK,RELOAD");
    EXPECT_EQ(shelltest::ReadFile(Active()), "ZOBIK\r\n");
    EXPECT_EQ(Cdu().Sp(1), "");
}

TEST_F(CduReload, AnEntryRefusedIsNoActiveWaypoint) {
    shelltest::WriteFile(Active(), "OLD\r\n");
    // XYZ on a LEGS line: NOT IN DATABASE, and CLR would give it back.
    Press("LEGS,XYZ,LSK3L");
    ASSERT_EQ(vb::RTrim(Scratchpad()), "NOT IN DATABASE");
    Press("RELOAD");
    EXPECT_EQ(shelltest::ReadFile(Active()), "OLD\r\n");
    EXPECT_EQ(vb::RTrim(Scratchpad()), "") << Screen();
    EXPECT_EQ(Cdu().Sp(1), "");
    // The reload's route is executed all the same, from its start.
    EXPECT_TRUE(planning::Fms().IsExecuted);
    Press("LEGS");
    EXPECT_EQ(Row(2).substr(0, 3), "FLW") << Screen();
}

TEST_F(CduReload, AFailedWriteIsReportedAndLeavesNoStaleWaypoint) {
    fs::create_directories(Active());  // nothing can be written in its place
    Press("ZOBIK,RELOAD");
    EXPECT_FALSE(fs::exists(Active()));
    ASSERT_FALSE(session.Messages().empty());
    EXPECT_EQ(session.Messages().back().rfind("Reload: ", 0), 0u) << session.Messages().back();
    EXPECT_EQ(Cdu().Sp(1), "");
}

TEST_F(CduReload, StoredRatingsAreAppliedAgain) {
    struct Case {
        int takeoff, climb;
        int16_t takeoffAfter, climbAfter;
    };
    const Case cases[] = {{2, 1, 2, 2}, {0, 3, 0, 3}, {7, -1, 3, 3}};
    for (const Case& c : cases) {
        StoreRatings(c.takeoff, c.climb);
        Press("RELOAD");
        EXPECT_EQ(Cdu().DerateTakeoff(), c.takeoffAfter) << c.takeoff << "/" << c.climb;
        EXPECT_EQ(Cdu().DerateClimb(), c.climbAfter) << c.takeoff << "/" << c.climb;
    }
}

// The FMS's own folder on a mount that refuses every file lock (an NFS mount whose lock service
// does not run; here every lock SQLite and the program ask for is refused with ENOLCK): the
// start and RELOAD say which file, that the mount carries no file locks and what to change,
// never that the sound navigation database must be built again.
TEST(CduOnAMountWithoutLocks, TheStartAndTheReloadSayThatTheMountCarriesNoLocks) {
    struct Refused {
        Refused() { dao::RefuseFileLocksForTests(true); }
        ~Refused() { dao::RefuseFileLocksForTests(false); }
    };
    std::vector<std::string> messages;
    {
        Refused refused;
        cdutool::Session session(SKYREND_SOURCE_DIR "/data");
        session.Press("RELOAD");
        messages = session.Messages();
        const std::string nav = win32::Path::Native(session.Folder() + "/FMS/db/brantec.mdb");
        ASSERT_FALSE(messages.empty());
        const std::string said = "The navigation database " + nav +
                                 ": the mount does not carry file locks (";
        EXPECT_EQ(messages.front().rfind(said, 0), 0u) << messages.front();
        EXPECT_NE(messages.front().find("Mount it with file locks (NFS with its lock service, SMB "
                                        "without the \"nobrl\" option)"),
                  std::string::npos)
            << messages.front();
        EXPECT_NE(messages.back().find("the mount does not carry file locks"), std::string::npos)
            << "RELOAD says why: " << messages.back();
        for (const std::string& m : messages)
            EXPECT_EQ(m.find("Run Update AIRAC"), std::string::npos) << m;
    }
    // The same folder with locks: nothing to say.
    cdutool::Session session(SKYREND_SOURCE_DIR "/data");
    EXPECT_TRUE(session.Messages().empty()) << session.Messages().front();
}

}  // namespace
