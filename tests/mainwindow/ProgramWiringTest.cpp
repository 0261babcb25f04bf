// The program's wiring is one list (apps/ProgramServices.h): after it, no hook through which a
// lower folder reaches one above it is left unset, the link's and the FMS's included; and a hook
// used while unset ends a run of the test build, naming it, wherever it is used.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "apps/ProgramServices.h"
#include "fms/FmsHost.h"
#include "panel/FrameIntake.h"
#include "panel/PanelServices.h"
#include "panel/frmPanel.h"
#include "simlink/modSkyrend.h"

namespace {

template <class F>
bool Set(const std::function<F>& hook) {
    return static_cast<bool>(hook);
}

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

    const simlink::SimLinkHost& link = simlink::Host();
    const panel::Services& svc = panel::Svc();
    const panel::DisplayRoutines& d = svc.Display;
    const panel::FmsServices& f = svc.Fms;
    const std::pair<const char*, bool> hooks[] = {
        {"simlink WriteLog", Set(link.WriteLog)},
        {"simlink SetStatusText", Set(link.SetStatusText)},
        {"simlink ClearStatusText", Set(link.ClearStatusText)},
        {"simlink SetMainCaption", Set(link.SetMainCaption)},
        {"simlink HideMainWindow", Set(link.HideMainWindow)},
        {"simlink ShowMainWindow", Set(link.ShowMainWindow)},
        {"simlink MainWindowVisible", Set(link.MainWindowVisible)},
        {"simlink ExitRequested", Set(link.ExitRequested)},
        {"simlink End", Set(link.End)},
        {"fms SetPendingCommand", Set(fms::Host().SetPendingCommand)},
        {"fms Frame", Set(fms::Host().Frame)},
        {"fms KeyCommand", Set(fms::Host().KeyCommand)},
        {"fms Today", Set(fms::Host().Today)},
        {"DisplayLabel", Set(d.DisplayLabel)},
        {"DisplayAcf", Set(d.DisplayAcf)},
        {"DisplayPfdBoeing", Set(d.DisplayPfdBoeing)},
        {"DisplayPfdCessna", Set(d.DisplayPfdCessna)},
        {"DisplayND", Set(d.DisplayND)},
        {"DisplayCDU", Set(d.DisplayCDU)},
        {"DisplayNav", Set(d.DisplayNav)},
        {"DisplayEng", Set(d.DisplayEng)},
        {"DisplayRadio", Set(d.DisplayRadio)},
        {"DisplayMisc", Set(d.DisplayMisc)},
        {"DisplayAP", Set(d.DisplayAP)},
        {"DisplayCntls", Set(d.DisplayCntls)},
        {"Glass SwitchMode", Set(svc.Glass.SwitchMode)},
        {"Glass CycleWaypoints", Set(svc.Glass.CycleWaypoints)},
        {"Glass StepWaypoints", Set(svc.Glass.StepWaypoints)},
        {"Glass RecalcDash", Set(svc.Glass.RecalcDash)},
        {"Instruments InitAcfGauge", Set(svc.Instruments.InitAcfGauge)},
        {"Instruments InitMisc", Set(svc.Instruments.InitMisc)},
        {"Instruments InitRadio", Set(svc.Instruments.InitRadio)},
        {"Engine GetEPRTarget", Set(svc.Engine.GetEPRTarget)},
        {"Fms CduPageName", Set(f.CduPageName)},
        {"Fms TypeSpecificCduCommands", Set(f.TypeSpecificCduCommands)},
        {"Fms Cdu_Lsk", Set(f.Cdu_Lsk)},
        {"Fms Cdu_Rsk", Set(f.Cdu_Rsk)},
        {"Fms TypeScratchpad", Set(f.TypeScratchpad)},
        {"Fms LnavCriteria", Set(f.LnavCriteria)},
        {"Fms CrossingLat", Set(f.CrossingLat)},
        {"Fms CrossingLon", Set(f.CrossingLon)},
        {"Fms MessageId", Set(f.MessageId)},
        {"Fms SetMessageId", Set(f.SetMessageId)},
        {"Fms PhaseOfFlightEnum", Set(f.PhaseOfFlightEnum)},
        {"Fms PhaseOfFlight", Set(f.PhaseOfFlight)},
        {"Fms DxToActiveWaypoint", Set(f.DxToActiveWaypoint)},
        {"Fms CrsToActiveWaypoint", Set(f.CrsToActiveWaypoint)},
        {"Setup ShowLocate", Set(svc.Setup.ShowLocate)},
        {"the panel's link start", Set(frmPanel::StartSimLinkHook())},
    };
    for (const auto& [name, set] : hooks) EXPECT_TRUE(set) << name;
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
