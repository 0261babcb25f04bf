// The 3D gauge files of the sample cockpit and the repository, from the cockpit tables: round
// dials built from their Dial rows, and the glass gauges with the element maps of their display
// routines.
#include "tools/gaugeart/CockpitGauges.h"

#include "tools/gaugeart/EngineGauges.h"
#include "tools/gaugeart/GaugeFiles.h"
#include "tools/gaugeart/GlassGauges.h"
#include "tools/gaugeart/GaugeIni.h"
#include "tools/gaugeart/InstrumentGauges.h"

namespace gaugeart {

// Flattens the nested counts and place of a row into Meta. DialFile loops over the same counts
// when it writes the elements, so the numbers announced in the file and the elements that follow
// agree.
Meta MetaOf(const cockpit::Gauge3D& g) {
    Meta m;
    m.gaugeName = g.gaugeName;
    m.family = g.family;
    m.codeBase = g.codeBase;
    m.mode = g.mode;
    m.dispType = g.dispType;
    const cockpit::Counts& c = g.counts;
    m.annulars = c.annulars;
    m.bugs = c.bugs;
    m.captions = c.captions;
    m.fonts = c.fonts;
    m.hubs = c.hubs;
    m.icons = c.icons;
    m.needles = c.needles;
    m.scales = c.scales;
    m.tics = c.tics;
    m.top = g.place.top;
    m.left = g.place.left;
    m.height = g.place.height;
    m.width = g.place.width;
    return m;
}

namespace {

using cockpit::Gauge3D;

// Spare elements are switched off but still written, because the counts in the file promise an
// element at each index.
Caption Spare(int font = 0) {
    Caption c{"", 0, 0, font};
    c.on = false;
    return c;
}

Bug SpareBug() {
    Bug b{1, 17, 1, 0};
    b.on = false;
    b.image = "";
    return b;
}

// The stop is left to the caller, which sets it to the dial's minimum so that it lies on the
// scale.
Needle SpareNeedle() {
    Needle n;
    n.on = false;
    n.length = 10;
    n.width = 0.6;
    return n;
}

// Covers from up to but not including to; nothing is written when the two are equal.
void SpareIcons(Ini& ini, int from, int to) {
    for (int i = from; i < to; ++i) writeIcon(ini, i, 2, 2, "", false);
}

// Round dial: rings 0 minor, 1 major, 2 numerals; needle 0; captions 0 title, 1 unit,
// 2 readout; annulars the arcs; everything further spare.
std::string DialFile(const Gauge3D& g) {
    const cockpit::Dial& d = g.dial;
    const cockpit::Counts& c = g.counts;
    // On a full circle the first and last mark fall on the same spot, so each ring below stops one
    // step early. A 0 to 360 compass with numerals every 30 ends at 330, and 360 is not printed
    // over 0.
    const bool full = d.stopDeg - d.startDeg >= 360;
    Ini ini;
    writeMeta(ini, MetaOf(g));
    for (int i = 0; i < c.annulars; ++i) {
        if (i < static_cast<int>(d.arcs.size())) {
            const cockpit::Arc& a = d.arcs[i];
            writeAnnular(ini, i, {a.colour, 17.3, 18.3, a.from, a.to});
        } else {
            // Starting and stopping at the minimum gives the unused arc no sweep, besides its
            // being off.
            Annular spare{kWhite, 17.3, 18.3, d.min, d.min};
            spare.on = false;
            writeAnnular(ini, i, spare);
        }
    }
    writeBack(ini, "", "");
    for (int i = 0; i < c.bugs; ++i) writeBug(ini, i, SpareBug());
    // Fonts: 0 the numerals, 1 the title and unit, 2 the readout (as far as the gauge has them).
    const int small = c.fonts > 1 ? 1 : 0, big = c.fonts > 2 ? 2 : small;
    for (int i = 0; i < c.captions; ++i) {
        if (i == 0)
            writeCaption(ini, i, {d.title, 0, -5.5, small});
        else if (i == 1)
            writeCaption(ini, i, {d.unit, 0, -8.2, small});
        else if (i == 2) {
            Caption readout{"0", 0, 7.5, big};
            readout.on = d.readout;
            writeCaption(ini, i, readout);
        } else {
            // A spare caption may still be given a text, such as caption 3 of CntInd, SPOILERS,
            // but it stays off in the file. Indexes 0 to 2 are taken by the branches above, so
            // spareTexts entries for them would have no effect.
            Caption spare = Spare();
            for (const auto& [index, text] : d.spareTexts)
                if (index == i) spare.text = text;
            writeCaption(ini, i, spare);
        }
    }
    // The numeral size comes from the row; a fourth or later font reuses the third size, which
    // keeps the index inside the array.
    const double fontSizes[3] = {d.labelSize, 9, 10};
    for (int i = 0; i < c.fonts; ++i) writeFont(ini, i, fontSizes[i < 3 ? i : 2], i != 1);
    writeFrame(ini);
    for (int i = 0; i < c.hubs; ++i) writeHub(ini, i, 1.8, "");
    SpareIcons(ini, 0, c.icons);
    for (int i = 0; i < c.needles; ++i) {
        if (i == 0) {
            Needle n;
            n.length = 17.5;
            n.width = 1.3;
            n.base = -3;
            n.parameter = std::to_string(d.slot);
            n.stop = d.min;
            writeNeedle(ini, i, n);
        } else {
            Needle n = SpareNeedle();
            n.stop = d.min;
            writeNeedle(ini, i, n);
        }
    }
    writeOutline(ini);
    // Every scale starts with the same range and angles, so the three scales of Verti are
    // identical in the file.
    for (int i = 0; i < c.scales; ++i) writeScale(ini, i, {d.min, d.max, d.startDeg, d.stopDeg});
    for (int i = 0; i < c.tics; ++i) {
        Tic t;
        t.start = d.min;
        if (i == 0) {
            t.stop = full ? d.max - d.minor : d.max;
            t.delta = d.minor;
            t.inner = 17.3;
            t.outer = 18.4;
            t.width = 0.24;
        } else if (i == 1) {
            t.stop = full ? d.max - d.major : d.max;
            t.delta = d.major;
            t.inner = 16.0;
            t.outer = 18.4;
            t.width = 0.5;
        } else if (i == 2) {
            t.stop = full ? d.max - d.labels : d.max;
            t.delta = d.labels;
            t.inner = 16.0;
            t.outer = 18.4;
            t.opacity = 0;  // numerals only
            t.label = true;
            t.labelRadius = 12.4;
        } else {
            // spareTic replaces the whole struct, including the start set at the top of the loop,
            // so start has to be set again. The row may then recolour single tics by index, as
            // AInd does for 18 and 19.
            t = spareTic();
            t.start = d.min;
            t.stop = d.max;
            for (const auto& [index, colour] : d.spareTicColours)
                if (index == i) t.colour = colour;
        }
        writeTic(ini, i, t);
    }
    return ini.text();
}

}  // namespace

// Picks the writer by the row's look. A drawn gauge is handed only its file name and place, while
// the other writers get the whole row; Look::Dial leaves the switch and is built by DialFile from
// the Dial values.
std::string CockpitGaugeText(const cockpit::Gauge3D& g) {
    switch (g.look) {
        case cockpit::Look::Pfd:
            return GlassGaugeText(g);
        case cockpit::Look::Nd:
            return GlassGaugeText(g);
        case cockpit::Look::Cdu:
            return GlassGaugeText(g);
        case cockpit::Look::Drawn:
            return DrawnGaugeText(g.file, g.place.top, g.place.left, g.place.height, g.place.width);
        case cockpit::Look::Engine:
            return enginegauges::GaugeText(g);
        case cockpit::Look::Instrument:
            return InstrumentGaugeText(g);
        case cockpit::Look::Dial:
            break;
    }
    return DialFile(g);
}

}  // namespace gaugeart
