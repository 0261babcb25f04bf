#pragma once
// A panel window of its own for the instruments' tests, in a scratch program folder: its 3D
// gauges get the elements a test gives them (every scale maps a value to the same number of
// degrees, so values read back as they were set), its 2D gauges start from the designs we ship,
// and draws are counted instead of made.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <numbers>
#include <optional>
#include <string>

#include "displays/instruments/InstrumentCommon.h"
#include "displays/instruments/InstrumentState.h"
#include "displays/instruments/Instruments.h"
#include "gaugelib/UserVistrel.h"
#include "panel/FlapDetents.h"
#include "panel/LoaderServices.h"
#include "panel/PanelErrors.h"
#include "panel/PanelServices.h"
#include "panel/PanelSetupStore.h"
#include "panel/PanelState.h"
#include "panel/clsEng.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/win32/NumberFormat.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ScriptedUi.h"
#include "shell/ShellGlobals.h"
#include "simlink/FlightDataGlobals.h"
#include "tests/panel/PanelTestFolder.h"

namespace instrtest {

// Element counts of a test gauge.
struct Elements {
    int16_t needles = 0, tics = 0, captions = 0, icons = 0, bugs = 0, annulars = 0, scales = 1;
};

class InstrumentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shell::ResetGlobals();
        panel::ResetState();
        panel::ResetServices();
        panel::ResetLoaderServices();
        panel::ResetSetupStore();
        panel::ResetErrorLog();
        instruments::ResetInstruments();
        win32::FlushPrivateProfileCache();
        win32::App::SetPath(dir.Root());
        shell::ClientSettingGlobals& c = shell::G().ClientSettings;
        c.CockpitName = "Generic";
        c.CockpitFolder = dir.Win("Cockpits/Generic/");
        c.PanelFile = "panel1";
        shell::G().TextPath = dir.Win("txt");
        std::filesystem::create_directories(dir.Native("txt"));
        std::filesystem::create_directories(dir.Native("Cockpits/Generic/gauges1"));
        frmPanel::StartSimLinkHook() = [] {};
        frmPanel::SetDesignFolder(std::string(SKYREND_SOURCE_DIR) + "/data/AGauge");
        FlightData().SimVersionCode = 8;
        FlapDetents() = {};
        MaxFlapAngle() = 0;
        scope.emplace(ui);
        instruments::SetRenderHook([this](UserVistrel& g) { ++renders[&g]; });
        // The instruments' tests install what they look at; the rest is left out.
        panel::FillAbsentServices();
        panel = &forms::Forms::Get<frmPanel>();
    }
    void TearDown() override {
        forms::Forms::UnloadAll();
        forms::Forms::ReleaseUnloaded();
        instruments::SetRenderHook({});
        scope.reset();
        frmPanel::StartSimLinkHook() = [] {};
        panel::ResetServices();
        panel::ResetLoaderServices();
        panel::ResetState();
        instruments::ResetInstruments();
        shell::ResetGlobals();
        FlightData().SimVersionCode = 0;
        win32::App::SetPath(std::nullopt);
        win32::FlushPrivateProfileCache();
    }

    panel::PanelState& S() { return panel::State(); }
    // Tail slot `slot` as a frame gave it, as the intake marks it when it takes a frame.
    void FromFrame(int32_t slot) {
        S().FieldGood[panel::FrameFieldKey(slot + 34 * (S().FrameEngines - 1), S().FrameEngines)] = true;
    }
    frmPanel& P() { return *panel; }

    // Gives a 3D gauge of the window its elements, its style and shows it.
    static UserVistrel& Make(panel::VistrelControl& c, Elements e, const std::string& style = "") {
        UserVistrel& g = c.Gauge();
        g.Scales(e.scales);
        if (e.needles) g.Needles(e.needles);
        if (e.tics) g.tics(e.tics);
        if (e.captions) g.Captions(e.captions);
        if (e.icons) g.Icons(e.icons);
        if (e.bugs) g.Bugs(e.bugs);
        if (e.annulars) g.Annulars(e.annulars);
        g.CodeBase(style);
        for (int16_t n = 0; n < e.needles; ++n) {
            g.NeedleID(n);
            g.NeedleScalar(1);
            g.NeedleStopValue(-1e9);
            g.NeedleOn(true);
        }
        g.Enabled(true);
        c.SetVisible(true);
        return g;
    }

    // Values read back in the units they were set in.
    static double Needle(UserVistrel& g, int16_t n) {
        g.NeedleID(n);
        return g.NeedleValue() * 180 / std::numbers::pi;
    }
    static double Tic(UserVistrel& g, int16_t n) {
        g.TicID(n);
        return g.TicValue();
    }
    static double TicOrtho(UserVistrel& g, int16_t n) {
        g.TicID(n);
        return g.TicOrthoValue() * 180 / std::numbers::pi;
    }
    static double Bug(UserVistrel& g, int16_t n) {
        g.BugID(n);
        return g.BugValue();
    }
    static double Icon(UserVistrel& g, int16_t n) {
        g.IconID(n);
        return g.IconValue() * 180 / std::numbers::pi;
    }
    static bool IconShown(UserVistrel& g, int16_t n) {
        g.IconID(n);
        return g.IconOn();
    }
    static int32_t IconColour(UserVistrel& g, int16_t n) {
        g.IconID(n);
        return g.IconColor();
    }
    static std::string Caption(UserVistrel& g, int16_t n) {
        g.CaptionID(n);
        return g.Caption();
    }
    static bool CaptionShown(UserVistrel& g, int16_t n) {
        g.CaptionID(n);
        return g.CaptionOn();
    }
    static int32_t CaptionColour(UserVistrel& g, int16_t n) {
        g.CaptionID(n);
        return g.CaptionColor();
    }
    int Renders(UserVistrel& g) { return renders[&g]; }
    // The log's text and whether a message box showed the text.
    std::string Log() const { return dir.Read("txt/log.txt"); }
    bool Shown(const std::string& text) const {
        for (const auto& s : ui.History())
            if (s.text == text) return true;
        return false;
    }

    // A flap table of the given angles (record 1 = flaps up).
    static void Flaps(std::initializer_list<int16_t> angles, int16_t max) {
        FlapDetentTable t{};
        t[0].Angle = static_cast<int16_t>(angles.size());
        size_t i = 1;
        for (int16_t a : angles) t[i++].Angle = a;
        FlapDetents() = t;
        MaxFlapAngle() = max;
    }

    paneltest::TempFolder dir;
    win32::ScriptedUi ui;
    std::optional<win32::UiScope> scope;
    std::map<UserVistrel*, int> renders;
    win32::NumberFormat::Scope locale{'.', ','};
    frmPanel* panel = nullptr;
};

}  // namespace instrtest
