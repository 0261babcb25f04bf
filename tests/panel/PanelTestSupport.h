#pragma once
// Helpers of the panel tests: flight-data frames built field by field, a recorder of the tick's
// actions, and the running program with its panel window loaded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/FrameIntake.h"
#include "panel/PanelErrors.h"
#include "panel/PanelServices.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "shell/PanelWindowServices.h"
#include "shell/modMain.h"
#include "simlink/FlightDataGlobals.h"
#include "tests/mainwindow/ProgramFolder.h"

namespace paneltest {

// A flight-data frame as the simulator link writes it: "Data", the engine count, the engine
// type, fields 4 to 44, one block of 34 fields per engine, tail slots 79 to 244, "end" and a
// closing blank; every field "0" unless set.
class FrameBuilder {
  public:
    explicit FrameBuilder(int engines = 1) : engines_(engines) {
        fixed_.assign(45, "0");
        fixed_[1] = "Data";
        fixed_[2] = std::to_string(engines);
        blocks_.assign(static_cast<size_t>(engines > 0 ? engines : 0),
                       std::vector<std::string>(35, "0"));
        tail_.assign(245, "0");
    }
    FrameBuilder& Field(int n, std::string v) {
        fixed_[static_cast<size_t>(n)] = std::move(v);
        return *this;
    }
    FrameBuilder& Engine(int e, int p, std::string v) {
        blocks_[static_cast<size_t>(e - 1)][static_cast<size_t>(p)] = std::move(v);
        return *this;
    }
    FrameBuilder& Slot(int s, std::string v) {
        tail_[static_cast<size_t>(s)] = std::move(v);
        return *this;
    }
    std::vector<std::string> Tokens() const {
        std::vector<std::string> t(fixed_.begin() + 1, fixed_.end());
        for (const auto& b : blocks_) t.insert(t.end(), b.begin() + 1, b.end());
        t.insert(t.end(), tail_.begin() + 79, tail_.end());
        t.push_back("end");
        return t;
    }
    std::string Text() const {
        std::string s;
        for (const std::string& t : Tokens()) s += t + " ";
        return s;
    }
    int Engines() const { return engines_; }

  private:
    int engines_;
    std::vector<std::string> fixed_;
    std::vector<std::vector<std::string>> blocks_;
    std::vector<std::string> tail_;
};

// The frame index of tail slot s with E engines.
inline int SlotIndex(int s, int engines) {
    return s + 34 * (engines - 1);
}

// Records what the intake asks of the tick.
struct RecordingActions : panel::FrameIntakeActions {
    struct Radio {
        int16_t display, element;
        std::string token;
        bool operator==(const Radio&) const = default;
    };
    std::vector<Radio> radios;
    std::vector<int16_t> backlighting, power;
    std::vector<std::string> modes, messageIds;
    int flapChanges = 0;
    std::string messageId;
    int16_t engines = -1;

    void SetEngines(int16_t count, int16_t) override { engines = count; }
    void WriteRadio(int16_t d, int16_t e, const std::string& t) override {
        radios.push_back({d, e, t});
    }
    void SwitchBacklighting(int16_t v) override { backlighting.push_back(v); }
    void PanelPowerChanged(int16_t v) override { power.push_back(v); }
    void SwitchMode(const std::string& m) override { modes.push_back(m); }
    void FlapIncrementChanged() override { ++flapChanges; }
    std::string FmsMessageId() override { return messageId; }
    void FmsSetMessageId(const std::string& id) override {
        messageId = id;
        messageIds.push_back(id);
    }
    void SetClock(float, int16_t, int16_t) override {}
    std::vector<std::string> rejected, refused;
    void FieldRejected(const std::string& text) override { rejected.push_back(text); }
    std::vector<std::string> fitsAgain;
    void FieldFitsAgain(const std::string& said) override { fitsAgain.push_back(said); }
    void FrameRefused(const std::string& text) override { refused.push_back(text); }
};

// A fresh panel state, services and error log for each test.
class FreshPanel : public ::testing::Test {
  protected:
    void SetUp() override {
        panel::ResetState();
        panel::ResetServices();
        // The intake alone: nothing above the panel is there.
        panel::FillAbsentServices();
        panel::ResetErrorLog();
        shell::ResetGlobals();
    }
    void TearDown() override {
        panel::ResetServices();
        panel::ResetState();
        shell::ResetGlobals();
    }
    // Takes a frame; the vb::Error's number when it failed, 0 when it did not.
    int Take(const std::string& frame, panel::IntakeContext ctx = {}) {
        try {
            panel::TakeFrame(frame, panel::State(), ctx, actions);
        } catch (const vb::Error& e) {
            return e.Number() == 0 ? -1 : e.Number();
        }
        return 0;
    }
    panel::PanelState& S() { return panel::State(); }
    RecordingActions actions;
    win32::NumberFormat::Scope locale{'.', ','};
};

// The program started in a temporary program folder, its panel window loaded by the start.
class PanelProgram : public shelltest::ProgramFolder {
  protected:
    void SetUp() override {
        shelltest::ProgramFolder::SetUp();
        // The panel alone: its displays, the FMS and the set-up dialogs are left out.
        panel::ResetServices();
        panel::FillAbsentServices();
        panel::ResetErrorLog();
        frmPanel::SetDesignFolder(std::string(SKYREND_SOURCE_DIR) + "/data/AGauge");
        ASSERT_TRUE(RunStart());
        ASSERT_NE(forms::Forms::Peek<frmPanel>(), nullptr);
        // This PC is its own FMC master, whose tick recalculates the flight plan; the program
        // folder here has no aircraft files for that, and the tests look at the panel alone.
        shell::G().Fmc.IsMaster = false;
    }
    void TearDown() override {
        shelltest::ProgramFolder::TearDown();
        panel::ResetServices();
        panel::ResetState();
    }
    frmPanel& Panel() { return *forms::Forms::Peek<frmPanel>(); }
    // Hands the simulator link's frame to the panel and runs one tick.
    void Tick(const std::string& frame) {
        FlightData().SimDataFrame = frame;
        Panel().StartPanel();
    }
    std::string Status2() { return Main().sbStatusBar.PanelText(2); }
};

}  // namespace paneltest
