// The flight instrument settings dialog on the sample cockpit's 3D gauges: what it loads for
// each kind, what OK writes, the needle group, the simulator variable, refused numbers and
// Cancel taking back what the dialog changed.
#include <cmath>

#include "SetupFixture.h"
#include "gaugelib/UserVistrel.h"
#include "panel/LoaderServices.h"
#include "platform/vb/Conversions.h"
#include "setup/frmAGauge.h"

namespace {

using setuptest::SetupFixture;

class Settings : public SetupFixture {
  protected:
    void SetUp() override {
        SetupFixture::SetUp();
        LoadPanel();
    }
    // Opens the instrument set-up dialog on the gauge, and from it the settings.
    frmAGauge& Open(panel::VistrelControl& c) {
        frmLocate* locate = Select(c);
        EXPECT_NE(locate, nullptr);
        locate->cmdAdvanced.UserClick();
        frmAGauge* settings = forms::Forms::Peek<frmAGauge>();
        EXPECT_NE(settings, nullptr);
        EXPECT_FALSE(locate->Visible());
        return *settings;
    }
    // The airspeed indicator with every element its rows address, and speed bands.
    UserVistrel& Airspeed() {
        UserVistrel& v = Panel().Asi.Gauge();
        v.Annulars(5);
        v.Needles(2);
        v.Icons(2);
        v.Captions(7);
        const double bands[4][2] = {{40, 100}, {50, 170}, {180, 250}, {250, 260}};
        for (int16_t i = 0; i < 4; ++i) {
            v.AnnularID(i);
            v.AnnularStartValue(bands[i][0]);
            v.AnnularStopValue(bands[i][1]);
            v.AnnularColor(0x10 * (i + 1));
            v.AnnularOn(true);
        }
        v.ScaleStartAngle(225 * 0.0174532930056254);
        return v;
    }
    static double Annular(UserVistrel& v, int16_t i, bool stop) {
        v.AnnularID(i);
        return stop ? v.AnnularStopValue() : v.AnnularStartValue();
    }
};

TEST_F(Settings, TheAirspeedIndicatorLoadsItsBands) {
    Airspeed();
    frmAGauge& s = Open(Panel().Asi);
    EXPECT_EQ(s.txtMin.Text(), "40");
    EXPECT_EQ(s.txtVfe.Text(), "100");
    EXPECT_EQ(s.txtVs.Text(), "50");
    EXPECT_EQ(s.txtVno.Text(), "180");  // annular 2's start, not annular 1's stop
    EXPECT_EQ(s.txtVne.Text(), "250");
    EXPECT_EQ(s.txtStop.Text(), "260");
    EXPECT_EQ(vb::Val(s.txtScStart.Text()), std::round(vb::Val(s.txtScStart.Text())));
    EXPECT_NEAR(vb::Val(s.txtScStart.Text()), 225, 1e-4);
    EXPECT_EQ(s.clrVno.BackColor(), 0x30);
    EXPECT_EQ(s.chkAnnulars.Value(), 1);
    EXPECT_TRUE(s.fraNeedle.Visible());
    EXPECT_TRUE(s.cboParams.Enabled());
    EXPECT_EQ(s.cboParams.Text(), "Indicated airspeed");  // the sample needle's slot 16
    EXPECT_TRUE(s.txtMin.Enabled());
    EXPECT_FALSE(s.clrSKy.Enabled());
}

TEST_F(Settings, OkWritesTheAirspeedBands) {
    UserVistrel& v = Airspeed();
    frmAGauge& s = Open(Panel().Asi);
    s.txtVno.UserSetText("180");
    s.chkAnnulars.UserClick();  // off
    s.txtBlueLine.UserSetText("150");
    s.txtScStart.UserSetText("225");
    s.txtMax.UserSetText("300");
    s.chkTas.SetValue(0);
    s.txtName.UserSetText("KNOTS");
    s.cmdExit.UserClick();
    EXPECT_EQ(forms::Forms::Peek<frmAGauge>(), nullptr);
    EXPECT_TRUE(forms::Forms::Peek<frmLocate>()->Visible());
    EXPECT_EQ(Panel().Tag(), "1");
    EXPECT_EQ(Annular(v, 1, true), 180);
    EXPECT_EQ(Annular(v, 2, false), 180);
    for (int16_t i = 0; i < 4; ++i) {
        v.AnnularID(i);
        EXPECT_FALSE(v.AnnularOn()) << i;
    }
    EXPECT_EQ(Annular(v, 4, false), 150);
    EXPECT_EQ(Annular(v, 4, true), 151);
    v.AnnularID(4);
    EXPECT_FALSE(v.AnnularOn());
    EXPECT_NEAR(v.ScaleStartAngle(), 3.926990926265715, 1e-12);
    EXPECT_EQ(v.ScaleMaxValue(), 300);
    v.CaptionID(0);
    EXPECT_EQ(v.Caption(), "KNOTS");
    v.CaptionID(1);
    EXPECT_FALSE(v.CaptionOn());
    v.IconID(0);
    EXPECT_FALSE(v.IconOn());
    EXPECT_EQ(panel::AsiReadoutFlags()[0], 0);
}

TEST_F(Settings, OkOfOtherKinds) {
    frmPanel& p = Panel();
    {
        UserVistrel& v = p.Verti.Gauge();
        v.Scales(3);
        frmAGauge& s = Open(p.Verti);
        EXPECT_EQ(s.Label1(6).Caption(), "Max value");
        s.txtMax.UserSetText("2000");
        s.cmdExit.UserClick();
        for (int16_t i : {0, 1}) {
            v.ScaleID(i);
            EXPECT_EQ(v.ScaleMaxValue(), 2000);
        }
        v.ScaleID(2);
        EXPECT_EQ(v.ScaleMinValue(), -2000);
        v.TicID(2);
        EXPECT_NEAR(v.TicStartValue(), -2000 * 0.0174532930056254, 1e-9);
        forms::Forms::Peek<frmLocate>()->cmdCancel.UserClick();
    }
    {
        UserVistrel& v = p.Clock1.Gauge();
        frmAGauge& s = Open(p.Clock1);
        s.clrNeedle.SetBackColor(0x00FF00);
        s.cmdExit.UserClick();
        v.NeedleID(2);
        EXPECT_EQ(v.NeedleColor(), 255);
        v.NeedleID(1);
        EXPECT_EQ(v.NeedleColor(), 0x00FF00);
        forms::Forms::Peek<frmLocate>()->cmdCancel.UserClick();
    }
    {
        UserVistrel& v = p.HSInd.Gauge();
        setup::ShowTtgIndication() = 1;
        frmAGauge& s = Open(p.HSInd);
        EXPECT_EQ(s.chkTTG.Value(), 1);
        s.chkTTG.UserClick();
        s.cmdExit.UserClick();
        v.CaptionID(2);
        EXPECT_EQ(v.Caption(), "TAS");
        EXPECT_EQ(setup::ShowTtgIndication(), 0);
        // Cancel of the instrument set-up dialog takes the flag back with the gauge.
        forms::Forms::Peek<frmLocate>()->cmdCancel.UserClick();
        EXPECT_EQ(setup::ShowTtgIndication(), 1);
        setup::ShowTtgIndication() = 0;
    }
}

// The standard needle pictures follow the needle's style when its id is entered; any other
// picture stays.
TEST_F(Settings, TheNeedleGroup) {
    UserVistrel& v = Airspeed();
    const std::string folder = v.BitmapPath();
    const struct {
        std::string image;
        int16_t style;
        std::string after;
        bool hasImage;
    } cases[] = {
        {"C:\\any\\arrow.png", 0, folder + "\\pointer.png", true},
        {"C:\\any\\triangle.png", 2, folder + "\\arrow.png", true},
        {"C:\\any\\Arrow.PNG", 0, "C:\\any\\Arrow.PNG", true},
        {"arrow.png", 1, "arrow.png", true},
        {"C:\\any\\pointer.png", 3, "", false},
        {"C:\\any\\needle.png", 3, "C:\\any\\needle.png", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        v.NeedleID(0);
        v.NeedleImage(c.image);
        v.HasNeedleImage(true);
        v.NeedleStyle(c.style);
        frmAGauge& s = Open(Panel().Asi);
        v.NeedleID(0);
        EXPECT_EQ(v.NeedleImage(), c.after);
        EXPECT_EQ(v.HasNeedleImage(), c.hasImage);
        for (int16_t k : {0, 1, 2}) EXPECT_EQ(s.optNType(k).Value(), k == c.style);
        s.cmdExit.UserClick();
        forms::Forms::Peek<frmLocate>()->cmdExit.UserClick();  // keep, for the next case
    }
    // A needle id beyond the last needle is the last needle.
    frmAGauge& s = Open(Panel().Asi);
    s.txtNeedleID.UserSetText("7");
    EXPECT_EQ(s.txtNeedleID.Text(), "1");
    EXPECT_EQ(v.NeedleID(), 1);
    s.txtNeedleID.UserSetText("1x");
    EXPECT_EQ(s.txtNeedleID.Text(), "1");
}

// A needle bound to a slot the catalogue does not hold shows no entry, and OK leaves its binding
// alone until the user picks one.
TEST_F(Settings, TheSimulatorVariable) {
    UserVistrel& v = Airspeed();
    v.NeedleID(0);
    v.NeedleParameter("999");
    frmAGauge& s = Open(Panel().Asi);
    EXPECT_EQ(s.cboParams.ListIndex(), -1);
    s.cmdExit.UserClick();
    v.NeedleID(0);
    EXPECT_EQ(v.NeedleParameter(), "999");
    frmAGauge& again = Open(Panel().Asi);
    for (int16_t i = 0; i < again.cboParams.ListCount(); ++i)
        if (again.cboParams.List(i) == "Ap Altitude") again.cboParams.UserSelect(i);
    again.cmdExit.UserClick();
    v.NeedleID(0);
    EXPECT_EQ(v.NeedleParameter(), "131");
}

TEST_F(Settings, ANumberBoxThatHoldsNoNumberRefusesOk) {
    UserVistrel& v = Airspeed();
    frmAGauge& s = Open(Panel().Asi);
    for (const char* text : {"abc", "", "-"}) {
        s.txtStop.UserSetText(text);
        s.cmdExit.UserClick();
        EXPECT_EQ(forms::Forms::Peek<frmAGauge>(), &s) << text;
        EXPECT_EQ(ui.Last().text, "Please type a number for Red stop") << text;
        EXPECT_EQ(Annular(v, 3, true), 260);
    }
    // The filtered boxes keep a number's characters only.
    s.txtVs.UserSetText("12a");
    EXPECT_EQ(s.txtVs.Text(), "12");
}

// Style and colour act at once; Cancel takes both back and leaves the instrument set-up dialog
// open (the panel still ignores selections).
TEST_F(Settings, CancelTakesBackWhatTheDialogChanged) {
    UserVistrel& v = Airspeed();
    v.NeedleID(0);
    const int16_t style = v.NeedleStyle();
    const int32_t colour = v.NeedleColor();
    frmAGauge& s = Open(Panel().Asi);
    s.optNType(2).UserClick();
    v.NeedleID(0);
    EXPECT_EQ(v.NeedleStyle(), 2);
    // A right-button release opens no dialog but still colours the needle.
    s.clrNeedle.SetBackColor(0x123456);
    s.clrNeedle.UserMouseUp(forms::vbRightButton, 0, 1, 1);
    EXPECT_TRUE(ui.History().empty());
    v.NeedleID(0);
    EXPECT_EQ(v.NeedleColor(), 0x123456);
    s.cmdCancel.UserClick();
    v.NeedleID(0);
    EXPECT_EQ(v.NeedleStyle(), style);
    EXPECT_EQ(v.NeedleColor(), colour);
    EXPECT_EQ(Panel().Tag(), "1");
    EXPECT_TRUE(forms::Forms::Peek<frmLocate>()->Visible());
}

// An airspeed indicator without the blue line, the barber pole and the readout icons: OK skips
// those rows and writes the others.
TEST_F(Settings, MissingElementsAreSkipped) {
    UserVistrel& v = Panel().Asi.Gauge();
    v.Annulars(4);
    v.Needles(1);
    v.Icons(0);
    frmAGauge& s = Open(Panel().Asi);
    s.txtMin.UserSetText("33");
    s.cmdExit.UserClick();
    EXPECT_EQ(forms::Forms::Peek<frmAGauge>(), nullptr);
    EXPECT_EQ(Annular(v, 0, false), 33);
    const std::vector<std::string> log = Log();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.rfind("Flight instrument settings: Asi: ", 0) == 0;
    }));
}

}  // namespace
