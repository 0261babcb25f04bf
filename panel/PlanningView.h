#pragma once
// The planner's view of the panel (planning::Panel()) kept in step with the panel state. The
// planner reads the frame values, the master flags and the FMC share there, and writes the map
// centre, the map update flag and the active waypoint back. The panel publishes its values
// before every planner call it makes (load, tick) and takes the planner's writes after it and
// at the next tick, whoever called the planner in between (the CDU, a menu).

namespace panel {

// Takes what the planner changed in its view since the last publish into the panel state,
// then copies the panel state, the flap table, the FMC share and the master flags into it.
void PublishPlanningView();
// Takes what the planner changed in its view since the last publish into the panel state.
void TakePlanningWrites();
// Forgets the last publish (tests, a fresh state).
void ResetPlanningView();

}  // namespace panel
