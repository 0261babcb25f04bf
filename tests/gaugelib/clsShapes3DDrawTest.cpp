// The element's drawing calls and the geometry of a tic ring, a needle and a caption, as the
// recording device sees them.

#include <gtest/gtest.h>

#include <cmath>

#include "VistrelTestSupport.h"
#include "gaugelib/clsShapes3D.h"
#include "platform/d3d8/RecordingDevice.h"

using d3d8::CallKind;
using vistreltest::ErrorOf;

namespace {

// Sets up a recording device inside an open scene and a table of 20 textures, so texture indices 0
// to 19 are valid. The log is cleared last in the constructor, which leaves a test with nothing
// but the calls its own elements make.
class DrawTest : public ::testing::Test {
  protected:
    DrawTest() : device(Params()) {
        for (int i = 0; i < 20; ++i)
            textures.push_back(
                device.CreateTexture(4, 4, 1, 0, d3d8::D3DFMT_A8R8G8B8, d3d8::D3DPOOL_MANAGED));
        device.SetVertexShader(kShapeVertexFvf);
        device.BeginScene();
        device.ClearLog();
    }
    static d3d8::PresentParameters Params() {
        d3d8::PresentParameters p;
        p.BackBufferWidth = 64;
        p.BackBufferHeight = 64;
        return p;
    }
    // Builds a quad centred on the origin. Vertices 0 and 3 are opposite corners, so the mean of
    // the two is the quad's centre; the geometry checks below depend on that order.
    static void Quad(clsShapes3D& e, float halfW, float halfH, int32_t color) {
        e.Vertices(4);
        e.DefineQUAD(0, -halfW, halfH, 0, color, 0, 0);
        e.DefineQUAD(1, halfW, halfH, 0, color, 1, 0);
        e.DefineQUAD(2, -halfW, -halfH, 0, color, 0, 1);
        e.DefineQUAD(3, halfW, -halfH, 0, color, 1, 1);
    }

    d3d8::RecordingDevice device;
    TextureTable textures;
};

}  // namespace

TEST_F(DrawTest, EmptyElementsDrawNothing) {
    clsShapes3D e;
    e.DrawShapes(device, 5, 0, 0);
    e.DrawTexturedShapes(device, textures, 5, 0);
    EXPECT_TRUE(device.Draws().empty());
    // The log still holds the multi-texture call above, so the two binds counted below also prove
    // that DrawTexturedShapes bound nothing for an empty element.
    e.DrawSingleTexturedShapes(device, textures, 5, 0);
    EXPECT_TRUE(device.Draws().empty());
    auto binds = device.CallsOf(CallKind::SetTexture);
    ASSERT_EQ(binds.size(), 2u);  // the single-texture call still binds and unbinds
    EXPECT_EQ(binds[0].texture, textures[0]);
    EXPECT_EQ(binds[1].texture, nullptr);
}

TEST_F(DrawTest, TexturedShapesUseOneSlotPerQuad) {
    clsShapes3D ring;
    Quad(ring, 1, 1, -1);
    ring.TicLabelRadius(12);
    ring.TicInnerRadius(12);
    ring.TicOuterRadius(12);
    // The second argument is the texture of the first label. Twelve labels then use textures 5 to
    // 16, each bound before its draw and unbound after it, which makes the 24 binds below.
    ring.SetStartLabel(0, 5);
    ring.RepeatLabels(12, 0, static_cast<float>(M_PI / 6), 1, 0, 0, 0);
    ring.DrawTexturedShapes(device, textures, 5, 0);
    auto draws = device.Draws();
    ASSERT_EQ(draws.size(), 12u);
    EXPECT_EQ(draws[0].texture0, textures[5]);
    EXPECT_EQ(draws[11].texture0, textures[16]);
    for (const auto& d : draws) {
        EXPECT_EQ(d.primitiveType, 5u);
        EXPECT_EQ(d.primitiveCount, 2u);
        // Seven four-byte fields make up a vertex: x, y, z, diffuse, specular, tu and tv.
        EXPECT_EQ(d.stride, 28u);
    }
    auto binds = device.CallsOf(CallKind::SetTexture);
    ASSERT_EQ(binds.size(), 24u);
    for (size_t i = 0; i < binds.size(); i += 2) EXPECT_EQ(binds[i + 1].texture, nullptr);
    // Label 3 of 12 sits at three o'clock.
    EXPECT_NEAR((draws[3].vertices[0].x + draws[3].vertices[3].x) / 2, 12, 1e-4);

    clsShapes3D past;
    Quad(past, 1, 1, -1);
    // The first quad already uses the last texture, index 19, so asking for a second one must
    // raise error 9, subscript out of range.
    past.SetStartHub(19);
    past.TicCnt(2);
    EXPECT_EQ(ErrorOf([&] { past.DrawTexturedShapes(device, textures, 5, 0); }), 9);
}

TEST_F(DrawTest, ChainedAndDefaultCounts) {
    clsShapes3D e;
    e.Vertices(12);
    e.TicCnt(3);
    // Twelve vertices with a count of three give one draw of four vertices for each quad.
    e.DrawShapes(device, 5, 1, 0);
    auto draws = device.Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[2].vertices.size(), 4u);

    device.ClearLog();
    clsShapes3D list;
    list.Vertices(8);  // two whole triangles and two spare vertices
    // A count of 0 lets the element work out the number of triangles from its list: 8 / 3 rounded
    // down is 2.
    list.DrawShape(device, 4, 0);
    ASSERT_EQ(device.Draws().size(), 1u);
    EXPECT_EQ(device.Draws()[0].primitiveCount, 2u);
}

TEST_F(DrawTest, TicRingGeometry) {
    // Five tics a quarter turn apart on a scale centred at (2, -1).
    clsShapes3D ring;
    Quad(ring, 0.3f, 1.0f, static_cast<int32_t>(0xFFFFFFFF));
    ring.TicInnerRadius(16);
    ring.TicOuterRadius(18);
    ring.SetStartTic(0, 0);
    ring.RepeatTics(5, 0, static_cast<float>(M_PI / 4), 1, 2, -1, 0);
    ring.DrawShapes(device, 5, 0, 0);
    auto draws = device.Draws();
    ASSERT_EQ(draws.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        const auto& v = draws[k].vertices;
        ASSERT_EQ(v.size(), 4u);
        // Averages opposite corners and takes the centre (2, -1) off again, leaving the position
        // on a circle of radius 17, halfway between 16 and 18. Tic 2 is at 2 * pi/4, so it lies at
        // (17, 0) from the centre, or (19, -1) in the scene.
        double cx = (v[0].x + v[3].x) / 2 - 2, cy = (v[0].y + v[3].y) / 2 + 1;
        EXPECT_NEAR(cx, 17 * std::sin(k * M_PI / 4), 1e-4) << k;
        EXPECT_NEAR(cy, 17 * std::cos(k * M_PI / 4), 1e-4) << k;
        EXPECT_EQ(v[0].diffuse, 0xFFFFFFFFu);
    }
}

// A flat needle and a caption are drawn where their quads were defined, so coordinates can be
// compared exactly. The needle is bound to texture 0 and the caption to texture 2, the index given
// to its SetStart call.
TEST_F(DrawTest, NeedleAndCaptionGeometry) {
    clsShapes3D needle;
    Quad(needle, 0.5f, 7.5f, 0x7F00FF00);
    needle.SetStartNeedle(0, 0);
    clsShapes3D caption;
    Quad(caption, 3.0f, 1.0f, -1);
    caption.SetStartCaption(0, 2);
    needle.DrawSingleTexturedShapes(device, textures, 5, 0);
    caption.DrawTexturedShapes(device, textures, 5, 0);
    auto draws = device.Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].texture0, textures[0]);
    EXPECT_EQ(draws[0].vertices[0].y, 7.5f);
    EXPECT_EQ(draws[0].vertices[3].x, 0.5f);
    EXPECT_EQ(draws[0].vertices[0].diffuse, 0x7F00FF00u);
    EXPECT_EQ(draws[1].texture0, textures[2]);
    EXPECT_EQ(draws[1].vertices[1].x, 3.0f);
    EXPECT_EQ(draws[1].vertices[3].tu, 1.0f);
    EXPECT_EQ(draws[1].vertices[3].tv, 1.0f);
}
