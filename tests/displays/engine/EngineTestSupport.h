#pragma once
// Helpers of the engine instrument tests: a fresh panel state for each test, frame fields set
// by engine block position, 3D gauges built element by element (their scale maps a value onto
// the same number, so a needle reads back the value it was given), and a drawing counter.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "displays/engine/EngineState.h"
#include "gaugelib/UserVistrel.h"
#include "panel/PanelErrors.h"
#include "panel/PanelState.h"
#include "platform/vb/Error.h"
#include "shell/ShellGlobals.h"
#include "simlink/FlightDataGlobals.h"

namespace enginetest {

// The frame index of engine block position p of engine number n.
inline int EngineField(int n, int p) {
    return 45 + 34 * (n - 1) + p - 1;
}

// The 3D gauges drawn since the test began.
inline int& Renders() {
    static int n = 0;
    return n;
}
inline void CountRender(UserVistrel&) {
    ++Renders();
}

// The vb::Error number a call raises, 0 when it raises none.
inline int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.Number();
    }
    return 0;
}

// One needle of a built gauge: the frame field it reads (for engine 1) and its factor.
struct NeedleSpec {
    int parameter = 0;
    double scalar = 1;
    bool curve = false;  // a sensitivity curve that doubles the value
};

// A 3D gauge with the needles given, five annulars, three captions and the bugs given; a value
// turns its needle or bug by as many degrees, needles rest nowhere (no stop value in reach).
inline void BuildGauge(UserVistrel& g, const std::vector<NeedleSpec>& needles,
                       const std::string& codeBase = "Generic", int16_t bugs = 0) {
    g.Scales(1);
    g.Annulars(5);
    g.Captions(3);
    g.Bugs(bugs);
    g.Needles(static_cast<int16_t>(needles.size()));
    g.CodeBase(codeBase);
    for (size_t k = 0; k < needles.size(); ++k) {
        g.NeedleID(static_cast<int16_t>(k));
        g.NeedleParameter(std::to_string(needles[k].parameter));
        g.NeedleScalar(needles[k].scalar);
        g.NeedleStopValue(-1e9);
        g.NeedleHasSens(needles[k].curve);
        if (needles[k].curve) {
            g.NeedleM1(0);
            g.NeedleM2(2);
            g.NeedleX3(0);
            g.NeedleM3(0);
        }
    }
    for (int16_t b = 0; b < bugs; ++b) {
        g.BugID(b);
        g.BugValue(-1);
    }
}

// A needle reads back its angle in radians: with the built scale the value in degrees.
inline double NeedleOf(UserVistrel& g, int16_t k) {
    g.NeedleID(k);
    return g.NeedleValue() * 180 / 3.14159265358979323846;
}
inline double BugOf(UserVistrel& g, int16_t b) {
    g.BugID(b);
    return g.BugValue();
}
inline double BandOf(UserVistrel& g) {
    g.AnnularID(4);
    return g.AnnularStopValue();
}
inline int32_t BandColourOf(UserVistrel& g) {
    g.AnnularID(4);
    return g.AnnularColor();
}

// A fresh panel state (the first tick has run: stride 34, smoothing 0.1), engine tables and
// error log for each test; 3D gauges are counted, not drawn.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shell::ResetGlobals();
        panel::ResetState();
        panel::ResetErrorLog();
        panel::State().FrameFields.fill("0");
        panel::State().SlowSmoothing = 0.1f;
        panel::State().BatterySwitch = 1;
        FlightData().EngineCount = 2;
        FlightData().EngineType = 0;
        engine::NewLoad();
        engine::SetRenderHook(&CountRender);
        Renders() = 0;
    }
    void TearDown() override {
        engine::SetRenderHook(nullptr);
        engine::NewLoad();
        panel::ResetState();
        shell::ResetGlobals();
    }
    static void Field(int index, const std::string& value) {
        panel::State().FrameFields[static_cast<size_t>(index)] = value;
    }
};

}  // namespace enginetest
