// The definition files of the glass gauges. Each element number comes from the display
// routines' table (displays/glass/GlassElements.h); what a number looks like is decided here.
#include "tools/gaugeart/GlassGauges.h"

#include <cmath>

#include "displays/glass/GlassElements.h"
#include "tools/gaugeart/GlassIni.h"
#include "tools/gaugeart/GlassLayout.h"

namespace gaugeart {

namespace {

using namespace glassini;
namespace L = glasslayout;
namespace E = glass::el;

const int32_t kMagenta = bgr(255, 64, 255);
const int32_t kGreen = bgr(40, 255, 40);
const int32_t kCyan = bgr(0, 230, 255);
const int32_t kAmber = bgr(255, 176, 0);
const int32_t kRed = bgr(255, 30, 30);
const int32_t kBlack = bgr(0, 0, 0);
const int32_t kSky = bgr(10, 110, 215);
const int32_t kGround = bgr(135, 80, 30);
const int32_t kTapeGrey = bgr(90, 92, 100);
const int32_t kRoseFace = bgr(46, 50, 58);

constexpr double kPi = 3.14159265358979;

GMeta MetaOf(const cockpit::Gauge3D& g) {
    GMeta m;
    m.gaugeName = g.gaugeName;
    m.family = g.family;
    m.codeBase = g.codeBase;
    m.mode = g.mode;
    m.dispType = g.dispType;
    m.top = g.place.top;
    m.left = g.place.left;
    m.height = g.place.height;
    m.width = g.place.width;
    m.fieldOfView = L::kFieldOfView;
    m.linScale = L::kLinScale;
    return m;
}

// A scale's elements are drawn about twice its origin (the ring is built about the origin and
// placed at it once more): the origin of a scale whose centre is to be at c is c / 2.
double Origin(double centre, double relSize = 1) {
    return centre / (1 + relSize);
}

// A drum scale: back half behind the gauge plane left out, and, with `front` degrees, only that
// much either side of the front.
GScale Drum(double originX, double originY, double min, double max, double startDeg, int drawOrder,
            double front = 90, double radius = L::kDrum) {
    GScale s;
    s.originX = Origin(originX);
    s.originY = Origin(originY);
    s.min = min;
    s.max = max;
    s.startDeg = startDeg;
    s.stopDeg = startDeg + 360;
    s.drawOrder = drawOrder;
    s.clipTic = s.clipAnnular = true;
    s.clipMin = 10;
    s.clipMax = L::CameraDistance() - radius * std::cos(front * kPi / 180) + 0.01;
    return s;
}

GScale Flat(double originX, double originY, double min, double max, double startDeg, double spanDeg,
            int drawOrder = 0, int direction = 0) {
    GScale s;
    s.originX = Origin(originX);
    s.originY = Origin(originY);
    s.min = min;
    s.max = max;
    s.startDeg = startDeg;
    s.stopDeg = startDeg + spanDeg;
    s.drawOrder = drawOrder;
    s.direction = direction;
    return s;
}

std::vector<std::string> Numbers(int from, int to, int step) {
    std::vector<std::string> out;
    for (int v = from; v <= to; v += step) out.push_back(std::to_string(v));
    return out;
}

// A text caption of a gauge.
void Cap(GlassGauge& g, int id, std::string text, double x, double y, int font, int32_t colour,
         std::string align = "C", double xRight = 0) {
    g.caption[id] = GCaption{.text = std::move(text),
                             .x = x,
                             .y = y,
                             .font = font,
                             .colour = colour,
                             .align = std::move(align),
                             .xRight = xRight};
}

// A ring that is never shown and gives its scale a zero angle and ranges.
GTic Anchor(int scale) {
    return GTic{.on = false, .scale = scale, .opacity = 0, .start = 0, .stop = 0, .delta = 1};
}

// The sky and ground of an attitude sphere, each `halfDeg` either side of the horizon.
void Sphere(GlassGauge& g, int scale, int skyId, int groundId, int32_t skyColour,
            int32_t groundColour, double halfRadius, double halfDeg) {
    GAnnular sky;
    sky.colour = skyColour;
    sky.normal = 3;
    sky.scale = scale;
    sky.inner = 0.6;
    sky.outer = 0.6 + 2 * halfRadius;
    sky.start = 270;
    sky.stop = 270 + halfDeg;
    g.annular[skyId] = sky;
    GAnnular ground = sky;
    ground.colour = groundColour;
    ground.start = 270 - halfDeg;
    ground.stop = 270;
    g.annular[groundId] = ground;
}

// A tape's grey background on a drum in front of the attitude sphere; `perTurn` the tape
// scale's values a degree of its drum.
GAnnular TapeBack(int scale, double span, double offset, double perTurn) {
    GAnnular a;
    a.colour = kTapeGrey;
    a.normal = 2;
    a.scale = scale;
    a.inner = 0.6;
    a.outer = 0.6 + span;
    a.offset = offset;
    a.start = 220 / perTurn;
    a.stop = 320 / perTurn;
    return a;
}

// One ring of the pitch ladder on the attitude drum.
GTic LadderRing(int scale, double start, double stop, double delta, double halfLength) {
    return GTic{.scale = scale,
                .start = start,
                .stop = stop,
                .delta = delta,
                .floatOffsetDeg = 270 + start,
                .inner = 0,
                .outer = 2 * halfLength,
                .width = 0.11,
                .labelRadius = 20,
                .normal = 3};
}

// The pitch ladder: tens labelled either side, fives, spare rings up to `lastSpare` and the
// horizon line.
void PitchLadder(GlassGauge& g, int scale, double tensHalf, double labelOffset, double fivesHalf,
                 int lastSpare, int horizonId, double horizonHalf, double horizonWidth) {
    GTic tens = LadderRing(scale, -90, 90, 10, tensHalf);
    tens.label = true;
    tens.font = 0;
    for (int v = -90; v <= 90; v += 10)
        tens.labels.push_back(v == 0 ? "" : std::to_string(std::abs(v)));
    tens.labelOffset = -labelOffset;
    g.tic[0] = tens;
    GTic right = tens;
    right.opacity = 0;
    right.labelOffset = labelOffset;
    g.tic[1] = right;
    g.tic[2] = LadderRing(scale, -85, 85, 10, fivesHalf);
    for (int t = 3; t <= lastSpare; ++t) {
        GTic spare = LadderRing(scale, 0, 0, 1, 0.1);
        spare.on = false;
        spare.opacity = 0;
        g.tic[t] = spare;
    }
    GTic horizon = LadderRing(scale, 0, 0, 1, horizonHalf);
    horizon.width = horizonWidth;
    g.tic[horizonId] = horizon;
}

// Marks of a bank scale on the arc of radius `arc`.
GTic BankTic(int scale, double arc, double from, double to, double step, double length) {
    return GTic{.scale = scale,
                .start = from,
                .stop = to,
                .delta = step,
                .floatOffsetDeg = from,
                .inner = arc,
                .outer = arc + length,
                .width = 0.13};
}

// A needle of `scale`, a picture when `image` is given, else a bar.
GNeedle MakeNeedle(int scale, double base, double length, double width, const char* image = "",
                   bool on = true, int32_t colour = kWhite) {
    return GNeedle{.on = on,
                   .colour = colour,
                   .length = length,
                   .width = width,
                   .base = base,
                   .scale = scale,
                   .image = image};
}

// A picture of the gauge, centred at (x, y).
GIcon MakeIcon(const char* image, double x, double y, double width, double height, bool on = true,
               int32_t colour = kWhite) {
    return GIcon{.on = on,
                 .colour = colour,
                 .width = width,
                 .height = height,
                 .x = x,
                 .y = y,
                 .image = image};
}

// The bank pointer under the bank arc and the slip indicator under it.
void BankPointers(GlassGauge& g, int pointerId, int slipId, int pointerScale, int slipScale,
                  double arc, double slipDrop, double slipWidth) {
    g.needle[pointerId] = MakeNeedle(pointerScale, arc - 0.95, 0.9, 1.0, "pointer.png");
    g.needle[slipId] = MakeNeedle(slipScale, arc - slipDrop, 0.5, slipWidth, "slip.png");
}

// The speed tape's marks every 10 kt and its labels every `labelDelta`; returns the marks.
GTic SpeedTape(GlassGauge& g, int marksId, int labelsId, int scale, double stop, double inner,
               double outer, double labelDelta, double labelRadius) {
    GTic marks;
    marks.scale = scale;
    marks.start = 0;
    marks.stop = stop;
    marks.delta = 10;
    marks.inner = inner;
    marks.outer = outer;
    marks.width = 0.11;
    g.tic[marksId] = marks;
    GTic labels = marks;
    labels.opacity = 0;
    labels.delta = labelDelta;
    labels.label = true;
    labels.labelRadius = labelRadius;
    labels.font = 1;
    g.tic[labelsId] = labels;
    return marks;
}

// The digits 0 to 9 of a readout drum of radius `radius`, and no marks across them.
GTic DigitDrum(int scale, double radius, int font) {
    return GTic{.scale = scale,
                .opacity = 0,
                .start = 0,
                .stop = 9,
                .delta = 1,
                .font = font,
                .width = 0,
                .label = true,
                .labelRadius = radius / L::kLinScale,
                .normal = 2};
}

// The altitude readout's hundreds drum and its tens drum, in steps of 20 ft.
void AltDigits(GlassGauge& g, int hundredsId, int tensId, int hundredsScale, int tensScale,
               double hundredsR, double tensR) {
    g.tic[hundredsId] = DigitDrum(hundredsScale, hundredsR, 2);
    GTic tens = DigitDrum(tensScale, tensR, 1);
    tens.stop = 8;
    tens.delta = 2;
    tens.labels = {"00", "20", "40", "60", "80"};
    g.tic[tensId] = tens;
}

// A ring of the altitude drum (4000 ft a turn, 100 ft a value).
GTic AltRing(int scale, double start, double stop, double delta) {
    return GTic{.scale = scale,
                .start = start,
                .stop = stop,
                .delta = delta,
                .floatOffsetDeg = 270,
                .labelRadius = 20,
                .normal = 2};
}

// The hundreds of the altitude tape's labels every 200 ft, a turn of the drum; `zero` is the
// thousand's own.
std::vector<std::string> AltHundredsLabels(const char* zero) {
    std::vector<std::string> out;
    for (int j = 0; j < 20; ++j) {
        const int h = (j % 5) * 200;
        out.push_back(h == 0 ? zero : std::to_string(h));
    }
    return out;
}

// A picture bug riding on tic ring `tic` of `scale`.
GBug MakeBug(int scale, int tic, const char* image, int32_t colour, double base, double length,
             double width, bool on = false) {
    return GBug{.on = on,
                .colour = colour,
                .width = width,
                .base = base,
                .length = length,
                .scale = scale,
                .tic = tic,
                .image = image};
}

// The selected-altitude style bug beside the altitude drum.
GBug AltBug(int scale, int tic, const char* image, int32_t colour, bool on) {
    return GBug{.on = on,
                .colour = colour,
                .width = 1.3,
                .base = -1.15,
                .length = 0.8,
                .scale = scale,
                .tic = tic,
                .normal = 2,
                .image = image};
}

// The glideslope diamond on a scale turning about a pivot `far` off the display.
GNeedle GsDiamond(int scale, int32_t colour, double far) {
    return MakeNeedle(scale, far - 0.55, 1.1, 1.5, "diamondv.png", false, colour);
}

// A course deviation bar, turned with the rose and swung across the course about a drum of
// radius 20 + the scale's origin `originY`: the bar's quad ends centred on the aircraft.
GBug DeviationBar(int scale, int tic, int32_t colour, double originY, double length, bool on) {
    return GBug{.on = on,
                .colour = colour,
                .width = 0.32,
                .base = originY + length / 2,
                .length = length,
                .scale = scale,
                .tic = tic,
                .normal = 3};
}

// Marks of a compass rose of radius `r`, `length` long, every `step` degrees up to `stop`.
GTic RoseMarks(int scale, double r, double step, double stop, double length, double width) {
    return GTic{.scale = scale,
                .start = 0,
                .stop = stop,
                .delta = step,
                .inner = r - length,
                .outer = r,
                .width = width};
}

// The rose's numbers every 30 degrees, on the ring of its tens.
GTic RoseNumbers(const GTic& tens, double labelRadius, int font, std::vector<std::string> labels) {
    GTic t = tens;
    t.opacity = 0;
    t.delta = 30;
    t.stop = 330;
    t.label = true;
    t.labelRotated = true;
    t.labelRadius = labelRadius;
    t.font = font;
    t.labels = std::move(labels);
    return t;
}

// --- the Boeing-style PFD -------------------------------------------------------------------

namespace P = L::pfd;
namespace pe = E::pfd;

// Scales of the Boeing PFD.
enum PfdScale {
    kAttDrum,
    kAttFlat,
    kSpeed,
    kAltDrum,
    kAltFeet,
    kVsi,
    kRose,
    kDriftScale,
    kFdRoll,
    kFdPitch,
    kLoc,
    kGs,
    kSpeedOnes,
    kAltHundredsDrum,
    kAltTensDrum,
    kIconPass,
    kSpeedBack,
    kPfdScales
};
static_assert(kPfdScales == kSamplePfdScales);

// The speed tape's angle for a speed, degrees.
double SpeedDeg(double kt) {
    return kt * P::kSpdUnitsPerKt / P::kSpdRadius * 180 / kPi;
}
// The speed tape ring's radius at a distance x left of its centre line (x in gauge units).
double SpeedRadius(double x) {
    const double cx = P::kSpdX + P::kSpdRadius;
    return cx - x;
}

// The Boeing PFD's attitude centre, and the drums and pivots its scales and rings share.
struct PfdGeometry {
    double ax = P::kAttX, ay = P::kAttY;
    double persp = L::DrumPerspective();
    // Director bars and deviation pointers turn about pivots far off the display, so that
    // within it they move straight.
    double far = 100;
    // The readout drums show one digit in their box and roll the next one in.
    // A drum shows 16 degrees either side of its front: one digit whole in its box, never a
    // neighbour beyond the box's edges. Its digits stand 36 degrees apart, flat on the drum, so
    // the edge of a neighbour's face reaches nearer the eye than the drum's own surface there:
    // on a drum of 2.9 units the 9 under a resting 0 showed through the box's lower edge.
    double onesR = 3.6, digitFront = 16, tensR = 1.25, tensFront = 90;
};

// The Boeing PFD's sections, in the order the definition is written.
void PfdScales(GlassGauge& g, const PfdGeometry& at);
void PfdAttitude(GlassGauge& g, const PfdGeometry& at);
void PfdSpeedTape(GlassGauge& g, const PfdGeometry& at);
void PfdAltitudeTape(GlassGauge& g, const PfdGeometry& at);
void PfdVerticalSpeedAndHeading(GlassGauge& g);
void PfdIcons(GlassGauge& g, const PfdGeometry& at);
void PfdCaptions(GlassGauge& g, const PfdGeometry& at);

GlassGauge BoeingPfd(const cockpit::Gauge3D& row) {
    GlassGauge g;
    g.meta = MetaOf(row);
    g.meta.iconDrawOrder = 1;
    g.meta.captionDrawOrder = 2;
    g.meta.maskDrawOrder = 0;
    g.annulars = pe::kAnnulars + kSamplePfdExtraAnnulars;  // and the faces of tapes and rose
    g.bugs = pe::kBugs;
    g.captions = pe::kCaptions;
    g.icons = pe::kIcons;
    g.needles = pe::kNeedles;
    g.tics = pe::kTics;
    g.scales = kPfdScales;
    g.back.picture = "back.png";
    g.back.picScale = L::PictureScale();
    g.back.mask = "mask.png";
    g.back.maskScale = L::PictureScale();

    const PfdGeometry at;
    PfdScales(g, at);
    // Fonts: 0 the mode and label texts, 1 the tape numbers, 2 the readout digits, 3 the
    // altitude tape's thousands, 4 the selected values and the AFDS status.
    g.fonts = {GFont{6.2, true}, GFont{6.4, true}, GFont{10.5, true}, GFont{8.2, true},
               GFont{8.0, true}};

    PfdAttitude(g, at);
    PfdSpeedTape(g, at);
    PfdAltitudeTape(g, at);
    PfdVerticalSpeedAndHeading(g);
    PfdIcons(g, at);
    PfdCaptions(g, at);
    return g;
}

void PfdScales(GlassGauge& g, const PfdGeometry& at) {
    const double ax = at.ax, ay = at.ay, persp = at.persp, far = at.far;
    const double onesR = at.onesR, digitFront = at.digitFront, tensR = at.tensR,
                 tensFront = at.tensFront;
    g.scale[kAttDrum] = Drum(ax, ay / persp, 0, 360, 0, 0);
    g.scale[kAttFlat] = Flat(ax, ay, 0, 360, 0, 360, 0, 1);
    g.scale[kSpeed] = Flat(P::kSpdX + P::kSpdRadius, ay, 0, 1000, 270, SpeedDeg(1000));
    g.scale[kAltDrum] = Drum(P::kAltX / persp, ay / persp, 0, 40, 0, 0);
    g.scale[kAltFeet] = Drum(P::kAltX / persp, ay / persp, 0, 4000, 270, 0);
    g.scale[kVsi] = Flat(P::kVsiPivotX, ay, 0, 360 / P::kVsiDegPerUnit, 270, 360);
    g.scale[kVsi].relSize = P::kVsiRelSize;
    g.scale[kVsi].originX = Origin(P::kVsiPivotX, P::kVsiRelSize);
    g.scale[kVsi].originY = Origin(ay, P::kVsiRelSize);
    g.scale[kSpeedBack] = Drum(P::kSpdX / persp, ay / persp, 0, 360, 0, 0);
    // The rose is drawn under the mask, which shows it through its window; its face is on the
    // back picture, and the attitude sphere never reaches down to it.
    g.scale[kRose] = Flat(P::kRoseX, P::kRoseY, 0, 360, 0, 360, 0);
    g.scale[kDriftScale] = Flat(P::kRoseX, P::kRoseY, 0, 360, 0, 360, 1, 1);
    g.scale[kFdRoll] = Flat(ax, ay + far, 0, 360 * 22 / (5.5 / far * 180 / kPi), 180, 360);
    g.scale[kFdPitch] = Flat(ax - far, ay, 0, 360 * 22 / (5.5 / far * 180 / kPi), 90, 360);
    g.scale[kLoc] =
        Flat(ax, ay + far, 0, 360 * 127 / (4.6 / (far + P::kLocBelow) * 180 / kPi), -180, 360, 0, 1);
    g.scale[kGs] = Flat(ax - far, ay, 0, 360 * 119 / (4.6 / (far + 7.3) * 180 / kPi), 90, 360);
    const double onesP = L::DrumPerspective(onesR), tensP = L::DrumPerspective(tensR);
    g.scale[kSpeedOnes] = Drum(-12.3 / onesP, ay / onesP, 0, 10, 270, 2, digitFront, onesR);
    g.scale[kAltHundredsDrum] =
        Drum((P::kAltX - 0.1) / onesP, ay / onesP, 0, 10, 270, 2, digitFront, onesR);
    g.scale[kAltTensDrum] =
        Drum((P::kAltX + 1.25) / tensP, ay / tensP, 0, 10, 270, 2, tensFront, tensR);
    g.scale[kIconPass] = Flat(0, 0, 0, 360, 0, 360, 1);
}

void PfdAttitude(GlassGauge& g, const PfdGeometry& at) {
    const double persp = at.persp, far = at.far;
    // Seventy degrees either side of the horizon: never down to the heading rose.
    Sphere(g, kAttDrum, pe::kSky, pe::kGround, kSky, kGround, 12.5, 70);
    // The tapes' grey backgrounds, on drums in front of the attitude sphere.
    g.annular[pe::kAnnulars] = TapeBack(kSpeedBack, (P::kSpdRight - P::kSpdLeft + 0.2) / persp,
                                        ((P::kSpdLeft + P::kSpdRight) / 2 - P::kSpdX) / persp, 1);
    g.annular[pe::kAnnulars + 1] =
        TapeBack(kAltDrum, (P::kAltRight - P::kAltLeft + 0.2) / persp,
                 ((P::kAltLeft + P::kAltRight) / 2 - P::kAltX) / persp, 9.0);
    // The rose's face, over the sphere and under the rose's marks and numbers.
    {
        GAnnular face;
        face.colour = kRoseFace;
        face.scale = kRose;
        face.inner = 0;
        face.outer = P::kRose;
        face.floatOffsetDeg = -P::kRoseHalfDeg - 1;
        face.start = 0;
        face.stop = 2 * P::kRoseHalfDeg + 2;
        g.annular[pe::kAnnulars + 2] = face;
    }
    PitchLadder(g, kAttDrum, 2.7, 3.75, 1.3, pe::kPitchLadderLast, pe::kPitchLadderExtra, 8.8,
                0.13);
    // Bank scale (fixed): 10, 20, 30, 45 and 60 degrees.
    g.tic[12] = BankTic(kAttFlat, P::kBankArc, -20, 20, 10, 0.45);
    g.tic[13] = BankTic(kAttFlat, P::kBankArc, -60, 60, 30, 0.85);
    g.tic[14] = BankTic(kAttFlat, P::kBankArc, -45, 45, 90, 0.45);
    BankPointers(g, pe::kBankPointer, pe::kSlip, kAttFlat, kAttFlat, P::kBankArc, 1.55, 1.25);
    // Flight director and deviation pointers.
    {
        g.needle[pe::kFdBank] = MakeNeedle(kFdRoll, far - 5.3, 10.6, 0.28, "", false, kMagenta);
        g.needle[pe::kFdPitch] = MakeNeedle(kFdPitch, far - 5.3, 10.6, 0.28, "", false, kMagenta);
        g.needle[pe::kLocaliser] =
            MakeNeedle(kLoc, far + P::kLocBelow - 0.55, 1.1, 1.5, "diamond.png", false, kMagenta);
        g.needle[pe::kGlideslope] =
            MakeNeedle(kGs, far + 7.3 - 0.75, 1.5, 1.1, "diamondv.png", false, kMagenta);
    }
}

void PfdSpeedTape(GlassGauge& g, const PfdGeometry& at) {
    const double onesR = at.onesR;
    {
        const GTic marks =
            SpeedTape(g, pe::kSpeedTape0, pe::kSpeedTape1, kSpeed, 600, SpeedRadius(-11.2),
                      SpeedRadius(-11.9), 20, SpeedRadius(-14.1));
        // Barber poles: red stripes with black between, at the tape's right edge.
        GTic red = marks;
        red.colour = kRed;
        red.stop = 148;
        red.delta = 4;
        red.width = 2 * P::kSpdUnitsPerKt;
        red.inner = SpeedRadius(-11.2);
        red.outer = SpeedRadius(-11.75);
        GTic black = red;
        black.colour = kBlack;
        black.floatOffsetDeg = SpeedDeg(2);
        g.tic[pe::kStallBand0] = red;
        g.tic[pe::kStallBand1] = black;
        g.tic[pe::kBarberPole] = red;
        g.tic[pe::kBarberPoleHigh] = black;
    }
    // The readout's ones on their drum.
    g.tic[pe::kSpeedOnes] = DigitDrum(kSpeedOnes, onesR, 2);
    // Speed bugs.
    {
        g.bug[pe::kSelectedSpeed] = MakeBug(kSpeed, pe::kSpeedTape0, "speedbug.png", kMagenta,
                                            SpeedRadius(-10.85), 0.75, 1.3, true);
        auto vbug = [&](const char* image) {
            return MakeBug(kSpeed, pe::kSpeedTape0, image, kWhite, SpeedRadius(-8.45), 2.75, 1.1);
        };
        g.bug[pe::kV1] = vbug("v1.png");
        g.bug[pe::kVR] = vbug("vr.png");
        g.bug[pe::kApproach6] = vbug("ref.png");
        g.bug[pe::kVgd] = vbug("v2.png");
        g.bug[pe::kFlaps0] = vbug("fup.png");
        g.bug[pe::kFlaps1] = vbug("f1.png");
        g.bug[pe::kFlaps2] = vbug("f2.png");
        g.bug[pe::kFlaps5] = vbug("f5.png");
        g.bug[pe::kFlaps10] = vbug("f10.png");
        g.bug[pe::kFlaps15] = vbug("f15.png");
    }
}

void PfdAltitudeTape(GlassGauge& g, const PfdGeometry& at) {
    const double onesR = at.onesR, tensR = at.tensR;
    // A drum of 4000 ft a turn: labels every 200 ft, the thousands relabelled every 2000 ft.
    // A label reads as a pilot reads it: the thousands, larger, and then the three digits of
    // the hundreds beside them, each whole ("10" "400"), clear of the marks on the tape's left.
    // The two centre on the drum's depth: a label's digits advance 0.117 of a unit a point,
    // 0.13 of a unit wider than their glyphs.
    auto altRing = [&](double start, double stop, double delta) {
        return AltRing(kAltDrum, start, stop, delta);
    };
    const double digit = 0.117, gap = 0.12;
    const double thousandsWide = 2 * digit * g.fonts[3].size - 0.13;
    const double hundredsWide = 3 * digit * g.fonts[1].size - 0.13;
    const double labelLeft = P::kAltX - 1.52;  // right of the marks
    const double thousandsAt = (labelLeft + thousandsWide / 2 - P::kAltX) / L::DrumPerspective();
    const double hundredsAt =
        (labelLeft + thousandsWide + gap + hundredsWide / 2 - P::kAltX) / L::DrumPerspective();
    {
        GTic hundreds = altRing(0, 39, 1);
        hundreds.inner = 0;
        hundreds.outer = 0.5;
        hundreds.offset = -2.3;
        hundreds.width = 0.1;
        g.tic[pe::kAltTapeMarks] = hundreds;
        GTic high = altRing(0, 38, 2);
        high.inner = 0;
        high.outer = 0.95;
        high.offset = -2.05;
        high.width = 0.12;
        high.label = true;
        high.font = 1;
        high.labelOffset = hundredsAt;
        high.labels = AltHundredsLabels("000");
        g.tic[pe::kAltTapeHigh] = high;
        // Below 1000 ft: label j stands for 200 j ft, or for 200 j - 4000 ft from j 10 on.
        GTic low = high;
        low.labels.clear();
        std::vector<std::string> lowThousands;
        for (int j = 0; j < 20; ++j) {
            const int a = j < 10 ? 200 * j : 200 * j - 4000;
            const int h = std::abs(a) % 1000;
            low.labels.push_back(h == 0 ? "000" : std::to_string(h));
            const int t = a / 1000;
            lowThousands.push_back(a < 0 ? (t == 0 ? "-" : std::to_string(t))
                                         : (t == 0 ? "" : std::to_string(t)));
        }
        low.on = false;
        g.tic[pe::kAltTapeLow] = low;
        // The thousands' ring shows its labels only: no marks under them.
        GTic thousands = altRing(0, 38, 2);
        thousands.opacity = 0;
        thousands.width = 0;
        thousands.label = true;
        thousands.font = 3;
        thousands.labelOffset = thousandsAt;
        thousands.floatOffsetDeg = -90;
        for (int j = 0; j < 20; ++j) thousands.labels.push_back("0" + std::to_string(j / 5));
        g.tic[pe::kAltTapeBandLabels] = thousands;
        GTic lowLabels = thousands;
        lowLabels.labels = lowThousands;
        lowLabels.floatOffsetDeg = 270;
        lowLabels.on = false;
        g.tic[pe::kAltTapeLowLabels] = lowLabels;
        // The static ring the altitude bugs ride on.
        GTic fixed = Anchor(kAltFeet);
        fixed.on = true;
        g.tic[pe::kSetAtLoad] = fixed;
        // The runway elevation: an amber band from the runway down.
        GTic runway = altRing(0, 6, 0.25);
        runway.colour = kAmber;
        runway.floatOffsetDeg = 270 - 6 * 9;
        runway.inner = 0;
        runway.outer = 0.6;
        runway.offset = -2.15;
        runway.width = 0.12;
        runway.on = false;
        g.tic[pe::kRunwayElevation] = runway;
    }
    AltDigits(g, pe::kAltHundreds, pe::kAltTens, kAltHundredsDrum, kAltTensDrum, onesR, tensR);
    // Altitude bugs on the drum.
    {
        // Left of the tape's edge, beside the readout box: from 10,000 ft the box's two-digit
        // thousands reach the edge, and a bug on it at the selected altitude covered the first.
        auto altBug = [&](const char* image, int32_t colour, bool on) {
            GBug bug = AltBug(kAltFeet, pe::kSetAtLoad, image, colour, on);
            bug.base = -1.8;
            bug.length = 0.65;
            return bug;
        };
        g.bug[pe::kSelectedAltitude] = altBug("altbug.png", kMagenta, true);
        g.bug[pe::kTargetAltitude] = altBug("mins.png", kGreen, false);
        GBug low = altBug("rwylow.png", kAmber, false);
        low.width = 0.5;
        low.base = -0.3;
        low.length = 2.6;
        g.bug[pe::kRunwayLow] = low;
        GBug high = low;
        high.image = "rwyhigh.png";
        high.colour = kWhite;
        g.bug[pe::kRunwayHigh] = high;
    }
}

void PfdVerticalSpeedAndHeading(GlassGauge& g) {
    // Vertical speed.
    {
        g.needle[pe::kVerticalSpeed] =
            MakeNeedle(kVsi, 3.2 / P::kVsiRelSize, 5, 0.2 / P::kVsiRelSize);
    }

    // Heading.
    {
        g.tic[pe::kCompass0] = RoseMarks(kRose, P::kRose, 5, 355, 0.55, 0.1);
        GTic tens = RoseMarks(kRose, P::kRose, 10, 350, 0.95, 0.1);
        tens.label = true;
        tens.labelRotated = true;
        tens.labelRadius = P::kRose - 2.0;
        tens.font = 1;
        // Numbers every 30 degrees: the arc's window holds three of them apart.
        tens.labels.clear();
        for (int ten = 0; ten < 36; ++ten)
            tens.labels.push_back(ten % 3 == 0 ? std::to_string(ten) : std::string());
        g.tic[pe::kCompass1] = tens;
        g.bug[pe::kSelectedHeading] =
            MakeBug(kRose, pe::kCompass0, "hdgbug.png", kMagenta, P::kRose - 0.05, 0.75, 1.5, true);
        g.needle[pe::kDrift] = MakeNeedle(kDriftScale, P::kRose - 4.6, 4.5, 0.1);
    }
}

// The aircraft symbol, marker beacon, bank zero mark and NO V SPD; and the rings that give the
// needles' scales their ranges.
void PfdIcons(GlassGauge& g, const PfdGeometry& at) {
    const double ax = at.ax, ay = at.ay;
    {
        g.icon[0] = MakeIcon("aircraft.png", ax, ay, 9.6, 1.8);
        g.icon[pe::kMarker] = MakeIcon("OM.png", 6.7, 7.8, 2.3, 2.3, false);
        g.icon[2] = MakeIcon("zero.png", ax, ay + P::kBankArc + 0.42, 1.1, 0.85);
        // NO V SPD under the speed tape, clear of its numbers.
        g.icon[pe::kAircraftSymbol] =
            MakeIcon("novspd.png", P::kSpdX - 0.35, P::kTapeBottom - 0.65, 4.0, 1.0);
    }

    // A scale gets its zero angle and ranges from the tic rings built on it: the scales of the
    // needles alone get one ring each that is never shown.
    {
        const int anchors[][2] = {{15, kVsi},     {16, kDriftScale}, {27, kFdRoll},
                                  {28, kFdPitch}, {29, kLoc},        {30, kGs}};
        for (const auto& [t, sc] : anchors) g.tic[t] = Anchor(sc);
    }
}

void PfdCaptions(GlassGauge& g, const PfdGeometry& at) {
    const double ay = at.ay;
    auto cap = [&](int id, std::string text, double x, double y, int font, int32_t colour,
                   std::string align = "C", double xRight = 0) {
        Cap(g, id, std::move(text), x, y, font, colour, std::move(align), xRight);
    };
    // Flight-mode annunciations: three columns of active modes (green) over the armed ones.
    const double fmaTop = 16.25, fmaArmed = 14.7;
    cap(pe::kFmaThrust, "", -7.4, fmaTop, 0, kGreen);
    cap(pe::kFmaRoll, "", 0, fmaTop, 0, kGreen);
    cap(pe::kFmaPitch, "", 7.4, fmaTop, 0, kGreen);
    cap(pe::kFmaCwsRoll, "", -7.4, fmaArmed, 0, kAmber);
    cap(pe::kFmaRollArmed, "", 0, fmaArmed, 0, kWhite);
    cap(pe::kFmaPitchArmed, "", 7.4, fmaArmed, 0, kWhite);
    cap(pe::kFmaCwsPitch, "", -7.4, 13.3, 0, kAmber);
    cap(pe::kFmaAutopilot, "", 0, 12.35, 4, kGreen);
    // Selected speed and altitude over their tapes.
    cap(pe::kSpeedSelected, "250", P::kSpdX, 12.1, 4, kMagenta);
    cap(pe::kAltSelectedThousands, "10", 0, 12.1, 4, kMagenta, "R", P::kAltX + 0.3);
    cap(pe::kAltSelectedRest, "000", P::kAltX + 0.2, 12.0, 1, kMagenta, "L");
    // Readouts: the tens of the speed, the thousands of the altitude.
    cap(pe::kSpeedTens, "00", 0, ay, 2, kWhite, "R", -12.85);
    cap(pe::kAltThousands, "0", 0, ay, 2, kWhite, "R", P::kAltX - 0.55);
    cap(pe::kGroundSpeedOrMach, "0", P::kSpdX, -10.55, 1, kWhite);
    cap(pe::kBaro, "1013", P::kAltX, -9.6, 1, kGreen);
    cap(pe::kBaroLabel, "BARO", P::kAltX, -11.0, 0, kGreen);
    cap(pe::kVsReadout, "0", P::kVsiLeft + 1.05, 10.15, 0, kWhite);
    // ILS source, DME and course above the upper left of the attitude, clear of the pitch
    // ladder's numbers.
    cap(pe::kNavIdent, "", -8.3, 12.2, 0, kWhite, "L");
    cap(pe::kNavDme, "", -8.3, 11.15, 0, kWhite, "L");
    cap(pe::kCourseText, "", -8.3, 10.1, 0, kWhite, "L");
    // Radio height, under the attitude's lower right corner, clear of the pitch ladder and
    // below the localiser scale's pointer.
    cap(pe::kRadioLabel, "", 5.6, -9.0, 0, kWhite);
    cap(pe::kRadioHeight, "", 5.6, -10.25, 4, kWhite);
    // Selected heading and the heading reference.
    cap(pe::kHeadingSelected, "000", -7.2, -11.55, 1, kMagenta);
    cap(pe::kHeadingH, "H", -5.45, -11.6, 0, kMagenta);
    cap(pe::kHeadingMag, "MAG", 6.4, -11.6, 0, kGreen);
    // The heading and altitude texts repeat what rose and drums show: kept, not shown.
    GCaption hidden;
    hidden.on = false;
    g.caption[pe::kHeadingText] = hidden;
    g.caption[pe::kAltitudeText] = hidden;
}

// --- the navigation display --------------------------------------------------------------

namespace ne = E::nd;

enum NdScale { kMap, kOver, kDrift, kDeviation, kNdGs, kWindScale, kNdTextPass, kNdScales };
static_assert(kNdScales == kSampleNdScales);

GlassGauge Nd(const cockpit::Gauge3D& row) {
    GlassGauge g;
    g.meta = MetaOf(row);
    g.meta.linScale = 1;
    g.meta.hasMap = true;
    g.meta.labelOffsetX = 1.7;
    g.meta.labelOffsetY = -1.1;
    g.meta.iconDrawOrder = 1;
    g.meta.maskDrawOrder = 1;
    g.meta.captionDrawOrder = 2;
    g.captions = ne::kCaptions;
    g.needles = ne::kNeedles;
    g.bugs = ne::kBugs;
    g.icons = ne::kIcons;
    g.tics = ne::kTics + kSampleNdExtraTics;
    g.scales = kNdScales;
    g.annulars = 1;
    g.back.mask = "mask.png";
    g.back.maskScale = L::PictureScale();
    g.fonts = {GFont{5.4, true}, GFont{6.2, true}, GFont{7.6, true}};

    const std::string type = row.dispType, mode = row.mode;
    const bool plan = mode == "PLAN", expanded = type == "EXP", centred = type == "CENT";
    const L::nd::Geometry geo = L::nd::Of(type);
    const double cy = geo.centreY, R = geo.rose;

    g.scale[kMap] = Flat(0, cy, 0, 360, 0, 360, 0);
    g.scale[kOver] = Flat(0, cy, 0, 360, 0, 360, 1);
    g.scale[kDrift] = Flat(0, cy, 0, 360, 0, 360, 1, 1);
    // The deviation bar swings on a drum in front of the map: placed for the perspective.
    g.scale[kDeviation] = Flat(0, cy / L::DrumPerspective(20 + Origin(cy)), 0, 360, 0, 360, 1);
    const double gsY = expanded ? -3.0 : 0.0, gsX = expanded ? 15.3 : 14.2, far = 100;
    g.scale[kNdGs] = Flat(gsX - far, gsY, 0, 360 * 119 / (4.6 / far * 180 / kPi), 90, 360, 1);
    g.scale[kWindScale] = Flat(-16.0, 12.6, 0, 360, 0, 360, 1);
    g.scale[kNdTextPass] = Flat(0, 0, 0, 360, 0, 360, 2);

    // The compass rose (fixed north up in plan mode): marks every 5 and 10 degrees, numbers
    // every 30.
    {
        GTic fives = RoseMarks(kMap, R, 5, 355, 0.55, 0.11);
        const GTic tens = RoseMarks(kMap, R, 10, 350, 1.05, 0.13);
        GTic numbers = RoseNumbers(tens, R - 2.3, 2, Numbers(0, 33, 3));
        if (plan) {
            numbers.delta = 90;
            numbers.stop = 270;
            numbers.labelRotated = false;
            numbers.labels = {"N", "E", "S", "W"};
            fives.on = false;
        }
        g.tic[ne::kRose0] = fives;
        g.tic[ne::kRose1] = tens;
        g.tic[ne::kRose2] = numbers;
        g.tic[ne::kTics] = Anchor(kNdGs);
        g.tic[ne::kTics + 1] = Anchor(kDeviation);
    }

    // The aircraft, the track line, the heading bug, the wind arrow.
    {
        g.needle[ne::kAircraft] = MakeNeedle(kOver, -1.25, 2.5, 1.7, "aircraft.png", !plan);
        g.needle[ne::kDrift] = MakeNeedle(kDrift, 1.6, R - 1.6, 0.11, "", !plan);
        g.needle[ne::kWindArrow] = MakeNeedle(kWindScale, -0.95, 1.9, 0.6, "wind.png");
        g.bug[ne::kHeadingBug] =
            MakeBug(kOver, ne::kRose0, "hdgbug.png", kMagenta, R - 0.05, 0.8, 1.7, !plan);
    }
    // Radio pointers of the centred map and VOR modes: VOR 2 (a double pointer) and ADF.
    if (centred) {
        auto pointer = [&](const char* image, int32_t colour, double base, double length) {
            return MakeBug(kOver, ne::kRose0, image, colour, base, length, 1.2);
        };
        g.bug[ne::kVor2Head] = pointer("vor2head.png", kWhite, R - 4.6, 4.3);
        g.bug[ne::kVor2Tail] = pointer("vor2tail.png", kWhite, R - 3.9, 3.6);
        g.bug[ne::kAdfHead] = pointer("adfhead.png", kCyan, R - 4.6, 4.3);
        g.bug[ne::kAdfTail] = pointer("adftail.png", kCyan, R - 3.9, 3.6);
    }
    // The course of NAV 1 (VOR and approach modes): pointer, dots, tail and deviation bar.
    if (mode == "VOR" || mode == "APP") {
        const int32_t course = mode == "APP" ? kMagenta : kWhite;
        auto bug = [&](const char* image, int32_t colour, double base, double length,
                       double width) {
            return MakeBug(kOver, ne::kRose0, image, colour, base, length, width);
        };
        const double span = expanded ? 9.0 : R - 1.2;
        g.bug[ne::kCourse] = bug("course.png", course, span - 3.2, 3.2, 1.3);
        g.bug[ne::kCourseLine] = bug("dots.png", kWhite, -0.5, 1.0, 9.6);
        g.bug[ne::kCourseTail] = bug("tail.png", course, span - 3.2, 3.2, 0.4);
        g.bug[ne::kDeviationBar] =
            DeviationBar(kDeviation, ne::kRose0, kMagenta, g.scale[kDeviation].originY,
                         expanded ? 7.0 : 8.0, false);
        if (centred && mode == "VOR")
            g.bug[ne::kToFromArrow] = bug("tofrom.png", kWhite, 3.4, 1.6, 1.5);
    }
    if (mode == "APP") g.needle[ne::kGlideslope] = GsDiamond(kNdGs, kMagenta, far);
    // The aircraft on the plan map.
    g.icon[ne::kPlanAircraft] = MakeIcon("aircraft.png", 0, 0, 1.7, 2.5, plan);

    // Texts.
    auto cap = [&](int id, std::string text, double x, double y, int font, int32_t colour,
                   std::string align = "L", double xRight = 0) {
        Cap(g, id, std::move(text), x, y, font, colour, std::move(align), xRight);
    };
    const double top = 16.35, row2 = 14.85, row3 = 13.35;
    cap(0, "GS", -17.45, top, 1, kWhite);
    cap(ne::kGroundSpeed, "000", -15.5, top, 2, kWhite);
    cap(2, "TAS", -11.7, top, 1, kWhite);
    cap(ne::kTrueAirspeed, "000", -9.2, top, 2, kWhite);
    cap(ne::kWind, "000\xB0/00", -17.45, row2, 1, kWhite);
    cap(ne::kHdgLabel, "HDG", 0, top, 1, kGreen, "R", -2.45);
    cap(ne::kHeading, "000", 0, top, 2, kWhite, "C");
    cap(ne::kMagLabel, "MAG", 2.45, top, 1, kGreen);
    cap(ne::kCorner0, "", 0, top, 2, expanded || plan ? kMagenta : kWhite, "R", 17.45);
    cap(ne::kCorner0 + 1, "", 0, row2, 1, kWhite, "R", 15.4);
    cap(ne::kCorner0 + 2, "", 15.55, row2, 1, kWhite);
    cap(ne::kCorner0 + 3, "", 0, row3, 1, kWhite, "R", 15.4);
    cap(ne::kCorner0 + 4, "", 15.55, row3, 1, kWhite);
    cap(ne::kAirportOverlay, "", -17.45, 3.6, 1, kCyan);
    cap(ne::kWaypointOverlay, "", -17.45, 2.2, 1, kCyan);
    cap(ne::kStationOverlay, "", -17.45, 0.8, 1, kCyan);
    const double b1 = -13.7, b2 = -15.1, b3 = -16.5;
    cap(ne::kSelector1, "", -17.45, b1, 1, kGreen);
    cap(ne::kSelector1 + 1, "", -17.45, b2, 1, kGreen);
    cap(ne::kSelector1 + 2, "", -17.45, b3, 1, kWhite);
    cap(ne::kSelector1 + 3, "", -14.6, b3, 1, kWhite);
    cap(ne::kSelector2, "", 0, b1, 1, kGreen, "R", 17.45);
    cap(ne::kSelector2 + 1, "", 0, b2, 1, kGreen, "R", 17.45);
    cap(ne::kSelector2 + 2, "", 0, b3, 1, kWhite, "R", 14.35);
    cap(ne::kSelector2 + 3, "", 0, b3, 1, kWhite, "R", 17.45);
    // Half the range on the inner ring; in plan mode the range on the outer one too.
    const double half = R / 2, a = (expanded ? 52 : 45) * kPi / 180;
    cap(ne::kHalfRange1, "20", -half * std::sin(a), cy + half * std::cos(a) + 0.9, 1, kWhite, "C");
    cap(ne::kHalfRange2, "20", half * std::sin(a), cy + half * std::cos(a) + 0.9, 1, kWhite, "C");
    if (plan) {
        cap(ne::kPlanRange1, "40", -R * std::sin(a) - 0.5, R * std::cos(a) + 1.0, 1, kWhite, "C");
        cap(ne::kPlanRange2, "40", R * std::sin(a) + 0.5, -R * std::cos(a) - 1.0, 1, kWhite, "C");
    }
    if (mode == "VOR" && expanded) cap(ne::kToFrom, "", 3.3, cy + 1.6, 1, kWhite);
    return g;
}

// --- the Cessna-style PFD ------------------------------------------------------------------

namespace ce = E::cessna;

enum CessnaScale {
    cAttDrum,
    cAttFlat,
    cRoll,
    cSpeed,
    cAltDrum,
    cAltFeet,
    cVsi,
    cHsi,
    cGs,
    cSpeedOnes,
    cAltHundreds,
    cAltTens,
    cSpeedBack,
    cCessnaScales
};

GlassGauge CessnaPfd(const cockpit::Gauge3D& row) {
    namespace C = L::cessna;
    GlassGauge g;
    g.meta = MetaOf(row);
    g.meta.iconDrawOrder = 1;
    g.meta.captionDrawOrder = 2;
    g.annulars = ce::kAnnulars + 2;
    g.bugs = ce::kBugs;
    g.captions = ce::kCaptions + 2;  // and the fixed "TAS" and "OAT"
    g.icons = ce::kIcons;
    g.needles = ce::kNeedles;
    g.tics = ce::kTics;
    g.scales = cCessnaScales;
    g.back.mask = "mask.png";
    g.back.maskScale = L::PictureScale();
    g.fonts = {GFont{6.0, true}, GFont{6.4, true}, GFont{10.0, true}, GFont{7.4, true},
               GFont{7.6, true}};

    const double ay = C::kAttY, persp = L::DrumPerspective();
    g.scale[cAttDrum] = Drum(0, ay / persp, 0, 360, 0, 0);
    g.scale[cAttFlat] = Flat(0, ay, 0, 360, 0, 360);
    g.scale[cRoll] = Flat(0, ay, 0, 360, 0, 360, 0, 1);
    g.scale[cSpeed] = Flat(C::kSpdX + C::kSpdRadius, ay, 0, 1000, 270,
                           1000 * C::kSpdUnitsPerKt / C::kSpdRadius * 180 / kPi);
    g.scale[cAltDrum] = Drum(C::kAltX / persp, ay / persp, 0, 40, 0, 0);
    g.scale[cAltFeet] = Drum(C::kAltX / persp, ay / persp, 0, 4000, 270, 0);
    g.scale[cVsi] = Flat(C::kVsiPivotX, ay, 0, 360 * 2000 / 35.0, 270, 360);
    g.scale[cHsi] = Flat(0, C::kHsiY, 0, 360, 0, 360, 1);
    const double far = 100;
    g.scale[cGs] = Flat(10.2 - far, ay, 0, 360 * 119 / (4.0 / far * 180 / kPi), 90, 360);
    const double onesR = 2.9, tensR = 1.25;
    const double onesP = L::DrumPerspective(onesR), tensP = L::DrumPerspective(tensR);
    g.scale[cSpeedOnes] = Drum((C::kSpdRight - 1.05) / onesP, ay / onesP, 0, 10, 270, 2, 28, onesR);
    g.scale[cAltHundreds] =
        Drum((C::kAltLeft + 2.55) / onesP, ay / onesP, 0, 10, 270, 2, 28, onesR);
    g.scale[cAltTens] = Drum((C::kAltLeft + 3.85) / tensP, ay / tensP, 0, 10, 270, 2, 90, tensR);
    g.scale[cSpeedBack] = Drum(C::kSpdX / persp, ay / persp, 0, 360, 0, 0);

    // Attitude: sphere, ladder, roll scale (turning with the horizon), pointers.
    Sphere(g, cAttDrum, ce::kSky, ce::kGround, bgr(20, 120, 230), bgr(128, 84, 36), 14, 72);
    {
        GAnnular arc;
        arc.colour = kWhite;
        arc.scale = cRoll;
        arc.inner = C::kRollArc;
        arc.outer = C::kRollArc + 0.13;
        arc.start = 300;
        arc.stop = 420;
        g.annular[ce::kBankArc] = arc;
    }
    g.annular[ce::kAnnulars] =
        TapeBack(cSpeedBack, (C::kSpdRight - C::kSpdLeft + 0.2) / persp, 0, 1);
    g.annular[ce::kAnnulars + 1] =
        TapeBack(cAltDrum, (C::kAltRight - C::kAltLeft + 0.2) / persp,
                 ((C::kAltLeft + C::kAltRight) / 2 - C::kAltX) / persp, 9.0);
    PitchLadder(g, cAttDrum, 2.4, 3.4, 1.1, ce::kPitchLadderLast, ce::kPitchLadderExtra, 10.6,
                0.12);
    g.tic[ce::kBankScale0] = BankTic(cRoll, C::kRollArc, -60, 60, 30, 0.85);
    g.tic[ce::kBankScale1] = BankTic(cRoll, C::kRollArc, -20, 20, 10, 0.45);
    g.tic[ce::kBankScale2] = BankTic(cRoll, C::kRollArc, -45, 45, 90, 0.45);
    g.tic[ce::kBankScaleInverse] = Anchor(cAttFlat);
    BankPointers(g, ce::kBankPointer, ce::kSlip, cRoll, cAttFlat, C::kRollArc, 1.65, 1.3);
    // Speed tape and readout.
    {
        const double cx = C::kSpdX + C::kSpdRadius;
        SpeedTape(g, ce::kSpeedTape0, ce::kSpeedTape1, cSpeed, 400, cx - C::kSpdRight,
                  cx - (C::kSpdRight - 0.7), 10, cx - (C::kSpdX - 0.1));
        g.tic[ce::kSpeedOnes] = DigitDrum(cSpeedOnes, onesR, 2);
    }
    // Altitude tape: a drum of 4000 ft a turn, marks every 100 ft, hundreds every 200 ft.
    {
        auto altRing = [&](double start, double stop, double delta) {
            return AltRing(cAltDrum, start, stop, delta);
        };
        GTic marks = altRing(0, 39, 1);
        marks.outer = 0.5;
        marks.offset = (C::kAltRight - 0.3 - C::kAltX) / persp;
        marks.width = 0.1;
        g.tic[ce::kAltTapeMarks] = marks;
        GTic high = altRing(0, 38, 2);
        high.outer = 0.95;
        high.offset = (C::kAltRight - 0.5 - C::kAltX) / persp;
        high.width = 0.12;
        high.label = true;
        high.font = 1;
        high.labelOffset = -3.3;
        high.labels = AltHundredsLabels("00");
        g.tic[ce::kAltTapeHigh] = high;
        GTic low = high;
        low.on = false;
        g.tic[ce::kAltTapeLow] = low;
        // The thousands come with the readout; the band labels are kept unshown.
        GTic band = altRing(0, 39, 1);
        band.opacity = 0;
        band.floatOffsetDeg = -90;
        for (int j = 0; j < 40; ++j) band.labels.push_back(std::to_string(j / 10));
        g.tic[ce::kAltTapeBandLabels] = band;
        GTic lowBand = band;
        lowBand.on = false;
        g.tic[ce::kAltTapeLowLabels] = lowBand;
        AltDigits(g, ce::kAltHundreds, ce::kAltTens, cAltHundreds, cAltTens, onesR, tensR);
        g.bug[ce::kSelectedAltitude] = AltBug(cAltFeet, 28, "altbug.png", kCyan, false);
        g.tic[28] = Anchor(cAltFeet);
    }
    // Vertical speed and the glideslope.
    {
        g.needle[ce::kVerticalSpeed] =
            MakeNeedle(cVsi, C::kVsiPivotX - 17.8, 17.8 - C::kVsiLeft, 0.22);
        g.tic[29] = Anchor(cVsi);
        g.needle[ce::kGlideslope] = GsDiamond(cGs, kGreen, far);
        g.tic[30] = Anchor(cGs);
        g.needle[ce::kGlideslopeScale] =
            MakeNeedle(cGs, far - 0.45, 0.9, 9.6, "gsscale.png", false);
    }
    // The HSI: rose, heading bug, course pointer, deviation bar and dots, bearing pointer.
    {
        const double R = C::kHsi;
        g.tic[ce::kCompass0] = RoseMarks(cHsi, R, 5, 355, 0.45, 0.1);
        const GTic tens = RoseMarks(cHsi, R, 10, 350, 0.85, 0.12);
        g.tic[ce::kCompass1] = tens;
        g.tic[ce::kCompass2] = RoseNumbers(
            tens, R - 1.8, 1, {"N", "3", "6", "E", "12", "15", "S", "21", "24", "W", "30", "33"});
        auto bug = [&](int id, const char* image, int32_t colour, double base, double length,
                       double width) {
            g.bug[id] = MakeBug(cHsi, ce::kCompass0, image, colour, base, length, width, true);
        };
        bug(ce::kHeadingBug, "hdgbug.png", kCyan, R - 0.05, 0.7, 1.5);
        bug(ce::kCourse, "course.png", kGreen, R - 3.9, 3.2, 1.3);
        bug(ce::kCourseTail, "tail.png", kGreen, R - 3.9, 3.2, 0.4);
        bug(ce::kDeviationScale, "dots.png", kWhite, -4.0, 8.0, 1.0);
        bug(ce::kToFrom, "tofrom.png", kGreen, 1.3, 1.2, 1.2);
        bug(ce::kBearingHead, "adfhead.png", kCyan, R - 4.4, 4.1, 1.1);
        bug(ce::kBearingTail, "adftail.png", kCyan, R - 3.7, 3.4, 1.1);
        const GBug bar =
            DeviationBar(cHsi, ce::kCompass0, kGreen, g.scale[cHsi].originY, 5.0, true);
        g.bug[ce::kDeviationBar] = bar;
        GBug bearingBar = bar;
        bearingBar.on = false;
        g.bug[ce::kBearingBar] = bearingBar;
    }
    // Icons: aircraft symbol, marker lamp, glideslope flag.
    {
        g.icon[0] = MakeIcon("aircraft.png", 0, ay, 9.0, 1.9);
        g.icon[ce::kMarkerLamp] =
            MakeIcon("lamp.png", -8.8, ay + 7.3, 1.6, 1.6, false, bgr(255, 255, 0));
        g.icon[ce::kGlideslopeFlag] = MakeIcon("gflag.png", 10.2, ay + 5.6, 1.0, 1.0, false);
    }
    // Texts.
    Cap(g, ce::kTrueAirspeed, "0", -14.0, -15.0, 1, kWhite, "L");
    Cap(g, ce::kCaptions, "TAS", -16.9, -15.0, 0, kWhite, "L");
    Cap(g, ce::kAltSelectedThousands, "0", 0, C::kTapeTop + 1.2, 4, kCyan, "R", 13.5);
    Cap(g, ce::kAltSelectedRest, "0", 13.75, C::kTapeTop + 1.1, 1, kCyan, "L");
    Cap(g, ce::kSpeedTens, "00", 0, ay, 2, kWhite, "R", C::kSpdRight - 1.55);
    Cap(g, ce::kAltThousands, "0", 0, ay, 2, kWhite, "R", C::kAltLeft + 2.0);
    Cap(g, ce::kHeading, "000", 0, C::kHsiY + C::kHsi + 1.25, 1, kWhite);
    Cap(g, ce::kHeadingBugText, "000", -7.2, C::kHsiY + C::kHsi + 0.7, 1, kCyan);
    Cap(g, 7, "HDG", -10.2, C::kHsiY + C::kHsi + 0.7, 0, kWhite);
    Cap(g, ce::kCourseText, "000", 9.6, C::kHsiY + C::kHsi + 0.7, 1, kGreen);
    Cap(g, 3, "CRS", 6.8, C::kHsiY + C::kHsi + 0.7, 0, kWhite);
    Cap(g, ce::kOat, "0", -14.0, -16.5, 1, kWhite, "L");
    Cap(g, ce::kCaptions + 1, "OAT", -16.9, -16.5, 0, kWhite, "L");
    return g;
}

// --- the CDU screen ------------------------------------------------------------------------

// The screen in the page model's caption layout, showing the MENU page until the FMS draws its
// own. Fourteen rows from the title down to the scratchpad: caption 0 the title and 1 the page
// number on row 0; line n's labels on row 2n - 1 and its values on row 2n, left 2n + 2 and
// 2n + 3, centre 2n + 14 and 2n + 15, right 2n + 26 and 2n + 27; the scratchpad 2 and SAVED 3
// on row 13. The pages write the text, fonts, colours and X; the rows stay as set here.
GlassGauge Cdu(const cockpit::Gauge3D& row) {
    GlassGauge g;
    g.meta = MetaOf(row);
    g.meta.fieldOfView = 45;
    g.meta.linScale = 1;
    g.captions = E::cdu::kCaptions;
    g.scales = 1;
    g.fonts = {GFont{12, true, "Courier New"}, GFont{8.5, true, "Courier New"}};
    auto rowY = [](int r) { return 17.0 - r * 35.0 / 13.0; };
    Cap(g, E::cdu::kTitle, "MENU", 0, rowY(0), 0, kWhite);
    Cap(g, E::cdu::kPageNumber, "", 19.5, rowY(0), 1, kWhite, "R", 19.5);
    Cap(g, E::cdu::kScratchpad, "", -19.5, rowY(13), 0, kWhite, "L");
    Cap(g, E::cdu::kSaved, "", 19.5, rowY(13), 1, kWhite, "R", 19.5);
    for (int i = 4; i < E::cdu::kCaptions; ++i) {
        // 4..15 left, 16..27 centre, 28..39 right; even numbers the labels.
        const int column = (i - 4) / 12;
        const int line = ((i - 4) % 12) / 2 + 1;
        const bool label = (i % 2) == 0;
        const double y = rowY(label ? 2 * line - 1 : 2 * line);
        const int font = label ? 1 : 0;
        const char* text = !label && column == 0 && line == 1   ? "<FMC"
                           : !label && column == 0 && line == 2 ? "<ACARS"
                                                                : "";
        if (column == 0)
            Cap(g, i, text, -19.5, y, font, kWhite, "L");
        else if (column == 1)
            Cap(g, i, "", 0, y, font, kWhite, "C");
        else
            Cap(g, i, "", 19.5, y, font, kWhite, "R", 19.5);
    }
    return g;
}

}  // namespace

std::vector<GlassFile> GlassPanelFiles() {
    // Panel 2 of the sample cockpit: a Cessna-style cockpit of one primary flight display.
    cockpit::Gauge3D pfd;
    pfd.control = pfd.file = "PFD";
    pfd.gaugeName = "Primary Flight Display";
    pfd.place = {0, 0, 400, 400};
    pfd.look = cockpit::Look::Pfd;
    pfd.family = pfd.codeBase = "Cessna";
    Ini ini;
    ini.section("General");
    ini.key("Name", "Cessna glass");
    ini.key("XRes", 1024);
    ini.key("YRes", 768);
    ini.key("Engines", 1);
    ini.section("Gauges");
    // The loader sets up a custom gauge or label from number 2 on whatever its key holds, from
    // files this panel's gauges folder has not: the panel lists number 1 of them only.
    for (const cockpit::PanelKey& k : cockpit::PanelKeys())
        if (k.key != "Custom2" && k.key != "CustomLbl2") ini.key(k.key, k.key == "PFD" ? 1 : 0);
    ini.section("Panel");
    for (const char* key : {"PanelNColor", "PanelColor", "FrameColor", "GaugeColor"})
        ini.key(key, std::string(key) == "PanelNColor"  ? 9
                     : std::string(key) == "PanelColor" ? 5
                     : std::string(key) == "FrameColor" ? 4
                                                        : 3);
    for (const char* key : {"DefaultFonts", "FrameBitmap", "FrameOn", "ShowBorder", "BlackCockpit",
                            "CommonBackColours", "CommonFrameColours", "CommonMaskColours"})
        ini.key(key, 0);
    return {{"Cockpits/Generic/panel2.ini", ini.text()},
            {"Cockpits/Generic/gauges2/PFD.ini", CessnaPfd(pfd).Text()}};
}

std::string GlassGaugeText(const cockpit::Gauge3D& row) {
    switch (row.look) {
        case cockpit::Look::Pfd:
            return row.family == "Cessna" ? CessnaPfd(row).Text() : BoeingPfd(row).Text();
        case cockpit::Look::Nd:
            return Nd(row).Text();
        case cockpit::Look::Cdu:
            return Cdu(row).Text();
        default:
            break;
    }
    return {};
}

}  // namespace gaugeart
