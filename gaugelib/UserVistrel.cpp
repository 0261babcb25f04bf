/*
 * Keeps the settings and live values of a gauge control and turns incoming readings into angles
 * for its shapes. Counts size the tables of shapes, fonts and scales; an ID then selects an entry,
 * and the properties that follow act on whatever is selected. A reading goes from the selected
 * shape to that shape's scale, through ValueToAngle, and back into the shape as an angle. The
 * calls therefore have an order: counts, then scale limits and angles, then SetScaleRanges, then
 * values. The selection is shared state that several methods change as they work, so a caller
 * should select again before relying on it.
 */
#include "gaugelib/UserVistrel.h"

#include <atomic>
#include <cmath>
#include <fstream>

#include "gaugelib/VistrelNumerics.h"
#include "gaugelib/clsReadWrite.h"
#include "gaugelib/modPublic.h"
#include "platform/agauge/NoReading.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/Path.h"

using Vistrel::Fail;
using Vistrel::kDegToRad;
using Vistrel::Sng;

namespace {

// Set when any control is created on this thread; the device set-up requires it.
thread_local bool g_controlCreated = false;
// Shared by all threads, unlike the flag above, so the counter is atomic: two controls created at
// once still get different handles. The first one gets 0x10000, the next 0x10001.
std::atomic<int32_t> g_nextHwnd{0x10000};

// Sets the length exactly, so it shortens a column as well as lengthening it. Entries below n keep
// their values, and new ones start at zero, false or empty.
template <typename T>
void Grow(std::vector<T>& v, size_t n) {
    v.resize(n);
}

}  // namespace

// --- tables --------------------------------------------------------------------------------

void ElementTable::Dimension(size_t n) {
    // Shapes below n stay as they are and those from n on are destroyed. New slots hold no shape
    // until Slot is first asked for them.
    slots.resize(n);
    // Slot refuses a table until this is set, whatever the length of its slots.
    allocated = true;
}

// The columns run in parallel, one entry per scale, and ScaleIndex makes one check for nearly all
// of them. A new column must be resized here too, or an index that passes that check would run
// past its end.
void ScaleTable::Dimension(size_t n) {
    Grow(direction, n);
    Grow(maxValue, n);
    Grow(minValue, n);
    Grow(originX, n);
    Grow(originY, n);
    Grow(startAngle, n);
    Grow(stopAngle, n);
    Grow(relSize, n);
    Grow(drawOrder, n);
    Grow(clipMin, n);
    Grow(clipMinRaw, n);
    Grow(clipMax, n);
    Grow(clipAnnular, n);
    Grow(clipTic, n);
    Grow(clipNeedle, n);
    Grow(angleRange, n);
    Grow(valueRange, n);
    Grow(on, n);
    Grow(zeroArc, n);
    Grow(endArc, n);
}

// As with the scales, FontIndex checks once for the whole row, so these columns must keep the same
// length.
void FontTable::Dimension(size_t n) {
    Grow(bold, n);
    Grow(italic, n);
    Grow(name, n);
    Grow(size, n);
    Grow(resolution, n);
    Grow(font, n);
    Grow(strikethru, n);
    Grow(underline, n);
}

// --- creation ------------------------------------------------------------------------------

UserVistrel::UserVistrel() {
    // One slot each makes ID 0 usable before a count is set. Overlays and glares are not in this
    // list: their tables are first dimensioned when their count is set to more than 0.
    for (ElementTable* t : {&shapes_.annulars, &shapes_.tics, &shapes_.labels, &shapes_.needles,
                            &shapes_.digitals, &shapes_.hubs, &shapes_.captions, &shapes_.bugs,
                            &shapes_.icons, &shapes_.symbols, &shapes_.lines, &shapes_.mapLabels})
        t->Dimension(1);
    fonts_.Dimension(1);
    // Scale 0 exists from the start; its end arc only after the first Scales let.
    scales_.Dimension(1);
    scales_.endArc.clear();
    symbolLibrary_.emplace_back();
    heightFactor_ = 1.0f;
    widthFactor_ = 1.0f;
    // An opaque handle, unique per control, for hosts that keep it as a key.
    hwnd_ = g_nextHwnd++;
    g_controlCreated = true;
}

UserVistrel::~UserVistrel() = default;

// Tells whether a control was ever created on the calling thread. A control made on another thread
// doesn't count, and destroying the control doesn't set the flag back.
bool UserVistrel::CreationFlag() {
    return g_controlCreated;
}

// Finds a shape by its ID and creates it on first use, so even a read can fill an empty slot. A
// table dimensioned to 3 takes the IDs 0 to 2; others, and a table never dimensioned, end in error
// 9. Fail must not return, as the indexing after it has no further check. The shape lives on the
// heap, so the reference outlasts growth of the table, but not a cut below its ID.
clsShapes3D& UserVistrel::Slot(ElementTable& table, int16_t id) {
    if (!table.allocated) Fail(9);
    if (id < 0 || static_cast<size_t>(id) >= table.slots.size()) Fail(9);
    auto& slot = table.slots[static_cast<size_t>(id)];
    if (!slot) slot = std::make_unique<clsShapes3D>();
    return *slot;
}

// The range check for the selected scale happens here, at use, because the ScaleID setter takes
// any number.
size_t UserVistrel::ScaleIndex() const {
    if (scaleID_ < 0 || static_cast<size_t>(scaleID_) >= scales_.Size()) Fail(9);
    return static_cast<size_t>(scaleID_);
}

// Does for the selected font what ScaleIndex does for the scale; the font properties go through it
// on reading and on writing.
size_t UserVistrel::FontIndex() const {
    if (fontID_ < 0 || static_cast<size_t>(fontID_) >= fonts_.Size()) Fail(9);
    return static_cast<size_t>(fontID_);
}

// Converts a value to degrees by its share of the selected scale's range. With a value range of
// 200 over 270 degrees, 100 gives 135. The minimum is not subtracted here: SetScaleRanges accounts
// for it by moving the zero arc. The scale must be selected first, and its ranges computed.
double UserVistrel::ValueToAngle(double v) const {
    size_t s = ScaleIndex();
    return Vistrel::Div(v, scales_.valueRange[s]) * scales_.angleRange[s];
}

// --- gauge level ---------------------------------------------------------------------------

int32_t UserVistrel::Hwnd() {
    return hwnd_;
}

float UserVistrel::CameraPositionX() {
    return cameraPositionX_;
}
void UserVistrel::CameraPositionX(float v) {
    cameraPositionX_ = v;
}
float UserVistrel::CameraPositionY() {
    return cameraPositionY_;
}
void UserVistrel::CameraPositionY(float v) {
    cameraPositionY_ = v;
}
bool UserVistrel::GaugeTransparent() {
    return gaugeTransparent_;
}
void UserVistrel::GaugeTransparent(bool v) {
    gaugeTransparent_ = v;
}
int32_t UserVistrel::BacklightOpacity() {
    return backlightOpacity_;
}
void UserVistrel::BacklightOpacity(int32_t v) {
    backlightOpacity_ = v;
}
int32_t UserVistrel::DarkGlareOpacity() {
    return darkGlareOpacity_;
}
void UserVistrel::DarkGlareOpacity(int32_t v) {
    darkGlareOpacity_ = v;
}
int16_t UserVistrel::ControlTop() {
    return Vistrel::IntOfLong(controlTop_);
}
void UserVistrel::ControlTop(int16_t v) {
    controlTop_ = v;
}
int16_t UserVistrel::ControlLeft() {
    return Vistrel::IntOfLong(controlLeft_);
}
void UserVistrel::ControlLeft(int16_t v) {
    controlLeft_ = v;
}
int16_t UserVistrel::ControlHeight() {
    return Vistrel::IntOfLong(controlHeight_);
}
void UserVistrel::ControlHeight(int16_t v) {
    controlHeight_ = v;
}
int16_t UserVistrel::ControlWidth() {
    return Vistrel::IntOfLong(controlWidth_);
}
void UserVistrel::ControlWidth(int16_t v) {
    controlWidth_ = v;
}
int16_t UserVistrel::RenderHeight() {
    return Vistrel::IntOfLong(renderHeight_);
}
void UserVistrel::RenderHeight(int16_t v) {
    renderHeight_ = v;
}
int16_t UserVistrel::RenderWidth() {
    return Vistrel::IntOfLong(renderWidth_);
}
void UserVistrel::RenderWidth(int16_t v) {
    renderWidth_ = v;
}
int16_t UserVistrel::RenderBlank() {
    return renderBlank_;
}
// Stores the product with the flag as it stands now, so BlackGaugeEnabled has to be set first and
// a later change of it leaves this value alone. With the flag at 0 the result is 0 whatever v is.
void UserVistrel::RenderBlank(int16_t v) {
    renderBlank_ = Vistrel::Mul16(v, blackGaugeEnabled_);
}
int16_t UserVistrel::BlackGaugeEnabled() {
    return blackGaugeEnabled_;
}
void UserVistrel::BlackGaugeEnabled(int16_t v) {
    blackGaugeEnabled_ = v;
}

// Sets the overlay's visibility along with the setting, so a visibility changed elsewhere is
// overwritten by the next call.
void UserVistrel::ShowNames(bool v) {
    showNames_ = v;
    nameOverlayVisible_ = v;
}

// Only a ratio below 1 stretches the height: 0.5 gives a height factor of 2. At 1 or above both
// factors are 1. The width factor is 1 either way.
void UserVistrel::AspectRatio(float v) {
    if (v < 1.0f) {
        widthFactor_ = 1.0f;
        heightFactor_ = Sng(Vistrel::Div(1.0, v));
    } else {
        widthFactor_ = 1.0f;
        heightFactor_ = 1.0f;
    }
}

float UserVistrel::QuadSize() {
    return quadSize_;
}
// The height follows the size, which keeps the quad square. Font sizes are stored relative to this
// value, so changing it also changes what FontSize returns.
void UserVistrel::QuadSize(float v) {
    quadSize_ = v;
    quadHeight_ = v;
}
float UserVistrel::RelativeResolution() {
    return relativeResolution_;
}
void UserVistrel::RelativeResolution(float v) {
    relativeResolution_ = v;
}
bool UserVistrel::ControlInitialised() {
    return controlInitialised_;
}
void UserVistrel::ControlInitialised(bool v) {
    controlInitialised_ = v;
}
std::string UserVistrel::AvionelPath() {
    return avionelPath_;
}
void UserVistrel::AvionelPath(const std::string& v) {
    avionelPath_ = v;
}
std::string UserVistrel::CockpitPath() {
    return cockpitPath_;
}
// Takes the bare folder name and puts a backslash on both sides: Panel becomes \Panel\. The getter
// returns the wrapped form, so passing that back in would wrap it a second time.
void UserVistrel::CockpitPath(const std::string& v) {
    cockpitPath_ = "\\" + v + "\\";
}
std::string UserVistrel::BitmapPath() {
    return bitmapPath_;
}
std::string UserVistrel::MapBitmapPath() {
    return mapBitmapPath_;
}
float UserVistrel::Scalar() {
    return scalar_;
}
void UserVistrel::Scalar(float v) {
    scalar_ = v;
}
bool UserVistrel::HasSens() {
    return hasSens_;
}
void UserVistrel::HasSens(bool v) {
    hasSens_ = v;
}
float UserVistrel::SensM1() {
    return sensM1_;
}
void UserVistrel::SensM1(float v) {
    sensM1_ = v;
}
float UserVistrel::SensX2() {
    return sensX2_;
}
void UserVistrel::SensX2(float v) {
    sensX2_ = v;
}
float UserVistrel::SensM2() {
    return sensM2_;
}
void UserVistrel::SensM2(float v) {
    sensM2_ = v;
}
float UserVistrel::SensX3() {
    return sensX3_;
}
void UserVistrel::SensX3(float v) {
    sensX3_ = v;
}
float UserVistrel::SensM3() {
    return sensM3_;
}
void UserVistrel::SensM3(float v) {
    sensM3_ = v;
}
std::string UserVistrel::Family() {
    return family_;
}
void UserVistrel::Family(const std::string& v) {
    family_ = v;
}
std::string UserVistrel::AircraftType() {
    return aircraftType_;
}
void UserVistrel::AircraftType(const std::string& v) {
    aircraftType_ = v;
}
std::string UserVistrel::CodeBase() {
    return codeBase_;
}
void UserVistrel::CodeBase(const std::string& v) {
    codeBase_ = v;
}
std::string UserVistrel::GaugeName() {
    return gaugeName_;
}
void UserVistrel::GaugeName(const std::string& v) {
    gaugeName_ = v;
}
std::string UserVistrel::Mode() {
    return mode_;
}
void UserVistrel::Mode(const std::string& v) {
    mode_ = v;
}
std::string UserVistrel::ModeId() {
    return modeId_;
}
void UserVistrel::ModeId(const std::string& v) {
    modeId_ = v;
}
std::string UserVistrel::DispType() {
    return dispType_;
}
void UserVistrel::DispType(const std::string& v) {
    dispType_ = v;
}
float UserVistrel::MapSize() {
    return 20.0f;
}
// Reads scale 0 whatever ScaleID is. The constructor creates that scale, so the entry is there
// before Scales is called.
float UserVistrel::MapYOffset() {
    return Sng(scales_.originY.at(0));
}
int16_t UserVistrel::DirectionX() {
    return Vistrel::Int(directionX_);
}
void UserVistrel::DirectionX(int16_t v) {
    directionX_ = v;
}
int16_t UserVistrel::DirectionY() {
    return Vistrel::Int(directionY_);
}
void UserVistrel::DirectionY(int16_t v) {
    directionY_ = v;
}
bool UserVistrel::HasNavMap() {
    return hasNavMap_;
}
void UserVistrel::HasNavMap(bool v) {
    hasNavMap_ = v;
}
int16_t UserVistrel::ControlID() {
    return controlID_;
}
void UserVistrel::ControlID(int16_t v) {
    controlID_ = v;
}
bool UserVistrel::DrawNonlinTics() {
    return drawNonlinTics_;
}
void UserVistrel::DrawNonlinTics(bool v) {
    drawNonlinTics_ = v;
}
bool UserVistrel::AdfInRmiMode() {
    return adfInRmiMode_;
}
void UserVistrel::AdfInRmiMode(bool v) {
    adfInRmiMode_ = v;
}
bool UserVistrel::Enabled() {
    return enabled_;
}
void UserVistrel::Enabled(bool v) {
    enabled_ = v;
}

// --- counts and selectors ------------------------------------------------------------------

#define VISTREL_COUNT(Name, field, table)                           \
    int16_t UserVistrel::Name() {                                   \
        return field;                                               \
    }                                                               \
    void UserVistrel::Name(int16_t n) {                             \
        field = n;                                                  \
        if (n > 0) shapes_.table.Dimension(static_cast<size_t>(n)); \
    }
// The setter stores the count and, for n above 0, dimensions the table of that name. A count of 0
// or less leaves the table and its shapes in place, so the count, not the table's length, says how
// many are meant. Raising a count keeps the shapes already set up; lowering it drops those past
// the end.
VISTREL_COUNT(Annulars, annularsCount_, annulars)
VISTREL_COUNT(Captions, captionsCount_, captions)
VISTREL_COUNT(Hubs, hubsCount_, hubs)
VISTREL_COUNT(Icons, iconsCount_, icons)
VISTREL_COUNT(Lines, linesCount_, lines)
VISTREL_COUNT(MapLabels, mapLabelsCount_, mapLabels)
VISTREL_COUNT(Bugs, bugsCount_, bugs)
VISTREL_COUNT(Symbols, symbolsCount_, symbols)
VISTREL_COUNT(Overlays, overlaysCount_, overlays)
VISTREL_COUNT(Glares, glaresCount_, glares)
#undef VISTREL_COUNT

int16_t UserVistrel::Fonts() {
    return fontsCount_;
}
// Fonts follow the same rule as the shape counts: 0 or less changes only the count, and a larger
// count keeps the fonts already described.
void UserVistrel::Fonts(int16_t n) {
    fontsCount_ = n;
    if (n > 0) fonts_.Dimension(static_cast<size_t>(n));
}

int16_t UserVistrel::Needles() {
    return needlesCount_;
}
// A needle's digital readout has the same index as the needle, so both tables and both counts move
// together. The smoothing angles must follow as well, because NeedleValue indexes them with
// needleID_. Needles already there keep their angle, and new ones start at 0.
void UserVistrel::Needles(int16_t n) {
    needlesCount_ = n;
    digitalCount_ = n;
    if (n > 0) {
        shapes_.needles.Dimension(static_cast<size_t>(n));
        shapes_.digitals.Dimension(static_cast<size_t>(n));
        needleSmoothAngles_.resize(static_cast<size_t>(n), 0.0f);
    }
}

int16_t UserVistrel::tics() {
    return ticsCount_;
}
// Labels are dimensioned with the tics so that a tic's ID is valid in both tables.
void UserVistrel::tics(int16_t n) {
    ticsCount_ = n;
    if (n > 0) {
        shapes_.tics.Dimension(static_cast<size_t>(n));
        shapes_.labels.Dimension(static_cast<size_t>(n));
    }
}

#define VISTREL_SELECTOR(Name, field)   \
    int16_t UserVistrel::Name() {       \
        return field;                   \
    }                                   \
    void UserVistrel::Name(int16_t v) { \
        field = v;                      \
    }
// The setters check nothing. FontID(-1) is accepted, and the error comes later, when a font
// property asks FontIndex for the entry. Some selectors also change without a call here: a new
// needle, annular, bug or tic value selects that shape's scale, and DoSensitivity selects a needle
// or tic.
VISTREL_SELECTOR(FontID, fontID_)
VISTREL_SELECTOR(AnnularID, annularID_)
VISTREL_SELECTOR(CaptionID, captionID_)
VISTREL_SELECTOR(HubID, hubID_)
VISTREL_SELECTOR(IconID, iconID_)
VISTREL_SELECTOR(LineID, lineID_)
VISTREL_SELECTOR(MapLabelID, mapLabelID_)
VISTREL_SELECTOR(NeedleID, needleID_)
VISTREL_SELECTOR(BugID, bugID_)
VISTREL_SELECTOR(SymbolID, symbolID_)
VISTREL_SELECTOR(TicID, ticID_)
VISTREL_SELECTOR(OverlayID, overlayID_)
VISTREL_SELECTOR(GlareID, glareID_)
VISTREL_SELECTOR(ScaleID, scaleID_)
VISTREL_SELECTOR(CaptionDrawOrder, captionDrawOrder_)
VISTREL_SELECTOR(IconDrawOrder, iconDrawOrder_)
VISTREL_SELECTOR(SymbolDrawOrder, symbolDrawOrder_)
VISTREL_SELECTOR(MaskDrawOrder, maskDrawOrder_)
VISTREL_SELECTOR(FrameStyle, frameStyle_)
#undef VISTREL_SELECTOR

// --- value inputs --------------------------------------------------------------------------

double UserVistrel::NeedleValue() {
    return SelNeedle().NeedleValue();
}

// Takes a value in the units of the needle's scale, but hands the needle an angle in degrees.
// Along the way it holds the value at the stop, smooths the movement if asked to, and updates the
// digital readout.
void UserVistrel::NeedleValue(double v) {
    clsShapes3D& needle = SelNeedle();
    // ValueToAngle works on the selected scale, so this has to come before it. The scale stays
    // selected afterwards, even when there is no reading.
    scaleID_ = needle.NeedleScaleID();
    // A value without a reading takes the needle off where it stands, and its readout shows
    // that there is none; the next value puts it back.
    if (!needle.TakeReading(v, clsShapes3D::Shown::Needle)) {
        if (needle.NeedleDigital()) Slot(shapes_.digitals, needleID_).Caption(noreading::kText);
        return;
    }
    bool smoothing = needle.NeedleSmoothing();
    double stop = needle.NeedleStopValue();
    // The stop is a lower limit in scale units, applied before the conversion: with a stop of 40,
    // a value of 25 puts the needle at 40.
    double x = v >= stop ? v : stop;
    double target = ValueToAngle(x);
    if (smoothing) {
        // The constructor gives needle 0 a shape but no smoothing angle; Needles sizes that
        // vector. A valid shape therefore doesn't prove a valid index here, and it is checked
        // separately.
        if (needleID_ < 0 || static_cast<size_t>(needleID_) >= needleSmoothAngles_.size()) Fail(9);
        float& s = needleSmoothAngles_[static_cast<size_t>(needleID_)];
        // Moves a tenth of the remaining way on each call: from 0 towards 100 it goes 10, 19,
        // 27.1. The speed depends on how often values arrive, not on time. The way is a plain
        // difference with no wrap at 360, so from 350 towards 10 the first step goes back to 316.
        float next = Sng((target - s) * 0.1 + s);
        s = next;
        needle.NeedleValue(static_cast<double>(next));
    } else {
        needle.NeedleValue(target);
    }
    // The readout gets the value as it came in, without the stop or the smoothing: in the example
    // above it shows 25 while the needle stands at 40.
    if (needle.NeedleDigital()) Slot(shapes_.digitals, needleID_).Caption(vb::CStr(v));
}

double UserVistrel::AnnularValue() {
    return SelAnnular().AnnularValue();
}
// Works as for a needle, but without stop, smoothing or readout. A value without a reading returns
// before the conversion, so no new angle is set, though the annular's scale is already selected.
void UserVistrel::AnnularValue(double v) {
    clsShapes3D& a = SelAnnular();
    scaleID_ = a.AnnularScaleID();
    if (!a.TakeReading(v, clsShapes3D::Shown::Annular)) return;
    a.AnnularValue(ValueToAngle(v));
}

double UserVistrel::BugValue() {
    return SelBug().BugValue();
}
void UserVistrel::BugValue(double v) {
    clsShapes3D& b = SelBug();
    scaleID_ = b.BugScaleID();
    if (!b.TakeReading(v, clsShapes3D::Shown::Bug)) return;
    b.BugValue(ValueToAngle(v));
}

double UserVistrel::TicValue() {
    return SelTic().TicValue();
}
// The tic's scale is selected first, as ValueToAngle needs it. The tic is then turned by the
// resulting angle in degrees.
void UserVistrel::TicValue(double v) {
    scaleID_ = SelTic().TicScaleID();
    clsShapes3D& t = SelTic();
    if (!t.TakeReading(v, clsShapes3D::Shown::Tic)) return;
    t.TicValue(ValueToAngle(v));
}

// Unlike the values above, this is already an angle: no scale is involved and none gets selected.
// The symbol receives radians, so 180 arrives as about 3.1416.
void UserVistrel::SymbolVar(double degrees) {
    SelSymbol().SymbolVar(degrees * kDegToRad);
}
double UserVistrel::MMapLabelD3DY() {
    return SelMapLabel().MapLabelD3DY();
}

std::string UserVistrel::LabelValue(const vb::Variant& index) {
    clsShapes3D& t = SelTic();
    return t.LabelValue(vb::CLng(index));
}
void UserVistrel::LabelValue(const vb::Variant& index, const std::string& text) {
    clsShapes3D& t = SelTic();
    t.LabelValue(vb::CLng(index), text);
}
int16_t UserVistrel::LabelID(const vb::Variant& index) {
    clsShapes3D& t = SelTic();
    return t.LabelID(vb::CLng(index));
}
void UserVistrel::LabelID(const vb::Variant& index, int16_t id) {
    clsShapes3D& t = SelTic();
    t.LabelID(vb::CLng(index), id);
}

// --- background, mask, frame ---------------------------------------------------------------

int32_t UserVistrel::GaugeBorderStyle() {
    return borderStyle_;
}
void UserVistrel::GaugeBorderStyle(int32_t v) {
    borderStyle_ = Vistrel::IntOfLong(v);
}
int32_t UserVistrel::BackColor() {
    return backColor_;
}
// The converted colour is computed here and only read by BackColorA, so both fields must be set
// together. The mask and frame colours work the same way.
void UserVistrel::BackColor(int32_t v) {
    backColor_ = v;
    backColorA_ = modPublic::ColorToD3D(v, 255);
}
int32_t UserVistrel::BackColorA() {
    return backColorA_;
}
std::string UserVistrel::BackPicture() {
    return backPicture_;
}
void UserVistrel::BackPicture(const std::string& v) {
    backPicture_ = v;
}
double UserVistrel::BackPicScale() {
    return backPicScale_;
}
// Rounds to single precision, so 0.1 reads back as about 0.1000000015. A comparison with the
// number passed in needs a tolerance.
void UserVistrel::BackPicScale(double v) {
    backPicScale_ = Sng(v);
}
// Returns radians although the setter takes degrees: after 90 is set, this gives about 1.5708.
double UserVistrel::BackPicValue() {
    return backPicValue_;
}
void UserVistrel::BackPicValue(double v) {
    // A card picture turned by a value without a reading is taken off, as a tic card is.
    backPicNoReading_ = noreading::Is(v);
    // The last angle is kept while there is no reading. The flag is written on each call, so the
    // next real value clears it and replaces the angle.
    if (backPicNoReading_) return;
    backPicValue_ = v * kDegToRad;
}
std::string UserVistrel::MaskPicture() {
    return maskPicture_;
}
void UserVistrel::MaskPicture(const std::string& v) {
    maskPicture_ = v;
}
int32_t UserVistrel::MaskColor() {
    return maskColor_;
}
void UserVistrel::MaskColor(int32_t v) {
    maskColor_ = v;
    maskColorA_ = modPublic::ColorToD3D(v, 255);
}
int32_t UserVistrel::MaskColorA() {
    return maskColorA_;
}
double UserVistrel::MaskPicScale() {
    return maskPicScale_;
}
void UserVistrel::MaskPicScale(double v) {
    maskPicScale_ = Sng(v);
}
double UserVistrel::MaskpicValue() {
    return maskpicValue_;
}
// Follows BackPicValue: degrees in, radians kept, and a value without a reading sets the flag but
// leaves the angle.
void UserVistrel::MaskpicValue(double v) {
    maskPicNoReading_ = noreading::Is(v);
    if (maskPicNoReading_) return;
    maskpicValue_ = v * kDegToRad;
}
double UserVistrel::BorderWidth() {
    return borderWidth_;
}
void UserVistrel::BorderWidth(double v) {
    borderWidth_ = v;
}
double UserVistrel::BevelInner() {
    return bevelInner_;
}
void UserVistrel::BevelInner(double v) {
    bevelInner_ = v;
}
double UserVistrel::BevelOuter() {
    return bevelOuter_;
}
void UserVistrel::BevelOuter(double v) {
    bevelOuter_ = v;
}
double UserVistrel::BevelWidth() {
    return bevelWidth_;
}
void UserVistrel::BevelWidth(double v) {
    bevelWidth_ = v;
}
float UserVistrel::GaugeFieldOfView() {
    return gaugeFieldOfView_;
}
void UserVistrel::GaugeFieldOfView(float v) {
    gaugeFieldOfView_ = v;
}
float UserVistrel::InflateLinScale() {
    return Sng(inflateLinScale_);
}
void UserVistrel::InflateLinScale(float v) {
    inflateLinScale_ = v;
}
float UserVistrel::NavLabelOffsetX() {
    return navLabelOffsetX_;
}
void UserVistrel::NavLabelOffsetX(float v) {
    navLabelOffsetX_ = v;
}
float UserVistrel::NavLabelOffsetY() {
    return navLabelOffsetY_;
}
void UserVistrel::NavLabelOffsetY(float v) {
    navLabelOffsetY_ = v;
}
bool UserVistrel::HasBackImage() {
    return hasBackImage_ != 0;
}
// Stored as -1 or 0, as Visual Basic represents True and False. The getter tests against 0 rather
// than for -1, so another nonzero value would also read as true. The mask and frame flags follow
// suit.
void UserVistrel::HasBackImage(bool v) {
    hasBackImage_ = v ? -1 : 0;
}
bool UserVistrel::HasMaskImage() {
    return hasMaskImage_ != 0;
}
void UserVistrel::HasMaskImage(bool v) {
    hasMaskImage_ = v ? -1 : 0;
}
bool UserVistrel::HasFrameImage() {
    return hasFrameImage_ != 0;
}
void UserVistrel::HasFrameImage(bool v) {
    hasFrameImage_ = v ? -1 : 0;
}

double UserVistrel::FrameBottom() {
    return frameBottom_;
}
void UserVistrel::FrameBottom(double v) {
    frameBottom_ = v;
}
// Reading the colour also clears the flag that the setter raises. Code that needs to know whether
// the colour was set must ask FrameFlag before it calls this. FrameColorA leaves the flag alone.
int32_t UserVistrel::FrameColor() {
    frameFlag_ = false;
    return frameColor_;
}
void UserVistrel::FrameColor(int32_t v) {
    frameColor_ = v;
    frameColorA_ = modPublic::ColorToD3D(v, 255);
    frameFlag_ = true;
}
int32_t UserVistrel::FrameColorA() {
    return frameColorA_;
}
double UserVistrel::FrameLeft() {
    return frameLeft_;
}
void UserVistrel::FrameLeft(double v) {
    frameLeft_ = v;
}
std::string UserVistrel::FramePicture() {
    return framePicture_;
}
void UserVistrel::FramePicture(const std::string& v) {
    framePicture_ = v;
}
double UserVistrel::Frameright() {
    return frameRight_;
}
void UserVistrel::Frameright(double v) {
    frameRight_ = v;
}
std::string UserVistrel::FrameShape() {
    return frameShapeName_;
}
void UserVistrel::FrameShape(const std::string& v) {
    frameShapeName_ = v;
}
double UserVistrel::FramePicScale() {
    return framePicScale_;
}
void UserVistrel::FramePicScale(double v) {
    framePicScale_ = Sng(v);
}
double UserVistrel::FrameTop() {
    return frameTop_;
}
void UserVistrel::FrameTop(double v) {
    frameTop_ = v;
}
bool UserVistrel::FrameFlag() {
    return frameFlag_;
}
void UserVistrel::FrameFlag(bool v) {
    frameFlag_ = v;
}

// --- fonts ---------------------------------------------------------------------------------

bool UserVistrel::FontBold() {
    return fonts_.bold[FontIndex()];
}
void UserVistrel::FontBold(bool v) {
    fonts_.bold[FontIndex()] = v;
}
bool UserVistrel::FontItalic() {
    return fonts_.italic[FontIndex()];
}
void UserVistrel::FontItalic(bool v) {
    fonts_.italic[FontIndex()] = v;
}
std::string UserVistrel::Fontname() {
    return fonts_.name[FontIndex()];
}
void UserVistrel::Fontname(const std::string& v) {
    fonts_.name[FontIndex()] = v;
}
// Undoes the setter's conversion with the quad size of the moment. A stored 0.5 reads as 10 at a
// quad size of 40 and as 20 at 80.
float UserVistrel::FontSize() {
    return Sng(static_cast<double>(fonts_.size[FontIndex()]) / 2.0 * quadSize_);
}
// Stores the size as a multiple of half the quad: 10 at a quad size of 40 becomes 0.5. QuadSize
// has to be set first, since it is the divisor here.
void UserVistrel::FontSize(float v) {
    size_t i = FontIndex();
    fonts_.size[i] = Sng(Vistrel::Div(v, quadSize_) * 2.0);
}
int16_t UserVistrel::FontResolution() {
    return fonts_.resolution[FontIndex()];
}
void UserVistrel::FontResolution(int16_t v) {
    fonts_.resolution[FontIndex()] = v;
}
std::string UserVistrel::Font() {
    return fonts_.font[FontIndex()];
}
void UserVistrel::Font(const std::string& v) {
    fonts_.font[FontIndex()] = v;
}
bool UserVistrel::FontStrikethru() {
    return fonts_.strikethru[FontIndex()];
}
void UserVistrel::FontStrikethru(bool v) {
    fonts_.strikethru[FontIndex()] = v;
}
bool UserVistrel::FontUnderline() {
    return fonts_.underline[FontIndex()];
}
void UserVistrel::FontUnderline(bool v) {
    fonts_.underline[FontIndex()] = v;
}

// --- scales --------------------------------------------------------------------------------

#define VISTREL_SCALE(Name, T, table)       \
    T UserVistrel::Name() {                 \
        return scales_.table[ScaleIndex()]; \
    }                                       \
    void UserVistrel::Name(T v) {           \
        scales_.table[ScaleIndex()] = v;    \
    }
// These write straight into the selected scale and recompute nothing. After a change of the
// limits, angles or direction, SetScaleRanges must run before the ranges and the zero arc match.
// It also overwrites a zero arc set by hand through ScaleZeroArc.
VISTREL_SCALE(ScaleON, bool, on)
VISTREL_SCALE(ScaleDirection, int16_t, direction)
VISTREL_SCALE(ScaleMaxValue, double, maxValue)
VISTREL_SCALE(ScaleMinValue, double, minValue)
VISTREL_SCALE(ScaleStartAngle, double, startAngle)
VISTREL_SCALE(ScaleStopAngle, double, stopAngle)
VISTREL_SCALE(ScaleRelSize, float, relSize)
VISTREL_SCALE(ScaleDrawOrder, int16_t, drawOrder)
VISTREL_SCALE(ScaleClipMax, float, clipMax)
VISTREL_SCALE(ScaleClipAnnular, bool, clipAnnular)
VISTREL_SCALE(ScaleClipTic, bool, clipTic)
VISTREL_SCALE(ScaleClipNeedle, bool, clipNeedle)
VISTREL_SCALE(ScaleZeroArc, float, zeroArc)
#undef VISTREL_SCALE

float UserVistrel::ScaleOriginX() {
    return Sng(scales_.originX[ScaleIndex()]);
}
void UserVistrel::ScaleOriginX(float v) {
    scales_.originX[ScaleIndex()] = v;
}
float UserVistrel::ScaleOriginY() {
    return Sng(scales_.originY[ScaleIndex()]);
}
void UserVistrel::ScaleOriginY(float v) {
    scales_.originY[ScaleIndex()] = v;
}

float UserVistrel::ScaleClipMin() {
    return scales_.clipMin[ScaleIndex()];
}
// Lowers the limit by (sqrt(2) - 1) * 20, about 8.28, so 50 is stored as about 41.72. ScaleClipMin
// returns the lowered number and ScaleClipMinRaw the one passed in. To copy a scale, use the raw
// one, or the reduction is applied twice.
void UserVistrel::ScaleClipMin(float v) {
    size_t i = ScaleIndex();
    scales_.clipMin[i] = Sng(static_cast<double>(v) - (std::sqrt(2.0) - 1.0) * 20.0);
    scales_.clipMinRaw[i] = v;
}
float UserVistrel::ScaleClipMinRaw() {
    return scales_.clipMinRaw[ScaleIndex()];
}

// Checks the length of its own column instead of calling ScaleIndex. Until Scales is first set
// above 0, scale 0 passes that check while this column is still empty.
float UserVistrel::ScaleEndArc() {
    if (scaleID_ < 0 || static_cast<size_t>(scaleID_) >= scales_.endArc.size()) Fail(9);
    return scales_.endArc[static_cast<size_t>(scaleID_)];
}
void UserVistrel::ScaleEndArc(float v) {
    if (scaleID_ < 0 || static_cast<size_t>(scaleID_) >= scales_.endArc.size()) Fail(9);
    scales_.endArc[static_cast<size_t>(scaleID_)] = v;
}

int16_t UserVistrel::Scales() {
    return scalesCount_;
}
// A count of 0 or less is stored but leaves the scales as they are.
void UserVistrel::Scales(int16_t n) {
    scalesCount_ = n;
    if (n <= 0) return;
    scales_.Dimension(static_cast<size_t>(n));
    for (size_t s = 0; s < static_cast<size_t>(n); ++s) {
        // Equal ranges make ValueToAngle return the value itself, so 90 means 90 degrees until
        // SetScaleRanges runs. The loop covers the scales that already existed too, so their
        // ranges must be computed again after a change of the count.
        scales_.angleRange[s] = 360.0f;
        scales_.valueRange[s] = 360.0f;
    }
}

// Derives the ranges and zero arc that later values depend on from the limits, angles and
// direction, which must be set before. The scale stays selected afterwards.
void UserVistrel::SetScaleRanges(int16_t scale) {
    scaleID_ = scale;
    size_t s = ScaleIndex();
    float a = Sng(scales_.stopAngle[s] - scales_.startAngle[s]);
    // The angles are in radians. A scale that runs through zero gives a negative span, and one
    // full turn puts it right: from 5.5 to 1.0 is -4.5, which becomes about 1.78, or 102 degrees.
    // Equal angles give a span of 0, not a full circle.
    if (a < 0) a = Sng(static_cast<double>(a) + 6.28318530717958);
    scales_.angleRange[s] = Sng(static_cast<double>(a) * Vistrel::kRadToDeg);
    scales_.valueRange[s] = Sng(scales_.maxValue[s] - scales_.minValue[s]);
    // The angle, in radians, that the minimum takes up, since ValueToAngle counts from 0 and not
    // from the minimum. With limits 50 and 250 over 270 degrees it is 50 / 200 * 270 = 67.5
    // degrees, about 1.178.
    double shift = Vistrel::Div(scales_.minValue[s], scales_.valueRange[s]) *
                   scales_.angleRange[s] * kDegToRad;
    // Places value 0 so that the minimum falls on an end of the scale. With a direction of 0 or
    // less that end is the start angle, and zero lies the shift before it; otherwise it is the
    // stop angle, and zero lies the shift beyond it.
    scales_.zeroArc[s] = scales_.direction[s] <= 0 ? Sng(scales_.startAngle[s] - shift)
                                                   : Sng(scales_.stopAngle[s] + shift);
}

// --- sensitivity curves --------------------------------------------------------------------

void UserVistrel::DoSensitivityPositive(int16_t, float) {}

// Scales a raw input, bends it by the sensitivity curve and passes the result on as a needle value
// (indicator 0) or a tic value (1). Any other indicator has no effect. The curve's factors are
// read before needleID_ is set to the index.
void UserVistrel::DoSensitivity(int16_t indicator, int16_t index, float fsVal) {
    float v = Sng(static_cast<double>(fsVal) * NeedleScalar());
    double m1 = NeedleM1(), x2 = NeedleX2(), m2 = NeedleM2(), x3 = NeedleX3(), m3 = NeedleM3(),
           x4 = NeedleX4(), m4 = NeedleM4();
    double r;
    // A zero x3 changes the meaning of the factors: m1, m2 and m3 become the coefficients of a
    // quadratic, and x2, x4 and m4 are not used.
    if (x3 == 0.0) {
        // The polynomial at v itself, on both sides of 0 and at 0 (its limit, M3).
        r = m1 * v * v + m2 * v + m3;
    } else {
        // Straight pieces with slopes m1 to m4, worked out on the magnitude and mirrored for
        // negative input. Each piece adds the full rise of those before it, so the curve has no
        // jumps; this needs x2, x3 and x4 in ascending order. With breaks at 10, 20 and 30 and
        // slopes 1, 2 and 3, an input of 25 gives 20 + 10 + 15 = 45, and -25 gives -45.
        double a = v > 0 ? v : -static_cast<double>(v);
        if (a < x2)
            r = m1 * a;
        else if (a < x3)
            r = (a - x2) * m2 + m1 * x2;
        else if (a < x4)
            r = (x3 - x2) * m2 + m1 * x2 + (a - x3) * m3;
        else
            r = (x3 - x2) * m2 + m1 * x2 + (x4 - x3) * m3 + (a - x4) * m4;
        if (v < 0) r = -r;
    }
    float result = Sng(r);
    if (indicator == 0) {
        // The value setter works on the selected needle, so the index is selected first. It stays
        // selected after the call, as does the needle's scale.
        needleID_ = index;
        NeedleValue(static_cast<double>(result));
    } else if (indicator == 1) {
        ticID_ = index;
        TicValue(static_cast<double>(result));
    }
}

// --- caption dump --------------------------------------------------------------------------

void UserVistrel::writeparameters() {
    // The dump goes to a known place: the folder set for it, else the program folder.
    std::string folder = dumpFolder_.empty() ? win32::App::Path() : dumpFolder_;
    std::string native = win32::Path::Native(folder + "\\cap.txt");
    if (native.empty()) Fail(vb::err::PathNotFound);
    // The whole text is built before the file is opened. An error while reading a caption
    // therefore leaves an earlier dump untouched.
    std::string text;
    for (int16_t i = 0; i < captionsCount_; ++i) {
        // Slot creates a caption that was never set up, so it appears in the dump with its initial
        // values instead of stopping it.
        clsShapes3D& c = Slot(shapes_.captions, i);
        text += vb::WriteLine({vb::Variant("---------------------------")});
        // Moves the caption selection along, so after the dump the last caption is the selected
        // one.
        captionID_ = i;
        text += vb::WriteLine({vb::Variant("CaptionID         "), vb::Variant(i)});
        text += vb::WriteLine({vb::Variant("CaptionOn         "), vb::Variant(c.CaptionOn())});
        text += vb::WriteLine({vb::Variant("Caption           "), vb::Variant(c.Caption())});
        text += vb::WriteLine({vb::Variant("CaptionColor      "), vb::Variant(c.CaptionColor())});
        text +=
            vb::WriteLine({vb::Variant("CaptionBackColor  "), vb::Variant(c.CaptionBackColor())});
        text += vb::WriteLine({vb::Variant("CaptionAlign      "), vb::Variant(c.CaptionAlign())});
        text += vb::WriteLine({vb::Variant("CaptionFontID     "), vb::Variant(c.CaptionFontID())});
        text += vb::WriteLine({vb::Variant("CaptionX          "), vb::Variant(c.CaptionX())});
        text += vb::WriteLine({vb::Variant("CaptionY          "), vb::Variant(c.CaptionY())});
    }
    text += vb::WriteLine({vb::Variant("===========================")});
    // Binary mode writes the line ends just as WriteLine made them, and truncation replaces an
    // earlier dump.
    std::ofstream out(native, std::ios::binary | std::ios::trunc);
    if (!out) Fail(75);
    out << text;
    out.close();
    // Output is buffered, so a failed write may only show when close flushes it. That is why the
    // stream is tested after closing.
    if (!out) Fail(57);
}

// --- events --------------------------------------------------------------------------------

void UserVistrel::Raise(int32_t id, std::vector<vb::Variant>& args) {
    // Without a sink the event is dropped and the arguments keep their values. The sink gets the
    // vector itself and can change it, which Pic1_MouseDown relies on.
    if (eventSink_) eventSink_(id, args);
}

void UserVistrel::Pic1_Click() {
    std::vector<vb::Variant> none;
    Raise(1, none);
}

void UserVistrel::Pic1_DblClick() {
    std::vector<vb::Variant> none;
    Raise(2, none);
}

void UserVistrel::Pic1_MouseDown(int16_t& button, int16_t& shift, float& x, float& y) {
    // The order button, shift, x, y is fixed: the sink sees them by position and they are read
    // back by the same positions. The sink may replace values but must leave four entries in
    // place.
    std::vector<vb::Variant> args{vb::Variant(button), vb::Variant(shift), vb::Variant(x),
                                  vb::Variant(y)};
    Raise(3, args);
    // The arguments go by reference: what the host wrote back is the caller's.
    button = vb::CInt(args[0]);
    shift = vb::CInt(args[1]);
    x = vb::CSng(args[2]);
    y = vb::CSng(args[3]);
}
