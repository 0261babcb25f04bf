// The planner's view of the panel: published from the panel state before the planner runs,
// and what the planner wrote in it taken back into the panel state.

#include "panel/FlapDetents.h"
#include "panel/PlanningView.h"
#include "planning/PlanningHost.h"
#include "tests/panel/PanelTestSupport.h"

namespace {

class PlanningView : public paneltest::FreshPanel {
  protected:
    void SetUp() override {
        paneltest::FreshPanel::SetUp();
        planning::ResetHost();
        FlapDetents() = {};
    }
    void TearDown() override {
        planning::ResetHost();
        FlapDetents() = {};
        paneltest::FreshPanel::TearDown();
    }
};

TEST_F(PlanningView, ThePanelStateAndTheMasterShareArePublished) {
    panel::PanelState& s = S();
    s.SetMapLat(50.5f);
    s.CurrentOAT = -12;
    s.CurrentGAltValue = 3500;
    s.CurrentIAS = 180;
    s.FlapIndex = 3;
    s.NavModeFMS = true;
    s.ActiveWaypoint = "TAU";
    shell::G().Fmc = {"MASTER", "\\\\MASTER\\Avionel\\FMS\\", "ND_MASTER", "ND_PC", true, false};
    shell::G().PeerConnected = true;
    const planning::PanelServices before;
    panel::PublishPlanningView();
    const planning::PanelServices& v = planning::Panel();
    EXPECT_FLOAT_EQ(v.MapLat, 50.5f);
    EXPECT_FLOAT_EQ(v.CurrentOAT, -12);
    EXPECT_EQ(v.CurrentGAlt, 3500);
    EXPECT_FLOAT_EQ(v.CurrentIAS, 180);
    EXPECT_EQ(v.FlapIndex, 3);
    EXPECT_TRUE(v.NavModeFMS);
    EXPECT_EQ(v.ActiveWaypoint, "TAU");
    EXPECT_EQ(v.Share(), "\\\\MASTER\\Avionel\\FMS\\");
    EXPECT_TRUE(v.HasMaster);
    EXPECT_FALSE(v.IsMaster);
    EXPECT_TRUE(v.PeerLinkConnected);
    // No flap file read yet: the planner keeps its even detents; then it gets the cockpit's.
    EXPECT_EQ(v.FlapDetents[0].Angle, before.FlapDetents[0].Angle);
    FlapDetents() = BuildFlapDetents("5,15,25,40", 4095).table;
    panel::PublishPlanningView();
    EXPECT_EQ(v.FlapDetents[0].Angle, 5);
    EXPECT_EQ(v.FlapDetents[5].Angle, 40);
}

// Whether the aircraft is on the ground is the frame's to say once it has said it, and a spell
// of that field without a reading keeps what it last said; before, the planner goes by its phase.
TEST_F(PlanningView, OnTheGroundIsWhatTheFrameLastSaid) {
    struct Case {
        const char* what;
        bool everGood, badNow;
        int16_t onGround;
        std::optional<bool> published;
    };
    const Case cases[] = {
        {"no frame has said it", false, false, 0, std::nullopt},
        {"refused since the start", false, true, 0, std::nullopt},
        {"in the air", true, false, 0, false},
        {"on the ground", true, false, 1, true},
        {"in the air, then no reading", true, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel::PanelState& s = S();
        const size_t key = panel::FrameFieldKey(9, s.FrameEngines);
        s.FieldGood[key] = c.everGood;
        s.FieldBad[key] = c.badNow;
        s.OnGround = c.onGround;
        s.FramesApplied = c.everGood ? 3 : 0;
        panel::PublishPlanningView();
        EXPECT_EQ(planning::Panel().OnGround, c.published);
    }
}

// Only what the planner changed comes back: a frame value the panel took after the publish
// is not overwritten with the planner's stale copy.
TEST_F(PlanningView, ThePlannersWritesComeBackAndNothingElse) {
    panel::PanelState& s = S();
    s.ActiveWaypoint = "TAU";
    s.SetMapLat(50);
    panel::PublishPlanningView();
    planning::PanelServices& v = planning::Panel();
    v.ActiveWaypoint = "RID";
    v.UpdateMap = true;
    v.PlanLat = 49.5f;
    s.SetMapLat(50.25f);  // the next frame
    panel::TakePlanningWrites();
    EXPECT_EQ(s.ActiveWaypoint, "RID");
    EXPECT_TRUE(s.UpdateMap);
    EXPECT_FLOAT_EQ(s.PlanLat, 49.5f);
    EXPECT_FLOAT_EQ(s.MapLat(), 50.25f);
    // Taken once: the panel's own change after that stands.
    s.ActiveWaypoint = "KNG";
    panel::TakePlanningWrites();
    EXPECT_EQ(s.ActiveWaypoint, "KNG");
}

}  // namespace
