#pragma once
// "Sensitivity": the editor of one sensitivity curve, either the curve of the current needle of
// the gauge the instrument set-up dialog edits, or the response curve of one joystick axis. The
// curve is shown as control points on a square graph; the user drags the points, chooses a
// piecewise-linear curve or a parabola through three points (fitted with QuadReg), and stores
// it with OK; Default stores a fixed curve; Cancel stores nothing. One dialog object serves
// every opening: it is hidden, not unloaded, when it closes, and keeps the decimals of its texts
// and its last fit between openings.
//
// Curve coordinates are the needle's values (or percent of axis travel); picture coordinates
// are the graph's drawing units, 4400 by 4400 with 350 of margin, y growing downwards.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/StickCurveEditor.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Placement.h"
#include "platform/forms/TextBox.h"

class frmXY : public forms::Form {
  public:
    frmXY();
    // Opens over the dialog it was opened from (the flight instrument settings or the stick
    // set-up), on the screen.
    void Form_Activate() override;

    forms::PictureBox Pic1{this, "Pic1"};
    forms::TextBox txtX{&Pic1, "txtX"}, txtY{&Pic1, "txtY"};
    forms::ControlArray<forms::OptionButton> optMode{this, "optMode"};
    forms::CommandButton cmdStart{this, "cmdStart"}, cmdDefault{this, "cmdDefault"},
        cmdCancel{this, "cmdCancel"}, cmdOK{this, "cmdOK"};

    enum Kind : int16_t { kLinear = 0, kQuadratic = 1 };

    // --- the dialog's state --------------------------------------------------------------------
    bool IsStick = false;
    int16_t StickIndex = 0;
    int16_t AxisRaw = 0;
    int16_t PointCount = 0;
    // Control points 1 to PointCount (index 0 carries none), curve coordinates.
    std::vector<float> PointX, PointY;
    float Slope1 = 0, Slope2 = 0, Slope3 = 0, Slope4 = 0;
    std::array<float, 4> FitCoeff{};
    // The points and the kind as the dialog opened on them: a needle's OK on them as they are
    // changes nothing (its curve is not fitted again, nor switched on).
    std::vector<float> OpenedX, OpenedY;
    int16_t OpenedKind = -1;
    // Picture positions of the drawn points, and of the dragged point where the press found it.
    std::vector<float> PicX, PicY, SavedPicX, SavedPicY;
    int16_t SelectedPoint = 0;
    int16_t TextDecimals = 0;

    // The graph's scale, set by SetScale.
    struct GraphScale {
        float S = 4400, H = 4400;
        int32_t xmin = 0, xmax = 1, ymax = 1;
        float Rx = 1, Ry = 1, sx = 0.125f, sy = 0.125f, fx = 1, fy = 1;
        int32_t gx = 0, gy = 0;
        float left = 350, right = 0, top = 0, bottom = 0;
        int32_t background = 0;
    } Scale;

    // --- set-up ---------------------------------------------------------------------------------
    // The curve of the current needle of the gauge the instrument set-up dialog edits.
    void InitForGauge();
    // The curve of a stick's selected axis channel, whose raw reading (0 to 32767) the pointer
    // shows.
    void InitForStick(int16_t stickIndex, int16_t rawReading, const input::SensitivityCurve& curve);
    // The window that opens the editor next, when it is not one the editor finds by name (a
    // stick's dialog, one form per stick): the editor opens over it.
    void OpenFrom(const forms::ScreenRect& opener) { opener_ = opener; }
    // What OK or Default stored for the stick; nothing after Cancel (or a quadratic Default).
    std::optional<input::SensitivityCurve> StickResult;

    // --- drawing --------------------------------------------------------------------------------
    void Redraw();
    void SetScale();
    void DrawAxes();
    void DrawCurve(int16_t kind, int32_t colour);
    // One segment between two points in curve coordinates, with handles; the picture positions
    // of both ends come back.
    void DrawLine(float x1, float y1, float x2, float y2, int32_t colour, bool handleAtStart,
                  float& px1, float& py1, float& px2, float& py2);
    void DrawPointer(float percent, int32_t colour);
    // The smallest whole number not below v.
    static float Uint(float v);

    float ToPicX(float x) const;
    float ToPicY(float y) const;
    float FromPicX(float px) const;
    float FromPicY(float py) const;

    int16_t SelectedKind() const;
    // Keeps the points and kind as opened; whether they still are.
    void RememberOpened();
    bool AsOpened() const;

    // --- OK, Default
    // ------------------------------------------------------------------------------ False (with a
    // message naming the trouble, nothing stored) for a curve that cannot be stored: a segment
    // without width, a fit over equal x values, a value that is no number.
    bool ApplyToGauge();
    bool ApplyToStick();
    void cmdOK_Click();
    void cmdDefault_Click();
    void cmdCancel_Click();

    // The mouse on the graph, in drawing units.
    void Pic1_MouseDown(int16_t button, int16_t shift, float x, float y);
    void Pic1_MouseMove(int16_t button, int16_t shift, float x, float y);
    void Pic1_MouseUp(int16_t button, int16_t shift, float x, float y);

  private:
    void BuildLayout();
    void WireEvents();
    void FreshPoints(size_t last);
    // The picture drawn again whole, the points around the dragged one in red.
    void Repaint(int16_t highlight);
    void DrawPoints(int16_t kind, int16_t count, int32_t colour, int16_t highlight);
    bool Fit(int16_t count, bool inPicture, std::array<float, 4>& coeff) const;
    bool MoveAccepted(int16_t s, float px, float py) const;
    void Close();
    std::string Text(float v) const;

    std::optional<forms::ScreenRect> opener_;
    int16_t drawnKind_ = kLinear;
    int16_t drawnCount_ = 0;
};

namespace setup {

// The sensitivity-curve editor as the stick dialogs open it (input/StickCurveEditor.h).
class StickCurveDialog : public input::StickCurveEditor {
  public:
    std::optional<input::SensitivityCurve> EditStickCurve(int16_t stick,
                                                          const input::SensitivityCurve& curve,
                                                          int16_t axisValue) override;
};

}  // namespace setup
