/*
 * Turns a gauge whose elements are kept in maps by index into the text of its definition file. The
 * counts, not the maps, decide what is written: each kind runs from 0 to its count, an index
 * without an entry gets a default, and an entry at or above the count is left out. All sections
 * gather in one Ini, whose text is the result, and the gauge itself stays unchanged.
 */
#include "tools/gaugeart/GlassIni.h"

namespace gaugeart::glassini {

namespace {

// Looks up without inserting, so a gap in the indices leaves the map as it was.
template <class T>
T At(const std::map<int, T>& m, int i, T spare) {
    auto it = m.find(i);
    return it == m.end() ? spare : it->second;
}

}  // namespace

std::string GlassGauge::Text() const {
    Ini ini(10);
    // Copies only the Meta part, which loses nothing since GMeta adds no fields. The counts below
    // replace whatever meta held for them.
    Meta m = meta;
    m.annulars = annulars;
    m.bugs = bugs;
    m.captions = captions;
    m.fonts = static_cast<int>(fonts.size());
    m.icons = icons;
    m.needles = needles;
    m.scales = scales;
    m.tics = tics;
    writeMeta(ini, m);

    for (int i = 0; i < annulars; ++i) {
        GAnnular spare;
        // An annular is on by default, so a gap has to be switched off here; bugs, icons and
        // needles are off by default. With annulars = 3 and only index 1 set, 0 and 2 are written
        // off.
        spare.on = false;
        const GAnnular a = At(annular, i, spare);
        writeAnnular(ini, i,
                     Annular{a.colour, a.inner, a.outer, a.start, a.stop, a.on, a.scale,
                             a.floatOffsetDeg, a.normal, a.offset});
    }

    writeBack(ini, back.picture, back.mask, back.colour, back.picScale, back.maskScale);

    for (int i = 0; i < bugs; ++i) {
        const GBug b = At(bug, i, GBug{});
        writeBug(ini, i,
                 Bug{b.width, b.base, b.length, b.tic, b.on, b.image, b.colour, b.scale, b.normal});
    }

    for (int i = 0; i < captions; ++i) {
        GCaption spare;
        spare.on = false;
        const GCaption c = At(caption, i, spare);
        writeCaption(ini, i,
                     Caption{c.text, c.x, c.y, c.font, c.on, c.colour, c.back, c.align,
                             c.align == "R" ? ini.number(c.xRight) : ""});
    }

    for (size_t i = 0; i < fonts.size(); ++i) {
        const GFont& f = fonts[i];
        writeFont(ini, static_cast<int>(i), f.size, f.bold, f.face, f.resolution);
    }

    writeFrame(ini, "", 1, "Rectangle", 0);

    for (int i = 0; i < icons; ++i) {
        const GIcon c = At(icon, i, GIcon{});
        writeIcon(ini, i, c.width, c.height, c.image, c.on, c.opacity, c.colour, c.x, c.y);
    }

    for (int i = 0; i < needles; ++i) {
        const GNeedle n = At(needle, i, GNeedle{});
        Needle w;
        w.on = n.on;
        w.colour = n.colour;
        w.length = n.length;
        w.width = n.width;
        w.base = n.base;
        w.image = n.image;
        w.stop = n.stop;
        w.scale = n.scale;
        w.digitalFont = 0;
        w.normal = n.normal;
        w.smoothing = n.smoothing;
        writeNeedle(ini, i, w);
    }

    writeOutline(ini);

    for (int i = 0; i < scales; ++i) {
        // A scale not set is written on, running 0 to 360 over 0 to 360 degrees, so elements left
        // on scale 0 still have one.
        const GScale s = At(scale, i, GScale{});
        writeScale(
            ini, i,
            Scale{s.min, s.max, s.startDeg, s.stopDeg, s.clipTic, s.clipMin, s.clipMax, s.originX,
                  s.originY, s.direction, s.on, s.relSize, s.drawOrder, s.clipAnnular});
    }

    for (int i = 0; i < tics; ++i) {
        GTic spare;
        spare.on = false;
        spare.opacity = 0;
        const GTic t = At(tic, i, spare);
        // The values go by position in Tic's order, which differs from GTic's.
        writeTic(ini, i,
                 Tic{t.on,           t.scale,       t.opacity,        t.colour, t.start,
                     t.stop,         t.delta,       t.floatOffsetDeg, t.inner,  t.outer,
                     t.width,        t.label,       t.labelRadius,    t.normal, t.font,
                     t.labelRotated, t.xtraRotated, t.factor,         t.offset, t.labelOffset,
                     t.labelColour,  t.labelBack,   t.decimals,       t.labels});
    }
    return ini.text();
}

}  // namespace gaugeart::glassini
