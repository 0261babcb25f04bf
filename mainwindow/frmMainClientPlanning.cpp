// The main window's planning menus: the flight-plan imports, the AIRAC update, the FMS type.
#include "mainwindow/frmMainClient.h"
#include "performance/clsCfg.h"
#include "planning/AiracImport.h"
#include "planning/FsPlanImport.h"
#include "planning/Planner.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "platform/vb/Error.h"
#include "platform/win32/UiService.h"
#include "shell/clsIniRw.h"
#include "shell/modMain.h"

namespace {

struct FmsTypeItem {
    const char* aircraft;
    const char* payload;
};
constexpr FmsTypeItem kFmsTypes[] = {
    {"737-300", "15304"}, {"737-400", "17994"}, {"737-700-24K", "10433"}, {"737-700-20K", "10433"}};

}  // namespace

void frmMainClient::WirePlanningMenus() {
    mnuImport4.Click = [this] { mnuFlightplan_Click(0); };
    mnuImportX.Click = [this] { mnuFlightplan_Click(1); };
    mnuAirac.Click = [this] { mnuFlightplan_Click(2); };
    FMSType.Handle(&forms::Menu::Click, [this](int16_t index) { FMSType_Click(index); });
    planning::Shell().SetStatusText = [this](int16_t panel, const std::string& text) {
        SetStatusText(panel, text);
    };
    planning::Shell().ClearStatusText = [this](int16_t panel, const std::string& text) {
        ClearStatusText(panel, text);
    };
    planning::Shell().WriteLog = [](const std::string& text) { modMain::WriteLog(text); };
}

void frmMainClient::mnuFlightplan_Click(int16_t index) {
    if (index == 0 || index == 1) planning::ImportFsFlightplan(index);
    if (index == 2) {
        // The import leaves the main window shown so that its progress can be seen.
        SetShown(true);
        planning::UpdateAiracDatabase(txtHost.Text());
    }
}

void frmMainClient::FMSType_Click(int16_t index) {
    if (index < 0 || index > 3) return;
    for (int16_t i = 0; i < 4; ++i) FMSType[i].SetChecked(i == index);
    const std::string cfg = planning::Panel().Share() + "plan.cfg";
    clsIniRw::WriteIniValue("Flight", "Aircraft", std::string(kFmsTypes[index].aircraft), cfg);
    clsIniRw::WriteIniValue("Flight", "Payload", std::string(kFmsTypes[index].payload), cfg);
    int16_t counter = 0;
    planning::ThePlanner().ConfigFms(counter);
    plannerConfigTried_ = true;
    lastRecalcFailure_.clear();
    ReLoadAcft();
}

void frmMainClient::ReCalcFlightplanAndperfdata() {
    clsTrip& trip = planning::Trip();
    // Without a CDU on the panel nothing has loaded the planner's settings and aircraft yet:
    // the recalculation would look up the tables of the default aircraft, which no share has.
    if (trip.Acft().filename.empty() && !plannerConfigTried_) {
        plannerConfigTried_ = true;
        int16_t counter = 0;
        planning::ThePlanner().ConfigFms(counter);
    }
    try {
        planning::ReCalcFlightplanAndperfdata();
        lastRecalcFailure_.clear();
    } catch (const vb::Error& e) {
        // The tick recalculates on every new waypoint and flap detent: a missing aircraft table
        // is reported the first time, naming the aircraft, and not again on every tick.
        const std::string& name = trip.Acft().name.empty() ? Cfg().Aircraft() : trip.Acft().name;
        const std::string failure = name + ": " + e.Description();
        if (failure == lastRecalcFailure_) return;
        lastRecalcFailure_ = failure;
        throw vb::Error(e.Number(), "aircraft " + failure, e.Source());
    }
}
