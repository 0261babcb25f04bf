/*
 * Builds the vertices of one gauge element in m_VertexList and draws them through a Direct3D 8
 * device. For quads the order is fixed: the first four vertices are defined, a SetStart method
 * tilts, lifts and turns them, a Repeat method copies them round the ring, and a Draw method sends
 * the list out. m_TicCnt links these steps: a start sets it to 1, a repeat to the ring's count,
 * and the multi-shape draws loop over it. Outline shapes take another path, in which ArcPoints or
 * DefineFatPoly rebuilds the whole list and leaves the primitive count for DrawShape. Several
 * properties also share a change flag per group, raised by setters and cleared by getters.
 */
#include "gaugelib/clsShapes3D.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "gaugelib/VistrelNumerics.h"
#include "gaugelib/modPublic.h"
#include "platform/agauge/NoReading.h"
#include "platform/d3d8/Device.h"

using Vistrel::Fail;
using Vistrel::Sng;

namespace {

// The opacity of a block goes to the colour packing as an Integer: an opacity beyond the
// 16-bit range fails before anything is stored.
int16_t Alpha(int32_t opacity) {
    return Vistrel::IntOfLong(opacity);
}

}  // namespace

// Both lists begin with one entry. The start methods that move a quad need four vertices, so
// Vertices has to be called before them or they fail with error 9.
clsShapes3D::clsShapes3D() : m_VertexList(1), m_TextRects(1) {}

// --- annular -------------------------------------------------------------------------------

void clsShapes3D::AnnularColor(int32_t color) {
    // An equal colour returns before the flag is raised, so assigning the same value again does
    // not count as a change.
    if (color == m_AnnularColor) return;
    m_AnnularColorA = modPublic::ColorToD3D(color, 255);
    m_AnnularColor = color;
    m_AnnularFlag = true;
}

// Reading consumes the change. The colour and the stop value share m_AnnularFlag, so reading
// either one clears it for both; a caller that needs the flag must look at it before calling any
// of these getters.
int32_t clsShapes3D::AnnularColorA() {
    m_AnnularFlag = false;
    return m_AnnularColorA;
}

int32_t clsShapes3D::AnnularColor() {
    m_AnnularFlag = false;
    return m_AnnularColor;
}

void clsShapes3D::AnnularStopValue(double v) {
    if (v == m_AnnularStopValue) return;
    m_AnnularStopValue = v;
    m_AnnularFlag = true;
}

double clsShapes3D::AnnularStopValue() {
    m_AnnularFlag = false;
    return m_AnnularStopValue;
}

// --- caption -------------------------------------------------------------------------------

void clsShapes3D::Caption(const std::string& text) {
    if (text == m_Caption) return;
    m_Caption = text;
    // The length is kept as a 16-bit Integer, so a text of 32768 characters raises error 6. The
    // size is capped before the cast because a larger one could wrap to a small number and slip
    // through the range test.
    m_CaptionLength = Vistrel::IntOfLong(
        static_cast<int32_t>(text.size() > 0x7FFFFFFF ? 0x7FFFFFFF : text.size()));
    m_CaptionFlag = true;
}

// There is no test for an equal colour here, unlike in the text setter: each assignment raises the
// caption flag, even when nothing differs.
void clsShapes3D::CaptionColor(int32_t color) {
    m_CaptionColorA = modPublic::ColorToD3D(color, 255);
    m_CaptionColor = color;
    m_CaptionFlag = true;
}

void clsShapes3D::CaptionBackColor(int32_t color) {
    m_CaptionBackColorA = modPublic::ColorToD3D(color, 255);
    m_CaptionBackColor = color;
    m_CaptionFlag = true;
}

// --- hub -----------------------------------------------------------------------------------

void clsShapes3D::HubColor(int32_t color) {
    m_HubColorA = modPublic::ColorToD3D(color, 255);
    m_HubColor = color;
}

// --- icon ----------------------------------------------------------------------------------

void clsShapes3D::IconColor(int32_t color) {
    // The packed colour takes the opacity held at this moment, so the opacity must be in place
    // before the colour is set for it to show in m_IconColorA.
    int16_t a = Alpha(m_IconOpacity);
    m_IconColorA = modPublic::ColorToD3D(color, a);
    m_IconColor = color;
    m_IconFlag = true;
}

int32_t clsShapes3D::IconColorA() {
    m_IconFlag = false;
    return m_IconColorA;
}

void clsShapes3D::IconX(double v) {
    m_IconX = v;
    m_IconFlag = true;
}

double clsShapes3D::IconX() {
    m_IconFlag = false;
    return m_IconX;
}

void clsShapes3D::IconY(double v) {
    m_IconY = v;
    m_IconFlag = true;
}

double clsShapes3D::IconY() {
    m_IconFlag = false;
    return m_IconY;
}

// Picks the visibility switch for the kind of element and returns whether the caller may use the
// value. m_NoReadingOff records that a missing reading put the element off, so the next real
// reading puts it on again: on, no reading, off and marked, reading, on and unmarked. An element
// that was already off when the reading went missing gets no mark and stays off.
bool clsShapes3D::TakeReading(double v, Shown kind) {
    bool& on = kind == Shown::Annular ? m_AnnularOn
               : kind == Shown::Icon  ? m_IconOn
               : kind == Shown::Needle ? m_NeedleOn
               : kind == Shown::Bug    ? m_BugOn
                                       : m_TicON;
    if (noreading::Is(v)) {
        // Off, and marked so, also where a display put it on again since.
        if (on) {
            on = false;
            m_NoReadingOff = true;
        }
        return false;
    }
    if (m_NoReadingOff) {
        on = true;
        m_NoReadingOff = false;
    }
    return true;
}

void clsShapes3D::IconValue(double degrees) {
    // An icon turned by a value without a reading is taken off and keeps its last turn.
    if (!TakeReading(degrees, Shown::Icon)) return;
    m_IconValue = Sng(degrees * kK);
}

void clsShapes3D::HasIconImage(bool v) {
    m_HasIconImage = v;
    m_IconFlag = false;
}

bool clsShapes3D::HasIconImage() {
    m_IconFlag = false;
    return m_HasIconImage;
}

// --- line ----------------------------------------------------------------------------------

void clsShapes3D::LineColor(int32_t color) {
    int16_t a = Alpha(m_LineOpacity);
    m_LineColorA = modPublic::ColorToD3D(color, a);
    m_LineColor = color;
}

void clsShapes3D::LineDX(double v) {
    m_LineDX = Sng(v);
}
void clsShapes3D::LineDY(double v) {
    m_LineDY = Sng(v);
}
void clsShapes3D::LineValue(double degrees) {
    m_LineValue = Sng(degrees * kK);
}

// Each use makes a setter that raises m_LineFlag and a getter that clears it. The six coordinates
// and the course share that flag, so reading one coordinate clears it for the others too.
#define SHAPES3D_LINE_POINT(Name)      \
    void clsShapes3D::Name(double v) { \
        m_##Name = v;                  \
        m_LineFlag = true;             \
    }                                  \
    double clsShapes3D::Name() {       \
        m_LineFlag = false;            \
        return m_##Name;               \
    }
SHAPES3D_LINE_POINT(LineX)
SHAPES3D_LINE_POINT(LineY)
SHAPES3D_LINE_POINT(LineX1)
SHAPES3D_LINE_POINT(LineX2)
SHAPES3D_LINE_POINT(LineY1)
SHAPES3D_LINE_POINT(LineY2)
#undef SHAPES3D_LINE_POINT

void clsShapes3D::LineCourse(double degrees) {
    m_LineFlag = true;
    m_LineCourse = degrees * kK;
}

double clsShapes3D::LineCourse() {
    m_LineFlag = false;
    return m_LineCourse;
}

// --- map label -----------------------------------------------------------------------------

void clsShapes3D::MapLabel(const std::string& text) {
    m_MapLabel = text;
    m_MapLabelFlag = true;
}

std::string clsShapes3D::MapLabel() {
    m_MapLabelFlag = false;
    return m_MapLabel;
}

void clsShapes3D::MapLabelColor(int32_t color) {
    m_MapLabelColorA = modPublic::ColorToD3D(color, 255);
    m_MapLabelColor = color;
}

void clsShapes3D::MapLabelBackColor(int32_t color) {
    m_MapLabelBackColorA = modPublic::ColorToD3D(color, 255);
    m_MapLabelBackColor = color;
}

void clsShapes3D::MapLabelD3DX(double v) {
    m_MapLabelD3DX = Sng(v);
}
void clsShapes3D::MapLabelD3DY(double v) {
    m_MapLabelD3DY = Sng(v);
}
void clsShapes3D::MapLabelDX(double v) {
    m_MapLabelDX = Sng(v);
}
void clsShapes3D::MapLabelDY(double v) {
    m_MapLabelDY = Sng(v);
}
void clsShapes3D::MapLabelValue(double degrees) {
    m_MapLabelValue = Sng(degrees * kK);
}

// --- needle --------------------------------------------------------------------------------

void clsShapes3D::NeedleColor(int32_t color) {
    m_NeedleColorA = modPublic::ColorToD3D(color, 255);
    m_NeedleColor = color;
}

void clsShapes3D::NeedleDigitalColor(int32_t color) {
    m_NeedleDigitalColorA = modPublic::ColorToD3D(color, 255);
    m_NeedleDigitalColor = color;
}

void clsShapes3D::NeedleDigitalBackColor(int32_t color) {
    m_NeedleDigitalBackColorA = modPublic::ColorToD3D(color, 255);
    m_NeedleDigitalBackColor = color;
}

double clsShapes3D::NeedleVar() const {
    return m_MyScaleDirection == 0 ? m_MyScaleStart + m_NeedleValue
                                   : m_MyScaleStart - m_NeedleValue;
}

// --- bug -----------------------------------------------------------------------------------

void clsShapes3D::BugColor(int32_t color) {
    m_BugColorA = modPublic::ColorToD3D(color, 255);
    m_BugColor = color;
}

double clsShapes3D::BugVar() const {
    return m_MyScaleDirection == 0 ? m_MyScaleStart + m_BugValue : m_MyScaleStart - m_BugValue;
}

// --- overlay, glare, symbol ----------------------------------------------------------------

void clsShapes3D::OverlayColor(int32_t color) {
    int16_t a = Alpha(m_OverlayOpacity);
    m_OverlayColorA = modPublic::ColorToD3D(color, a);
    m_OverlayColor = color;
}

void clsShapes3D::GlareColor(int32_t color) {
    int16_t a = Alpha(m_GlareOpacity);
    m_GlareColorA = modPublic::ColorToD3D(color, a);
    m_GlareColor = color;
}

void clsShapes3D::SymbolColor(int32_t color) {
    int16_t a = Alpha(m_SymbolOpacity);
    m_SymbolColorA = modPublic::ColorToD3D(color, a);
    m_SymbolColor = color;
}

// The four symbol position getters clear the same flag, so it has to be looked at before the first
// of them is called.
double clsShapes3D::SymbolX() {
    m_SymbolFlag = false;
    return m_SymbolX;
}
double clsShapes3D::SymbolXX() {
    m_SymbolFlag = false;
    return m_SymbolXX;
}
double clsShapes3D::SymbolY() {
    m_SymbolFlag = false;
    return m_SymbolY;
}
double clsShapes3D::SymbolYY() {
    m_SymbolFlag = false;
    return m_SymbolYY;
}

void clsShapes3D::SymbolDX(double v) {
    m_SymbolDX = Sng(v);
}
void clsShapes3D::SymbolDY(double v) {
    m_SymbolDY = Sng(v);
}
void clsShapes3D::SymbolValue(double degrees) {
    // The offset is added now and not when drawing, so SymbolVar must be set first; changing it
    // later leaves m_SymbolValue as it is until the next call here.
    m_SymbolValue = Sng(degrees * kK + static_cast<double>(m_SymbolVar));
}
void clsShapes3D::SymbolVar(double radians) {
    m_SymbolVar = Sng(radians);
}

// --- tic ring ------------------------------------------------------------------------------

void clsShapes3D::TicColor(int32_t color) {
    m_TicColorA = modPublic::ColorToD3D(color, m_TicOpacity);
    m_TicColor = color;
}

void clsShapes3D::TicNormal(int16_t v) {
    m_TicNormal = v;
    // A positive mode forces rotated labels. Going back to 0 does not undo that, because the
    // switch is only ever set here and not cleared.
    if (v > 0) m_TicLabelRotated = true;
}

// Makes the two label tables with one slot per label and repeat: 12 labels repeated twice give
// slots 0 to 23. Earlier texts and ids are dropped. A count of 0 or less leaves the tables alone,
// and a product above 32767 raises error 6, so m_TicLabelRepeat must be set before this call.
void clsShapes3D::TicLabels(int16_t n) {
    if (n <= 0) return;
    int16_t entries = Vistrel::Mul16(n, m_TicLabelRepeat);
    // A repeat of 0 or less asks for no valid table: refuse it and keep what is there.
    if (entries <= 0) Fail(9);
    m_LabelValues.assign(static_cast<size_t>(entries), std::string());
    m_LabelIDs.assign(static_cast<size_t>(entries), 0);
    m_LabelsMade = true;
}

int16_t clsShapes3D::TicLabels() const {
    return m_LabelsMade ? static_cast<int16_t>(m_LabelValues.size()) : 0;
}

// Valid indices run from 0 to the number of slots minus 1. Until TicLabels has made the tables,
// every index fails with error 9; the other label accessors keep the same rule.
void clsShapes3D::LabelValue(int32_t index, const std::string& text) {
    if (!m_LabelsMade || index < 0 || index >= static_cast<int32_t>(m_LabelValues.size())) Fail(9);
    m_LabelValues[static_cast<size_t>(index)] = text;
}

const std::string& clsShapes3D::LabelValue(int32_t index) const {
    if (!m_LabelsMade || index < 0 || index >= static_cast<int32_t>(m_LabelValues.size())) Fail(9);
    return m_LabelValues[static_cast<size_t>(index)];
}

void clsShapes3D::LabelID(int32_t index, int16_t id) {
    if (!m_LabelsMade || index < 0 || index >= static_cast<int32_t>(m_LabelIDs.size())) Fail(9);
    m_LabelIDs[static_cast<size_t>(index)] = id;
}

int16_t clsShapes3D::LabelID(int32_t index) const {
    if (!m_LabelsMade || index < 0 || index >= static_cast<int32_t>(m_LabelIDs.size())) Fail(9);
    return m_LabelIDs[static_cast<size_t>(index)];
}

void clsShapes3D::TicLabelColor(int32_t color) {
    m_TicLabelColorA = modPublic::ColorToD3D(color, 255);
    m_TicLabelColor = color;
}

void clsShapes3D::TicLabelBackColor(int32_t color) {
    m_TicLabelBackColorA = modPublic::ColorToD3D(color, 255);
    m_TicLabelBackColor = color;
}

// --- geometry ------------------------------------------------------------------------------

void clsShapes3D::Vertices(int32_t n) {
    // A count below 1 still leaves one vertex, as a new element has.
    m_Vertices = n;
    // The old vertices are replaced, not kept. m_Vertices holds n even when it is below 1, so the
    // bounds tests go by the size of the list and not by that count.
    m_VertexList.assign(static_cast<size_t>(n > 0 ? n : 1), ShapeVertex{});
}

void clsShapes3D::TextFields(int32_t n) {
    m_TextFields = n;
    m_TextRects.assign(static_cast<size_t>(n > 0 ? n : 1), TextRect{});
}

void clsShapes3D::DefineVertex(int32_t i, float x, float y, float z, int32_t diffuse,
                               int32_t specular, float tu, float tv) {
    if (i < 0 || i >= static_cast<int32_t>(m_VertexList.size())) Fail(9);
    // Colours arrive as signed Longs and keep their bits in the unsigned fields: -1 becomes
    // 0xFFFFFFFF.
    m_VertexList[static_cast<size_t>(i)] = ShapeVertex{
        x, y, z, static_cast<uint32_t>(diffuse), static_cast<uint32_t>(specular), tu, tv};
}

void clsShapes3D::DefineQUAD(int32_t i, float x, float y, float z, int32_t diffuse, float tu,
                             float tv) {
    DefineVertex(i, x, y, z, diffuse, 0, tu, tv);
}

// Turns a vertex about the origin, with positive angles going from +y towards +x: (0, 1) turned by
// a quarter lands on (1, 0). Sine and cosine are rounded to Single before the products are formed
// in double. The result carries only a position, so callers must copy x, y and z and leave the
// colours and texture coordinates of the original alone.
ShapeVertex clsShapes3D::RotateVertexZ(const ShapeVertex& v, float angle) {
    double s = static_cast<float>(std::sin(static_cast<double>(angle)));
    double c = static_cast<float>(std::cos(static_cast<double>(angle)));
    ShapeVertex r;
    r.x = Sng(v.x * c + v.y * s);
    r.y = Sng(-v.x * s + v.y * c);
    r.z = v.z;
    return r;
}

// Turns a vertex about the x axis. With minus a quarter turn, as Tilt uses it, (x, 2, 0) becomes
// (x, 0, 2): what was height in the plane becomes depth.
ShapeVertex clsShapes3D::RotateVertexX(const ShapeVertex& v, float angle) {
    double s = static_cast<float>(std::sin(static_cast<double>(angle)));
    double c = static_cast<float>(std::cos(static_cast<double>(angle)));
    ShapeVertex r;
    r.x = v.x;
    r.y = Sng(v.y * c + v.z * s);
    r.z = Sng(-v.y * s + v.z * c);
    return r;
}

ShapeVertex clsShapes3D::MoveVertexXY(const ShapeVertex& v, float dx, float dy) {
    ShapeVertex r;
    r.x = Sng(static_cast<double>(v.x) + dx);
    r.y = Sng(static_cast<double>(v.y) + dy);
    r.z = v.z;
    return r;
}

// --- start quads ---------------------------------------------------------------------------

namespace {
const float kQuarterUp = static_cast<float>(-1.5707963267949);
const float kQuarter = 1.5707964f;
// Multiplied by the linear scale, this is the distance by which a tilted annular, needle or bug
// quad is lifted.
constexpr double kLift = 20.0;
}  // namespace

// The helpers below index vertices 0 to 3 without a test of their own, so this has to run before
// them.
void clsShapes3D::RequireStartQuad() const {
    if (m_VertexList.size() < 4) Fail(9);
}

// Resets the element to a single quad that uses texture slot t. Without this, the count of an
// earlier ring would still drive the draw loops.
void clsShapes3D::StartOnly(int16_t t) {
    m_TicCnt = 1;
    m_TextureIndex = t;
}

// Stands the start quad up out of the drawing plane. The fields are copied one by one because
// assigning the rotated vertex whole would lose the diffuse colour and the texture coordinates.
void clsShapes3D::Tilt() {
    for (int i = 0; i < 4; ++i) {
        ShapeVertex& v = m_VertexList[static_cast<size_t>(i)];
        ShapeVertex r = RotateVertexX(v, kQuarterUp);
        v.x = r.x, v.y = r.y, v.z = r.z, v.specular = 0;
    }
}

// Turns about the origin, so its effect depends on when it is called: before Lift it spins the
// quad on the spot, after Lift it carries the quad round the ring.
void clsShapes3D::Turn(float a) {
    for (int i = 0; i < 4; ++i) {
        ShapeVertex& v = m_VertexList[static_cast<size_t>(i)];
        ShapeVertex r = RotateVertexZ(v, a);
        v.x = r.x, v.y = r.y, v.z = r.z, v.specular = 0;
    }
}

// Moves the start quad out along +y by r and takes depth off its z. It belongs before the turn to
// the ring angle, since +y is the zero direction of that turn.
void clsShapes3D::Lift(double r, double depth) {
    float rs = Sng(r);
    for (int i = 0; i < 4; ++i) {
        ShapeVertex& v = m_VertexList[static_cast<size_t>(i)];
        ShapeVertex m = MoveVertexXY(v, 0.0f, rs);
        v.x = m.x, v.y = m.y;
        // The depth is taken off as it is kept (a needle's base is a double); only the result is
        // a single.
        v.z = Sng(static_cast<double>(v.z) - depth);
    }
}

void clsShapes3D::Shift(float dx, float dy) {
    for (int i = 0; i < 4; ++i) {
        ShapeVertex& v = m_VertexList[static_cast<size_t>(i)];
        ShapeVertex m = MoveVertexXY(v, dx, dy);
        v.x = m.x, v.y = m.y;
    }
}

// Scales an angle by the ratio of the curve's value at the scale start to the start itself, both
// in degrees. If the start is 1 radian, about 57.3 degrees, and the curve gives half of that, an
// angle of 1 becomes 0.5. A start of 0 would divide by zero, so the angle is returned as it came.
float clsShapes3D::NonLinAngle(float a, float s) const {
    if (s == 0.0f) return a;
    float d = Sng(static_cast<double>(s) * Vistrel::kRadToDeg);
    return Sng(static_cast<double>(a) * NonLinValue(d) /
               (static_cast<double>(s) * Vistrel::kRadToDeg));
}

// The tic quad stood up (when Normal) and lifted to its radius; the turn comes last.
void clsShapes3D::PlaceTic(int16_t t) {
    StartOnly(t);
    RequireStartQuad();
    double r;
    if (m_TicNormal != 0) {
        Tilt();
        r = static_cast<double>(m_LinScale) * m_TicLabelRadius;
    } else {
        // A flat quad sits midway between the two radii: an outer radius of 10 and an inner one of
        // 8 give 9.
        r = (m_TicOuterRadius + m_TicInnerRadius) / 2;
    }
    Lift(r, m_TicOffset);
}

void clsShapes3D::SetStartTic(float angle, int16_t t) {
    PlaceTic(t);
    Turn(angle);
}

void clsShapes3D::SetStartTicNonlin(float angle, float startValue, int16_t t) {
    PlaceTic(t);
    Turn(NonLinAngle(angle, startValue));
}

void clsShapes3D::PlaceLabel(int16_t t) {
    StartOnly(t);
    RequireStartQuad();
    double r;
    if (m_TicNormal != 0) {
        // The quarter turns are made while the quad has not been lifted, so they change the way
        // the label faces and not its place on the ring. A tilted label gets one only in modes
        // above 1 without the extra rotation; a flat label gets the opposite one only with it.
        if (!m_TicLabelXtraRotated && m_TicNormal > 1) Turn(kQuarter);
        Tilt();
        r = static_cast<double>(m_LinScale) * m_TicLabelRadius;
    } else {
        if (m_TicLabelXtraRotated) Turn(kQuarterUp);
        r = (m_TicOuterRadius + m_TicInnerRadius) / 2;
    }
    Lift(r, m_TicLabelOffset);
}

// A rotated label turns with the scale; an upright one is carried round the label circle.
void clsShapes3D::TurnLabel(float angle) {
    if (m_TicLabelRotated) {
        Turn(angle);
    } else {
        double radius = m_TicLabelRadius;
        double sn = static_cast<float>(std::sin(static_cast<double>(angle)));
        double cs = static_cast<float>(std::cos(static_cast<double>(angle)));
        // The shift is the difference between the place at the angle and the place at angle 0. For
        // a radius of 100 and a quarter turn it is (100, -100), which takes a point at (0, 100) to
        // (100, 0) while the label keeps its upright stance.
        Shift(Sng(radius * sn), Sng(radius * (cs - 1)));
    }
}

void clsShapes3D::SetStartLabel(float angle, int16_t t) {
    PlaceLabel(t);
    TurnLabel(angle);
}

void clsShapes3D::SetStartLabelNonlin(float angle, float startValue, int16_t t) {
    PlaceLabel(t);
    TurnLabel(NonLinAngle(angle, startValue));
}

void clsShapes3D::SetStartAnnular(float angle, int16_t t) {
    StartOnly(t);
    RequireStartQuad();
    double r;
    if (m_AnnularNormal != 0) {
        Tilt();
        r = static_cast<double>(m_LinScale) * kLift;
    } else {
        r = (m_AnnularOuterRadius + m_AnnularInnerRadius) / 2;
    }
    Lift(r, m_AnnularOffset);
    Turn(angle);
}

// There is no angle to apply here. A flat needle stays exactly where its quad was defined; just
// the tilted form is stood up and then lifted twice, first by the scaled distance and then by the
// caller's own amount.
void clsShapes3D::SetStartNeedle(int16_t t, float lift) {
    StartOnly(t);
    RequireStartQuad();
    if (m_NeedleNormal != 0) {
        Tilt();
        Lift(static_cast<double>(m_LinScale) * kLift, m_NeedleBase);
        Lift(lift, m_NeedleBase);
    }
}

void clsShapes3D::SetStartBug(int16_t t, float lift) {
    StartOnly(t);
    RequireStartQuad();
    if (m_BugNormal != 0) {
        Tilt();
        Lift(static_cast<double>(m_LinScale) * kLift, m_BugBase);
        Lift(lift, m_BugBase);
    }
}

// Captions and map labels are not moved by their start call and ignore the angle, so they work
// without a start quad of four vertices.
void clsShapes3D::SetStartCaption(float, int16_t t) {
    StartOnly(t);
}
void clsShapes3D::SetStartMapLabel(float, int16_t t) {
    StartOnly(t);
}

// --- repeats -------------------------------------------------------------------------------

float clsShapes3D::NonLinValue(float v) const {
    double m1 = m_TicM1, x2 = m_TicX2, m2 = m_TicM2, x3 = m_TicX3, m3 = m_TicM3, x4 = m_TicX4,
           m4 = m_TicM4;
    double y;
    // A nonzero X3 selects four straight segments with slopes M1 to M4; otherwise M1 to M3 are the
    // coefficients of a quadratic. The segments work on the absolute value and add up the full
    // length of those before them, so the curve has no jumps as long as X2, X3 and X4 ascend. With
    // X2 = 10, X3 = 20, M1 = 1 and M2 = 2, a value of 15 gives 10 + 5 * 2 = 20.
    if (m_TicX3 != 0.0f) {
        double a = v > 0 ? v : -static_cast<double>(v);
        if (a < x2)
            y = m1 * a;
        else if (a < x3)
            y = m1 * x2 + (a - x2) * m2;
        else if (a < x4)
            y = m1 * x2 + (x3 - x2) * m2 + (a - x3) * m3;
        else
            y = m1 * x2 + (x3 - x2) * m2 + (x4 - x3) * m3 + (a - x4) * m4;
    } else {
        double p = m1 * v * v + m2 * v + m3;
        // The polynomial at v itself on both sides; at 0 the curve takes its limit, +M3.
        y = v < 0 ? -p : p;
    }
    float ys = Sng(y);
    // For the segments this mirrors the curve, so -15 gives -20 where 15 gives 20. For the
    // quadratic it cancels the negation made above: with M1 = 0, M2 = 2 and M3 = 1, a value of -3
    // gives -5, not the mirrored -7.
    return v < 0 ? -ys : ys;
}

// Lays out a ring by copying the start quad, with the callback deciding where copy k goes. Only
// the position comes from the callback; colour and texture coordinates come from the start quad.
// The start quad must already be placed, because each copy is derived from it.
template <typename CopyFn>
void clsShapes3D::RepeatFrame(int16_t count, float rads, int16_t steps, const int16_t& reverse,
                              CopyFn copy) {
    // Bounds that keep a ring from looping forever or outgrowing the quad count.
    if (steps < 1) Fail(5);
    m_TicCnt = count;
    if (count < 1) Fail(9);
    // Four vertices per quad must fit an Integer, which allows 8191 quads; 8192 would need 32768
    // vertices and raises error 6.
    int16_t vertices = Vistrel::Mul16(4, count);
    RequireStartQuad();
    // Resizing keeps the start quad in front, where assigning would wipe it. It must happen before
    // the copying, since the loop below holds references into the list that a later growth would
    // break.
    m_VertexList.resize(static_cast<size_t>(vertices));
    m_Vertices = vertices;
    float step = Sng(static_cast<double>(steps) * rads);
    int quad = 1;
    auto one = [&](int k) {
        for (int i = 0; i < 4; ++i) {
            const ShapeVertex& s = m_VertexList[static_cast<size_t>(i)];
            ShapeVertex p = copy(k, step, s);
            // The target follows the number of copies made, not k, so the copies lie directly
            // behind the start quad even when k runs backwards. Starting at 1 keeps the source
            // quad untouched.
            ShapeVertex& d = m_VertexList[static_cast<size_t>(4 * quad + i)];
            d.x = p.x, d.y = p.y, d.z = p.z;
            d.diffuse = s.diffuse;
            d.specular = 0;
            d.tu = s.tu, d.tv = s.tv;
        }
        ++quad;
    };
    // Reversing changes the order in the list, and so the drawing order, but not the places: with
    // a count of 4 and single steps the copies are made for k = 3, 2, 1 instead of 1, 2, 3.
    if (reverse != 0) {
        for (int k = count - 1; k >= 1; k -= steps) one(k);
    } else {
        for (int k = 1; k <= count - 1; k += steps) one(k);
    }
}

// Moves the finished list off the origin. It has to be the last step of a repeat, because the
// rotations go round the origin and would swing an already moved quad off its ring.
void clsShapes3D::FinalMove(float tx, float ty) {
    if (tx == 0.0f && ty == 0.0f) return;
    for (ShapeVertex& v : m_VertexList) {
        ShapeVertex m = MoveVertexXY(v, tx, ty);
        v.x = m.x, v.y = m.y;
    }
}

// The start quad has already been turned to its angle, so each copy needs only the turn relative
// to it and the start angle is not used.
void clsShapes3D::RepeatTics(int16_t count, float, float rads, int16_t steps, float tx, float ty,
                             const int16_t& reverse) {
    RepeatFrame(count, rads, steps, reverse, [](int k, float step, const ShapeVertex& s) {
        return RotateVertexZ(s, Sng(static_cast<double>(k) * step));
    });
    FinalMove(tx, ty);
}

void clsShapes3D::RepeatTicsNonlin(int16_t count, float, float rads, float delta,
                                   float scaleStartDegrees, int16_t steps, float tx, float ty,
                                   const int16_t& reverse) {
    float s = scaleStartDegrees;
    float base = NonLinValue(s);
    RepeatFrame(count, rads, steps, reverse, [&](int k, float step, const ShapeVertex& v) {
        // The spacing divides by delta at each copy: a ring of one quad needs none.
        if (delta == 0.0f) Fail(11);
        float at = Sng(static_cast<double>(s) + static_cast<double>(k) * delta);
        // The curve's rise since the scale start is converted to a ring angle by step / delta. For
        // a straight curve with slope 1 the rise is k * delta, and the result is k * step, the
        // same as in RepeatTics.
        double theta = (static_cast<double>(NonLinValue(at)) - base) * step / delta;
        return RotateVertexZ(v, Sng(theta));
    });
    FinalMove(tx, ty);
}

namespace {

// Carries a start-quad vertex upright so that the quad's centre lies at angle phi on the
// circle of radius r.
ShapeVertex Upright(const ShapeVertex& v, double cx, double cy, double r, float phi) {
    double sn = static_cast<float>(std::sin(static_cast<double>(phi)));
    double cs = static_cast<float>(std::cos(static_cast<double>(phi)));
    return clsShapes3D::MoveVertexXY(v, Sng(r * sn - cx), Sng(r * cs - cy));
}

}  // namespace

void clsShapes3D::RepeatLabels(int16_t count, float start, float rads, int16_t steps, float tx,
                               float ty, const int16_t& reverse) {
    double cx = 0, cy = 0;
    // Vertices 0 and 3 are taken as opposite corners, so their mean is the centre: (90, 5) and
    // (110, -5) give (100, 0). It is worked out from the placed start quad before any copy is
    // made. A shorter list skips this and then fails in RepeatFrame.
    if (m_VertexList.size() >= 4) {
        cx = (static_cast<double>(m_VertexList[0].x) + m_VertexList[3].x) / 2;
        cy = (static_cast<double>(m_VertexList[0].y) + m_VertexList[3].y) / 2;
    }
    bool rotated = m_TicLabelRotated;
    double r = m_TicLabelRadius;
    RepeatFrame(count, rads, steps, reverse, [&](int k, float step, const ShapeVertex& v) {
        if (rotated) return RotateVertexZ(v, Sng(static_cast<double>(k) * step));
        // An upright copy is put at an absolute angle, so the start angle is added here; the
        // rotated branch is relative to a quad already turned by it.
        float phi = Sng(static_cast<double>(start) + static_cast<double>(k) * step);
        return Upright(v, cx, cy, r, phi);
    });
    FinalMove(tx, ty);
}

void clsShapes3D::RepeatLabelsNonlin(int16_t count, float start, float rads, float delta,
                                     float scaleStartRadians, int16_t steps, float tx, float ty,
                                     const int16_t& reverse) {
    double cx = 0, cy = 0;
    if (m_VertexList.size() >= 4) {
        cx = (static_cast<double>(m_VertexList[0].x) + m_VertexList[3].x) / 2;
        cy = (static_cast<double>(m_VertexList[0].y) + m_VertexList[3].y) / 2;
    }
    bool rotated = m_TicLabelRotated;
    double r = m_TicLabelRadius;
    // The curve is evaluated in degrees while the scale start arrives in radians, so it is
    // converted before the first lookup.
    float sK = Sng(static_cast<double>(scaleStartRadians) * Vistrel::kRadToDeg);
    float base = NonLinValue(sK);
    // Where the start quad went: its non-linear angle.
    float a0 = NonLinAngle(start, scaleStartRadians);
    RepeatFrame(count, rads, steps, reverse, [&](int k, float step, const ShapeVertex& v) {
        if (delta == 0.0f) Fail(11);
        float at = Sng(static_cast<double>(sK) + static_cast<double>(k) * delta);
        float theta = Sng((static_cast<double>(NonLinValue(at)) - base) * step / delta);
        if (rotated) return RotateVertexZ(v, theta);
        return Upright(v, cx, cy, r, Sng(static_cast<double>(a0) + theta));
    });
    FinalMove(tx, ty);
}

void clsShapes3D::RepeatAnnulars(int16_t count, float, float rads, int16_t steps, float tx,
                                 float ty, const int16_t& reverse) {
    RepeatFrame(count, rads, steps, reverse, [](int k, float step, const ShapeVertex& v) {
        return RotateVertexZ(v, Sng(static_cast<double>(k) * step));
    });
    if (m_AnnularNormal == 0 && m_TicCnt > 1) {
        double step = Sng(static_cast<double>(steps) * rads);
        // Draws the two ends of a flat ring inwards. With a step of 0.1 the first quad goes
        // forward by 0.075 and the last in the list goes back by 0.06. This must follow the
        // copying, or each copy would inherit the shift of the start quad.
        float head = Sng(0.6 * step + 0.15 * step);
        float tail = Sng(-0.6 * step);
        // With a count of 10 the last quad begins at vertex 36. RepeatFrame has just sized the
        // list to four vertices per quad, so the index is in range.
        size_t last = static_cast<size_t>(4 * m_TicCnt - 4);
        for (size_t i = 0; i < 4; ++i) {
            ShapeVertex& a = m_VertexList[i];
            ShapeVertex r = RotateVertexZ(a, head);
            a.x = r.x, a.y = r.y;
            ShapeVertex& b = m_VertexList[last + i];
            ShapeVertex q = RotateVertexZ(b, tail);
            b.x = q.x, b.y = q.y;
        }
    }
    FinalMove(tx, ty);
}

// --- drawing -------------------------------------------------------------------------------

int32_t clsShapes3D::DefaultCount(int32_t primitiveType, bool single) const {
    int32_t n = static_cast<int32_t>(m_VertexList.size());
    switch (primitiveType) {
        case 1:
        case 2:
            return m_LineCount;
        case 4:
            // Whole triangles only: a rounded-up count would read past the list.
            return n / 3;
        case 5:
            // One long strip uses the count left by DefineFatPoly; in the multi-shape draws each
            // quad is a strip of two triangles.
            return single ? m_StripCount : 2;
        case 6:
            return n - 3;
        default:
            return 0;
    }
}

// All the draw methods end here. The span runs from the first vertex to the end of the list, not
// just to the end of one quad, so a larger count may read on into the quads behind it.
void clsShapes3D::DrawRange(d3d8::Device& device, int32_t primitiveType, int32_t count,
                            int32_t firstVertex) {
    if (firstVertex < 0 || firstVertex >= static_cast<int32_t>(m_VertexList.size())) Fail(9);
    // A negative count would turn into a huge one in the unsigned cast below.
    if (count < 0) Fail(5);
    std::span<const ShapeVertex> rest(m_VertexList.data() + firstVertex,
                                      m_VertexList.size() - static_cast<size_t>(firstVertex));
    // The checked draw refuses, drawing nothing, a count that would read past the list.
    device.DrawPrimitiveUP(static_cast<uint32_t>(primitiveType), static_cast<uint32_t>(count),
                           rest);
}

void clsShapes3D::DrawShape(d3d8::Device& device, int32_t primitiveType, int32_t count) {
    if (count == 0) count = DefaultCount(primitiveType, true);
    DrawRange(device, primitiveType, count, 0);
}

void clsShapes3D::DrawShapes(d3d8::Device& device, int32_t primitiveType, int16_t chained,
                             int32_t count) {
    for (int32_t i = 0; i < m_TicCnt; ++i) {
        if (i == 0 && count == 0) count = DefaultCount(primitiveType, false);
        // Chained shapes share an edge, so each begins two vertices after the one before; separate
        // quads begin four apart. Shape 3 starts at vertex 6 or 12.
        DrawRange(device, primitiveType, count, chained != 0 ? 2 * i : 4 * i);
    }
}

void clsShapes3D::DrawTexturedShapes(d3d8::Device& device, const TextureTable& textures,
                                     int32_t primitiveType, int32_t count) {
    for (int32_t q = 0; q < m_TicCnt; ++q) {
        if (q == 0 && count == 0) count = DefaultCount(primitiveType, false);
        // Each quad takes the next texture slot: with an index of 5, three quads use slots 5, 6
        // and 7. The slot and vertex tests come before SetTexture, so a bad index fails before
        // this quad's texture is bound.
        int16_t slot = Vistrel::Add16(m_TextureIndex, q);
        if (slot < 0 || slot >= static_cast<int32_t>(textures.size())) Fail(9);
        if (4 * q >= static_cast<int32_t>(m_VertexList.size())) Fail(9);
        device.SetTexture(0, textures[static_cast<size_t>(slot)].get());
        DrawRange(device, primitiveType, count, 4 * q);
        // A texture stays set on the device until it is replaced, so the stage is emptied to keep
        // later untextured draws from using it.
        device.SetTexture(0, nullptr);
    }
}

void clsShapes3D::DrawSingleTexturedShapes(d3d8::Device& device, const TextureTable& textures,
                                           int32_t primitiveType, int32_t count) {
    if (m_TextureIndex < 0 || m_TextureIndex >= static_cast<int32_t>(textures.size())) Fail(9);
    // The whole ring shares one texture, so it is bound once before the loop and released once
    // after it.
    device.SetTexture(0, textures[static_cast<size_t>(m_TextureIndex)].get());
    for (int32_t i = 0; i < m_TicCnt; ++i) {
        if (i == 0 && count == 0) count = DefaultCount(primitiveType, false);
        DrawRange(device, primitiveType, count, 4 * i);
    }
    device.SetTexture(0, nullptr);
}

// --- outline shapes ------------------------------------------------------------------------

namespace {

float DegreesToRadians(double degrees) {
    return Sng(degrees / 360.0 * 2.0 * 3.14159265358979);
}

}  // namespace

void clsShapes3D::ArcPoints(int32_t x0, int32_t y0, float radius, int32_t startDegrees,
                            int32_t stopDegrees, float res, int32_t color, bool segments) {
    // A resolution of zero or less would never reach the stop angle.
    if (!(res > 0.0f)) Fail(5);
    // res is the number of steps in a full turn. With 36, one step is 10 degrees, the line count
    // is 36 and the list gets 73 vertices, enough for two per step. A longer arc runs past the end
    // and is stopped with error 9 by DefineVertex.
    m_LineCount = vb::CLng(static_cast<double>(res));
    int32_t last = vb::CLng(2.0 * res);
    m_VertexList.assign(static_cast<size_t>(last + 1), ShapeVertex{});
    m_Vertices = last + 1;
    float inc = Sng(6.28318530717958 / res);
    float phi = DegreesToRadians(startDegrees);
    float stop = DegreesToRadians(stopDegrees);
    auto point = [&](float a, int32_t index) {
        float x = Sng(x0 + static_cast<double>(radius) * std::sin(static_cast<double>(a)));
        float y = Sng(y0 + static_cast<double>(radius) * std::cos(static_cast<double>(a)));
        DefineVertex(index, x, y, 0.0f, color, 0, 0.0f, 0.0f);
    };
    float previous = phi;
    int32_t j = 0;
    // The margin of 0.04 radians, about 2.3 degrees, absorbs the rounding gathered in phi, so that
    // no extra step is taken at the end. From 0 to 90 degrees with res 36 there are nine steps. A
    // stop angle at or below the start writes no points at all.
    while (Sng(static_cast<double>(stop) - phi) > 0.04f) {
        phi = Sng(static_cast<double>(phi) + inc);
        // Segments store both ends of each step, so neighbouring lines repeat their common point.
        // Otherwise only the new point is stored, which means that the start angle itself is left
        // out: from 0 in steps of 10 degrees, the first point lies at 10.
        if (segments) {
            point(previous, 2 * j);
            point(phi, 2 * j + 1);
            previous = phi;
        } else {
            point(phi, j);
        }
        ++j;
    }
}

void clsShapes3D::DefineCircle(int32_t x0, int32_t y0, float radius, int32_t startDegrees,
                               int32_t stopDegrees, float res, int32_t color) {
    ArcPoints(x0, y0, radius, startDegrees, stopDegrees, res, color, false);
}

void clsShapes3D::DefinePoly(int32_t x0, int32_t y0, float radius, int32_t startDegrees,
                             int32_t stopDegrees, float res, int32_t color) {
    ArcPoints(x0, y0, radius, startDegrees, stopDegrees, res, color, true);
}

void clsShapes3D::DefineFatPoly(int32_t x0, int32_t y0, float res, int32_t color) {
    if (!(res > 0.0f)) Fail(5);
    // Each step of the band makes two triangles. From 0 to 90 degrees with res 36 this gives 18,
    // which matches the 20 vertices of the ten point pairs written below.
    m_StripCount = vb::CLng(2.0 * res * (m_AnnularStopValue - m_AnnularStartValue) / 360.0);
    // A closed band needs one pair more than it has steps: with res 36 the last index is 73,
    // giving 74 vertices for 37 pairs.
    int32_t last = vb::CLng(2.0 * res + 1.0);
    m_VertexList.assign(static_cast<size_t>(last + 1), ShapeVertex{});
    m_Vertices = last + 1;
    float inc = Sng(6.28318530717958 / res);
    float phi = DegreesToRadians(m_AnnularStartValue);
    // The added 0.04 radians lets the loop write the pair at the stop angle even when rounding has
    // carried phi slightly beyond it; without that pair the band would end one step short.
    float stop = Sng(static_cast<double>(DegreesToRadians(m_AnnularStopValue)) + 0.04);
    auto point = [&](double r, float a, int32_t index) {
        float x = Sng(x0 + r * std::sin(static_cast<double>(a)));
        float y = Sng(y0 + r * std::cos(static_cast<double>(a)));
        DefineVertex(index, x, y, 0.0f, color, 0, 0.0f, 0.0f);
    };
    int32_t j = 0;
    while (stop > phi) {
        // Inner and outer points alternate, inner on the even indices. A triangle strip needs this
        // zigzag to fill the band between the two radii.
        point(m_AnnularInnerRadius, phi, 2 * j);
        point(m_AnnularOuterRadius, phi, 2 * j + 1);
        phi = Sng(static_cast<double>(phi) + inc);
        ++j;
    }
}

// Puts each character on a line of its own, so "AB" becomes "A", a line break, "B" and a line
// break. The caller's text is emptied, so a caller that still needs it must keep a copy.
std::string clsShapes3D::FlipTextVertical(std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        out += "\r\n";
    }
    text.clear();
    return out;
}

std::string clsShapes3D::FlipTextVertical2(std::string& text, int16_t pieceLength) {
    // A piece length of 0 would take nothing off the text, and the loop below would never end.
    if (pieceLength < 1) Fail(5);
    std::string out;
    while (!text.empty()) {
        // The last piece may be shorter: "ABCDE" in pieces of 2 gives lines "AB", "CD" and "E".
        // The caller's text is used up on the way and is empty on return.
        size_t n = std::min(text.size(), static_cast<size_t>(pieceLength));
        out += text.substr(0, n);
        out += "\r\n";
        text.erase(0, n);
    }
    return out;
}
