// The sensitivity-curve editor: its points from a needle's or a stick's curve, the graph's
// scale and coordinates, dragging, what OK and Default store, the curves it refuses, and the
// stick dialogs' way in.
#include <algorithm>

#include "SetupFixture.h"
#include "gaugelib/UserVistrel.h"
#include "setup/frmXY.h"

namespace {

using setuptest::SetupFixture;

class Curves : public SetupFixture {
  protected:
    void SetUp() override {
        SetupFixture::SetUp();
        LoadPanel();
    }
    // The airspeed indicator's needle with a curve and a scale, opened in the editor.
    frmXY& Gauge(float x2, float x3, float x4, float m, double scaleMin, double scaleMax,
                 float m4 = 0) {
        UserVistrel& v = Panel().Asi.Gauge();
        v.NeedleID(0);
        v.NeedleM1(m);
        v.NeedleM2(m);
        v.NeedleM3(m);
        v.NeedleM4(m4 == 0 ? m : m4);
        v.NeedleX2(x2);
        v.NeedleX3(x3);
        v.NeedleX4(x4);
        v.ScaleID(v.NeedleScaleID());
        v.ScaleMinValue(scaleMin);
        v.ScaleMaxValue(scaleMax);
        EXPECT_NE(Select(Panel().Asi), nullptr);
        Panel().Asi.Gauge().NeedleID(0);
        frmXY& xy = forms::Forms::Get<frmXY>();
        xy.InitForGauge();
        return xy;
    }
    frmXY& Stick(const input::SensitivityCurve& c, int16_t raw = 0) {
        frmXY& xy = forms::Forms::Get<frmXY>();
        xy.InitForStick(0, raw, c);
        return xy;
    }
    UserVistrel& Needle() {
        UserVistrel& v = Panel().Asi.Gauge();
        v.NeedleID(0);
        return v;
    }
    static std::vector<std::pair<float, float>> Points(const frmXY& xy) {
        std::vector<std::pair<float, float>> out;
        for (int i = 1; i <= xy.PointCount; ++i) out.emplace_back(xy.PointX[i], xy.PointY[i]);
        return out;
    }
};

using P = std::vector<std::pair<float, float>>;

TEST_F(Curves, ANeedleWithoutACurveOpensFlat) {
    frmXY& xy = Gauge(0, 0, 0, 0, 20, 200);
    EXPECT_TRUE(xy.optMode(frmXY::kQuadratic).Value());
    EXPECT_EQ(Points(xy), (P{{20, 0}, {0, 0}, {180, 0}}));
    EXPECT_EQ(xy.TextDecimals, 2);
}

TEST_F(Curves, ALinearCurveAndItsGraph) {
    frmXY& xy = Gauge(50, 75, 90, 1, 0, 100);
    EXPECT_TRUE(xy.optMode(frmXY::kLinear).Value());
    EXPECT_EQ(Points(xy), (P{{0, 0}, {50, 50}, {75, 75}, {90, 90}, {100, 100}}));
    EXPECT_EQ(xy.Scale.xmax, 100);
    EXPECT_EQ(xy.Scale.ymax, 107);
    EXPECT_FLOAT_EQ(xy.ToPicX(0), 760);  // right of the y axis's numbers
    EXPECT_FLOAT_EQ(xy.ToPicX(100), 4050);
    EXPECT_FLOAT_EQ(xy.ToPicY(0), 4050);
    EXPECT_FLOAT_EQ(xy.FromPicX(xy.ToPicX(37)), 37);
    EXPECT_NEAR(xy.FromPicY(xy.ToPicY(61)), 61, 1e-4);
    EXPECT_EQ(xy.Scale.gx, 411);  // 32.9 x 12.5, rounded
    EXPECT_FLOAT_EQ(xy.Scale.right, 8 * 411 + 760);
    // The end of a curve that falls below the scale is held at its minimum.
    frmXY& low = Gauge(50, 75, 90, 1, 0, 100, -10);
    EXPECT_EQ(low.PointY[5], 0);
}

TEST_F(Curves, DraggingAPoint) {
    frmXY& xy = Gauge(50, 75, 90, 1, 0, 100);
    const float x3 = xy.PicX[3], y3 = xy.PicY[3];
    xy.Pic1_MouseDown(forms::vbLeftButton, 0, x3 + 30, y3 - 30);
    ASSERT_EQ(xy.SelectedPoint, 3);
    // Not past a neighbour, nor up to it (the tests are strict).
    xy.Pic1_MouseMove(forms::vbLeftButton, 0, xy.PicX[4], y3);
    EXPECT_EQ(xy.PointX[3], 75);
    xy.Pic1_MouseMove(forms::vbLeftButton, 0, xy.ToPicX(70), xy.ToPicY(80));
    EXPECT_NEAR(xy.PointX[3], 70, 1e-4);
    EXPECT_NEAR(xy.PointY[3], 80, 1e-4);
    EXPECT_EQ(xy.txtX.Text(), "70");
    xy.Pic1_MouseUp(forms::vbLeftButton, 0, 0, 0);
    EXPECT_FLOAT_EQ(xy.PicX[3], xy.ToPicX(xy.PointX[3]));
    // The last point moves only up and down; its height shows as a whole number.
    xy.Pic1_MouseDown(forms::vbLeftButton, 0, xy.PicX[5], xy.PicY[5]);
    ASSERT_EQ(xy.SelectedPoint, 5);
    xy.Pic1_MouseMove(forms::vbLeftButton, 0, 1000, xy.ToPicY(97.4f));
    EXPECT_EQ(xy.PointX[5], 100);
    EXPECT_NEAR(xy.PointY[5], 97.4, 1e-3);
    EXPECT_EQ(xy.txtY.Text(), "97");
    // A press with a modifier, or of another button, picks nothing.
    xy.Pic1_MouseUp(forms::vbLeftButton, 0, 0, 0);
    xy.Pic1_MouseDown(forms::vbLeftButton, forms::vbShiftMask, xy.PicX[2], xy.PicY[2]);
    EXPECT_EQ(xy.SelectedPoint, 0);
}

// In the linear form too a dragged point takes the values its boxes show (a stick's none
// decimals, a needle's two), whatever pixel the mouse let go on between them, and the slopes OK
// stores run through those values.
TEST_F(Curves, ALinearDragStoresTheValuesItsBoxesShow) {
    {
        frmXY& xy = Stick({0, 40, 100, 1, 0.5f, 1});
        xy.Pic1_MouseDown(forms::vbLeftButton, 0, xy.PicX[2], xy.PicY[2]);
        ASSERT_EQ(xy.SelectedPoint, 2);
        xy.Pic1_MouseMove(forms::vbLeftButton, 0, xy.ToPicX(33.2f), xy.ToPicY(32.8f));
        xy.Pic1_MouseUp(forms::vbLeftButton, 0, 0, 0);
        EXPECT_EQ(xy.txtX.Text(), "33");
        EXPECT_EQ(xy.txtY.Text(), "33");
        EXPECT_EQ(xy.PointX[2], 33);
        EXPECT_EQ(xy.PointY[2], 33);
        xy.cmdOK.UserClick();
        ASSERT_TRUE(xy.StickResult);
        EXPECT_EQ(xy.StickResult->x2, 33);
        EXPECT_EQ(xy.StickResult->m1, 1);
        // The third point, on the fourth, goes half-way back to the dragged one: 66.5.
        EXPECT_FLOAT_EQ(xy.StickResult->m2, 37.0f / 33.5f);
    }
    {
        frmXY& xy = Gauge(50, 75, 90, 1, 0, 100);
        xy.Pic1_MouseDown(forms::vbLeftButton, 0, xy.PicX[3], xy.PicY[3]);
        ASSERT_EQ(xy.SelectedPoint, 3);
        xy.Pic1_MouseMove(forms::vbLeftButton, 0, xy.ToPicX(70.004f), xy.ToPicY(79.996f));
        EXPECT_EQ(xy.txtX.Text(), "70");
        EXPECT_EQ(xy.PointX[3], 70);
        EXPECT_EQ(xy.PointY[3], 80);
        xy.Pic1_MouseUp(forms::vbLeftButton, 0, 0, 0);
        xy.cmdOK.UserClick();
        EXPECT_EQ(Needle().NeedleX3(), 70);
        EXPECT_EQ(Needle().NeedleM2(), 1.5f);
        EXPECT_EQ(Needle().NeedleM3(), 0.5f);
    }
}

// In the quadratic form a dragged point's values are rounded to the texts' decimals.
TEST_F(Curves, QuadraticDragsRound) {
    frmXY& xy = Stick({0, 50, 0, 0.004f, 0.6f, 0});
    EXPECT_EQ(xy.TextDecimals, 0);  // no gauge opened the editor yet
    xy.Pic1_MouseDown(forms::vbLeftButton, 0, xy.PicX[2], xy.PicY[2]);
    ASSERT_EQ(xy.SelectedPoint, 2);
    xy.Pic1_MouseMove(forms::vbLeftButton, 0, xy.ToPicX(44.6f), xy.ToPicY(31.7f));
    EXPECT_EQ(xy.PointX[2], 45);
    EXPECT_EQ(xy.PointY[2], 32);
}

TEST_F(Curves, OkStoresTheGaugeCurve) {
    {
        frmXY& xy = Gauge(50, 75, 90, 1, 0, 100);
        xy.PointY[2] = 25;  // slope 0.5, then 2 up to point 3
        xy.cmdOK.UserClick();
        UserVistrel& v = Needle();
        EXPECT_FLOAT_EQ(v.NeedleM1(), 0.5f);
        EXPECT_FLOAT_EQ(v.NeedleM2(), 2);
        EXPECT_FLOAT_EQ(v.NeedleX3(), 75);
        EXPECT_TRUE(v.NeedleHasSens());
        EXPECT_FALSE(xy.Visible());
        forms::Forms::Peek<frmLocate>()->cmdExit.UserClick();
    }
    {
        frmXY& xy = Gauge(0, 0, 0, 0, 0, 100);
        xy.PointY[1] = 10;
        xy.PointX[2] = 40;
        xy.PointY[2] = 30;
        xy.PointY[3] = 90;
        xy.cmdOK.UserClick();
        UserVistrel& v = Needle();
        EXPECT_EQ(v.NeedleX3(), 0);
        EXPECT_EQ(v.NeedleM4(), 0);
        EXPECT_EQ(v.NeedleX2(), 40);
        EXPECT_EQ(v.NeedleX4(), 100);
        EXPECT_TRUE(v.NeedleHasSens());
        // The parabola runs through the three points.
        for (auto [x, y] : P{{0, 10}, {40, 30}, {90, 90}})
            EXPECT_NEAR(v.NeedleM1() * x * x + v.NeedleM2() * x + v.NeedleM3(), y, 1e-3);
    }
}

// Curves that cannot be stored are refused, the dialog stays and the needle keeps its curve.
TEST_F(Curves, CurvesWithoutWidthAreRefused) {
    // The linear default puts its last break point on the scale's end: two points at one x.
    frmXY& xy = Gauge(50, 75, 100, 1, 0, 100);
    ui.Clear();
    xy.Show();
    xy.cmdOK.UserClick();
    EXPECT_TRUE(xy.Visible());
    EXPECT_EQ(ui.Last().text, "Points 4 and 5 stand at the same x: please move one of them");
    EXPECT_FALSE(Needle().NeedleHasSens());
    // A parabola over one x value.
    frmXY& flat = Gauge(0, 0, 0, 0, 0, 0);
    flat.Show();
    flat.cmdOK.UserClick();
    EXPECT_TRUE(flat.Visible());
    EXPECT_EQ(ui.Last().text, "The three points need at least two different x values");
    EXPECT_EQ(Needle().NeedleX2(), 0);
    // The graph of an empty range still has a scale.
    EXPECT_GT(flat.Scale.fx, 0);
    EXPECT_GT(flat.Scale.fy, 0);
}

TEST_F(Curves, TheDefaults) {
    frmXY& xy = Gauge(50, 75, 90, 2, 0, 180);
    xy.cmdDefault.UserClick();
    UserVistrel& v = Needle();
    EXPECT_EQ(v.NeedleM1(), 1);
    EXPECT_EQ(v.NeedleM4(), 1);
    EXPECT_EQ(v.NeedleX2(), 90);
    EXPECT_EQ(v.NeedleX3(), 135);
    EXPECT_EQ(v.NeedleX4(), 180);
    frmXY& q = Gauge(0, 0, 0, 0, 0, 100);
    q.cmdDefault.UserClick();
    EXPECT_FLOAT_EQ(Needle().NeedleM1(), -0.06666666f);
    EXPECT_FLOAT_EQ(Needle().NeedleX4(), 6);

    frmXY& s = Stick({10, 20, 80, 2, 2, 2});
    s.cmdDefault.UserClick();
    ASSERT_TRUE(s.StickResult);
    EXPECT_EQ(*s.StickResult, (input::SensitivityCurve{0, 33, 66, 1, 1, 1}));
    frmXY& sq = Stick({0, 50, 0, 0.004f, 0.6f, 0});
    sq.cmdDefault.UserClick();
    EXPECT_FALSE(sq.StickResult);
    EXPECT_FALSE(sq.Visible());
}

TEST_F(Curves, OkStoresTheStickCurve) {
    // The third point on the fourth goes half-way back, and both slopes around it follow it.
    frmXY& xy = Stick({0, 40, 100, 1, 0.5f, 1});
    EXPECT_EQ(Points(xy), (P{{0, 0}, {40, 40}, {100, 70}, {100, 70}}));
    xy.cmdOK.UserClick();
    ASSERT_TRUE(xy.StickResult);
    const input::SensitivityCurve c = *xy.StickResult;
    EXPECT_EQ(c.x3, 70);
    EXPECT_FLOAT_EQ(c.m2, 1);
    EXPECT_FLOAT_EQ(c.m3, 0);
    // The curve drawn through the moved point is the curve stored: continuous at x3.
    EXPECT_FLOAT_EQ(c.y1 + c.x2 * c.m1 + (c.x3 - c.x2) * c.m2, 70);

    // The parabola through (0, 0), (50, 40), (100, 100), as the fit gives it.
    frmXY& q = Stick({0, 50, 0, 0.004f, 0.6f, 0});
    EXPECT_NEAR(q.PointY[2], 40, 1e-4);
    EXPECT_NEAR(q.PointY[3], 100, 1e-4);
    q.cmdOK.UserClick();
    ASSERT_TRUE(q.StickResult);
    EXPECT_FLOAT_EQ(q.StickResult->m1, 0.004f);
    EXPECT_FLOAT_EQ(q.StickResult->m2, 0.6000004f);
    EXPECT_FLOAT_EQ(q.StickResult->m3, -0.0000024f);
    EXPECT_EQ(q.StickResult->x3, 0);

    // A gauge opened once gives the stick's texts two decimals.
    Gauge(50, 75, 90, 1, 0, 100);
    EXPECT_EQ(Stick({0, 40, 70, 1, 1, 1}).TextDecimals, 2);
}

// The stick dialog's "Sensitivity" reaches the editor through the interface it declares: the
// user's OK gives back the curve, Cancel nothing.
// A stick's dialog (one form of its own per stick) stands in front; the editor opens over it.
struct StickDialog : forms::Form {
    StickDialog() : Form("frmCStick") {}
};

TEST_F(Curves, TheStickDialogsWayIn) {
    StickDialog stick;
    stick.Move(1500, 1200, 9000, 5000);
    ScriptModals({});
    stick.Show();
    for (bool ok : {true, false}) {
        ScriptModals([ok, &stick](forms::Form& f) {
            frmXY& xy = dynamic_cast<frmXY&>(f);
            EXPECT_EQ(xy.Top(), stick.Top());
            EXPECT_FLOAT_EQ(xy.Left() + xy.Width() / 2, stick.Left() + stick.Width() / 2);
            EXPECT_EQ(xy.AxisRaw, 16384);
            xy.PointY[2] = 50;
            (ok ? xy.cmdOK : xy.cmdCancel).UserClick();
        });
        std::optional<input::SensitivityCurve> result =
            input::CurveEditor().EditStickCurve(1, {0, 40, 70, 1, 1, 1}, 16384);
        EXPECT_EQ(result.has_value(), ok);
        if (ok) {
            EXPECT_FLOAT_EQ(result->m1, 50.0f / 40);
            EXPECT_FLOAT_EQ(result->x2, 40);
        }
    }
    stick.Hide();
}

// A drag redraws the graph; what the picture holds does not grow with the moves, however wide
// the scale.
TEST_F(Curves, TheDrawingStaysBoundedWhileDragging) {
    frmXY& xy = Gauge(15000, 0, 0, 0, 0, 30000);
    xy.Pic1_MouseDown(forms::vbLeftButton, 0, xy.PicX[2], xy.PicY[2]);
    ASSERT_EQ(xy.SelectedPoint, 2);
    xy.Pic1_MouseMove(forms::vbLeftButton, 0, xy.PicX[2] + 100, xy.PicY[2] - 200);
    const size_t once = xy.Pic1.Drawing().size();
    for (int i = 0; i < 20; ++i)
        xy.Pic1_MouseMove(forms::vbLeftButton, 0, xy.PicX[2] + 100 + i, xy.PicY[2] - 200);
    EXPECT_LE(xy.Pic1.Drawing().size(), once + 10);
    EXPECT_LT(once, 2000u);
}

}  // namespace
