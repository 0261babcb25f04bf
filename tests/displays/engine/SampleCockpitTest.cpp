// The sample cockpit's engine instruments as we ship them: the panel loads them through the
// engine family's set-up without a message, a display cycle over a cruise frame drives every
// one without an error, and each 2D record is what the gauge writer writes of it again.

#include <fstream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "displays/engine/EngineDisplays.h"
#include "gaugelib/UserVistrel.h"
#include "panel/FrameIntake.h"
#include "panel/GaugeRecords.h"

namespace {

class SampleCockpit : public enginetest::EngineFolder {
  protected:
    void SetUp() override {
        enginetest::EngineFolder::SetUp();
        CopySample();
        shell::G().Fmc.HasMaster = true;
        ASSERT_TRUE(Load()) << testing::PrintToString(Log());
    }
    // The simulator stand-in's cruise frame.
    static std::string CruiseFrame() {
        std::ifstream in(std::string(SKYREND_SOURCE_DIR) +
                         "/tests/simlink/fixtures/fs_cruise.point.frame");
        std::string frame, token;
        while (in >> token) frame += token + " ";
        return frame;
    }
};

TEST_F(SampleCockpit, LoadsAndDrivesEveryEngineInstrument) {
    for (const auto& s : ui.History()) ADD_FAILURE() << s.text;
    EXPECT_EQ(LogLines(": "), 0u) << testing::PrintToString(Log());
    panel::State().SlowSmoothing = 0.1f;
    panel::FrameIntakeActions actions;
    ASSERT_TRUE(panel::TakeFrame(CruiseFrame(), panel::State(), {}, actions));
    ASSERT_EQ(FlightData().EngineCount, 2);
    for (int cycle = 0; cycle < 3; ++cycle) engine::DisplayEng();
    EXPECT_EQ(LogLines("DisplayEng Error"), 0u) << testing::PrintToString(Log());
    frmPanel& p = Panel();
    // Five needle kinds of two engines, three cycles.
    EXPECT_EQ(enginetest::Renders(), 5 * 2 * 3);
    p.dgN1(1).CaptionID(0);
    EXPECT_EQ(p.dgN1(1).CaptionText(), "85");
    p.tpN1(0).CaptionID(0);
    EXPECT_EQ(p.tpN1(0).CaptionText(), "23.1");  // after three steps towards 85.4
    UserVistrel& egt = p.Egtemp(1).Gauge();
    egt.NeedleID(0);
    EXPECT_GT(egt.NeedleValue(), 0);
}

TEST_F(SampleCockpit, EveryEngine2DRecordIsWhatTheWriterWrites) {
    frmPanel& p = Panel();
    int checked = 0;
    for (panel::GaugeCollection* c : {&p.colEngGauges, &p.colDigGauges, &p.colTapeGauges})
        for (panel::PanelGauge g : *c) {
            agauge::AGauge* a = g.AGauge();
            if (!a) continue;
            const std::string file =
                "Cockpits/Generic/gauges1/" + g.Name() + std::to_string(g.Index() + 1) + ".cfg";
            EXPECT_EQ(cfg::Encode(panel::GaugeRecord(*a, 1, 1)), dir.Read(file)) << file;
            ++checked;
        }
    EXPECT_EQ(checked, 2 * (2 + 4 + 3));
}

}  // namespace
