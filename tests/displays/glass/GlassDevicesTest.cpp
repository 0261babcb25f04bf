// The glass gauges on the OpenGL ES device, each on a device of its own: set up again on a new
// device as a switch of the navigation display's mode sets them all up, beside gauges that show
// the same pictures.

#include "GlassTestSupport.h"
#include "gaugelib/RenderState.h"

namespace {

using namespace glasstest;

class GlassDevices : public GlassTest {
  protected:
    void SetUp() override {
        GlassTest::SetUp();
        folder.UseSampleNavData();
        panel::PanelState& s = S();
        s.MapLatValue = 49.78;
        s.MapLonValue = 8.27;
        s.SmoothHeading = 224;
        s.NdRange = 80;
        s.ShowStations = s.ShowWaypoints = s.ShowAirports = -1;
        s.StationsCaption = "STA";
        s.WaypointsCaption = "WPT ";
        s.AirportsCaption = "APRT";
        s.SmoothIAS = s.CurrentIAS = 250;
        s.SmoothAlt = s.CurrentAlt = 9000;
        s.SmoothPitch = 4;
        s.SmoothBank = 12;
        s.McpHeading = 230;
        s.CurrentGSValue = 262;
        s.CurrentTAS = 285;
    }

    // The PFD, the ND with its map and the CDU with a page written, as the panel sets them up.
    void Load(UserVistrel& pfd, UserVistrel& nd, UserVistrel& cdu) {
        LoadSample(pfd, "PFD", 300);
        LoadSample(nd, "ND3", 300);
        glass::SetUpNavMap(nd);
        LoadSample(cdu, "CDU", 300);
        const char* page[] = {"ACT RTE LEGS", "FLW", "UZ10", "ZOBIK", "250/10000", "<RTE 2 LEGS"};
        for (int16_t id = 0; id < int16_t(std::size(page)); ++id) {
            cdu.CaptionID(id);
            cdu.Caption(page[id]);
        }
    }
    void Draw(UserVistrel& pfd, UserVistrel& nd, UserVistrel& cdu) {
        for (int cycle = 0; cycle < 2; ++cycle) {
            glass::DisplayPfdBoeing(pfd);
            glass::DisplayND(nd);
            glass::DisplayCDU(cdu);
        }
    }
    MapFolder folder;
};

// The pixels whose colour differs (every size apart counts as all of them).
size_t PixelsApart(const d3d8::Image& a, const d3d8::Image& b) {
    if (a.width != b.width || a.height != b.height) return ~size_t(0);
    size_t apart = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        apart += !std::equal(&a.rgba[i], &a.rgba[i] + 3, &b.rgba[i]);
    return apart;
}

// Gauges set up again in turn, each on a new device, as a switch of the navigation display's
// mode sets up every glass gauge, beside gauges set up once that show the same pictures (uploaded
// once for both devices). The old device's textures go: the pictures the others show stay, the
// layers of its labels and lines are given back and taken by the new device's. Its tables hold
// those textures until the texts are made again, and in a release build the fonts made for the
// new device are often made where the old device's lay, which the records of the texts made
// name; the old fonts put back in the new device's place stand for that here, every time. Each
// gauge then draws, without a draw refused, what the gauge set up once draws (those are drawn
// first: the glass state remembers what the cycles wrote, so each set starts from a fresh one).
TEST_F(GlassDevices, GaugesSetUpAgainDrawOnTheirNewDevicesWhatGaugesSetUpOnceDraw) {
    RENDERTEST_REQUIRE_GL();
    rendertest::ResetModuleValues();
    UserVistrel oncePfd, onceNd, onceCdu;
    Load(oncePfd, onceNd, onceCdu);
    Draw(oncePfd, onceNd, onceCdu);

    glass::ResetState();
    UserVistrel pfd, nd, cdu;
    Load(pfd, nd, cdu);
    Draw(pfd, nd, cdu);
    auto mask = [](UserVistrel& g) { return VistrelRenderer::State(g).textures.picture[1]; };
    ASSERT_EQ(mask(pfd)->deviceData, mask(oncePfd)->deviceData);
    for (UserVistrel* g : {&pfd, &nd, &cdu}) {
        if (g == &nd) glass::SetUpNavMap(nd);
        const auto fonts = VistrelRenderer::State(*g).fonts;
        const uint64_t old = VistrelRender::DeviceOf(*g)->Id();
        ASSERT_TRUE(g->Initialise());
        ASSERT_NE(VistrelRender::DeviceOf(*g)->Id(), old);
        VistrelRenderer::State(*g).fonts = fonts;
        g->InitScale();
    }
    panel::State().UpdateMap = true;
    EXPECT_NO_THROW(Draw(pfd, nd, cdu));
    EXPECT_EQ(folder.Log().find("Error"), std::string::npos) << folder.Log();
    const std::pair<const char*, std::pair<UserVistrel*, UserVistrel*>> gauges[] = {
        {"PFD", {&pfd, &oncePfd}}, {"ND", {&nd, &onceNd}}, {"CDU", {&cdu, &onceCdu}}};
    for (const auto& [name, pair] : gauges) {
        const d3d8::Image& again = VistrelRender::PresentedImage(*pair.first);
        const d3d8::Image& once = VistrelRender::PresentedImage(*pair.second);
        ASSERT_FALSE(once.rgba.empty()) << name;
        EXPECT_EQ(PixelsApart(again, once), 0u) << name;
    }
}

}  // namespace
