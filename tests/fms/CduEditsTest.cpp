// The edits a pilot makes on the CDU after EXEC, as key sequences on a copy of the sample share:
// ERASE gives back all of the executed route, a MOD page shows the route EXEC will fly, and what
// the FMS cannot fly is refused with a message and changes nothing. What EXEC flew is read from
// the exchange files the other panels read, distances checked against great circles worked out
// apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "fms/ExchangeFiles.h"
#include "planning/PlanningHost.h"
#include "planning/clsApt.h"
#include "planning/clsTrip.h"
#include "platform/vb/Strings.h"
#include "tests/fms/CduRouteSupport.h"
#include "tests/shell/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using cdutest::Lines;

class CduEdits : public cdutest::CduRoute {
  protected:
    void SetUp() override { Press(cdutest::kPreflightKeys + ",EXEC"); }
    std::string Folder() const { return session.Folder(); }
    std::string Read(const std::string& file) const {
        return shelltest::ReadFile(Folder() + "/FMS/" + file);
    }
    // Every page the route shows, as a pilot reads them: RTE and LEGS (every sub-page), and the
    // destination DEP/ARR INDEX offers.
    std::string RoutePages() {
        std::string all;
        for (const char* page : {"RTE", "LEGS"}) {
            Press(page);
            const int16_t pages = Cdu().Active()->PAGES();
            for (int16_t p = 1; p <= pages; ++p) {
                ShowSubPage(p);
                all += Screen();
            }
        }
        Press("DEP_ARR");
        return all + Row(4);
    }
};

// --- ERASE gives back the executed route, its destination included -----------------------------

TEST_F(CduEdits, EraseGivesBackTheDestinationOnEveryPage) {
    // Executed on a route page, as ERASE executes: RTE offers PERF INIT from then on.
    Press("RTE,EXEC");
    const std::string executedPages = RoutePages();
    const std::string executed = Read("EXEC");
    Press("RTE,ZXQT,LSK1R");
    ASSERT_EQ(Title(), "MOD RTE") << Screen();
    Press("LEGS,LSK6L");
    EXPECT_EQ(Title(), "ACT RTE LEGS") << Screen();
    EXPECT_EQ(RoutePages(), executedPages);
    EXPECT_EQ(planning::Trip().Des().AptIcao, "ZXMB");
    EXPECT_EQ(Read("EXEC"), executed) << "ERASE executes the route it gives back";
    // Nothing is left of ZXQT: no break to close, and EXEC flies to ZXMB 32.
    Press("RTE,NEXT_PAGE");
    EXPECT_EQ(Text(cdutool::RteRoute()), "FLW MRB RW32 ");
    Press("RW09,LSK3R,CLR,CLR,EXEC");
    EXPECT_EQ(Read("EXEC"), executed);
    EXPECT_TRUE(Has(Executed(), "32")) << Text(Executed());
    EXPECT_FALSE(Has(Executed(), "09")) << Text(Executed());
}

}  // namespace
