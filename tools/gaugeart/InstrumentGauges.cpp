#include "tools/gaugeart/InstrumentGauges.h"

#include <cstdio>

#include "panel/GaugeCfg.h"
#include "tools/gaugeart/CockpitGauges.h"
#include "tools/gaugeart/GaugeIni.h"
#include "tools/gaugeart/GaugeLayout.h"

namespace gaugeart {

namespace {

const int32_t kAmber = bgr(255, 170, 0);
const int32_t kMagenta = bgr(255, 0, 255);
const int32_t kCyan = bgr(0, 220, 255);
const int32_t kGreen = bgr(0, 230, 0);
const int32_t kGrey = bgr(150, 150, 150);

Needle Pointer(double length, double width, double base, int32_t colour = kWhite) {
    Needle n;
    n.length = length;
    n.width = width;
    n.base = base;
    n.colour = colour;
    n.stop = -1e7;  // pointers that turn without end (altitude, time) have no lower stop
    return n;
}

Needle Hidden() {
    Needle n = Pointer(1, 0.1, 0);
    n.on = false;
    return n;
}

Bug Marker(double width, double base, double length, int32_t colour, bool on = true) {
    Bug b{width, base, length, 0};
    b.image = "";
    b.colour = colour;
    b.on = on;
    return b;
}

Caption Text(const std::string& text, double x, double y, int font, int32_t colour = kWhite,
             bool on = true) {
    Caption c{text, x, y, font};
    c.colour = colour;
    c.on = on;
    return c;
}

// A full-circle graduation from `from` to `to`: rings 0 (minor), 1 (major) and 2 (numerals).
// The numerals start at labelFrom, turned to where that value stands on the dial.
void Graduation(Ini& ini, double from, double to, double minor, double major, double labels,
                double labelFrom, double labelRadius) {
    Tic t;
    t.start = from;
    t.stop = to - minor;
    t.delta = minor;
    t.inner = 17.3;
    t.outer = 18.4;
    t.width = 0.24;
    writeTic(ini, 0, t);
    t.stop = to - major;
    t.delta = major;
    t.inner = 16.0;
    t.width = 0.5;
    writeTic(ini, 1, t);
    t.start = labelFrom;
    t.stop = labelFrom == from ? to - labels : to;
    t.delta = labels;
    t.floatOffsetDeg = (labelFrom - from) / (to - from) * 360;
    t.opacity = 0;
    t.label = true;
    t.labelRadius = labelRadius;
    writeTic(ini, 2, t);
}

void SpareTics(Ini& ini, int from, int to) {
    for (int i = from; i < to; ++i) {
        Tic t = spareTic();
        t.stop = 360;
        writeTic(ini, i, t);
    }
}

void Fonts(Ini& ini, int count) {
    const double sizes[3] = {13, 9, 10};
    for (int i = 0; i < count; ++i) writeFont(ini, i, sizes[i < 3 ? i : 2], i != 1);
}

// The altimeter: hundreds (needle 2), thousands (1) and ten thousands (0) on a dial of ten
// hundreds; caption 0 shows the altitude above ten thousand feet, icon 0 (the striped flag)
// below it; needle 3 reads the setting in inches as digits.
std::string Altimeter(const cockpit::Gauge3D& g) {
    Ini ini;
    writeMeta(ini, MetaOf(g));
    writeBack(ini, "", "");
    writeBug(ini, 0, Marker(1.4, 17.0, 1.6, kMagenta, false));
    writeCaption(ini, 0, Text("", 0, 5.2, 2, kWhite, false));
    // Under the hub, top down: "ALT", "FEET", the setting's digits and "IN HG", which ends clear
    // of the numeral 5 at the foot of the dial.
    writeCaption(ini, 1, Text("ALT", 0, -4.6, 1));
    writeCaption(ini, 2, Text("IN HG", 0, -10.0, 1));  // the numerals' colour, as caption 0
    writeCaption(ini, 3, Text("FEET", 0, -6.4, 1, kGrey));
    Fonts(ini, g.counts.fonts);
    writeFrame(ini);
    writeHub(ini, 0, 1.8, "");
    writeIcon(ini, 0, 6.0, 1.3, "");
    for (int i = 1; i < g.counts.icons; ++i) writeIcon(ini, i, 2, 2, "", false);
    writeNeedle(ini, 0, Pointer(17.5, 0.35, 0));  // one colour with the thousands
    writeNeedle(ini, 1, Pointer(10.0, 1.6, -1.5));
    Needle hundreds = Pointer(16.0, 0.9, -3.0);
    writeNeedle(ini, 2, hundreds);
    Needle inches = Pointer(0.01, 0.01, 0);
    inches.digital = true;
    inches.digitalY = -8.2;
    inches.decimals = 2;
    writeNeedle(ini, 3, inches);
    writeNeedle(ini, 4, Hidden());
    for (int i = 5; i < g.counts.needles; ++i) writeNeedle(ini, i, Hidden());
    writeOutline(ini);
    writeScale(ini, 0, {0, 10, 0, 360});
    Graduation(ini, 0, 10, 0.2, 1, 1, 0, 12.6);
    SpareTics(ini, 3, g.counts.tics);
    return ini.text();
}

// The clock: minute (0), hour (1) and second (2) hands, all on a dial of twelve.
std::string Clock(const cockpit::Gauge3D& g) {
    Ini ini;
    writeMeta(ini, MetaOf(g));
    writeBack(ini, "", "");
    for (int i = 0; i < g.counts.captions; ++i)
        writeCaption(ini, i, i == 0 ? Text("CLOCK", 0, -5.5, 1) : Text("", 0, 0, 0, kWhite, false));
    Fonts(ini, g.counts.fonts);
    writeFrame(ini);
    writeHub(ini, 0, 1.8, "");
    writeNeedle(ini, 0, Pointer(16.0, 0.9, -2.5));
    writeNeedle(ini, 1, Pointer(10.5, 1.6, -1.5));
    writeNeedle(ini, 2, Pointer(17.0, 0.3, -4.0, 255));  // pure red, as the settings make it
    writeOutline(ini);
    writeScale(ini, 0, {0, 12, 0, 360});
    Graduation(ini, 0, 12, 0.2, 1, 1, 1, 12.6);
    return ini.text();
}

// The HSI: the compass card (rings 0 to 2, turned by the heading), the course dots at one and
// two dots (rings 4 and 5, turned with the course), the course pointer and its tail (bugs 4, 5),
// the deviation bar between them (bug 6, on scale 1), the glideslope pointer (needle 0, on scale
// 2) over its dots (ring 3), the heading bug (7), the ADF pointer (2), TO and FROM marks (icons
// 1, 2), and the texts of the receiver, the DME and the course. Bugs 0, 1, 3 and icons 0, 3, 4
// are written but not shown.
std::string Hsi(const cockpit::Gauge3D& g) {
    namespace L = layout;
    enum { kCard, kBar, kGs };
    Ini ini;
    writeMeta(ini, MetaOf(g));
    writeBack(ini, "", "");
    for (int i = 0; i < g.counts.bugs; ++i) {
        switch (i) {
            case 2:
                writeBug(ini, i, Marker(0.5, -15.0, 30.0, kCyan));
                break;
            case 4:
                writeBug(ini, i, Marker(1.0, 3.0, 12.0, kMagenta));
                break;
            case 5:
                writeBug(ini, i, Marker(1.0, 3.0, 11.0, kMagenta));
                break;
            case 6: {
                // Stood up and swung across the course: its quad's middle on the drum's axis.
                Bug bar = Marker(L::kHsiBarWidth, L::kHsiBarLength / 2, L::kHsiBarLength, kMagenta);
                bar.scale = kBar;
                bar.normal = 3;
                writeBug(ini, i, bar);
                break;
            }
            case 7:
                writeBug(ini, i, Marker(2.4, 16.2, 1.6, kAmber));
                break;
            default:
                writeBug(ini, i, Marker(1, 10, 1, kWhite, false));
        }
    }
    // The texts stand inside the card's numerals.
    const Caption texts[7] = {Text("DME1", -6.2, 8.2, 1),        Text("0", -6.2, 5.9, 2),
                              Text("TAS", 6.2, 8.2, 1),          Text("0", 6.2, 5.9, 2),
                              Text("CRS", -6.2, -5.6, 1),        Text("0", -6.2, -7.9, 2, kMagenta),
                              Text("VOR1", 6.2, -7.9, 1, kGreen)};
    for (int i = 0; i < g.counts.captions; ++i)
        writeCaption(ini, i, i < 7 ? texts[i] : Text("", 0, 0, 0, kWhite, false));
    Fonts(ini, g.counts.fonts);
    writeFrame(ini);
    writeHub(ini, 0, 1.6, "");
    for (int i = 0; i < g.counts.icons; ++i) {
        const bool mark = i == 1 || i == 2;
        writeIcon(ini, i, mark ? 1.6 : 2, mark ? 1.2 : 2, "", false);
    }
    Needle gs = Pointer(1.2, 1.0, L::kHsiGsFar - 0.6, kMagenta);
    gs.scale = kGs;
    writeNeedle(ini, 0, gs);
    for (int i = 1; i < g.counts.needles; ++i) writeNeedle(ini, i, Hidden());
    writeOutline(ini);
    writeScale(ini, kCard, {0, 360, 0, 360});
    Scale bar{0, 360, 0, 360};
    bar.relSize = L::kHsiBarSize;
    writeScale(ini, kBar, bar);
    // Two dots of the glideslope's value swing the pointer two dot spaces about its far pivot.
    const double twoDotsDeg = 2 * L::kHsiGsDot / L::kHsiGsFar * 180 / 3.14159265358979323846;
    Scale gsScale{0, 360 * 2 * L::kHsiGsDotValue / twoDotsDeg, 90, 450};
    gsScale.originX = (L::kHsiGsX - L::kHsiGsFar) / 2;  // the pivot stands at twice the origin
    writeScale(ini, kGs, gsScale);
    Graduation(ini, 0, 360, 5, 10, 30, 0, 12.4);
    Tic gsDots;
    gsDots.scale = kGs;
    // A ring draws no mark below its scale's start: its marks from 0 up, turned back two dots.
    gsDots.start = 0;
    gsDots.stop = 4 * L::kHsiGsDotValue;
    gsDots.delta = L::kHsiGsDotValue;
    gsDots.floatOffsetDeg = -twoDotsDeg;
    gsDots.inner = L::kHsiGsFar - 0.35;
    gsDots.outer = L::kHsiGsFar + 0.35;
    gsDots.width = 0.6;
    writeTic(ini, 3, gsDots);
    // A dot's mark either side of the course, square, where the bar stands at that deviation.
    for (int dots : {1, 2}) {
        Tic t;
        t.start = 0;
        t.stop = 180;
        t.delta = 180;
        t.inner = L::HsiBarOffset(dots) - 0.35;
        t.outer = L::HsiBarOffset(dots) + 0.35;
        t.width = 0.7;
        writeTic(ini, 3 + dots, t);
    }
    SpareTics(ini, 6, g.counts.tics);
    return ini.text();
}

// The ADF: a card (rings 0 to 2, fixed at north unless the card is turned), the ADF pointer
// (bug 0) and the VOR 2 pointer (bug 1).
std::string Adf(const cockpit::Gauge3D& g) {
    Ini ini;
    writeMeta(ini, MetaOf(g));
    writeBack(ini, "", "");
    for (int i = 0; i < g.counts.bugs; ++i) {
        if (i == 0)
            writeBug(ini, i, Marker(1.0, -14.0, 29.0, kGreen));
        else if (i == 1)
            writeBug(ini, i, Marker(0.5, -12.0, 25.0, kCyan));
        else
            writeBug(ini, i, Marker(1, 10, 1, kWhite, false));
    }
    for (int i = 0; i < g.counts.captions; ++i)
        writeCaption(ini, i, i == 0 ? Text("ADF", 0, -5.5, 1) : Text("", 0, 0, 0, kWhite, false));
    Fonts(ini, g.counts.fonts);
    writeFrame(ini);
    writeHub(ini, 0, 1.8, "");
    for (int i = 0; i < g.counts.icons; ++i) writeIcon(ini, i, 2, 2, "", false);
    for (int i = 0; i < g.counts.needles; ++i) writeNeedle(ini, i, Hidden());
    writeOutline(ini);
    writeScale(ini, 0, {0, 360, 0, 360});
    Graduation(ini, 0, 360, 5, 10, 30, 0, 12.4);
    SpareTics(ini, 3, g.counts.tics);
    return ini.text();
}

// --- the controls bar ----------------------------------------------------------------------------

struct Function {
    int number;
    const char* caption;
};
// What the bar can show (the functions with a state; the others never light).
constexpr Function kFunctions[] = {
    {1, "GEAR&NOSE"},       {2, "GEAR&LEFT"},      {3, "GEAR&RIGHT"},
    {4, "FLAPS"},           {5, "TANK"},           {6, "LAND&LIGHTS"},
    {7, "NAV&LIGHTS"},      {8, "PARK&BRAKE"},     {9, "PITOT&HEAT"},
    {10, "SPEED&BRAKE"},    {11, "STROBE&LIGHTS"}, {13, "AUTO&FEATHER"},
    {14, "TANK&CROSSFEED"}, {15, "RPM 1&LOW"}, {17, "ENG 1&IDLE"},
    {18, "FUEL L&LOW"},     {19, "MAG 1&RIGHT"},   {20, "OIL P 1&LOW"},
    {21, "RPM 2&LOW"},  {23, "ENG 2&IDLE"},    {24, "FUEL R&LOW"},
    {25, "MAG 2&RIGHT"},    {26, "OIL P 2&LOW"},   {27, "MAG&WARN"},
    {30, "GEAR&FLAPS"},  {31, "CARB 1&HEAT"},   {32, "CARB 2&HEAT"},
    {33, "MAG 1&WARN"},     {34, "MAG 2&WARN"},    {35, "FUEL&SEL 1"},
    {36, "FUEL&SEL 2"},     {37, "MAG 1&LEFT"},    {38, "MAG 2&LEFT"},
    {41, "RPM 3&LOW"},  {42, "ENG 3&IDLE"},    {43, "CARB 3&HEAT"},
    {44, "MAG 3&WARN"},     {46, "MAG 3&LEFT"},    {47, "MAG 3&RIGHT"},
    {48, "OIL P 3&LOW"},    {49, "RPM 4&LOW"}, {50, "ENG 4&IDLE"},
    {51, "CARB 4&HEAT"},    {52, "MAG 4&WARN"},    {54, "MAG 4&LEFT"},
    {55, "MAG 4&RIGHT"},    {56, "OIL P 4&LOW"},   {65, "TANK&OFF"},
    {70, "VOLTS&LOW"},  {71, "PITOT&OFF"},
};

// The sample bar, button by button (eight columns of three).
constexpr int kBindings[24] = {1,  2,  3,  4,  5,  8,  6,  7,  11, 9,  71, 10,
                               18, 24, 70, 15, 21, 30, 20, 26, 27, 35, 36, 65};

}  // namespace

// The magnetic compass: a card on a drum seen edge-on through the window, turning under a
// fixed lubber line (needle 0, which no routine moves). The panel program turns rings 0 (the
// graduation) and 1 (the card's letters and numbers) by the heading less a quarter turn and
// tips them by the ball.
std::string Compass(const cockpit::Gauge3D& g) {
    Ini ini;
    writeMeta(ini, MetaOf(g));
    writeBack(ini, "", "");
    for (int i = 0; i < g.counts.bugs; ++i) writeBug(ini, i, Marker(1, 17, 1, kWhite, false));
    writeCaption(ini, 0, Text("COMPASS", 0, -9.5, 1));
    for (int i = 1; i < g.counts.captions; ++i) writeCaption(ini, i, Text("", 0, 0, 1, kWhite, false));
    writeFont(ini, 0, 16, true);
    writeFont(ini, 1, 9, false);
    for (int i = 2; i < g.counts.fonts; ++i) writeFont(ini, i, 10, true);
    writeFrame(ini);
    Needle lubber = Pointer(layout::kCompassLubber * 2, 0.35, -layout::kCompassLubber, kAmber);
    writeNeedle(ini, 0, lubber);
    for (int i = 1; i < g.counts.needles; ++i) writeNeedle(ini, i, Hidden());
    writeOutline(ini);
    writeScale(ini, 0, {0, 360, 0, 360});
    // The graduation every 10 degrees lies between the card's letters and numbers, which stand
    // every 30 degrees; the card is read from behind, so its numbers run the other way round.
    Tic card;
    card.normal = 3;
    card.labelRadius = layout::kCompassDrumRadius;
    card.floatOffsetDeg = layout::kCompassCardOffsetDeg + 5;
    card.start = 0;
    card.stop = 350;
    card.delta = 10;
    card.inner = -layout::kCompassMarkHalf;
    card.outer = layout::kCompassMarkHalf;
    card.width = 0.22;
    writeTic(ini, 0, card);
    Tic letters = card;
    letters.floatOffsetDeg = layout::kCompassCardOffsetDeg;
    letters.stop = 330;
    letters.delta = 30;
    letters.opacity = 0;  // the letters only
    letters.label = true;
    letters.xtraRotated = true;
    letters.labels = {"N", "33", "30", "W", "24", "21", "S", "15", "12", "E", "6", "3"};
    writeTic(ini, 1, letters);
    SpareTics(ini, 2, g.counts.tics);
    return ini.text();
}

// The flap indicator as the flap set-up leaves it for the sample aircraft's detents
// (cockpit::kSampleFlapDetents): one tic for each detent, evenly spaced from flaps up to the
// largest angle, labelled with the detent's angle (flaps up unlabelled), a white mark at each
// detent (annulars 1 on), and the needle, which the panel program puts on the detent flown.
std::string FlapIndicator(const cockpit::Gauge3D& g) {
    const cockpit::Dial& d = g.dial;
    const std::vector<int>& detents = cockpit::SampleFlapDetents();
    const int count = static_cast<int>(detents.size());
    const double full = detents.back(), step = full / (count - 1);
    Ini ini;
    writeMeta(ini, MetaOf(g));
    writeAnnular(ini, 0, {kWhite, 17.3, 18.3, 0, full});
    for (int c = 1; c <= count; ++c)
        writeAnnular(ini, c,
                     {kWhite, layout::kFlapMarkInner, layout::kFlapMarkOuter,
                      (c - 1) * step - 0.5, (c - 1) * step + 0.5});
    for (int c = count + 1; c < g.counts.annulars; ++c) {
        Annular spare{kWhite, 17.3, 18.3, 0, 0};
        spare.on = false;
        writeAnnular(ini, c, spare);
    }
    writeBack(ini, "", "");
    writeCaption(ini, 0, Text(d.title, 0, -5.5, 1));
    writeCaption(ini, 1, Text(d.unit, 0, -8.2, 1));
    for (int i = 2; i < g.counts.captions; ++i) writeCaption(ini, i, Text("0", 0, 7.5, 2, kWhite, false));
    Fonts(ini, g.counts.fonts);
    writeFrame(ini);
    for (int i = 0; i < g.counts.hubs; ++i) writeHub(ini, i, 1.8, "");
    Needle n = Pointer(17.5, 1.3, -3);
    n.stop = 0;
    writeNeedle(ini, 0, n);
    for (int i = 1; i < g.counts.needles; ++i) writeNeedle(ini, i, Hidden());
    writeOutline(ini);
    writeScale(ini, 0, {0, full, d.startDeg, d.stopDeg});
    Tic t;
    t.start = 0;
    t.stop = full;
    t.delta = step;
    t.inner = 17.3;
    t.outer = 18.4;
    t.width = 0.5;
    t.label = true;
    t.labelRadius = layout::kFlapLabelRadius;
    t.labels = {""};
    for (int c = 1; c < count; ++c) t.labels.push_back(std::to_string(detents[c]));
    writeTic(ini, 0, t);
    SpareTics(ini, 1, g.counts.tics);
    return ini.text();
}

std::string InstrumentGaugeText(const cockpit::Gauge3D& g) {
    if (g.file == "WetComp") return Compass(g);
    if (g.file == "FlapInd") return FlapIndicator(g);
    if (g.file == "Alti") return Altimeter(g);
    if (g.file == "Clock1") return Clock(g);
    if (g.file == "HSInd") return Hsi(g);
    return Adf(g);
}

std::string FunctionListText() {
    std::string text;
    for (const Function& f : kFunctions) {
        char line[96];
        std::snprintf(line, sizeof line, "\"%s\",%d,\"\"\r\n", f.caption, f.number);
        text += line;
    }
    return text;
}

std::vector<cfg::Record> ControlsBarBindings() {
    std::vector<cfg::Record> boxes;
    for (int i = 0; i < 24; ++i)
        boxes.push_back(
            cfg::Record{cfg::ControlsBarLabel(i), vb::Variant(int32_t{kBindings[i]}), {}});
    return boxes;
}

std::vector<GaugeFile> InstrumentFiles() {
    return {{"txt/funlist.txt", FunctionListText()}};
}

}  // namespace gaugeart
