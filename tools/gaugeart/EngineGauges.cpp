/*
 * Builds the text of an engine needle gauge's file and the trailing .cfg records of an engine
 * tape. Both public functions look up a constant table row by control name and keep no state
 * between calls. Values and limits come from that row; the numbers of bugs, needles and tic rings
 * come from the gauge's counts, while annulars, captions and fonts are written at fixed indices.
 */
#include "tools/gaugeart/EngineGauges.h"

#include <string>

#include "tools/gaugeart/CockpitGauges.h"
#include "tools/gaugeart/GaugeIni.h"

namespace gaugeart::enginegauges {

namespace {

// The live band's colour until the display cycle gives it the annunciator colour.
const int32_t kBand = 12632256;

// Equal ends still yield an annular, switched off, so the later element numbers stay in place.
Annular ArcOf(const EngineArc& a, const EngineKind& k) {
    if (a.from == a.to) {
        Annular spare{kWhite, 17.3, 18.3, k.min, k.min};
        spare.on = false;
        return spare;
    }
    return {a.colour, 17.3, 18.3, a.from, a.to};
}

cfg::Record Rec(const char* label, vb::Variant v) {
    return cfg::Record{label, std::move(v), {}};
}

}  // namespace

// The control must name a row of kKinds, because the lookup result is dereferenced without a test.
std::string GaugeText(const cockpit::Gauge3D& g) {
    const EngineKind& k = *KindOf(g.control);
    const cockpit::Counts& c = g.counts;
    const double startDeg = 225 - 360, stopDeg = 135;
    Ini ini;
    writeMeta(ini, MetaOf(g));
    writeAnnular(ini, 0, ArcOf(k.green, k));
    Annular fullScale{kWhite, 17.3, 18.3, k.min, k.fullScale};
    fullScale.on = false;
    writeAnnular(ini, 1, fullScale);
    // A limit of 0 becomes ten times the dial's maximum, out of the band's reach: 400 for
    // ManPress, while N1 keeps 100.
    Annular limit{kWhite, 17.3, 18.3, k.limit == 0 ? k.max * 10 : k.limit, k.max};
    limit.on = false;
    writeAnnular(ini, 2, limit);
    writeAnnular(ini, 3, ArcOf(k.red, k));
    // Both ends at the scale's minimum give the band no length at first.
    writeAnnular(ini, 4, {kBand, 14.4, 15.4, k.min, k.min});
    writeBack(ini, "", "");
    for (int i = 0; i < c.bugs; ++i) {
        Bug b{1, 17, 1, 0};
        b.on = false;
        b.image = "";
        writeBug(ini, i, b);
    }
    writeCaption(ini, 0, {k.title, 0, -5.5, 1});
    writeCaption(ini, 1, {k.unit, 0, -8.2, 1});
    Caption readout{"0", 0, 7.5, 2};
    // The name test is needed because TorqPow has two needles as well.
    readout.on = k.needles > 1 && std::string(k.control) == "N1";
    writeCaption(ini, 2, readout);
    writeFont(ini, 0, 13, true);
    writeFont(ini, 1, 9, false);
    writeFont(ini, 2, 10, true);
    writeFrame(ini);
    writeHub(ini, 0, 1.8, "");
    for (int i = 0; i < c.needles; ++i) {
        Needle n;
        n.parameter = std::to_string(k.field);
        n.stop = k.min;
        n.scalar = k.scalar;
        if (i == 0) {
            n.length = 17.5;
            n.width = 1.3;
            n.base = -3;
            // The value in whole units under the hub, where N1 shows its own readout.
            n.digital = !readout.on;
            n.digitalY = 7.5;
        } else {
            n.on = false;
            n.length = 10;
            n.width = 0.6;
        }
        writeNeedle(ini, i, n);
    }
    writeOutline(ini);
    // Writing 225 degrees as -135 keeps the start below the stop, a 270 degree sweep through
    // twelve o'clock.
    writeScale(ini, 0, {k.min, k.max, startDeg, stopDeg});
    for (int i = 0; i < c.tics; ++i) {
        Tic t;
        t.start = k.min;
        t.stop = k.max;
        if (i == 0) {
            t.delta = k.minor;
            t.inner = 17.3;
            t.outer = 18.4;
            t.width = 0.24;
        } else if (i == 1) {
            t.delta = k.major;
            t.inner = 16.0;
            t.outer = 18.4;
            t.width = 0.5;
        } else {
            // Opacity 0 leaves the numerals without marks of their own; radius 12.4 puts them
            // inside the live band, which begins at 14.4.
            t.delta = k.labels;
            t.inner = 16.0;
            t.outer = 18.4;
            t.opacity = 0;
            t.label = true;
            t.labelRadius = 12.4;
        }
        writeTic(ini, i, t);
    }
    return ini.text();
}

std::vector<cfg::Record> TapeRecords(const cockpit::Gauge2D& g) {
    const EngineTape* tape = TapeOf(g.control);
    if (!tape) return {};
    // Selects the label of the family record and, below, whether the red records are written.
    const bool engine =
        g.control == "tpEPR" || g.control == "tpN1" || g.control == "tpN2" || g.control == "tpEGT";
    std::vector<cfg::Record> t;
    t.push_back(Rec("RType: ", int16_t{0}));
    t.push_back(Rec(engine ? "F100: " : "Type: ", tape->family));
    t.push_back(Rec("ScaleMin: ", int16_t{0}));
    t.push_back(Rec("ScaleMax: ", tape->max));
    t.push_back(Rec("AmberValue: ", tape->amber));
    t.push_back(Rec("RedValue: ", tape->red));
    t.push_back(Rec("NumeralColor: ", kWhite));
    t.push_back(Rec("Numeral: ", int16_t{1}));
    t.push_back(Rec("Scalar: ", 1.0f));
    t.push_back(Rec("ScaleColor: ", kWhite));
    t.push_back(Rec("TapeColor: ", tape->tapeColour));
    t.push_back(Rec("AmberColor: ", int32_t{0x0080FF}));
    t.push_back(Rec("Amber: ", int16_t{1}));
    // tpOilT (family 1) and tpOilQ (family 0) end here with 13 records; the others get 15.
    if (engine || tape->family == 2) {
        t.push_back(Rec("RedColor: ", int32_t{0x0000FF}));
        t.push_back(Rec("Red: ", int16_t{1}));
    }
    return t;
}

}  // namespace gaugeart::enginegauges
