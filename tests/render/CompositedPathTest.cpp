// The composited draw path on a recording device that offers layers: what it leaves out, when it
// takes and uses an underlay, when a run of layers is composed, refused or drawn again, and that
// the layered path hands the device every draw. The pixels of both paths are compared in the
// gaugeart tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "RenderTestSupport.h"

namespace {

using d3d8::CallKind;
using rendertest::Recorder;

class CompositedPath : public ::testing::Test {
  protected:
    void SetUp() override {
        rendertest::ResetModuleValues();
        d3d8::SetDeviceFactory(d3d8::RecordingDevice::Factory(true));
        rendertest::SetUpSpeedGauge(c, 128);
    }
    void TearDown() override { d3d8::SetDeviceFactory({}); }

    // Renders and returns the calls of that render.
    std::vector<d3d8::RecordedCall> Frame() {
        auto& dev = Recorder(c);
        dev.ClearLog();
        c.Render();
        return dev.Calls();
    }
    static size_t Count(const std::vector<d3d8::RecordedCall>& calls, CallKind kind) {
        return size_t(std::count_if(calls.begin(), calls.end(),
                                    [&](const auto& k) { return k.kind == kind; }));
    }
    // The quads drawn: elements that follow each other go to the device as one draw.
    static size_t Quads(const std::vector<d3d8::RecordedCall>& calls) {
        size_t n = 0;
        for (const auto& k : calls)
            if (k.kind == CallKind::DrawPrimitiveUP) n += k.primitiveCount / 2;
        return n;
    }
    void MoveNeedle(double v) {
        c.NeedleID(0);
        c.NeedleValue(v);
    }
    void TurnRing(double v) {
        c.TicID(0);
        c.TicValue(v);
    }

    UserVistrel c;
};

// What holds still under a moving needle is copied once it has held still for two frames, and
// stands in for its draws after.
TEST_F(CompositedPath, AnUnderlayStandsInForTheDrawsThatHeldStill) {
    auto first = Frame();
    size_t all = Quads(first);
    EXPECT_EQ(Count(first, CallKind::CopyToLayer), 0u);
    MoveNeedle(60);
    auto second = Frame();  // drawn where the needle moved
    EXPECT_EQ(Count(second, CallKind::CopyToLayer), 0u);
    EXPECT_LT(Quads(second), all);
    MoveNeedle(65);
    auto held = Frame();  // the draws before the needle's readout held still twice: copied
    EXPECT_EQ(Count(held, CallKind::CopyToLayer), 1u);
    MoveNeedle(70);
    auto third = Frame();
    EXPECT_EQ(Count(third, CallKind::DrawLayer), 1u);
    EXPECT_EQ(Count(third, CallKind::CopyToLayer), 0u);
    size_t drawn = Quads(third);
    EXPECT_LT(drawn, 10u);
    EXPECT_GT(all, 100u);
    // The underlay is drawn first, right after the clear, the moving draws on top of it.
    auto layer = std::find_if(third.begin(), third.end(),
                              [](const auto& k) { return k.kind == CallKind::DrawLayer; });
    auto draw = std::find_if(third.begin(), third.end(),
                             [](const auto& k) { return k.kind == CallKind::DrawPrimitiveUP; });
    EXPECT_LT(layer, draw);
    EXPECT_EQ(VistrelRender::Counts(c).underlaysReused, 1u);

    // A new background colour is under everything: the underlay no longer holds.
    c.BackColor(0x203040);
    auto fourth = Frame();
    EXPECT_EQ(Count(fourth, CallKind::DrawLayer), 0u);
    EXPECT_EQ(Quads(fourth), all);
    // A ring that turns: drawn where it changed, over the draws under it, until those have held
    // still for two frames; then the underlay, taken again, holds only what lies under the ring.
    TurnRing(5);
    auto started = Frame();
    EXPECT_EQ(Count(started, CallKind::CopyToLayer), 0u);
    EXPECT_EQ(Count(started, CallKind::DrawLayer), 0u);
    for (double v : {10.0, 15.0, 20.0, 25.0}) {
        TurnRing(v);
        Frame();
    }
    TurnRing(30);
    auto turning = Frame();
    EXPECT_EQ(Count(turning, CallKind::DrawLayer), 1u);
    EXPECT_GT(Quads(turning), 50u);
}

// A caption moved out of sight, and an arc whose texture is transparent throughout, draw no pixel
// and are left out; the recording device without layers still gets them (it records what Direct3D
// would be asked).
TEST_F(CompositedPath, DrawsThatChangeNoPixelAreLeftOut) {
    c.CaptionID(0);
    c.CaptionX(200);
    auto& tx = VistrelRenderer::State(c).textures;
    Frame();
    auto caption = tx.main[static_cast<size_t>(c.Shapes().captions.slots[0]->TextureIndex())];
    auto arcSlot = static_cast<size_t>(c.Shapes().annulars.slots[0]->TextureIndex());
    auto clear = d3d8::CreateTexture(*VistrelRender::DeviceOf(c), 4, 4, 1, 0, d3d8::D3DFMT_A8R8G8B8,
                                     d3d8::D3DPOOL_MANAGED);
    clear->Fill(0x00FFFFFF);
    tx.main[arcSlot] = clear;
    c.BackColor(1);
    auto before = VistrelRender::Counts(c).dropped;
    auto calls = Frame();
    for (const auto& k : calls) {
        if (k.kind != CallKind::DrawPrimitiveUP) continue;
        EXPECT_NE(k.texture0, caption);
        EXPECT_NE(k.texture0, clear);
    }
    EXPECT_GT(VistrelRender::Counts(c).dropped - before,
              static_cast<uint64_t>(c.Shapes().annulars.slots[0]->TicCnt()));

    VistrelRender::SetDrawPath(c, VistrelRender::DrawPath::Layered);
    c.BackColor(2);
    bool sawCaption = false;
    for (const auto& k : Frame()) sawCaption = sawCaption || k.texture0 == caption;
    EXPECT_TRUE(sawCaption);
}

// Over a turning ring, the mask and a bezel grown past it compose exactly: composed once they
// hold still, then drawn as one; a new frame picture size makes them compose again. Lit, the
// overlay and the glare are translucent over the ring, so the run is drawn layer by layer.
TEST_F(CompositedPath, ARunComposesOnlyWhereOneBlendGivesEveryPixelExactly) {
    c.GlareID(0);
    c.GlareOn(false);
    // Sizes 1.1 and 1.2 keep the bezel's rim in view: from about 1.55 up it lies outside, the
    // frame picture changes no pixel and is left out, and the mask is left alone in its run.
    c.FramePicScale(1.1);
    c.FrameFlag(true);
    TurnRing(1);
    Frame();
    TurnRing(2);
    Frame();  // the run held still: composed
    EXPECT_EQ(VistrelRender::Counts(c).layersComposed, 1u);
    auto mask = VistrelRenderer::State(c).textures.picture[1];
    auto drawsMask = [&](const std::vector<d3d8::RecordedCall>& calls) {
        return std::any_of(calls.begin(), calls.end(), [&](const auto& k) {
            return k.kind == CallKind::DrawPrimitiveUP && k.texture0 == mask;
        });
    };
    for (double v : {3.0, 4.0}) {
        TurnRing(v);
        auto calls = Frame();
        EXPECT_EQ(Count(calls, CallKind::BeginLayer), 0u);
        EXPECT_FALSE(drawsMask(calls));
    }
    EXPECT_EQ(VistrelRender::Counts(c).layersReused, 2u);
    // Another frame picture size: drawn layer by layer while it is new, judged again after.
    c.FramePicScale(1.2);
    c.FrameFlag(true);
    TurnRing(5);
    EXPECT_TRUE(drawsMask(Frame()));
    TurnRing(6);
    Frame();
    auto counts = VistrelRender::Counts(c);
    EXPECT_EQ(counts.layersComposed + counts.layersRefused, 2u);

    c.OverlayOn(true);
    c.GlareOn(true);
    for (double v : {7.0, 8.0, 9.0}) {
        TurnRing(v);
        auto calls = Frame();
        EXPECT_EQ(Count(calls, CallKind::BeginLayer), 0u);
        EXPECT_TRUE(drawsMask(calls));
    }
    EXPECT_EQ(VistrelRender::Counts(c).layersRefused, counts.layersRefused + 1);
}

// An opaque layer over the whole back buffer hides everything before it: nothing under it is
// drawn. Asked for the layered path, the device gets every draw and no layer.
TEST_F(CompositedPath, AnOpaqueLayerOverAllHidesWhatLiesUnder) {
    auto opaque = d3d8::CreateTexture(*VistrelRender::DeviceOf(c), 8, 8, 1, 0,
                                      d3d8::D3DFMT_A8R8G8B8, d3d8::D3DPOOL_MANAGED);
    opaque->Fill(0xFF102030);
    c.MaskPicScale(2);
    c.InitScale();
    VistrelRenderer::State(c).textures.picture[1] = opaque;
    auto calls = Frame();
    auto firstDraw = std::find_if(calls.begin(), calls.end(), [](const auto& k) {
        return k.kind == CallKind::DrawPrimitiveUP;
    });
    ASSERT_NE(firstDraw, calls.end());
    EXPECT_EQ(firstDraw->texture0, opaque);

    VistrelRender::SetDrawPath(c, VistrelRender::DrawPath::Layered);
    c.BackColor(5);
    auto layered = Frame();
    EXPECT_GT(Quads(layered), Quads(calls));
    EXPECT_EQ(Count(layered, CallKind::DrawLayer) + Count(layered, CallKind::CopyToLayer) +
                  Count(layered, CallKind::BeginLayer),
              0u);
}

// A frame picture opaque but for a window in its middle: an element under its opaque part is left
// out, and the layers beneath it are drawn only about the window.
TEST_F(CompositedPath, WhatAnOpaqueFrameHidesIsNotDrawn) {
    auto frame = d3d8::CreateTexture(*VistrelRender::DeviceOf(c), 64, 64, 1, 0,
                                     d3d8::D3DFMT_A8R8G8B8, d3d8::D3DPOOL_MANAGED);
    frame->Fill(0xFF202020);
    for (uint32_t y = 24; y < 40; ++y)
        for (uint32_t x = 24; x < 40; ++x) frame->SetPixel(x, y, 0);
    frame->MarkDirty();
    c.FramePicScale(0.5);  // 42.5 x 0.5 units either way: the whole view
    c.FrameFlag(true);
    c.CaptionID(1);
    c.CaptionY(-17);  // in the frame's opaque part
    c.Render();
    VistrelRenderer::State(c).textures.picture[2] = frame;
    auto caption =
        VistrelRenderer::State(c)
            .textures.main[static_cast<size_t>(c.Shapes().captions.slots[1]->TextureIndex())];
    auto back = VistrelRenderer::State(c).textures.picture[0];
    c.BackColor(3);
    auto calls = Frame();
    bool backClipped = false;
    for (const auto& k : calls) {
        if (k.kind != CallKind::DrawPrimitiveUP) continue;
        EXPECT_NE(k.texture0, caption);
        if (k.texture0 == back) {
            backClipped = !k.rects.empty();
            for (const auto& r : k.rects) {  // about the window, well inside the view
                EXPECT_GT(r.left, 16);
                EXPECT_LT(r.right, 112);
            }
        }
    }
    EXPECT_TRUE(backClipped);
}

// An element whose picture shows only in part (a caption's text) is cut to that part, out to the
// texels a filtered sample there can read; the layered path cuts it the same way, so the two
// paths give the device the same vertices.
TEST_F(CompositedPath, AnElementIsCutToWhereItsPictureShowsOnBothPaths) {
    struct Quad {
        const d3d8::Texture* texture;
        d3d8::Vertex v[4];
        bool operator==(const Quad& o) const {
            if (texture != o.texture) return false;
            for (int i = 0; i < 4; ++i)
                if (v[i].x != o.v[i].x || v[i].y != o.v[i].y || v[i].z != o.v[i].z ||
                    v[i].tu != o.v[i].tu || v[i].tv != o.v[i].tv)
                    return false;
            return true;
        }
    };
    // A strip's corners as they are; a list's quads as (0, 1, 2), (2, 1, 3).
    auto quads = [](const std::vector<d3d8::RecordedCall>& calls) {
        std::vector<Quad> out;
        for (const auto& k : calls) {
            if (k.kind != CallKind::DrawPrimitiveUP || !k.texture0) continue;
            const auto& v = k.vertices;
            if (k.primitiveType == d3d8::D3DPT_TRIANGLESTRIP && v.size() == 4)
                out.push_back({k.texture0.get(), {v[0], v[1], v[2], v[3]}});
            else
                for (size_t q = 0; q + 6 <= v.size(); q += 6)
                    out.push_back({k.texture0.get(), {v[q], v[q + 1], v[q + 2], v[q + 5]}});
        }
        return out;
    };
    const std::vector<Quad> composited = quads(Frame());
    size_t cut = 0;
    for (const Quad& q : composited) {
        const d3d8::Texture& t = *q.texture;
        if (t.Alpha().min > 0 || t.Alpha().max == 0) continue;
        float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
        for (const d3d8::Vertex& x : q.v) {
            u0 = std::min(u0, x.tu), u1 = std::max(u1, x.tu);
            v0 = std::min(v0, x.tv), v1 = std::max(v1, x.tv);
        }
        if (u0 <= 0 && u1 >= 1 && v0 <= 0 && v1 >= 1) continue;
        ++cut;
        // The texels with alpha above 0, and the texel and a half beyond them a sample reaches.
        const auto& b = t.Blocks();
        const double w = t.Width(), h = t.Height();
        EXPECT_LE(u0, std::max(0.0, (b.x0 - 1.5) / w));
        EXPECT_GE(u1, std::min(1.0, (b.x1 + 1.5) / w));
        EXPECT_LE(v0, std::max(0.0, (b.y0 - 1.5) / h));
        EXPECT_GE(v1, std::min(1.0, (b.y1 + 1.5) / h));
    }
    EXPECT_GT(cut, 0u);

    VistrelRender::SetDrawPath(c, VistrelRender::DrawPath::Layered);
    c.BackColor(6);
    const std::vector<Quad> layered = quads(Frame());
    for (const Quad& q : composited)
        EXPECT_NE(std::find(layered.begin(), layered.end(), q), layered.end());
}

// A render that collects the draws the last one collected, on the same background, presents
// nothing; one that collects other draws which the grid puts where the last frame's lie (a move
// by a hair, or back to the value last drawn) neither; a new background, a real move or a draw
// path set again draws the frame.
TEST_F(CompositedPath, ARenderOfTheDrawsLastDrawnPresentsNothing) {
    struct Step {
        const char* what;
        std::function<void()> change;
        bool presents;
    };
    const Step steps[] = {
        {"nothing changed", [] {}, false},
        {"another background", [&] { c.BackColor(0x102030); }, true},
        {"nothing changed again", [] {}, false},
        {"the needle moved by a hair", [&] { MoveNeedle(120 + 1e-7); }, false},
        {"the needle back where it was drawn", [&] { MoveNeedle(120); }, false},
        {"the needle moved", [&] { MoveNeedle(150); }, true},
        {"the draw path set again",
         [&] {
             VistrelRender::SetDrawPath(c, VistrelRender::DrawPath::Layered);
             VistrelRender::SetDrawPath(c, VistrelRender::DrawPath::Composited);
         },
         true},
        {"nothing changed after it", [] {}, false},
    };
    Frame();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(Count(Frame(), CallKind::Present), step.presents ? 1u : 0u);
    }
}

// A recorder that offers layers, reads its pixels only when they are taken, and fails the read
// it is told to.
class FailingRead : public d3d8::RecordingDevice {
  public:
    FailingRead(const d3d8::PresentParameters& p, bool& fail)
        : RecordingDevice(p, true), fail_(fail) {}

  protected:
    bool DoStartReadBack() override { return true; }
    void DoReadBack(d3d8::Image& image) override {
        if (std::exchange(fail_, false))
            throw d3d8::Error(d3d8::D3DERR_DEVICELOST, "reading the back buffer failed");
        RecordingDevice::DoReadBack(image);
    }

  private:
    bool& fail_;
};

// After the pixels of a frame could not be read, the next render of the same draws raises the
// lost device, and the one after draws the whole frame again.
TEST_F(CompositedPath, TheSameDrawsAfterAFailedReadAreDrawnAgain) {
    bool fail = false;
    d3d8::SetDeviceFactory([&fail](const d3d8::PresentParameters& p) {
        return std::make_unique<FailingRead>(p, fail);
    });
    rendertest::SetUpSpeedGauge(c, 128);
    Frame();
    ASSERT_FALSE(VistrelRender::PresentedImage(c).empty());
    MoveNeedle(200);
    Frame();
    fail = true;
    EXPECT_TRUE(VistrelRender::PresentedImage(c).empty());
    try {
        Frame();
        ADD_FAILURE() << "the failed read was not raised";
    } catch (const d3d8::Error& e) {
        EXPECT_EQ(e.code(), d3d8::D3DERR_DEVICELOST);
    }
    EXPECT_EQ(Count(Frame(), CallKind::Present), 1u);
    EXPECT_FALSE(VistrelRender::PresentedImage(c).empty());
}

}  // namespace
