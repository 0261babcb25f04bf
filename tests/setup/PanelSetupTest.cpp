// The panel set-up form on the sample cockpit: its boxes and lists from the panel file, the
// single-gauge limits, OK (the panel file, the batch save, the rebuild), Cancel, the colour
// lists and swatches, and the custom gauge and label boxes.
#include "SetupFixture.h"
#include "gaugelib/UserVistrel.h"
#include "panel/GaugeCfg.h"
#include "panel/PanelSetupStore.h"
#include "platform/win32/FileReplace.h"
#include "tests/support/FolderSnapshot.h"

namespace {

using setuptest::SetupFixture;

class PanelSetup : public SetupFixture {
  protected:
    // Every box's value, array by array, and the lists' entries.
    std::vector<std::vector<int16_t>> Boxes(frmSetup& s) {
        std::vector<std::vector<int16_t>> out;
        for (frmSetup::Boxes* a : s.BoxArrays()) {
            out.emplace_back();
            for (forms::CheckBox* b : a->Elements()) out.back().push_back(b->Value());
        }
        return out;
    }
    static panel::PanelSetupStore& Store() { return panel::SetupStore(); }
    std::vector<int16_t> Lists(frmSetup& s) {
        return {s.cboPanel.ListIndex(), s.cboNight.ListIndex(), s.cboFrame.ListIndex(),
                s.cboGauge.ListIndex()};
    }
    // Ticks exactly the named boxes among the seven single instruments and the HSI.
    void TickOnly(frmSetup& s, std::initializer_list<forms::CheckBox*> boxes) {
        for (int16_t i : {0, 2, 3, 5, 6, 7}) s.chkGa(i).SetValue(0);
        s.chkNGauge(0).SetValue(0);
        s.chkNGauge(3).SetValue(0);
        for (forms::CheckBox* b : boxes) b->SetValue(1);
    }
};

// OK writes what the boxes hold; the panel built again from that file shows the same boxes,
// lists and options.
TEST_F(PanelSetup, TheFileOkWritesBuildsTheSamePanel) {
    frmSetup& s = LoadPanel();
    TickOnly(s, {&s.chkGa(0), &s.chkNGauge(0)});
    s.chkEGauge(5).SetValue(0);
    s.chkLabel(20).SetValue(1);
    s.chkBorder.SetValue(1);
    s.chkBlack.SetValue(1);
    s.chkGaugeCol.SetValue(1);
    s.txtPanelName.SetText("Renamed");
    s.cboPanel.UserSelect(12);  // "Boeing", the list's last entry
    s.cboNight.UserSelect(3);
    s.cboFrame.UserSelect(7);
    s.cboGauge.UserSelect(2);
    const auto boxes = Boxes(s);
    const auto lists = Lists(s);
    s.cmdOK.UserClick();
    EXPECT_FALSE(s.Visible());
    EXPECT_EQ(Key("General", "Name"), "Renamed");
    EXPECT_EQ(Key("General", "XRes"), "1024");
    EXPECT_EQ(Key("Panel", "PanelColor"), "14733767");
    EXPECT_EQ(Key("Panel", "DefaultFonts"), "0");
    EXPECT_EQ(Key("Gauges", "N1"), "0");
    EXPECT_EQ(Key("Gauges", "MfdLabel21"), "1");
    EXPECT_EQ(Key("Gauges", "Asi"), "1");
    EXPECT_EQ(Key("Gauges", "Alti"), "0");

    // A fresh dialog (a program start) reads the same panel back.
    forms::Forms::Unload<frmSetup>();
    forms::Forms::Unload<frmPanel>();
    forms::Forms::ReleaseUnloaded();
    frmSetup& again = LoadPanel();
    EXPECT_EQ(Boxes(again), boxes);
    EXPECT_EQ(Lists(again), lists);
    EXPECT_EQ(again.txtPanelName.Text(), "Renamed");
    EXPECT_EQ(again.ShowBorder(), 1);
    EXPECT_EQ(again.BlackCockpit(), 1);
    EXPECT_EQ(panel::State().Colors.PanelDay, 14733767);
    EXPECT_FALSE(Panel().Alti.Visible());
    EXPECT_TRUE(Panel().Asi.Visible());
}

// The user's own colour travels as the colour itself; a colour the lists hold selects its entry.
TEST_F(PanelSetup, TheOwnColourOfASwatchIsWrittenAndReadBack) {
    frmSetup& s = LoadPanel();
    s.cboPanel.UserSelect(1);  // "cream"
    ui.AnswerColor(255);
    s.clrPanel.UserClick();
    EXPECT_EQ(s.cboPanel.ListIndex(), 0);
    EXPECT_EQ(s.cboPanel.Text(), "palette");
    EXPECT_EQ(shell::G().Palette.PanelDayColors[0], 255);
    EXPECT_EQ(Panel().BackColor(), 255);
    // A cancelled dialog leaves the list on the colour it names.
    s.chkFrameCol.SetValue(1);  // the frame colour is used, so its swatch can be picked
    s.cboFrame.UserSelect(4);
    const int32_t shown = s.clrFrame.BackColor();
    const int32_t own = shell::G().Palette.FrameDayColors[0];
    ui.AnswerColor(std::nullopt);
    s.clrFrame.UserClick();
    EXPECT_EQ(s.cboFrame.ListIndex(), 4);
    EXPECT_EQ(s.clrFrame.BackColor(), shown);
    EXPECT_EQ(shell::G().Palette.FrameDayColors[0], own);
    TickOnly(s, {&s.chkGa(0)});
    s.cmdOK.UserClick();
    EXPECT_EQ(Key("Panel", "PanelColor"), "255");
    EXPECT_EQ(Key("Panel", "FrameColor"), "4");  // the sample's entry, as the file had it
    EXPECT_EQ(s.cboPanel.ListIndex(), 0);
    // A night colour shows at once.
    s.cboNight.UserSelect(5);
    EXPECT_EQ(Panel().BackColor(), 4210816);
}

TEST_F(PanelSetup, TheDialogOffersOnlyTheBasicInstruments) {
    frmSetup& s = LoadPanel();
    s.Show();
    std::vector<std::string> usable;
    for (frmSetup::Boxes* a : s.BoxArrays())
        for (forms::CheckBox* b : a->Elements())
            if (b->Enabled() && a != &s.chkGlass) usable.push_back(b->Caption());
    // The custom gauge and label beyond the first came from "Add" and can be taken off again.
    EXPECT_EQ(usable, (std::vector<std::string>{"ASI", "Alt", "TC", "VSI", "Radar Alt", "AI", "HSI",
                                                "ADF", "Custom Gauge 2", "Custom Label 2"}));
    EXPECT_FALSE(s.Frame1.Visible());
    EXPECT_TRUE(s.chkGlass(2).Enabled());
    EXPECT_FALSE(s.chkFGauge(2).Enabled());  // the panel's own custom gauge
    // A box added since stays usable.
    const int16_t added = s.chkFGauge.Count();
    s.cmdAddCustom.UserClick();
    EXPECT_TRUE(s.chkFGauge(added).Enabled());
    s.Form_Activate();
    EXPECT_TRUE(s.chkFGauge(added).Enabled());
    // The offsets stand outside the hidden frame.
    EXPECT_TRUE(s.txtX.Visible() && s.txtY.Visible());
    EXPECT_EQ(s.txtX.Parent(), &s);
}

TEST_F(PanelSetup, OkAcceptsOneSingleInstrumentOrTheClassicSet) {
    frmSetup& s = LoadPanel();
    s.Show();
    const std::string before = PanelFile();
    // The message names the boxes ticked together.
    const struct {
        std::vector<forms::CheckBox*> ticked;
        const char* together;  // nullptr: accepted
    } cases[] = {
        {{&s.chkGa(0), &s.chkGa(6)}, "ASI, Radar Alt"},
        {{&s.chkGa(7), &s.chkNGauge(3)}, "AI, ADF"},
        {{&s.chkGa(6), &s.chkGa(7)}, "Radar Alt, AI"},
        {{&s.chkGa(3), &s.chkNGauge(0)}, nullptr},  // the HSI is not counted
        {{}, nullptr},
        // The sample panel's own set, and any part of it.
        {{&s.chkGa(0), &s.chkGa(2), &s.chkGa(3), &s.chkGa(5), &s.chkNGauge(3)}, nullptr},
        {{&s.chkGa(0), &s.chkGa(2)}, nullptr},
    };
    for (const auto& c : cases) {
        const bool accepted = c.together == nullptr;
        s.Show();
        ui.Clear();
        TickOnly(s, {});
        for (forms::CheckBox* b : c.ticked) b->SetValue(1);
        s.cmdOK.UserClick();
        EXPECT_EQ(Shown(std::string("Please select only one gauge!\r\nTicked together: ") +
                        (accepted ? "" : c.together) +
                        "\r\nASI, Alt, TC, VSI and ADF can be ticked together; Radar Alt and "
                        "AI only alone."),
                  !accepted);
        EXPECT_EQ(s.Visible(), !accepted);
        if (!accepted) {
            EXPECT_EQ(PanelFile(), before);
        }
    }
}

// Offsets move every enabled gauge by a batch save; the boxes go back to 0 afterwards. A box
// that holds no number refuses OK, naming itself.
TEST_F(PanelSetup, OffsetsMoveTheVisibleGauges) {
    frmSetup& s = LoadPanel();
    TickOnly(s, {&s.chkGa(0)});
    auto radioTop = [this] {
        return cfg::DecodeGauge(cfg::Layout::Radio, GaugeFile("NavCom1.cfg")).head.top;
    };
    const auto before = radioTop();
    s.txtX.SetText("5");
    s.txtY.SetText("-5");
    s.cmdOK.UserClick();
    EXPECT_EQ(vb::Val(vb::CStr(radioTop())), vb::Val(vb::CStr(before)) - 5);
    EXPECT_EQ(s.txtX.Text(), "0");
    EXPECT_EQ(s.txtY.Text(), "0");
    EXPECT_EQ(s.OffsetX(), 0);

    // The filter keeps a sign and digits only.
    s.txtX.SetText("12a");
    EXPECT_EQ(s.txtX.Text(), "12");
    s.txtX.SetText("-");
    ui.Clear();
    const std::string file = PanelFile();
    s.Show();
    s.cmdOK.UserClick();
    EXPECT_TRUE(s.Visible());
    ASSERT_FALSE(ui.History().empty());
    EXPECT_NE(ui.Last().text.find("X-Offset"), std::string::npos);
    EXPECT_EQ(PanelFile(), file);
    // Beyond 16 bits a number is taken as the nearest 16-bit offset.
    s.txtX.SetText("99999");
    s.cmdOK.UserClick();
    EXPECT_FALSE(s.Visible());
}

// No first, on the panel as loaded: the gauges keep their places, so the panel that OK builds
// again is the one Yes then starts from.
TEST_F(PanelSetup, TheZeroBoxAsksFirst) {
    frmSetup& s = LoadPanel();
    for (win32::MsgBoxResult answer : {win32::MsgBoxResult::No, win32::MsgBoxResult::Yes}) {
        SCOPED_TRACE(answer == win32::MsgBoxResult::Yes ? "yes" : "no");
        TickOnly(s, {&s.chkGa(0)});
        s.chkZero.SetValue(1);
        s.txtX.SetText("0");
        ui.AnswerMsgBox(answer);
        s.cmdOK.UserClick();
        EXPECT_EQ(ui.Last().title, "Reset visible gauges");
        const auto top = cfg::DecodeGauge(cfg::Layout::Radio, GaugeFile("NavCom1.cfg")).head.top;
        if (answer == win32::MsgBoxResult::Yes) {
            EXPECT_EQ(vb::Val(vb::CStr(top)), 0);
        } else {
            EXPECT_NE(vb::Val(vb::CStr(top)), 0);
        }
        EXPECT_EQ(s.chkZero.Value(), 0);
    }
}

// Cancel puts back what the dialog showed when it opened: the boxes, the offsets, and no box
// that "Add" made since; the next OK with nothing changed writes nothing.
TEST_F(PanelSetup, CancelPutsBackWhatTheDialogShowed) {
    frmSetup& s = LoadPanel();
    s.Show();
    const auto boxes = Boxes(s);
    const std::string before = PanelFile();
    TickOnly(s, {&s.chkGa(2)});
    s.txtX.SetText("7");
    s.cmdAddCustom.UserClick();
    s.cmdAddLabel.UserClick();
    s.cmdCancel.UserClick();
    EXPECT_FALSE(s.Visible());
    EXPECT_EQ(PanelFile(), before);
    EXPECT_EQ(s.txtX.Text(), "0");
    EXPECT_EQ(Boxes(s), boxes);
    EXPECT_EQ(Store().chkFGauge.size(), 4u);
    s.Show();
    EXPECT_EQ(s.chkGa(2).Value(), 1);
    EXPECT_EQ(s.chkGa(0).Value(), 1);
    s.cmdOK.UserClick();
    EXPECT_FALSE(s.Visible());
    EXPECT_EQ(PanelFile(), before);
}

// A panel file that cannot be written keeps the old file and the dialog with the user's choice;
// a box names the file, as this system writes it, and the cause.
TEST_F(PanelSetup, AFailedSaveIsReportedAndNothingIsRebuilt) {
    frmSetup& s = LoadPanel();
    s.Show();
    frmPanel* before = &Panel();
    TickOnly(s, {&s.chkGa(3)});
    const std::string file = PanelFile();
    {
        win32::FileFaults halfWay;  // the disk fills up half-way through the file
        halfWay.writeLimit = 40;
        win32::FileFaultScope fault(halfWay);
        s.cmdOK.UserClick();
    }
    EXPECT_TRUE(s.Visible());
    EXPECT_EQ(PanelFile(), file);
    EXPECT_EQ(forms::Forms::Peek<frmPanel>(), before);
    EXPECT_EQ(s.chkGa(3).Value(), 1);
    const std::string report = "Panel setup: " + dir.Native("Cockpits/Generic/panel1.ini") +
                               " could not be saved (disk full)";
    const std::vector<std::string> log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), report), 1) << testing::PrintToString(log);
    EXPECT_EQ(ui.Last().text, report);
    EXPECT_EQ(ui.Last().title, "File error");
}

// "Add" makes the box only. OK makes the file of a ticked one: a copy of the one before it,
// named as itself and placed where it covers no other gauge; an unticked one gets its key only.
TEST_F(PanelSetup, AddedCustomBoxesGetTheirFilesAtOk) {
    frmSetup& s = LoadPanel();
    s.Show();
    const int16_t gauges = s.chkFGauge.Count();
    ASSERT_EQ(gauges, 4);  // the sample has two custom gauges
    s.cmdAddCustom.UserClick();
    s.cmdAddCustom.UserClick();
    forms::CheckBox& added = s.chkFGauge(gauges);
    EXPECT_EQ(added.Caption(), "Custom Gauge 3");
    EXPECT_EQ(added.Tag(), "Custom3");
    EXPECT_EQ(added.Top(), s.chkFGauge(gauges - 1).Top() + 360);
    EXPECT_EQ(added.Value(), 0);
    const int16_t labels = s.chkCLabel.Count();
    s.cmdAddLabel.UserClick();
    EXPECT_EQ(s.chkCLabel(labels).Caption(), "Custom Label " + std::to_string(labels + 1));
    EXPECT_EQ(s.chkCLabel(labels).Tag(), "CustomLbl" + std::to_string(labels + 1));
    EXPECT_FALSE(dir.Exists("Cockpits/Generic/gauges1/Custom3.ini"));
    EXPECT_FALSE(dir.Exists("Cockpits/Generic/gauges1/CustomLbl3.cfg"));

    TickOnly(s, {});
    added.SetValue(1);
    s.chkCLabel(labels).SetValue(1);
    s.cmdOK.UserClick();
    EXPECT_FALSE(s.Visible());
    EXPECT_EQ(Key("Gauges", "Custom3"), "1");
    // The second box was never ticked: it goes, without a key.
    EXPECT_EQ(Key("Gauges", "Custom4"), "");
    EXPECT_FALSE(s.chkFGauge.Exists(gauges + 1));
    EXPECT_EQ(
        testsupport::ChangedKeys(GaugeFile("Custom2.ini"), GaugeFile("Custom3.ini")),
        (std::set<std::string>{"Caption0.Caption", "Meta.GaugeName", "Panel.Left", "Panel.Top"}));
    EXPECT_EQ(GaugeFile("CustomLbl3.cfg"), GaugeFile("CustomLbl2.cfg"));
    EXPECT_EQ(GaugeFile("CustomVal3.cfg"), GaugeFile("CustomVal2.cfg"));
    PlaceGauges();
    ASSERT_TRUE(Panel().Custom.Exists(2));
    panel::PanelGauge made(Panel().Custom(2));
    EXPECT_TRUE(made.Visible());
    EXPECT_EQ(made.Tag(), "Custom 3");
    for (const panel::PanelGauge& g : Panel().AllGauges()) {
        if (!g.Visible() || (g.Name() == made.Name() && g.Index() == made.Index())) continue;
        const bool apart = made.Left() >= g.Left() + g.Width() ||
                           g.Left() >= made.Left() + made.Width() ||
                           made.Top() >= g.Top() + g.Height() || g.Top() >= made.Top() + made.Height();
        EXPECT_TRUE(apart) << g.Name() << g.Index();
    }
    EXPECT_EQ(s.chkFGauge.Count(), gauges + 1);
}

// Without the file before it, OK names both files, writes nothing and stays open.
TEST_F(PanelSetup, AnAddedGaugeWithoutTheFileBeforeItIsRefusedAtOk) {
    frmSetup& s = LoadPanel();
    s.Show();
    std::filesystem::remove(dir.Native("Cockpits/Generic/gauges1/Custom2.ini"));
    const std::string before = PanelFile();
    s.cmdAddCustom.UserClick();
    TickOnly(s, {});
    s.chkFGauge(4).SetValue(1);
    s.cmdOK.UserClick();
    EXPECT_TRUE(s.Visible());
    EXPECT_NE(ui.Last().text.find("Custom2.ini, "), std::string::npos) << ui.Last().text;
    EXPECT_NE(ui.Last().text.find("Custom3.ini"), std::string::npos);
    EXPECT_EQ(PanelFile(), before);
    EXPECT_FALSE(dir.Exists("Cockpits/Generic/gauges1/Custom3.ini"));
}

TEST_F(PanelSetup, UncheckingAGaugeHidesItBeforeTheRebuild) {
    frmSetup& s = LoadPanel();
    ASSERT_TRUE(Panel().Asi.Visible());
    s.chkGa(0).SetValue(0);
    float x = 1024, y = 768;
    ASSERT_TRUE(s.SaveSetup(x, y));
    EXPECT_FALSE(Panel().Asi.Visible());
    EXPECT_FALSE(Panel().Asi.Enabled());
}

}  // namespace
