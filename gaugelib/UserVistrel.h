#pragma once
// The 3D gauge control. A host creates it, sets its gauge-level properties and element counts,
// selects the current element of a kind with the kind's id member, sets that element's
// properties through the control, feeds it values, and loads or saves the gauge as a gauge
// definition file. Every member is reachable typed (the C++ members below, generated from the
// member list of UserVistrelMembers.h) and by name or dispatch id (Invoke), and both reach the
// same code.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gaugelib/UserVistrelMembers.h"
#include "gaugelib/clsShapes3D.h"
#include "platform/vb/Variant.h"

class clsReadWrite;
struct VistrelRenderState;

// The element tables of one kind: a slot holds an element or is empty; a table that was never
// dimensioned (overlays and glares of a new control) makes every member of its kind fail.
struct ElementTable {
    bool allocated = false;
    std::vector<std::unique_ptr<clsShapes3D>> slots;

    void Dimension(size_t n);
    size_t Size() const { return slots.size(); }
};

// One table per element kind (and the two companion tables of rings and needles).
struct ElementShapes {
    ElementTable annulars, tics, labels, needles, digitals, hubs, captions, bugs, icons, symbols,
        lines, mapLabels, overlays, glares;
};

// The parallel per-scale tables, indexed by ScaleID.
struct ScaleTable {
    std::vector<int16_t> direction;
    std::vector<double> maxValue, minValue, originX, originY, startAngle, stopAngle;
    std::vector<float> relSize;
    std::vector<int16_t> drawOrder;
    std::vector<float> clipMin, clipMinRaw, clipMax;
    std::vector<bool> clipAnnular, clipTic, clipNeedle;
    std::vector<float> angleRange, valueRange;
    std::vector<bool> on;
    std::vector<float> zeroArc;
    std::vector<float> endArc;  // stays empty until the first Scales let above 0

    size_t Size() const { return direction.size(); }
    void Dimension(size_t n);
};

// The eight parallel font tables, indexed by FontID.
struct FontTable {
    std::vector<bool> bold, italic;
    std::vector<std::string> name;
    std::vector<float> size;  // kept relative to QuadSize
    std::vector<int16_t> resolution;
    std::vector<std::string> font;
    std::vector<bool> strikethru, underline;

    size_t Size() const { return bold.size(); }
    void Dimension(size_t n);
};

// One entry of the automation interface.
enum class MemberAccess { ReadWrite, ReadOnly, WriteOnly, Indexed, Method };

struct MemberInfo {
    const char* name;
    int32_t dispId;
    MemberAccess access;
    char type;  // B I L S D T for properties, 0 for methods
};

enum class InvokeKind { Get, Let, Call };

struct EventInfo {
    int32_t id;
    const char* name;
};

class UserVistrel {
  public:
    // The creation handler: one empty slot per element table (overlays and glares stay
    // undimensioned), one font entry, one scale entry, one empty symbol library row.
    UserVistrel();
    ~UserVistrel();
    UserVistrel(const UserVistrel&) = delete;
    UserVistrel& operator=(const UserVistrel&) = delete;

    // --- the typed interface, generated from the member list ------------------------------
#define VISTREL_VT_B bool
#define VISTREL_VT_I int16_t
#define VISTREL_VT_L int32_t
#define VISTREL_VT_S float
#define VISTREL_VT_D double
#define VISTREL_VT_T std::string
#define VISTREL_VP_B bool
#define VISTREL_VP_I int16_t
#define VISTREL_VP_L int32_t
#define VISTREL_VP_S float
#define VISTREL_VP_D double
#define VISTREL_VP_T const std::string&

#define VISTREL_FWD_RW(K, N, T) \
    VISTREL_VT_##T N() {        \
        return Sel##K().N();    \
    }                           \
    void N(VISTREL_VP_##T v) {  \
        Sel##K().N(v);          \
    }
#define VISTREL_FWD_RO(K, N, T) \
    VISTREL_VT_##T N() {        \
        return Sel##K().N();    \
    }
#define VISTREL_FWD_WO(K, N, T) \
    void N(VISTREL_VP_##T v) {  \
        Sel##K().N(v);          \
    }
#define VISTREL_CTRL_RW(N, T) \
    VISTREL_VT_##T N();       \
    void N(VISTREL_VP_##T v);
#define VISTREL_CTRL_RO(N, T) VISTREL_VT_##T N();
#define VISTREL_CTRL_WO(N, T) void N(VISTREL_VP_##T v);
#define VISTREL_CTRL_RWX(N, T)                  \
    VISTREL_VT_##T N(const vb::Variant& index); \
    void N(const vb::Variant& index, VISTREL_VP_##T v);
#define VISTREL_IMPL_CTRL(N, T, A) VISTREL_CTRL_##A(N, T)
#define VISTREL_IMPL_Annular(N, T, A) VISTREL_FWD_##A(Annular, N, T)
#define VISTREL_IMPL_Caption(N, T, A) VISTREL_FWD_##A(Caption, N, T)
#define VISTREL_IMPL_Hub(N, T, A) VISTREL_FWD_##A(Hub, N, T)
#define VISTREL_IMPL_Icon(N, T, A) VISTREL_FWD_##A(Icon, N, T)
#define VISTREL_IMPL_Line(N, T, A) VISTREL_FWD_##A(Line, N, T)
#define VISTREL_IMPL_MapLabel(N, T, A) VISTREL_FWD_##A(MapLabel, N, T)
#define VISTREL_IMPL_Needle(N, T, A) VISTREL_FWD_##A(Needle, N, T)
#define VISTREL_IMPL_Bug(N, T, A) VISTREL_FWD_##A(Bug, N, T)
#define VISTREL_IMPL_Tic(N, T, A) VISTREL_FWD_##A(Tic, N, T)
#define VISTREL_IMPL_Symbol(N, T, A) VISTREL_FWD_##A(Symbol, N, T)
#define VISTREL_IMPL_Overlay(N, T, A) VISTREL_FWD_##A(Overlay, N, T)
#define VISTREL_IMPL_Glare(N, T, A) VISTREL_FWD_##A(Glare, N, T)
#define VISTREL_DECLARE_PROPERTY(N, T, A, ID, IMPL) VISTREL_IMPL_##IMPL(N, T, A)
#define VISTREL_DECLARE_NO_METHOD(N, ID)
    USERVISTREL_MEMBERS(VISTREL_DECLARE_PROPERTY, VISTREL_DECLARE_NO_METHOD)
#undef VISTREL_DECLARE_PROPERTY
#undef VISTREL_DECLARE_NO_METHOD

    // --- methods -------------------------------------------------------------------------
    // The rendering half (device, scene build, render pass): see UserVistrelRender.cpp.
    bool Initialise();
    void InitData();
    void InitScale();
    void Render();
    void DrawGauge(int16_t drawId);
    void Transform3D(float rx, float ry, float rz, float sc, float tx, float ty, float tz, float cx,
                     float cy, float cz);
    void Transform3DZRaw(float ra);
    void TransLate3DRaw(float x, float y, float z);

    // Gauge definition files. ReadIniFile's result is always false; WriteIniFile reports
    // whether the file was saved.
    bool ReadIniFile(const std::string& file);
    void WriteIniSection(const std::string& section, const std::string& iniFile);
    // What WriteIniSection writes of the groups, as the text of a file that held nothing else;
    // nothing of the gauge changes, its element selections included. A host compares two of
    // them to see which keys changed on the gauge in between.
    std::string IniSectionText(const std::vector<std::string>& groups);
    bool WriteIniFile(const std::string& file, bool killFile = false);

    // The nav-map layer.
    vb::Variant SetSymbols(const std::vector<int16_t>& opa, const std::vector<int32_t>& clr,
                           const std::vector<float>& x, const std::vector<float>& y,
                           const std::vector<std::string>& navType, float crs,
                           const std::vector<bool>& valid);
    vb::Variant SetSymbols_6(const std::vector<int16_t>& opa, const std::vector<int32_t>& clr,
                             const std::vector<float>& x, const std::vector<float>& y,
                             const std::vector<std::string>& navType,
                             const std::vector<float>& navRot, float crs,
                             const std::vector<float>& navLgt, const std::vector<bool>& valid);
    vb::Variant SetLines(const std::vector<float>& lx1, const std::vector<float>& ly1,
                         const std::vector<float>& lx2, const std::vector<float>& ly2,
                         const std::vector<float>& lcrs, float crs,
                         const std::vector<int16_t>& lopa, const std::vector<int32_t>& lclr,
                         const std::vector<bool>& lvalid);
    vb::Variant SetLines_6(const std::vector<float>& lx1, const std::vector<float>& ly1,
                           const std::vector<float>& lx2, const std::vector<float>& ly2,
                           const std::vector<float>& lcrs, const std::vector<int16_t>& lopa,
                           const std::vector<int32_t>& lclr, const std::vector<std::string>& lid,
                           const std::vector<int16_t>& lmulti, const std::vector<bool>& lvalid);
    void ClearLines();
    void ClearSymbols();
    void ClearMapLabels();
    vb::Variant SetMapLabels(const std::vector<int32_t>& clr, const std::vector<int32_t>& bclr,
                             const std::vector<float>& x, const std::vector<float>& y,
                             const std::vector<std::string>& navId,
                             const std::vector<std::string>& navType, float& crs,
                             const std::vector<bool>& valid);
    vb::Variant SymbolFromLib(std::string& navType);
    bool SetMapTransformationXYR(float dX, float dY, float crs);

    // Sensitivity curves.
    void DoSensitivityPositive(int16_t index, float fsVal);
    void DoSensitivity(int16_t indicator, int16_t index, float fsVal);

    // Writes the settings of every caption to cap.txt in the caption dump folder.
    void writeparameters();

    // The editor's adders: Add equal to 1 adds an element with its starting values, anything
    // else removes the last one.
    void AddCaption(const vb::Variant& add);
    void AddScale(const vb::Variant& add);
    void AddTic(const vb::Variant& add);
    void AddAnnular(const vb::Variant& add);
    void AddNeedle(const vb::Variant& add);
    void AddBug(const vb::Variant& add);
    void AddFont(const vb::Variant& add);
    void AddHub(const vb::Variant& add);
    void AddIcon(const vb::Variant& add);

    // --- automation: by name and by dispatch id --------------------------------------------
    static const std::vector<MemberInfo>& Members();
    static const std::vector<EventInfo>& Events();
    // Name lookup ignores letter case. Nothing when the name is no member.
    static std::optional<int32_t> DispIdOfName(std::string_view name);
    static const MemberInfo* MemberOfDispId(int32_t dispId);
    // A get returns the value; a let takes the value as its last argument (after the index of
    // LabelValue and LabelID); a call passes the method's arguments, by-reference ones written
    // back. A missing member, or the missing side of a read-only or write-only one, fails with
    // error 438; a wrong argument count with 450.
    vb::Variant Invoke(int32_t dispId, InvokeKind kind, std::vector<vb::Variant>& args);
    vb::Variant Invoke(std::string_view name, InvokeKind kind, std::vector<vb::Variant>& args);
    vb::Variant Get(std::string_view name);
    void Let(std::string_view name, const vb::Variant& value);

    // --- events ----------------------------------------------------------------------------
    // The host's event sink: event id and its arguments, passed by reference.
    using EventSink = std::function<void(int32_t id, std::vector<vb::Variant>& args)>;
    void SetEventSink(EventSink sink) {
        eventSink_ = std::move(sink);
    }
    // The drawing surface's own events, raised on to the host.
    void Pic1_Click();
    void Pic1_DblClick();
    void Pic1_MouseDown(int16_t& button, int16_t& shift, float& x, float& y);
    // The control's resize, with its new inner size in twips (its scale width and height):
    // moves the drawing surface Pic1 to the top-left corner, sized by the width and height
    // factors, and keeps the size, rounded to whole twips, as the surface width and height.
    void UserControl_Resize(float scaleWidth, float scaleHeight);

    // --- what the rendering half and the hosts' tools read --------------------------------
    ElementShapes& Shapes() {
        return shapes_;
    }
    ScaleTable& ScaleData() {
        return scales_;
    }
    FontTable& FontData() {
        return fonts_;
    }
    clsShapes3D* GaugeShape() {
        return gaugeShape_.get();
    }
    clsShapes3D* MaskShape() {
        return maskShape_.get();
    }
    clsShapes3D* FrameShapeElement() {
        return frameShape_.get();
    }
    float CameraDistanceFactor() const {
        return cameraDistanceFactor_;
    }
    float QuadHeight() const {
        return quadHeight_;
    }
    float HeightFactor() const {
        return heightFactor_;
    }
    float WidthFactor() const {
        return widthFactor_;
    }
    int32_t SurfaceWidth() const {
        return surfaceWidth_;
    }
    int32_t SurfaceHeight() const {
        return surfaceHeight_;
    }
    // Whether the back picture or the mask, turned by a value, has none with a reading: it is
    // not drawn.
    bool BackPictureNoReading() const {
        return backPicNoReading_;
    }
    bool MaskPictureNoReading() const {
        return maskPicNoReading_;
    }
    int16_t DigitalCount() const {
        return digitalCount_;
    }
    const std::vector<float>& NeedleSmoothAngles() const {
        return needleSmoothAngles_;
    }
    // The name overlay.
    bool NameOverlayVisible() const {
        return nameOverlayVisible_;
    }
    const std::string& NameOverlayText() const {
        return nameOverlayText_;
    }
    // The symbol library table: nav type and image file name pairs.
    std::vector<std::pair<std::string, std::string>>& SymbolLibrary() {
        return symbolLibrary_;
    }
    // Whether any control has been created on this thread.
    static bool CreationFlag();

    // The range and zero-arc rule of one scale, as the scene build and the render pass apply it
    // to the scale of each tic ring they build.
    void SetScaleRanges(int16_t scale);
    // Fresh element objects for every counted kind, and the image folders of the gauge; called
    // by the gauge file loader.
    void CreateGaugeShapes(const std::string& folderName);
    // Copies a ring's label placement into its label element.
    void CopyTicToLabel(int16_t ring);

    // Folder of the caption dump (cap.txt); the program folder when empty.
    void SetDumpFolder(std::string folder) {
        dumpFolder_ = std::move(folder);
    }

  private:
    // Both symbol loaders: the older form has no turn (navRot null) and no length (navLgt null).
    vb::Variant LoadSymbols(const std::vector<int16_t>& opa, const std::vector<int32_t>& clr,
                            const std::vector<float>& x, const std::vector<float>& y,
                            const std::vector<std::string>& navType,
                            const std::vector<float>* navRot, float crs,
                            const std::vector<float>* navLgt, const std::vector<bool>& valid);
    friend struct VistrelDispatch;
    // The drawing half (gaugelib/RenderState.h) works on the model's fields directly.
    friend struct VistrelRenderer;

    clsShapes3D& Slot(ElementTable& table, int16_t id);
    clsShapes3D& SelAnnular() {
        return Slot(shapes_.annulars, annularID_);
    }
    clsShapes3D& SelCaption() {
        return Slot(shapes_.captions, captionID_);
    }
    clsShapes3D& SelHub() {
        return Slot(shapes_.hubs, hubID_);
    }
    clsShapes3D& SelIcon() {
        return Slot(shapes_.icons, iconID_);
    }
    clsShapes3D& SelLine() {
        return Slot(shapes_.lines, lineID_);
    }
    clsShapes3D& SelMapLabel() {
        return Slot(shapes_.mapLabels, mapLabelID_);
    }
    clsShapes3D& SelNeedle() {
        return Slot(shapes_.needles, needleID_);
    }
    clsShapes3D& SelBug() {
        return Slot(shapes_.bugs, bugID_);
    }
    clsShapes3D& SelTic() {
        return Slot(shapes_.tics, ticID_);
    }
    clsShapes3D& SelSymbol() {
        return Slot(shapes_.symbols, symbolID_);
    }
    clsShapes3D& SelOverlay() {
        return Slot(shapes_.overlays, overlayID_);
    }
    clsShapes3D& SelGlare() {
        return Slot(shapes_.glares, glareID_);
    }

    size_t ScaleIndex() const;
    size_t FontIndex() const;
    // value / value range x angle range of the current scale, in degrees.
    double ValueToAngle(double v) const;
    void Raise(int32_t id, std::vector<vb::Variant>& args);

    // Gauge definition files.
    clsReadWrite& Ini();
    std::string GaugeFilePath(const std::string& file) const;

    // gauge level
    int16_t controlID_ = 0;
    int32_t surfaceWidth_ = 0, surfaceHeight_ = 0;
    std::string family_, aircraftType_, codeBase_, gaugeName_, mode_, modeId_, dispType_;
    std::vector<std::pair<std::string, std::string>> symbolLibrary_;
    bool hasNavMap_ = false;
    double inflateLinScale_ = 0;
    int32_t controlTop_ = 0, controlLeft_ = 0, controlHeight_ = 0, controlWidth_ = 0,
            renderHeight_ = 0, renderWidth_ = 0;
    bool controlInitialised_ = false;
    int16_t renderBlank_ = 0, blackGaugeEnabled_ = 0;
    float heightFactor_ = 1.0f, widthFactor_ = 1.0f;
    float gaugeFieldOfView_ = 0;
    int32_t backColor_ = 0, backColorA_ = 0;
    double borderWidth_ = 0, bevelInner_ = 0, bevelOuter_ = 0, bevelWidth_ = 0;
    std::string backPicture_, maskPicture_, framePicture_;
    int16_t hasBackImage_ = 0, hasMaskImage_ = 0, hasFrameImage_ = 0;
    std::unique_ptr<clsShapes3D> gaugeShape_, maskShape_, frameShape_;
    FontTable fonts_;
    bool gaugeTransparent_ = false;
    int32_t backlightOpacity_ = 0, darkGlareOpacity_ = 0;
    int32_t maskColor_ = 0, maskColorA_ = 0, frameColor_ = 0, frameColorA_ = 0;
    int16_t maskDrawOrder_ = 0, frameStyle_ = 0;
    double frameBottom_ = 0, frameLeft_ = 0, frameRight_ = 0, frameTop_ = 0;
    std::string frameShapeName_;
    bool frameFlag_ = false;
    int16_t borderStyle_ = 0;
    // counts and selectors
    int16_t fontsCount_ = 0, annularsCount_ = 0, captionsCount_ = 0, hubsCount_ = 0,
            iconsCount_ = 0, linesCount_ = 0, mapLabelsCount_ = 0, needlesCount_ = 0,
            bugsCount_ = 0, symbolsCount_ = 0, ticsCount_ = 0, overlaysCount_ = 0, glaresCount_ = 0;
    int16_t fontID_ = 0, annularID_ = 0, captionID_ = 0, hubID_ = 0, iconID_ = 0, lineID_ = 0,
            mapLabelID_ = 0, needleID_ = 0, bugID_ = 0, symbolID_ = 0, ticID_ = 0, overlayID_ = 0,
            glareID_ = 0;
    int16_t iconDrawOrder_ = 0, symbolDrawOrder_ = 0, captionDrawOrder_ = 0;
    float navLabelOffsetX_ = 0, navLabelOffsetY_ = 0;
    int16_t digitalCount_ = 0;
    bool adfInRmiMode_ = false;
    std::unique_ptr<clsReadWrite> ini_;
    ElementShapes shapes_;
    float directionX_ = 0, directionY_ = 0;
    float cameraPositionX_ = 0, cameraPositionY_ = 0;
    std::string avionelPath_;
    std::string gaugeImageFolder_, mapImageFolder_;
    std::string cockpitPath_, bitmapPath_, mapBitmapPath_;
    float scalar_ = 0, sensM1_ = 0, sensX2_ = 0, sensM2_ = 0, sensX3_ = 0, sensM3_ = 0;
    bool hasSens_ = false;
    float cameraDistanceFactor_ = 0;
    float backPicScale_ = 0, maskPicScale_ = 0, framePicScale_ = 0;
    double backPicValue_ = 0, maskpicValue_ = 0;
    // The back or mask picture turned by a value without a reading: off until a value comes.
    bool backPicNoReading_ = false, maskPicNoReading_ = false;
    ScaleTable scales_;
    int16_t scaleID_ = 0, scalesCount_ = 0;
    bool drawNonlinTics_ = false;
    float quadSize_ = 0, quadHeight_ = 0;
    float relativeResolution_ = 0;
    std::vector<float> needleSmoothAngles_;
    bool enabled_ = false;
    bool showNames_ = false;
    bool nameOverlayVisible_ = true;
    std::string nameOverlayText_ = "txtTooltip";
    std::string dumpFolder_;
    EventSink eventSink_;
    int32_t hwnd_ = 0;
    // Device, textures and caches of the drawing half; made by the first Initialise.
    std::shared_ptr<VistrelRenderState> render_;
};
