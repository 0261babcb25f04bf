// Directions the simulator gives as words (the wind, the radials, the ADF bearings, the
// autopilot heading), through each link's decoder, the panel's tick and the displays: a
// direction past south reads as a pilot reads it off the instrument, 0 to 360 degrees, the
// same through the FS and the X-Plane link (a word is a fraction of a turn: 0xC000 is three
// quarters, 270 degrees).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SamplePanel.h"
#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassElements.h"
#include "gaugelib/UserVistrel.h"

namespace {

using simserver::SimKind;

simserver::Assignment Word(uint32_t offset, uint16_t v) {
    return {offset, {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)}};
}

class SampleAngles : public ::testing::TestWithParam<SimKind> {};

TEST_P(SampleAngles, ADirectionPastSouthReadsAsOnTheInstrumentThroughBothLinks) {
    ASSERT_TRUE(sampletest::Sample().Loaded());
    sampletest::FlapsOf(GetParam());
    sampletest::Serve("cruise", GetParam(),
                      {
                          Word(0x0E92, 45329),   // the wind from 249 degrees (248.9996)
                          Word(0x0E90, 21),      // at 21 kt
                          Word(0x0EEE, 0),       // its layer's top (FS) ...
                          Word(0x0F70, 0),       // ... and X-Plane's: the wind is true
                          Word(0x0C50, 0xC000),  // NAV1 radial 270
                          Word(0x0C60, 0xA000),  // NAV2 radial 225
                          Word(0x0C6A, 0xC000),  // ADF1 bearing 270
                          Word(0x02D8, 0xB000),  // ADF2 bearing 247.5
                          Word(0x07CC, 0xC000),  // autopilot heading 270
                      });
    frmPanel& p = sampletest::Settle("angles", GetParam());
    const panel::PanelState& s = panel::State();
    EXPECT_NEAR(s.WindDirection, 249, 0.01);
    EXPECT_EQ(s.NavRadios[1].Radial, 270);
    EXPECT_EQ(s.NavRadios[2].Radial, 225);
    EXPECT_NEAR(s.AdfBearing, 270, 0.01);
    EXPECT_NEAR(s.Adf2Bearing, 247.5, 0.01);
    EXPECT_NEAR(s.McpHeading, 270, 0.01);
    UserVistrel& nd = p.ND.Gauge();
    glass::DisplayND(nd);
    nd.CaptionID(glass::el::nd::kWind);
    EXPECT_EQ(nd.Caption(), "249\xB0/21");
}

INSTANTIATE_TEST_SUITE_P(Links, SampleAngles, ::testing::Values(SimKind::FS, SimKind::XPlane),
                         [](const auto& info) {
                             return info.param == SimKind::FS ? "FS" : "XPlane";
                         });

}  // namespace
