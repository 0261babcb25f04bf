// The batched hand-over of a frame's elements: what one call gives the device when an element
// lies where another of the same call lay before it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gaugelib/DrawSubmitter.h"
#include "platform/d3d8/RecordingDevice.h"

namespace {

using namespace VistrelFrame;

// A flat quad of one colour, in clip space, in the vertex order of a start quad.
VistrelDraw Flat(float x0, float y0, float x1, float y1, d3d8::D3DCOLOR colour) {
    VistrelDraw d;
    d.world = d.projection = d3d8::MatrixIdentity();
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) d.v[i] = d3d8::Vertex{xs[i], ys[i], 0.5f, colour, 0, 0, 0};
    return d;
}

// An opaque element drawn again where it lay earlier in the same call replaces every pixel the
// earlier one gave, so the call holds it once, in the later place of the order (over what lay
// between); a translucent one blends over itself and goes twice; elements that only overlap
// stay. The call's quads, in order, by their colours.
TEST(DrawSubmitter, AnOpaqueElementDrawnAgainInOnePlaceGoesOnceInTheCall) {
    const VistrelDraw a = Flat(-0.5f, 0.5f, 0.5f, -0.5f, 0xFF0000FF);
    VistrelDraw again = a;
    again.v[0].diffuse = again.v[1].diffuse = again.v[2].diffuse = again.v[3].diffuse = 0x0000FF00;
    const VistrelDraw b = Flat(-0.2f, 0.8f, 0.8f, -0.2f, 0xFFFF0000);
    struct Case {
        const char* name;
        std::vector<const VistrelDraw*> draws;
        bool opaque;
        std::vector<d3d8::D3DCOLOR> sent;  // each quad's colour, in the call's order
    };
    const Case cases[] = {
        {"twice in one place", {&a, &again}, true, {0x0000FF00}},
        {"with another between", {&a, &b, &again}, true, {0xFFFF0000, 0x0000FF00}},
        {"three times about another", {&a, &b, &a, &b, &again}, true, {0xFFFF0000, 0x0000FF00}},
        {"translucent", {&a, &again}, false, {0xFF0000FF, 0x0000FF00}},
        {"overlapping only", {&a, &b}, true, {0xFF0000FF, 0xFFFF0000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d3d8::PresentParameters params;
        params.BackBufferWidth = params.BackBufferHeight = 64;
        d3d8::RecordingDevice dev(params, true);
        dev.SetVertexShader(d3d8::Vertex::Fvf);
        VistrelRender::RenderCounts counts;
        {
            d3d8::SceneGuard scene(dev);
            Submitter out(dev, counts, true, true);
            for (const VistrelDraw* d : c.draws) out.Draw(*d, true, nullptr, c.opaque);
            out.Finish(d3d8::MatrixIdentity(), d3d8::MatrixIdentity());
            scene.End();
        }
        const std::vector<d3d8::RecordedCall> draws = dev.Draws();
        ASSERT_EQ(draws.size(), 1u);
        const std::vector<d3d8::Vertex>& v = draws[0].vertices;
        ASSERT_EQ(v.size(), c.sent.size() * 6);
        for (size_t q = 0; q < c.sent.size(); ++q) {
            EXPECT_EQ(v[q * 6].diffuse, c.sent[q]) << "quad " << q;
            EXPECT_EQ(v[q * 6 + 5].diffuse, c.sent[q]) << "quad " << q;
        }
    }
}

}  // namespace
