// The engine family's rows of the sample cockpit: the needle kinds with their dials, where the
// sample panel shows each engine gauge, and the tapes' families and scales.
#include <string>

#include "tools/gaugeart/EngineGauges.h"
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
// Where a gauge the sample panel does not show stands when the loader copies its template.
const Place kTemplatePlace{300, 300, 100, 100};

// Engine 1's block: 46 N1, 47 N2, 48 manifold pressure, 49 oil pressure, 50 oil temperature,
// 51 EGT, 52 fuel flow, 53 CHT, 54 ITT, 55 propeller, 56 torque, 58 vibration, 59 hydraulic
// pressure, 68 generator volts, 69 generator amps. The EGT and ITT gauges divide by 100, so
// their needles carry 100 as scalar and show degrees.
const EngineKind kKinds[] = {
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

// The family and scale of each tape: the N1 tapes in the 747 look, the EGT tapes in the F100
// look, the oil pressure tapes as 737 pointers.
const EngineTape kTapes[] = {
    {"tpEPR", 0, 2, 1.8f, 1.9f, kWhite}, {"tpN1", 0, 110, 100, 104, kWhite},
    {"tpN2", 0, 110, 100, 104, kWhite},  {"tpEGT", 1, 1000, 850, 930, bgr(0, 255, 0)},
    {"tpOilP", 2, 100, 25, 15, kWhite},  {"tpOilT", 1, 160, 140, 150, bgr(0, 255, 0)},
    {"tpOilQ", 0, 20, 4, 2, kWhite},     {"tpVib", 2, 5, 4, 4.5f, kWhite},
};

}  // namespace

const EngineKind* KindOf(const std::string& control) {
    for (const EngineKind& k : kKinds)
        if (control == k.control) return &k;
    return nullptr;
}

const EngineTape* TapeOf(const std::string& control) {
    for (const EngineTape& t : kTapes)
        if (control == t.control) return &t;
    return nullptr;
}

std::vector<Gauge3D> Gauges3D() {
    std::vector<Gauge3D> all;
    for (const EngineKind& k : kKinds) {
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
        add("EngAnn", "EngAnn" + n, Layout2D::EngineIndicator, at({190, 634 + 66 * i, 66, 62}),
            "captions 0-5 the annunciator texts, tics 0-2 their lamps");
        all.back().fontSize = 6.5;  // each caption within its lamp
    }
    return all;
}

}  // namespace gaugeart::enginegauges
