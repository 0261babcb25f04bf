// The sample cockpit when the simulator sends a NaN or an infinity for an engine value: through
// each link's decoder, the panel's tick and the display cycle, a value that has never been good
// and one that goes bad in flight show no reading and light no caution until a good value
// comes; either way the panel says which instrument's field it refused.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "SamplePanel.h"
#include "displays/engine/EngineDisplays.h"
#include "displays/instruments/ControlFunctions.h"
#include "displays/instruments/Instruments.h"
#include "gaugelib/UserVistrel.h"
#include "panel/PanelErrors.h"
#include "platform/agauge/AGauge.h"
#include "tests/support/PanelReadings.h"

namespace {

using simserver::SimKind;
using namespace readings;

// A twin-jet in cruise whose engine 1 reports the given EGT, fuel flow, CHT and N1 doubles (the
// N1 double is the X-Plane link's for a turbine of type 5).
std::vector<simserver::Assignment> Engine1(SimKind kind, double egt, double ff, double cht,
                                           double n1) {
    std::vector<simserver::Assignment> a = {Double(0x0918, ff), Double(0x08E8, cht)};
    if (kind == SimKind::FS) {
        a.push_back(Double(0x3B70, egt));  // degrees Rankine
    } else {
        a.push_back({0x0609, {5}});
        a.push_back(Double(0x2000, n1));
        a.push_back(Double(0x2100, 80));
    }
    return a;
}

class SampleNoNumber : public ::testing::TestWithParam<SimKind> {
  protected:
    void SetUp() override {
        sampletest::SamplePanel& sample = sampletest::Sample();
        ASSERT_TRUE(sample.Loaded());
        // As after the panel's load: no field has had a value yet.
        panel::State().ResetForLoad();
        panel::PanelState& s = panel::State();
        s.EngEGT[1] = s.EngFuelFlow[1] = s.EngRPM1[1] = s.EngCHT[1] = 0;
        panel::ResetErrorLog();
        log_ = sample.Root() / "txt" / "log.txt";
        std::filesystem::remove(log_);
    }
    frmPanel& Cycle(const std::vector<simserver::Assignment>& more) {
        sampletest::Serve("cruise", GetParam(), more);
        frmPanel& p = sampletest::Sample().Panel();
        for (int tick = 0; tick < 30; ++tick) p.StartPanel();
        engine::DisplayEng();
        instruments::DisplayCntls(p, panel::State());
        return p;
    }
    std::string Log() const {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path log_;
};

TEST_P(SampleNoNumber, AValueNeverGoodShowsNoReadingAndLightsNoCaution) {
    const bool fs = GetParam() == SimKind::FS;
    frmPanel& p = Cycle(Engine1(GetParam(), -kInf, kNaN, kInf, kNaN));
    const panel::PanelState& s = panel::State();
    EXPECT_EQ(Readout(p.dgFF(0)), panel::kNoReading);
    EXPECT_FALSE(NeedleShown(p.FFlow(0))) << "fuel flow needle";
    EXPECT_NE(Readout(p.dgFF(1)), panel::kNoReading) << "engine 2 reads";
    EXPECT_TRUE(NeedleShown(p.FFlow(1)));
    EXPECT_FALSE(s.HasReading(&panel::PanelState::EngCHT, 1));
    if (fs) {
        EXPECT_EQ(Readout(p.dgEGT(0)), panel::kNoReading);
        EXPECT_EQ(Readout(p.tpEGT(0)), panel::kNoReading);
        EXPECT_FALSE(NeedleShown(p.Egtemp(0))) << "EGT needle";
        EXPECT_TRUE(NeedleShown(p.Egtemp(1)));
        EXPECT_NE(
            Log().find("Skyrend data: EGT 1 (flight-data engine 1 field 7) reads \"-1.#INF\""),
            std::string::npos)
            << Log();
    } else {
        EXPECT_EQ(Readout(p.dgN1(0)), panel::kNoReading);
        EXPECT_EQ(Readout(p.tpN1(0)), panel::kNoReading);
        EXPECT_FALSE(NeedleShown(p.N1(0))) << "N1 needle";
        EXPECT_EQ(Readout(p.dgN1(1)), "80");
        // The controls bar's "RPM 1 LOW" (function 15) has no N1 to find low.
        EXPECT_EQ(instruments::EvaluateControlFunction(15, s).lamp, instruments::Lamp::Off);
        EXPECT_NE(Log().find("Skyrend data: N1 1 (flight-data engine 1 field 2) reads \"-1.#IND\""),
                  std::string::npos)
            << Log();
    }
    EXPECT_NE(Log().find("Skyrend data: FF 1 (flight-data engine 1 field 8) reads \"-1.#IND\", "
                         "which does not fit: no reading until one does"),
              std::string::npos)
        << Log();
    // The first good value shows.
    Cycle(Engine1(GetParam(), 1400, 4650, 350, 85));
    EXPECT_EQ(Readout(p.dgFF(0)), "4650");
    EXPECT_TRUE(NeedleShown(p.FFlow(0)));
    if (!fs) {
        EXPECT_EQ(Readout(p.dgN1(0)), "85");
    }
}

TEST_P(SampleNoNumber, AValueGoneBadInFlightShowsNoReadingAndIsSaid) {
    const bool fs = GetParam() == SimKind::FS;
    frmPanel& p = Cycle(Engine1(GetParam(), 1400, 4650, 350, 85));
    EXPECT_EQ(Readout(p.dgFF(0)), "4650");
    const std::string ff2 = Readout(p.dgFF(1));
    Cycle(Engine1(GetParam(), -kInf, kNaN, kInf, kNaN));
    const panel::PanelState& s = panel::State();
    EXPECT_EQ(Readout(p.dgFF(0)), panel::kNoReading);
    EXPECT_FALSE(NeedleShown(p.FFlow(0))) << "fuel flow needle";
    EXPECT_EQ(Readout(p.dgFF(1)), ff2) << "engine 2 reads on";
    EXPECT_TRUE(NeedleShown(p.FFlow(1)));
    EXPECT_FALSE(s.HasReading(&panel::PanelState::EngCHT, 1));
    if (fs) {
        EXPECT_EQ(Readout(p.dgEGT(0)), panel::kNoReading);
        EXPECT_FALSE(NeedleShown(p.Egtemp(0))) << "EGT needle";
    } else {
        EXPECT_EQ(Readout(p.dgN1(0)), panel::kNoReading);
        EXPECT_FALSE(NeedleShown(p.N1(0))) << "N1 needle";
        EXPECT_EQ(instruments::EvaluateControlFunction(15, s).lamp, instruments::Lamp::Off);
    }
    EXPECT_NE(Log().find("FF 1 (flight-data engine 1 field 8) reads \"-1.#IND\""),
              std::string::npos)
        << Log();
    EXPECT_NE(Log().find(fs ? "CHT 1 (flight-data engine 1 field 9) reads \"1.#INF\""
                            : "N1 1 (flight-data engine 1 field 2) reads \"-1.#IND\""),
              std::string::npos)
        << Log();
    // Good again: it reads again.
    Cycle(Engine1(GetParam(), 1400, 4700, 350, 86));
    EXPECT_EQ(Readout(p.dgFF(0)), "4700");
    EXPECT_TRUE(NeedleShown(p.FFlow(0)));
}

INSTANTIATE_TEST_SUITE_P(Links, SampleNoNumber, ::testing::Values(SimKind::FS, SimKind::XPlane),
                         [](const auto& info) {
                             return info.param == SimKind::FS ? "FS" : "XPlane";
                         });

}  // namespace
