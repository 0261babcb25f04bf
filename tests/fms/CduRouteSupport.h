#pragma once

// The route pages and what EXEC flies, for the tests of the route a pilot builds: RTE and LEGS
// each shown afresh, the route they list, and the legs of the EXEC file the other panels fly.
#include <algorithm>
#include <string>
#include <vector>

#include "fms/ExchangeFiles.h"
#include "platform/vb/Strings.h"
#include "tests/fms/CduSessionSupport.h"
#include "tools/cdu/GreatCircle.h"

namespace cdutest {

using Lines = std::vector<std::string>;

using cdutool::GreatCircleCourse;
using cdutool::GreatCircleNm;

class CduRoute : public cdutest::CduSession {
  protected:
    Lines Rte() {
        Press("RTE");
        return cdutool::RteRoute();
    }
    Lines Legs() {
        Press("LEGS");
        return cdutool::LegsRoute();
    }
    // RTE and LEGS, each shown afresh, list the same route.
    void ExpectOneRoute() {
        const Lines rte = Rte(), legs = Legs();
        const auto mismatch = cdutool::RouteMismatch(rte, legs);
        EXPECT_FALSE(mismatch) << *mismatch;
    }
    // Sub-page p of the page shown (the pages do not always open on sub-page 1).
    void ShowSubPage(int16_t p) {
        for (int i = 0; i < 8 && Cdu().Active()->PAGE() != p; ++i) Press("NEXT_PAGE");
        ASSERT_EQ(Cdu().Active()->PAGE(), p) << Screen();
    }
    void ShowLastSubPage() { ShowSubPage(Cdu().Active()->PAGES()); }
    // The title as the pilot reads it, without the sub-page number.
    std::string Title() const { return vb::Trim(Row(0).substr(0, 20)); }
    std::string ExecFile() const { return session.Folder() + "/FMS/EXEC"; }
    // The legs of the EXEC file, none without one.
    std::vector<FlightplanLeg> ExecutedLegs() const {
        return fms::ReadExchangeFile(ExecFile()).value_or(std::vector<FlightplanLeg>{});
    }
    // The idents of the legs in the EXEC file (leg 0, the runway, left out); none without one.
    Lines Executed() const {
        Lines ids;
        const std::vector<FlightplanLeg> legs = ExecutedLegs();
        for (size_t i = 1; i < legs.size(); ++i) ids.push_back(vb::Trim(legs[i].ID));
        return ids;
    }
    static bool Has(const Lines& r, const std::string& id) {
        return std::find(r.begin(), r.end(), id) != r.end();
    }
    static std::string Text(const Lines& r) {
        std::string s;
        for (const std::string& id : r) s += id + " ";
        return s;
    }
};

}  // namespace cdutest
