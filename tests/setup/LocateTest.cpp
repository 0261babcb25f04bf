// The instrument set-up dialog on the sample cockpit: what it opens with for a 3D and a 2D gauge,
// what its controls do to the live gauge, Cancel putting the gauge back, Save Gauge and its
// repeat over the engines, the back picture, the Gauge menu and the gauge types.
#include <algorithm>
#include <filesystem>

#include "SetupFixture.h"
#include "gaugelib/UserVistrel.h"
#include "platform/agauge/AGauge.h"
#include "platform/vb/Conversions.h"
#include "setup/GaugeTypes.h"

namespace {

using setuptest::SetupFixture;

class Locate : public SetupFixture {
  protected:
    void SetUp() override {
        SetupFixture::SetUp();
        LoadPanel();
    }
    frmLocate& Open(panel::PanelGauge g) {
        frmLocate* d = Select(g);
        EXPECT_NE(d, nullptr);
        return *d;
    }
    static double Member(const panel::PanelGauge& g, const char* m) { return g.Get(m).ToDouble(); }
    std::string Ini(const std::string& file, const char* section, const char* key) const {
        return win32::GetPrivateProfileString(section, key, "",
                                              dir.Native("Cockpits/Generic/gauges1/" + file));
    }
};

TEST_F(Locate, ItOpensOnTheSelectedGaugeAndKeepsIt) {
    panel::PanelGauge asi(Panel().Asi);
    frmLocate& d = Open(asi);
    EXPECT_EQ(Panel().Tag(), "1");
    EXPECT_TRUE(d.GaugeKind.IsAircraft);
    EXPECT_TRUE(d.Is3D);
    EXPECT_EQ(d.txtGauge.Text(), asi.Tag());
    EXPECT_EQ(d.sldGaugeSize.Value(), 100);
    EXPECT_EQ(d.txtWidth.Text(), "100");
    EXPECT_EQ(d.sldFrameSize.Value(), vb::CLng(100 * Member(asi, "FramePicScale")));
    EXPECT_EQ(d.cboType.Text(), "Generic");
    EXPECT_TRUE(d.cmdAdvanced.Enabled());
    EXPECT_FALSE(d.chkRepeat.Visible());
    EXPECT_TRUE(d.cmdDirection(0).Enabled());
    EXPECT_TRUE(ui.History().empty()) << ui.Last().text;
    // A press on another gauge while the dialog is open changes nothing of it.
    Panel().SelectionStep(Panel().Alti);
    EXPECT_EQ(forms::Forms::Peek<frmLocate>(), &d);
    EXPECT_EQ(d.SelectedGauge(), asi);
    d.cmdCancel.UserClick();
    EXPECT_EQ(forms::Forms::Peek<frmLocate>(), nullptr);
    EXPECT_EQ(Panel().Tag(), "0");
    // Closed, the next selection opens it again.
    EXPECT_NE(Select(Panel().Alti), nullptr);
}

// Tab goes through the dialog as it stands, top to bottom, ending on Save Gauge; the boxes that
// only show a value are passed over.
TEST_F(Locate, TheTabOrderFollowsTheDialogDown) {
    frmLocate& d = Open(Panel().Asi);
    std::vector<forms::Control*> order;
    for (forms::Control* c : d.AllControls()) {
        bool shown = c->TabStop() && c->EffectivelyEnabled() &&
                     c->Kind() != forms::ControlKind::Label && c->Kind() != forms::ControlKind::Frame;
        for (const forms::Control* p = c; p && shown; p = dynamic_cast<const forms::Control*>(p->Parent()))
            shown = p->Visible();
        if (shown) order.push_back(c);
    }
    std::sort(order.begin(), order.end(),
              [](forms::Control* a, forms::Control* b) { return a->TabIndex() < b->TabIndex(); });
    std::vector<std::string> names;
    for (forms::Control* c : order)
        names.push_back(c->Name() + (c->Index() >= 0 ? std::to_string(c->Index()) : ""));
    EXPECT_EQ(names, (std::vector<std::string>{
                         "cboType", "sldGaugeSize", "chkFrameImage", "txtFrameImage",
                         "cmdFrameImage", "sldFrameSize", "txtFontID", "sldFont", "cmdSetFont",
                         "chkImage", "txtImage", "cmdImage", "cmdDirection0", "cmdDirection1",
                         "cmdDirection2", "cmdAdvanced", "cmdCancel", "cmdExit"}));
    // Top to bottom: no control comes before one that stands above it.
    auto top = [](const forms::Control* c) {
        float y = c->Top();
        for (auto* p = dynamic_cast<const forms::Control*>(c->Parent()); p;
             p = dynamic_cast<const forms::Control*>(p->Parent()))
            y += p->Top();
        return y;
    };
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(top(order[i - 1]), top(order[i]) + 60) << names[i];
}

// The user's press on the panel is what opens the dialog: a right-button press on a 3D gauge, a
// double click on a 2D gauge.
TEST_F(Locate, APressOnThePanelOpensIt) {
    Panel().Asi.UserMouseDown(forms::vbLeftButton, 0, 5, 5);
    EXPECT_EQ(forms::Forms::Peek<frmLocate>(), nullptr);
    Panel().Asi.UserMouseDown(forms::vbRightButton, 0, 5, 5);
    ASSERT_NE(forms::Forms::Peek<frmLocate>(), nullptr);
    EXPECT_EQ(forms::Forms::Peek<frmLocate>()->SelectedGauge(), panel::PanelGauge(Panel().Asi));
    forms::Forms::Peek<frmLocate>()->cmdCancel.UserClick();
    Panel().GearInd.UserDblClick();
    ASSERT_NE(forms::Forms::Peek<frmLocate>(), nullptr);
    EXPECT_TRUE(forms::Forms::Peek<frmLocate>()->GaugeKind.IsMisc);
}

// Sliders and buttons act on the gauge at once; Cancel puts every member back, so that no later
// save of the panel writes what the user cancelled.
TEST_F(Locate, TheControlsActAtOnceAndCancelPutsTheGaugeBack) {
    panel::PanelGauge asi(Panel().Asi);
    asi.Let("FontID", 0);
    const double width = asi.Width(), height = asi.Height(), scale = Member(asi, "FramePicScale"),
                 size = Member(asi, "FontSize"), direction = Member(asi, "DirectionX");
    ASSERT_EQ(width, 100);
    frmLocate& d = Open(asi);
    d.sldGaugeSize.UserSetValue(200);
    d.sldGaugeSize.UserSetValue(300);
    EXPECT_EQ(asi.Width(), 300);
    EXPECT_FLOAT_EQ(asi.Height(), static_cast<float>(height * 3));
    EXPECT_EQ(d.SavedWidth, 300);
    d.sldFrameSize.UserSetValue(35);
    EXPECT_NEAR(Member(asi, "FramePicScale"), 0.35, 1e-6);
    EXPECT_EQ(d.txtFrame.Text(), "35");
    d.sldFont.UserSetValue(20);
    EXPECT_FLOAT_EQ(static_cast<float>(Member(asi, "FontSize")), 20);
    d.cmdDirection(1).UserClick();
    EXPECT_EQ(Member(asi, "DirectionX"), 1);
    EXPECT_EQ(ui.Last().text, "Please reload the panel to view changes");
    d.cmdCancel.UserClick();
    EXPECT_EQ(asi.Width(), width);
    EXPECT_EQ(asi.Height(), height);
    EXPECT_EQ(Member(asi, "FramePicScale"), scale);
    asi.Let("FontID", 0);
    EXPECT_EQ(Member(asi, "FontSize"), size);
    EXPECT_EQ(Member(asi, "DirectionX"), direction);
}

TEST_F(Locate, TheFontEntryStaysWithinTheGaugesFonts) {
    panel::PanelGauge asi(Panel().Asi);
    ASSERT_EQ(Member(asi, "Fonts"), 3);
    frmLocate& d = Open(asi);
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"99", "2"}, {"", "0"}, {"1a", "1"}, {"1", "1"}};
    for (const auto& c : cases) {
        d.txtFontID.UserSetText(c.typed);
        EXPECT_EQ(d.txtFontID.Text(), c.shown) << c.typed;
        EXPECT_EQ(Member(asi, "FontID"), vb::Val(c.shown)) << c.typed;
    }
    // The entry's font is what the font dialog starts from.
    asi.Let("FontID", 1);
    EXPECT_EQ(d.FontChoice.faceName, vb::CStr(asi.Get("Font")));
    EXPECT_EQ(d.FontChoice.size, vb::CLng(asi.Get("FontSize")));
    win32::FontChoice picked{"Courier New", 14, true, false, false, false, 0};
    ui.AnswerFont(picked);
    d.cmdSetFont.UserClick();
    EXPECT_EQ(vb::CStr(asi.Get("Font")), "Courier New");
    EXPECT_TRUE(asi.Get("FontBold").ToBool());
    EXPECT_FLOAT_EQ(asi.Get("FontSize").ToSingle(), 14);
    EXPECT_EQ(d.sldFont.Value(), 14);
}

// A 2D gauge: its frame style shows or hides the frame size, whose slider is the control's
// border in its own units.
TEST_F(Locate, A2DGaugesFrame) {
    agauge::AGauge& radio = Panel().NavCom(0);
    for (int16_t style : {0, 1, 2, 3}) {
        radio.FrameStyle(style);
        frmLocate& d = Open(radio);
        EXPECT_FALSE(d.Is3D);
        EXPECT_TRUE(d.GaugeKind.IsRadio);
        EXPECT_FALSE(d.cboType.Enabled());
        EXPECT_FALSE(d.chkImage.Visible());
        EXPECT_EQ(d.sldFrameSize.Visible(), style != 0) << style;
        for (int16_t i = 0; i < 3; ++i) EXPECT_EQ(d.optFrame(i).Value(), i == style);
        if (style == 1) {
            d.sldFrameSize.UserSetValue(35);
            const float unit = std::min(radio.PixelWidth(), radio.PixelHeight()) / 3.4f;
            EXPECT_NEAR(radio.BorderWidth(), 0.35f * unit, 1e-4);
        }
        d.cmdCancel.UserClick();
        EXPECT_EQ(radio.FrameStyle(), style);
    }
}

TEST_F(Locate, RadioDigitsLayoutAndItsCancel) {
    agauge::AGauge& radio = Panel().NavCom(0);
    radio.Needles(3);
    const float width = radio.PixelWidth(), height = radio.PixelHeight();
    const int16_t captions = radio.Captions();
    frmLocate& d = Open(radio);
    ASSERT_TRUE(d.chkRadioDigits.Visible());
    d.chkRadioDigits.UserClick();
    EXPECT_EQ(panel::State().RadioDigitsOnly, 1);
    EXPECT_NEAR(radio.PixelHeight(), 107.1333f, 1e-3);
    EXPECT_EQ(radio.PixelWidth(), 375);
    EXPECT_EQ(radio.Captions(), 0);
    radio.FontID(1);
    EXPECT_FLOAT_EQ(radio.FontSize(), 27.75f);
    d.chkRadioDigits.UserClick();
    EXPECT_NEAR(radio.PixelHeight(), 375 / 2.28658536585366, 1e-3);
    EXPECT_EQ(d.SavedHeight, 164);
    d.chkRadioDigits.UserClick();
    d.cmdCancel.UserClick();
    EXPECT_EQ(panel::State().RadioDigitsOnly, 0);
    EXPECT_EQ(radio.PixelWidth(), width);
    EXPECT_EQ(radio.PixelHeight(), height);
    EXPECT_EQ(radio.Captions(), captions);
    EXPECT_TRUE(radio.Visible());
}

TEST_F(Locate, SaveGaugeWritesTheGaugeAndCloses) {
    panel::PanelGauge asi(Panel().Asi);
    frmLocate& d = Open(asi);
    d.sldGaugeSize.UserSetValue(150);
    // Frame Bitmap ticked with no picture: nothing is saved and the dialog stays.
    d.chkFrameImage.SetValue(1);
    d.txtFrameImage.SetText("");
    const std::string before = GaugeFile("Asi.ini");
    d.cmdExit.UserClick();
    EXPECT_EQ(forms::Forms::Peek<frmLocate>(), &d);
    EXPECT_EQ(GaugeFile("Asi.ini"), before);
    EXPECT_NE(ui.Last().text.find("Frame Bitmap"), std::string::npos);
    d.chkFrameImage.SetValue(0);
    d.cmdExit.UserClick();
    EXPECT_EQ(forms::Forms::Peek<frmLocate>(), nullptr);
    EXPECT_EQ(Panel().Tag(), "0");
    EXPECT_EQ(Ini("Asi.ini", "Panel", "Width"), "150");
    EXPECT_EQ(Ini("Asi.ini", "Panel", "Height"), "150");
    // A saved edit stays; the panel window keeps the size the settings give it.
    EXPECT_EQ(asi.Width(), 150);
    EXPECT_EQ(Panel().Width(), shell::G().ClientSettings.PanelWidth);
    EXPECT_EQ(Panel().Height(), shell::G().ClientSettings.PanelHeight);
}

TEST_F(Locate, RepeatGivesTheOtherEnginesTheSameSettings) {
    panel::PanelGauge egt1(Panel().Egtemp(0)), egt2(Panel().Egtemp(1));
    frmLocate& d = Open(egt1);
    EXPECT_TRUE(d.GaugeKind.IsEngine);
    EXPECT_TRUE(d.chkRepeat.Visible());
    d.sldGaugeSize.UserSetValue(140);
    d.sldFrameSize.UserSetValue(20);
    d.chkRepeat.UserClick();
    const std::string top2 = Ini("Egtemp2.ini", "Panel", "Top");
    d.cmdExit.UserClick();
    EXPECT_EQ(egt2.Width(), 140);
    EXPECT_EQ(Ini("Egtemp2.ini", "Panel", "Width"), "140");
    EXPECT_NEAR(Member(egt2, "FramePicScale"), 0.2, 1e-6);
    // The other engine keeps its own place.
    EXPECT_EQ(Ini("Egtemp2.ini", "Panel", "Top"), top2);
    EXPECT_EQ(Panel().cntgauge, egt2);
}

// The back picture goes into the gauge's picture folder; never onto itself, never over another
// picture of that name.
TEST_F(Locate, TheBackPictureIsCopiedIntoTheGaugesFolder) {
    panel::PanelGauge asi(Panel().Asi);
    dir.Write("pictures/face.png", "face one");
    dir.Write("other/face.png", "face two");
    frmLocate& d = Open(asi);
    if (d.chkImage.Value() == 0) d.chkImage.UserClick();
    ASSERT_TRUE(d.cmdImage.Enabled());
    const std::string target = dir.Win("GBmp/Generic/Asi_1_1/face.png");
    ui.AnswerText(dir.Win("pictures/face.png"));
    d.cmdImage.UserClick();
    EXPECT_EQ(dir.Read("GBmp/Generic/Asi_1_1/face.png"), "face one");
    EXPECT_EQ(vb::CStr(asi.Get("BackPicture")), target);
    EXPECT_EQ(d.txtImage.Text(), dir.Native("pictures/face.png"));  // as this system writes it
    // The picture already there, chosen again from its folder, stays as it is.
    ui.AnswerText(target);
    d.cmdImage.UserClick();
    EXPECT_EQ(dir.Read("GBmp/Generic/Asi_1_1/face.png"), "face one");
    // Another picture of the same name is refused and the gauge keeps its picture.
    ui.AnswerText(dir.Win("other/face.png"));
    d.cmdImage.UserClick();
    EXPECT_EQ(dir.Read("GBmp/Generic/Asi_1_1/face.png"), "face one");
    EXPECT_NE(ui.Last().text.find("Another picture named face.png"), std::string::npos);
    EXPECT_EQ(vb::CStr(asi.Get("BackPicture")), target);
    // The next picker opens where the last one was.
    ui.AnswerText("");
    d.cmdImage.UserClick();
    EXPECT_EQ(ui.Last().text, dir.Win("other\\"));
}

// The box opens on the depth in force. Cancel (an empty answer) keeps it without a word; an
// answer that is no depth keeps it and says so.
TEST_F(Locate, BacklightDepth) {
    frmLocate& d = Open(Panel().Asi);
    shell::PanelLightingSettings& l = shell::G().PanelLighting;
    const struct {
        const char* answer;
        int16_t depth;  // -1: refused, -2: cancelled
    } cases[] = {{"300", 255}, {"-5", 0}, {"12.6", 13}, {"128", 128},
                 {"word", -1}, {"", -2},  {"99999", -1}};
    for (const auto& c : cases) {
        l.BacklightDepth = 77;
        ui.Clear();
        ui.AnswerText(c.answer);
        d.Backlighting(1).UserClick();
        EXPECT_EQ(ui.History().front().defaultText, "77");
        EXPECT_EQ(l.BacklightDepth, c.depth < 0 ? 77 : c.depth) << c.answer;
        const bool message = ui.History().size() == 2;
        EXPECT_EQ(message, c.depth == -1) << c.answer;
        if (message) {
            EXPECT_EQ(ui.Last().text, "Please type a number between 0 and 255\r\n\"" +
                                          std::string(c.answer) + "\" is not one.");
        }
    }
}

TEST_F(Locate, TheGaugeMenu) {
    frmLocate& d = Open(Panel().Asi);
    d.Form_Activate();
    ASSERT_FALSE(d.Gauge(3).Checked());
    d.Gauge(3).UserClick();
    EXPECT_TRUE(d.Gauge(3).Checked());
    EXPECT_EQ(shell::G().PanelLighting.GlareOn, 1);
    d.Backlighting(0).UserClick();
    EXPECT_EQ(shell::G().PanelLighting.BacklightAuto, 1);
    d.Gauge(1).UserClick();
    EXPECT_EQ(shell::G().ClientSettings.LockControls, 1);
    EXPECT_EQ(Panel().Caption(), "Panel: Generic - Gauges are locked");
    // "Choose gauge" closes the dialog and shows the panel set-up.
    d.Gauge(4).UserClick();
    EXPECT_EQ(forms::Forms::Peek<frmLocate>(), nullptr);
    EXPECT_EQ(Panel().Tag(), "0");
    EXPECT_TRUE(forms::Forms::Peek<frmSetup>()->Visible());
}

class Types : public Locate {
  protected:
    // A second gauge type holding the altimeter and the first engine file of the EGT gauge.
    void MakeBoeing() {
        for (const char* file : {"Alti.ini", "Egtemp1.ini"}) {
            std::string text = dir.Read(std::string("Repository/Generic/") + file);
            const size_t at = text.find("Family=Generic");
            text.replace(at, 14, "Family=Boeing");
            dir.Write(std::string("Repository/Boeing/") + file, text);
        }
    }
};

TEST_F(Types, TheListHoldsTheTypesOfTheGauge) {
    MakeBoeing();
    panel::PanelGauge alti(Panel().Alti);
    const struct {
        const char* family;
        const char* shown;  // "" none selected
    } cases[] = {
        {"Generic", "Generic"}, {"Boeing", "Boeing"}, {"boeing", "Boeing"}, {"Cessna", ""}};
    for (const auto& c : cases) {
        alti.Let("Family", std::string(c.family));
        frmLocate& d = Open(alti);
        ASSERT_EQ(d.cboType.ListCount(), 2);
        EXPECT_EQ(d.cboType.List(0), "Boeing");
        EXPECT_EQ(d.cboType.List(1), "Generic");
        EXPECT_EQ(d.cboType.Text(), c.shown) << c.family;
        EXPECT_TRUE(ui.History().empty());
        d.cmdCancel.UserClick();
    }
    // The engine gauge is listed by its first engine's file; the airspeed indicator is not a
    // Boeing type.
    EXPECT_EQ(setup::ListGaugeTypes("Egtemp1.ini"),
              (std::vector<std::string>{"Boeing", "Generic"}));
    EXPECT_EQ(setup::ListGaugeTypes("Asi.ini"), (std::vector<std::string>{"Generic"}));
}

TEST_F(Types, SaveSwitchesOnlyToATypeTheUserPicked) {
    MakeBoeing();
    panel::PanelGauge alti(Panel().Alti);
    // A family the list does not hold: Save saves, it never switches (and what changed on the
    // gauge outside the dialog is not the user's to save).
    alti.Let("Family", std::string("Cessna"));
    frmLocate& d = Open(alti);
    const std::string before = GaugeFile("Alti.ini");
    d.cmdExit.UserClick();
    EXPECT_EQ(GaugeFile("Alti.ini"), before);
    EXPECT_EQ(vb::CStr(alti.Get("Family")), "Cessna");
    // Picked: Save copies the type's file and sets the gauge up from it.
    frmLocate& again = Open(alti);
    again.cboType.UserSelect(0);
    EXPECT_EQ(ui.Last().text, "Please Save Gauge to activate changes");
    again.cmdExit.UserClick();
    EXPECT_EQ(GaugeFile("Alti.ini"), dir.Read("Repository/Boeing/Alti.ini"));
    EXPECT_EQ(vb::CStr(alti.Get("Family")), "Boeing");
    EXPECT_EQ(forms::Forms::Peek<frmLocate>(), nullptr);
    EXPECT_EQ(Panel().Tag(), "0");
}

TEST_F(Types, AnEngineTypeWithoutAllItsFilesCopiesWhatItHas) {
    MakeBoeing();
    const std::string second = GaugeFile("Egtemp2.ini");
    frmLocate& d = Open(Panel().Egtemp(0));
    d.cboType.UserSelect(0);
    d.cmdExit.UserClick();
    EXPECT_EQ(GaugeFile("Egtemp1.ini"), dir.Read("Repository/Boeing/Egtemp1.ini"));
    EXPECT_EQ(GaugeFile("Egtemp2.ini"), second);
    EXPECT_NE(ui.Last().text.find("Egtemp2.ini, Egtemp3.ini, Egtemp4.ini"), std::string::npos)
        << ui.Last().text;
    EXPECT_EQ(vb::CStr(panel::PanelGauge(Panel().Egtemp(0)).Get("Family")), "Boeing");
    EXPECT_EQ(vb::CStr(panel::PanelGauge(Panel().Egtemp(1)).Get("Family")), "Generic");
}

}  // namespace
