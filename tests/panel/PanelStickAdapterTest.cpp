// The stick input acting on the loaded panel through the panel's adapter: a standby swap on
// the panel window's radio displays, and flap lever values from the panel's flap set-up.

#include "input/modClientAxis.h"
#include "panel/FlapDetents.h"
#include "panel/PanelStickAdapter.h"
#include "simlink/modSkyrend.h"
#include "tests/panel/PanelTestSupport.h"

namespace {

class StickOnPanel : public paneltest::PanelProgram {
  protected:
    void SetUp() override {
        paneltest::PanelProgram::SetUp();
        input::SetStickPanel(&adapter);
    }
    void TearDown() override {
        input::SetStickPanel(nullptr);
        FlapDetents() = {};
        paneltest::PanelProgram::TearDown();
    }
    float Shown(int16_t d, int16_t slot) {
        agauge::AGauge& radio = Panel().NavCom(d);
        radio.Let(input::kRadioSelector, vb::Variant(slot));
        return radio.Get(input::kRadioValue).ToSingle();
    }
    panel::PanelStickAdapter adapter;
};

TEST_F(StickOnPanel, ASwapExchangesTheDisplaysAndRecordsBothValues) {
    struct Case {
        int16_t code, display;
        float active, standby;
    };
    const Case cases[] = {{46, 0, 118.3f, 121.5f},
                          {95, 1, 110.9f, 113.4f},
                          {100, 2, 109.1f, 116.8f},
                          {12, 3, 350, 415}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        agauge::AGauge& radio = Panel().NavCom(c.display);
        radio.Let(input::kRadioSelector, vb::Variant(int16_t{0}));
        radio.Let(input::kRadioValue, vb::Variant(c.active));
        radio.Let(input::kRadioSelector, vb::Variant(int16_t{1}));
        radio.Let(input::kRadioValue, vb::Variant(c.standby));
        const int16_t button = 1;
        EXPECT_FLOAT_EQ(modClient::SwapRadioStandby(c.code, button), c.standby);
        EXPECT_FLOAT_EQ(Shown(c.display, 0), c.standby);
        EXPECT_FLOAT_EQ(Shown(c.display, 1), c.active);
        const auto& memory = panel::State().RadioMemory;
        EXPECT_FLOAT_EQ(memory[static_cast<size_t>(c.display)], c.active);
        EXPECT_FLOAT_EQ(memory[static_cast<size_t>(c.display + 9)], c.standby);
    }
}

TEST_F(StickOnPanel, NoPanelWindowNoSwapAndNoLoad) {
    shell::UnloadPanelWindow();
    ASSERT_FALSE(adapter.PanelLoaded());
    const int16_t value = 7;
    EXPECT_FLOAT_EQ(modClient::SwapRadioStandby(46, value), 7);
    EXPECT_EQ(forms::Forms::Peek<frmPanel>(), nullptr);
    EXPECT_THROW(adapter.GetRadioMember(0, input::kRadioValue), vb::Error);
    EXPECT_THROW(adapter.SetRadioValue(9, 0, 1), vb::Error);
}

// The flap axis picks the detent of the lever and, on the later simulators, sends the panel's
// increment per detent.
TEST_F(StickOnPanel, TheFlapAxisUsesThePanelsDetentsAndIncrement) {
    panel::FlapIncrement() = 4095;
    FlapDetents() = BuildFlapDetents("5,15,30,40", 4095).table;
    modSkyrend::StartValues().SimVersionCode = 8;
    EXPECT_EQ(adapter.FlapDetents()[0].Angle, 5);
    EXPECT_EQ(adapter.FlapIncrement(), 4095);
    EXPECT_EQ(adapter.SimulatorCode(), 8);
    // Full lever (32767 / 2 = 16383) is the last detent: four increments.
    EXPECT_EQ(modClient::AxisToSimValue(22, 32767).ToLong(), 4 * 4095);
    EXPECT_EQ(modClient::AxisToSimValue(22, 0).ToLong(), 0);
    modSkyrend::StartValues().SimVersionCode = 1;
    // The oldest simulator takes the lever of the detent's angle: 40 degrees.
    EXPECT_NEAR(modClient::AxisToSimValue(22, 32767).ToDouble(), 15698.333, 0.01);
}

}  // namespace
