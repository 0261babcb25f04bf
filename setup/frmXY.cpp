/*
 * Lets the user shape a sensitivity curve, for a gauge's needle or for a stick axis, by dragging
 * points on a graph, either as straight segments or as a parabola. An Init method turns the stored
 * slopes and break points into curve points, and Redraw scales and draws them. Dragging maps the
 * mouse back into curve units, and OK computes slopes or coefficients again. A gauge's values go
 * straight into its edits, while a stick's wait in StickResult for EditStickCurve to collect. The
 * points have to be set up before anything is drawn, and the scale set before any conversion
 * between curve and picture.
 */
#include "setup/frmXY.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "performance/QuadReg.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Placement.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/UiService.h"
#include "setup/GaugeEdits.h"
#include "setup/frmLocate.h"
#include "shell/modClient.h"

namespace {

// Free space right of, above and below the graph; the left side has its own measure.
constexpr float kMargin = 350;
// The graph's left edge leaves room for the y axis's numbers, which end short of the axis.
constexpr float kLeft = 760;
// About the width of one printed character, and the height of a printed line, in the graph's
// units: what the labels are placed by.
constexpr float kCharWidth = 100;
// Half of it lifts a y label so that its middle is level with its tick.
constexpr float kLineHeight = 200;
constexpr float kHandle = 40;  // half the side of a point's handle
constexpr int32_t kBlack = 0;
constexpr int32_t kRed = 255;
// One screen pixel in the graph's drawing units (4400 units on 4400 twips).
constexpr float kUnitsPerPixel = 15;

// Looked up anew on each use, because the locating form or its edits may be gone by the time the
// user presses a button. Callers have to handle null.
setup::GaugeEdits* Edits() {
    frmLocate* locate = forms::Forms::Peek<frmLocate>();
    setup::GaugeEdits* e = locate ? locate->Edits() : nullptr;
    return e && e->Alive() ? e : nullptr;
}

// A member the gauge does not have reads as 0. For NeedleX3 that means the curve opens as a
// parabola.
float Member(setup::GaugeEdits& e, const char* name) {
    return e.TryGet(name).value_or(0.0f).ToSingle();
}

bool Finite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Sums and products are worked out in double and narrowed once at the end, so single rounding does
// not pile up along the curve.
float Sng(double v) {
    return static_cast<float>(v);
}

}  // namespace

// Builds the controls only. InitForGauge or InitForStick has to supply the points before the
// window is shown.
frmXY::frmXY() : forms::Form("frmXY") {
    BuildLayout();
    WireEvents();
}

// An opener handed over beforehand wins and is used up by the first activation. Otherwise the
// window centres on the first of the two named forms that is shown, and failing both it is merely
// kept on screen.
void frmXY::Form_Activate() {
    if (opener_) {
        forms::PlaceCentredOn(*this, *opener_);
        opener_.reset();
        return;
    }
    for (const char* opener : {"frmAGauge", "frmCStick"})
        if (std::optional<forms::ScreenRect> at = forms::ShownFormRect(opener)) {
            forms::PlaceCentredOn(*this, *at);
            return;
        }
    forms::KeepOnScreen(*this);
}

void frmXY::BuildLayout() {
    SetCaption("Sensitivity");
    SetControlBox(false);
    SetBorderStyle(3);
    // The window's frame and title bar take about 30 pixels of its size.
    Move(0, 0, 6435 + 300, 5130 + 450);
    // The size matches the 4400 by 4400 scale that SetScale sets; kUnitsPerPixel relies on the two
    // being equal.
    Pic1.Move(120, 120, 4400, 4400);
    Pic1.SetBackColor(forms::vbWindowBackground);
    Pic1.SetForeColor(forms::vbWindowText);
    txtX.SetText("txtX");
    txtX.Move(1200, 0, 855, 285);
    txtY.SetText("txtY");
    txtY.Move(2160, 0, 855, 285);
    optMode.Create(0).SetCaption("Linear");
    optMode(0).Move(4800, 600, 1575, 375);
    optMode.Create(1).SetCaption("2nd-degree");
    optMode(1).Move(4800, 960, 1575, 375);
    cmdStart.SetCaption("Refresh");
    cmdStart.Move(4800, 1560, 975, 375);
    cmdDefault.SetCaption("Default");
    cmdDefault.Move(4800, 2160, 975, 375);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(3240, 4680, 1335, 375);
    cmdOK.SetCaption("OK");
    cmdOK.Move(4920, 4680, 1335, 375);
    SetCancelButton(&cmdCancel);
}

void frmXY::WireEvents() {
    // Only the number of points changes here; the picture keeps its old kind until "Refresh". A
    // line has five points for a gauge and four for a stick, a parabola three.
    optMode.Handle(&forms::OptionButton::Click,
                   [this](int16_t i) { PointCount = i == kLinear ? (IsStick ? 4 : 5) : 3; });
    cmdStart.Click = [this] { Redraw(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdDefault.Click = [this] { cmdDefault_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    Pic1.MouseDown = [this](int16_t b, int16_t s, float x, float y) { Pic1_MouseDown(b, s, x, y); };
    Pic1.MouseMove = [this](int16_t b, int16_t s, float x, float y) { Pic1_MouseMove(b, s, x, y); };
    Pic1.MouseUp = [this](int16_t b, int16_t s, float x, float y) { Pic1_MouseUp(b, s, x, y); };
}

int16_t frmXY::SelectedKind() const {
    return optMode(kQuadratic).Value() ? kQuadratic : kLinear;
}

// Points count from 1 and element 0 stays unused, hence the extra element.
void frmXY::FreshPoints(size_t last) {
    PointX.assign(last + 1, 0.0f);
    PointY.assign(last + 1, 0.0f);
}

std::string frmXY::Text(float v) const {
    return vb::CStr(v);
}

// Rounds up to a whole number: 7.2 gives 8, and 8 stays 8. DrawAxes uses it to count ticks.
float frmXY::Uint(float v) {
    const float whole = std::floor(v);
    return whole == v ? v : whole + 1;
}

// --- set-up
// ---------------------------------------------------------------------------------------

void frmXY::InitForGauge() {
    IsStick = false;
    TextDecimals = 2;
    cmdDefault.SetVisible(true);
    txtX.SetText("0");
    txtY.SetText("0");
    FreshPoints(5);
    // Drops a curve left from an earlier stick session, as the same form serves both uses.
    StickResult.reset();
    setup::GaugeEdits* e = Edits();
    float scaleMin = 0, scaleMax = 0;
    if (e) {
        // Each slope belongs to the segment that ends at the break point of the next number; the
        // fourth runs to the end of the scale.
        Slope1 = Member(*e, "NeedleM1");
        PointX[2] = Member(*e, "NeedleX2");
        Slope2 = Member(*e, "NeedleM2");
        PointX[3] = Member(*e, "NeedleX3");
        Slope3 = Member(*e, "NeedleM3");
        PointX[4] = Member(*e, "NeedleX4");
        Slope4 = Member(*e, "NeedleM4");
        // The scale values below belong to the needle's own scale (the selection stays).
        if (std::optional<vb::Variant> scale = e->TryGet("NeedleScaleID")) {
            // If the scale's id does not convert to an integer, the current selection stays and
            // its minimum and maximum are used.
            try {
                e->Select("ScaleID", vb::CInt(*scale));
            } catch (const vb::Error&) {
            }
        }
        scaleMin = Member(*e, "ScaleMinValue");
        scaleMax = Member(*e, "ScaleMaxValue");
    } else {
        Slope1 = Slope2 = Slope3 = Slope4 = 0;
    }
    // A third break point other than zero marks a curve of straight segments. OK stores 0 there
    // for a parabola, so this test and ApplyToGauge have to agree.
    if (PointX[3] != 0) {
        optMode(kLinear).SetValue(true);
        PointCount = 5;
        PointX[1] = 0;
        PointY[1] = 0;
        PointX[5] = scaleMax;
        // Heights follow from the slopes, each starting where the last ended. With slopes 1 and 2
        // and breaks at 50 and 75, the second point is at 50 and the third at 25 * 2 + 50 = 100.
        PointY[2] = Sng(static_cast<double>(PointX[2]) * Slope1 + PointY[1]);
        PointY[3] = Sng(static_cast<double>(PointX[3] - PointX[2]) * Slope2 + PointY[2]);
        PointY[4] = Sng(static_cast<double>(PointX[4] - PointX[3]) * Slope3 + PointY[3]);
        PointY[5] = Sng(static_cast<double>(PointX[5] - PointX[4]) * Slope4 + PointY[4]);
        if (PointY[5] < scaleMin) PointY[5] = scaleMin;
    } else {
        // For a parabola the three slopes are the coefficients of x squared, x and the constant.
        // The points are samples of it at the scale's minimum, the stored second x and 90% of the
        // maximum.
        optMode(kQuadratic).SetValue(true);
        PointCount = 3;
        PointX[1] = scaleMin;
        PointX[3] = Sng(0.9 * scaleMax);
        // Not one of the three drawn points, but OK writes it to NeedleX4.
        PointX[4] = scaleMax;
        for (int i = 1; i <= 3; ++i) {
            const double x = PointX[static_cast<size_t>(i)];
            PointY[static_cast<size_t>(i)] = Sng(x * x * Slope1 + x * Slope2 + Slope3);
        }
    }
    // Has to follow the last change to the points and come before any drag: AsOpened compares with
    // this copy.
    RememberOpened();
    Redraw();
}

void frmXY::RememberOpened() {
    OpenedX = PointX;
    OpenedY = PointY;
    OpenedKind = SelectedKind();
}

bool frmXY::AsOpened() const {
    // Exact comparison is enough, as untouched points keep the very same values. Choosing the
    // other kind counts as a change even when no point has moved.
    return PointX == OpenedX && PointY == OpenedY && SelectedKind() == OpenedKind;
}

void frmXY::InitForStick(int16_t stickIndex, int16_t rawReading,
                         const input::SensitivityCurve& curve) {
    IsStick = true;
    cmdDefault.SetVisible(true);
    // The axis's raw reading, which the pointer under the graph shows as a percentage.
    AxisRaw = rawReading;
    txtX.SetText("0");
    txtY.SetText("0");
    StickIndex = stickIndex;
    FreshPoints(4);
    StickResult.reset();
    Slope1 = curve.m1;
    PointX[2] = curve.x2;
    Slope2 = curve.m2;
    PointX[3] = curve.x3;
    Slope3 = curve.m3;
    // The same mark as for a gauge: a third x of zero means a parabola.
    if (PointX[3] != 0) {
        optMode(kLinear).SetValue(true);
        PointCount = 4;
        PointX[1] = 0;
        // Unlike a needle's curve, a stick's may start above or below zero, so the heights build
        // up from the stored y1. The x axis runs from 0 to 100.
        PointY[1] = curve.y1;
        PointX[4] = 100;
        PointY[2] = Sng(static_cast<double>(PointX[2]) * Slope1 + PointY[1]);
        PointY[3] = Sng(static_cast<double>(PointX[3] - PointX[2]) * Slope2 + PointY[2]);
        PointY[4] = Sng(static_cast<double>(PointX[4] - PointX[3]) * Slope3 + PointY[3]);
    } else {
        optMode(kQuadratic).SetValue(true);
        PointCount = 3;
        PointX[1] = 0;
        // The parabola's last point and the unused fourth both stand at 100. If the user then
        // switches to "Linear", ApplyToStick separates the two.
        PointX[3] = 100;
        PointX[4] = 100;
        for (int i = 1; i <= 3; ++i) {
            const double x = PointX[static_cast<size_t>(i)];
            PointY[static_cast<size_t>(i)] = Sng(x * x * Slope1 + x * Slope2 + Slope3);
        }
    }
    RememberOpened();
    Redraw();
}

// --- drawing
// --------------------------------------------------------------------------------------

void frmXY::Redraw() {
    // One element more than the points, since the picture arrays count from 1 as well.
    const size_t n = static_cast<size_t>(std::max<int16_t>(PointCount, 0)) + 1;
    PicX.assign(n, 0.0f);
    PicY.assign(n, 0.0f);
    SavedPicX.assign(n, 0.0f);
    SavedPicY.assign(n, 0.0f);
    // Kind and count are noted as drawn. Mouse handling goes by these, so choosing another option
    // without "Refresh" does not upset a drag.
    drawnKind_ = SelectedKind();
    // Never beyond the points that exist, whatever PointCount says.
    drawnCount_ = std::min<int16_t>(PointCount, static_cast<int16_t>(PointX.size() - 1));
    Pic1.Cls();
    // The order matters: the axes and the curve are both converted with the scale set here.
    SetScale();
    DrawAxes();
    DrawCurve(drawnKind_, kBlack);
}

void frmXY::SetScale() {
    Pic1.Scale(0, 0, 4400, 4400);
    GraphScale& g = Scale;
    g.S = Pic1.ScaleWidth();
    g.H = Pic1.ScaleHeight();
    // The last drawn point sets the right end of the x axis. The clamp needs at least two elements
    // in PointX, which both Init methods provide.
    const size_t last =
        static_cast<size_t>(std::clamp<int>(drawnCount_, 1, static_cast<int>(PointX.size()) - 1));
    // Anything that is not finite becomes 0, and large values are cut to a billion either way so
    // that the conversion to a 32-bit whole number cannot overflow.
    auto whole = [](double v) {
        if (!std::isfinite(v)) return int32_t{0};
        return vb::CLng(std::clamp<double>(v, -1e9, 1e9));
    };
    g.xmin = whole(PointX.size() > 1 ? PointX[1] : 0);
    g.xmax = whole(PointX[last]);
    // The y axis reaches about 7% higher than the x axis: for 100 it ends at 107.
    g.ymax = whole(1.067 * PointX[last]);
    // An empty (or reversed) range has no scale: the graph then spans one unit.
    g.Rx = static_cast<float>(g.xmax - g.xmin);
    if (g.Rx <= 0) g.Rx = 1;
    // The y axis starts at xmin too, so both axes share their lowest value.
    g.Ry = static_cast<float>(g.ymax - g.xmin);
    if (g.Ry <= 0) g.Ry = 1;
    g.sx = g.Rx / 8;
    // Picture units per curve unit. For a range of 100 this is (4400 - 760 - 350) / 100 = 32.9.
    // The range was forced above zero, so neither this nor FromPicX divides by zero.
    g.fx = Sng((g.S - kLeft - kMargin) / static_cast<double>(g.Rx));
    // The distance between ticks, rounded to whole units: 32.9 * 12.5 = 411.25 becomes 411.
    g.gx = vb::CLng(static_cast<double>(g.fx) * g.sx);
    g.sy = g.Ry / 8;
    g.fy = Sng((g.S - 2 * kMargin) / static_cast<double>(g.Ry));
    g.gy = vb::CLng(static_cast<double>(g.fy) * g.sy);
    g.background = Pic1.BackColor();
}

// With a range of 0 to 100, x = 50 lands at 50 * 32.9 + 760 = 2405. FromPicX is the exact reverse,
// so a change to one needs the other changed too.
float frmXY::ToPicX(float x) const {
    return Sng((static_cast<double>(x) - Scale.xmin) * Scale.fx + kLeft);
}
// Picture y grows downwards, so the value is taken from the bottom: the axis's lowest value stands
// at 4400 - 350 = 4050.
float frmXY::ToPicY(float y) const {
    return Sng(Scale.S - ((static_cast<double>(y) - Scale.xmin) * Scale.fy + kMargin));
}
float frmXY::FromPicX(float px) const {
    return Sng((static_cast<double>(px) - kLeft) / Scale.fx + Scale.xmin);
}
float frmXY::FromPicY(float py) const {
    return Sng((Scale.S - kMargin - static_cast<double>(py)) / Scale.fy + Scale.xmin);
}

// Besides drawing, this records the graph's edges at its end. MoveAccepted and the drag need them,
// so it has to run before a point can be moved.
void frmXY::DrawAxes() {
    GraphScale& g = Scale;
    const float S = g.S, H = g.H;
    auto label = [this](float x, float y, const std::string& text) {
        Pic1.SetCurrentX(x);
        Pic1.SetCurrentY(y);
        Pic1.Print(text);
    };
    const float width = static_cast<float>(kCharWidth);
    // Below the x axis, clear of the stick's pointer; centred on the tick.
    auto xLabel = [&](float x, const std::string& text) {
        label(x - width * static_cast<float>(text.size()) / 2, H - 230, text);
    };
    // Left of the y axis, ending short of it; centred on the tick.
    auto yLabel = [&](float y, const std::string& text) {
        label(std::max(0.0f, kLeft - 80 - width * static_cast<float>(text.size())),
              y - kLineHeight / 2, text);
    };
    Pic1.Line(kLeft, H - 360, S - kMargin, H - 360);
    // The range is divided into eighths, so this gives eight ticks. The end of the axis is drawn
    // separately, because rounded steps miss it slightly: 760 + 8 * 411 = 4048 instead of 4050.
    const int xTicks = static_cast<int>(Uint(g.Rx / g.sx));
    for (int i = 0; i < xTicks; ++i) {
        const float x = kLeft + static_cast<float>(i) * static_cast<float>(g.gx);
        Pic1.Line(x, H - kMargin, x, H - 410);
        xLabel(x, Text(modClient::RoundToDecimals(Sng(i * static_cast<double>(g.sx) + g.xmin), 1)));
    }
    Pic1.Line(S - kMargin, H - kMargin, S - kMargin, H - 410);
    xLabel(S - kMargin, Text(modClient::RoundToDecimals(static_cast<float>(g.xmax), 1)));
    Pic1.Line(kLeft, H - kMargin, kLeft, kMargin);
    const int yTicks = static_cast<int>(Uint(g.Ry / g.sy));
    for (int i = 0; i < yTicks; ++i) {
        const float y = S - kMargin - static_cast<float>(i) * static_cast<float>(g.gy);
        Pic1.Line(kLeft, y, kLeft + 60, y);
        yLabel(y, Text(modClient::RoundToDecimals(Sng(i * static_cast<double>(g.sy) + g.xmin), 1)));
    }
    Pic1.Line(kLeft, kMargin, kLeft + 60, kMargin);
    // The top label is the axis's own maximum rather than a multiple of the tick step.
    yLabel(kMargin, Text(static_cast<float>(g.ymax)));
    g.left = kLeft;
    g.right = Sng(static_cast<double>(g.Rx / g.sx) * g.gx + kLeft);
    g.bottom = S - kMargin;
    // Top is the smaller number, as y runs downwards. A dragged point has to stay strictly between
    // top and bottom.
    g.top = Sng(S - (static_cast<double>(g.Ry / g.sy) * g.gy + kMargin));
}

// Also hands back both ends in picture units, which is how DrawCurve fills the picture arrays.
// Only the first segment asks for a handle at its start, since each later start is the end of the
// one before.
void frmXY::DrawLine(float x1, float y1, float x2, float y2, int32_t colour, bool handleAtStart,
                     float& px1, float& py1, float& px2, float& py2) {
    px1 = ToPicX(x1);
    py1 = ToPicY(y1);
    px2 = ToPicX(x2);
    py2 = ToPicY(y2);
    Pic1.Line(px1, py1, px2, py2, colour);
    if (handleAtStart)
        Pic1.Line(px1 - kHandle, py1 - kHandle, px1 + kHandle, py1 + kHandle, colour, true);
    Pic1.Line(px2 - kHandle, py2 - kHandle, px2 + kHandle, py2 + kHandle, colour, true);
}

// A small triangle with its tip on the x axis at the stick's present position.
void frmXY::DrawPointer(float percent, int32_t colour) {
    const float px = ToPicX(percent), H = Scale.H;
    // Under the x axis, above its numbers.
    Pic1.Line(px, H - 360, px - 70, H - 260, colour);
    Pic1.Line(px - 70, H - 260, px + 70, H - 260, colour);
    Pic1.Line(px + 70, H - 260, px, H - 360, colour);
}

// The parabola through the points: in picture units for the drawing, in curve units for OK,
// each coordinate as a whole number. False (coefficients untouched) when the points leave it
// undetermined.
bool frmXY::Fit(int16_t count, bool inPicture, std::array<float, 4>& coeff) const {
    std::vector<int32_t> xs, ys;
    // Stops at the end of PointX if the count asks for more points.
    for (int16_t i = 1; i <= count && i < static_cast<int16_t>(PointX.size()); ++i) {
        const size_t k = static_cast<size_t>(i);
        const double x = inPicture ? ToPicX(PointX[k]) : PointX[k];
        const double y = inPicture ? ToPicY(PointY[k]) : PointY[k];
        // Keeps each coordinate inside the 32-bit range before it is rounded to a whole number.
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 2e9 || std::fabs(y) > 2e9)
            return false;
        xs.push_back(vb::CLng(x));
        ys.push_back(vb::CLng(y));
    }
    if (xs.empty()) return false;
    try {
        QuadReg::QuadraticFit(xs, ys, static_cast<int16_t>(xs.size() - 1), coeff);
    } catch (const vb::Error&) {
        return false;
    }
    return Finite({coeff[0], coeff[1], coeff[2]});
}

// Draws from the picture arrays, and for a parabola from FitCoeff, so the caller has to bring
// those up to date first. A highlight of 0 means that no point is being dragged.
void frmXY::DrawPoints(int16_t kind, int16_t count, int32_t colour, int16_t highlight) {
    const int16_t n = std::min<int16_t>(count, static_cast<int16_t>(PicX.size() - 1));
    if (n < 1) return;
    auto handle = [this](size_t i, int32_t c) {
        Pic1.Line(PicX[i] - kHandle, PicY[i] - kHandle, PicX[i] + kHandle, PicY[i] + kHandle, c,
                  true);
    };
    if (kind == kLinear) {
        for (int16_t i = 1; i < n; ++i) {
            const size_t a = static_cast<size_t>(i), b = a + 1;
            // Dragging point 3 of 5 turns segments 2-3 and 3-4 red, and below also the handles of
            // points 2, 3 and 4.
            const bool near = highlight != 0 && (i == highlight || i + 1 == highlight);
            Pic1.Line(PicX[a], PicY[a], PicX[b], PicY[b], near ? kRed : colour);
        }
        for (int16_t i = 1; i <= n; ++i) {
            const bool near = highlight != 0 && std::abs(i - highlight) <= 1;
            handle(static_cast<size_t>(i), near ? kRed : colour);
        }
        return;
    }
    const int32_t c = highlight != 0 ? kRed : colour;
    // The dotted parabola, one dot per whole value, as finely as the screen can show them.
    const double a = FitCoeff[0], b = FitCoeff[1], c0 = FitCoeff[2];
    // The dots' spacing in curve units, at least 1. A range of 1000 gives 3.29 picture units per
    // value, so floor(15 / 3.29) = 4 and every fourth value gets a dot.
    const double step =
        std::max(1.0, std::floor(kUnitsPerPixel / std::fabs(static_cast<double>(Scale.fx))));
    const int64_t from = Scale.xmin, to = Scale.xmax;
    for (double v = static_cast<double>(from); v <= static_cast<double>(to); v += step) {
        const double t = ToPicX(static_cast<float>(v));
        // Evaluated at the picture x, because these coefficients were fitted to picture
        // coordinates.
        const double y = t * (t * a) + t * b + c0;
        // Parts of the parabola outside the picture are left out, but the loop goes on, as the
        // curve may come back in.
        if (!std::isfinite(y) || y < 0 || y > Scale.H) continue;
        Pic1.PSet(static_cast<float>(t), static_cast<float>(y), c);
    }
    for (int16_t i = 1; i <= n; ++i) handle(static_cast<size_t>(i), c);
}

// Fills the picture positions of the drawn points as it goes; picking a point with the mouse
// depends on them.
void frmXY::DrawCurve(int16_t kind, int32_t colour) {
    const int16_t n = std::min<int16_t>(drawnCount_, static_cast<int16_t>(PicX.size() - 1));
    if (kind == kLinear) {
        for (int16_t i = 1; i < n; ++i) {
            const size_t a = static_cast<size_t>(i), b = a + 1;
            DrawLine(PointX[a], PointY[a], PointX[b], PointY[b], colour, i == 1, PicX[a], PicY[a],
                     PicX[b], PicY[b]);
        }
        // A single point has no segment to set its position, so it is converted here.
        if (n == 1) {
            PicX[1] = ToPicX(PointX[1]);
            PicY[1] = ToPicY(PointY[1]);
        }
    } else {
        Fit(n, true, FitCoeff);
        for (int16_t i = 1; i <= n; ++i) {
            const size_t k = static_cast<size_t>(i);
            PicX[k] = ToPicX(PointX[k]);
            PicY[k] = ToPicY(PointY[k]);
        }
        DrawPoints(kQuadratic, n, colour, 0);
    }
    // The full raw reading of 32767 is 100%, so 16384 puts the pointer at about 50.
    if (IsStick) DrawPointer(Sng(AxisRaw / 32767.0 * 100), colour);
}

// The whole picture again: the erasing and redrawing of the dragged point's neighbourhood,
// without a drawing that grows with every mouse move.
void frmXY::Repaint(int16_t highlight) {
    Pic1.Cls();
    DrawAxes();
    // A parabola is fitted again on every move, since one point changes all of it. Segments need
    // no such step: the drag has already updated the moved point's picture position.
    if (drawnKind_ == kQuadratic) {
        Fit(drawnCount_, true, FitCoeff);
        for (int16_t i = 1; i <= drawnCount_ && i < static_cast<int16_t>(PicX.size()); ++i) {
            const size_t k = static_cast<size_t>(i);
            PicX[k] = ToPicX(PointX[k]);
            PicY[k] = ToPicY(PointY[k]);
        }
    }
    DrawPoints(drawnKind_, drawnCount_, kBlack, highlight);
    if (IsStick) DrawPointer(Sng(AxisRaw / 32767.0 * 100), highlight != 0 ? kRed : kBlack);
}

// --- the mouse
// ------------------------------------------------------------------------------------

void frmXY::Pic1_MouseDown(int16_t button, int16_t shift, float x, float y) {
    // A drag starts only with the left button and no shift key held.
    if (button != forms::vbLeftButton || shift != 0) return;
    SelectedPoint = 0;
    // Only the points the picture shows can be picked.
    const int16_t n = std::min<int16_t>(drawnCount_, static_cast<int16_t>(PicX.size() - 1));
    for (int16_t i = 1; i <= n; ++i) {
        const size_t k = static_cast<size_t>(i);
        // A hit is less than 40 units away in both directions: a handle at 2405 is caught from
        // 2430 but not from 2450. Where handles overlap, the lower number wins.
        if (std::fabs(x - PicX[k]) < kHandle && std::fabs(y - PicY[k]) < kHandle) {
            SelectedPoint = i;
            SavedPicX[k] = PicX[k];
            SavedPicY[k] = PicY[k];
            return;
        }
    }
}

// End points move up and down only, so just their height is checked. An inner point also has to
// stay strictly between its neighbours, which keeps the x values in rising order.
bool frmXY::MoveAccepted(int16_t s, float px, float py) const {
    if (!(Scale.top < py && py < Scale.bottom)) return false;
    const bool end = s == 1 || s == drawnCount_;
    if (end) return true;
    const size_t k = static_cast<size_t>(s);
    return PicX[k - 1] < px && px < PicX[k + 1];
}

void frmXY::Pic1_MouseMove(int16_t button, int16_t shift, float px, float py) {
    const int16_t s = SelectedPoint;
    if (button != forms::vbLeftButton || shift != 0 || s == 0) return;
    const size_t k = static_cast<size_t>(s);
    // Guards the indexing below, as the picture arrays and the points can differ in length.
    if (k >= PicX.size() || k >= PointX.size()) return;
    if (MoveAccepted(s, px, py)) {
        const bool first = s == 1, last = s == drawnCount_;
        const int16_t d = TextDecimals;
        auto round = [](float v, int16_t decimals) {
            // If the rounding raises an error, the unrounded value is used and the drag carries
            // on.
            try {
                return modClient::RoundToDecimals(v, decimals);
            } catch (const vb::Error&) {
                return v;
            }
        };
        PicY[k] = py;
        // An end point keeps its x; its box shows the graph's edge instead.
        if (!first && !last) PicX[k] = px;
        const float limitX = first ? FromPicX(Scale.left) : FromPicX(Scale.right);
        // A point takes the value its boxes show, not the picture's pixel in between: dragged to
        // where they read 33, it is 33, and the slopes OK stores go through 33.
        if (drawnKind_ == kLinear) {
            PointY[k] = round(FromPicY(py), d);
            if (first || last) {
                txtX.SetText(Text(round(limitX, d)));
                // For the last point the box shows a whole number, while PointY keeps its
                // decimals.
                txtY.SetText(Text(round(PointY[k], last ? 0 : d)));
            } else {
                PointX[k] = round(FromPicX(px), d);
                txtX.SetText(Text(PointX[k]));
                txtY.SetText(Text(PointY[k]));
            }
        } else {
            PointY[k] = round(FromPicY(py), d);
            if (first || last) {
                txtX.SetText(Text(round(limitX, d)));
            } else {
                PointX[k] = round(FromPicX(px), d);
                txtX.SetText(Text(PointX[k]));
            }
            txtY.SetText(Text(PointY[k]));
        }
    }
    // Runs after a refused move as well: the point then stays where it was, still highlighted.
    Repaint(s);
}

// The release leaves the point where the last accepted move put it: the picture shows the
// values OK will store.
void frmXY::Pic1_MouseUp(int16_t, int16_t, float, float) {
    const int16_t s = SelectedPoint;
    if (s == 0) return;
    // Cleared before the repaint so that later mouse moves no longer shift the point.
    SelectedPoint = 0;
    for (int16_t i = 1; i <= drawnCount_ && i < static_cast<int16_t>(PicX.size()); ++i) {
        const size_t k = static_cast<size_t>(i);
        // During a drag a point on a line follows the mouse exactly; here it snaps to its rounded
        // value.
        PicX[k] = ToPicX(PointX[k]);
        PicY[k] = ToPicY(PointY[k]);
    }
    Repaint(0);
}

// --- OK, Default, Cancel
// --------------------------------------------------------------------------

namespace {

// The slope of one linear segment; nothing for a segment without width.
std::optional<float> Slope(float y0, float y1, float x0, float x1) {
    // Dividing by a zero width would give no usable slope, so the caller gets nothing and tells
    // the user which points clash.
    if (x1 == x0) return std::nullopt;
    const float m = Sng((static_cast<double>(y1) - y0) / (static_cast<double>(x1) - x0));
    if (!std::isfinite(m)) return std::nullopt;
    return m;
}

void Refuse(const std::string& text) {
    win32::MsgBox(text, win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation);
}

void RefuseSegment(int a, int b) {
    Refuse("Points " + std::to_string(a) + " and " + std::to_string(b) +
           " stand at the same x: please move one of them");
}

}  // namespace

// False leaves the dialog open, because OK closes it only on success. All checks come before the
// first write, so a refused curve leaves the gauge as it was.
bool frmXY::ApplyToGauge() {
    setup::GaugeEdits* e = Edits();
    if (!e) return false;
    float s1, s2, s3, s4;
    float x3 = PointX[3];
    if (SelectedKind() == kLinear) {
        // The first segment starts at the origin, just as InitForGauge sets the first point.
        const std::optional<float> m1 = Slope(0, PointY[2], 0, PointX[2]);
        const std::optional<float> m2 = Slope(PointY[2], PointY[3], PointX[2], PointX[3]);
        const std::optional<float> m3 = Slope(PointY[3], PointY[4], PointX[3], PointX[4]);
        const std::optional<float> m4 = Slope(PointY[4], PointY[5], PointX[4], PointX[5]);
        const std::optional<float>* slopes[] = {&m1, &m2, &m3, &m4};
        for (int i = 0; i < 4; ++i)
            if (!*slopes[i]) {
                // Slope i joins points i + 1 and i + 2, so a failure at i = 1 names points 2 and
                // 3.
                RefuseSegment(i + 1, i + 2);
                return false;
            }
        s1 = *m1, s2 = *m2, s3 = *m3, s4 = *m4;
    } else {
        // Works on a copy so that a failed fit leaves FitCoeff as it was.
        std::array<float, 4> coeff = FitCoeff;
        coeff[3] = 0;
        // Fitted in curve units this time, not picture units, as the result is to be stored.
        // Drawing a parabola fits it again in picture units.
        if (!Fit(3, false, coeff)) {
            Refuse("The three points need at least two different x values");
            return false;
        }
        FitCoeff = coeff;
        s1 = coeff[0], s2 = coeff[1], s3 = coeff[2], s4 = coeff[3];
        // Zero marks the stored curve as a parabola for the next opening.
        x3 = 0;
    }
    if (!Finite({s1, s2, s3, s4, PointX[2], x3, PointX[4]})) {
        Refuse("This curve cannot be stored: one of its values is no number");
        return false;
    }
    // The points as the dialog opened on them: the needle keeps the curve, and the switch, it
    // has (a fit through them again would differ in its last digits).
    if (AsOpened()) return true;
    Slope1 = s1, Slope2 = s2, Slope3 = s3, Slope4 = s4;
    PointX[3] = x3;
    e->TryLet("NeedleM1", Slope1);
    e->TryLet("NeedleX2", PointX[2]);
    e->TryLet("NeedleM2", Slope2);
    e->TryLet("NeedleX3", PointX[3]);
    e->TryLet("NeedleM3", Slope3);
    e->TryLet("NeedleX4", PointX[4]);
    e->TryLet("NeedleM4", Slope4);
    // Switches the needle's sensitivity on, so that the curve just written is used.
    e->TryLet("NeedleHasSens", true);
    return true;
}

bool frmXY::ApplyToStick() {
    input::SensitivityCurve c;
    float x3 = PointX[3];
    if (SelectedKind() == kLinear) {
        // A third point on the fourth moves half-way back to the second; both slopes around it
        // are taken with the moved point, so the stored curve is the one drawn through it.
        if (PointX[4] == PointX[3]) x3 = Sng((static_cast<double>(PointX[2]) + PointX[4]) / 2);
        // The first segment is measured from x = 0, where InitForStick places the first point.
        // With the second x at 33 and the last two both at 100, the third moves to 66.5, and the
        // next two slopes use that value.
        const std::optional<float> m1 = Slope(PointY[1], PointY[2], 0, PointX[2]);
        const std::optional<float> m2 = Slope(PointY[2], PointY[3], PointX[2], x3);
        const std::optional<float> m3 = Slope(PointY[3], PointY[4], x3, PointX[4]);
        if (!m1) return RefuseSegment(1, 2), false;
        if (!m2) return RefuseSegment(2, 3), false;
        if (!m3) return RefuseSegment(3, 4), false;
        Slope1 = *m1, Slope2 = *m2, Slope3 = *m3;
    } else {
        std::array<float, 4> coeff = FitCoeff;
        if (!Fit(3, false, coeff)) {
            Refuse("The three points need at least two different x values");
            return false;
        }
        FitCoeff = coeff;
        Slope1 = coeff[0], Slope2 = coeff[1], Slope3 = coeff[2];
        x3 = 0;
    }
    // Checked before the result is set, so a refused curve never reaches the caller.
    if (!Finite({PointY[1], Slope1, PointX[2], Slope2, x3, Slope3})) {
        Refuse("This curve cannot be stored: one of its values is no number");
        return false;
    }
    PointX[3] = x3;
    c.y1 = PointY[1];
    c.m1 = Slope1;
    c.x2 = PointX[2];
    c.m2 = Slope2;
    c.x3 = PointX[3];
    c.m3 = Slope3;
    // Nothing is written to the stick here; EditStickCurve returns this to its caller.
    StickResult = c;
    return true;
}

// The form is hidden, not destroyed, so StickResult can still be read once the modal Show returns.
void frmXY::Close() {
    SelectedPoint = 0;
    Hide();
}

void frmXY::cmdOK_Click() {
    if (!(IsStick ? ApplyToStick() : ApplyToGauge())) return;
    Close();
}

// Applies the defaults for the selected kind at once and closes the window, passing over the
// points on the graph.
void frmXY::cmdDefault_Click() {
    const bool linear = SelectedKind() == kLinear;
    if (IsStick) {
        if (linear) StickResult = input::SensitivityCurve{0, 33, 66, 1, 1, 1};
    } else if (setup::GaugeEdits* e = Edits()) {
        if (linear) {
            const double max = e->TryGet("ScaleMaxValue").value_or(0.0).ToDouble();
            for (const char* m : {"NeedleM1", "NeedleM2", "NeedleM3", "NeedleM4"})
                e->TryLet(m, 1.0f);
            // The breaks stand at half, three quarters and all of the scale: for a maximum of 200
            // they are 100, 150 and 200. With every slope 1 the line is straight.
            e->TryLet("NeedleX2", Sng(0.5 * max));
            e->TryLet("NeedleX3", Sng(0.75 * max));
            e->TryLet("NeedleX4", Sng(max));
        } else {
            const struct {
                const char* member;
                float value;
            } defaults[] = {{"NeedleM1", -0.06666666f}, {"NeedleX2", -1.1f},
                            {"NeedleM2", 0.9333333f},   {"NeedleX3", 0.0f},
                            {"NeedleM3", 3.0f},         {"NeedleX4", 6.0f},
                            {"NeedleM4", 0.0f}};
            for (const auto& d : defaults) e->TryLet(d.member, d.value);
        }
    }
    Close();
}

void frmXY::cmdCancel_Click() {
    // The empty result tells EditStickCurve's caller that there is no new curve.
    StickResult.reset();
    Close();
}

namespace setup {

// Blocks until the user closes the window, then returns the new curve, or nothing when none was
// set.
std::optional<input::SensitivityCurve> StickCurveDialog::EditStickCurve(
    int16_t stick, const input::SensitivityCurve& curve, int16_t axisValue) {
    frmXY& editor = forms::Forms::Get<frmXY>();
    editor.InitForStick(stick, axisValue, curve);
    // Opened from the stick's dialog, the window in front now.
    if (const forms::Form* opener = forms::Forms::ActiveForm(); opener && opener != &editor)
        editor.OpenFrom(forms::RectOf(*opener));
    editor.Show(forms::vbModal);
    // Taken out and cleared at once, because the form lives on and the next use must not find this
    // curve.
    std::optional<input::SensitivityCurve> result = editor.StickResult;
    editor.StickResult.reset();
    return result;
}

}  // namespace setup
