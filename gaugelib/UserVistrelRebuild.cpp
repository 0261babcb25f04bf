// The rebuild steps of the render pass: the frame, the tic rings with their labels, the
// annulars, the captions, the readouts, the map labels, icons, symbols and lines whose values
// changed since the last render, each made again (geometry, and the textures a changed text or
// picture needs), and the overlay and glare.

#include <algorithm>
#include <cmath>

#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "gaugelib/VistrelNumerics.h"
#include "gaugelib/clsReadWrite.h"
#include "gaugelib/modPublic.h"
#include "platform/agauge/NoReading.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"

using Vistrel::Fail;
using Vistrel::Sng;

// Rebuilds ring i in three stages: it works out tic and label counts and the angular step, makes
// one texture per label, then lays one label quad and one tic quad at the scale's start angle and
// has the shapes repeat them. The control's scaleID_ is left on the ring's scale.
void VistrelRenderer::RebuildTicRing(UserVistrel& c, int16_t i, Pass& pass) {
    c.CopyTicToLabel(i);
    clsShapes3D& ring = c.Slot(c.shapes_.tics, i);
    clsShapes3D& label = c.Slot(c.shapes_.labels, i);
    VistrelTextures& tx = State(c).textures;
    auto& sc = c.scales_;
    // First texture slot of the ring's labels: label j goes to slot b + j of the main table, so a
    // ring with 11 labels fills b to b + 10.
    int16_t b = label.TextureIndex();
    c.scaleID_ = ring.TicScaleID();
    size_t s = c.ScaleIndex();
    int32_t color = ring.TicColorA();
    int16_t labels = ring.TicLabels();

    float start = Sng(ring.TicStartValue() * Vistrel::kRadToDeg);
    float stop = Sng(ring.TicStopValue() * Vistrel::kRadToDeg);
    // Rounded to whole degrees so that conversion error can't cost the last tic: a stop of
    // 299.99997 with a delta of 30 would otherwise count 10 tics instead of 11.
    float a = modPublic::RoundDecimals(start, 0);
    float e = modPublic::RoundDecimals(stop, 0);
    double delta = ring.TicDelta();
    int16_t n = Vistrel::Int(std::fabs(Vistrel::Div(static_cast<double>(e) - a, delta)) + 1.0);
    int16_t ticCount = n, labelCount = labels;
    // With no label count set, labels and tics share the computed count, at least 1. A set count
    // governs the labels alone, and the tics keep n.
    if (labels == 0) {
        if (n < 1) n = 1;
        ticCount = labelCount = n;
    }
    float v = start;

    c.SetScaleRanges(static_cast<int16_t>(s));
    float span = Sng(sc.stopAngle[s] - sc.startAngle[s]);
    // A scale that runs through angle zero has a stop below its start: 5.5 to 1.0 gives -4.5,
    // which becomes a sweep of about 1.78 radians.
    if (span < 0) span = Sng(static_cast<double>(span) + Vistrel::kFullTurn);
    // The angle between neighbouring tics is the sweep's share of one delta: a sweep of 4.5 over a
    // value range of 300 with a delta of 30 gives 0.45 radians.
    float step = Sng(std::fabs(Vistrel::Div(static_cast<double>(span) * delta, sc.valueRange[s])));

    SelectFont(c, ring.TicFontID());
    if (ring.TicLabel()) {
        bool reversed = sc.direction[s] != 0;
        int32_t count = labels != 0 ? labels : labelCount;
        for (int32_t k = 0; k < count; ++k) {
            // On a reversed scale the slots are filled from last to first while v still climbs:
            // three labels from 0 by 10 put "0" in b + 2, "10" in b + 1 and "20" in b. Set label
            // texts are looked up by j, so they land in the same slots in either direction.
            int32_t j = reversed ? count - 1 - k : k;
            std::string text;
            if (labels != 0) {
                std::string value = ring.LabelValue(j);
                text = FormatTicLabel(c, value, i);
            } else if (!reversed) {
                text = vb::CStr(modPublic::RoundDecimals(
                    Sng(static_cast<double>(ring.TicFactor()) * v), ring.TicDecimals()));
                v = Sng(static_cast<double>(v) + delta);
            } else {
                text = vb::CStr(v);
                v = Sng(static_cast<double>(v) + delta);
            }
            MakeTextTexture(c, tx.main, VistrelRender::CurrentFontResolution,
                            static_cast<int32_t>(b) + j, text, ring.TicLabelColorA(),
                            ring.TicLabelBackColorA(), true, "C", pass.rect, pass.widthRatio);
        }
    }
    // The ring's labels share one quad, so its width follows the ratio as it stands after the
    // loop, not the ratio of each text.
    float w = pass.widthRatio;
    double q = c.quadSize_;
    label.Vertices(4);
    // Inverting swaps both texture coordinates, which turns the text by half a turn; swapping just
    // one would mirror it.
    bool invert = label.TicLabelInvert();
    // All bits set is opaque white. The label's text and background colours have already gone into
    // its texture, so the vertices carry no colour of their own.
    const int32_t white = -1;
    label.DefineQUAD(0, Sng(-q * w), Sng(q), 0.0f, white, invert ? 1.0f : 0.0f,
                     invert ? 1.0f : 0.0f);
    label.DefineQUAD(1, Sng(q * w), Sng(q), 0.0f, white, invert ? 0.0f : 1.0f,
                     invert ? 1.0f : 0.0f);
    label.DefineQUAD(2, Sng(-q * w), Sng(-q), 0.0f, white, invert ? 1.0f : 0.0f,
                     invert ? 0.0f : 1.0f);
    label.DefineQUAD(3, Sng(q * w), Sng(-q), 0.0f, white, invert ? 0.0f : 1.0f,
                     invert ? 0.0f : 1.0f);

    float a0 = Sng(sc.startAngle[s]);
    float ox = Sng(sc.originX[s]), oy = Sng(sc.originY[s]);
    const int16_t forward = 0;
    // The curve of non-linear tics is taken from needle 0, whichever ring is being rebuilt, so
    // labels and tics follow the same curve as that needle's settings.
    auto copyCurve = [&](clsShapes3D& target) {
        clsShapes3D& needle = c.Slot(c.shapes_.needles, 0);
        target.TicM1(needle.NeedleM1());
        target.TicM2(needle.NeedleM2());
        target.TicM3(needle.NeedleM3());
        target.TicM4(needle.NeedleM4());
        target.TicX2(needle.NeedleX2());
        target.TicX3(needle.NeedleX3());
        target.TicX4(needle.NeedleX4());
    };
    float startStored = Sng(ring.TicStartValue());
    if (c.drawNonlinTics_) {
        copyCurve(label);
        label.SetStartLabelNonlin(a0, startStored, b);
        label.RepeatLabelsNonlin(labelCount, a0, step, Sng(delta), startStored, 1, ox, oy, forward);
    } else {
        label.SetStartLabel(a0, b);
        label.RepeatLabels(labelCount, a0, step, 1, ox, oy, forward);
    }

    // Only tics narrower than 0.85 load the picture; for wider ones this step leaves slot i as it
    // is.
    if (ring.TicWidth() < 0.85)
        Store(c, tx.tic, i,
              LoadFamilyImage(c, "tic.png", 8, d3d8::D3DX_FILTER_BOX, d3d8::D3DX_FILTER_POINT,
                              d3d8::D3DFMT_A8R8G8B8));
    // Half the radial length, as the quad is centred on zero before it is placed: radii of 30 and
    // 34 give a quad from 2 down to -2.
    double h = (ring.TicOuterRadius() - ring.TicInnerRadius()) / 2.0;
    Quad(ring, -ring.TicWidth() / 2.0, ring.TicWidth() / 2.0, h, -h, color);
    if (c.drawNonlinTics_) {
        copyCurve(ring);
        ring.SetStartTicNonlin(a0, startStored, i);
        ring.RepeatTicsNonlin(ticCount, a0, step, Sng(delta),
                              Sng(ring.TicStartValue() * Vistrel::kRadToDeg), 1, ox, oy, forward);
    } else {
        ring.SetStartTic(a0, i);
        ring.RepeatTics(ticCount, a0, step, 1, ox, oy, forward);
    }
    // Lowered last, because copyCurve may just have called setters on this same ring; whatever
    // they do to the flag, it ends down.
    ring.TicFlag(false);
}

// Rebuilds a coloured band: the start and stop values are turned into angles on the annular's
// scale, and the arc between them is covered by copies of one narrow quad at a fixed angular step.
void VistrelRenderer::RebuildAnnular(UserVistrel& c, int16_t i) {
    clsShapes3D& an = c.Slot(c.shapes_.annulars, i);
    VistrelTextures& tx = State(c).textures;
    auto& sc = c.scales_;
    int16_t t = an.TextureIndex();
    if (an.AnnularInnerRadius() > 0.5)
        Store(c, tx.main, t,
              LoadFamilyImage(c, "ann.png", 8, d3d8::D3DX_FILTER_TRIANGLE, d3d8::D3DX_FILTER_POINT,
                              d3d8::D3DFMT_UNKNOWN));
    c.scaleID_ = an.AnnularScaleID();
    size_t s = c.ScaleIndex();
    float span = Sng(sc.stopAngle[s] - sc.startAngle[s]);
    if (span < 0) span = Sng(static_cast<double>(span) + Vistrel::kFullTurn);
    double r = sc.maxValue[s] - sc.minValue[s];
    auto p = [&](double x) { return Vistrel::Div(static_cast<double>(span) * x, r); };
    double startValue = an.AnnularStartValue();
    double stopValue = an.AnnularStopValue();
    float a1, a2, bandStart;
    if (sc.direction[s] == 0) {
        // z is the angle at which value 0 would fall, so a value needs just one term added. With a
        // start angle of 0.5, a sweep of 4 and values 20 to 120, z is -0.3 and value 70 lands at
        // 2.5, halfway along.
        float z = Sng(sc.startAngle[s] - p(sc.minValue[s]));
        a1 = Sng(z + p(startValue));
        a2 = Sng(z + p(stopValue));
        bandStart = a1;
    } else {
        // The mirrored case: the minimum sits at the stop angle and rising values move back
        // towards the start. The band therefore begins at the angle of its stop value, since the
        // segments are laid from bandStart by a positive step.
        float z = Sng(sc.stopAngle[s] + p(sc.minValue[s]));
        a1 = Sng(z - p(startValue));
        a2 = Sng(z - p(stopValue));
        bandStart = a2;
    }
    float d = Sng(std::fabs(static_cast<double>(a2) - a1));
    int16_t segments = 1;
    if (d != 0.0f) {
        // An arc of more than a full turn is cut to 7.0, a little over one turn, which gives 168
        // segments and closes the ring with some overlap.
        if (d > 6.2831855f) d = 7.0f;
        // Segments are counted at 150 to the turn, plus one to cover the remainder: an arc of 1.0
        // radian gives 23.87, cut to 23, then 24. An arc of zero skips this and keeps a single
        // segment.
        segments = Vistrel::Add16(Vistrel::Int(150.0 / Vistrel::Div(Vistrel::kFullTurn, d)), 1);
        if (segments < 1) segments = 1;
    }
    float step = Sng(Vistrel::kFullTurn / 150.0);
    // Half the width of a segment. A lone segment is a narrow mark, while those of a longer band
    // are wider.
    double w = segments > 1 ? 0.66 : 0.2;
    double h = (an.AnnularOuterRadius() - an.AnnularInnerRadius()) / 2.0;
    int32_t color = an.AnnularColorA();
    if (an.AnnularInnerRadius() >= 0.01) {
        Quad(an, -w, w, h, -h, color);
    } else {
        // A band that reaches the centre uses a wedge: vertices 2 and 3 coincide at the inner end,
        // so the segments meet in a point there.
        an.Vertices(4);
        an.DefineQUAD(0, Sng(-w), Sng(h), 0.0f, color, 0.0f, 0.0f);
        an.DefineQUAD(1, Sng(w), Sng(h), 0.0f, color, 1.0f, 0.0f);
        an.DefineQUAD(2, 0.0f, Sng(-h), 0.0f, color, 0.0f, 1.0f);
        an.DefineQUAD(3, 0.0f, Sng(-h), 0.0f, color, 1.0f, 1.0f);
    }
    an.SetStartAnnular(bandStart, t);
    int16_t reverse = sc.direction[s];
    an.RepeatAnnulars(segments, 0.0f, step, 1, Sng(sc.originX[s]), Sng(sc.originY[s]), reverse);
    an.AnnularFlag(false);
}

// Makes the caption's texture first, because the width of its quad depends on the ratio that the
// texture step leaves in pass. The quad is then placed directly at the caption's own coordinates,
// quadSize_ above and below CaptionY.
void VistrelRenderer::RebuildCaption(UserVistrel& c, int16_t i, Pass& pass) {
    clsShapes3D& e = c.Slot(c.shapes_.captions, i);
    int16_t t = e.TextureIndex();
    SelectFont(c, e.CaptionFontID());
    // Starts from a fixed box so that the size of a text made earlier in the pass has no
    // influence. MeasureCaption must use the same box to get the same result.
    pass.rect = {0, 0, 100, 100};
    const std::string& text = e.Caption();
    MakeTextTexture(c, State(c).textures.main, VistrelRender::CurrentFontResolution, t, text,
                    e.CaptionColorA(), e.CaptionBackColorA(), true, e.CaptionAlign(), pass.rect,
                    pass.widthRatio);
    const VistrelRender::Span span =
        CaptionExtent(c, text, e.CaptionAlign(), e.CaptionX(), e.CaptionXRight(), pass.widthRatio);
    double q = c.quadSize_;
    Quad(e, span.left, span.right, e.CaptionY() + q, e.CaptionY() - q, e.CaptionColorA());
    e.CaptionFlag(false);
}

// Gives the horizontal span of the glyphs without making a texture or touching the caption shapes,
// using the same extent calculation as RebuildCaption.
VistrelRender::Span VistrelRenderer::MeasureCaption(UserVistrel& c, int16_t font,
                                                    const std::string& text,
                                                    const std::string& align, double x,
                                                    const std::string& xRight) {
    // Measured as the caption's rebuild measures it (the font selected, the same first box),
    // and the font selection of the moment kept.
    const int16_t selected = c.fontID_;
    // Selecting a font changes these two values as well as the control's fontID_. They live
    // outside the control, so all three are put back before returning.
    const int16_t resolution = VistrelRender::CurrentFontResolution;
    const double scale = VistrelRender::CurrentFontScale;
    SelectFont(c, font);
    std::shared_ptr<d3d8::Font> used;
    const VistrelRender::TextBox box =
        MeasureText(c, VistrelRender::CurrentFontResolution, text, align, {0, 0, 100, 100}, used);
    c.fontID_ = selected;
    VistrelRender::CurrentFontResolution = resolution;
    VistrelRender::CurrentFontScale = scale;
    // The glyphs lie in the measured box of the texture, which the quad spans whole.
    const VistrelRender::Span quad = CaptionExtent(c, text, align, x, xRight, box.widthRatio);
    // Without a texture width there is nothing to scale by, so the whole quad is returned and the
    // division below is avoided.
    if (box.textureWidth <= 0) return quad;
    const double k = quad.right - quad.left, w = box.textureWidth;
    // Maps texture pixels onto the quad: a quad from 10 to 30 with a texture 128 wide and glyphs
    // from 32 to 96 gives 15 to 25.
    return {quad.left + k * box.rect.left / w, quad.left + k * box.rect.right / w};
}

// Finds the left and right edges of a caption's quad. Both the rebuild and the measurement go
// through here, so a change to the alignment rules reaches the two together.
VistrelRender::Span VistrelRenderer::CaptionExtent(UserVistrel& c, const std::string& text,
                                                   const std::string& align, double x,
                                                   const std::string& xRight, double widthRatio) {
    double w = widthRatio;
    double q = c.quadSize_;
    // An empty caption has no extent: a quad of no width at its anchor draws nothing.
    double left = x, k = 0.0;
    if (!text.empty()) {
        double full = 2.0 * q * w;
        // Converted only when the alignment is "R", so xRight need not hold a number for other
        // captions.
        auto right = [&] { return vb::CDbl(xRight); };
        // A text led by character code 1 gets a quad narrower by 1.4 w, and "C" is placed like
        // left alignment here. With quadSize_ 2 and w 3, the full 12 shrinks to 7.8.
        if (static_cast<unsigned char>(text[0]) == 1) {
            k = full - 1.4 * w;
            left = align == "R" ? right() - k : x;
        } else if (text.find("---") != std::string::npos) {
            // Texts with a run of dashes get a wider quad: with quadSize_ 2 and w 3 it is 16.5, so
            // one centred at 20 spans 11.75 to 28.25.
            k = full + 1.5 * w;
            left = align == "R" ? right() - k : align == "C" ? x - k / 2 : x;
        } else {
            k = full;
            left = align == "R" ? right() - k : align == "C" ? x - k / 2 : x;
        }
    }
    return {left, left + k};
}

// Readout i pairs digital shape i with needle i: font and decimals come from the needle, while
// text, colours and position come from the digital.
void VistrelRenderer::RebuildReadout(UserVistrel& c, int16_t i, Pass& pass) {
    clsShapes3D& d = c.Slot(c.shapes_.digitals, i);
    clsShapes3D& needle = c.Slot(c.shapes_.needles, i);
    int16_t t = d.TextureIndex();
    SelectFont(c, needle.NeedleDigitalFontID());
    int16_t decimals = needle.NeedleDigitalDecimals();
    std::string format;
    if (decimals != 0) {
        format = ".";
        // The guard keeps a negative count from turning into a huge size_t. Two decimals give
        // ".00", so 3.14159 shows as 3.14; zero leaves the format empty.
        if (decimals > 0) format.append(static_cast<size_t>(decimals), '0');
    }
    // A needle whose value was never set has no readout text yet: it shows an empty readout.
    // One without a reading shows that, as every readout does.
    std::string text;
    // Tested before the conversion below, since this text is to be shown as it stands and not read
    // as a number.
    if (d.Caption() == noreading::kText)
        text = d.Caption();
    else if (!d.Caption().empty())
        text = vb::Format(modPublic::RoundDecimals(vb::CSng(d.Caption()), decimals), format);
    pass.rect.top = 0;
    MakeTextTexture(c, State(c).textures.main, VistrelRender::CurrentFontResolution, t, text,
                    d.CaptionColorA(), d.CaptionBackColorA(), true, d.CaptionAlign(), pass.rect,
                    pass.widthRatio);
    double k = 2.0 * c.quadSize_ * pass.widthRatio;
    // The quad is centred on CaptionX whatever the alignment, which affects only the text inside
    // the texture.
    double left = d.CaptionX() - k / 2.0;
    Quad(d, left, left + k, d.CaptionY() + c.quadSize_, d.CaptionY() - c.quadSize_,
         d.CaptionColorA());
    d.CaptionFlag(false);
}

// Map labels take their texture slot from a counter in pass, not from i, so the slot depends on
// how many labels were rebuilt before this one. SetStartMapLabel hands that slot to the shape.
void VistrelRenderer::RebuildMapLabel(UserVistrel& c, int16_t i, Pass& pass) {
    clsShapes3D& e = c.Slot(c.shapes_.mapLabels, i);
    SelectFont(c, e.MapLabelFontID());
    int16_t k = pass.mapLabelCounter;
    pass.rect.top = 0;
    std::string text = e.MapLabel();
    MakeTextTexture(c, State(c).textures.mapLabel, VistrelRender::CurrentFontResolution, k, text,
                    e.MapLabelColorA(), e.MapLabelBackColorA(), true, "C", pass.rect,
                    pass.widthRatio);
    double w = pass.widthRatio, q = c.quadSize_;
    // The label's position is relative to the origin of scale 0, which is added here; moving that
    // origin has no effect on the quad until the label is rebuilt.
    double cx = c.scales_.originX[0] + e.QuadD3DX(), cy = c.scales_.originY[0] + e.QuadD3DY();
    Quad(e, cx - q * w, cx + q * w, cy + q, cy - q, e.MapLabelColorA());
    e.SetStartMapLabel(0.0f, k);
    pass.mapLabelCounter = Vistrel::Add16(pass.mapLabelCounter, 1);
    e.MapLabelFlag(false);
}

// The frame's picture, when it was set since the last render.
void VistrelRenderer::RebuildFrame(UserVistrel& c) {
    VistrelTextures& tx = State(c).textures;
    if (!c.frameFlag_) return;
    double s = c.framePicScale_;
    clsShapes3D& frame = *c.frameShape_;
    frame.Vertices(4);
    if (c.hasFrameImage_ != 0) {
        Store(c, tx.picture, 2,
              LoadImage(c, c.framePicture_, 640, d3d8::D3DX_FILTER_BOX, d3d8::D3DX_FILTER_BOX));
        // At a scale of 1 the frame is a square of 85 units centred on zero. Without a frame image
        // the quad is not defined here, yet the flag is still lowered.
        Quad(frame, -42.5 * s, 42.5 * s, 42.5 * s, -42.5 * s, c.frameColorA_);
    }
    c.frameFlag_ = false;
}

void VistrelRenderer::RebuildIcon(UserVistrel& c, int16_t i) {
    VistrelTextures& tx = State(c).textures;
    clsShapes3D& e = c.Slot(c.shapes_.icons, i);
    if (!e.IconFlag()) return;
    int16_t t = e.TextureIndex();
    // An icon without a picture of its own keeps whatever its slot already holds.
    if (e.HasIconImage())
        Store(c, tx.main, t,
              LoadImage(c, e.IconImage(), 256, d3d8::D3DX_FILTER_BOX, d3d8::D3DX_FILTER_BOX));
    double x = e.IconX(), y = e.IconY();
    // IconX and IconY are the centre, with no scale origin added: an icon at 10 with a width of 4
    // spans 8 to 12.
    Quad(e, x - e.IconWidth() / 2, x + e.IconWidth() / 2, y + e.IconHeight() / 2,
         y - e.IconHeight() / 2, e.IconColorA());
    e.SetStartIcon(t);
    e.IconFlag(false);
}

void VistrelRenderer::RebuildSymbol(UserVistrel& c, int16_t i) {
    VistrelTextures& tx = State(c).textures;
    auto& sc = c.scales_;
    clsShapes3D& e = c.Slot(c.shapes_.symbols, i);
    // A symbol that is switched off keeps its flag raised, so changes made meanwhile are picked up
    // at the first rebuild after it is switched on.
    if (!(e.SymbolOn() && e.SymbolFlag())) return;
    if (e.HasSymbolImage())
        Store(c, tx.symbol, i,
              LoadImage(c, e.SymbolImage(), 64, d3d8::D3DX_FILTER_BOX, d3d8::D3DX_FILTER_BOX));
    double cx = e.QuadD3DX() + sc.originX[0], cy = e.QuadD3DY() + sc.originY[0];
    Quad(e, cx - e.SymbolWidth() / 2, cx + e.SymbolWidth() / 2, cy + e.SymbolHeight() / 2,
         cy - e.SymbolHeight() / 2, e.SymbolColorA());
    e.SetStartSymbol(i);
    e.SymbolFlag(false);
}

// A line's quad along its course: the getters of the course and the end points clear the line's
// flag.
void VistrelRenderer::RebuildLine(UserVistrel& c, int16_t i, Pass& pass) {
    VistrelTextures& tx = State(c).textures;
    auto& sc = c.scales_;
    clsShapes3D& e = c.Slot(c.shapes_.lines, i);
    // Must come before the course and end points are read, because those getters lower the flag;
    // that is also why nothing lowers it at the end.
    if (!e.LineFlag()) return;
    int16_t k = pass.lineCounter;
    // Counts only lines that pass the flag test, so their texture slots are packed without gaps
    // and are not tied to i.
    pass.lineCounter = Vistrel::Add16(pass.lineCounter, 1);
    if (e.HasLineImage())
        Store(c, tx.line, k,
              LoadImage(c, e.LineImage(), 96, d3d8::D3DX_FILTER_BOX, d3d8::D3DX_FILTER_BOX));
    // A course of any number of turns, or below 0, is first brought into one turn, so that
    // it falls in one quadrant of the corner table.
    double course = Sng(e.LineCourse());
    course = std::fmod(course, Vistrel::kFullTurn);
    // fmod keeps the sign of its input, so a course of -1.0 stays negative and becomes about 5.28
    // here.
    if (course < 0) course += Vistrel::kFullTurn;
    // A course that is infinite or not a number is drawn as 0.
    float cs = std::isfinite(course) ? Sng(course) : 0.0f;
    // Rounding to single can push a course just under a full turn up to the full turn itself, as
    // with a tiny negative one; that is the same direction as 0.
    if (cs >= 6.2831855f) cs = 0.0f;
    // Sideways offsets of half the line's width, taken without sign because the quadrant below
    // supplies the signs.
    float dx = Sng(std::fabs(e.LineWidth() / 2.0 * std::cos(static_cast<double>(cs))));
    float dy = Sng(std::fabs(e.LineWidth() / 2.0 * std::sin(static_cast<double>(cs))));
    double ox = sc.originX[0], oy = sc.originY[0];
    double x1 = e.LineX1() + ox, y1 = e.LineY1() + oy;
    double x2 = e.LineX2() + ox, y2 = e.LineY2() + oy;
    // Corner signs (x, y) of vertices 0 and 1; vertices 2 and 3 repeat them at the far end.
    int sx0, sy0;
    // The signs put vertex 0 to the right of the direction of travel, with course 0 along +y and
    // growing towards +x. A line of width 2 at course 0 has vertex 0 at x1 + 1 and vertex 1 at x1
    // - 1; past a quarter turn the x sign flips.
    if (cs < 1.5707964f) {
        sx0 = 1, sy0 = -1;
    } else if (cs < 3.1415927f) {
        sx0 = -1, sy0 = -1;
    } else if (cs < 4.712389f) {
        sx0 = -1, sy0 = 1;
    } else {
        sx0 = 1, sy0 = 1;
    }
    int32_t color = e.LineColorA();
    e.Vertices(4);
    e.DefineVertex(0, Sng(x1 + sx0 * dx), Sng(y1 + sy0 * dy), 0.0f, color, 0, 0.0f, 0.0f);
    e.DefineVertex(1, Sng(x1 - sx0 * dx), Sng(y1 - sy0 * dy), 0.0f, color, 0, 1.0f, 0.0f);
    e.DefineVertex(2, Sng(x2 + sx0 * dx), Sng(y2 + sy0 * dy), 0.0f, color, 0, 0.0f, 1.0f);
    e.DefineVertex(3, Sng(x2 - sx0 * dx), Sng(y2 - sy0 * dy), 0.0f, color, 0, 1.0f, 1.0f);
    e.SetStartLine(k);
}

// The overlay's and the glare's texture: white of an opacity, in the table's last slot (made
// again only when the opacity changes).
void VistrelRenderer::RemakeWhite(UserVistrel& c, TextureTable& table, int32_t alpha, Pass& pass) {
    // An empty table has no last slot, and the index below would come out as -1.
    if (table.empty()) Fail(9);
    MakeColorTexture(c, table, 0xFFFFFF, alpha, static_cast<int32_t>(table.size()) - 1, pass.rect);
}

// The overlay and the glare: uniform colour textures, remade only when their colour changes.
void VistrelRenderer::RebuildOverlay(UserVistrel& c, Pass& pass) {
    RemakeWhite(c, State(c).textures.overlay, c.backlightOpacity_, pass);
    clsShapes3D& e = c.Slot(c.shapes_.overlays, 0);
    // A fixed square of 64 units around zero: the overlay's colour sits in the vertices, while the
    // backlight opacity reaches only the texture.
    Quad(e, -32, 32, 32, -32, e.OverlayColorA());
    e.SetStartOverlay(1);
}

void VistrelRenderer::RebuildGlare(UserVistrel& c, Pass& pass) {
    RemakeWhite(c, State(c).textures.glare, c.darkGlareOpacity_, pass);
    clsShapes3D& e = c.Slot(c.shapes_.glares, 0);
    e.Vertices(4);
    // The corners carry fixed colours that blend across the square, so the glare's own colour
    // property is not read here. The dark glare opacity goes into the texture alone.
    e.DefineQUAD(0, -32.0f, 32.0f, 0.0f, 0x00000000, 0.0f, 0.0f);
    e.DefineQUAD(1, 32.0f, 32.0f, 0.0f, 0x00404080, 1.0f, 0.0f);
    e.DefineQUAD(2, -32.0f, -32.0f, 0.0f, 0x00404080, 0.0f, 1.0f);
    e.DefineQUAD(3, 32.0f, -32.0f, 0.0f, 0x000000FF, 1.0f, 1.0f);
    e.SetStartGlare(1);
}
