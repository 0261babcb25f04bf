// The scene build: InitScale loads the image textures, makes the readout and map label texts,
// hands out the texture slots of every element kind in a fixed order, writes each element's start
// quad and works out the value-to-angle mapping of every scale a tic ring uses. Tic rings,
// annulars, captions and icons are only prepared; the next render completes them.

#include <cmath>
#include <string>

#include "gaugelib/RenderState.h"
#include "gaugelib/VistrelNumerics.h"
#include "gaugelib/modPublic.h"
#include "platform/agauge/NoReading.h"
#include "platform/vb/Conversions.h"

using Vistrel::Fail;
using Vistrel::Sng;

namespace {

// MainTextures keeps its entries up to the new upper bound and drops those above.
void Redim(TextureTable& table, int32_t size) {
    // The sign is tested before the cast, because a negative size turned into size_t would become
    // a huge positive number and resize would try to allocate it.
    if (size < 0) Fail(9);
    table.resize(static_cast<size_t>(size));
}

}  // namespace

// Back, mask and frame quads.
void VistrelRenderer::ScenePictures(UserVistrel& c, SceneSlots&) {
    VistrelTextures& tx = State(c).textures;
    // Clearing all three slots first leaves a null texture wherever the matching picture is off,
    // instead of one loaded by an earlier build.
    tx.picture.assign(3, nullptr);
    auto single = [](std::unique_ptr<clsShapes3D>& e, const char* type) -> clsShapes3D& {
        if (!e) {
            e = std::make_unique<clsShapes3D>();
            e->ClassType(type);
        }
        return *e;
    };
    struct Picture {
        clsShapes3D& element;
        double half;
        bool has;
        const std::string& file;
        int32_t color;
    };
    // The position in this array is also the texture slot: 0 for the back, 1 for the mask, 2 for
    // the frame. The half sides are scaled here, so a frame scale of 2 gives 85 and a quad 170
    // units wide.
    Picture pictures[3] = {
        {single(c.gaugeShape_, "Gauge"), kPictureHalfSide * c.backPicScale_, c.hasBackImage_ != 0,
         c.backPicture_, -1},
        {single(c.maskShape_, "Mask"), kPictureHalfSide * c.maskPicScale_, c.hasMaskImage_ != 0,
         c.maskPicture_, c.maskColorA_},
        {single(c.frameShape_, "Frame"), 42.5 * c.framePicScale_, c.hasFrameImage_ != 0,
         c.framePicture_, c.frameColorA_},
    };
    for (int i = 0; i < 3; ++i) {
        Picture& p = pictures[i];
        p.element.Vertices(4);
        if (!p.has) continue;
        Store(c, tx.picture, i,
              LoadImage(c, p.file, 640, d3d8::D3DX_FILTER_BOX, d3d8::D3DX_FILTER_BOX));
        double h = Sng(p.half);
        Quad(p.element, -h, h, h, -h, p.color);
    }
}

// Tic rings and the mapping of their scales.
void VistrelRenderer::SceneTicRings(UserVistrel& c, SceneSlots& slots) {
    VistrelTextures& tx = State(c).textures;
    auto& sc = c.scales_;
    int16_t& counter = slots.main;
    if (c.ticsCount_ >= 1) {
        // assign drops the ring textures of the previous build. The table holds one entry more
        // than there are rings, so index x always lies inside it.
        tx.tic.assign(static_cast<size_t>(c.ticsCount_) + 1, nullptr);
        for (int16_t x = 0; x < c.ticsCount_; ++x) {
            clsShapes3D& tic = c.Slot(c.shapes_.tics, x);
            clsShapes3D& label = c.Slot(c.shapes_.labels, x);
            tic.TicFlag(true);
            c.scaleID_ = tic.TicScaleID();
            size_t s = c.ScaleIndex();
            int32_t color = tic.TicColorA();
            int16_t n;
            // A label count set on the ring wins; zero means it is derived from the arc. Start and
            // stop are converted to degrees and rounded to whole ones, then their distance is
            // divided by the delta, plus one for the label at the start. From 0 to 180 degrees
            // with a delta of 30 this gives 180 / 30 + 1 = 7.
            if (tic.TicLabels() != 0) {
                n = tic.TicLabels();
            } else {
                float stop =
                    modPublic::RoundDecimals(Sng(tic.TicStopValue() * Vistrel::kRadToDeg), 0);
                float start =
                    modPublic::RoundDecimals(Sng(tic.TicStartValue() * Vistrel::kRadToDeg), 0);
                n = Vistrel::Int(
                    std::fabs(Vistrel::Div(static_cast<double>(stop) - start, tic.TicDelta())) +
                    1.0);
                if (n <= 0) n = 1;
            }
            // The table grows by the whole label block before the counter moves past it. With the
            // counter at 5 and 7 labels, the table gets 12 entries, the block takes slots 5 to 11
            // and the next user starts at 12.
            Redim(tx.main, Vistrel::Add16(counter, n));
            // This call has to stay ahead of the startAngle read below, which supplies the start
            // angle of both the ring and its labels.
            c.SetScaleRanges(static_cast<int16_t>(s));
            int16_t first = counter;
            SelectFont(c, tic.TicFontID());
            counter = Vistrel::Add16(counter, n);
            float a0 = Sng(sc.startAngle[s]);
            label.Vertices(4);
            label.SetStartLabel(a0, first);
            // Half the ring's thickness and half the tic width, so the quad is centred on zero
            // rather than on the scale's origin. Radii of 40 and 36 with a width of 1 give a quad
            // from -0.5 to 0.5 across and from 2 down to -2.
            double h = (tic.TicOuterRadius() - tic.TicInnerRadius()) / 2.0;
            double w = tic.TicWidth() / 2.0;
            Quad(tic, -w, w, h, -h, color);
            tic.SetStartTic(a0, x);
        }
    }
}

// Annulars.
void VistrelRenderer::SceneAnnulars(UserVistrel& c, SceneSlots& slots) {
    VistrelTextures& tx = State(c).textures;
    int16_t& counter = slots.main;
    if (c.annularsCount_ > 0) {
        Redim(tx.main, Vistrel::Add16(counter, c.annularsCount_));
        for (int16_t i = 0; i < c.annularsCount_; ++i) {
            clsShapes3D& a = c.Slot(c.shapes_.annulars, i);
            a.AnnularFlag(true);
            int16_t slot = counter;
            counter = Vistrel::Add16(counter, 1);
            a.Vertices(4);
            a.SetStartAnnular(0.0f, slot);
        }
    }
}

// Needles.
void VistrelRenderer::SceneNeedles(UserVistrel& c, SceneSlots& slots) {
    VistrelTextures& tx = State(c).textures;
    auto& sc = c.scales_;
    int16_t& counter = slots.main;
    if (c.needlesCount_ > 0) {
        Redim(tx.main, Vistrel::Add16(counter, c.needlesCount_));
        for (int16_t i = 0; i < c.needlesCount_; ++i) {
            clsShapes3D& e = c.Slot(c.shapes_.needles, i);
            int16_t slot = counter;
            if (e.HasNeedleImage())
                Store(c, tx.main, slot,
                      LoadImage(c, e.NeedleImage(), 512, d3d8::D3DX_FILTER_BOX,
                                d3d8::D3DX_FILTER_POINT));
            // The counter advances whether or not an image was loaded, so needle i always sits i
            // slots after the first needle.
            counter = Vistrel::Add16(counter, 1);
            c.scaleID_ = e.NeedleScaleID();
            size_t s = c.ScaleIndex();
            e.MyScaleStart(static_cast<double>(sc.zeroArc[s]));
            e.MyScaleDirection(sc.direction[s]);
            double ox = sc.originX[s], oy = sc.originY[s];
            // The quad stands upright, centred across the scale's origin, with the base as an
            // offset along y. With the origin at 0, a width of 2, a base of -5 and a length of 30
            // it spans -1 to 1 in x and -5 to 25 in y.
            Quad(e, ox - e.NeedleWidth() / 2.0, ox + e.NeedleWidth() / 2.0,
                 oy + e.NeedleBase() + e.NeedleLength(), oy + e.NeedleBase(), e.NeedleColorA());
            e.SetStartNeedle(slot, Sng(oy));
        }
    }
}

// Bugs.
void VistrelRenderer::SceneBugs(UserVistrel& c, SceneSlots& slots) {
    VistrelTextures& tx = State(c).textures;
    auto& sc = c.scales_;
    int16_t& counter = slots.main;
    if (c.bugsCount_ > 0) {
        Redim(tx.main, Vistrel::Add16(counter, c.bugsCount_));
        for (int16_t i = 0; i < c.bugsCount_; ++i) {
            clsShapes3D& e = c.Slot(c.shapes_.bugs, i);
            int16_t slot = counter;
            if (e.HasBugImage())
                Store(c, tx.main, slot,
                      LoadImage(c, e.BugImage(), 256, d3d8::D3DX_FILTER_BOX,
                                d3d8::D3DX_FILTER_POINT));
            counter = Vistrel::Add16(counter, 1);
            c.scaleID_ = e.BugScaleID();
            size_t s = c.ScaleIndex();
            e.MyScaleStart(static_cast<double>(sc.zeroArc[s]));
            e.MyScaleDirection(sc.direction[s]);
            // Besides its scale, a bug depends on a tic ring: BugTicID is used as an index into
            // the tics, and that ring's float offset is passed on.
            e.MyTicOffset(c.Slot(c.shapes_.tics, e.BugTicID()).TicFloatOffset());
            double ox = sc.originX[s], oy = sc.originY[s];
            Quad(e, ox - e.BugWidth() / 2.0, ox + e.BugWidth() / 2.0,
                 oy + e.BugBase() + e.BugLength(), oy + e.BugBase(), e.BugColorA());
            e.SetStartBug(slot, Sng(oy));
            // Through the interface: it resets the bug the host has selected.
            c.BugValue(0.0);
        }
    }
}

// Hubs.
void VistrelRenderer::SceneHubs(UserVistrel& c, SceneSlots& slots) {
    VistrelTextures& tx = State(c).textures;
    auto& sc = c.scales_;
    int16_t& counter = slots.main;
    if (c.hubsCount_ > 0) {
        Redim(tx.main, Vistrel::Add16(counter, c.hubsCount_));
        for (int16_t i = 0; i < c.hubsCount_; ++i) {
            clsShapes3D& e = c.Slot(c.shapes_.hubs, i);
            int16_t slot = counter;
            if (e.HasHubImage())
                Store(c, tx.main, slot,
                      LoadImage(c, e.HubImage(), 96, d3d8::D3DX_FILTER_POINT,
                                d3d8::D3DX_FILTER_POINT));
            counter = Vistrel::Add16(counter, 1);
            c.scaleID_ = e.HubScaleID();
            size_t s = c.ScaleIndex();
            // Half of HubRadius goes to each side of the origin, so it acts as the full side of
            // the square: a value of 10 gives a quad reaching 5 units each way.
            double d = e.HubRadius();
            double ox = sc.originX[s], oy = sc.originY[s];
            Quad(e, ox - d / 2.0, ox + d / 2.0, oy + d / 2.0, oy - d / 2.0, e.HubColorA());
            e.SetStartHub(slot);
        }
    }
}

// Captions: a provisional quad; the render makes the text and the final extent.
void VistrelRenderer::SceneCaptions(UserVistrel& c, SceneSlots& slots) {
    VistrelTextures& tx = State(c).textures;
    int16_t& counter = slots.main;
    if (c.captionsCount_ > 0) {
        Redim(tx.main, Vistrel::Add16(counter, c.captionsCount_));
        for (int16_t i = 0; i < c.captionsCount_; ++i) {
            clsShapes3D& e = c.Slot(c.shapes_.captions, i);
            e.CaptionFlag(true);
            double q = c.quadSize_;
            Quad(e, e.CaptionX() - q, e.CaptionX() + q, e.CaptionY() + q, e.CaptionY() - q,
                 e.CaptionColorA());
            int16_t slot = counter;
            counter = Vistrel::Add16(counter, 1);
            e.SetStartCaption(0.0f, slot);
        }
    }
}

// Digital readouts: one slot reserved per needle, used by those with a readout.
void VistrelRenderer::SceneReadouts(UserVistrel& c, SceneSlots& slots) {
    VistrelTextures& tx = State(c).textures;
    int16_t& counter = slots.main;
    if (c.needlesCount_ > 0) {
        // Room is made for every needle, yet the counter moves only for needles with a readout.
        // With the counter at 10 and one digital needle out of three, the table gets 13 entries
        // and the counter stops at 11, where the icons continue.
        Redim(tx.main, Vistrel::Add16(counter, c.needlesCount_));
        for (int16_t i = 0; i < c.needlesCount_; ++i) {
            clsShapes3D& needle = c.Slot(c.shapes_.needles, i);
            if (!needle.NeedleDigital()) continue;
            clsShapes3D& d = c.Slot(c.shapes_.digitals, i);
            SelectFont(c, needle.NeedleDigitalFontID());
            // The needle's readout settings are passed on through caption properties. This must
            // precede the CaptionColorA, CaptionX and CaptionY reads below.
            d.CaptionColor(needle.NeedleDigitalColor());
            d.CaptionBackColor(needle.NeedleDigitalBackColor());
            d.CaptionFontID(needle.NeedleDigitalFontID());
            d.CaptionX(needle.NeedleDigitalX());
            d.CaptionY(needle.NeedleDigitalY());
            // A readout that already shows the no-reading text keeps it; otherwise the text is the
            // needle's value, rounded to the needle's number of decimals.
            std::string text =
                d.Caption() == noreading::kText
                    ? d.Caption()
                    : vb::CStr(modPublic::RoundDecimals(Sng(needle.NeedleValue()),
                                                        needle.NeedleDigitalDecimals()));
            int16_t slot = counter;
            d3d8::Rect rect;
            float r = 1.0f;
            MakeTextTexture(c, tx.main, VistrelRender::CurrentFontResolution, slot, text,
                            d.CaptionColorA(), d.CaptionBackColorA(), true, "C", rect, r);
            // The height stays at twice the quad size while r stretches the width. With a quad
            // size of 2, an r of 3 and x at 10, w is 12 and the quad runs from 4 to 16.
            double w = 2.0 * c.quadSize_ * r;
            double left = d.CaptionX() - w / 2.0;
            Quad(d, left, left + w, d.CaptionY() + c.quadSize_, d.CaptionY() - c.quadSize_,
                 d.CaptionColorA());
            counter = Vistrel::Add16(counter, 1);
            d.SetStartCaption(0.0f, slot);
        }
    }
}

// Map labels that are on.
void VistrelRenderer::SceneMapLabels(UserVistrel& c, SceneSlots& slots) {
    VistrelTextures& tx = State(c).textures;
    auto& sc = c.scales_;
    int16_t& mapLabelCounter = slots.mapLabel;
    for (int16_t i = 0; i < c.mapLabelsCount_; ++i) {
        clsShapes3D& e = c.Slot(c.shapes_.mapLabels, i);
        if (!e.MapLabelOn()) continue;
        // Labels that are off take no slot, so slots can differ from indexes: with only labels 0
        // and 2 on and the counter starting at 0, label 2 gets slot 1.
        int16_t k = mapLabelCounter;
        std::string text = e.MapLabel();
        SelectFont(c, e.MapLabelFontID());
        d3d8::Rect rect;
        float r = 1.0f;
        MakeTextTexture(c, tx.mapLabel, VistrelRender::CurrentFontResolution, k, text,
                        e.MapLabelColorA(), e.MapLabelBackColorA(), true, "C", rect, r);
        double q = c.quadSize_;
        // The map is anchored at the origin of scale 0. QuadD3DX and QuadD3DY are offsets from it,
        // which SetMapLabels stores after rotating them by the course.
        double ox = sc.originX[0], oy = sc.originY[0];
        Quad(e, ox - r * q + e.QuadD3DX(), ox + r * q + e.QuadD3DX(), oy + q + e.QuadD3DY(),
             oy - q + e.QuadD3DY(), e.MapLabelColorA());
        e.SetStartMapLabel(0.0f, k);
        mapLabelCounter = Vistrel::Add16(mapLabelCounter, 1);
    }
}

// Icons: a slot each; the render makes the quad and loads the image.
void VistrelRenderer::SceneIcons(UserVistrel& c, SceneSlots& slots) {
    VistrelTextures& tx = State(c).textures;
    int16_t& counter = slots.main;
    if (c.iconsCount_ > 0) {
        Redim(tx.main, Vistrel::Add16(counter, c.iconsCount_));
        for (int16_t i = 0; i < c.iconsCount_; ++i) {
            clsShapes3D& e = c.Slot(c.shapes_.icons, i);
            e.IconFlag(true);
            e.SetStartIcon(counter);
            counter = Vistrel::Add16(counter, 1);
        }
    }
}

// Symbols that are on.
void VistrelRenderer::SceneSymbols(UserVistrel& c, SceneSlots& slots) {
    VistrelTextures& tx = State(c).textures;
    auto& sc = c.scales_;
    int16_t& symbolCounter = slots.symbol;
    for (int16_t i = 0; i < c.symbolsCount_; ++i) {
        clsShapes3D& e = c.Slot(c.shapes_.symbols, i);
        if (!e.SymbolOn()) continue;
        int16_t k = symbolCounter;
        if (e.HasSymbolImage())
            Store(c, tx.symbol, k,
                  LoadImage(c, e.SymbolImage(), 96, d3d8::D3DX_FILTER_BOX, d3d8::D3DX_FILTER_BOX));
        symbolCounter = Vistrel::Add16(symbolCounter, 1);
        double cx = sc.originX[0] + e.QuadD3DX(), cy = sc.originY[0] + e.QuadD3DY();
        Quad(e, cx - e.SymbolWidth() / 2.0, cx + e.SymbolWidth() / 2.0, cy + e.SymbolHeight() / 2.0,
             cy - e.SymbolHeight() / 2.0, e.SymbolColorA());
        e.SetStartSymbol(k);
    }
}

// Lines, on or off.
void VistrelRenderer::SceneLines(UserVistrel& c, SceneSlots& slots) {
    VistrelTextures& tx = State(c).textures;
    auto& sc = c.scales_;
    int16_t& lineCounter = slots.line;
    for (int16_t i = 0; i < c.linesCount_; ++i) {
        clsShapes3D& e = c.Slot(c.shapes_.lines, i);
        int16_t k = lineCounter;
        if (e.HasLineImage())
            Store(c, tx.line, k,
                  LoadImage(c, e.LineImage(), 96, d3d8::D3DX_FILTER_BOX, d3d8::D3DX_FILTER_BOX));
        // Unlike symbols and map labels, a line that is off also takes a slot, which keeps slot
        // order identical to index order.
        lineCounter = Vistrel::Add16(lineCounter, 1);
        float course = Sng(e.LineCourse());
        // (dx, dy) is half the width at right angles to the course, which is used as radians. At
        // course 0 and width 0.2 it is (0, 0.1), so a line running along x is thickened in y.
        double dx = e.LineWidth() / 2.0 * std::sin(-static_cast<double>(course));
        double dy = e.LineWidth() / 2.0 * std::cos(-static_cast<double>(course));
        double x1 = e.LineX1() + sc.originX[0], y1 = e.LineY1() + sc.originY[0];
        double x2 = e.LineX2() + sc.originX[0], y2 = e.LineY2() + sc.originY[0];
        int32_t color = e.LineColorA();
        e.Vertices(4);
        // Vertices 0 and 1 are the two sides at the first end, 2 and 3 the two sides at the
        // second, so the texture runs across the width in its first coordinate and along the line
        // in its second.
        e.DefineVertex(0, Sng(x1 - dx), Sng(y1 - dy), 0.0f, color, 0, 0.0f, 0.0f);
        e.DefineVertex(1, Sng(x1 + dx), Sng(y1 + dy), 0.0f, color, 0, 1.0f, 0.0f);
        e.DefineVertex(2, Sng(x2 - dx), Sng(y2 - dy), 0.0f, color, 0, 0.0f, 1.0f);
        e.DefineVertex(3, Sng(x2 + dx), Sng(y2 + dy), 0.0f, color, 0, 1.0f, 1.0f);
        e.SetStartLine(k);
    }
}

void VistrelRenderer::InitScale(UserVistrel& c) {
    VistrelTextures& tx = State(c).textures;

    // 1. Name box.
    if (c.showNames_) {
        // The number shown is one above the control's ID: ID 0 with the name "Fuel" gives "1
        // Fuel". A negative ID leaves the bare name.
        c.nameOverlayText_ =
            c.controlID_ >= 0
                ? std::to_string(static_cast<int32_t>(c.controlID_) + 1) + " " + c.gaugeName_
                : c.gaugeName_;
    }

    // 2 to 13. The element kinds, each handing out its texture slots after the last kind's.
    using Step = void (*)(UserVistrel&, SceneSlots&);
    // The order is part of the slot layout. Tic labels, annulars, needles, bugs, hubs, captions,
    // readouts and icons share slots.main, so moving one of these steps renumbers others; map
    // labels, symbols and lines have counters of their own. The tic step also sets the scale
    // ranges before needles and bugs read zeroArc and direction.
    static constexpr Step kSteps[] = {
        &ScenePictures, &SceneTicRings, &SceneAnnulars,  &SceneNeedles, &SceneBugs,    &SceneHubs,
        &SceneCaptions, &SceneReadouts, &SceneMapLabels, &SceneIcons,   &SceneSymbols, &SceneLines};
    // The counters live for one build and go to each step by reference, so the numbering restarts
    // here and then continues from step to step.
    SceneSlots slots;
    for (Step step : kSteps) step(c, slots);

    // 14. Overlay and glare tables: two slots each, the render fills slot 1.
    tx.overlay.resize(2);
    tx.glare.resize(2);
}
