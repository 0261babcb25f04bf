#include "tools/gaugeart/EngineGauges.h"

#include <string>

#include "tools/gaugeart/GaugeIni.h"

namespace gaugeart::enginegauges {

namespace {

using cockpit::Gauge2D;
using cockpit::Gauge3D;
using cockpit::Layout2D;
using cockpit::Place;

const int32_t kGreen = bgr(30, 190, 60);
const int32_t kAmber = bgr(245, 205, 20);
const int32_t kRed = bgr(230, 25, 25);
// The live band's colour until the display cycle gives it the annunciator colour.
const int32_t kBand = 12632256;

// Where a gauge the sample panel does not show stands when the loader copies its template.
const Place kTemplatePlace{300, 300, 100, 100};

struct Arc {
    int32_t colour;
    double from, to;
};

// One engine needle kind: its dial, the frame field of engine 1, its scalar, the full-scale
// factor and the red limit of its band.
struct Kind {
    const char* control;
    const char* title;
    const char* unit;
    double min, max, minor, major, labels;
    int field;
    double scalar = 1;
    double fullScale = 1;
    double limit = 0;  // 0: the band never turns red
    Arc green = {0, 0, 0};
    Arc red = {0, 0, 0};
    int needles = 1;
};

// Engine 1's block: 46 N1, 47 N2, 48 manifold pressure, 49 oil pressure, 50 oil temperature,
// 51 EGT, 52 fuel flow, 53 CHT, 54 ITT, 55 propeller, 56 torque, 58 vibration, 59 hydraulic
// pressure, 68 generator volts, 69 generator amps. The EGT and ITT gauges divide by 100, so
// their needles carry 100 as scalar and show degrees.
const Kind kKinds[] = {
    {"Egtemp",
     "EGT",
     "DEG C",
     0,
     1000,
     25,
     100,
     200,
     51,
     100,
     1,
     850,
     {kGreen, 300, 850},
     {kRed, 850, 1000}},
    {"FFlow", "FUEL FLOW", "PPH", 0, 8000, 250, 1000, 2000, 52},
    {"ManPress", "MAN PRESS", "IN HG", 10, 40, 1, 5, 10, 48, 1, 1, 0, {kGreen, 15, 30}},
    {"Oil", "OIL", "PSI", 0, 100, 5, 25, 25, 49, 1, 1, 0, {kGreen, 30, 80}},
    {"RpmIn", "RPM", "x100", 0, 30, 1, 5, 5, 46, 1, 27, 0, {kGreen, 21, 27}, {kRed, 27, 30}},
    {"N1", "N1", "%RPM", 0, 110, 5, 10, 20, 46, 1, 1, 100, {kGreen, 0, 100}, {kRed, 100, 110}, 2},
    {"N2", "N2", "%RPM", 0, 110, 5, 10, 20, 47, 1, 1, 102, {kGreen, 0, 102}, {kRed, 102, 110}},
    {"CHTemp", "CHT", "DEG F", 100, 500, 20, 100, 100, 53, 1, 1, 0, {kGreen, 200, 460}},
    {"ITTemp", "ITT", "DEG C", 0, 1000, 25, 100, 200, 54, 100, 1, 0, {0, 0, 0}, {kRed, 800, 1000}},
    {"Prop", "PROP", "RPM x100", 0, 30, 1, 5, 5, 55, 1, 0.01},
    {"Torq", "TORQUE", "%", 0, 120, 5, 20, 20, 56, 1, 100, 0, {kGreen, 0, 100}},
    {"GasGen", "GAS GEN", "%", 0, 110, 5, 10, 20, 47, 1, 100},
    {"VibInd", "VIB", "", 0, 5, 0.25, 1, 1, 58, 1, 1, 0, {kAmber, 4, 5}},
    {"OilTemp", "OIL T", "DEG C", 0, 150, 5, 25, 50, 50, 1, 1, 0, {kGreen, 40, 120}},
    {"OilPress", "OIL P", "PSI", 0, 100, 5, 25, 25, 49, 1, 1, 0, {kGreen, 30, 80}},
    {"HydPress", "HYD P", "PSI x100", 0, 40, 2, 10, 10, 59},
    {"TorqPow", "TORQ", "%", 0, 120, 5, 20, 20, 56, 1, 1, 0, {0, 0, 0}, {0, 0, 0}, 2},
    {"VoltsEng", "VOLTS", "", 0, 32, 2, 8, 8, 68, 1, 1, 0, {kGreen, 24, 30}},
    {"AmpsEng", "AMPS", "", -60, 60, 10, 30, 30, 69},
};

// The sample panel's engine needles: N1, EGT and fuel flow in the third row of dials, N2 and
// oil pressure small along the bottom edge.
Place PlaceOf(const std::string& kind, int e) {
    constexpr int kRow3 = 364, kDial = 100, kBottom = 699, kSmall = 68;
    auto column = [](int i) { return 2 + 102 * i; };
    if (e > 2) return kTemplatePlace;
    if (kind == "N1") return {kRow3, column(e - 1), kDial, kDial};
    if (kind == "Egtemp") return {kRow3, column(e + 1), kDial, kDial};
    if (kind == "FFlow") return {kRow3, column(e + 3), kDial, kDial};
    if (kind == "N2") return {kBottom, 2 + 70 * (e - 1), kSmall, kSmall};
    if (kind == "OilPress") return {kBottom, 142 + 70 * (e - 1), kSmall, kSmall};
    return kTemplatePlace;
}

const Kind* KindOf(const std::string& control) {
    for (const Kind& k : kKinds)
        if (control == k.control) return &k;
    return nullptr;
}

Annular ArcOf(const Arc& a, const Kind& k) {
    if (a.from == a.to) {
        Annular spare{kWhite, 17.3, 18.3, k.min, k.min};
        spare.on = false;
        return spare;
    }
    return {a.colour, 17.3, 18.3, a.from, a.to};
}

Meta MetaOf(const Gauge3D& g) {
    Meta m;
    m.gaugeName = g.gaugeName;
    m.family = g.family;
    m.codeBase = g.codeBase;
    const cockpit::Counts& c = g.counts;
    m.annulars = c.annulars;
    m.bugs = c.bugs;
    m.captions = c.captions;
    m.fonts = c.fonts;
    m.hubs = c.hubs;
    m.needles = c.needles;
    m.scales = c.scales;
    m.tics = c.tics;
    m.top = g.place.top;
    m.left = g.place.left;
    m.height = g.place.height;
    m.width = g.place.width;
    return m;
}

// --- the tapes ---------------------------------------------------------------------------------

// The family and scale of each tape: the N1 tapes in the 747 look, the EGT tapes in the F100
// look, the oil pressure tapes as 737 pointers.
struct Tape {
    const char* control;
    int16_t family;  // EPR kind: 1 F100, else 747; oil kind: 0 747, 1 F100, 2 737
    float max, amber, red;
    int32_t tapeColour;
};
const Tape kTapes[] = {
    {"tpEPR", 0, 2, 1.8f, 1.9f, kWhite}, {"tpN1", 0, 110, 100, 104, kWhite},
    {"tpN2", 0, 110, 100, 104, kWhite},  {"tpEGT", 1, 1000, 850, 930, bgr(0, 255, 0)},
    {"tpOilP", 2, 100, 25, 15, kWhite},  {"tpOilT", 1, 160, 140, 150, bgr(0, 255, 0)},
    {"tpOilQ", 0, 20, 4, 2, kWhite},     {"tpVib", 2, 5, 4, 4.5f, kWhite},
};

cfg::Record Rec(const char* label, vb::Variant v) {
    return cfg::Record{label, std::move(v), {}};
}

}  // namespace

std::vector<Gauge3D> Gauges3D() {
    std::vector<Gauge3D> all;
    for (const Kind& k : kKinds) {
        for (int e = 1; e <= 4; ++e) {
            Gauge3D g;
            g.control = k.control;
            g.file = k.control + std::to_string(e);
            g.gaugeName = std::string(k.title) + " " + std::to_string(e);
            g.place = PlaceOf(k.control, e);
            g.counts = {5, 2, 3, 3, 1, 0, k.needles, 1, 3};
            g.look = cockpit::Look::Engine;
            g.roles = "see EngineGauges.h";
            all.push_back(g);
        }
    }
    return all;
}

std::string GaugeText(const Gauge3D& g) {
    const Kind& k = *KindOf(g.control);
    const cockpit::Counts& c = g.counts;
    const double startDeg = 225 - 360, stopDeg = 135;
    Ini ini;
    writeMeta(ini, MetaOf(g));
    writeAnnular(ini, 0, ArcOf(k.green, k));
    Annular fullScale{kWhite, 17.3, 18.3, k.min, k.fullScale};
    fullScale.on = false;
    writeAnnular(ini, 1, fullScale);
    Annular limit{kWhite, 17.3, 18.3, k.limit == 0 ? k.max * 10 : k.limit, k.max};
    limit.on = false;
    writeAnnular(ini, 2, limit);
    writeAnnular(ini, 3, ArcOf(k.red, k));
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

std::vector<Gauge2D> Gauges2D() {
    std::vector<Gauge2D> all;
    auto add = [&all](std::string control, std::string file, Layout2D layout, Place p,
                      std::string roles) {
        Gauge2D g;
        g.control = std::move(control);
        g.file = std::move(file);
        g.layout = layout;
        g.place = p;
        g.fonts = 2;
        g.roles = std::move(roles);
        all.push_back(std::move(g));
    };
    // The engine column between the navigation display and the CDU: N1 tapes (747) under the
    // N1 legend, EGT tapes (F100) under the EGT legend, their readouts, the oil pressure
    // pointers (737) and the annunciators below; the indicators and the fuel flow and oil
    // pressure readouts along the bottom edge.
    for (int e = 1; e <= 4; ++e) {
        const std::string n = std::to_string(e);
        const bool shown = e <= 2;
        const int i = e - 1;
        auto at = [&](Place p) { return shown ? p : kTemplatePlace; };
        const Place tapes[8] = {kTemplatePlace,
                                at({20, 532 + 56 * i, 140, 48}),
                                kTemplatePlace,
                                at({20, 654 + 56 * i, 140, 48}),
                                at({188, 524 + 54 * i, 70, 50}),
                                kTemplatePlace,
                                kTemplatePlace,
                                kTemplatePlace};
        const char* names[8] = {"tpEPR",  "tpN1",   "tpN2",   "tpEGT",
                                "tpOilP", "tpOilT", "tpOilQ", "tpVib"};
        for (int t = 0; t < 8; ++t)
            add(names[t], names[t] + n, Layout2D::Tape, tapes[t],
                "caption 0 readout, 1 family, 2 scalar, 3 scale maximum, 4 red limit; tic 0 "
                "scale, 2 bar, 3 amber mark, 4 red mark; tics 0-15, 18 and scales 0-4 laid out "
                "by the presets; the oil tapes' pointer 2 moves tics 5 and 6");
        for (const char* dig : {"dgHP", "dgHQ", "dgOQ", "dgN1", "dgN2", "dgEGT", "dgFF", "dgOilP",
                                "dgOilT", "dgVib", "dgFU", "dgFT"}) {
            const std::string d = dig;
            Place p = kTemplatePlace;
            if (d == "dgN1") p = at({164, 528 + 56 * i, 20, 52});
            if (d == "dgEGT") p = at({164, 650 + 56 * i, 20, 52});
            if (d == "dgFF") p = at({742, 578 + 96 * i, 22, 46});
            if (d == "dgOilP") p = at({742, 626 + 96 * i, 22, 46});
            add(d, d + n, Layout2D::Digital, p,
                "caption 0 the value, 2 the scalar; tic 0 the box, tic 1 back colour");
        }
        add("EngInd", "EngInd" + n, Layout2D::EngineIndicator, at({700, 578 + 96 * i, 40, 92}),
            "tics 0-2 the lamps (starter or magnetos, anti-ice, tank), captions 0-2 their texts");
        add("EngAnn", "EngAnn" + n, Layout2D::EngineIndicator, at({190, 634 + 64 * i, 58, 58}),
            "captions 0-5 the annunciator texts, tics 0-2 their lamps");
    }
    return all;
}

std::vector<cfg::Record> TapeRecords(const Gauge2D& g) {
    const Tape* tape = nullptr;
    for (const Tape& t : kTapes)
        if (g.control == t.control) tape = &t;
    if (!tape) return {};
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
    if (engine || tape->family == 2) {
        t.push_back(Rec("RedColor: ", int32_t{0x0000FF}));
        t.push_back(Rec("Red: ", int16_t{1}));
    }
    return t;
}

}  // namespace gaugeart::enginegauges
