// The program's wiring is one list (apps/ProgramServices.h): after it, no hook through which a
// lower folder reaches one above it is left unset, the link's, the FMS's and the shell's reach
// into the panel included (each struct of hooks read member by member, shell/HookMembers.h, so
// none is left out); and a hook used while unset ends a run of the test build, naming it,
// wherever it is used.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "apps/ProgramServices.h"
#include "fms/FmsHost.h"
#include "panel/FrameIntake.h"
#include "panel/PanelServices.h"
#include "panel/frmPanel.h"
#include "shell/HookMembers.h"
#include "shell/PanelWindowServices.h"
#include "simlink/modSkyrend.h"

namespace {

// The hook's name as a death test's pattern: its dots and brackets as themselves.
std::string Literally(const std::string& text) {
    std::string pattern;
    for (char c : text) {
        if (c == '.' || c == '(' || c == ')') pattern += '\\';
        pattern += c;
    }
    return pattern;
}

TEST(ProgramWiring, LeavesNoHookOfTheLinkThePanelOrTheFmsUnset) {
    simlink::Host() = simlink::SimLinkHost{};
    fms::Host() = fms::FmsHostServices{};
    panel::ResetServices();
    program::InstallProgramServices(program::HeadlessServices());

    std::set<std::string> found;
    const std::function<void(const std::string&, bool)> expectSet = [&](const std::string& name,
                                                                        bool set) {
        EXPECT_TRUE(set) << name;
        found.insert(name);
    };
    const auto visit = [&](const std::string& name, const auto& hook) {
        expectSet(name, static_cast<bool>(hook));
    };
    shell::hooks::ForEach(std::as_const(simlink::Host()), "simlink::Host().", visit);
    shell::hooks::ForEach(std::as_const(fms::Host()), "fms::Host().", visit);
    shell::hooks::ForEach(std::as_const(panel::Svc()), "panel::Svc().", visit);
    shell::hooks::ForEach(std::as_const(shell::Panel()), "shell::Panel().", visit);
    expectSet("frmPanel::StartSimLinkHook()", static_cast<bool>(frmPanel::StartSimLinkHook()));
    // What the structs hold is found, by name, down to the families of the panel's services.
    for (const char* hook : {"simlink::Host().End", "fms::Host().Today",
                             "panel::Svc().Fms.FollowMaster", "panel::Svc().Display.DisplayCntls",
                             "shell::Panel().Window", "shell::Panel().EnableSetupEngines"})
        EXPECT_EQ(found.count(hook), 1u) << hook;
    // The FMS on the panel follows the master.
    EXPECT_TRUE(panel::Svc().Fms.FollowsMaster);
}

TEST(ProgramWiringDeathTest, AHookUsedWhileUnsetEndsTheRunNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* hook;
        std::function<void()> use;
    };
    const Case cases[] = {
        {"simlink::Host().WriteLog", [] { simlink::WriteLog("a line"); }},
        {"simlink::Host().MainWindowVisible", [] { (void)simlink::MainWindowVisible(); }},
        {"panel::Svc().Glass.SwitchMode",
         [] {
             panel::FrameIntakeActions actions;
             actions.SwitchMode("2");
         }},
        {"panel::Svc().Fms.LnavCriteria",
         [] {
             panel::FrameIntakeActions actions;
             actions.FmsLnavCriteria(1);
         }},
    };
    for (const Case& c : cases) {
        simlink::Host() = simlink::SimLinkHost{};
        panel::ResetServices();
        EXPECT_DEATH(c.use(), Literally(c.hook) + ": used while unset") << c.hook;
    }
    simlink::Host() = simlink::HeadlessHost();
}

}  // namespace
