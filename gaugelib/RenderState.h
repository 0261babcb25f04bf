#pragma once
// The drawing half of the gauge control: what each control keeps beside its model to draw with
// (device, matrices, texture tables, caches), the module-wide font values of the text texture
// builder, and the steps of the scene build, the render pass and the draw passes. The steps work
// on the model's own fields, so they live in one friend of UserVistrel.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "gaugelib/UserVistrel.h"
#include "platform/d3d8/D3DX.h"
#include "platform/d3d8/Device.h"

namespace VistrelRender {

// The font values of the next text texture, shared by every control of the process (all of
// them run on the one UI thread).
extern int16_t CurrentFontResolution;
extern double CurrentFontScale;

// Uniform-colour textures (overlay and glare) are this many pixels square: every texel is the
// same, so a small texture draws exactly what a large one would.
inline constexpr uint32_t kColorTextureSize = 8;

// On a device that offers layers, the corners of every element are drawn on a grid of this many
// steps per pixel of the back buffer: a value that drifts by a hair between frames (the pitch of
// a steady turn) moves nothing until it crosses a step, and what is drawn follows from the state
// alone, whatever was drawn before.
inline constexpr uint32_t kPixelGrid = 64;

// Where a measured text lands in its texture: the box after alignment and the vertical offset,
// the texture width (a power-of-two multiple of the height, at least twice it) and the width
// over the height.
struct TextBox {
    d3d8::Rect rect;
    int32_t textureWidth = 0;
    float widthRatio = 1.0f;
};
// `measured` is the box DT_CALCRECT gave (left 0, top as the caller passed it); `points` the
// font's point size; `fontResolution` the current font resolution.
TextBox LayoutTextBox(int32_t size, const d3d8::Rect& measured, const std::string& align,
                      double points, int16_t fontResolution);

// Where the library reports what it mends on its own (a picture it draws without); by default
// standard error. The host sets it to its log. Process-wide, like the font values.
void SetLogSink(std::function<void(const std::string&)> sink);
void Log(const std::string& line);

// The image of the control's last drawn frame (empty before the first); waits for its pixels
// where the present only started reading them.
const d3d8::Image& PresentedImage(UserVistrel& control);
// The rectangles of that image its last present may have changed (see d3d8::Device's
// PresentedRects); none before the first.
const std::vector<d3d8::Rect>& PresentedRects(UserVistrel& control);
// Called on every newly presented frame, once PresentedRects says where it may have changed
// (the pixels are taken with PresentedImage when they are shown); a render whose picture would
// not change presents nothing new and does not call it.
void SetPresentCallback(UserVistrel& control, std::function<void()> callback);
// The control's device (nullptr before Initialise).
d3d8::Device* DeviceOf(UserVistrel& control);
// Where a caption holding `text` in font `font`, aligned and placed as given, is drawn across:
// the left and right edge of its letters in gauge units, as the render places them. False, and
// nothing measured, while the control has no device. For a caption laid out among others (the
// CDU's lines).
struct Span {
    double left = 0, right = 0;
};
bool CaptionSpan(UserVistrel& control, int16_t font, const std::string& text,
                 const std::string& align, double x, const std::string& xRight, Span& span);

// Where a point of tic ring `tic` lands on the plane the back and mask pictures lie in, in gauge
// units, as the render places the ring with its value and ortho value of the moment: the point of
// its circle at its tic `k` (0 its first; a fraction lies between tics), `across` gauge units off
// the circle's plane before the ring is turned (along the tics of a ring stood on edge, where its
// tic and label offsets put them), seen from the eye. `cut` when the scale's depth clip (or the
// view's) leaves the point out. False for a ring the control does not have, a scale of no range,
// or a point not in front of the eye.
struct PlanePoint {
    double x = 0, y = 0;
    bool cut = false;
};
bool TicPointOnPlane(UserVistrel& control, int16_t tic, double k, double across, PlanePoint& at);
// Where the centre of tic ring `tic`'s circle lands on that plane, as TicPointOnPlane.
bool TicCentreOnPlane(UserVistrel& control, int16_t tic, PlanePoint& at);
// The box about the opening the mask picture leaves at a point of that plane: of every texel it
// hides less than half of what is under that is joined, side by side, to the point's. Nothing
// while the control draws no mask picture (none given, or not made yet) or where the mask hides
// the point itself.
struct PlaneBox {
    double left = 0, right = 0, bottom = 0, top = 0;
};
std::optional<PlaneBox> MaskOpeningAround(UserVistrel& control, double x, double y);

// Where the drawing surface Pic1 lies in the control, in twips; all 0 until the control's first
// resize, which puts it at the top-left corner. Its size follows the factors of the resize that
// placed it: a later AspectRatio moves nothing until the next resize.
struct PictureBox {
    float left = 0, top = 0, width = 0, height = 0;
};
const PictureBox& Pic1Of(UserVistrel& control);

// How many renders drew a frame and how many found nothing changed and kept the last one; of the
// draws the passes asked for, how many went to the device (draws batched together count once)
// and how many were left out because they could change no pixel; how many layers were composed, how
// many times one was drawn again and how many runs of layers were found not to compose exactly; how
// many underlays were taken and how many times one stood in for its draws; how many world or
// projection changes and texture binds the draws that went to the device took; how many frames were
// drawn only where they changed since the last one, and how many back-buffer pixels the frames
// drawn were drawn over (all of a frame drawn in full, the region of one drawn in part).
struct RenderCounts {
    uint64_t drawn = 0;
    uint64_t skipped = 0;
    uint64_t draws = 0;
    uint64_t transforms = 0;
    uint64_t binds = 0;
    uint64_t dropped = 0;
    uint64_t layersComposed = 0;
    uint64_t layersReused = 0;
    uint64_t layersRefused = 0;
    uint64_t underlaysTaken = 0;
    uint64_t underlaysReused = 0;
    uint64_t partial = 0;
    uint64_t pixels = 0;
    // Frames drawn in full as the one before them was, their region not worked out.
    uint64_t wholeAsBefore = 0;
};
RenderCounts Counts(UserVistrel& control);

// How a control hands its frames to the device. Composited (the default) leaves out draws that
// change no pixel or that an opaque layer hides, composes the full-gauge layers that stand
// together in the draw order (back picture, mask, backlight overlay, dark glare, frame) into one
// off-screen layer, drawn as one blend until one of them changes, and keeps a copy of the frame
// as it stands after the draws that held still (the underlay), which stands in for them while
// they keep still; it needs a device that offers layers. Layered hands the device every draw the
// passes make, in their order.
enum class DrawPath { Composited, Layered };
void SetDrawPath(UserVistrel& control, DrawPath path);

}  // namespace VistrelRender

// One draw of a frame as the draw passes ask for it: one quad, a strip of two triangles, with the
// transforms and the texture on stage 0 in effect. `texture` is only read while the tables hold
// it (during the render that made the item); the serial and generation tell textures apart
// across renders.
struct VistrelDraw {
    // What the draw shows: a full-gauge layer, or one of the elements.
    enum class Kind : uint8_t { Element, Back, Mask, Overlay, Glare, Frame };
    Kind kind = Kind::Element;
    d3d8::Matrix world, projection;
    d3d8::Texture* texture = nullptr;
    uint64_t textureSerial = 0, textureGeneration = 0;
    d3d8::Vertex v[4];
    // Where the draw may change pixels (nullptr: anywhere): outside them a later opaque layer
    // hides it.
    std::shared_ptr<const std::vector<d3d8::Rect>> clip;

    bool operator==(const VistrelDraw& o) const;
};

// The sub-pixel grid of a back buffer (VistrelRender::kPixelGrid steps a pixel) that the corners
// of a frame's elements are put on, with what it put where last time (FrameSnap.cpp).
class PixelGrid {
  public:
    // Folds each element's affine world into its corners, cuts its quad to where its texture
    // shows, and puts the corners on the grid of a back buffer of `width` by `height` pixels seen
    // through `view`; a draw made as in the last call is put where it was then, without working
    // it out again.
    void Snap(std::vector<VistrelDraw>& frame, const d3d8::Matrix& view, uint32_t width,
              uint32_t height);
    // The last call's draws as given, and as put on the grid.
    const std::vector<VistrelDraw>& Given() const { return from_; }
    const std::vector<VistrelDraw>& Snapped() const { return to_; }
    // Whether Snap would put these draws, through this view on a back buffer of this size,
    // where it put the last call's: they are the draws it was given then, seen alike.
    bool Repeats(const std::vector<VistrelDraw>& frame, const d3d8::Matrix& view, uint32_t width,
                 uint32_t height) const {
        return view == view_ && width == width_ && height == height_ && frame == from_ &&
               to_.size() == from_.size();
    }

  private:
    std::vector<VistrelDraw> from_, to_;
    d3d8::Matrix view_;
    uint32_t width_ = 0, height_ = 0;
};

// Half the side of the back and mask pictures' quads at a PicScale of 1, in gauge units.
inline constexpr double kPictureHalfSide = 20.75;

// The eight texture tables of a control.
struct VistrelTextures {
    TextureTable main, tic, picture, symbol, line, mapLabel, overlay, glare;
};

struct VistrelRenderState {
    std::unique_ptr<d3d8::Device> device;
    d3d8::DisplayMode displayMode;
    d3d8::Matrix world{};  // all zero until the first Transform3D
    d3d8::Matrix view, projection;
    d3d8::Vector3 cameraEye, cameraUp;
    VistrelTextures textures;
    VistrelRender::PictureBox pic1;

    // Fonts by (face, points, bold, italic), made on first use.
    std::map<std::tuple<std::string, float, bool, bool>, std::shared_ptr<d3d8::Font>> fonts;
    // Uniform-colour textures by ARGB colour.
    std::map<uint32_t, std::shared_ptr<d3d8::Texture>> colorTextures;
    // Image textures by (host path, size, filter, format), with the file's stamp.
    struct ImageEntry {
        int64_t size = -1, mtimeNs = 0;
        std::shared_ptr<d3d8::Texture> texture;
    };
    std::map<std::tuple<std::string, uint32_t, uint32_t, uint32_t>, ImageEntry> images;

    std::function<void()> presentCallback;

    // What each text texture was made from, by table and slot: a rebuild of the same text with
    // the same font, colours and measured box keeps the texture it made (a colour set again each
    // cycle flags its caption without changing it).
    struct TextMade {
        std::string text, align;
        int32_t size = 0, color = 0, backColor = 0;
        bool transparent = false;
        const d3d8::Font* font = nullptr;
        const d3d8::Texture* texture = nullptr;
        uint64_t serial = 0, generation = 0;
        VistrelRender::TextBox box;
    };
    std::map<std::pair<const TextureTable*, int32_t>, TextMade> textsMade;

    // The render pass collects the draws of a frame in `frame` (the draw passes then call no
    // device), hands them to the device, and keeps them: a frame that would draw exactly what
    // the last one drew is not drawn again.
    bool collecting = false;
    d3d8::Texture* bound = nullptr;  // stage 0 as the collected draws see it
    struct FrameHead {
        int32_t backColor = 0;
        int16_t renderBlank = 0, scales = 0;
        bool operator==(const FrameHead&) const = default;
    };
    FrameHead head, lastHead;
    // While collecting, `frame` holds the draws collected so far in its first `collected`
    // entries, and draws of an earlier frame after them, to be written over rather than made
    // afresh.
    std::vector<VistrelDraw> frame, lastFrame;
    size_t collected = 0;
    bool haveLast = false;
    // The sub-pixel grid the elements' corners are put on, with the last render's draws.
    PixelGrid grid;

    VistrelRender::DrawPath path = VistrelRender::DrawPath::Composited;
    // The composed layers of the last frames, one per run of full-gauge layers in frame order:
    // the draws a layer was composed from (or, before it is composed, the run as the last frame
    // drew it) and the layer.
    struct Run {
        std::vector<VistrelDraw> draws;
        std::shared_ptr<d3d8::Layer> layer;
        bool composed = false;
        // Whether composing these draws keeps every pixel as the layers give it: not known yet,
        // or known for `draws`.
        enum class Verdict : uint8_t { Unknown, Exact, Inexact } verdict = Verdict::Unknown;
    };
    std::vector<Run> runs;
    // The underlay: a copy of the back buffer after the first draws of a frame, with the draws
    // and the background colour it was taken after.
    struct Underlay {
        int32_t backColor = 0;
        std::vector<VistrelDraw> draws;
        std::shared_ptr<d3d8::Layer> layer;
        bool taken = false;
        // Taken in a frame drawn in full for it alone (it would have been drawn in part), and
        // the frames it has stood in since.
        bool forced = false;
        uint32_t uses = 0;
    };
    Underlay underlay;
    // The draws the last composited frame kept, to tell which of this frame's held still; and
    // how many of them led the last few frames unchanged, over the frames a run must have held
    // before a frame is drawn in full to take an underlay after it (UnderlayPlan).
    std::vector<VistrelDraw> lastKept;
    std::vector<size_t> stillHistory;
    size_t underlayPatience = 0;
    // For each of lastKept, the tiles later opaque layers of that frame hid (nullptr: none), and
    // the box of its texture (texture coordinates) where it showed anything: its texture may be
    // gone or hold other pixels by the next frame.
    std::vector<std::shared_ptr<const std::vector<uint8_t>>> lastHiddenAt;
    struct Shows {
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    };
    std::vector<Shows> lastShows;
    // The tiles in which full-gauge layers are opaque and those in which they change nothing,
    // for the layers of the last frame.
    struct Occluder {
        VistrelDraw draw;
        std::vector<uint8_t> tiles, clear;
    };
    std::vector<Occluder> occluders;
    int32_t lastKeptBackColor = 0;
    bool haveLastKept = false;
    // The last frame whose region was worked out and found to need the whole back buffer: the
    // draws that had changed in it, in both frames (0: none was), and the frames drawn in full
    // since without working the region out again (RenderFrame.cpp, WhereChanged).
    struct WholeFrames {
        size_t changed = 0;
        uint32_t since = 0;
    };
    WholeFrames whole;
    // Forgets the composed layers and the underlay (a new device, another draw path).
    void DropLayers() {
        runs.clear();
        underlay = Underlay{};
        haveLastKept = false;
        whole = {};
        occluders.clear();
    }
    VistrelRender::RenderCounts counts;
};

struct VistrelRenderer {
    // The pass-local values of one render.
    struct Pass {
        int16_t mapLabelCounter = 0;
        int16_t lineCounter = 0;
        float widthRatio = 0.0f;
        d3d8::Rect rect;
    };

    static VistrelRenderState& State(UserVistrel& c);
    static d3d8::Device& Dev(UserVistrel& c);

    // Entry points of the control's methods.
    static bool Initialise(UserVistrel& c);
    static void InitScale(UserVistrel& c);
    // The scene build's steps, one an element kind (UserVistrelScene.cpp): each hands out the
    // texture slots of its kind after those the steps before it took.
    struct SceneSlots {
        int16_t main = 0, symbol = 0, line = 0, mapLabel = 0;
    };
    static void ScenePictures(UserVistrel& c, SceneSlots& slots);
    static void SceneTicRings(UserVistrel& c, SceneSlots& slots);
    static void SceneAnnulars(UserVistrel& c, SceneSlots& slots);
    static void SceneNeedles(UserVistrel& c, SceneSlots& slots);
    static void SceneBugs(UserVistrel& c, SceneSlots& slots);
    static void SceneHubs(UserVistrel& c, SceneSlots& slots);
    static void SceneCaptions(UserVistrel& c, SceneSlots& slots);
    static void SceneReadouts(UserVistrel& c, SceneSlots& slots);
    static void SceneMapLabels(UserVistrel& c, SceneSlots& slots);
    static void SceneIcons(UserVistrel& c, SceneSlots& slots);
    static void SceneSymbols(UserVistrel& c, SceneSlots& slots);
    static void SceneLines(UserVistrel& c, SceneSlots& slots);
    static void Render(UserVistrel& c);
    static void DrawGauge(UserVistrel& c, int16_t drawId);
    // DrawGauge's layers: the annulars and tic rings of the pass, the overlay, glare and frame
    // over the last pass, the bugs, readouts, needles and hubs of the pass, and the nav map.
    static void DrawRings(UserVistrel& c, int16_t drawId);
    static void DrawTopLayers(UserVistrel& c);
    static void DrawPointers(UserVistrel& c, int16_t drawId);
    static void DrawMapLayer(UserVistrel& c);
    static bool InDrawPass(const UserVistrel& c, size_t s, int16_t drawId);
    static void Identity(UserVistrel& c);
    static void Transform3D(UserVistrel& c, float rx, float ry, float rz, float sc, float tx,
                            float ty, float tz, float cx, float cy, float cz);
    static void Transform3DZRaw(UserVistrel& c, float ra);
    static void TransLate3DRaw(UserVistrel& c, float x, float y, float z);
    static void Resize(UserVistrel& c, float scaleWidth, float scaleHeight);

    // Textures.
    static void Store(UserVistrel& c, TextureTable& table, int32_t index,
                      std::shared_ptr<d3d8::Texture> texture);
    static std::shared_ptr<d3d8::Texture> LoadImage(UserVistrel& c, const std::string& path,
                                                    uint32_t size, uint32_t filter,
                                                    uint32_t mipFilter,
                                                    d3d8::D3DFORMAT format = d3d8::D3DFMT_UNKNOWN);
    // A picture the gauge family shares (tic.png, ann.png): missing or undecodable, it is drawn
    // as no picture (nullptr) and logged once per file, so the rest of the gauge still draws.
    static std::shared_ptr<d3d8::Texture> LoadFamilyImage(UserVistrel& c, const std::string& name,
                                                          uint32_t size, uint32_t filter,
                                                          uint32_t mipFilter,
                                                          d3d8::D3DFORMAT format);
    static void MakeColorTexture(UserVistrel& c, TextureTable& textures, int32_t color,
                                 int32_t alpha, int32_t index, d3d8::Rect& rect);
    static void MakeTextTexture(UserVistrel& c, TextureTable& textures, int32_t size, int32_t index,
                                const std::string& text, int32_t color, int32_t backColor,
                                bool fitToText, const std::string& align, d3d8::Rect& rect,
                                float& widthRatio);
    static void SelectFont(UserVistrel& c, int16_t font);
    // The box a text takes in its texture, measured with the selected font (made on first use,
    // and handed back).
    static VistrelRender::TextBox MeasureText(UserVistrel& c, int32_t size, const std::string& text,
                                              const std::string& align, const d3d8::Rect& from,
                                              std::shared_ptr<d3d8::Font>& font);
    // Where a caption with these values is drawn across (CaptionSpan).
    static VistrelRender::Span MeasureCaption(UserVistrel& c, int16_t font, const std::string& text,
                                              const std::string& align, double x,
                                              const std::string& xRight);
    // Where a caption's quad lies across, from its text's width over its height.
    static VistrelRender::Span CaptionExtent(UserVistrel& c, const std::string& text,
                                             const std::string& align, double x,
                                             const std::string& xRight, double widthRatio);
    static std::string FormatTicLabel(UserVistrel& c, std::string& text, int16_t ring);

    // The quad of an element over the box given, its texture laid straight on it (the start
    // quad: 0 top left, 1 top right, 2 bottom left, 3 bottom right).
    static void Quad(clsShapes3D& e, double left, double right, double top, double bottom,
                     int32_t color);
    // Rebuild steps of the render pass (UserVistrelRebuild.cpp).
    static void RebuildTicRing(UserVistrel& c, int16_t i, Pass& pass);
    static void RebuildAnnular(UserVistrel& c, int16_t i);
    static void RebuildCaption(UserVistrel& c, int16_t i, Pass& pass);
    static void RebuildReadout(UserVistrel& c, int16_t i, Pass& pass);
    static void RebuildMapLabel(UserVistrel& c, int16_t i, Pass& pass);
    static void RebuildFrame(UserVistrel& c);
    static void RebuildIcon(UserVistrel& c, int16_t i);
    static void RebuildSymbol(UserVistrel& c, int16_t i);
    static void RebuildLine(UserVistrel& c, int16_t i, Pass& pass);
    static void RebuildOverlay(UserVistrel& c, Pass& pass);
    static void RebuildGlare(UserVistrel& c, Pass& pass);
    static void RemakeWhite(UserVistrel& c, TextureTable& table, int32_t alpha, Pass& pass);
    // The frame the passes collected drawn, unless it would draw what the last one drew.
    static void DrawIfChanged(UserVistrel& c);

    // Draw helpers: while the render pass collects, they only add to its frame.
    static void SetPictureTexture(UserVistrel& c, int32_t index);
    static void UnbindTexture(UserVistrel& c);
    static void DrawShape(UserVistrel& c, clsShapes3D& e, VistrelDraw::Kind kind);
    static void DrawShapes(UserVistrel& c, clsShapes3D& e);
    static void DrawTextured(UserVistrel& c, clsShapes3D& e, const TextureTable& table, bool single,
                             VistrelDraw::Kind kind = VistrelDraw::Kind::Element);
    static void Collect(UserVistrel& c, clsShapes3D& e, int32_t firstVertex,
                        VistrelDraw::Kind kind);

    // Hands the collected frame to the device: clear, scene, draws, present (RenderFrame.cpp).
    static void DrawFrame(UserVistrel& c);
    // Folds each element's world into its corners and puts them on the sub-pixel grid of the back
    // buffer (PixelGrid), on a device that offers layers.
    static void SnapFrame(UserVistrel& c);
    static void SetProjection(UserVistrel& c, float zn, float zf);
    static void Place(UserVistrel& c, int16_t normal, double angle, double ortho, size_t s);
    // The world Transform3D makes of these values, and the one Place sets for an element of
    // scale s; the eye the view looks from at the gauge's centre.
    static d3d8::Matrix World(float rx, float ry, float rz, float sc, float tx, float ty, float tz,
                              float cx, float cy, float cz);
    static d3d8::Matrix PlaceWorld(const UserVistrel& c, int16_t normal, double angle, double ortho,
                                   size_t s);
    static d3d8::Vector3 CameraEye(const UserVistrel& c);
    // Where the gauge's pictures show what (GaugePlane.cpp).
    static bool TicPointOnPlane(UserVistrel& c, int16_t tic, double k, double across,
                                VistrelRender::PlanePoint& at, bool centre);
    static bool TicCentreOnPlane(UserVistrel& c, int16_t tic, VistrelRender::PlanePoint& at);
    static std::optional<VistrelRender::PlaneBox> MaskOpeningAround(UserVistrel& c, double x,
                                                                    double y);

    // The nav-map loaders' shared point turn.
    static void RotatePoint2D(float& x, float& y, float angle);
};
