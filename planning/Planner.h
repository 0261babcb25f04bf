#pragma once

// The planner: its hidden form with the plan list, the set-up of the FMS's planning side, the
// flight-plan calculation, the plan list and plan text, and the performance data refresh.
#include <cstdint>
#include <string>
#include <vector>

#include "performance/PerfContext.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListBox.h"

class Planner : public forms::Form {
  public:
    Planner();
    void Form_Load() override;
    void Form_QueryUnload(int16_t& cancel, int16_t unloadMode) override;

    forms::ListBox PlanList{this, "PlanList"};
    forms::ListBox ALtList{this, "ALtList"};
    forms::CommandButton cmdClose{this, "cmdClose"};
    forms::CommandButton Command1{this, "Command1"};
    forms::CommandButton Command2{this, "Command2"};

    // Reads plan.cfg, hands the file lists to the FMS, loads the aircraft, opens both databases,
    // writes the default performance row and checks the version: the counter becomes 1 when
    // the database is accepted. A missing plan.cfg, an aircraft file or database that cannot be
    // read is reported and leaves the counter as it was (the program goes on without the FMS).
    void ConfigFms(int16_t& counter);
    // The last set-up stopped at a navigation database that could not serve.
    bool NavDatabaseRefused() const { return navDatabaseRefused_; }
    bool InitPlannerData();
    void InitialiseFlightplan(int16_t& counter);
    // The window's title names the trip in memory and its aircraft.
    void CaptionFromTrip();

    void CalcFlightPlan(bool IsInitial);
    void FillPlanlist(float ClimbDx, float DescentDx, float InitialCruiseTas, float FinalCruiseTas,
                      float Clbgemtas, float Dscgemtas, int16_t& fp_top);
    // Writes plan.txt (through a temporary file and a rename).
    void SaveFP(const std::string& title);

    // The plan text as SaveFP last wrote it (title and list lines).
    const std::vector<std::string>& LastPlanText() const { return lastText_; }

    // Kept between calculations.
    int32_t TRX = 0, ADX = 0;
    float THW = 0, TCW = 0, DHW = 0, DCW = 0, CLX = 0, DDX = 0, CRTI = 0, CRTF = 0;
    int16_t Clbgemtas = 0, Dscgemtas = 0;
    int32_t PrevLeg1Alt = 0;
    float PrevLeg1DxAc = 0;
    int16_t fp_top = 0;

    // What the performance model reads from outside the aircraft, as the planner fills it.
    performance::PerfContext Context() const;

  private:
    void SayLeftOut();

    std::vector<std::string> lastText_;
    // The entries left out of the route as last said.
    std::vector<std::string> leftOutSaid_;
    bool navDatabaseRefused_ = false;
};

namespace planning {
// The planner form (loaded on first use).
Planner& ThePlanner();
// The performance data refresh of the main window.
void ReCalcFlightplanAndperfdata();
// The FMC master's own sequencing where the flight data name no active waypoint: once the
// aircraft, in the air, has passed the active waypoint (leg 1), the route moves on to the next
// leg through the FMS's sequencing, which executes it (so that every page and the other panels
// follow), the CDU takes the page of the flight phase and the map is built again. Leg 1 before
// the approach's profile point or the runway stays. True when it moved on.
bool SequencePassedWaypoint(double lat, double lon, double gsKt, double ias, bool onGround);
// The panels' flag files ("ND_*") in the FMS share as they are now, into the FMS's status file
// list from index 0 (one empty name when there is none). Panels join the cockpit at any time,
// so the route's writer lists them again each time it sets them.
void ListStatusFiles();
// Each line in the log, and the first in status panel 2 with how many more the log holds;
// the panel's text (none for no lines).
std::string SayEach(const std::vector<std::string>& lines);
// The plan header line.
inline constexpr const char* kPlanHeader =
    "Name                 Freq   Alt   TT  WCA Var MH  DxInt DxAc  Time TmAc GS   TAS Lat     "
    "Lon ";
}  // namespace planning
