#pragma once
// Two frames of the sample Boeing PFD, one render after the other, as each stage of the
// composited path sees them: the draws as the passes made them, as put on the grid, and as the
// composited path kept them (with the tiles later layers hide and where each texture shows). The
// PFD draws on a recording device that offers layers, so the stages run as on the OpenGL device
// and nothing is rasterised: the figures are the main thread's alone.

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/displays/glass/GlassBenchSupport.h"
#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassState.h"
#include "gaugelib/DrawGeometry.h"
#include "gaugelib/RenderState.h"
#include "panel/PanelState.h"
#include "platform/d3d8/RecordingDevice.h"
#include "platform/win32/NumberFormat.h"
#include "tests/displays/glass/GlassFlight.h"

namespace framebench {

// The level drift (pitch, bank and heading moving by a hair a tick) or the standard-rate turn.
enum class Scene : int64_t { Drift = 0, Turn = 1 };

class PfdFrames {
  public:
    PfdFrames(Scene scene, int16_t pixels) : scene_(scene) {
        panel::ResetState();
        glass::ResetState();
        d3d8::SetDeviceFactory(d3d8::RecordingDevice::Factory(true));
        panel::PanelState& s = panel::State();
        glassflight::Fly(s, glassflight::Level(scene == Scene::Turn ? 220 : 66));
        glassbench::LoadSample(pfd, "PFD", pixels);
        // Into the turn, past the roll-in; a tick's render (the held one draws nothing new).
        i_ = scene == Scene::Turn ? 100 : 0;
        for (int k = 0; k < 6; ++k) Next();
        Keep(last);
        Next();
        Next();
        Keep(now);
    }
    ~PfdFrames() { d3d8::SetDeviceFactory({}); }

    // What one render left: the draws as made and as snapped, and the composited frame's kept
    // draws with what the next frame compares them with.
    struct Frame {
        std::vector<VistrelDraw> made, snapped, kept;
        std::vector<std::shared_ptr<const std::vector<uint8_t>>> hiddenAt;
        std::vector<VistrelRenderState::Shows> shows;
    };
    Frame last, now;
    UserVistrel pfd;

    VistrelRenderState& State() { return VistrelRenderer::State(pfd); }
    VistrelFrame::Screen ScreenOf() {
        d3d8::Device& dev = VistrelRenderer::Dev(pfd);
        const auto& pp = dev.GetPresentParameters();
        VistrelFrame::Screen screen(dev.GetTransform(d3d8::D3DTS_VIEW), pp.BackBufferWidth,
                                    pp.BackBufferHeight, dev.GetRenderState(d3d8::D3DRS_CULLMODE));
        screen.uncut = dev.UncutBox();
        return screen;
    }
    // What each of the draws does to the pixels.
    std::vector<VistrelFrame::Effect> EffectsOf(const std::vector<VistrelDraw>& draws) {
        const VistrelFrame::Screen screen = ScreenOf();
        std::vector<VistrelFrame::Effect> effects;
        for (const VistrelDraw& d : draws)
            effects.push_back(VistrelFrame::Judge(d, d3d8::MatrixMultiply(screen.view, d.projection),
                                                  screen.width, screen.height, screen.cull));
        return effects;
    }

  private:
    void Next() {
        panel::PanelState& s = panel::State();
        ++i_;
        if (scene_ == Scene::Turn)
            glassflight::Turn(s, i_);
        else
            glassflight::Drift(s, i_);
        glass::DisplayPfdBoeing(pfd);
    }
    void Keep(Frame& f) {
        VistrelRenderState& st = State();
        f.made = st.grid.Given();
        f.snapped = st.grid.Snapped();
        f.kept = st.lastKept;
        f.hiddenAt = st.lastHiddenAt;
        f.shows = st.lastShows;
    }

    win32::NumberFormat::Scope locale_{'.', ','};
    glassbench::Folder folder_;
    Scene scene_;
    int64_t i_ = 0;
};

}  // namespace framebench
