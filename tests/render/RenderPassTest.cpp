// The device, the scene build, the render pass and the draw passes, on the recording device: the
// device's set-up, the order of a frame's calls, what a pass rebuilds, and the faults a pass
// must survive.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "platform/win32/ScriptedUi.h"

namespace {

using d3d8::CallKind;
using rendertest::ErrorOf;
using rendertest::Recorder;

class RenderPass : public ::testing::Test {
  protected:
    void SetUp() override { rendertest::ResetModuleValues(); }
    rendertest::RecordingDevices devices;
    UserVistrel c;
};

TEST_F(RenderPass, InitialiseMakesTheDeviceAndItsStates) {
    c.RenderWidth(101);
    c.RenderHeight(100);
    c.RelativeResolution(1.5f);
    c.DirectionX(0);
    c.DirectionY(1);
    c.GaugeFieldOfView(45);
    ASSERT_TRUE(c.Initialise());
    auto& dev = Recorder(c);
    // 101 x 1.5 = 151.5 rounds to the even 152; 100 x 1.5 = 150.
    EXPECT_EQ(dev.GetPresentParameters().BackBufferWidth, 152u);
    EXPECT_EQ(dev.GetPresentParameters().BackBufferHeight, 150u);
    EXPECT_FALSE(dev.GetPresentParameters().EnableAutoDepthStencil);
    EXPECT_EQ(dev.GetVertexShader(), 0x1C2u);
    EXPECT_EQ(dev.GetRenderState(d3d8::D3DRS_LIGHTING), 0u);
    EXPECT_EQ(dev.GetRenderState(d3d8::D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(dev.GetRenderState(d3d8::D3DRS_SRCBLEND), uint32_t(d3d8::D3DBLEND_SRCALPHA));
    EXPECT_EQ(dev.GetRenderState(d3d8::D3DRS_DESTBLEND), uint32_t(d3d8::D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(dev.GetTextureStageState(0, d3d8::D3DTSS_MINFILTER), uint32_t(d3d8::D3DTEXF_LINEAR));
    EXPECT_EQ(dev.GetTextureStageState(0, d3d8::D3DTSS_MAGFILTER), uint32_t(d3d8::D3DTEXF_LINEAR));
    d3d8::Matrix expected = d3d8::MatrixPerspectiveFovLH(
        static_cast<float>(45 * 0.0174532930056254), 1.0f, 0.1f, 500.0f);
    EXPECT_EQ(dev.GetTransform(d3d8::D3DTS_PROJECTION), expected);
}

TEST_F(RenderPass, DrawingBeforeInitialiseIsAnObjectError) {
    EXPECT_EQ(ErrorOf([&] { c.Render(); }), 91);
    EXPECT_EQ(ErrorOf([&] { c.Transform3D(0, 0, 0, 1, 0, 0, 0, 0, 0, 0); }), 91);
}

TEST_F(RenderPass, WorldMatrixMethodsComposeAfterTheCurrentTransform) {
    c.RenderWidth(32);
    c.RenderHeight(32);
    c.RelativeResolution(1);
    c.DirectionY(1);
    ASSERT_TRUE(c.Initialise());
    auto& dev = Recorder(c);
    c.Transform3D(0, 0, 0, 2, 1, 2, 3, 0, 0, 0);
    d3d8::Vector3 p = d3d8::Vec3TransformCoord({1, 0, 0}, dev.GetTransform(d3d8::D3DTS_WORLD));
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
    c.TransLate3DRaw(1, 0, 0);
    p = d3d8::Vec3TransformCoord({1, 0, 0}, dev.GetTransform(d3d8::D3DTS_WORLD));
    EXPECT_FLOAT_EQ(p.x, 4.0f);
    c.Transform3D(0, 0, 0, 1, 0, 0, 0, 0, 0, 0);
    c.Transform3DZRaw(1.5707964f);
    p = d3d8::Vec3TransformCoord({1, 0, 0}, dev.GetTransform(d3d8::D3DTS_WORLD));
    EXPECT_NEAR(p.x, 0.0f, 1e-6);
    EXPECT_NEAR(std::fabs(p.y), 1.0f, 1e-6);
}

class SpeedGaugePass : public RenderPass {
  protected:
    void SetUp() override {
        RenderPass::SetUp();
        rendertest::SetUpSpeedGauge(c, 128);
    }
};

TEST_F(SpeedGaugePass, AFrameIsClearSceneDrawsPresent) {
    auto& dev = Recorder(c);
    dev.ClearLog();
    c.Render();
    const auto& calls = dev.Calls();
    std::vector<CallKind> frame;
    for (const auto& k : calls)
        if (k.kind == CallKind::Clear || k.kind == CallKind::BeginScene ||
            k.kind == CallKind::EndScene || k.kind == CallKind::Present)
            frame.push_back(k.kind);
    // The text textures of the rebuild clear their own surfaces first.
    ASSERT_GE(frame.size(), 4u);
    std::vector<CallKind> tail(frame.end() - 4, frame.end());
    EXPECT_EQ(tail, (std::vector<CallKind>{CallKind::Clear, CallKind::BeginScene,
                                           CallKind::EndScene, CallKind::Present}));
    EXPECT_GT(dev.Draws().size(), 100u);
    for (const auto& d : dev.Draws()) EXPECT_EQ(d.primitiveType, 5u);
    // The rebuild cleared every flag it serves.
    for (int16_t i = 0; i < c.tics(); ++i) EXPECT_FALSE(c.Shapes().tics.slots[i]->TicFlag());
    for (int16_t i = 0; i < c.Captions(); ++i)
        EXPECT_FALSE(c.Shapes().captions.slots[i]->CaptionFlag());
}

TEST_F(SpeedGaugePass, AnUnchangedGaugeIsNotDrawnAgain) {
    auto& dev = Recorder(c);
    c.Render();
    dev.ClearLog();
    c.Render();
    EXPECT_TRUE(dev.Draws().empty());
    EXPECT_TRUE(dev.CallsOf(CallKind::Present).empty());
    EXPECT_EQ(VistrelRender::Counts(c).skipped, 1u);
    // A new value is drawn; the same value again is not.
    c.NeedleID(0);
    c.NeedleValue(121);
    c.Render();
    EXPECT_EQ(dev.CallsOf(CallKind::Present).size(), 1u);
    dev.ClearLog();
    c.NeedleValue(121);
    c.Render();
    EXPECT_TRUE(dev.CallsOf(CallKind::Present).empty());
    // A change of the backlight opacity shows without any flag.
    c.OverlayOn(true);
    c.BacklightOpacity(90);
    c.Render();
    EXPECT_EQ(dev.CallsOf(CallKind::Present).size(), 1u);
}

TEST_F(SpeedGaugePass, RenderBlankClearsAndPresentsOnly) {
    auto& dev = Recorder(c);
    c.BlackGaugeEnabled(1);
    c.RenderBlank(1);
    dev.ClearLog();
    c.Render();
    EXPECT_TRUE(dev.Draws().empty());
    EXPECT_EQ(dev.CallsOf(CallKind::Present).size(), 1u);
    // The rebuilds still ran.
    EXPECT_FALSE(c.Shapes().tics.slots[0]->TicFlag());
}

TEST_F(SpeedGaugePass, AFailingPassClosesItsSceneAndTheNextRenderWorks) {
    auto& dev = Recorder(c);
    c.Render();
    // A needle on a scale that does not exist fails inside the scene.
    c.NeedleID(1);
    c.NeedleScaleID(5);
    EXPECT_EQ(ErrorOf([&] { c.Render(); }), 9);
    EXPECT_FALSE(dev.InScene());
    c.NeedleScaleID(0);
    c.NeedleValue(60);
    dev.ClearLog();
    EXPECT_EQ(ErrorOf([&] { c.Render(); }), 0);
    EXPECT_EQ(dev.CallsOf(CallKind::Present).size(), 1u);
}

TEST_F(SpeedGaugePass, AReadoutNeverSetShowsEmptyInsteadOfFailing) {
    // A readout whose needle never had a value holds no text.
    auto& readout = *c.Shapes().digitals.slots[1];
    readout.Caption("");
    readout.CaptionFlag(true);
    EXPECT_EQ(ErrorOf([&] { c.Render(); }), 0);
    EXPECT_FALSE(readout.CaptionFlag());
    EXPECT_EQ(ErrorOf([&] { c.Render(); }), 0);
    // A text that is no number still fails, and the readout stays flagged for the next pass.
    readout.Caption("abc");
    EXPECT_EQ(ErrorOf([&] { c.Render(); }), 13);
    EXPECT_TRUE(readout.CaptionFlag());
}

TEST_F(SpeedGaugePass, OverlayAndGlareTexturesAreSmallAndMadeOnce) {
    c.OverlayOn(true);
    c.Render();
    auto& st = *VistrelRenderer::State(c).textures.overlay[1];
    EXPECT_EQ(st.Width(), VistrelRender::kColorTextureSize);
    auto overlay = VistrelRenderer::State(c).textures.overlay[1];
    auto glare = VistrelRenderer::State(c).textures.glare[1];
    VistrelRender::CurrentFontResolution = 1024;
    c.NeedleValue(10);
    c.Render();
    EXPECT_EQ(VistrelRenderer::State(c).textures.overlay[1], overlay);
    EXPECT_EQ(VistrelRenderer::State(c).textures.glare[1], glare);
    EXPECT_EQ(glare->PixelAt(0, 0) >> 24, 25u);
}

TEST_F(SpeedGaugePass, ATransparentOverlayIsNotDrawn) {
    auto& dev = Recorder(c);
    c.OverlayOn(true);
    c.BacklightOpacity(0);
    c.DarkGlareOpacity(0);
    dev.ClearLog();
    c.Render();
    auto overlay = VistrelRenderer::State(c).textures.overlay[1].get();
    auto glare = VistrelRenderer::State(c).textures.glare[1].get();
    for (const auto& d : dev.Draws()) {
        EXPECT_NE(d.texture0.get(), overlay);
        EXPECT_NE(d.texture0.get(), glare);
    }
}

TEST_F(SpeedGaugePass, SceneBuildHandsOutSlotsInBuildOrder) {
    // Ring 0: 0 to 200 by 20 is 11 labels; rings 1 and 2 41 and 21; one annular; 2 needles;
    // 1 hub; 2 captions; 2 readouts.
    auto& s = c.Shapes();
    EXPECT_EQ(s.labels.slots[0]->TextureIndex(), 0);
    EXPECT_EQ(s.labels.slots[1]->TextureIndex(), 11);
    EXPECT_EQ(s.labels.slots[2]->TextureIndex(), 52);
    EXPECT_EQ(s.annulars.slots[0]->TextureIndex(), 73);
    EXPECT_EQ(s.needles.slots[0]->TextureIndex(), 74);
    EXPECT_EQ(s.needles.slots[1]->TextureIndex(), 75);
    EXPECT_EQ(s.hubs.slots[0]->TextureIndex(), 76);
    EXPECT_EQ(s.captions.slots[0]->TextureIndex(), 77);
    EXPECT_EQ(s.captions.slots[1]->TextureIndex(), 78);
    EXPECT_EQ(s.digitals.slots[0]->TextureIndex(), 79);
    EXPECT_EQ(s.digitals.slots[1]->TextureIndex(), 80);
    EXPECT_EQ(VistrelRenderer::State(c).textures.main.size(), 81u);
    // The same quads and slots after a second build.
    auto before = s.needles.slots[0]->VertexList();
    c.InitScale();
    EXPECT_EQ(s.digitals.slots[1]->TextureIndex(), 80);
    EXPECT_EQ(VistrelRenderer::State(c).textures.main.size(), 81u);
    EXPECT_EQ(std::memcmp(before.data(), s.needles.slots[0]->VertexList().data(),
                          before.size() * sizeof(ShapeVertex)),
              0);
}

TEST_F(SpeedGaugePass, ReadoutsFollowTheirNeedlesDecimals) {
    c.Render();
    auto& s = c.Shapes();
    // Needle 1 shows one decimal: 45.5 stays; needle 0 none.
    EXPECT_EQ(s.digitals.slots[0]->Caption(), "120");
    EXPECT_EQ(s.digitals.slots[1]->Caption(), "45.5");
    auto& t = *VistrelRenderer::State(c).textures.main[80];
    EXPECT_EQ(t.Height(), 64u);
}

TEST_F(SpeedGaugePass, OnePassStacksTheKindsInItsOrder) {
    // Every draw order is 0 and there is one scale: the one pass draws back, annular, tic
    // labels, tic rings, captions, mask, overlay, glare, frame, then readouts, needles, hub.
    c.OverlayOn(true);
    auto& dev = Recorder(c);
    dev.ClearLog();
    c.Render();
    auto& tx = VistrelRenderer::State(c).textures;
    auto& s = c.Shapes();
    auto firstDrawWith = [&](const d3d8::Texture* t) {
        auto draws = dev.Draws();
        for (size_t i = 0; i < draws.size(); ++i)
            if (draws[i].texture0.get() == t) return static_cast<int>(i);
        return -1;
    };
    auto main = [&](int16_t slot) { return tx.main[static_cast<size_t>(slot)].get(); };
    std::vector<int> order = {
        firstDrawWith(tx.picture[0].get()),
        firstDrawWith(main(s.annulars.slots[0]->TextureIndex())),
        firstDrawWith(main(s.labels.slots[0]->TextureIndex())),
        firstDrawWith(tx.tic[0].get()),
        firstDrawWith(main(s.captions.slots[0]->TextureIndex())),
        firstDrawWith(tx.picture[1].get()),
        firstDrawWith(tx.overlay[1].get()),
        firstDrawWith(tx.glare[1].get()),
        firstDrawWith(tx.picture[2].get()),
        firstDrawWith(main(s.digitals.slots[0]->TextureIndex())),
        firstDrawWith(main(s.needles.slots[0]->TextureIndex())),
        firstDrawWith(main(s.hubs.slots[0]->TextureIndex())),
    };
    for (size_t i = 0; i < order.size(); ++i) EXPECT_GE(order[i], 0) << i;
    for (size_t i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1], order[i]) << i;
}

TEST_F(SpeedGaugePass, ABugOfNormalThreeTakesItsOrthoFromTheRing) {
    c.Bugs(1);
    c.BugID(0);
    c.BugOn(true);
    c.BugScaleID(0);
    c.BugTicID(0);
    c.BugColor(0x00FF00);
    c.BugWidth(2);
    c.BugLength(2);
    c.BugBase(15);
    c.BugNormal(3);
    c.BugOrthoValue(0.1 / 0.0174532930056254);
    c.TicID(0);
    c.TicFloatOffset(0.3);
    c.InitScale();
    auto& dev = Recorder(c);
    dev.ClearLog();
    c.Render();
    clsShapes3D& bug = *c.Shapes().bugs.slots[0];
    const d3d8::RecordedCall* found = nullptr;
    auto draws = dev.Draws();
    for (const auto& d : draws)
        if (!d.vertices.empty() && d.vertices[0].diffuse == 0xFF00FF00u) found = &d;
    ASSERT_NE(found, nullptr);
    // Rx = -(TicVar 0.3 + BugOrthoVar 0.1), Ry = -pi/2, Rz = BugVar, about scale 0's origin.
    d3d8::Quaternion q = d3d8::QuaternionRotationYawPitchRoll(
        -1.5707964f, static_cast<float>(-(0.3 + bug.BugOrthoVar())),
        -static_cast<float>(bug.BugVar()));
    d3d8::Vector3 zero{0, 0, 0};
    d3d8::Matrix expected = d3d8::MatrixAffineTransformation(1.0f, &zero, &q, &zero);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(found->world(r, k), expected(r, k), 1e-5);
}

// A copy of the test data of this process's own, for a test that removes or spoils files.
std::filesystem::path CopyOfDataRoot(const std::string& prefix) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / (prefix + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::copy(rendertest::DataRoot(), root, fs::copy_options::recursive);
    return root;
}

// The test cockpit's gauge file `name` read from the copy at `root`, the render's log lines
// kept in `log` until the sink is taken off.
void ReadTestGauge(UserVistrel& c, const std::filesystem::path& root, const char* name,
                   std::vector<std::string>& log) {
    VistrelRender::SetLogSink([&log](const std::string& line) { log.push_back(line); });
    c.AvionelPath(root.string());
    c.CockpitPath("\\Cockpits\\Test\\");
    c.ReadIniFile(name);
}

// Sets a gauge that has read its file up at 64 pixels and draws it once: the draw's error
// number, -1 when the gauge could not be set up.
int DrawAt64(UserVistrel& c) {
    c.RenderWidth(64);
    c.RenderHeight(64);
    c.RelativeResolution(1.0f);
    c.DirectionY(1);
    if (!c.Initialise()) return -1;
    c.InitScale();
    return ErrorOf([&] { c.Render(); });
}

// Pictures a gauge file names that are not there: the gauge is drawn without them (a bar
// needle, the plain face, no bezel), and each is said once per gauge file and picture, with
// the key that names it; another gauge naming the same picture says it for itself.
TEST(GaugePictures, AMissingNamedPictureIsSaidOncePerGaugeAndFile) {
    namespace fs = std::filesystem;
    rendertest::ResetModuleValues();
    rendertest::RecordingDevices devices;
    const fs::path root = CopyOfDataRoot("gauge-pictures-");
    const fs::path images = root / "GBmp" / "Generic" / "Speed_DIAL_STD";
    const fs::path needle = images / "needle.png", face = images / "back.png",
                   bezel = root / "Imagery" / "Frames" / "bezel.png";
    for (const fs::path& p : {needle, face, bezel}) fs::remove(p);
    std::vector<std::string> log;
    VistrelRender::SetLogSink([&](const std::string& line) { log.push_back(line); });
    const std::string speed1 = (root / "Cockpits" / "Test" / "Speed1.ini").string();
    auto said = [&](const fs::path& picture, const std::string& key, const std::string& gauge) {
        return static_cast<int>(std::count(
            log.begin(), log.end(),
            "Gauge picture " + picture.string() + " (" + key + " of " + gauge +
                ") is missing; drawn without it"));
    };
    UserVistrel c;
    c.AvionelPath(root.string());
    c.CockpitPath("\\Cockpits\\Test\\");
    for (int load = 0; load < 2; ++load) c.ReadIniFile("Speed1");
    EXPECT_EQ(said(needle, "NeedleImage", speed1), 1) << testing::PrintToString(log);
    EXPECT_EQ(said(face, "BackPicture", speed1), 1);
    EXPECT_EQ(said(bezel, "FramePicture", speed1), 1);
    EXPECT_EQ(log.size(), 3u) << testing::PrintToString(log);
    EXPECT_FALSE(c.HasBackImage());
    EXPECT_FALSE(c.HasFrameImage());
    c.NeedleID(0);
    EXPECT_FALSE(c.HasNeedleImage());
    EXPECT_EQ(DrawAt64(c), 0);

    UserVistrel other;
    other.AvionelPath(root.string());
    other.CockpitPath("\\Cockpits\\Test\\");
    other.ReadIniFile("Speed2");
    const std::string speed2 = (root / "Cockpits" / "Test" / "Speed2.ini").string();
    EXPECT_EQ(said(face, "BackPicture", speed2), 1) << testing::PrintToString(log);
    // Its icon and its needle name the same picture: one line.
    EXPECT_EQ(said(needle, "IconImage", speed2) + said(needle, "NeedleImage", speed2), 1);
    VistrelRender::SetLogSink({});
    fs::remove_all(root);
}

// A whole picture larger than the loader decodes (9000 x 9000) is said to be too large, with
// its size, not to be unreadable; the gauge is drawn without it.
TEST(GaugePictures, APictureTooLargeIsSaidToBeTooLarge) {
    namespace fs = std::filesystem;
    rendertest::ResetModuleValues();
    rendertest::RecordingDevices devices;
    const fs::path root = CopyOfDataRoot("gauge-pictures-large-");
    const fs::path face = root / "GBmp" / "Generic" / "Speed_DIAL_STD" / "back.png";
    {
        // The signature and the header chunk of a 9000 x 9000 RGBA picture, its check sum
        // right: what the loader looks at before it decodes.
        std::string ihdr = std::string("IHDR") + std::string("\0\0\x23\x28\0\0\x23\x28\x08\x06\0\0\0", 13);
        uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char ch : ihdr) {
            crc ^= ch;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xFFFFFFFFu;
        std::ofstream out(face, std::ios::binary | std::ios::trunc);
        out << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0d", 12) << ihdr;
        for (int shift : {24, 16, 8, 0}) out.put(static_cast<char>((crc >> shift) & 0xFF));
    }
    std::vector<std::string> log;
    UserVistrel c;
    ReadTestGauge(c, root, "Speed1", log);
    const std::string speed1 = (root / "Cockpits" / "Test" / "Speed1.ini").string();
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "Gauge picture " + face.string() + " (BackPicture of " + speed1 +
                             ") is too large (9000 x 9000 pixels; a gauge picture may have 8192 x "
                             "8192 at most); drawn without it"),
              1)
        << testing::PrintToString(log);
    EXPECT_FALSE(c.HasBackImage());
    VistrelRender::SetLogSink({});
    fs::remove_all(root);
}

// The family's tic and arc pictures, missing or damaged, are drawn as no picture: the render
// goes on, each file is logged once, and the rings and arcs are drawn in their own colours.
TEST(FamilyPictures, MissingOrDamagedAreDrawnWithout) {
    namespace fs = std::filesystem;
    rendertest::ResetModuleValues();
    rendertest::RecordingDevices devices;
    const fs::path root = CopyOfDataRoot("family-pictures-");
    fs::remove(root / "GBmp" / "Generic" / "tic.png");
    {
        std::ofstream bad(root / "GBmp" / "Generic" / "ann.png", std::ios::binary);
        bad << "\x89PNG not really";
    }
    std::vector<std::string> log;
    UserVistrel c;
    ReadTestGauge(c, root, "Speed1", log);
    EXPECT_EQ(DrawAt64(c), 0);
    ASSERT_EQ(log.size(), 2u);
    // The path as this system writes it, with one kind of separator.
    EXPECT_EQ(log[0], "Gauge picture " + (root / "GBmp" / "Generic" / "tic.png").string() +
                          " is missing; drawn without it");
    EXPECT_NE(log[1].find("ann.png cannot be read"), std::string::npos) << log[1];
    EXPECT_EQ(log[1].find('\\'), std::string::npos) << log[1];
    // Rings and the arc are drawn, without a texture.
    auto& tx = VistrelRenderer::State(c).textures;
    EXPECT_EQ(tx.tic[1], nullptr);
    EXPECT_EQ(tx.main[static_cast<size_t>(c.Shapes().annulars.slots[0]->TextureIndex())], nullptr);
    size_t untextured = 0;
    for (const auto& d : Recorder(c).Draws()) untextured += d.texture0 == nullptr;
    EXPECT_GT(untextured, 50u);
    // Rebuilt again, the rings are not logged again.
    c.InitScale();
    c.NeedleID(0);
    c.NeedleValue(33);
    EXPECT_EQ(ErrorOf([&] { c.Render(); }), 0);
    EXPECT_EQ(log.size(), 2u);
    VistrelRender::SetLogSink({});
    fs::remove_all(root);
}

// Line corners by the quadrant of the course; a course outside one turn comes to the same
// corners as its equivalent within it.
struct LineCase {
    double course;  // degrees
    double same;    // the equivalent course within one turn
};

class LineCorners : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineCorners, FollowTheCourse) {
    rendertest::ResetModuleValues();
    rendertest::RecordingDevices devices;
    auto corners = [](double course) {
        UserVistrel c;
        c.Scales(1);
        c.RenderWidth(32);
        c.RenderHeight(32);
        c.RelativeResolution(1);
        c.DirectionY(1);
        EXPECT_TRUE(c.Initialise());
        c.InitScale();
        std::vector<float> x1{0}, y1{0}, x2{10}, y2{5}, crs{static_cast<float>(course)};
        std::vector<int16_t> opa{255}, multi{0};
        std::vector<int32_t> clr{0xFFFFFF};
        std::vector<std::string> id{"A"};
        std::vector<bool> valid{true};
        c.SetLines_6(x1, y1, x2, y2, crs, opa, clr, id, multi, valid);
        c.Render();
        EXPECT_FALSE(c.Shapes().lines.slots[0]->LineFlag());
        return c.Shapes().lines.slots[0]->VertexList();
    };
    auto a = corners(GetParam().course);
    auto b = corners(GetParam().same);
    ASSERT_EQ(a.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 1e-4) << i;
        EXPECT_NEAR(a[i].y, b[i].y, 1e-4) << i;
    }
    // The four corners are distinct: the line has its width.
    EXPECT_GT(std::fabs(a[0].x - a[1].x) + std::fabs(a[0].y - a[1].y), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Courses, LineCorners,
                         ::testing::Values(LineCase{30, 30}, LineCase{120, 120}, LineCase{200, 200},
                                           LineCase{300, 300}, LineCase{-90, 270},
                                           LineCase{450, 90}, LineCase{-370, 350},
                                           LineCase{720, 0}));

TEST(LineQuadrants, ACourseOfExactlyAQuarterTakesTheSecondRow) {
    rendertest::ResetModuleValues();
    rendertest::RecordingDevices devices;
    UserVistrel c;
    c.Scales(1);
    c.RenderWidth(32);
    c.RenderHeight(32);
    c.RelativeResolution(1);
    c.DirectionY(1);
    ASSERT_TRUE(c.Initialise());
    c.InitScale();
    std::vector<float> x1{0}, y1{0}, x2{0}, y2{10}, crs{90};
    std::vector<int16_t> opa{255}, multi{0};
    std::vector<int32_t> clr{0xFFFFFF};
    std::vector<std::string> id{"A"};
    std::vector<bool> valid{true};
    c.SetLines_6(x1, y1, x2, y2, crs, opa, clr, id, multi, valid);
    c.Render();
    const auto& v = c.Shapes().lines.slots[0]->VertexList();
    // Second row: vertex 0 at (X1 - dx, Y1 - dy), vertex 1 at (X1 + dx, Y1 + dy); here dx is ~0
    // and dy is the half width.
    EXPECT_NEAR(v[0].y, -0.1f, 1e-5);
    EXPECT_NEAR(v[1].y, 0.1f, 1e-5);
    EXPECT_NEAR(v[2].y, 9.9f, 1e-5);
}

class MapLayer : public RenderPass {};

TEST_F(MapLayer, SymbolTableReadsPairsAndTheLastMatchWins) {
    c.AvionelPath(rendertest::DataRoot());
    c.Family("Generic");
    c.CreateGaugeShapes("x");
    c.InitData();
    ASSERT_EQ(c.SymbolLibrary().size(), 3u);
    std::string vor = "VOR", lower = "vor", ndb = "NDB";
    EXPECT_EQ(c.SymbolFromLib(vor).StringValue(), "vor2.png");
    EXPECT_EQ(c.SymbolFromLib(lower).StringValue(), "");
    EXPECT_EQ(c.SymbolFromLib(ndb).StringValue(), "ndb.png");
}

TEST_F(MapLayer, AMissingSymbolTableIsReportedAndFails) {
    win32::ScriptedUi ui;
    win32::UiScope scope(ui);
    c.AvionelPath(rendertest::DataRoot());
    c.Family("Nowhere");
    c.CreateGaugeShapes("x");
    EXPECT_EQ(ErrorOf([&] { c.InitData(); }), 53);
    ASSERT_EQ(ui.History().size(), 1u);
    EXPECT_NE(ui.History()[0].text.find("symbol.dat does not exist"), std::string::npos);
    EXPECT_EQ(c.SymbolLibrary().size(), 1u);
}

TEST_F(MapLayer, DashedLinesAlternateFromTheSecondPoint) {
    std::vector<float> x1{3, 5}, y1{0, 5}, x2{0, 6}, y2{0, 6}, crs{0, 0};
    std::vector<int16_t> opa{255, 255}, multi{1, 0};
    std::vector<int32_t> clr{0x00FF00, 0xFF};
    std::vector<std::string> id{"A", "B"};
    std::vector<bool> valid{true, true};
    c.SetLines_6(x1, y1, x2, y2, crs, opa, clr, id, multi, valid);
    EXPECT_EQ(c.Lines(), 5);
    auto& lines = c.Shapes().lines.slots;
    EXPECT_DOUBLE_EQ(lines[0]->LineX1(), 1.0);
    EXPECT_DOUBLE_EQ(lines[0]->LineX2(), 0.0);
    EXPECT_EQ(lines[0]->LineColor(), 0);
    EXPECT_EQ(lines[1]->LineColor(), 0x00FF00);
    EXPECT_DOUBLE_EQ(lines[2]->LineX1(), 3.0);
    // The plain line takes the slot after the dashes; the last slot holds no line.
    EXPECT_DOUBLE_EQ(lines[3]->LineX1(), 5.0);
    EXPECT_EQ(lines[3]->LineColor(), 0xFF);
    EXPECT_FALSE(lines[4]);
}

TEST_F(MapLayer, LoadsTurnPointsAndMapTransformMovesEveryElement) {
    c.Scales(1);
    std::vector<int16_t> opa{255};
    std::vector<int32_t> clr{0xFFFFFF};
    std::vector<float> x{0}, y{10}, rot{0}, length{2};
    std::vector<std::string> type{"VOR"};
    std::vector<bool> valid{true};
    c.SetSymbols_6(opa, clr, x, y, type, rot, 90, length, valid);
    auto& s = *c.Shapes().symbols.slots[0];
    EXPECT_NEAR(s.QuadD3DX(), 10.0, 1e-5);
    EXPECT_NEAR(s.QuadD3DY(), 0.0, 1e-5);
    EXPECT_NEAR(s.SymbolHeight(), 3.536, 1e-4);
    EXPECT_DOUBLE_EQ(s.SymbolWidth(), 4.42);
    EXPECT_TRUE(s.SymbolFlag());
    c.NavLabelOffsetX(2);
    c.NavLabelOffsetY(4);
    std::vector<int32_t> back{0};
    std::vector<std::string> ids{"ABC"}, types{"VOR"};
    float crs = 0;
    c.SetMapLabels(clr, back, x, y, ids, types, crs, valid);
    EXPECT_TRUE(c.SetMapTransformationXYR(0, 10, 0));
    EXPECT_NEAR(s.SymbolDX(), 0.0, 1e-6);
    EXPECT_NEAR(s.SymbolDY(), 10.0, 1e-6);
    auto& l = *c.Shapes().mapLabels.slots[0];
    EXPECT_NEAR(l.MapLabelDX(), 1.0, 1e-6);
    EXPECT_NEAR(l.MapLabelDY(), 12.0, 1e-6);
    EXPECT_EQ(l.MapLabel(), "ABC");
    // An empty array cannot size a kind.
    std::vector<std::string> none;
    EXPECT_EQ(ErrorOf([&] { c.SetSymbols(opa, clr, x, y, none, 0, valid); }), 9);
}

}  // namespace
