// Key commands to PendingCommand, characters to the CDU, local command codes to their effects,
// the parameter query, and the ND steppers.

#include "gaugelib/UserVistrel.h"
#include "simlink/SimDataFrame.h"
#include "tests/panel/PanelTestSupport.h"

namespace {

class Commands : public paneltest::PanelProgram {
  protected:
    void SetUp() override {
        paneltest::PanelProgram::SetUp();
        panel::FmsServices& fms = panel::Svc().Fms;
        fms.CduPageName = [this] { return cduPage; };
        fms.TypeScratchpad = [this](int16_t c) { typed.push_back(c); };
        fms.TypeSpecificCduCommands = [this](int16_t k) { cduKeys.push_back(k); };
        fms.Cdu_Lsk = [this](int16_t l) { cduKeys.push_back(static_cast<int16_t>(1000 + l)); };
        fms.Cdu_Rsk = [this](int16_t l) { cduKeys.push_back(static_cast<int16_t>(2000 + l)); };
        panel::Svc().Glass.SwitchMode = [this](const std::string& m) {
            switched.push_back(m);
            // The ND takes the mode's page: expanded 1-3, centred 4-6, plan 7.
            int n = std::stoi(m);
            UserVistrel& nd = Panel().ND.Gauge();
            nd.CodeBase("Boeing");
            nd.DispType(n == 7 ? "1" : n > 3 ? "CENT" : "EXP");
            static const char* modes[] = {"APP", "VOR", "MAP"};
            nd.Mode(n == 7 ? "PLAN" : modes[(n - 1) % 3]);
        };
        panel::Svc().Glass.CycleWaypoints = [this](int16_t s) {
            cycled.push_back(s);
            return int16_t(0);
        };
    }
    void Key(int16_t code, int16_t shift = 0) {
        Panel().SetKeyPreview(true);
        Panel().UserKeyDown(code, shift);
    }
    std::string& Pending() { return shell::G().PendingCommand; }
    std::string cduPage;
    std::vector<int16_t> typed, cduKeys, cycled;
    std::vector<std::string> switched;
};

// The key code is (shift + 1) x 1000 + the key; the table's first row for it acts.
TEST_F(Commands, KeysRunTheFirstRowOfTheirCode) {
    auto& table = shell::G().KeyCommandTable;
    table.clear();
    auto row = [](double command, double key) {
        return shell::KeyCommandRow{vb::Variant(command), vb::Variant(key), vb::Variant(),
                                    vb::Variant()};
    };
    table = {row(230, 1112), row(231, 1112), row(2062, 3065),
             row(0, 1066),   row(-5, 1067),  row(2000, 1068)};
    struct Case {
        int16_t key, shift;
        const char* pending;
    };
    const Case cases[] = {
        {112, 0, "P 230 0 "},  // F1: the upper of two rows
        {65, 2, "P 13 0 "},    // Ctrl+A: local code 62, which sends its own press command
        {66, 0, ""},           // command code 0: nothing
        {67, 0, ""},           // negative: nothing
        {68, 0, ""},           // exactly 2000: local code 0, nothing
    };
    for (const Case& c : cases) {
        Pending().clear();
        Key(c.key, c.shift);
        EXPECT_EQ(Pending(), c.pending) << c.key;
    }
    // A global code then a local one before the next tick: only the last is sent.
    Pending().clear();
    Key(112);
    Key(65, 2);
    EXPECT_EQ(Pending(), "P 13 0 ");
}

TEST_F(Commands, KeyPreviewComesBackAfterTheKeyTimer) {
    int16_t shiftKey = 16;
    Key(shiftKey, 1);
    EXPECT_TRUE(Panel().KeyPreview());  // a modifier alone: at once
    Key(65);
    EXPECT_FALSE(Panel().KeyPreview());
    loop.Advance(60);
    EXPECT_TRUE(Panel().KeyPreview());
}

// Keys without a row type into the CDU scratchpad while a page is shown.
TEST_F(Commands, UnboundKeysTypeIntoTheCdu) {
    shell::G().KeyCommandTable.clear();
    Key(65);
    EXPECT_TRUE(typed.empty());  // no page: nothing
    cduPage = "Rte";
    // Shift, Ctrl and Alt alone start a combination: nothing typed, nothing reported.
    for (int16_t modifier : {16, 17, 18}) Key(modifier, static_cast<int16_t>(1 << (modifier - 16)));
    EXPECT_TRUE(typed.empty());
    EXPECT_EQ(Status2(), "");
    struct Case {
        int16_t key, shift, typed;
    };
    const Case cases[] = {{65, 0, 65},  {32, 0, 32},  {96, 0, 48},  {105, 0, 57}, {107, 0, 43},
                          {109, 0, 45}, {110, 0, 46}, {111, 0, 47}, {190, 0, 46}, {191, 0, 47}};
    for (const Case& c : cases) {
        typed.clear();
        Key(c.key, c.shift);
        ASSERT_EQ(typed.size(), 1u) << c.key;
        EXPECT_EQ(typed[0], c.typed) << c.key;
    }
    // The multiply key alternates the sign, starting with "+".
    typed.clear();
    for (int i = 0; i < 3; ++i) Key(106);
    EXPECT_EQ(typed, (std::vector<int16_t>{43, 45, 43}));
    // Main-row digits and shifted letters do not type.
    typed.clear();
    Key(53);
    Key(65, 1);
    EXPECT_TRUE(typed.empty());
    EXPECT_EQ(Status2(), "Unknown keycode");
}

struct LocalCase {
    int16_t code;
    std::function<void(panel::PanelState&)> before;
    const char* pending;
    std::function<void(const panel::PanelState&)> after;
};

const LocalCase kLocal[] = {
    {59, [](panel::PanelState& s) { s.EfisMins = -1; }, "",
     [](const panel::PanelState& s) { EXPECT_EQ(s.EfisMins, 0); }},
    {64, [](panel::PanelState&) {}, "",
     [](const panel::PanelState& s) { EXPECT_EQ(s.EfisBaro, 1); }},
    {62, [](panel::PanelState&) {}, "P 13 0 ", [](const panel::PanelState&) {}},
    {69, [](panel::PanelState& s) { s.EfisSwitch69 = -1; }, "T 69 1 ",
     [](const panel::PanelState&) {}},
    {71, [](panel::PanelState& s) { s.EfisNavSwitchL = 2; }, "A 104 2 ",
     [](const panel::PanelState& s) { EXPECT_EQ(s.EfisNavSwitchL, 2); }},
    {72, [](panel::PanelState& s) { s.EfisNavSwitchL = 0; }, "A 104 0 ",
     [](const panel::PanelState& s) { EXPECT_EQ(s.EfisNavSwitchL, 0); }},
    {75, [](panel::PanelState& s) { s.EfisNavSwitchR = 2; }, "A 105 1 ",
     [](const panel::PanelState& s) { EXPECT_EQ(s.EfisNavSwitchR, 1); }},
    {81, [](panel::PanelState& s) { s.NdRange = 640; }, "A 103 640 ",
     [](const panel::PanelState& s) { EXPECT_TRUE(s.UpdateMap); }},
    {82, [](panel::PanelState& s) { s.NdRange = 15; }, "A 103 8 ",
     [](const panel::PanelState& s) { EXPECT_EQ(s.NdRange, 8); }},
    {82, [](panel::PanelState& s) { s.NdRange = 5; }, "A 103 5 ", [](const panel::PanelState&) {}},
    {95, [](panel::PanelState&) {}, "A 103 40 ", [](const panel::PanelState&) {}},
    {84, [](panel::PanelState& s) { s.EfisAnalog106 = 7; }, "A 106 7 ",
     [](const panel::PanelState&) {}},
    {88, [](panel::PanelState&) {}, "T 74 1 ",
     [](const panel::PanelState& s) {
         EXPECT_EQ(s.AirportsCaption, "APRT");
         EXPECT_TRUE(s.UpdateMap);
     }},
    {87, [](panel::PanelState& s) { s.ShowWaypoints = -1; }, "T 73 0 ",
     [](const panel::PanelState& s) { EXPECT_EQ(s.WaypointsCaption, ""); }},
    {73, [](panel::PanelState&) {}, "", [](const panel::PanelState&) {}},
    {0, [](panel::PanelState&) {}, "",
     [](const panel::PanelState& s) { EXPECT_EQ(s.NdModeMax, 0); }},
    // The first code ever sets the ND mode bounds.
    {73, [](panel::PanelState&) {}, "",
     [](const panel::PanelState& s) {
         EXPECT_EQ(s.NdModeMin, 1);
         EXPECT_EQ(s.NdModeMax, 3);
     }},
};

class LocalCodes : public Commands, public ::testing::WithParamInterface<LocalCase> {};

TEST_P(LocalCodes, ActAndSend) {
    const LocalCase& c = GetParam();
    panel::PanelState& s = panel::State();
    s.UpdateMap = false;
    c.before(s);
    Pending().clear();
    Panel().ExecuteLocalCodes(c.code);
    EXPECT_EQ(Pending(), c.pending);
    c.after(s);
}

INSTANTIATE_TEST_SUITE_P(Panel, LocalCodes, ::testing::ValuesIn(kLocal), [](const auto& info) {
    return "Code" + std::to_string(info.param.code) + "_" + std::to_string(info.index);
});

// Code 80 toggles between the expanded and the centred block; a mode outside the seven is
// never passed on.
TEST_F(Commands, TheCentreToggleStaysWithinTheModes) {
    panel::PanelState& s = panel::State();
    Panel().ExecuteLocalCodes(313);  // direct: expanded MAP
    EXPECT_EQ(Pending(), "A 102 3 ");
    Panel().ExecuteLocalCodes(80);
    EXPECT_EQ(s.NdModeMin, 4);
    EXPECT_EQ(s.NdModeMax, 7);
    EXPECT_EQ(Pending(), "A 102 6 ");
    Panel().ExecuteLocalCodes(80);
    EXPECT_EQ(Pending(), "A 102 3 ");
    // Direct to centred VOR (5) while stepping the expanded block: the toggle would give 8.
    Panel().ExecuteLocalCodes(315);
    switched.clear();
    Panel().ExecuteLocalCodes(80);
    EXPECT_EQ(s.NdMode, 5);
    EXPECT_EQ(Pending(), "A 102 5 ");
    for (const std::string& m : switched) EXPECT_NE(m, "8");
    // Up and down step within the bounds and still switch.
    Panel().ExecuteLocalCodes(317);  // PLAN
    Panel().ExecuteLocalCodes(78);
    EXPECT_EQ(s.NdMode, 6);
    // An ND of another code base has no mode number: it is not switched to "0".
    Panel().ND.Gauge().CodeBase("Other");
    switched.clear();
    Panel().ExecuteLocalCodes(77);
    EXPECT_TRUE(switched.empty());
}

// The link of a simulator without an EFIS control panel carries the same range (5), mode (1)
// and map options (off) in every frame. With the shipped key table the ND's keys hold against
// it on a panel that is not the master: the range and map option keys, and the keys that
// select a mode (the mode step keys are undone there: that panel follows the frame's mode).
// A value the frame changes is still taken.
TEST_F(Commands, TheShippedNdKeysHoldAgainstTheFramesFixedValues) {
    shell::G().KeyCommandTable = modMain::ParseKeyConfig(
        shelltest::ReadFile(std::string(SKYREND_SOURCE_DIR) + "/data/txt/keyconfig.txt"),
        nullptr);
    FlightDataGlobals link;
    SimDataFrame::Assemble(link);
    const std::string frame = link.SimDataFrame;
    panel::PanelState& s = panel::State();
    Tick(frame);
    ASSERT_EQ(s.NdRange, 5);
    const int16_t F7 = 118, F8 = 119, F9 = 120, ctrl = 2;
    Key(F7);
    Key(F7);
    Key(F9);
    Key('3', ctrl);
    for (int i = 0; i < 3; ++i) Tick(frame);
    EXPECT_EQ(s.NdRange, 20);
    EXPECT_EQ(s.ShowStations, -1);
    EXPECT_EQ(switched, (std::vector<std::string>{"3"}));
    EXPECT_EQ(Panel().ND.Gauge().Mode(), "MAP");
    Key(F8);
    Tick(frame);
    EXPECT_EQ(s.NdRange, 10);
    link.EfisPresets[2] = 80;
    SimDataFrame::Assemble(link);
    Tick(link.SimDataFrame);
    EXPECT_EQ(s.NdRange, 80);
}

TEST_F(Commands, CduAndPlanCodesNeedTheirPageOrMode) {
    Panel().ExecuteLocalCodes(115);
    Panel().ExecuteLocalCodes(501);
    EXPECT_TRUE(cduKeys.empty());
    cduPage = "Legs";
    for (int16_t c : {115, 140, 500, 501, 506, 507, 512, 513, 600}) Panel().ExecuteLocalCodes(c);
    EXPECT_EQ(cduKeys, (std::vector<int16_t>{115, 140, 500, 1001, 1006, 2001, 2006}));
    Panel().ExecuteLocalCodes(400);
    EXPECT_TRUE(cycled.empty());
    Panel().ND.Gauge().Mode("PLAN");
    Panel().ExecuteLocalCodes(400);
    Panel().ExecuteLocalCodes(401);
    EXPECT_EQ(cycled, (std::vector<int16_t>{1, -1}));
}

TEST_F(Commands, TheParameterQueryAnswersByKey) {
    panel::PanelState& s = panel::State();
    s.McpVnav = 1;
    s.NdModeMax = 7;
    s.EfisNavSwitchR = 2;
    s.Com2Freq = 121.5f;
    float r = -5;
    struct Case {
        const char* key;
        float value;
    };
    const Case cases[] = {{"Get_MCP_VNAV", 1},
                          {"Get_EFIS_CTR", 1},
                          {"Get_EFIS_NavSwitchR", 2},
                          {"Get_COM2_FREQ", 121.5f},
                          {"Get_MCP_CMD_C", 0},
                          {"get_efis_ctr", 0},
                          {"nothing", 0}};
    for (const Case& c : cases) {
        Panel().GetParams(c.key, r);
        EXPECT_EQ(r, c.value) << c.key;
    }
}

TEST_F(Commands, TheSteppersKeepTheirBounds) {
    EXPECT_EQ(frmPanel::StepDown(2, 0), 1);
    EXPECT_EQ(frmPanel::StepDown(0, 0), 0);
    EXPECT_EQ(frmPanel::StepUp(2, 2), 2);
    EXPECT_EQ(frmPanel::HalveRange(640, 5), 320);
    EXPECT_EQ(frmPanel::HalveRange(5, 5), 5);
    EXPECT_EQ(frmPanel::DoubleRange(700, 640), 640);
    EXPECT_EQ(frmPanel::DoubleRange(5, 640), 10);
}

TEST_F(Commands, SwitchingPanelsWaitsForTheLoopAndKeepsToTheList) {
    Panel().SetPanel(5);  // beyond the list: the current one again
    loop.Advance(1);
    EXPECT_EQ(Main().cboSub.ListIndex(), 0);
    Panel().IncrementPanel(1, 9);
    loop.Advance(1);
    EXPECT_EQ(Main().cboSub.ListIndex(), 1);
    Panel().IncrementPanel(1, 9);  // at the last entry: nothing
    loop.Advance(1);
    EXPECT_EQ(Main().cboSub.ListIndex(), 1);
    Panel().DecrementPanel(5, 0);  // a long step stops at the first entry
    loop.Advance(1);
    EXPECT_EQ(Main().cboSub.ListIndex(), 0);
}

}  // namespace
