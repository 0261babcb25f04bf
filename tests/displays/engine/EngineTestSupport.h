#pragma once
// Helpers of the engine instrument tests: a fresh panel state for each test, frame fields set
// by engine block position, 3D gauges built element by element (their scale maps a value onto
// the same number, so a needle reads back the value it was given), and a drawing counter.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "displays/engine/EngineDisplays.h"
#include "displays/engine/EngineState.h"
#include "gaugelib/UserVistrel.h"
#include "panel/CfgRecord.h"
#include "panel/GaugeCfg.h"
#include "panel/LoaderServices.h"
#include "panel/PanelErrors.h"
#include "panel/PanelServices.h"
#include "panel/PanelState.h"
#include "platform/agauge/AGauge.h"
#include "platform/forms/Form.h"
#include "platform/vb/Error.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ScriptedUi.h"
#include "platform/win32/UiService.h"
#include "shell/ShellGlobals.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/SimDataFrame.h"
#include "tests/panel/LoaderFixture.h"

namespace enginetest {

// The frame index of engine block position p of engine number n.
inline int EngineField(int n, int p) {
    return SimDataFrame::EngineFieldIndex(n, p);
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

// The panel state of a running panel (the first tick has run: stride 34, smoothing 0.1, two
// engines, the panel powered), fresh engine tables; 3D gauges are counted, not drawn.
inline void FreshEngineState() {
    panel::State().FrameFields.fill("0");
    panel::State().SlowSmoothing = 0.1f;
    panel::State().BatterySwitch = 1;
    FlightData().EngineCount = 2;
    FlightData().EngineType = 0;
    engine::NewLoad();
    engine::SetRenderHook(&CountRender);
    Renders() = 0;
}

// That state, and a fresh error log, for each test.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shell::ResetGlobals();
        panel::ResetState();
        panel::ResetErrorLog();
        FreshEngineState();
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

inline cfg::Record Rec(const char* label, vb::Variant v) {
    return cfg::Record{label, std::move(v), {}};
}

// A 2D gauge's record as the panel's writer lays it out: the head, the size, two font blocks
// (Arial 9 bold, 7) and the records given after them.
inline cfg::GaugeCfg RecordOf(cfg::Layout layout, float top, float left, float height,
                              std::optional<float> width, std::vector<cfg::Record> tail,
                              const std::string& shape = "Rectangle") {
    cfg::GaugeCfg c;
    c.layout = layout;
    c.head.shape = shape;
    c.head.bmpFile = "";
    c.head.top = cfg::Num(top);
    c.head.left = cfg::Num(left);
    c.head.frame = cfg::Num(int16_t{1});
    c.head.frameSize = cfg::Num(1.0f);
    c.head.bevel = cfg::Num(int16_t{0});
    c.head.bevelSize = cfg::Num(0.0f);
    c.height = cfg::Num(height);
    if (width) c.width = cfg::Num(*width);
    for (float size : {9.0f, 7.0f}) {
        cfg::Font f;
        f.face = "Arial";
        f.size = cfg::Num(size);
        f.bold = size > 8;
        c.fonts.blocks.push_back(f);
    }
    c.tail = std::move(tail);
    return c;
}

// A 2D gauge control of the panel's kind: its design file from the program folder we ship
// (TapeEPR.ini, TapeOil.ini, Digital.ini, EngInd.ini, EngAnn.ini).
class Controls {
  public:
    agauge::AGauge& Make(const std::string& name, int16_t index, const std::string& design) {
        gauges_.push_back(std::make_unique<agauge::AGauge>(&form_, name, index));
        agauge::AGauge& g = *gauges_.back();
        std::string error;
        EXPECT_TRUE(
            g.LoadDesign(std::string(SKYREND_SOURCE_DIR) + "/data/AGauge/" + design, &error))
            << error;
        return g;
    }
    static std::string DesignOf(const std::string& name) {
        if (name.rfind("dg", 0) == 0) return "Digital.ini";
        if (name == "tpOilP" || name == "tpOilT" || name == "tpOilQ" || name == "tpVib")
            return "TapeOil.ini";
        if (name.rfind("tp", 0) == 0) return "TapeEPR.ini";
        return name + ".ini";
    }
    agauge::AGauge& Make(const std::string& name, int16_t index = 0) {
        return Make(name, index, DesignOf(name));
    }

  private:
    forms::Form form_{"frmPanel"};
    std::vector<std::unique_ptr<agauge::AGauge>> gauges_;
};

// The panel loader's scratch program folder (a cockpit folder, a scripted dialog service, the
// panel window on call) with the engine family installed and the panel state of a running panel.
class EngineFolder : public paneltest::LoaderFixture {
  protected:
    void SetUp() override {
        paneltest::LoaderFixture::SetUp();
        panel::ResetServices();
        panel::ResetLoaderServices();
        engine::Install();
        panel::FillAbsentServices();
        FreshEngineState();
    }
    void TearDown() override {
        engine::SetRenderHook(nullptr);
        paneltest::LoaderFixture::TearDown();
    }
    void WriteGaugeFile(const std::string& file, const std::string& bytes) {
        dir.Write("Cockpits/Generic/gauges1/" + file, bytes);
    }
    // The log lines that hold the text.
    size_t LogLines(const std::string& part) const {
        size_t n = 0;
        for (const std::string& l : Log())
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    static void Field(int index, const std::string& value) {
        panel::State().FrameFields[static_cast<size_t>(index)] = value;
    }

    Controls controls;
};

}  // namespace enginetest
