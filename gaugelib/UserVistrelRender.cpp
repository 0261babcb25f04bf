// The control's device and its drawing: Initialise and the world-matrix methods, the render
// pass (its rebuild of changed elements in UserVistrelRebuild.cpp), and the draw passes; with the
// scene set-up the model needs (fresh element objects for a loaded gauge, the ring-to-label copy,
// the nav-map upkeep).

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "gaugelib/VistrelNumerics.h"
#include "gaugelib/clsReadWrite.h"
#include "gaugelib/modPublic.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"

using Vistrel::Fail;
using Vistrel::Sng;

void UserVistrel::ClearLines() {
    Lines(0);
}
void UserVistrel::ClearSymbols() {
    Symbols(0);
}
void UserVistrel::ClearMapLabels() {
    MapLabels(0);
}

// The scan runs to the end without an early exit, so when a type occurs twice the last row wins.
// An unknown type gives an empty string, not an error.
vb::Variant UserVistrel::SymbolFromLib(std::string& navType) {
    std::string found;
    for (const auto& row : symbolLibrary_)
        if (row.first == navType) found = row.second;
    return vb::Variant(found);
}

// Turns the offset by crs degrees and hands the same shift and course to every symbol, map label
// and line. With dX = 10, dY = 0 and crs = 90, px comes to about 0 and py to -10, so a positive
// course turns the offset clockwise. DrawMapLayer reads these values back when it places the
// layer.
bool UserVistrel::SetMapTransformationXYR(float dX, float dY, float crs) {
    double c = Vistrel::Sng(static_cast<double>(crs) * Vistrel::kDegToRad);
    float px = Vistrel::Sng(dX * std::cos(c) + dY * std::sin(c));
    float py = Vistrel::Sng(-dX * std::sin(c) + dY * std::cos(c));
    for (int16_t i = 0; i < symbolsCount_; ++i) {
        // The setters take no index and work on the current element, so the id has to be set
        // before them. The loop leaves it on the last symbol; the two loops below do the same with
        // their own ids.
        symbolID_ = i;
        SymbolDX(px);
        SymbolDY(py);
        SymbolValue(crs);
    }
    for (int16_t i = 0; i < mapLabelsCount_; ++i) {
        mapLabelID_ = i;
        // Labels get half the label offset on top of the common shift, so they stand beside the
        // point that the symbols use. The offset is added after the turn and therefore keeps its
        // direction on the screen whatever the course.
        MapLabelDX(px + navLabelOffsetX_ / 2.0);
        MapLabelDY(py + navLabelOffsetY_ / 2.0);
        MapLabelValue(crs);
    }
    for (int16_t i = 0; i < linesCount_; ++i) {
        lineID_ = i;
        LineDX(px);
        LineDY(py);
        LineValue(crs);
    }
    return true;
}

// Replaces the element objects of a loaded gauge with new ones, so anything set on the old ones is
// gone. The counts and the tables must be set up beforehand, as the loops here only fill slots.
// Overlays, glares, map labels, symbols and lines are not made here.
void UserVistrel::CreateGaugeShapes(const std::string& folderName) {
    ini_ = std::make_unique<clsReadWrite>();
    gaugeImageFolder_ = "\\GBmp\\" + family_ + "\\";
    mapImageFolder_ = "\\MBmp\\" + family_ + "\\";
    // Both folder strings begin and end with a backslash, so avionelPath_ is joined without a
    // separator. With family "A" and folder "B" the path ends in \GBmp\A\B, with no backslash
    // after it, while mapBitmapPath_ does end in one.
    bitmapPath_ = avionelPath_ + gaugeImageFolder_ + folderName;
    mapBitmapPath_ = avionelPath_ + mapImageFolder_;
    auto make = [](const char* type, int16_t id) {
        auto e = std::make_unique<clsShapes3D>();
        e->ClassID(id);
        e->ClassType(type);
        return e;
    };
    gaugeShape_ = make("Gauge", 0);
    maskShape_ = make("Mask", 0);
    frameShape_ = make("Frame", 0);
    float lin = Vistrel::Sng(inflateLinScale_);
    auto fill = [&](ElementTable& table, int16_t count, const char* type, bool linear) {
        for (int16_t i = 0; i < count; ++i) {
            // A table that was not allocated or is shorter than its count raises error 9,
            // subscript out of range. Slots filled before that point already hold their new
            // elements, so a failure leaves the set partly replaced.
            if (!table.allocated || static_cast<size_t>(i) >= table.slots.size()) Fail(9);
            auto e = make(type, i);
            if (linear) e->LinScale(lin);
            table.slots[static_cast<size_t>(i)] = std::move(e);
        }
    };
    fill(shapes_.tics, ticsCount_, "Tic", true);
    // Labels are counted by tic rings and digitals by needles: ring i owns label i, and needle i
    // owns readout i. The copy, the rebuilds and the draw passes rely on these shared indexes.
    fill(shapes_.labels, ticsCount_, "Label", true);
    fill(shapes_.annulars, annularsCount_, "Annular", true);
    fill(shapes_.needles, needlesCount_, "Needle", true);
    fill(shapes_.digitals, needlesCount_, "Digital", false);
    // The slots can be indexed without a check here because the fill just above has put an element
    // in each of the first needlesCount_ slots.
    for (int16_t i = 0; i < needlesCount_; ++i) shapes_.digitals.slots[i]->CaptionAlign("C");
    fill(shapes_.hubs, hubsCount_, "Hub", false);
    fill(shapes_.captions, captionsCount_, "Caption", false);
    fill(shapes_.bugs, bugsCount_, "Bug", true);
    fill(shapes_.icons, iconsCount_, "Icon", false);
    // Zero lets DrawIfChanged collect the gauge's draws; with any other value it collects none and
    // the frame has no elements.
    renderBlank_ = 0;
}

// Gives the label element of a ring the ring's scale, angles and lettering settings. Inner and
// outer radius both take the label radius, so the label band has no depth of its own: a label
// radius of 40 gives 40 for all three. The call also makes this ring the current one through
// ticID_.
void UserVistrel::CopyTicToLabel(int16_t ring) {
    ticID_ = ring;
    clsShapes3D& tic = Slot(shapes_.tics, ring);
    clsShapes3D& label = Slot(shapes_.labels, ring);
    label.TicScaleID(tic.TicScaleID());
    label.TicON(tic.TicON());
    label.TicDelta(tic.TicDelta());
    label.TicFontID(tic.TicFontID());
    label.TicLabelRadius(tic.TicLabelRadius());
    label.TicInnerRadius(tic.TicLabelRadius());
    label.TicOuterRadius(tic.TicLabelRadius());
    label.TicLabelRotated(tic.TicLabelRotated());
    label.TicLabelXtraRotated(tic.TicLabelXtraRotated());
    label.TicNormal(tic.TicNormal());
    label.TicOffset(tic.TicOffset());
    label.TicLabelOffset(tic.TicLabelOffset());
    label.TicLabelInvert(tic.TicLabelInvert());
}

// --- the drawing half --------------------------------------------------------------------

namespace {

using d3d8::D3DCOLOR;

// A quarter turn backwards in radians, used by PlaceWorld to tip an element out of the screen
// plane.
constexpr float kMinusQuarter = -1.5707964f;

}  // namespace

// Lays the corners out as top left, top right, bottom left, bottom right. A triangle strip needs
// this order: its two triangles are 0-1-2 and 1-2-3, which together cover the rectangle. The
// texture runs from 0 to 1 left to right and top to bottom, so it fills the quad exactly once.
void VistrelRenderer::Quad(clsShapes3D& e, double left, double right, double top, double bottom,
                           int32_t color) {
    e.Vertices(4);
    e.DefineQUAD(0, Sng(left), Sng(top), 0.0f, color, 0.0f, 0.0f);
    e.DefineQUAD(1, Sng(right), Sng(top), 0.0f, color, 1.0f, 0.0f);
    e.DefineQUAD(2, Sng(left), Sng(bottom), 0.0f, color, 0.0f, 1.0f);
    e.DefineQUAD(3, Sng(right), Sng(bottom), 0.0f, color, 1.0f, 1.0f);
}

using Vistrel::Sng;

// Creates the state on first use, so a size or a present callback can be stored before there is a
// device. Having a state therefore does not mean having a device, and callers that draw must still
// check for one.
VistrelRenderState& VistrelRenderer::State(UserVistrel& c) {
    if (!c.render_) c.render_ = std::make_shared<VistrelRenderState>();
    return *c.render_;
}

d3d8::Device& VistrelRenderer::Dev(UserVistrel& c) {
    // Drawing before Initialise: the device object is not set.
    if (!c.render_ || !c.render_->device) Fail(91);
    return *c.render_->device;
}

namespace VistrelRender {

// Without a device the caller gets a shared empty image instead of an error, so the call is
// allowed before Initialise.
const d3d8::Image& PresentedImage(UserVistrel& control) {
    static const d3d8::Image none;
    d3d8::Device* device = DeviceOf(control);
    return device ? device->PresentedImage() : none;
}

const std::vector<d3d8::Rect>& PresentedRects(UserVistrel& control) {
    static const std::vector<d3d8::Rect> none;
    d3d8::Device* device = DeviceOf(control);
    return device ? device->PresentedRects() : none;
}

// The callback is kept in the state as well as given to the device. It can thus be set before
// Initialise, and it survives a change of device because Initialise passes it on to the new one.
void SetPresentCallback(UserVistrel& control, std::function<void()> callback) {
    VistrelRenderState& st = VistrelRenderer::State(control);
    st.presentCallback = std::move(callback);
    if (st.device) st.device->SetPresentCallback(st.presentCallback);
}

// Null until Initialise has succeeded. The pointer does not own the device, so it must not be kept
// across another Initialise, which replaces the object.
d3d8::Device* DeviceOf(UserVistrel& control) {
    VistrelRenderState& st = VistrelRenderer::State(control);
    return st.device.get();
}

// Measuring needs a device. Without one the result is false and span keeps whatever the caller had
// in it.
bool CaptionSpan(UserVistrel& control, int16_t font, const std::string& text,
                 const std::string& align, double x, const std::string& xRight, Span& span) {
    if (!DeviceOf(control)) return false;
    span = VistrelRenderer::MeasureCaption(control, font, text, align, x, xRight);
    return true;
}

RenderCounts Counts(UserVistrel& control) {
    return VistrelRenderer::State(control).counts;
}

// Refers to the live state, so a later Resize changes what the caller sees; Counts, by contrast,
// returns a copy.
const PictureBox& Pic1Of(UserVistrel& control) {
    return VistrelRenderer::State(control).pic1;
}

}  // namespace VistrelRender

// With CreationFlag unset this returns false before any state or device is touched.
bool UserVistrel::Initialise() {
    if (!CreationFlag()) return false;
    return VistrelRenderer::Initialise(*this);
}
void UserVistrel::InitScale() {
    VistrelRenderer::InitScale(*this);
}
void UserVistrel::Render() {
    VistrelRenderer::Render(*this);
}
void UserVistrel::DrawGauge(int16_t drawId) {
    VistrelRenderer::DrawGauge(*this, drawId);
}
void UserVistrel::Transform3D(float rx, float ry, float rz, float sc, float tx, float ty, float tz,
                              float cx, float cy, float cz) {
    VistrelRenderer::Transform3D(*this, rx, ry, rz, sc, tx, ty, tz, cx, cy, cz);
}
void UserVistrel::Transform3DZRaw(float ra) {
    VistrelRenderer::Transform3DZRaw(*this, ra);
}
void UserVistrel::TransLate3DRaw(float x, float y, float z) {
    VistrelRenderer::TransLate3DRaw(*this, x, y, z);
}
void UserVistrel::UserControl_Resize(float scaleWidth, float scaleHeight) {
    VistrelRenderer::Resize(*this, scaleWidth, scaleHeight);
}

// May be called again, for instance after the render size changed. The new device replaces the old
// one, the caches are emptied, and the fixed render states, camera and default projection are set
// from the control's current fields. Later changes to the camera fields reach the view matrix here
// only when this runs again.
bool VistrelRenderer::Initialise(UserVistrel& c) {
    VistrelRenderState& st = State(c);
    st.displayMode = d3d8::GetAdapterDisplayMode(0);
    d3d8::PresentParameters pp;
    // The back buffer is the render size times the relative resolution, rounded as CLng does, with
    // halves going to the even number: 201 at 0.5 is 100.5 and gives 100, while 203 gives 101.5
    // and then 102.
    pp.BackBufferWidth = static_cast<uint32_t>(vb::CLng(
        static_cast<double>(Sng(c.renderWidth_ * static_cast<double>(c.relativeResolution_)))));
    pp.BackBufferHeight = static_cast<uint32_t>(vb::CLng(
        static_cast<double>(Sng(c.renderHeight_ * static_cast<double>(c.relativeResolution_)))));
    pp.BackBufferFormat = st.displayMode.Format;
    pp.BackBufferCount = 0;
    pp.MultiSampleType = 0;
    pp.SwapEffect = d3d8::D3DSWAPEFFECT_COPY_VSYNC;
    pp.hDeviceWindow = 0;
    pp.Windowed = true;
    pp.EnableAutoDepthStencil = false;
    pp.AutoDepthStencilFormat =
        d3d8::CheckDeviceFormat(0, d3d8::D3DDEVTYPE_HAL, st.displayMode.Format,
                                d3d8::D3DUSAGE_DEPTHSTENCIL, d3d8::D3DRTYPE_SURFACE,
                                d3d8::D3DFMT_D16) == d3d8::D3D_OK
            ? d3d8::D3DFMT_D16
            : d3d8::D3DFMT_UNKNOWN;
    // A failed CreateDevice leaves the old device in place.
    auto device = d3d8::CreateDevice(0, d3d8::D3DDEVTYPE_HAL, 0,
                                     d3d8::D3DCREATE_SOFTWARE_VERTEXPROCESSING, pp);
    st.device = std::move(device);
    // What belonged to the old device is of no use to the new one.
    st.fonts.clear();
    st.colorTextures.clear();
    st.images.clear();
    // The new device has shown nothing yet. Without this reset a frame equal to the last one would
    // be skipped and the new surface would stay empty.
    st.haveLast = false;
    st.DropLayers();
    d3d8::Device& dev = *st.device;
    if (st.presentCallback) dev.SetPresentCallback(st.presentCallback);

    dev.SetVertexShader(kShapeVertexFvf);
    // Colours come from the vertices and textures as they stand; with lighting on, the fixed
    // pipeline would compute them from lights and materials instead.
    dev.SetRenderState(d3d8::D3DRS_LIGHTING, 0);
    dev.SetRenderState(d3d8::D3DRS_ZENABLE, 1);
    dev.SetRenderState(d3d8::D3DRS_ALPHABLENDENABLE, 1);
    // Each draw is mixed with what lies beneath it by its alpha: 200 at alpha 0.25 over 100 gives
    // 50 + 75 = 125. The order of the draws is therefore part of the picture, and swapping two
    // passes changes the result.
    dev.SetRenderState(d3d8::D3DRS_SRCBLEND, d3d8::D3DBLEND_SRCALPHA);
    dev.SetRenderState(d3d8::D3DRS_DESTBLEND, d3d8::D3DBLEND_INVSRCALPHA);
    dev.SetTextureStageState(0, d3d8::D3DTSS_MINFILTER, d3d8::D3DTEXF_LINEAR);
    dev.SetTextureStageState(0, d3d8::D3DTSS_MAGFILTER, d3d8::D3DTEXF_LINEAR);

    st.cameraEye = CameraEye(c);
    // The up vector sets the roll of the whole picture: (0, 1) keeps it upright, (1, 0) turns it a
    // quarter. At least one of the two fields must be nonzero for the view to have an up
    // direction.
    st.cameraUp = {c.directionX_, c.directionY_, 0.0f};
    st.view = d3d8::MatrixLookAtLH(st.cameraEye, d3d8::Vector3{0, 0, 0}, st.cameraUp);
    dev.SetTransform(d3d8::D3DTS_VIEW, st.view);
    // The projection is also kept in the state, because Collect stores it with each draw.
    // DrawRings returns to the same near and far planes, 0.1 and 500, after a clipped element, so
    // the numbers must be changed in both places.
    st.projection = d3d8::MatrixPerspectiveFovLH(
        Sng(static_cast<double>(c.gaugeFieldOfView_) * Vistrel::kDegToRad), 1.0f, 0.1f, 500.0f);
    dev.SetTransform(d3d8::D3DTS_PROJECTION, st.projection);

    for (int16_t i = 0; i < c.ticsCount_; ++i) c.CopyTicToLabel(i);
    return true;
}

// Starts a fresh world matrix and drops the previous one, whereas Transform3DZRaw and
// TransLate3DRaw add to it. While draws are being collected the device is left alone: the matrix
// in st.world is enough, as Collect copies it into each draw.
void VistrelRenderer::Transform3D(UserVistrel& c, float rx, float ry, float rz, float sc, float tx,
                                  float ty, float tz, float cx, float cy, float cz) {
    VistrelRenderState& st = State(c);
    if (!st.device) Fail(91);
    st.world = World(rx, ry, rz, sc, tx, ty, tz, cx, cy, cz);
    if (!st.collecting) st.device->SetTransform(d3d8::D3DTS_WORLD, st.world);
}

// Scales first, then turns about the centre, then moves, so the centre must be given in scaled
// coordinates. The sign of rz is flipped to make positive angles run clockwise with y up: a
// quarter turn takes (0, 1) to (1, 0).
d3d8::Matrix VistrelRenderer::World(float rx, float ry, float rz, float sc, float tx, float ty,
                                    float tz, float cx, float cy, float cz) {
    d3d8::Quaternion q = d3d8::QuaternionRotationYawPitchRoll(ry, rx, -rz);
    d3d8::Vector3 centre{cx, cy, cz}, move{tx, ty, tz};
    return d3d8::MatrixAffineTransformation(sc, &centre, &q, &move);
}

// The eye sits on the negative z side and looks at the origin. A factor of 1 puts it at z = -50
// and a factor of 2 at -100, which makes the gauge look smaller.
d3d8::Vector3 VistrelRenderer::CameraEye(const UserVistrel& c) {
    return {c.cameraPositionX_, c.cameraPositionY_,
            Sng(static_cast<double>(c.cameraDistanceFactor_) * -50.0)};
}

// Appends a turn about the world's z axis, not about the element's centre, so a caller moves its
// pivot to the origin first. Unlike the rz of Transform3D, ra is not negated and turns the other
// way.
void VistrelRenderer::Transform3DZRaw(UserVistrel& c, float ra) {
    VistrelRenderState& st = State(c);
    if (!st.device) Fail(91);
    st.world = d3d8::MatrixMultiply(st.world, d3d8::MatrixRotationZ(ra));
    if (!st.collecting) st.device->SetTransform(d3d8::D3DTS_WORLD, st.world);
}

void VistrelRenderer::TransLate3DRaw(UserVistrel& c, float x, float y, float z) {
    VistrelRenderState& st = State(c);
    if (!st.device) Fail(91);
    st.world = d3d8::MatrixMultiply(st.world, d3d8::MatrixTranslation(x, y, z));
    if (!st.collecting) st.device->SetTransform(d3d8::D3DTS_WORLD, st.world);
}

void VistrelRenderer::Resize(UserVistrel& c, float scaleWidth, float scaleHeight) {
    // The resize never fails for the factors: whatever AspectRatio left (a negative ratio gives a
    // negative height factor, a tiny one a huge factor), the surface gets a size a window can
    // take, from nothing up to the largest Single.
    auto extent = [](float size, float factor) {
        float v = size * factor;
        // Written as a negated test so that NaN also ends up as 0. A width of 200 with a factor of
        // -0.5 gives -100 and so 0, and an infinite product is cut to the largest Single.
        if (!(v > 0.0f)) return 0.0f;
        return std::min(v, std::numeric_limits<float>::max());
    };
    VistrelRenderState& st = State(c);
    st.pic1 = {0.0f, 0.0f, extent(scaleWidth, c.widthFactor_),
               extent(scaleHeight, c.heightFactor_)};
    // These take the plain size without the aspect factors; only pic1 is shaped by them.
    c.surfaceWidth_ = vb::CLng(scaleWidth);
    c.surfaceHeight_ = vb::CLng(scaleHeight);
}

// --- the render pass -------------------------------------------------------------------------

void VistrelRenderer::Render(UserVistrel& c) {
    Pass pass;
    RebuildFrame(c);
    for (int16_t i = 0, n = c.ticsCount_; i < n; ++i)
        if (c.Slot(c.shapes_.tics, i).TicFlag()) RebuildTicRing(c, i, pass);
    for (int16_t i = 0, n = c.annularsCount_; i < n; ++i)
        if (c.Slot(c.shapes_.annulars, i).AnnularFlag()) RebuildAnnular(c, i);
    for (int16_t i = 0, n = c.captionsCount_; i < n; ++i)
        if (c.Slot(c.shapes_.captions, i).CaptionFlag()) RebuildCaption(c, i, pass);
    for (int16_t i = 0, n = c.needlesCount_; i < n; ++i)
        if (c.Slot(c.shapes_.digitals, i).CaptionFlag()) RebuildReadout(c, i, pass);
    for (int16_t i = 0, n = c.mapLabelsCount_; i < n; ++i) {
        clsShapes3D& e = c.Slot(c.shapes_.mapLabels, i);
        // A label that is off is passed over with its flag untouched, so a change made meanwhile
        // waits until the label is switched on.
        if (e.MapLabelOn() && e.MapLabelFlag()) RebuildMapLabel(c, i, pass);
    }
    for (int16_t i = 0, n = c.iconsCount_; i < n; ++i) RebuildIcon(c, i);
    for (int16_t i = 0, n = c.symbolsCount_; i < n; ++i) RebuildSymbol(c, i);
    for (int16_t i = 0, n = c.linesCount_; i < n; ++i) RebuildLine(c, i, pass);
    if (c.overlaysCount_ > 0) RebuildOverlay(c, pass);
    if (c.glaresCount_ > 0) RebuildGlare(c, pass);
    DrawIfChanged(c);
}

// The passes first collect what they draw; a frame that would draw exactly what the last one
// drew is not drawn again.
void VistrelRenderer::DrawIfChanged(UserVistrel& c) {
    d3d8::Device& dev = Dev(c);
    VistrelRenderState& st = State(c);
    // Holds values that shape the frame but do not show in the list of draws, such as the back
    // colour. Without them a mere change of background would look like an unchanged frame.
    st.head = {c.backColorA_, c.renderBlank_, c.scalesCount_};
    // Only the count goes back to zero. The old entries stay in st.frame so that Collect can write
    // over them without allocating again.
    st.collected = 0;
    st.bound = nullptr;
    st.collecting = true;
    try {
        if (c.renderBlank_ == 0)
            for (int16_t d = 0; d < c.scalesCount_; ++d) DrawGauge(c, d);
    } catch (...) {
        // The flag must be cleared on failure too; otherwise later transforms and texture changes
        // would go on being recorded and would not reach the device.
        st.collecting = false;
        throw;
    }
    st.collecting = false;
    // Cuts off what a longer earlier frame left behind: if 12 entries are there and 9 were
    // collected, the last 3 are stale and would otherwise be compared and drawn.
    st.frame.resize(st.collected);
    // Most renders of a panel's cycle find their gauge as it was: the draws as collected are
    // those the grid was given last, which it put as the last frame drawn holds them (the last
    // render drew that frame, or found its own the same), so they are neither put on the grid
    // again nor compared a second time.
    // The image is asked for last: while a frame is to be drawn, its pixels are left to be read
    // when they are shown.
    const bool comparable = st.haveLast && st.head == st.lastHead;
    const auto& pp = dev.GetPresentParameters();
    if (comparable && dev.OffersLayers() &&
        st.grid.Repeats(st.frame, dev.GetTransform(d3d8::D3DTS_VIEW), pp.BackBufferWidth,
                        pp.BackBufferHeight) &&
        !dev.PresentedImage().empty()) {
        ++st.counts.skipped;
        return;
    }
    SnapFrame(c);
    // The comparison has to follow SnapFrame, since lastFrame was stored after the same step; raw
    // draws could differ from it although the picture is the same.
    if (comparable && st.frame == st.lastFrame && !dev.PresentedImage().empty()) {
        ++st.counts.skipped;
        return;
    }
    // Cleared before drawing, so that if DrawFrame throws, the next render does not take the older
    // frame for the one on the surface.
    st.haveLast = false;
    DrawFrame(c);
    // The swap keeps both buffers in use: the frame just drawn becomes the reference, and the old
    // reference is the space the next collecting pass overwrites.
    st.lastFrame.swap(st.frame);
    st.lastHead = st.head;
    st.haveLast = true;
    ++st.counts.drawn;
}

// --- the draw passes -------------------------------------------------------------------------

void VistrelRenderer::SetPictureTexture(UserVistrel& c, int32_t index) {
    VistrelRenderState& st = State(c);
    auto& table = st.textures.picture;
    if (index < 0 || static_cast<size_t>(index) >= table.size()) Fail(9);
    d3d8::Texture* t = table[static_cast<size_t>(index)].get();
    if (st.collecting)
        st.bound = t;
    else
        Dev(c).SetTexture(0, t);
}

void VistrelRenderer::UnbindTexture(UserVistrel& c) {
    VistrelRenderState& st = State(c);
    if (st.collecting)
        st.bound = nullptr;
    else
        Dev(c).SetTexture(0, nullptr);
}

// Textures are compared by serial and generation, not by pointer, because a new texture may get
// the address of a freed one. Vertices are compared byte by byte, so 0.0 and -0.0 count as
// different; that costs at most an extra redraw. Clips match when both are unset or their contents
// are equal.
bool VistrelDraw::operator==(const VistrelDraw& o) const {
    return kind == o.kind && textureSerial == o.textureSerial &&
           textureGeneration == o.textureGeneration && world == o.world &&
           projection == o.projection && std::memcmp(v, o.v, sizeof v) == 0 &&
           (clip == o.clip || (clip && o.clip && *clip == *o.clip));
}

// Records one quad of four vertices with the world, projection and texture in force now. The
// vertices are copied, so a later change to the element does not reach a draw already collected.
void VistrelRenderer::Collect(UserVistrel& c, clsShapes3D& e, int32_t first,
                              VistrelDraw::Kind kind) {
    VistrelRenderState& st = State(c);
    const auto& list = e.VertexList();
    // The checks the element's draw and the device's checked draw make, so that collecting fails
    // where drawing would.
    if (first < 0 || first >= static_cast<int32_t>(list.size())) Fail(9);
    // A strip of two triangles needs four vertices from first onwards: with 10 in the list and
    // first = 8 only 2 remain, and the call throws.
    if (list.size() - static_cast<size_t>(first) < 4)
        throw d3d8::Error(d3d8::D3DERR_INVALIDCALL,
                          "DrawPrimitiveUP: 2 primitives need 4 vertices, " +
                              std::to_string(list.size() - static_cast<size_t>(first)) + " given");
    // The draws of the frame before are written over: every field is set.
    VistrelDraw& d =
        st.collected < st.frame.size() ? st.frame[st.collected] : st.frame.emplace_back();
    ++st.collected;
    d.kind = kind;
    d.world = st.world;
    d.projection = st.projection;
    d.texture = st.bound;
    d.textureSerial = st.bound ? st.bound->Serial() : 0;
    d.textureGeneration = st.bound ? st.bound->Generation() : 0;
    std::memcpy(d.v, list.data() + first, sizeof d.v);
    // The entry may be one reused from an earlier frame, so its old clip has to go or it would cut
    // this draw.
    d.clip.reset();
}

void VistrelRenderer::DrawShape(UserVistrel& c, clsShapes3D& e, VistrelDraw::Kind kind) {
    VistrelRenderState& st = State(c);
    if (!st.collecting) {
        e.DrawShape(Dev(c), d3d8::D3DPT_TRIANGLESTRIP, 2);
        return;
    }
    // Checked ahead of Collect so that a list of one to three vertices raises error 9, not the
    // device's invalid-call error.
    if (e.VertexList().size() < 4) Fail(9);
    Collect(c, e, 0, kind);
}

// Draws the element's quads with whatever texture is bound. Quad i starts at vertex 4 * i, so the
// third one uses vertices 8 to 11.
void VistrelRenderer::DrawShapes(UserVistrel& c, clsShapes3D& e) {
    VistrelRenderState& st = State(c);
    if (!st.collecting) {
        e.DrawShapes(Dev(c), d3d8::D3DPT_TRIANGLESTRIP, 0, 2);
        return;
    }
    for (int32_t i = 0; i < e.TicCnt(); ++i) Collect(c, e, 4 * i, VistrelDraw::Kind::Element);
}

// With single set, all quads share the texture at TextureIndex. Otherwise each quad has its own:
// with TextureIndex 5, quad 2 takes slot 7 and vertices 8 to 11. When collecting succeeds nothing
// is left bound, so a plain draw afterwards does not pick up this texture.
void VistrelRenderer::DrawTextured(UserVistrel& c, clsShapes3D& e, const TextureTable& table,
                                   bool single, VistrelDraw::Kind kind) {
    VistrelRenderState& st = State(c);
    if (!st.collecting) {
        if (single)
            e.DrawSingleTexturedShapes(Dev(c), table, d3d8::D3DPT_TRIANGLESTRIP, 0);
        else
            e.DrawTexturedShapes(Dev(c), table, d3d8::D3DPT_TRIANGLESTRIP, 0);
        return;
    }
    int32_t first = e.TextureIndex();
    auto in = [&](int32_t slot) { return slot >= 0 && static_cast<size_t>(slot) < table.size(); };
    if (single) {
        // The slot is checked before the loop, so a bad index fails even for an element without
        // quads.
        if (!in(first)) Fail(9);
        st.bound = table[static_cast<size_t>(first)].get();
        for (int32_t i = 0; i < e.TicCnt(); ++i) Collect(c, e, 4 * i, kind);
    } else {
        for (int16_t q = 0; q < e.TicCnt(); ++q) {
            int16_t slot = Vistrel::Add16(e.TextureIndex(), q);
            if (!in(slot) || 4 * q >= static_cast<int32_t>(e.VertexList().size())) Fail(9);
            st.bound = table[static_cast<size_t>(slot)].get();
            Collect(c, e, 4 * q, kind);
            st.bound = nullptr;
        }
    }
    st.bound = nullptr;
}

// The near and far planes cut an element by depth. With the eye at (0, 0, -50), planes at 45 and
// 50 leave only what lies between z = -5 and z = 0. zn must be above zero and differ from zf. The
// setting lasts until the next call, so a caller that narrows it has to restore the default.
void VistrelRenderer::SetProjection(UserVistrel& c, float zn, float zf) {
    VistrelRenderState& st = State(c);
    st.projection = d3d8::MatrixPerspectiveFovLH(
        Sng(static_cast<double>(c.gaugeFieldOfView_) * Vistrel::kDegToRad), 1.0f, zn, zf);
    if (!st.collecting) Dev(c).SetTransform(d3d8::D3DTS_PROJECTION, st.projection);
}

void VistrelRenderer::Place(UserVistrel& c, int16_t normal, double angle, double ortho, size_t s) {
    VistrelRenderState& st = State(c);
    if (!st.device) Fail(91);
    st.world = PlaceWorld(c, normal, angle, ortho, s);
    if (!st.collecting) st.device->SetTransform(d3d8::D3DTS_WORLD, st.world);
}

// Normals 1 and 2 tip the element a quarter turn about x or y, and 3 adds the ortho angle about x;
// other values leave it flat. Ortho counts only for 3. The pivot is size times origin because
// World turns after scaling: with size 0.5 and origin 10 the pivot lies at 5, and the move by 10
// brings it to 15.
d3d8::Matrix VistrelRenderer::PlaceWorld(const UserVistrel& c, int16_t normal, double angle,
                                         double ortho, size_t s) {
    auto& sc = c.scales_;
    float rx = 0.0f, ry = 0.0f;
    if (normal == 1) {
        rx = kMinusQuarter;
    } else if (normal == 2) {
        ry = kMinusQuarter;
    } else if (normal == 3) {
        rx = Sng(ortho);
        ry = kMinusQuarter;
    }
    float size = sc.relSize[s];
    return World(rx, ry, Sng(angle), size, Sng(sc.originX[s]), Sng(sc.originY[s]), 0.0f,
                 Sng(static_cast<double>(size) * sc.originX[s]),
                 Sng(static_cast<double>(size) * sc.originY[s]), 0.0f);
}

// Whether scale s is drawn, and in the pass of draw order drawId.
bool VistrelRenderer::InDrawPass(const UserVistrel& c, size_t s, int16_t drawId) {
    // Render runs drawId from 0 to scalesCount_ - 1, so a draw order outside that range keeps a
    // scale off the picture: with three scales, an order of 3 is not reached.
    return c.scales_.drawOrder[s] == drawId && c.scales_.on[s];
}

void VistrelRenderer::Identity(UserVistrel& c) {
    Transform3D(c, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0);
}

void VistrelRenderer::DrawRings(UserVistrel& c, int16_t drawId) {
    VistrelTextures& tx = State(c).textures;
    auto& sc = c.scales_;
    auto scaleTest = [&](size_t s) { return InDrawPass(c, s, drawId); };
    // 2. Annulars.
    for (int16_t i = 0, n = c.annularsCount_; i < n; ++i) {
        clsShapes3D& e = c.Slot(c.shapes_.annulars, i);
        // ScaleIndex works from the current scale, so the id must be set first. It is set even for
        // elements that are then skipped, and the last value stays behind for whoever calls
        // ScaleIndex next.
        c.scaleID_ = e.AnnularScaleID();
        size_t s = c.ScaleIndex();
        if (!e.AnnularOn() || !scaleTest(s)) continue;
        bool clip = sc.clipAnnular[s];
        if (clip) SetProjection(c, sc.clipMin[s], sc.clipMax[s]);
        Place(c, e.AnnularNormal(), e.AnnularVar(), e.AnnularOrthoVar(), s);
        // Above 0.5 the annular is drawn with one texture from the main table; otherwise its quads
        // are drawn in their vertex colours. The unbind is needed because the back picture's
        // texture may still be bound.
        if (e.AnnularInnerRadius() > 0.5) {
            DrawTextured(c, e, tx.main, true);
        } else {
            UnbindTexture(c);
            DrawShapes(c, e);
        }
        if (clip) SetProjection(c, 0.1f, 500.0f);
    }
    // 3, 4. Tic labels, then tic rings.
    for (int pass = 0; pass < 2; ++pass) {
        for (int16_t t = 0, n = c.ticsCount_; t < n; ++t) {
            clsShapes3D& ring = c.Slot(c.shapes_.tics, t);
            c.scaleID_ = ring.TicScaleID();
            size_t s = c.ScaleIndex();
            if (!ring.TicON() || !scaleTest(s)) continue;
            bool clip = sc.clipTic[s];
            if (clip) SetProjection(c, sc.clipMin[s], sc.clipMax[s]);
            // The label is drawn with the ring's own placement, so numbers and tics turn together
            // and a change of the ring's angle moves both.
            Place(c, ring.TicNormal(), ring.TicVar(), ring.TicOrthoVar(), s);
            if (pass == 0) {
                if (ring.TicLabel()) DrawTextured(c, c.Slot(c.shapes_.labels, t), tx.main, false);
            } else {
                DrawTextured(c, ring, tx.tic, true);
            }
            if (clip) SetProjection(c, 0.1f, 500.0f);
        }
    }
}

// The backlight overlay, the dark glare and the frame, over everything of the last pass.
void VistrelRenderer::DrawTopLayers(UserVistrel& c) {
    VistrelRenderState& st = State(c);
    VistrelTextures& tx = st.textures;
    auto identity = [&] { Identity(c); };
    // 8, 9. Backlight overlay and dark glare, in the last pass. A layer whose texture is wholly
    // transparent changes no pixel and is not drawn.
    auto clearLayer = [&](clsShapes3D& e, const TextureTable& table) {
        int32_t t = e.TextureIndex();
        if (t < 0 || static_cast<size_t>(t) >= table.size() || !table[static_cast<size_t>(t)])
            return false;
        const d3d8::Texture& tex = *table[static_cast<size_t>(t)];
        for (const auto& [argb, cached] : st.colorTextures)
            if (cached.get() == &tex) return (argb >> 24) == 0;
        return false;
    };
    if (c.overlaysCount_ > 0) {
        clsShapes3D& e = c.Slot(c.shapes_.overlays, 0);
        if (e.OverlayOn() && !clearLayer(e, tx.overlay)) {
            identity();
            DrawTextured(c, e, tx.overlay, false, VistrelDraw::Kind::Overlay);
        }
    }
    if (c.glaresCount_ > 0) {
        clsShapes3D& e = c.Slot(c.shapes_.glares, 0);
        if (e.GlareOn() && !clearLayer(e, tx.glare)) {
            identity();
            DrawTextured(c, e, tx.glare, false, VistrelDraw::Kind::Glare);
        }
    }
    // 10. Frame.
    if (c.hasFrameImage_ != 0) {
        identity();
        SetPictureTexture(c, 2);
        DrawShape(c, *c.frameShape_, VistrelDraw::Kind::Frame);
    }
}

void VistrelRenderer::DrawPointers(UserVistrel& c, int16_t drawId) {
    VistrelTextures& tx = State(c).textures;
    auto& sc = c.scales_;
    auto identity = [&] { Identity(c); };
    auto scaleTest = [&](size_t s) { return InDrawPass(c, s, drawId); };
    // 11. Bugs ride on their tic ring.
    for (int16_t i = 0, n = c.bugsCount_; i < n; ++i) {
        clsShapes3D& e = c.Slot(c.shapes_.bugs, i);
        c.scaleID_ = e.BugScaleID();
        size_t s = c.ScaleIndex();
        if (!e.BugOn() || !scaleTest(s)) continue;
        // The bug's angle is added to that of its ring: a ring at 0.5 and a bug at 0.2 give 0.7,
        // so the bug stays on its mark when the card turns. For normal 3 the ring's turn goes into
        // the ortho angle, negated: ring 0.5 and ortho 0.1 give -0.6.
        double ringVar = c.Slot(c.shapes_.tics, e.BugTicID()).TicVar();
        if (e.BugNormal() == 3)
            Place(c, 3, e.BugVar(), -(ringVar + e.BugOrthoVar()), s);
        else
            Place(c, e.BugNormal(), ringVar + e.BugVar(), 0.0, s);
        DrawTextured(c, e, tx.main, false);
    }
    // 12. Digital readouts.
    for (int16_t i = 0, n = c.needlesCount_; i < n; ++i) {
        clsShapes3D& needle = c.Slot(c.shapes_.needles, i);
        c.scaleID_ = needle.NeedleScaleID();
        size_t s = c.ScaleIndex();
        // NeedleOn is not asked, so a readout can be shown while its needle is switched off. The
        // identity that follows keeps the digits upright when the needle turns.
        if (!scaleTest(s) || !needle.NeedleDigital()) continue;
        identity();
        DrawTextured(c, c.Slot(c.shapes_.digitals, i), tx.main, false);
    }
    // 13. Needles.
    for (int16_t i = 0, n = c.needlesCount_; i < n; ++i) {
        clsShapes3D& e = c.Slot(c.shapes_.needles, i);
        c.scaleID_ = e.NeedleScaleID();
        size_t s = c.ScaleIndex();
        if (!e.NeedleOn() || !scaleTest(s)) continue;
        Place(c, e.NeedleNormal(), e.NeedleVar(), e.NeedleOrthoVar(), s);
        DrawTextured(c, e, tx.main, false);
    }
    // 14. Hubs: scaled and moved, never turned.
    for (int16_t i = 0, n = c.hubsCount_; i < n; ++i) {
        clsShapes3D& e = c.Slot(c.shapes_.hubs, i);
        c.scaleID_ = e.HubScaleID();
        size_t s = c.ScaleIndex();
        if (!e.HubOn() || !scaleTest(s)) continue;
        // With the centre at zero the hub is scaled about the world origin and then moved: a
        // vertex at x = 2 with size 0.5 and origin 10 lands at 11.
        Transform3D(c, 0, 0, 0, sc.relSize[s], Sng(sc.originX[s]), Sng(sc.originY[s]), 0, 0, 0, 0);
        DrawTextured(c, e, tx.main, false);
    }
}

void VistrelRenderer::DrawMapLayer(UserVistrel& c) {
    VistrelTextures& tx = State(c).textures;
    auto& sc = c.scales_;
    // 15-17. The nav-map layer, placed about scale 0's origin, scaled by the current scale.
    auto mapScale = [&] { return sc.relSize[c.ScaleIndex()]; };
    float c0x = Sng(static_cast<double>(sc.relSize[0]) * sc.originX[0]);
    float c0y = Sng(static_cast<double>(sc.relSize[0]) * sc.originY[0]);
    for (int16_t i = 0, n = c.mapLabelsCount_; i < n; ++i) {
        clsShapes3D& e = c.Slot(c.shapes_.mapLabels, i);
        if (!e.MapLabelOn()) continue;
        Transform3D(c, 0, 0, 0, mapScale(), Sng(e.MapLabelDX() + sc.originX[0]),
                    Sng(e.MapLabelDY() + sc.originY[0]), 0, c0x, c0y, 0);
        DrawTextured(c, e, tx.mapLabel, false);
    }
    for (int16_t i = 0, n = c.symbolsCount_; i < n; ++i) {
        clsShapes3D& e = c.Slot(c.shapes_.symbols, i);
        if (!e.SymbolOn()) continue;
        Transform3D(c, 0, 0, 0, mapScale(), Sng(e.SymbolDX() + sc.originX[0]),
                    Sng(e.SymbolDY() + sc.originY[0]), 0, c0x, c0y, 0);
        float px = Sng(2.0 * c0x + e.QuadD3DX()), py = Sng(2.0 * c0y + e.QuadD3DY());
        // Moves the point (px, py) to the origin, turns, and moves back, so the symbol turns in
        // place without leaving its map position. With relSize 1, origin 10 and QuadD3DX 3, px is
        // 23. The angle is negated because Transform3DZRaw turns the other way from Transform3D.
        TransLate3DRaw(c, -px, -py, 0);
        Transform3DZRaw(c, Sng(-e.SymbolValue()));
        TransLate3DRaw(c, px, py, 0);
        DrawTextured(c, e, tx.symbol, false);
    }
    for (int16_t i = 0, n = c.linesCount_; i < n; ++i) {
        clsShapes3D& e = c.Slot(c.shapes_.lines, i);
        if (!e.LineOn()) continue;
        // Lines turn about scale 0's scaled origin and are shifted afterwards. The shift is not
        // turned along with them, which is why SetMapTransformationXYR turns dX and dY beforehand.
        Transform3D(c, 0, 0, Sng(e.LineValue()), mapScale(), Sng(e.LineDX() + sc.originX[0]),
                    Sng(e.LineDY() + sc.originY[0]), 0, c0x, c0y, 0);
        DrawTextured(c, e, tx.line, false);
    }
}

// Draws one pass; elements join the pass of their scale's draw order, while captions, icons, mask
// and map layer each have a pass number of their own. With a single scale, pass 0 is both first
// and last, so the back picture and the top layers fall into the same call.
void VistrelRenderer::DrawGauge(UserVistrel& c, int16_t drawId) {
    VistrelRenderState& st = State(c);
    if (!st.device) Fail(91);
    VistrelTextures& tx = st.textures;
    auto identity = [&] { Identity(c); };
    bool last = drawId == c.scalesCount_ - 1;
    identity();

    // 1. Back picture.
    if (drawId == 0 && c.hasBackImage_ != 0 && !c.backPicNoReading_) {
        Transform3D(c, 0, 0, Sng(c.backPicValue_), 1, 0, 0, 0, 0, 0, 0);
        SetPictureTexture(c, 0);
        DrawShape(c, *c.gaugeShape_, VistrelDraw::Kind::Back);
    }
    DrawRings(c, drawId);
    // 5. Captions.
    if (c.captionDrawOrder_ == drawId) {
        identity();
        for (int16_t i = 0, n = c.captionsCount_; i < n; ++i) {
            clsShapes3D& e = c.Slot(c.shapes_.captions, i);
            if (e.CaptionOn()) DrawTextured(c, e, tx.main, false);
        }
    }
    // 6. Icons, each turned about its centre.
    if (c.iconDrawOrder_ == drawId) {
        for (int16_t i = 0, n = c.iconsCount_; i < n; ++i) {
            clsShapes3D& e = c.Slot(c.shapes_.icons, i);
            if (!e.IconOn()) continue;
            // Icons are turned about their own centre at full size; they belong to no scale, so no
            // relative size or origin is applied.
            Transform3D(c, 0, 0, e.IconValue(), 1, 0, 0, 0, Sng(e.IconX()), Sng(e.IconY()), 0);
            DrawTextured(c, e, tx.main, false);
        }
    }
    // 7. Mask.
    if (c.maskDrawOrder_ == drawId && c.hasMaskImage_ != 0 && !c.maskPicNoReading_) {
        Transform3D(c, 0, 0, Sng(c.maskpicValue_), 1, 0, 0, 0, 0, 0, 0);
        SetPictureTexture(c, 1);
        DrawShape(c, *c.maskShape_, VistrelDraw::Kind::Mask);
    }
    // The top layers go down before this pass's pointers. Bugs, readouts, needles and hubs of the
    // last pass are therefore drawn after the frame, and those of earlier passes before it.
    if (last) DrawTopLayers(c);
    DrawPointers(c, drawId);
    if (c.symbolDrawOrder_ == drawId) DrawMapLayer(c);
}
