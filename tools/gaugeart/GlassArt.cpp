// The pictures of the glass gauges: the PFD's mask and back picture with its tape windows,
// readout boxes and scales, its symbols, pointers and bugs, the marker beacons, the ND's masks
// and symbols, and the map symbols of the glass family.
#include <cmath>
#include <functional>

#include "tools/gaugeart/GlassGauges.h"
#include "tools/gaugeart/GlassLayout.h"

namespace gaugeart {

namespace {

namespace L = glasslayout;
namespace P = glasslayout::pfd;

const Rgba kWhite = rgb(255, 255, 255);
const Rgba kBlack = rgb(0, 0, 0);
const Rgba kMagenta = rgb(255, 64, 255);
const Rgba kGreen = rgb(40, 255, 40);
const Rgba kCyan = rgb(0, 230, 255);
const Rgba kAmber = rgb(255, 176, 0);
const Rgba kTape = rgb(84, 88, 98);
// Both the back picture and the masks are filled with this colour, so a mask's opaque part has the
// same shade as the back.
const Rgba kFace = rgb(6, 8, 12);
const Rgba kLine = rgb(150, 155, 165);

// A square of half side h about the origin, used as the area `fill` covers; the test passed along
// with it then decides which samples in it are painted.
Box All(double h) {
    return {-h, -h, h, h};
}

// A straight stroke from a to b, `width` wide.
void Stroke(Canvas& c, Point a, Point b, double width, Rgba colour) {
    // The length is needed to scale the perpendicular below; the two ends are cut square at a and
    // b, with nothing added beyond them.
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // Two equal points have no direction and would divide by zero below, so such a stroke draws
    // nothing, not even a dot.
    if (len <= 0) return;
    // (nx, ny) is the perpendicular, half the width long, and the corners lie at plus and minus it
    // from both ends. From (0, 0) to (4, 0) with width 2 it is (0, 1), giving corners (0, 1), (4,
    // 1), (4, -1) and (0, -1).
    const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    c.polygon(
        {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
        colour);
}

// Draws a closed line centred on the given path, so half the width falls outside it; a picture
// that outlines a shape near its edge has to inset the points by at least that much or the line is
// cut off.
void Outline(Canvas& c, const std::vector<Point>& pts, double width, Rgba colour) {
    // The modulo joins the last point back to the first; callers list each corner once and don't
    // repeat the start.
    for (size_t i = 0; i < pts.size(); ++i)
        Stroke(c, pts[i], pts[(i + 1) % pts.size()], width, colour);
    // The strokes end square, which leaves a wedge open on the outer side of each corner; a disc
    // as wide as the line fills it and rounds the corner.
    for (const Point& p : pts) c.disc(p.x, p.y, width / 2, colour);
}

void Rect(Canvas& c, double x0, double y0, double x1, double y1, Rgba colour) {
    c.polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, colour);
}

// A rounded rectangle as a polygon.
std::vector<Point> Rounded(double x0, double y0, double x1, double y1, double r) {
    // The radius must not exceed half the shorter side, or the corner centres pass each other and
    // the outline crosses itself.
    std::vector<Point> pts;
    // Corner centres in the order top right, top left, bottom left, bottom right, so that corner k
    // owns the quarter turn that starts at 90 x k degrees.
    const double cx[4] = {x1 - r, x0 + r, x0 + r, x1 - r};
    const double cy[4] = {y1 - r, y1 - r, y0 + r, y0 + r};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 6; ++i) {
            // Seven points in 15-degree steps per corner, 28 in total. For the top right corner
            // they run from (x1, y1 - r) at 0 degrees to (x1 - r, y1) at 90; the straight sides
            // arise where one corner's last point meets the next one's first.
            const double a = (90 * k + 15 * i) * 3.14159265358979 / 180;
            pts.push_back({cx[k] + r * std::cos(a), cy[k] + r * std::sin(a)});
        }
    return pts;
}

// A picture in gauge units: the back and mask pictures cover the whole gauge.
Canvas Whole(int px = 1024) {
    // The canvas spans plus and minus L::Half() both ways, so the layout's coordinates are used in
    // it without conversion, whatever the pixel count.
    return Canvas(px, px, L::Half(), L::Half());
}

// Images of bugs and needles at nine o'clock of their scale (the speed tape's): the quad's own
// x runs up the screen and its y to the left. Draw in screen terms through these.
struct NineOClock {
    // Holds the picture in the quad's own axes; anything drawn on it directly skips the turn that
    // Poly and Text apply. The constructor gives the longer side px + 8 pixels and the other its
    // share: 1.3 by 0.75 at 128 makes 136 by 81.
    Canvas c;
    // The canvas of a quad `across` wide (screen height) and `along` long (screen width).
    NineOClock(double across, double along, int px = 128)
        : c(static_cast<int>(px * across / std::max(across, along)) + 8,
            static_cast<int>(px * along / std::max(across, along)) + 8, across / 2, along / 2) {}
    // Screen offsets from the quad's centre (x right, y up) to the quad's own.
    static Point Local(Point s) { return {s.y, -s.x}; }
    // Takes the points by value because it turns them in place. A corner at the screen's right,
    // (0.37, 0.62), becomes (0.62, -0.37) in the quad.
    void Poly(std::vector<Point> pts, Rgba colour) {
        for (Point& p : pts) p = Local(p);
        c.polygon(pts, colour);
    }
    // The position goes through Local like a polygon's corner, but the letters need a turn of
    // their own: screen right is the quad's negative y, hence the 90 degrees that make the text
    // read level on the screen.
    void Text(TextRenderer& font, const std::string& text, Point s, double cap, Rgba colour) {
        const Point l = Local(s);
        font.draw(c, text, l.x, l.y, cap, 90, colour);
    }
};

// --- the Boeing PFD ------------------------------------------------------------------------

// A rounded rectangle as the masks ask it, sample by sample: what lies clear of its outline
// (outside its box, or inside the cross its straight sides span) is answered without the
// polygon, which gives the same answer there; only the samples near the outline walk it.
struct RoundedWindow {
    // The corners and the radius must stay declared before `pts`, whose initialiser reads them:
    // members are initialised in the order of declaration.
    double x0, y0, x1, y1, r;
    std::vector<Point> pts = Rounded(x0, y0, x1, y1, r);
    bool Inside(double x, double y) const {
        // Keeps the shortcuts a hair away from the outline, so that rounding in them can't decide
        // a sample on the edge differently from the polygon.
        constexpr double kClear = 1e-6;
        if (x < x0 - kClear || x > x1 + kClear || y < y0 - kClear || y > y1 + kClear) return false;
        // `across` and `up` say that the sample is within the box in x and in y; each of the two
        // bands below then needs a narrower range in the other direction, shortened by r to keep
        // off the corners.
        const bool across = x > x0 + kClear && x < x1 - kClear;
        const bool up = y > y0 + kClear && y < y1 - kClear;
        // With the window -11.2 to 11.2 by -5.2 to 14.4 and r = 1, the sample (0, 0) is answered
        // here because y is between -4.2 and 13.4. The sample (11.1, 14.3) is in neither band and
        // goes on to the polygon.
        if (across && y > y0 + r + kClear && y < y1 - r - kClear) return true;
        if (up && x > x0 + r + kClear && x < x1 - r - kClear) return true;
        return insidePolygon(pts, x, y);
    }
};

// The window is static because a mask asks this for a great many samples; its outline is built on
// the first call and kept.
bool InAttitude(double x, double y) {
    static const RoundedWindow window{P::kWinLeft, P::kWinBottom, P::kWinRight, P::kWinTop, 1.4};
    return window.Inside(x, y);
}
// The comparisons are strict, so a sample exactly on the tape's edge counts as mask. The frame is
// stroked along the same four edges and covers the border.
bool InSpeedTape(double x, double y) {
    return x > P::kSpdLeft && x < P::kSpdRight && y > P::kTapeBottom && y < P::kTapeTop;
}
bool InAltTape(double x, double y) {
    return x > P::kAltLeft && x < P::kAltRight && y > P::kTapeBottom && y < P::kTapeTop;
}
// The rose's window: the top of its circle, kRoseHalfDeg either side, clear of the gauge's
// lower edge; the mask hides the rest of the rose.
bool InRose(double x, double y) {
    // Offsets from the rose's centre. Passing dx before dy to atan2 below measures the angle from
    // twelve o'clock, positive clockwise, and fabs makes the limit hold alike on both sides.
    const double dx = x - P::kRoseX, dy = y - P::kRoseY;
    // Squares are compared to save a root. The circle is taken 0.03 smaller than the rose, so the
    // mask overlaps the rose's rim slightly.
    return dx * dx + dy * dy < (P::kRose - 0.03) * (P::kRose - 0.03) && y < -12.6 &&
           y > P::kRoseBottom && std::fabs(std::atan2(dx, dy)) < P::kRoseHalfDeg * 3.14159265358979 / 180;
}

// The VSI needle's angle for a vertical speed, as the display cycle works it out.
double VsiDeg(double fpm) {
    // The root is taken of the size and the sign put back afterwards, as sqrt has no value for a
    // descent; at zero the sign is 0 and so is the result.
    const double s = fpm > 0 ? 1 : fpm < 0 ? -1 : 0;
    // The square root spreads the low rates: 500 ft/min gives 4.02 units, 1000 gives 5.69 and 1500
    // gives 6.97.
    double v = 0.18 * s * std::sqrt(std::fabs(fpm));
    // The limit of 7 units is reached at about 1512 ft/min, so the 1500 mark still has its own
    // place and faster rates share one angle.
    if (std::fabs(v) > 7) v = 7 * s;
    return v * P::kVsiDegPerUnit;
}

// The readout box of a tape: black with a white frame and a pointer towards the tape's index.
std::vector<Point> ReadoutBox(double x0, double x1, double y, bool pointRight) {
    // h is half the box's height and n half the base of its pointer. The tip lies 0.55 beyond the
    // side it leaves, outside x0 to x1: a box ending at -11.6 that points right reaches -11.05.
    const double h = P::kBoxHalfHeight, n = 0.55;
    if (pointRight)
        return {{x0, y - h}, {x1, y - h}, {x1, y - n}, {x1 + 0.55, y},
                {x1, y + n}, {x1, y + h}, {x0, y + h}};
    return {{x0, y - h}, {x1, y - h},    {x1, y + h}, {x0, y + h},
            {x0, y + n}, {x0 - 0.55, y}, {x0, y - n}};
}

// A single flat colour has no edges to keep sharp, so the picture loses nothing by having half the
// pixels per side of the masks.
Canvas PfdBack() {
    Canvas c = Whole(512);
    c.fill(
        All(L::Half()), [](double, double) { return true; }, kFace);
    return c;
}

// Builds the mask from back to front: first the face with its windows left out, then frames,
// readout boxes and scales over it. Later shapes cover earlier ones, so the order of the steps
// matters.
Canvas PfdMask(TextRenderer& bold) {
    Canvas c = Whole();
    const double ay = P::kAttY;
    // Samples inside one of the four windows are left unpainted, and what the gauge draws behind
    // the mask shows there.
    c.fill(
        All(L::Half()),
        [](double x, double y) {
            return !InAttitude(x, y) && !InSpeedTape(x, y) && !InAltTape(x, y) && !InRose(x, y);
        },
        kFace);
    // Frames of the tapes.
    Outline(c,
            {{P::kSpdLeft, P::kTapeBottom},
             {P::kSpdRight, P::kTapeBottom},
             {P::kSpdRight, P::kTapeTop},
             {P::kSpdLeft, P::kTapeTop}},
            0.08, kLine);
    Outline(c,
            {{P::kAltLeft, P::kTapeBottom},
             {P::kAltRight, P::kTapeBottom},
             {P::kAltRight, P::kTapeTop},
             {P::kAltLeft, P::kTapeTop}},
            0.08, kLine);
    // Readout boxes.
    for (const auto& box :
         {ReadoutBox(-16.5, -11.6, ay, true), ReadoutBox(P::kAltLeft + 0.05, P::kAltRight + 0.2, ay, false)}) {
        // The box lies across a tape window left open above, and its black closes that part again
        // so the passing tape doesn't run behind the digits. The frame comes after the fill, which
        // would otherwise cover its inner half.
        c.polygon(box, kBlack);
        Outline(c, box, 0.14, kWhite);
    }
    // The altitude readout's tens show in a taller window.
    {
        // The window is 1.4 wide and 4.2 tall, centred on the same height as the readout box, and
        // is painted over it so that its black covers the parts of the box's frame inside it.
        const double x0 = P::kAltX + 0.55, x1 = P::kAltX + 1.95;
        const std::vector<Point> tens = {{x0, ay - 2.1}, {x1, ay - 2.1}, {x1, ay + 2.1}, {x0, ay + 2.1}};
        c.polygon(tens, kBlack);
        Outline(c, tens, 0.14, kWhite);
        // Wipes the middle of the window's left side, 0.07 either way being the exact width of its
        // frame, so that the tens run on from the digits to their left with no line between; above
        // and below 1.28 the frame stays.
        Rect(c, x0 - 0.07, ay - 1.28, x0 + 0.07, ay + 1.28, kBlack);
    }
    // The heading pointer over the rose.
    const double top = P::kRoseY + P::kRose;
    // Points down, its tip 0.1 inside the rose's circle. It has to be drawn after the face, as
    // part of it lies where the rose's window is open.
    c.polygon({{-0.55, top + 0.85}, {0.55, top + 0.85}, {0, top - 0.1}}, kWhite);
    // Flight-mode annunciator columns.
    for (double x : {-3.7, 3.7}) Rect(c, x - 0.04, 13.9, x + 0.04, 17.3, kLine);
    // Vertical speed scale: marks where the needle's tip stands at 0, 500, 1000 and 1500
    // ft/min either way.
    {
        // The scale is laid out about the needle's own pivot and with the length to its tip, so
        // that the marks fall where the tip passes.
        const double px = P::kVsiPivotX, r = P::kVsiTip;
        c.fill(
            All(L::Half()),
            [&](double x, double y) {
                // Distance from the needle's pivot, not from the centre of the dial. The strip
                // starts 0.15 nearer the pivot than the tip and is then cut by straight limits
                // left, right, above and below.
                const double d = std::sqrt((x - px) * (x - px) + (y - ay) * (y - ay));
                return x > P::kVsiLeft - 0.2 && x < 17.9 && d > r - 0.15 && std::fabs(y - ay) < 8.0;
            },
            rgb(40, 44, 52));
        // The marks take their angles from VsiDeg and so crowd together with speed: the step from
        // 0 to 500 is 4.02 units, from 500 to 1000 it is 1.67 and from 1000 to 1500 it is 1.28.
        for (int fpm : {-1500, -1000, -500, 0, 500, 1000, 1500}) {
            const double a = VsiDeg(fpm) * 3.14159265358979 / 180;
            // Zero has the longest mark, 0.9, the thousands 0.7 and the five hundreds 0.45.
            const double len = fpm == 0 ? 0.9 : (std::abs(fpm) == 1000 ? 0.7 : 0.45);
            // The cosine is subtracted because the needle points left from its pivot; the sine is
            // added so that a climb stands above the centre line. The mark runs from the tip's
            // circle inwards to r - len.
            const Point p0{px - r * std::cos(a), ay + r * std::sin(a)};
            const Point p1{px - (r - len) * std::cos(a), ay + (r - len) * std::sin(a)};
            Stroke(c, p0, p1, 0.14, kWhite);
            if (std::abs(fpm) == 1000)
                bold.draw(c, "1", px - (r - 1.25) * std::cos(a), ay + (r - 1.25) * std::sin(a),
                          0.55, 0, kWhite);
        }
    }
    // Deviation scales: the localiser's at the bottom of the attitude, the glideslope's at
    // its right; dots at one and two dots either side.
    for (int i : {-2, -1, 1, 2}) {
        // The list skips 0, so the middle stays free of a dot; the outer dots lie 4.6 from the
        // centre.
        c.ring(P::kAttX + i * 2.3, ay - P::kLocBelow, 0.28, 0.4, kWhite);
        c.ring(P::kAttX + 7.3, ay + i * 2.3, 0.28, 0.4, kWhite);
    }
    Rect(c, -0.06, ay - P::kLocBelow - 0.6, 0.06, ay - P::kLocBelow + 0.6, kWhite);
    return c;
}

Canvas AircraftSymbol() {
    Canvas c(512, 96, 4.8, 0.9);
    const Rgba edge = kWhite;
    // Draws the two wing bars and the centre square with every side moved outwards by g. The
    // factor s mirrors the right-hand bar to the left.
    auto bars = [&](double g, Rgba colour) {
        for (int s : {-1, 1}) {
            c.polygon({{s * (4.7 + g), 0.32 + g},
                       {s * (1.7 - g), 0.32 + g},
                       {s * (1.7 - g), -0.78 - g},
                       {s * (2.15 + g), -0.78 - g},
                       {s * (2.15 + g), -0.2 - g},
                       {s * (4.7 + g), -0.2 - g}},
                      colour);
        }
        Rect(c, -0.32 - g, -0.32 - g, 0.32 + g, 0.32 + g, colour);
    };
    // The white shape grown by 0.1 goes first and the black one at true size over it, which leaves
    // a white rim 0.1 wide; in the other order the black would vanish. The grown bars end at 4.8,
    // exactly the canvas's half width.
    bars(0.1, edge);
    bars(0, kBlack);
    return c;
}

// `up` puts the apex at the top by way of the sign a; with false the base is at the top. The
// points keep 0.08 from the edge, enough for the outline's half width of 0.06.
Canvas Triangle(bool up, Rgba colour, double w, double h, bool outline) {
    // The pixel height follows the ratio of the sides to keep pixels square: 1.0 by 0.9 gives 96
    // by 86.
    Canvas c(96, static_cast<int>(96 * h / w), w / 2, h / 2);
    const double a = up ? 1 : -1;
    std::vector<Point> tri = {{-w / 2 + 0.08, -a * (h / 2 - 0.08)},
                              {w / 2 - 0.08, -a * (h / 2 - 0.08)},
                              {0, a * (h / 2 - 0.08)}};
    if (outline)
        Outline(c, tri, 0.12, colour);
    else
        c.polygon(tri, colour);
    return c;
}

// The path is inset by 0.07 to hold half of the 0.12 line. The upper corners come in by 0.3, so at
// a width of 1.25 the base reaches 0.555 either side and the top 0.325.
Canvas Trapezoid(double w, double h) {
    Canvas c(96, static_cast<int>(96 * h / w), w / 2, h / 2);
    Outline(c,
            {{-w / 2 + 0.07, -h / 2 + 0.07},
             {w / 2 - 0.07, -h / 2 + 0.07},
             {w / 2 - 0.3, h / 2 - 0.07},
             {-w / 2 + 0.3, h / 2 - 0.07}},
            0.12, kWhite);
    return c;
}

// The corners sit on the middle of each side, 0.05 in from it; swapping w and h gives the upright
// or the lying form.
Canvas Diamond(double w, double h) {
    Canvas c(96, static_cast<int>(96 * h / w), w / 2, h / 2);
    c.polygon({{0, h / 2 - 0.05}, {w / 2 - 0.05, 0}, {0, -h / 2 + 0.05}, {-w / 2 + 0.05, 0}},
              kWhite);
    return c;
}

Canvas Marker(TextRenderer& bold, const std::string& text, Rgba colour) {
    Canvas c(128, 128, 1.15, 1.15);
    // The black disc goes first as the ground for the ring, which covers its outer 0.15, and for
    // the letters; its radius of 1.1 leaves 0.05 clear to the picture's edge.
    c.disc(0, 0, 1.1, kBlack);
    c.ring(0, 0, 0.95, 1.1, colour);
    bold.draw(c, text, 0, 0, 0.62, 0, colour);
    return c;
}

// Uses 64 pixels per unit, so 4.0 by 1.0 makes 256 by 64. The letters are half the label's height;
// their width isn't checked against w, so a longer text needs a wider label.
Canvas Label(TextRenderer& bold, const std::string& text, double w, double h, Rgba colour) {
    Canvas c(static_cast<int>(64 * w), static_cast<int>(64 * h), w / 2, h / 2);
    bold.draw(c, text, 0, 0, h * 0.5, 0, colour, 0.02);
    return c;
}

// The selected-speed bug: a notched double bar sticking out of the tape's right edge.
Canvas SpeedBug() {
    // 1.3 is the height on the screen and 0.75 the width, so the points below may reach 0.65 in y
    // and 0.375 in x. The notch opens to the right, with its deepest point at (-0.1, 0), level
    // with the bug's value.
    NineOClock b(1.3, 0.75);
    b.Poly({{-0.37, 0.62},
            {0.37, 0.62},
            {0.37, 0.12},
            {0.0, 0.12},
            {-0.1, 0},
            {0.0, -0.12},
            {0.37, -0.12},
            {0.37, -0.62},
            {-0.37, -0.62}},
           kWhite);
    return b.c;
}

// A V-speed bug: a short line from the tape's edge and its name.
Canvas SpeedMark(TextRenderer& bold, const std::string& name, Rgba colour) {
    // The quad is 2.75 wide on the screen, so the line begins at its very left edge, -1.375, and
    // ends at -0.75. The name is placed at 0.35 to keep clear of it.
    NineOClock b(1.1, 2.75, 256);
    b.Poly({{-1.375, 0.06}, {-0.75, 0.06}, {-0.75, -0.06}, {-1.375, -0.06}}, colour);
    b.Text(bold, name, {0.35, 0}, 0.55, colour);
    return b.c;
}

// The V cut in the upper edge narrows from 0.25 either side to a point in the middle of the quad.
Canvas HeadingBug() {
    Canvas c(128, 64, 0.75, 0.375);
    c.polygon({{-0.7, 0.35},
               {-0.7, -0.3},
               {0.7, -0.3},
               {0.7, 0.35},
               {0.25, 0.35},
               {0, 0.0},
               {-0.25, 0.35}},
              kWhite);
    return c;
}

// The altitude bugs stand on the tape's drum the way the speed bugs lie at nine o'clock.
// The selected-altitude bug: a notched double bar at the tape's left edge.
Canvas AltitudeBug() {
    // Built like the speed bug with the notch open to the right, but shallower: it runs from 0.4
    // in to 0.1 and comes to its point at 0.
    NineOClock b(1.3, 0.8);
    b.Poly({{0.4, 0.62},
            {-0.4, 0.62},
            {-0.4, -0.62},
            {0.4, -0.62},
            {0.4, -0.12},
            {0.1, -0.12},
            {0.0, 0},
            {0.1, 0.12},
            {0.4, 0.12}},
           kWhite);
    return b.c;
}

// The minimums pointer: a triangle pointing at the tape and a line along its edge.
Canvas MinimumsBug() {
    // The triangle's tip at 0.15 is where the line starts, and both lie on y = 0, so the pointer
    // and its line mark the same level.
    NineOClock b(1.3, 0.8);
    b.Poly({{-0.4, 0.5}, {0.15, 0}, {-0.4, -0.5}}, kWhite);
    b.Poly({{0.15, 0.06}, {0.4, 0.06}, {0.4, -0.06}, {0.15, -0.06}}, kWhite);
    return b.c;
}

// A runway level: a bar across the tape.
Canvas RunwayLine(Rgba colour) {
    // Spans the quad's full width of 2.6; the bar is 0.2 high and the quad 0.5, which leaves an
    // empty margin above and below.
    NineOClock b(0.5, 2.6);
    b.Poly({{-1.3, 0.1}, {1.3, 0.1}, {1.3, -0.1}, {-1.3, -0.1}}, colour);
    return b.c;
}

// --- the navigation display ----------------------------------------------------------------

// A dashed circle arc on the mask.
void DashedArc(Canvas& c, double cx, double cy, double r, double fromDeg, double toDeg,
               double dashDeg, Rgba colour) {
    // Dashes and gaps are equally long, hence the step of two. From -70 to 70 with dashes of 3.5
    // degrees it draws 20, the last from 63 to 66.5. A dashDeg of zero would never end the loop.
    for (double a = fromDeg; a < toDeg; a += 2 * dashDeg) {
        // Angles count clockwise from twelve o'clock, so x takes the sine and y the cosine. The
        // last dash is cut at toDeg. Each one is a straight stroke, which passes for an arc while
        // dashDeg is small.
        const double a0 = a * 3.14159265358979 / 180,
                     a1 = std::min(a + dashDeg, toDeg) * 3.14159265358979 / 180;
        Stroke(c, {cx + r * std::sin(a0), cy + r * std::cos(a0)},
               {cx + r * std::sin(a1), cy + r * std::cos(a1)}, 0.12, colour);
    }
}

// `type` selects the geometry and the expanded form, `mode` the plan form and the approach scale;
// the two are tested separately, as the plan entry comes with the type "1".
Canvas NdMask(const std::string& mode, const std::string& type) {
    Canvas c = Whole();
    const L::nd::Geometry geo = L::nd::Of(type);
    const double cy = geo.centreY, R = geo.rose;
    const bool expanded = type == "EXP", plan = mode == "PLAN";
    auto inMap = [&](double x, double y) {
        // Distance from the rose's centre, which may lie off the dial's middle; the three forms
        // below differ in the circle they allow and in the straight limits that cut it.
        const double d = std::sqrt(x * x + (y - cy) * (y - cy));
        // The expanded map ends 2.6 below the rose's centre, and its two lower corners, beyond
        // 10.2 to the side and below -12.6, stay covered.
        if (expanded)
            return d < R + 0.1 && y > cy - 2.6 && !(std::fabs(x) > 10.2 && y < -12.6) && y < 15.6;
        if (plan) return d < R + 0.35;
        // The centred form leaves 3.6 beyond the rose visible and cuts that larger circle with a
        // rectangle.
        return d < R + 3.6 && std::fabs(x) < 16.7 && y > -12.7 && y < 14.7;
    };
    c.fill(
        All(L::Half()), [&](double x, double y) { return !inMap(x, y); }, kFace);
    // The heading box and its pointer on the rose.
    const std::vector<Point> box = {{-1.55, 15.5}, {1.55, 15.5}, {1.55, 17.2}, {-1.55, 17.2}};
    // Plan mode gets neither the heading box nor the pointer. The box is filled before its frame
    // is drawn, and the pointer's tip reaches 1.0 inside the rose.
    if (!plan) {
        c.polygon(box, kBlack);
        Outline(c, box, 0.12, kWhite);
        const double top = cy + R;
        c.polygon({{-0.6, top + 0.15}, {0.6, top + 0.15}, {0, top - 1.0}}, kWhite);
    }
    // Half-range ring; in plan mode the outer ring too.
    if (expanded)
        DashedArc(c, 0, cy, R / 2, -70, 70, 3.5, kWhite);
    else
        DashedArc(c, 0, cy, R / 2, 0, 360, 5, kWhite);
    if (plan) c.ring(0, 0, R - 0.06, R + 0.06, kWhite);
    // The glideslope's scale in the approach modes.
    if (mode == "APP") {
        // The expanded form has its scale further right and 3.0 lower, so its dots stand at -7.6,
        // -5.3, -0.7 and 1.6 with the centre bar at -3.0.
        const double gx = expanded ? 15.3 : 14.2, gy = expanded ? -3.0 : 0.0;
        for (int i : {-2, -1, 1, 2}) c.ring(gx, gy + i * 2.3, 0.26, 0.38, kWhite);
        Rect(c, gx - 0.6, gy - 0.06, gx + 0.6, gy + 0.06, kWhite);
    }
    return c;
}

Canvas NdAircraft() {
    // 128 by 188 pixels keep nearly the ratio of 0.85 to 1.25, so the symbol isn't distorted;
    // change the one pair together with the other.
    Canvas c(128, 188, 0.85, 1.25);
    Outline(c, {{0, 1.1}, {0.72, -1.1}, {-0.72, -1.1}}, 0.16, kWhite);
    return c;
}

Canvas WindArrow() {
    Canvas c(64, 200, 0.3, 0.95);
    // The shaft runs to 0.5, past the head's base at 0.42, so no gap can show between them.
    Stroke(c, {0, -0.9}, {0, 0.5}, 0.12, kWhite);
    c.polygon({{0, 0.92}, {0.26, 0.42}, {-0.26, 0.42}}, kWhite);
    return c;
}

// A bearing pointer: its head (or tail), single or double, pointing outward.
Canvas Pointer(bool head, bool twin, double length) {
    // The quad is 1.2 wide and `length` long, with its centre at the origin. At 4.3 the shaft
    // starts at -2.1, and the head's tip stands at 2.07.
    Canvas c(96, static_cast<int>(96 * length / 1.2), 0.6, length / 2);
    const double h = length / 2;
    const double xs[2] = {-0.22, 0.22};
    // A single pointer has one shaft in the middle; a twin has two, 0.22 either side.
    for (int i = 0; i < (twin ? 2 : 1); ++i) {
        const double x = twin ? xs[i] : 0;
        // With a head the shaft stops at h - 0.9, just past the base of the arrow at h - 1.0, so
        // the hollow head stays open; a tail runs on to 0.05 from the upper end.
        Stroke(c, {x, -h + 0.05}, {x, head ? h - 0.9 : h - 0.05}, 0.13, kWhite);
    }
    // A head gets the hollow arrow. A single tail gets a short crossbar 0.4 from its lower end,
    // and a twin tail is left plain.
    if (head)
        Outline(c, {{0, h - 0.08}, {0.5, h - 1.0}, {-0.5, h - 1.0}}, 0.12, kWhite);
    else if (!twin)
        Stroke(c, {-0.35, -h + 0.4}, {0.35, -h + 0.4}, 0.13, kWhite);
    return c;
}

Canvas CoursePointer() {
    Canvas c(112, 276, 0.65, 1.6);
    // Ends at 0.7, a little past the head's base at 0.65, so that shaft and outline join.
    Stroke(c, {0, -1.55}, {0, 0.7}, 0.16, kWhite);
    Outline(c, {{0, 1.52}, {0.55, 0.65}, {-0.55, 0.65}}, 0.13, kWhite);
    return c;
}

Canvas CourseTail() {
    Canvas c(32, 256, 0.2, 1.6);
    // The same 0.16 width as the course pointer's shaft, so that the two look like one line when
    // shown at the same scale.
    Stroke(c, {0, -1.55}, {0, 1.55}, 0.16, kWhite);
    return c;
}

Canvas DeviationDots() {
    Canvas c(512, 64, 4.8, 0.5);
    // The outermost ring reaches 4.4 + 0.38 = 4.78, just within the canvas's 4.8; a wider spacing
    // needs a wider canvas.
    for (int i : {-2, -1, 1, 2}) c.ring(i * 2.2, 0, 0.26, 0.38, kWhite);
    return c;
}

Canvas ToFromArrow() {
    Canvas c(96, 104, 0.75, 0.8);
    c.polygon({{0, 0.75}, {0.7, -0.7}, {-0.7, -0.7}}, kWhite);
    return c;
}

// Map symbols: white, small in their 4.42-unit square; the map colours them.
Canvas SymbolCanvas() {
    // 128 pixels over 4.42 units is about 29 per unit, so a line of 0.12 comes out some 3.5 pixels
    // wide.
    return Canvas(128, 128, 2.21, 2.21);
}
// Both kinds share the hexagon and the centre dot; `dme` adds the square over them.
Canvas MapVor(bool dme) {
    Canvas c = SymbolCanvas();
    Outline(c, regular(6, 0.62, 30), 0.12, kWhite);
    if (dme) Outline(c, squarePoints(0.8), 0.12, kWhite);
    c.disc(0, 0, 0.1, kWhite);
    return c;
}
Canvas MapDme() {
    Canvas c = SymbolCanvas();
    Outline(c, squarePoints(0.65), 0.12, kWhite);
    c.disc(0, 0, 0.1, kWhite);
    return c;
}
Canvas MapNdb() {
    Canvas c = SymbolCanvas();
    c.disc(0, 0, 0.2, kWhite);
    dottedRings(c, {0.45, 0.7}, 16, 0.06, kWhite);
    return c;
}
Canvas MapFix() {
    Canvas c = SymbolCanvas();
    // The corners' heights, 0.58 and twice -0.32, average to about zero, which keeps the triangle
    // centred on the position it marks.
    Outline(c, {{0, 0.58}, {0.52, -0.32}, {-0.52, -0.32}}, 0.11, kWhite);
    return c;
}
Canvas MapWaypoint() {
    Canvas c = SymbolCanvas();
    std::vector<Point> star;
    // Every second point lies on the outer radius: 0.8 at 0 degrees, 0.22 at 45, 0.8 at 90 and so
    // on, which makes a star of four long points.
    for (int i = 0; i < 8; ++i) star.push_back(polar(i * 45, i % 2 == 0 ? 0.8 : 0.22));
    Outline(c, star, 0.1, kWhite);
    return c;
}
Canvas MapAirport() {
    Canvas c = SymbolCanvas();
    c.ring(0, 0, 0.5, 0.64, kWhite);
    return c;
}
Canvas MapRunway() {
    // A runway symbol is stretched along its length by the map (height) and turned by its
    // heading: two edges and a centreline of the whole height.
    Canvas c = SymbolCanvas();
    // The strokes cover 4.3 of the square's 4.42 units, so a stretched symbol is about as long as
    // its quad.
    for (double x : {-0.28, 0.28}) Stroke(c, {x, -2.15}, {x, 2.15}, 0.09, kWhite);
    return c;
}
Canvas MapProfile() {
    Canvas c = SymbolCanvas();
    c.ring(0, 0, 0.38, 0.52, kWhite);
    return c;
}
Canvas MapAircraft() {
    Canvas c = SymbolCanvas();
    Outline(c, {{0, 0.9}, {0.6, -0.9}, {-0.6, -0.9}}, 0.14, kWhite);
    return c;
}

// Pairs a type of navaid or map object with the file name of its picture, without a folder.
struct SymbolRow {
    const char* navType;
    const char* image;
};
// Spelling variants and related types share pictures, so fifteen rows name ten files. A file named
// here must also be added under MBmp in GlassArtwork, or the table points to a picture that isn't
// produced.
const SymbolRow kGlassSymbols[] = {
    {"VOR", "vor.png"},        {"VOR-DME", "vordme.png"}, {"VORDME", "vordme.png"},
    {"VOR/DME", "vordme.png"}, {"VORTAC", "vordme.png"},  {"DME", "dme.png"},
    {"DME-ILS", "dme.png"},    {"TACAN", "dme.png"},      {"NDB", "ndb.png"},
    {"INT", "fix.png"},        {"WPT", "waypoint.png"},   {"APT", "airport.png"},
    {"RWY", "runway.png"},     {"PRF", "profile.png"},    {"ACFT", "aircraft.png"}};

// --- the Cessna PFD -------------------------------------------------------------------------

namespace C = glasslayout::cessna;

bool CInAttitude(double x, double y) {
    static const RoundedWindow window{-11.2, -5.2, 11.2, 14.4, 1.0};
    return window.Inside(x, y);
}
bool CInSpeedTape(double x, double y) {
    return x > C::kSpdLeft && x < C::kSpdRight && y > C::kTapeBottom && y < C::kTapeTop;
}
bool CInAltTape(double x, double y) {
    return x > C::kAltLeft && x < C::kAltRight && y > C::kTapeBottom && y < C::kTapeTop;
}
// Taken 0.03 inside the HSI's radius; CessnaMask uses this test twice, to spare the disc from the
// face and then to paint it.
bool CInHsi(double x, double y) {
    return std::sqrt(x * x + (y - C::kHsiY) * (y - C::kHsiY)) < C::kHsi - 0.03;
}

Canvas CessnaMask(TextRenderer& bold) {
    Canvas c = Whole();
    const double ay = C::kAttY;
    // Leaves the attitude, the tapes and the HSI's disc unpainted.
    c.fill(
        All(L::Half()),
        [](double x, double y) {
            return !CInAttitude(x, y) && !CInSpeedTape(x, y) && !CInAltTape(x, y) && !CInHsi(x, y);
        },
        kFace);
    // The HSI isn't an open window: its disc, spared above, is filled here in a lighter shade,
    // ready for the box, pointer and aircraft drawn on top.
    c.fill(All(L::Half()), CInHsi, rgb(30, 34, 42));
    // The tapes over the attitude sphere: dark frames.
    for (double x0 : {C::kSpdLeft, C::kAltLeft}) {
        // Comparing doubles for equality works here because x0 is an unchanged copy of one of the
        // two constants.
        const double x1 = x0 == C::kSpdLeft ? C::kSpdRight : C::kAltRight;
        Outline(c,
                {{x0, C::kTapeBottom}, {x1, C::kTapeBottom}, {x1, C::kTapeTop}, {x0, C::kTapeTop}},
                0.1, kLine);
    }
    for (const auto& box : {ReadoutBox(C::kSpdLeft + 0.2, C::kSpdRight - 0.4, ay, true),
                            ReadoutBox(C::kAltLeft + 0.45, C::kAltRight + 0.2, ay, false)}) {
        c.polygon(box, kBlack);
        Outline(c, box, 0.14, kWhite);
    }
    {
        // Measured from the tape's left edge, 1.35 wide and 4.2 tall. It is painted after the
        // readout box, so its black covers whatever part of the box's frame falls inside it.
        const double x0 = C::kAltLeft + 3.2, x1 = C::kAltLeft + 4.55;
        const std::vector<Point> tens = {
            {x0, ay - 2.1}, {x1, ay - 2.1}, {x1, ay + 2.1}, {x0, ay + 2.1}};
        c.polygon(tens, kBlack);
        Outline(c, tens, 0.14, kWhite);
    }
    // The fixed roll pointer and the HSI's lubber line and heading box.
    c.polygon({{-0.55, ay + C::kRollArc - 0.15},
               {0.55, ay + C::kRollArc - 0.15},
               {0, ay + C::kRollArc - 1.05}},
              rgb(255, 230, 0));
    // The top of the HSI's circle is the reference for the heading box above it and for the lubber
    // line, whose tip reaches 0.8 into the disc.
    const double top = C::kHsiY + C::kHsi;
    const std::vector<Point> box = {
        {-1.5, top + 0.45}, {1.5, top + 0.45}, {1.5, top + 2.05}, {-1.5, top + 2.05}};
    c.polygon(box, kBlack);
    Outline(c, box, 0.12, kWhite);
    c.polygon({{-0.45, top + 0.1}, {0.45, top + 0.1}, {0, top - 0.8}}, kWhite);
    // Aircraft in the HSI's centre.
    Stroke(c, {0, C::kHsiY - 1.2}, {0, C::kHsiY + 1.2}, 0.18, kWhite);
    Stroke(c, {-1.1, C::kHsiY + 0.3}, {1.1, C::kHsiY + 0.3}, 0.18, kWhite);
    Stroke(c, {-0.5, C::kHsiY - 1.0}, {0.5, C::kHsiY - 1.0}, 0.16, kWhite);
    // Vertical speed scale: marks at 500 ft/min steps, numbers at 1000 and 2000.
    for (int fpm = -2000; fpm <= 2000; fpm += 500) {
        // Linear, with 35 degrees at 2000 ft/min, so 500 gives 8.75. The 2000.0 must stay a
        // floating-point number: whole-number division would turn all but the two end marks into
        // zero.
        const double a = fpm / 2000.0 * 35 * 3.14159265358979 / 180;
        // The marks stand on a straight upright line, so the tangent finds where a needle from the
        // pivot crosses it. They spread slightly outwards: the factors are 0.154 at 500, 0.315 at
        // 1000 and 0.700 at 2000.
        const double y = ay + (C::kVsiPivotX - C::kVsiLeft) * std::tan(a);
        const double len = fpm % 1000 == 0 ? 0.65 : 0.4;
        Rect(c, C::kVsiLeft, y - 0.06, C::kVsiLeft + len, y + 0.06, kWhite);
        // Zero gets a long mark without a number, and the sign is dropped, so -2000 is labelled 2
        // just as 2000 is.
        if (fpm != 0 && fpm % 1000 == 0)
            bold.draw(c, std::to_string(std::abs(fpm) / 1000), C::kVsiLeft + 1.1, y, 0.5, 0,
                      kWhite);
    }
    return c;
}

Canvas Chevron() {
    Canvas c(512, 108, 4.5, 0.95);
    const Rgba yellow = rgb(255, 215, 0);
    for (int s : {-1, 1}) {
        // The dark, slightly larger shape goes under the yellow one and remains visible as its
        // edge; s mirrors the right half to the left.
        c.polygon({{0, 0.1}, {s * 4.4, -0.85}, {s * 2.4, -0.85}, {0, -0.35}}, rgb(40, 30, 0));
        c.polygon({{0, 0.0}, {s * 4.2, -0.78}, {s * 2.5, -0.78}, {0, -0.3}}, yellow);
    }
    return c;
}

Canvas Lamp() {
    Canvas c(64, 64, 0.8, 0.8);
    c.disc(0, 0, 0.55, kWhite);
    return c;
}

// The glideslope's dots across a needle that points right: along the quad's own x.
Canvas GsScale() {
    Canvas c(640, 64, 4.8, 0.45);
    for (int i : {-2, -1, 1, 2}) c.ring(i * 2.0, 0, 0.22, 0.34, kWhite);
    return c;
}

// The deviation dots along a bug's length (a bug turned across the course).
Canvas RadialDots() {
    Canvas c(64, 512, 0.5, 4.0);
    // The dots lie on the quad's y axis, 1.6 apart, and the outer rings end at 3.54 of the 4.0
    // available.
    for (int i : {-2, -1, 1, 2}) c.ring(0, i * 1.6, 0.22, 0.34, kWhite);
    return c;
}

Canvas GFlag(TextRenderer& bold) {
    Canvas c(64, 64, 0.5, 0.5);
    bold.draw(c, "G", 0, 0, 0.6, 0, kGreen);
    return c;
}

}  // namespace

// Returns the table as comma-separated text with a header, quoted fields and CR LF line ends.
// Quotes inside a field aren't escaped, so the rows must not contain them.
std::string GlassSymbolTable() {
    std::string out = "\"NavType\",\"Image\"\r\n";
    for (const SymbolRow& e : kGlassSymbols)
        out.append("\"").append(e.navType).append("\",\"").append(e.image).append("\"\r\n");
    return out;
}

// Lists the pictures by path, each with a function that draws it when called; nothing is drawn
// here. The paths must match those the gauges load.
std::vector<Artwork> GlassArtwork() {
    const std::string pfd = "GBmp/Boeing/PFD_A_1/";
    // Adapts a drawing function that takes one font to the two that Artwork passes, dropping the
    // second. `draw` is captured by value, as it has to outlive this call.
    auto art = [](std::string path, std::function<Canvas(TextRenderer&)> draw) {
        return Artwork{std::move(path),
                       [draw](TextRenderer& bold, TextRenderer&) { return draw(bold); }};
    };
    std::vector<Artwork> all = {
        {"GBmp/Boeing/tic.png",
         [](TextRenderer&, TextRenderer&) {
             // A plain white block, so a few pixels are enough.
             Canvas c(8, 8, 1, 1);
             c.fill(
                 {-1, -1, 1, 1}, [](double, double) { return true; }, kWhite);
             return c;
         }},
        {"GBmp/Boeing/ann.png",
         [](TextRenderer&, TextRenderer&) {
             Canvas c(8, 8, 1, 1);
             c.fill(
                 {-1, -1, 1, 1}, [](double, double) { return true; }, kWhite);
             return c;
         }},
        art(pfd + "back.png", [](TextRenderer&) { return PfdBack(); }),
        art(pfd + "mask.png", [](TextRenderer& b) { return PfdMask(b); }),
        art(pfd + "aircraft.png", [](TextRenderer&) { return AircraftSymbol(); }),
        art(pfd + "pointer.png",
            [](TextRenderer&) { return Triangle(true, kWhite, 1.0, 0.9, false); }),
        art(pfd + "zero.png",
            [](TextRenderer&) { return Triangle(false, kWhite, 1.1, 0.85, false); }),
        art(pfd + "slip.png", [](TextRenderer&) { return Trapezoid(1.25, 0.5); }),
        art(pfd + "diamond.png", [](TextRenderer&) { return Diamond(1.5, 1.1); }),
        art(pfd + "diamondv.png", [](TextRenderer&) { return Diamond(1.1, 1.5); }),
        art(pfd + "OM.png", [](TextRenderer& b) { return Marker(b, "OM", kCyan); }),
        art(pfd + "mM.png", [](TextRenderer& b) { return Marker(b, "MM", kAmber); }),
        art(pfd + "iM.png", [](TextRenderer& b) { return Marker(b, "IM", kWhite); }),
        art(pfd + "novspd.png",
            [](TextRenderer& b) { return Label(b, "NO V SPD", 4.0, 1.0, kAmber); }),
        art(pfd + "speedbug.png", [](TextRenderer&) { return SpeedBug(); }),
        art(pfd + "hdgbug.png", [](TextRenderer&) { return HeadingBug(); }),
        art(pfd + "altbug.png", [](TextRenderer&) { return AltitudeBug(); }),
        art(pfd + "mins.png", [](TextRenderer&) { return MinimumsBug(); }),
        art(pfd + "rwylow.png", [](TextRenderer&) { return RunwayLine(kAmber); }),
        art(pfd + "rwyhigh.png", [](TextRenderer&) { return RunwayLine(kWhite); }),
    };
    // The V-speed and flap bugs differ just in name and colour, so one row here adds one picture
    // through the loop at the end.
    const struct {
        const char* file;
        const char* name;
        Rgba colour;
    } marks[] = {{"v1.png", "V1", kGreen},   {"vr.png", "VR", kGreen},  {"v2.png", "V2", kGreen},
                 {"ref.png", "REF", kGreen}, {"fup.png", "UP", kGreen}, {"f1.png", "1", kGreen},
                 {"f2.png", "2", kGreen},    {"f5.png", "5", kGreen},   {"f10.png", "10", kGreen},
                 {"f15.png", "15", kGreen}};
    // The Cessna-style PFD.
    {
        const std::string c = "GBmp/Cessna/PFD_A_1/";
        // One white block stored under two names.
        for (const char* block : {"GBmp/Cessna/tic.png", "GBmp/Cessna/ann.png"})
            all.push_back(art(block, [](TextRenderer&) {
                Canvas w(8, 8, 1, 1);
                w.fill(
                    {-1, -1, 1, 1}, [](double, double) { return true; }, kWhite);
                return w;
            }));
        all.push_back(art(c + "mask.png", [](TextRenderer& b) { return CessnaMask(b); }));
        all.push_back(art(c + "aircraft.png", [](TextRenderer&) { return Chevron(); }));
        all.push_back(art(c + "pointer.png",
                          [](TextRenderer&) { return Triangle(true, kWhite, 1.0, 0.9, false); }));
        all.push_back(art(c + "slip.png", [](TextRenderer&) { return Trapezoid(1.3, 0.5); }));
        all.push_back(art(c + "diamondv.png", [](TextRenderer&) { return Diamond(1.1, 1.5); }));
        all.push_back(art(c + "gsscale.png", [](TextRenderer&) { return GsScale(); }));
        all.push_back(art(c + "hdgbug.png", [](TextRenderer&) { return HeadingBug(); }));
        all.push_back(art(c + "course.png", [](TextRenderer&) { return CoursePointer(); }));
        all.push_back(art(c + "tail.png", [](TextRenderer&) { return CourseTail(); }));
        all.push_back(art(c + "dots.png", [](TextRenderer&) { return RadialDots(); }));
        all.push_back(art(c + "tofrom.png", [](TextRenderer&) { return ToFromArrow(); }));
        all.push_back(
            art(c + "adfhead.png", [](TextRenderer&) { return Pointer(true, false, 4.1); }));
        all.push_back(
            art(c + "adftail.png", [](TextRenderer&) { return Pointer(false, false, 3.4); }));
        all.push_back(art(c + "altbug.png", [](TextRenderer&) { return AltitudeBug(); }));
        all.push_back(art(c + "lamp.png", [](TextRenderer&) { return Lamp(); }));
        all.push_back(art(c + "gflag.png", [](TextRenderer& b) { return GFlag(b); }));
    }
    // The navigation display: one picture folder per mode.
    const char* modes[7][2] = {{"APP", "EXP"},  {"VOR", "EXP"},  {"MAP", "EXP"}, {"APP", "CENT"},
                               {"VOR", "CENT"}, {"MAP", "CENT"}, {"PLAN", "1"}};
    for (const auto& m : modes) {
        // Copied into strings so that the mask's function can hold them by value after this
        // function has returned.
        const std::string mode = m[0], type = m[1];
        // Gives folders such as ND_APP_EXP and ND_PLAN_1. Each one receives a full set of thirteen
        // pictures, of which just the mask depends on the mode; the other twelve are drawn alike
        // for every folder.
        const std::string f = "GBmp/Boeing/ND_" + mode + "_" + type + "/";
        all.push_back(
            art(f + "mask.png", [mode, type](TextRenderer&) { return NdMask(mode, type); }));
        all.push_back(art(f + "aircraft.png", [](TextRenderer&) { return NdAircraft(); }));
        all.push_back(art(f + "wind.png", [](TextRenderer&) { return WindArrow(); }));
        all.push_back(art(f + "hdgbug.png", [](TextRenderer&) { return HeadingBug(); }));
        all.push_back(
            art(f + "vor2head.png", [](TextRenderer&) { return Pointer(true, true, 4.3); }));
        all.push_back(
            art(f + "vor2tail.png", [](TextRenderer&) { return Pointer(false, true, 3.6); }));
        all.push_back(
            art(f + "adfhead.png", [](TextRenderer&) { return Pointer(true, false, 4.3); }));
        all.push_back(
            art(f + "adftail.png", [](TextRenderer&) { return Pointer(false, false, 3.6); }));
        all.push_back(art(f + "course.png", [](TextRenderer&) { return CoursePointer(); }));
        all.push_back(art(f + "tail.png", [](TextRenderer&) { return CourseTail(); }));
        all.push_back(art(f + "dots.png", [](TextRenderer&) { return DeviationDots(); }));
        all.push_back(art(f + "tofrom.png", [](TextRenderer&) { return ToFromArrow(); }));
        all.push_back(art(f + "diamondv.png", [](TextRenderer&) { return Diamond(1.1, 1.5); }));
    }
    // The map symbols of the glass family.
    for (const char* family : {"Boeing", "Cessna"}) {
        // Both families get the same ten symbols, under the file names that the symbol table uses.
        const std::string m = std::string("MBmp/") + family + "/";
        all.push_back(art(m + "vor.png", [](TextRenderer&) { return MapVor(false); }));
        all.push_back(art(m + "vordme.png", [](TextRenderer&) { return MapVor(true); }));
        all.push_back(art(m + "dme.png", [](TextRenderer&) { return MapDme(); }));
        all.push_back(art(m + "ndb.png", [](TextRenderer&) { return MapNdb(); }));
        all.push_back(art(m + "fix.png", [](TextRenderer&) { return MapFix(); }));
        all.push_back(art(m + "waypoint.png", [](TextRenderer&) { return MapWaypoint(); }));
        all.push_back(art(m + "airport.png", [](TextRenderer&) { return MapAirport(); }));
        all.push_back(art(m + "runway.png", [](TextRenderer&) { return MapRunway(); }));
        all.push_back(art(m + "profile.png", [](TextRenderer&) { return MapProfile(); }));
        all.push_back(art(m + "aircraft.png", [](TextRenderer&) { return MapAircraft(); }));
    }
    for (const auto& m : marks) {
        // Copies, because the functions run after this one has returned and `marks`, a local
        // array, is gone by then; capturing m by reference would leave them reading dead memory.
        const std::string name = m.name;
        const Rgba colour = m.colour;
        all.push_back(art(pfd + m.file,
                          [name, colour](TextRenderer& b) { return SpeedMark(b, name, colour); }));
    }
    return all;
}

}  // namespace gaugeart
