#include "panel/PanelServices.h"

#include <memory>

#include "panel/PanelGauge.h"

namespace panel {

namespace {
std::unique_ptr<Services>& Instance() {
    static std::unique_ptr<Services> s = std::make_unique<Services>();
    return s;
}
}  // namespace

Services& Svc() {
    return *Instance();
}

void ResetServices() {
    Instance() = std::make_unique<Services>();
}

namespace {

template <class R, class... A>
void Nothing(std::function<R(A...)>& entry) {
    if (!entry) entry = [](A...) { return R(); };
}

}  // namespace

void FillAbsentServices() {
    Services& s = Svc();
    DisplayRoutines& d = s.Display;
    for (auto* routine : {&d.DisplayLabel, &d.DisplayAcf, &d.DisplayPfdBoeing, &d.DisplayPfdCessna,
                          &d.DisplayND, &d.DisplayCDU, &d.DisplayNav, &d.DisplayEng,
                          &d.DisplayRadio, &d.DisplayMisc, &d.DisplayAP, &d.DisplayCntls})
        Nothing(*routine);
    Nothing(s.Glass.SwitchMode);
    Nothing(s.Glass.CycleWaypoints);
    Nothing(s.Glass.StepWaypoints);
    Nothing(s.Glass.RecalcDash);
    Nothing(s.Instruments.InitAcfGauge);
    Nothing(s.Instruments.InitMisc);
    Nothing(s.Instruments.InitRadio);
    FmsServices& f = s.Fms;
    Nothing(f.CduPageName);
    Nothing(f.TypeSpecificCduCommands);
    Nothing(f.Cdu_Lsk);
    Nothing(f.Cdu_Rsk);
    Nothing(f.TypeScratchpad);
    Nothing(f.LnavCriteria);
    Nothing(f.CrossingLat);
    Nothing(f.CrossingLon);
    Nothing(f.MessageId);
    Nothing(f.SetMessageId);
    Nothing(f.PhaseOfFlightEnum);
    Nothing(f.PhaseOfFlight);
    Nothing(f.DxToActiveWaypoint);
    Nothing(f.CrsToActiveWaypoint);
    Nothing(s.Setup.ShowLocate);
}

}  // namespace panel
