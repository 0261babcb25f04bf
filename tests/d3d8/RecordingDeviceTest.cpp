#include "platform/d3d8/RecordingDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d8/D3DX.h"
#include "tests/d3d8/ReadLaterDevice.h"

namespace d3d8 {
namespace {

PresentParameters Params(uint32_t w = 64, uint32_t h = 48) {
    PresentParameters p;
    p.BackBufferWidth = w;
    p.BackBufferHeight = h;
    return p;
}

// Calls each of which the device must refuse as an invalid call; `after` runs after each.
struct Refused {
    const char* name;
    std::function<void()> call;
};
void ExpectRefused(const std::vector<Refused>& cases, const std::function<void()>& after = {}) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), D3DERR_INVALIDCALL);
        }
        if (after) after();
    }
}

std::vector<Vertex> Quad(D3DCOLOR c) {
    return {{-1, 1, 0, c, 0, 0, 0},
            {1, 1, 0, c, 0, 1, 0},
            {-1, -1, 0, c, 0, 0, 1},
            {1, -1, 0, c, 0, 1, 1}};
}

TEST(RecordingDevice, RecordsTexturesTransformsAndDrawsInOrder) {
    RecordingDevice dev(Params());
    auto tex = dev.CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    auto quad = Quad(0xFF102030);
    dev.SetVertexShader(Vertex::Fvf);
    dev.BeginScene();
    dev.SetTransform(D3DTS_WORLD, MatrixTranslation(1, 2, 3));
    dev.SetTexture(0, tex.get());
    dev.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(Vertex));
    dev.SetTexture(0, nullptr);
    dev.EndScene();
    dev.Present();

    std::vector<CallKind> kinds;
    for (const auto& c : dev.Calls()) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<CallKind>{CallKind::SetVertexShader, CallKind::BeginScene,
                                            CallKind::SetTransform, CallKind::SetTexture,
                                            CallKind::DrawPrimitiveUP, CallKind::SetTexture,
                                            CallKind::EndScene, CallKind::Present}));
    auto draws = dev.Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primitiveType, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(draws[0].primitiveCount, 2u);
    EXPECT_EQ(draws[0].stride, 28u);
    ASSERT_EQ(draws[0].vertices.size(), 4u);
    EXPECT_EQ(draws[0].vertices[3].diffuse, 0xFF102030u);
    EXPECT_EQ(draws[0].vertices[1].tu, 1.0f);
    EXPECT_EQ(draws[0].texture0, tex);
    EXPECT_EQ(draws[0].world, MatrixTranslation(1, 2, 3));
    auto texCalls = dev.CallsOf(CallKind::SetTexture);
    ASSERT_EQ(texCalls.size(), 2u);
    EXPECT_EQ(texCalls[0].texture, tex);
    EXPECT_EQ(texCalls[1].texture, nullptr);
}

TEST(RecordingDevice, CopiesVerticesAtDrawTime) {
    RecordingDevice dev(Params());
    auto quad = Quad(0xFFFFFFFF);
    dev.SetVertexShader(Vertex::Fvf);
    dev.BeginScene();
    dev.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(Vertex));
    quad[0].x = 99;
    dev.EndScene();
    EXPECT_EQ(dev.Draws()[0].vertices[0].x, -1.0f);
}

// Calls a real device refuses are refused here too, so a caller's mistake shows in tests.
TEST(RecordingDevice, RefusesWhatDirect3DRefuses) {
    RecordingDevice dev(Params());
    RecordingDevice other(Params());
    auto foreign = other.CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    auto quad = Quad(0xFFFFFFFF);
    dev.SetVertexShader(Vertex::Fvf);
    ExpectRefused({
        {"draw outside a scene",
         [&] { dev.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(Vertex)); }},
        {"EndScene without BeginScene", [&] { dev.EndScene(); }},
        {"texture of another device", [&] { dev.SetTexture(0, foreign.get()); }},
        {"unsupported vertex format", [&] { dev.SetVertexShader(0x1000); }},
        {"texture too large",
         [&] { dev.CreateTexture(8192, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED); }},
        {"nested BeginScene",
         [&] {
             SceneGuard scene(dev);
             dev.BeginScene();
         }},
        {"checked draw past the vertices",
         [&] {
             SceneGuard scene(dev);
             dev.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 3, std::span<const Vertex>(quad));
         }},
        {"a primitive count whose vertex count would wrap",
         [&] {
             SceneGuard scene(dev);
             dev.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 0x55555556u, std::span<const Vertex>(quad));
         }},
    });
    EXPECT_TRUE(dev.Draws().empty());
}

// A pass that throws inside its scene does not leave the device in a scene.
TEST(RecordingDevice, SceneGuardClosesTheSceneOnFailure) {
    RecordingDevice dev(Params());
    dev.SetVertexShader(Vertex::Fvf);
    auto quad = Quad(0xFFFFFFFF);
    try {
        SceneGuard scene(dev);
        dev.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 3, std::span<const Vertex>(quad));
        ADD_FAILURE() << "no error";
    } catch (const Error&) {
    }
    EXPECT_FALSE(dev.InScene());
    SceneGuard again(dev);
    EXPECT_TRUE(dev.InScene());
    again.End();
    EXPECT_FALSE(dev.InScene());
}

// Vertex buffers: bounds are checked, and a user-memory draw unsets stream 0 as in Direct3D.
TEST(RecordingDevice, VertexBufferDrawsAreChecked) {
    RecordingDevice dev(Params());
    dev.SetVertexShader(Vertex::Fvf);
    auto vb = dev.CreateVertexBuffer(4 * sizeof(Vertex), 0, Vertex::Fvf, D3DPOOL_MANAGED);
    auto quad = Quad(0xFF00FF00);
    std::memcpy(vb->Data(), quad.data(), 4 * sizeof(Vertex));
    SceneGuard scene(dev);
    dev.SetStreamSource(0, vb.get(), sizeof(Vertex));
    dev.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    EXPECT_THROW(dev.DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), Error);  // one vertex too far
    ASSERT_EQ(dev.Draws().size(), 1u);
    EXPECT_EQ(dev.Draws()[0].vertices[2].diffuse, 0xFF00FF00u);
    dev.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(Vertex));
    EXPECT_THROW(dev.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), Error);
}

// Layers are offered only when asked for; their calls are checked like the others, and each
// draw is recorded with the layer it went into.
TEST(RecordingDevice, LayersAreOptInCheckedAndRecorded) {
    RecordingDevice plain(Params());
    EXPECT_EQ(plain.CreateLayer(), nullptr);

    RecordingDevice dev(Params(), true);
    RecordingDevice other(Params(), true);
    dev.SetVertexShader(Vertex::Fvf);
    auto layer = dev.CreateLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Width(), 64u);
    EXPECT_EQ(layer->Height(), 48u);
    auto foreign = other.CreateLayer();
    auto quad = Quad(0xFF00FF00);

    ExpectRefused(
        {
            {"BeginLayer outside a scene", [&] { dev.BeginLayer(*layer); }},
            {"EndLayer with none open", [&] { dev.EndLayer(); }},
            {"DrawLayer outside a scene", [&] { dev.DrawLayer(*layer); }},
            {"a layer of another device",
             [&] {
                 SceneGuard scene(dev);
                 dev.BeginLayer(*foreign);
             }},
            {"nested layers",
             [&] {
                 SceneGuard scene(dev);
                 dev.BeginLayer(*layer);
                 dev.BeginLayer(*layer);
             }},
            {"a layer drawn into itself",
             [&] {
                 SceneGuard scene(dev);
                 dev.BeginLayer(*layer);
                 dev.DrawLayer(*layer);
             }},
            {"EndScene with a layer open",
             [&] {
                 SceneGuard scene(dev);
                 dev.BeginLayer(*layer);
                 dev.EndScene();
             }},
            {"Clear with a layer open",
             [&] {
                 SceneGuard scene(dev);
                 dev.BeginLayer(*layer);
                 dev.Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
             }},
        },
        [&] {  // the guard ended the layer and the scene
            EXPECT_FALSE(dev.InLayer());
            EXPECT_FALSE(dev.InScene());
        });

    dev.ClearLog();
    {
        SceneGuard scene(dev);
        dev.BeginLayer(*layer);
        dev.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(Vertex));
        dev.EndLayer();
        dev.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(Vertex));
        Rect parts[] = {{-5, -5, 10, 10}, {70, 0, 80, 10}, {20, 20, 30, 30}};
        dev.DrawLayer(*layer, parts);
    }
    std::vector<CallKind> kinds;
    for (const auto& c : dev.Calls()) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<CallKind>{CallKind::BeginScene, CallKind::BeginLayer,
                                            CallKind::DrawPrimitiveUP, CallKind::EndLayer,
                                            CallKind::DrawPrimitiveUP, CallKind::DrawLayer,
                                            CallKind::EndScene}));
    auto draws = dev.Draws();
    EXPECT_EQ(draws[0].layer, layer);
    EXPECT_EQ(draws[1].layer, nullptr);
    // The rectangles are clipped to the back buffer; one outside it is dropped.
    auto drawn = dev.CallsOf(CallKind::DrawLayer);
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].rects.size(), 2u);
    EXPECT_EQ(drawn[0].rects[0].left, 0);
    EXPECT_EQ(drawn[0].rects[0].right, 10);
    EXPECT_EQ(drawn[0].rects[1].left, 20);
}

// A texture knows the range of its alpha as of its last change, and its serial tells it apart
// from every other texture.
TEST(RecordingDevice, TexturesKnowTheirAlphaRange) {
    RecordingDevice dev(Params());
    auto t = dev.CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    EXPECT_EQ(t->Alpha().max, 0);
    t->Fill(0xFF123456);
    EXPECT_EQ(t->Alpha().min, 255);
    t->SetPixel(1, 2, 0x40FFFFFF);
    t->MarkDirty();
    EXPECT_EQ(t->Alpha().min, 0x40);
    EXPECT_EQ(t->Alpha().max, 255);
    auto x = dev.CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED);
    EXPECT_EQ(x->Alpha().min, 255);  // no alpha: opaque, whatever the bytes hold
    EXPECT_NE(t->Serial(), x->Serial());
}

// The 8 x 8 block summaries and the box of texels that show anything, against their meaning
// worked out texel by texel, at sizes that end inside a block and with the shown texels at the
// edges, in one corner, or nowhere.
TEST(RecordingDevice, AlphaBlocksSummariseEachBlockAndBoxWhatShows) {
    RecordingDevice dev(Params());
    struct Case {
        uint32_t w, h;
        std::function<uint8_t(uint32_t, uint32_t)> alpha;
    };
    const Case cases[] = {
        {1, 1, [](uint32_t, uint32_t) { return uint8_t(7); }},
        {13, 9,
         [](uint32_t x, uint32_t y) {
             return uint8_t((x * 37 + y * 11) % 5 == 0 ? 0 : x * 19 + y);
         }},
        {17, 16, [](uint32_t x, uint32_t y) { return uint8_t(x == 16 || y == 15 ? 200 : 0); }},
        {20, 11, [](uint32_t x, uint32_t y) { return uint8_t(x == 3 && y == 9 ? 1 : 0); }},
        {9, 8, [](uint32_t, uint32_t) { return uint8_t(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto t = dev.CreateTexture(c.w, c.h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
        for (uint32_t y = 0; y < c.h; ++y)
            for (uint32_t x = 0; x < c.w; ++x)
                t->SetPixel(x, y, (D3DCOLOR(c.alpha(x, y)) << 24) | 0x123456u);
        t->MarkDirty();
        const Texture::AlphaBlocks& b = t->Blocks();
        const uint32_t k = Texture::AlphaBlocks::kBlock;
        ASSERT_EQ(b.cols, (c.w + k - 1) / k);
        ASSERT_EQ(b.rows, (c.h + k - 1) / k);
        uint32_t x0 = c.w, y0 = c.h, x1 = 0, y1 = 0;
        for (uint32_t by = 0; by < b.rows; ++by)
            for (uint32_t bx = 0; bx < b.cols; ++bx) {
                uint8_t lo = 255, hi = 0;
                for (uint32_t y = by * k; y < std::min(c.h, by * k + k); ++y)
                    for (uint32_t x = bx * k; x < std::min(c.w, bx * k + k); ++x) {
                        const uint8_t a = c.alpha(x, y);
                        lo = std::min(lo, a);
                        hi = std::max(hi, a);
                        if (a) {
                            x0 = std::min(x0, x), y0 = std::min(y0, y);
                            x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
                        }
                    }
                EXPECT_EQ(b.lo[by * b.cols + bx], lo) << bx << "," << by;
                EXPECT_EQ(b.hi[by * b.cols + bx], hi) << bx << "," << by;
            }
        if (x1 <= x0) x0 = y0 = x1 = y1 = 0;
        EXPECT_EQ(b.x0, x0);
        EXPECT_EQ(b.y0, y0);
        EXPECT_EQ(b.x1, x1);
        EXPECT_EQ(b.y1, y1);
    }
}

TEST(RecordingDevice, FactoryDefaultMakesRecordingDevices) {
    SetDeviceFactory(nullptr);
    auto dev =
        CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, Params(10, 20));
    ASSERT_NE(dynamic_cast<RecordingDevice*>(dev.get()), nullptr);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
    dev->Present();
    EXPECT_EQ(dev->PresentedImage().width, 10);
    EXPECT_EQ(dev->PresentedImage().ArgbAt(3, 3), 0xFF336699u);
}

// The recorder's picture is its last clear colour, frame after frame and after a new colour; a
// copy read apart reads it too.
TEST(RecordingDevice, EachPresentReadsTheLastClearColour) {
    RecordingDevice dev(Params(10, 20));
    for (D3DCOLOR clear : {0xFF336699u, 0xFF336699u, 0xFF102030u, 0xFF102030u, 0xFF336699u}) {
        dev.Clear(0, nullptr, D3DCLEAR_TARGET, clear, 1.0f, 0);
        dev.Present();
        const Image& image = dev.PresentedImage();
        ASSERT_EQ(image.width, 10);
        ASSERT_EQ(image.height, 20);
        EXPECT_EQ(image.ArgbAt(0, 0), clear);
        EXPECT_EQ(image.ArgbAt(9, 19), clear);
    }
    EXPECT_EQ(dev.ReadBackBuffer().ArgbAt(1, 1), 0xFF336699u);
    dev.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030u, 1.0f, 0);
    dev.Present();
    EXPECT_EQ(dev.PresentedImage().ArgbAt(5, 5), 0xFF102030u);
}

// Calls after a present that need its pixels read first: taking the image, and those that change
// the back buffer or present again.
struct AfterPresent {
    const char* name;
    std::function<void(Device&)> call;
    bool draws;  // a call that draws, which raises a read's failure
};
const AfterPresent kAfterPresent[] = {
    {"the image taken", [](Device& d) { d.PresentedImage(); }, false},
    {"a clear", [](Device& d) { d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0); },
     true},
    {"a scene begun",
     [](Device& d) {
         d.BeginScene();
         d.EndScene();
     },
     true},
    {"another present", [](Device& d) { d.Present(); }, true},
};

// A present that leaves its pixels to be read tells the host what changed at once, and the
// pixels are read, once, when the image is taken or before the back buffer next changes: the
// image is the frame presented, not what followed it.
TEST(RecordingDevice, APresentReadLaterHoldsItsFrame) {
    for (const AfterPresent& c : kAfterPresent) {
        SCOPED_TRACE(c.name);
        auto log = std::make_shared<ReadLog>();
        ReadLaterDevice dev(Params(10, 20), log);
        std::vector<std::vector<Rect>> told;
        dev.SetPresentCallback([&] { told.push_back(dev.PresentedRects()); });
        dev.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699u, 1.0f, 0);
        dev.Present();
        EXPECT_EQ(log->reads, 0);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], (std::vector<Rect>{{0, 0, 10, 20}}));
        c.call(dev);
        EXPECT_EQ(log->reads, 1);
        EXPECT_EQ(dev.PresentedImage().ArgbAt(9, 19), 0xFF336699u);
        EXPECT_EQ(log->reads, 1);
    }
}

// A read that fails after its present leaves the image empty (not known) and is raised, once, by
// the next call that draws, whether the image was taken first or not; the present after it reads
// the whole back buffer again.
TEST(RecordingDevice, AFailedLaterReadIsRaisedByTheNextDrawAndTheNextPresentReadsAll) {
    for (const AfterPresent& c : kAfterPresent) {
        if (!c.draws) continue;
        for (bool takenFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (takenFirst ? ", the image taken first" : ""));
            auto log = std::make_shared<ReadLog>();
            ReadLaterDevice dev(Params(10, 20), log);
            dev.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699u, 1.0f, 0);
            dev.Present();
            ASSERT_FALSE(dev.PresentedImage().empty());
            const Rect part{2, 2, 4, 4};
            dev.Clear(1, &part, D3DCLEAR_TARGET, 0xFF102030u, 1.0f, 0);
            dev.Present();
            log->failNextRead = true;
            if (takenFirst) {
                EXPECT_TRUE(dev.PresentedImage().empty());
            }
            try {
                c.call(dev);
                ADD_FAILURE() << "the failed read was not raised";
            } catch (const Error& e) {
                EXPECT_EQ(e.code(), D3DERR_DEVICELOST);
            }
            EXPECT_TRUE(dev.PresentedImage().empty());
            dev.BeginScene();  // raised once
            dev.EndScene();
            dev.Clear(1, &part, D3DCLEAR_TARGET, 0xFF405060u, 1.0f, 0);
            dev.Present();
            EXPECT_EQ(dev.PresentedRects(), (std::vector<Rect>{{0, 0, 10, 20}}));
            EXPECT_EQ(dev.PresentedImage().ArgbAt(9, 19), 0xFF405060u);
        }
    }
}

}  // namespace
}  // namespace d3d8
