// The master's recalculation of the flight plan and performance data as the panel tick runs it
// on a panel without a CDU: the planner's aircraft is the one the planning settings name, and
// a missing aircraft is reported once, not on every tick.

#include <filesystem>

#include "performance/clsCfg.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "platform/vb/Error.h"
#include "tests/mainwindow/ProgramFolder.h"

namespace {

namespace fs = std::filesystem;

class PlannerRecalc : public shelltest::ProgramFolder {
  protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        planning::ResetTrip();
        ResetCfg();
        const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data" / "FMS";
        fs::create_directories(dir.Native("FMS/acft"));
        fs::copy(data / "acft" / "Twinjet", dir.Native("FMS/acft/Twinjet"),
                 fs::copy_options::recursive);
        fs::copy_file(data / "db" / "brantec.mdb", dir.Native("FMS/db/brantec.mdb"));
        ASSERT_TRUE(RunStart());
        ASSERT_TRUE(planning::Panel().IsMaster);
    }
    void TearDown() override {
        planning::ResetTrip();
        ResetCfg();
        ProgramFolder::TearDown();
    }
    void PlanFor(const std::string& aircraft) {
        shelltest::WriteFile(dir.Native("FMS/plan.cfg"),
                             "[Flight]\r\nActiveTrip=Default\r\nAircraft=" + aircraft + "\r\n");
    }
    // The recalculation's error, empty when it raised none.
    std::string Recalc() {
        try {
            Main().ReCalcFlightplanAndperfdata();
            return {};
        } catch (const vb::Error& e) {
            return e.Description().empty() ? "error" : e.Description();
        }
    }
};

TEST_F(PlannerRecalc, TheFirstRecalculationLoadsTheAircraftOfThePlanningSettings) {
    PlanFor("Twinjet");
    EXPECT_EQ(Recalc(), "");
    EXPECT_EQ(planning::Trip().Acft().name, "Twinjet");
    EXPECT_GT(planning::Trip().Acft().TakeoffN1, 50);
    EXPECT_EQ(Recalc(), "");
}

TEST_F(PlannerRecalc, AMissingAircraftIsReportedOnce) {
    PlanFor("Ghost");
    const std::string first = Recalc();
    EXPECT_NE(first.find("Ghost"), std::string::npos) << first;
    const size_t shown = ui.History().size();
    for (int tick = 0; tick < 3; ++tick) EXPECT_EQ(Recalc(), "");
    EXPECT_EQ(ui.History().size(), shown) << "the planner's report is not shown again";
}

}  // namespace
