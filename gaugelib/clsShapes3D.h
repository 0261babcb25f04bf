/*
 * Keeps the full state of one gauge element and carries it from property values to vertices that a
 * Direct3D 8 device can draw. Accessors come as overloaded pairs: a call without an argument
 * reads, a call with one writes. Angles are given in degrees and held in radians, though a few
 * accessors convert back on reading. The geometry path leads from a start quad through its
 * repeated copies to one vertex list, which the draw calls hand to a device supplied by the
 * caller. Properties therefore have to be set before the geometry is built, and the geometry
 * before drawing.
 */
#pragma once
// One drawable element of a 3D gauge: a tic ring or its labels, an annular, a needle or its
// readout, a hub, a caption, a bug, an icon, an overlay, a glare, a nav-map line, label or
// symbol, or one of the background, mask and frame pictures. Every element carries the
// property block of every kind and uses the one its ClassType names; it also owns its vertex
// list and draws itself on the control's device.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d8/D3D8Types.h"

namespace d3d8 {
// Device and Texture appear here just as references or behind shared_ptr, so their names are
// enough and includers do not pull in the device interface. Code that calls into either one has to
// include its full definition.
class Device;
class Texture;
}  // namespace d3d8

// The 28-byte vertex of every element (flexible vertex format 0x1C2: position, diffuse,
// specular, one texture coordinate pair), exactly as the device reads it.
using ShapeVertex = d3d8::Vertex;
// Has to stay in step with the vertex type, because the device reads the list as raw bytes laid
// out by this code. The flags add up as 0x002 position + 0x040 diffuse + 0x080 specular + 0x100
// one texture pair = 0x1C2, and the bytes as 12 + 4 + 4 + 8 = 28.
inline constexpr uint32_t kShapeVertexFvf = d3d8::Vertex::Fvf;

// A texture table of the control: slot t holds the texture of one quad.
using TextureTable = std::vector<std::shared_ptr<d3d8::Texture>>;

// Stores edges and not a size, so the width is right - left: left 10 and right 50 span 40. A
// default one has four zero edges and covers no area.
struct TextRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Properties that are stored and read back unchanged: (C++ type, name).
#define SHAPES3D_PLAIN_MEMBERS(X)     \
    X(float, LinScale)                \
    X(int16_t, ClassID)               \
    X(std::string, ClassType)         \
    X(double, QuadD3DX)               \
    X(double, QuadD3DY)               \
    /* annular */                     \
    X(bool, AnnularOn)                \
    X(double, AnnularFloatOffset)     \
    X(double, AnnularInnerRadius)     \
    X(double, AnnularOuterRadius)     \
    X(int16_t, AnnularScaleID)        \
    X(double, AnnularStartValue)      \
    X(int16_t, AnnularNormal)         \
    X(float, AnnularOffset)           \
    X(bool, AnnularFlag)              \
    X(bool, AnnularSmoothing)         \
    /* caption */                     \
    X(bool, CaptionOn)                \
    X(bool, CaptionFlag)              \
    X(int16_t, CaptionLength)         \
    X(int16_t, CaptionFontID)         \
    X(int16_t, CaptionID)             \
    X(double, CaptionX)               \
    X(double, CaptionY)               \
    X(int16_t, CaptionCenter)         \
    X(std::string, CaptionAlign)      \
    X(std::string, CaptionXRight)     \
    /* hub */                         \
    X(bool, HubOn)                    \
    X(int16_t, HubID)                 \
    X(double, HubRadius)              \
    X(int16_t, HubScaleID)            \
    X(std::string, HubImage)          \
    X(bool, HasHubImage)              \
    /* icon */                        \
    X(bool, IconOn)                   \
    X(bool, IconFlag)                 \
    X(int32_t, IconOpacity)           \
    X(double, IconHeight)             \
    X(double, IconWidth)              \
    X(std::string, IconImage)         \
    /* line */                        \
    X(bool, LineOn)                   \
    X(bool, LineFlag)                 \
    X(int32_t, LineOpacity)           \
    X(double, LineWidth)              \
    X(std::string, LineImage)         \
    X(bool, HasLineImage)             \
    /* map label */                   \
    X(bool, MapLabelOn)               \
    X(bool, MapLabelFlag)             \
    X(int16_t, MapLabelFontID)        \
    X(int16_t, MapLabelID)            \
    X(double, MapLabelX)              \
    X(double, MapLabelY)              \
    /* needle */                      \
    X(bool, NeedleOn)                 \
    X(bool, NeedleDigital)            \
    X(int16_t, NeedleDigitalDecimals) \
    X(int16_t, NeedleDigitalFontID)   \
    X(double, NeedleDigitalX)         \
    X(double, NeedleDigitalY)         \
    X(int16_t, NeedleID)              \
    X(double, NeedleLength)           \
    X(double, NeedleBase)             \
    X(std::string, NeedleImage)       \
    X(bool, HasNeedleImage)           \
    X(int16_t, NeedleScaleID)         \
    X(std::string, NeedleShape)       \
    X(int16_t, NeedleStyle)           \
    X(double, NeedleScalar)           \
    X(double, NeedleStopValue)        \
    X(std::string, NeedleParameter)   \
    X(bool, NeedleSmoothing)          \
    X(double, NeedleWidth)            \
    X(int16_t, NeedleNormal)          \
    X(bool, NeedleHasSens)            \
    X(float, NeedleM1)                \
    X(float, NeedleX2)                \
    X(float, NeedleM2)                \
    X(float, NeedleX3)                \
    X(float, NeedleM3)                \
    X(float, NeedleX4)                \
    X(float, NeedleM4)                \
    /* bug */                         \
    X(bool, BugOn)                    \
    X(int16_t, BugID)                 \
    X(double, BugLength)              \
    X(double, BugBase)                \
    X(std::string, BugImage)          \
    X(bool, HasBugImage)              \
    X(int16_t, BugScaleID)            \
    X(int16_t, BugTicID)              \
    X(double, BugWidth)               \
    X(int16_t, BugNormal)             \
    /* scale placement */             \
    X(double, MyScaleStart)           \
    X(double, MyScaleStop)            \
    X(int16_t, MyScaleDirection)      \
    X(double, MyTicOffset)            \
    /* overlay */                     \
    X(bool, OverlayOn)                \
    X(int32_t, OverlayOpacity)        \
    X(double, OverlayHeight)          \
    X(double, OverlayWidth)           \
    X(double, OverlayX)               \
    X(double, OverlayY)               \
    /* glare */                       \
    X(bool, GlareOn)                  \
    X(int32_t, GlareOpacity)          \
    X(double, GlareHeight)            \
    X(double, GlareWidth)             \
    X(double, GlareX)                 \
    X(double, GlareY)                 \
    /* symbol */                      \
    X(bool, SymbolOn)                 \
    X(bool, SymbolFlag)               \
    X(int32_t, SymbolOpacity)         \
    X(double, SymbolHeight)           \
    X(double, SymbolWidth)            \
    X(std::string, SymbolImage)       \
    X(bool, HasSymbolImage)           \
    /* tic ring */                    \
    X(int16_t, TicOpacity)            \
    X(double, TicDelta)               \
    X(int16_t, TicFontID)             \
    X(double, TicFloatOffset)         \
    X(double, TicInnerRadius)         \
    X(bool, TicLabel)                 \
    X(double, TicLabelRadius)         \
    X(bool, TicLabelRotated)          \
    X(bool, TicLabelXtraRotated)      \
    X(double, TicOuterRadius)         \
    X(int16_t, TicScaleID)            \
    X(int16_t, TicStyle)              \
    X(double, TicWidth)               \
    X(float, TicFactor)               \
    X(int16_t, TicDecimals)           \
    X(float, TicOffset)               \
    X(float, TicLabelOffset)          \
    X(int16_t, TicLabelRepeat)        \
    X(bool, TicLabelInvert)           \
    X(bool, TicON)                    \
    X(int16_t, TextureIndex)          \
    X(bool, TicFlag)                  \
    X(float, TicM1)                   \
    X(float, TicX2)                   \
    X(float, TicM2)                   \
    X(float, TicX3)                   \
    X(float, TicM3)                   \
    X(float, TicX4)                   \
    X(float, TicM4)

// Lists, labels and strings are held by value, so copying an element copies its vertices too, and
// changing the copy leaves the source as it was. No field holds a device or a texture, so an
// element can outlive both.
class clsShapes3D {
  public:
    clsShapes3D();

// The read gives a reference to the member itself: a caller that keeps it sees later writes and
// must not use it after the element is gone. Storing the result in a value avoids both.
#define SHAPES3D_DECLARE_PLAIN(T, Name) \
    const T& Name() const {             \
        return m_##Name;                \
    }                                   \
    void Name(const T& v) {             \
        m_##Name = v;                   \
    }
    // The same list is expanded again in the private part to declare the m_ fields, so a new
    // property needs one line there and its accessors and storage cannot drift apart. A type
    // containing a bare comma would split into two macro arguments, and a // comment inside the
    // list would swallow the continued lines after it, hence the block comments.
    SHAPES3D_PLAIN_MEMBERS(SHAPES3D_DECLARE_PLAIN)
#undef SHAPES3D_DECLARE_PLAIN

    // Whether the element's value input took it off for a value without a reading: the next
    // value puts back only what was taken off so, never a part the design or a display left off.
    bool NoReadingOff() const {
        return m_NoReadingOff;
    }
    void NoReadingOff(bool v) {
        m_NoReadingOff = v;
    }
    // A value input's answer to `v` for the element's kind: false for a value without a
    // reading (noreading::Is), the element taken off if it was on; a value with a reading puts
    // back what was taken off so, and gives true.
    enum class Shown : uint8_t { Annular, Icon, Needle, Bug, Tic };
    // For a needle that is on, a value without a reading turns it off and gives false; the next
    // real value turns it on again and gives true. A needle the design left off stays off through
    // both. The caller can use the answer to decide whether to go on to the value setter.
    bool TakeReading(double v, Shown kind);

    // --- annular -------------------------------------------------------------------------
    // The colour and the stop value mark the band for a rebuild only when they change; reading
    // them acknowledges the change.
    void AnnularColor(int32_t color);
    // Not const because the read has that side effect. An extra read, say from a debug display,
    // can use up the change before the code that rebuilds the band has seen it. The same holds for
    // AnnularStopValue().
    int32_t AnnularColorA();
    int32_t AnnularColor();
    void AnnularStopValue(double v);
    double AnnularStopValue();
    // Takes degrees while the getter gives radians: 90 goes in and about 1.5708 comes out. Passing
    // a read value back into this setter would scale it a second time.
    void AnnularValue(double degrees) {
        m_AnnularValue = degrees * kK;
    }
    double AnnularValue() const {
        return m_AnnularValue;
    }
    // The float offset is added unscaled, so it has to be in radians already. A value set as 90
    // degrees with an offset of 0.1 gives about 1.6708.
    double AnnularVar() const {
        return m_AnnularValue + m_AnnularFloatOffset;
    }
    void AnnularOrthoValue(double degrees) {
        m_AnnularOrthoValue = degrees * kK;
    }
    double AnnularOrthoValue() const {
        return m_AnnularOrthoValue;
    }
    // Leaves the float offset out, unlike AnnularVar(), so changing that offset does not move this
    // angle.
    double AnnularOrthoVar() const {
        return m_AnnularOrthoValue;
    }

    // --- caption ---------------------------------------------------------------------------
    void Caption(const std::string& text);
    const std::string& Caption() const {
        return m_Caption;
    }
    // A colour of this kind has one setter but two fields, read by the plain getter and by the one
    // ending in A. The A field has no setter of its own, so code that needs the two to agree has
    // to go through here and not write a field directly.
    void CaptionColor(int32_t color);
    int32_t CaptionColorA() const {
        return m_CaptionColorA;
    }
    int32_t CaptionColor() const {
        return m_CaptionColor;
    }
    void CaptionBackColor(int32_t color);
    int32_t CaptionBackColorA() const {
        return m_CaptionBackColorA;
    }
    int32_t CaptionBackColor() const {
        return m_CaptionBackColor;
    }

    // --- hub -------------------------------------------------------------------------------
    void HubColor(int32_t color);
    int32_t HubColorA() const {
        return m_HubColorA;
    }
    int32_t HubColor() const {
        return m_HubColor;
    }

    // --- icon ------------------------------------------------------------------------------
    void IconColor(int32_t color);
    int32_t IconColorA();
    int32_t IconColor() const {
        return m_IconColor;
    }
    void IconX(double v);
    // Not const, so it cannot be called through a const reference, and a caller should not assume
    // that the read leaves the element unchanged. The same goes for IconY(), IconColorA() and
    // HasIconImage(), while IconColor() and IconValue() are plain reads.
    double IconX();
    void IconY(double v);
    double IconY();
    void IconValue(double degrees);
    // The field is a float although the accessors use double, so a stored 0.1 would come back as
    // about 0.1000000015. Compare such values with a tolerance and not with ==. The angles and
    // offsets of lines, map labels and symbols are kept the same way.
    double IconValue() const {
        return m_IconValue;
    }
    void HasIconImage(bool v);
    bool HasIconImage();

    // --- line ------------------------------------------------------------------------------
    void LineColor(int32_t color);
    int32_t LineColorA() const {
        return m_LineColorA;
    }
    int32_t LineColor() const {
        return m_LineColor;
    }
    void LineDX(double v);
    double LineDX() const {
        return m_LineDX;
    }
    void LineDY(double v);
    double LineDY() const {
        return m_LineDY;
    }
    void LineValue(double degrees);
    double LineValue() const {
        return m_LineValue;
    }
    void LineX(double v);
    double LineX();
    void LineY(double v);
    double LineY();
    void LineX1(double v);
    double LineX1();
    void LineX2(double v);
    double LineX2();
    void LineY1(double v);
    double LineY1();
    void LineY2(double v);
    double LineY2();
    void LineCourse(double degrees);
    double LineCourse();

    // --- map label -------------------------------------------------------------------------
    void MapLabel(const std::string& text);
    // Returns a copy where Caption() returns a reference, so the result stays valid after the
    // label changes.
    std::string MapLabel();
    void MapLabelColor(int32_t color);
    int32_t MapLabelColorA() const {
        return m_MapLabelColorA;
    }
    int32_t MapLabelColor() const {
        return m_MapLabelColor;
    }
    void MapLabelBackColor(int32_t color);
    int32_t MapLabelBackColorA() const {
        return m_MapLabelBackColorA;
    }
    int32_t MapLabelBackColor() const {
        return m_MapLabelBackColor;
    }
    void MapLabelD3DX(double v);
    double MapLabelD3DX() const {
        return m_MapLabelD3DX;
    }
    void MapLabelD3DY(double v);
    double MapLabelD3DY() const {
        return m_MapLabelD3DY;
    }
    void MapLabelDX(double v);
    double MapLabelDX() const {
        return m_MapLabelDX;
    }
    void MapLabelDY(double v);
    double MapLabelDY() const {
        return m_MapLabelDY;
    }
    void MapLabelValue(double degrees);
    double MapLabelValue() const {
        return m_MapLabelValue;
    }

    // --- needle ----------------------------------------------------------------------------
    void NeedleColor(int32_t color);
    int32_t NeedleColorA() const {
        return m_NeedleColorA;
    }
    int32_t NeedleColor() const {
        return m_NeedleColor;
    }
    void NeedleDigitalColor(int32_t color);
    int32_t NeedleDigitalColorA() const {
        return m_NeedleDigitalColorA;
    }
    int32_t NeedleDigitalColor() const {
        return m_NeedleDigitalColor;
    }
    void NeedleDigitalBackColor(int32_t color);
    int32_t NeedleDigitalBackColorA() const {
        return m_NeedleDigitalBackColorA;
    }
    int32_t NeedleDigitalBackColor() const {
        return m_NeedleDigitalBackColor;
    }
    // Follows the annular's convention, degrees in and radians out: 180 reads back as about
    // 3.14159. The bug's and the tic ring's main values behave differently, so check the unit
    // before moving an angle from one kind to another.
    void NeedleValue(double degrees) {
        m_NeedleValue = degrees * kK;
    }
    double NeedleValue() const {
        return m_NeedleValue;
    }
    double NeedleVar() const;
    void NeedleOrthoValue(double degrees) {
        m_NeedleOrthoValue = degrees * kK;
    }
    double NeedleOrthoValue() const {
        return m_NeedleOrthoValue;
    }
    double NeedleOrthoVar() const {
        return m_NeedleOrthoValue;
    }

    // --- bug -------------------------------------------------------------------------------
    void BugColor(int32_t color);
    int32_t BugColorA() const {
        return m_BugColorA;
    }
    int32_t BugColor() const {
        return m_BugColor;
    }
    void BugValue(double degrees) {
        m_BugValue = degrees * kK;
    }
    // Divides the stored radians by kK again, so 45 set is 45 read, up to rounding. Code that
    // needs radians has to use the field or BugVar() instead of this getter.
    double BugValue() const {
        return m_BugValue / kK;
    }
    double BugVar() const;
    void BugOrthoValue(double degrees) {
        m_BugOrthoValue = degrees * kK;
    }
    // Radians, although BugValue() answers in degrees: 45 given to the setter reads back as about
    // 0.7854.
    double BugOrthoValue() const {
        return m_BugOrthoValue;
    }
    double BugOrthoVar() const {
        return m_BugOrthoValue;
    }

    // --- overlay and glare -----------------------------------------------------------------
    void OverlayColor(int32_t color);
    int32_t OverlayColorA() const {
        return m_OverlayColorA;
    }
    int32_t OverlayColor() const {
        return m_OverlayColor;
    }
    void GlareColor(int32_t color);
    int32_t GlareColorA() const {
        return m_GlareColorA;
    }
    int32_t GlareColor() const {
        return m_GlareColor;
    }

    // --- symbol ----------------------------------------------------------------------------
    void SymbolColor(int32_t color);
    int32_t SymbolColorA() const {
        return m_SymbolColorA;
    }
    int32_t SymbolColor() const {
        return m_SymbolColor;
    }
    // Stores the position as given, in double precision and without any unit conversion, as do
    // SymbolXX, SymbolY and SymbolYY.
    void SymbolX(double v) {
        m_SymbolX = v;
    }
    double SymbolX();
    void SymbolXX(double v) {
        m_SymbolXX = v;
    }
    double SymbolXX();
    void SymbolY(double v) {
        m_SymbolY = v;
    }
    double SymbolY();
    void SymbolYY(double v) {
        m_SymbolYY = v;
    }
    double SymbolYY();
    void SymbolDX(double v);
    double SymbolDX() const {
        return m_SymbolDX;
    }
    void SymbolDY(double v);
    double SymbolDY() const {
        return m_SymbolDY;
    }
    // Degrees here, but radians in SymbolVar: a quarter turn is 90 for this call and about 1.5708
    // for that one. The extra turn is added while the value is being set, so SymbolVar has to be
    // called first; called afterwards, it waits for the next value.
    void SymbolValue(double degrees);
    double SymbolValue() const {
        return m_SymbolValue;
    }
    // Radians, added to the next SymbolValue let.
    void SymbolVar(double radians);

    // --- tic ring --------------------------------------------------------------------------
    void TicColor(int32_t color);
    int32_t TicColorA() const {
        return m_TicColorA;
    }
    int32_t TicColor() const {
        return m_TicColor;
    }
    // The start and stop of the ring read back in radians, so 30 set here returns about 0.5236.
    void TicStartValue(double v) {
        m_TicStartValue = v * kK;
    }
    double TicStartValue() const {
        return m_TicStartValue;
    }
    void TicStopValue(double v) {
        m_TicStopValue = v * kK;
    }
    double TicStopValue() const {
        return m_TicStopValue;
    }
    void TicValue(double degrees) {
        m_TicValue = degrees * kK;
    }
    // Back in degrees, unlike TicStartValue(), TicStopValue() and TicOrthoValue(). Subtracting the
    // start from this value without converting one of them would mix units.
    double TicValue() const {
        return m_TicValue / kK;
    }
    // Built from the radian field and not from TicValue(), which has been scaled back to degrees.
    // TicFloatOffset is added as it stands and so has to be in radians.
    double TicVar() const {
        return m_TicValue + m_TicFloatOffset;
    }
    void TicOrthoValue(double degrees) {
        m_TicOrthoValue = degrees * kK;
    }
    double TicOrthoValue() const {
        return m_TicOrthoValue;
    }
    double TicOrthoVar() const {
        return m_TicOrthoValue;
    }
    void TicNormal(int16_t v);
    int16_t TicNormal() const {
        return m_TicNormal;
    }
    // Makes both label tables anew with n x TicLabelRepeat entries (n > 0); n <= 0 does
    // nothing.
    void TicLabels(int16_t n);
    int16_t TicLabels() const;
    // Needs the tables that TicLabels makes. Their size includes TicLabelRepeat, so the repeat has
    // to be set before that call: 12 labels with a repeat of 2 make 24 entries. Calling TicLabels
    // again with a positive count drops the texts and ids entered so far.
    void LabelValue(int32_t index, const std::string& text);
    // The reference points into the label table, which TicLabels replaces, so copy the text if it
    // has to survive such a call.
    const std::string& LabelValue(int32_t index) const;
    void LabelID(int32_t index, int16_t id);
    int16_t LabelID(int32_t index) const;
    void TicLabelColor(int32_t color);
    int32_t TicLabelColorA() const {
        return m_TicLabelColorA;
    }
    int32_t TicLabelColor() const {
        return m_TicLabelColor;
    }
    void TicLabelBackColor(int32_t color);
    int32_t TicLabelBackColorA() const {
        return m_TicLabelBackColorA;
    }
    int32_t TicLabelBackColor() const {
        return m_TicLabelBackColor;
    }

    // --- geometry --------------------------------------------------------------------------
    // Makes the vertex list hold n cleared vertices (the old ones are dropped).
    void Vertices(int32_t n);
    int32_t Vertices() const {
        return m_Vertices;
    }
    void TicCnt(int16_t n) {
        m_TicCnt = n;
    }
    int16_t TicCnt() const {
        return m_TicCnt;
    }
    void TextFields(int32_t n);
    int32_t TextFields() const {
        return m_TextFields;
    }
    int32_t StripCount() const {
        return m_StripCount;
    }
    int32_t LineCount() const {
        return m_LineCount;
    }
    // A view of the live list and not a copy. Vertices(n) drops the contents, so references and
    // iterators into the list must not be kept across a rebuild.
    const std::vector<ShapeVertex>& VertexList() const {
        return m_VertexList;
    }
    const std::vector<TextRect>& TextRects() const {
        return m_TextRects;
    }
    // The device reads a vertex colour with alpha in the top byte, followed by red, green and
    // blue. Opaque red is 0xFFFF0000, which is a negative number as an int32_t, so a negative
    // colour here is no sign of an error.
    void DefineVertex(int32_t i, float x, float y, float z, int32_t diffuse, int32_t specular,
                      float tu, float tv);
    void DefineQUAD(int32_t i, float x, float y, float z, int32_t diffuse, float tu, float tv);

    // The vertex turns and move the builders share. Each returns a new vertex that carries
    // only the position.
    static ShapeVertex RotateVertexZ(const ShapeVertex& v, float angle);
    // Copy the coordinates out of the result instead of assigning it over the source vertex, or
    // the colours and texture coordinates of that vertex are lost.
    static ShapeVertex RotateVertexX(const ShapeVertex& v, float angle);
    static ShapeVertex MoveVertexXY(const ShapeVertex& v, float dx, float dy);

    // --- start quads -----------------------------------------------------------------------
    void SetStartTic(float angle, int16_t t);
    void SetStartTicNonlin(float angle, float startValue, int16_t t);
    void SetStartLabel(float angle, int16_t t);
    void SetStartLabelNonlin(float angle, float startValue, int16_t t);
    void SetStartAnnular(float angle, int16_t t);
    // Takes a lift in place of the angle that the tic, label and annular starts take; the needle's
    // own angle is already held by the element through NeedleValue. The bug works the same way
    // with BugValue.
    void SetStartNeedle(int16_t t, float lift);
    void SetStartBug(int16_t t, float lift);
    void SetStartCaption(float angle, int16_t t);
    void SetStartMapLabel(float angle, int16_t t);
    // Hub, icon, symbol, overlay, glare and line all go through StartOnly, because their start
    // needs nothing but t. A change there reaches all six kinds.
    void SetStartHub(int16_t t) {
        StartOnly(t);
    }
    void SetStartIcon(int16_t t) {
        StartOnly(t);
    }
    void SetStartSymbol(int16_t t) {
        StartOnly(t);
    }
    void SetStartOverlay(int16_t t) {
        StartOnly(t);
    }
    void SetStartGlare(int16_t t) {
        StartOnly(t);
    }
    void SetStartLine(int16_t t) {
        StartOnly(t);
    }

    // --- repeats and the non-linear scale --------------------------------------------------
    float NonLinValue(float v) const;
    // The copies are made from the start quad, so the matching SetStart call has to come before a
    // repeat.
    void RepeatTics(int16_t count, float start, float rads, int16_t steps, float tx, float ty,
                    const int16_t& reverse);
    // The scale start is in degrees here but in radians for RepeatLabelsNonlin. A scale that
    // begins at 225 degrees is passed as 225 to this call and as about 3.927 to that one, so the
    // argument cannot be shared between them.
    void RepeatTicsNonlin(int16_t count, float start, float rads, float delta,
                          float scaleStartDegrees, int16_t steps, float tx, float ty,
                          const int16_t& reverse);
    void RepeatLabels(int16_t count, float start, float rads, int16_t steps, float tx, float ty,
                      const int16_t& reverse);
    void RepeatLabelsNonlin(int16_t count, float start, float rads, float delta,
                            float scaleStartRadians, int16_t steps, float tx, float ty,
                            const int16_t& reverse);
    void RepeatAnnulars(int16_t count, float start, float rads, int16_t steps, float tx, float ty,
                        const int16_t& reverse);
    // Takes neither a delta nor a scale start, unlike the other Nonlin repeats, and gives the same
    // result as RepeatAnnulars. It lets callers treat the three kinds alike.
    void RepeatAnnularsNonlin(int16_t count, float start, float rads, int16_t steps, float tx,
                              float ty, const int16_t& reverse) {
        RepeatAnnulars(count, start, rads, steps, tx, ty, reverse);
    }

    // --- drawing ---------------------------------------------------------------------------
    void DrawShape(d3d8::Device& device, int32_t primitiveType, int32_t count);
    void DrawShapes(d3d8::Device& device, int32_t primitiveType, int16_t chained, int32_t count);
    // The table is passed in by reference for the call and the element keeps no texture of its
    // own. Since slot t belongs to one quad, the table has to be in the same order as the quads in
    // the vertex list.
    void DrawTexturedShapes(d3d8::Device& device, const TextureTable& textures,
                            int32_t primitiveType, int32_t count);
    void DrawSingleTexturedShapes(d3d8::Device& device, const TextureTable& textures,
                                  int32_t primitiveType, int32_t count);

    // Outline shapes: an arc of points, an arc of segments, and the annular's band.
    void DefineCircle(int32_t x0, int32_t y0, float radius, int32_t startDegrees,
                      int32_t stopDegrees, float res, int32_t color);
    // The arc limits are whole degrees, not the radians in which the element stores its angles. A
    // stored 1.5708 passed directly would be cut to 1 degree, so convert it to 90 first.
    void DefinePoly(int32_t x0, int32_t y0, float radius, int32_t startDegrees, int32_t stopDegrees,
                    float res, int32_t color);
    // Has no radius or angle arguments, unlike DefinePoly, so the annular's radii and angles have
    // to be set on the element beforehand.
    void DefineFatPoly(int32_t x0, int32_t y0, float res, int32_t color);
    // The text is taken by non-const reference, so a literal or a temporary will not compile. Pass
    // a copy if the original text is still needed afterwards.
    static std::string FlipTextVertical(std::string& text);
    static std::string FlipTextVertical2(std::string& text, int16_t pieceLength);

  private:
    // Degrees to radians. 180 * kK is about 3.14159274, which is pi as a float holds it and
    // slightly more than pi in double precision. Setters and the getters that divide have to use
    // this same constant, or a bug set to 45 would not read back as 45.
    static constexpr double kK = 0.0174532930056254;

    void StartOnly(int16_t t);
    void RequireStartQuad() const;
    void Tilt();
    void Turn(float a);
    void Lift(double r, double depth);
    void PlaceTic(int16_t t);
    void PlaceLabel(int16_t t);
    void TurnLabel(float angle);
    void Shift(float dx, float dy);
    float NonLinAngle(float a, float s) const;
    // Common frame of the repeat builders: sizes the list and walks the copies.
    template <typename CopyFn>
    void RepeatFrame(int16_t count, float rads, int16_t steps, const int16_t& reverse, CopyFn copy);
    void FinalMove(float tx, float ty);
    void DrawRange(d3d8::Device& device, int32_t primitiveType, int32_t count, int32_t firstVertex);
    int32_t DefaultCount(int32_t primitiveType, bool single) const;
    // Serves both the arc of points and the arc of segments; the last argument chooses between
    // them, so a change to the stepping affects both outlines.
    void ArcPoints(int32_t x0, int32_t y0, float radius, int32_t startDegrees, int32_t stopDegrees,
                   float res, int32_t color, bool segments);

// The empty braces give each field a zero, false or empty start, so a property that nobody has set
// still reads as a defined value.
#define SHAPES3D_DECLARE_FIELD(T, Name) T m_##Name{};
    SHAPES3D_PLAIN_MEMBERS(SHAPES3D_DECLARE_FIELD)
#undef SHAPES3D_DECLARE_FIELD

    int32_t m_AnnularColor = 0, m_AnnularColorA = 0;
    double m_AnnularStopValue = 0, m_AnnularValue = 0, m_AnnularOrthoValue = 0;
    std::string m_Caption;
    int32_t m_CaptionColor = 0, m_CaptionColorA = 0, m_CaptionBackColor = 0,
            m_CaptionBackColorA = 0;
    int32_t m_HubColor = 0, m_HubColorA = 0;
    int32_t m_IconColor = 0, m_IconColorA = 0;
    double m_IconX = 0, m_IconY = 0;
    float m_IconValue = 0;
    bool m_HasIconImage = false;
    int32_t m_LineColor = 0, m_LineColorA = 0;
    float m_LineDX = 0, m_LineDY = 0, m_LineValue = 0;
    // Doubles, unlike the float offsets above. A float has about seven significant digits and
    // would turn 123.456789 into about 123.456787.
    double m_LineX = 0, m_LineY = 0, m_LineX1 = 0, m_LineX2 = 0, m_LineY1 = 0, m_LineY2 = 0,
           m_LineCourse = 0;
    std::string m_MapLabel;
    int32_t m_MapLabelColor = 0, m_MapLabelColorA = 0, m_MapLabelBackColor = 0,
            m_MapLabelBackColorA = 0;
    float m_MapLabelD3DX = 0, m_MapLabelD3DY = 0, m_MapLabelDX = 0, m_MapLabelDY = 0,
          m_MapLabelValue = 0;
    int32_t m_NeedleColor = 0, m_NeedleColorA = 0, m_NeedleDigitalColor = 0,
            m_NeedleDigitalColorA = 0, m_NeedleDigitalBackColor = 0, m_NeedleDigitalBackColorA = 0;
    double m_NeedleValue = 0, m_NeedleOrthoValue = 0;
    int32_t m_BugColor = 0, m_BugColorA = 0;
    double m_BugValue = 0, m_BugOrthoValue = 0;
    int32_t m_OverlayColor = 0, m_OverlayColorA = 0, m_GlareColor = 0, m_GlareColorA = 0;
    int32_t m_SymbolColor = 0, m_SymbolColorA = 0;
    double m_SymbolX = 0, m_SymbolXX = 0, m_SymbolY = 0, m_SymbolYY = 0;
    float m_SymbolDX = 0, m_SymbolDY = 0, m_SymbolValue = 0, m_SymbolVar = 0;
    int32_t m_TicColor = 0, m_TicColorA = 0;
    // All four are in radians, whatever unit their getters return, so member code that reads them
    // directly must not apply kK again.
    double m_TicStartValue = 0, m_TicStopValue = 0, m_TicValue = 0, m_TicOrthoValue = 0;
    int16_t m_TicNormal = 0;
    bool m_LabelsMade = false;
    // Runs parallel to m_LabelIDs: one index means the same label in both, so the two have to be
    // resized together.
    std::vector<std::string> m_LabelValues;
    std::vector<int16_t> m_LabelIDs;
    int32_t m_TicLabelColor = 0, m_TicLabelColorA = 0, m_TicLabelBackColor = 0,
            m_TicLabelBackColorA = 0;

    // False at first, so a part that was designed as off is not mistaken for one that a missing
    // reading took off.
    bool m_NoReadingOff = false;

    std::vector<ShapeVertex> m_VertexList;
    // Kept beside the vector's own size, and it is what Vertices() reports. Code that resizes the
    // list has to update both.
    int32_t m_Vertices = 0;
    int32_t m_TextFields = 0;
    int32_t m_StripCount = 0;
    int32_t m_LineCount = 0;
    int16_t m_TicCnt = 0;
    std::vector<TextRect> m_TextRects;
};
