/*
 * Draws the gauge pictures and map symbols as code, mostly one function per picture, and lists
 * them with their file paths. allArtwork pairs each path with a callable, and nothing is painted
 * until a caller runs it with the two text renderers. Shapes are given in gauge units about the
 * middle of the canvas, and within a function the order of calls runs from back to front. Many
 * sizes come from the layout constants that GaugeFiles.cpp also writes into the definition files,
 * so picture and quad change together. symbolTable turns kSymbols into text naming the symbol
 * pictures.
 */
#include "tools/gaugeart/GaugeImages.h"

#include <algorithm>
#include <cmath>

#include "tools/gaugeart/GaugeLayout.h"

namespace gaugeart {

namespace L = layout;

// Each corner angle is computed from i, not summed step by step, so rounding does not build up: n
// = 6 from 30 gives 30, 90, 150 and so on to 330. An n of 0 gives no points.
std::vector<Point> regular(int n, double r, double startDeg) {
    std::vector<Point> pts;
    for (int i = 0; i < n; ++i) pts.push_back(polar(startDeg + i * 360.0 / n, r));
    return pts;
}

std::vector<Point> squarePoints(double half) {
    return {{-half, half}, {half, half}, {half, -half}, {-half, -half}};
}

// The dot count is cut to a whole number and the dots are then spread evenly, so no gap is left
// where the ring closes. With perUnit 9, radii 0.95, 1.45 and 1.95 give 8, 13 and 17 dots; a
// product below 1 draws nothing.
void dottedRings(Canvas& c, std::initializer_list<double> radii, double perUnit, double dotRadius,
                 Rgba colour) {
    for (double r : radii) {
        const int dots = static_cast<int>(r * perUnit);
        for (int i = 0; i < dots; ++i) {
            const Point p = polar(i * 360.0 / dots, r);
            c.disc(p.x, p.y, dotRadius, colour);
        }
    }
}

namespace {

const Rgba kWhite = rgb(255, 255, 255);
const Rgba kBlack = rgb(0, 0, 0);
const Rgba kAmber = rgb(255, 170, 30);
const Rgba kPanel = rgb(24, 24, 26);

// Eases from 0 at e0 to 1 at e1 with no kink at either end, and holds those values outside. The
// two edges must differ, as their distance is the divisor. Halfway between them t is 0.5 and the
// result 0.5.
double smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

Box circleBox(double r) {
    return {-r, -r, r, r};
}

// A square picture drawn in the units of a square quad of half side `half`.
Canvas square(int px, double half) {
    return Canvas(px, px, half, half);
}

// A white texel block: tic and annular quads take their colour from the vertices.
Canvas whiteBlock() {
    Canvas c(8, 8, 1, 1);
    c.fill(
        {-1, -1, 1, 1}, [](double, double) { return true; }, kWhite);
    return c;
}

// Round bezel with screws in the corners and a faint glare on the glass; clear inside.
Canvas roundFrame() {
    Canvas c = square(640, L::kFrameHalf);
    const double h = L::kFrameHalf;
    // Panel surround.
    c.fill(
        {-h, -h, h, h},
        [](double x, double y) { return x * x + y * y >= L::kBezelOuter * L::kBezelOuter; },
        kPanel);
    // Bezel: brushed dark metal, lit from the upper left.
    c.fill(
        circleBox(L::kBezelOuter),
        [](double x, double y) {
            // Compares squares to save a root per sample. Both limits are inclusive, and the
            // surround starts at the same outer radius, so no ring is left unpainted between the
            // two.
            const double d = x * x + y * y;
            return d >= L::kBezelInner * L::kBezelInner && d <= L::kBezelOuter * L::kBezelOuter;
        },
        [](double x, double y) {
            const double r = std::hypot(x, y);
            // Projects the point's direction on the diagonal from lower right to upper left: 1 at
            // the upper left, 0 on the other diagonal, -1 at the lower right.
            const double light = (y - x) / (r * std::sqrt(2.0));  // -1 .. 1
            const double t = (r - L::kBezelInner) / (L::kBezelOuter - L::kBezelInner);
            const double edge = 1 - 4 * (t - 0.5) * (t - 0.5);  // rounded profile
            // At either rim edge is 0 and the grey is 38 all round. Halfway across, edge is 1, so
            // the grey runs from 38 - 30 + 18 = 26 at the lower right to 86 at the upper left.
            const int v = int(std::lround(38 + 30 * light * edge + 18 * edge));
            return rgb(v, v, v + 3);
        });
    // Shadow the bezel casts on the dial.
    c.fill(
        circleBox(L::kBezelInner),
        [](double x, double y) {
            const double d = x * x + y * y;
            return d >= 17.9 * 17.9 && d < L::kBezelInner * L::kBezelInner;
        },
        [](double x, double y) {
            const double r = std::hypot(x, y);
            // The fourth value is the opacity: the shadow starts from nothing at 17.9 and reaches
            // 150 at the bezel, so it has no visible inner edge.
            return rgb(0, 0, 0, int(150 * smooth(17.9, L::kBezelInner, r)));
        });
    // Screws.
    for (int sxs : {-1, 1}) {
        for (int sys : {-1, 1}) {
            const double cx = sxs * 18.6, cy = sys * 18.6;
            c.disc(cx, cy, 1.15, rgb(10, 10, 10));
            c.fill(
                {cx - 1, cy - 1, cx + 1, cy + 1},
                [=](double x, double y) {
                    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 0.95 * 0.95;
                },
                [=](double x, double y) {
                    // The middle of the screw head is 60. Near its rim the slope would run from
                    // about 6 to 113, so the clamp below holds it within 30 to 110.
                    const int v = int(60 + 40 * ((y - cy) - (x - cx)));
                    return rgb(std::clamp(v, 30, 110), std::clamp(v, 30, 110),
                               std::clamp(v, 30, 110));
                });
            // Opposite corners share a slot angle, 35 or -20 degrees, so the four screws do not
            // look stamped. (ux, uy) is the slot's direction; the polygon goes 0.8 along it and
            // 0.12 across it each way, which stays inside the head's 0.95 radius.
            const double a = (sxs * sys > 0 ? 35.0 : -20.0) * M_PI / 180;
            const double ux = std::cos(a), uy = std::sin(a);
            c.polygon({{cx - ux * 0.8 - uy * 0.12, cy - uy * 0.8 + ux * 0.12},
                       {cx + ux * 0.8 - uy * 0.12, cy + uy * 0.8 + ux * 0.12},
                       {cx + ux * 0.8 + uy * 0.12, cy + uy * 0.8 - ux * 0.12},
                       {cx - ux * 0.8 + uy * 0.12, cy - uy * 0.8 - ux * 0.12}},
                      rgb(15, 15, 15));
        }
    }
    // Glare: a soft crescent of light on the upper left of the glass.
    c.fill(
        circleBox(17.9),
        [](double x, double y) {
            return x * x + y * y < 17.9 * 17.9 && (x + 4) * (x + 4) + (y + 4) * (y + 4) > 400;
        },
        [](double x, double y) {
            const double d = std::hypot(x + 4, y + 4) - 20;
            // The first factor fades the light in over 3.5 units from the crescent's inner edge,
            // the second fades it out between radius 17.0 and 17.9. Without the second the light
            // would stop in a hard line at the rim.
            const double fade = smooth(0, 3.5, d) * (1 - smooth(17.0, 17.9, std::hypot(x, y)));
            return rgb(255, 255, 255, int(std::lround(22 * fade)));
        });
    return c;
}

// Black dial with a slight vignette: the same at every angle, as the picture may be turned.
Canvas asiFace() {
    Canvas c = square(640, L::kPictureHalf);
    c.fill(
        circleBox(L::kAsiFaceRadius + 0.1),
        [](double x, double y) { return std::hypot(x, y) <= L::kAsiFaceRadius; },
        [](double x, double y) {
            // r is a fraction of the face radius here, so the grey falls from 30 in the middle to
            // 12 at the rim whatever the size of the face.
            const double r = std::hypot(x, y) / L::kAsiFaceRadius;
            const int v = int(std::lround(30 - 18 * r * r));
            return rgb(v, v, v + 1);
        });
    return c;
}

// Needle drawn on its own quad: x across the needle, y from the pivot along it.
Canvas asiNeedle() {
    // The canvas has its origin at the quad's middle, but the shapes below are given from the
    // pivot. `at` subtracts mid, the quad's middle as seen from the pivot, so the pivot itself
    // lands at -mid. The tail reaches -4.3, so kAsiNeedleBase must be at least that far below the
    // pivot for it to fit.
    const double hx = L::kAsiNeedleWidth / 2, hy = L::kAsiNeedleLength / 2;
    const double mid = L::kAsiNeedleBase + hy;
    Canvas c(512, 512, hx, hy);
    auto at = [mid](double x, double y) { return Point{x, y - mid}; };
    // Stops 0.1 short of the quad's far end, so that the point is not cut by the picture's edge.
    const double tip = L::kAsiNeedleBase + L::kAsiNeedleLength - 0.1;
    // Counterweight tail, dark.
    c.polygon(
        {at(-0.7, 0), at(-0.85, -3.6), at(-0.55, -4.3), at(0.55, -4.3), at(0.85, -3.6), at(0.7, 0)},
        rgb(40, 40, 42));
    // White shaft tapering to a point.
    c.polygon(
        {at(-0.42, -0.5), at(-0.32, tip - 2.4), at(0, tip), at(0.32, tip - 2.4), at(0.42, -0.5)},
        rgb(245, 245, 240));
    // A thin dark line down the middle gives the needle some relief.
    c.polygon({at(-0.05, 1.5), at(-0.03, tip - 3.0), at(0.03, tip - 3.0), at(0.05, 1.5)},
              rgb(170, 170, 165));
    return c;
}

Canvas hubCap(double side) {
    const double h = side / 2;
    Canvas c = square(96, h);
    c.disc(0, 0, h * 0.96, rgb(8, 8, 8));
    c.fill(
        circleBox(h), [h](double x, double y) { return std::hypot(x, y) <= h * 0.82; },
        [h](double x, double y) {
            // Dividing by h keeps the shading the same for any hub size. On the 0.82 h disc it
            // runs from about 29 at the lower right to 87 at the upper left.
            const int v = int(std::lround(58 + 40 * (y - x) / (h * 1.6)));
            return rgb(v, v, v + 2);
        });
    c.disc(0, 0, h * 0.25, rgb(20, 20, 20));
    return c;
}

// A speed or heading bug: two blocks either side of a notch, on the quad from base to
// base + length.
Canvas bug(double width, double base, double length, Rgba colour) {
    // base and length must be the values writeBug is given for the same gauge, as the picture is
    // stretched over that quad. The notch opens at the base end and its apex lies 55% of the way
    // along the bug.
    const double hx = width / 2, hy = length / 2, mid = base + hy;
    Canvas c(256, 256, hx, hy);
    auto at = [mid](double x, double y) { return Point{x, y - mid}; };
    const double b = base, t = base + length;
    c.polygon({at(-hx * 0.95, b), at(-hx * 0.95, t), at(hx * 0.95, t), at(hx * 0.95, b),
               at(hx * 0.3, b), at(0, b + length * 0.55), at(-hx * 0.3, b)},
              colour);
    return c;
}

// Fixed surround of the attitude indicator with its bank scale.
Canvas horiMask() {
    Canvas c = square(640, L::kPictureHalf);
    const double h = L::kPictureHalf, w = L::kHoriWindow;
    c.fill(
        {-h, -h, h, h}, [w](double x, double y) { return std::hypot(x, y) >= w; },
        [](double x, double y) {
            const double r = std::hypot(x, y);
            // The divisor is held at 1 or more, so the middle could not divide by zero even with a
            // tiny window. The grey runs from 18 at the lower right to 34 at the upper left.
            const int v = int(std::lround(26 + 6 * (y - x) / std::max(r, 1.0)));
            return rgb(v, v, v + 2);
        });
    // Shadow into the window.
    c.fill(
        circleBox(w),
        [w](double x, double y) {
            const double r = std::hypot(x, y);
            return r < w && r > w - 0.7;
        },
        [w](double x, double y) {
            return rgb(0, 0, 0, int(160 * smooth(w - 0.7, w, std::hypot(x, y))));
        });
    // Bank marks: 10, 20 short; 30, 60 long; 45 triangles; 90 medium.
    for (int s : {-1, 1}) {
        // Multiplying by s puts each mark on both sides of zero. All the bars start 0.2 outside
        // the window, so only their outer ends tell the ranks apart.
        for (int deg : {10, 20}) c.radialBar(s * deg, w + 0.2, w + 1.4, 0.32, kWhite);
        for (int deg : {30, 60}) c.radialBar(s * deg, w + 0.2, w + 2.6, 0.45, kWhite);
        c.radialBar(s * 90, w + 0.2, w + 1.9, 0.45, kWhite);
        const Point apex = polar(s * 45, w + 0.25);
        const Point l = polar(s * 45 - 3.2, w + 1.6), r = polar(s * 45 + 3.2, w + 1.6);
        c.polygon({apex, l, r}, kWhite);
    }
    // Zero index: a triangle pointing down to the window.
    c.polygon({polar(0, w + 0.25), polar(-4.5, w + 2.4), polar(4.5, w + 2.4)}, kWhite);
    return c;
}

// The aircraft symbol of the attitude indicator, on its icon quad.
Canvas horiSymbol() {
    const double hx = L::kHoriSymbolWidth / 2, hy = L::kHoriSymbolHeight / 2;
    Canvas c(256, 256, hx, hy);
    const Rgba edge = rgb(10, 10, 10);
    // Draws the whole symbol made larger by `grow` on every side, including the inner ends of the
    // wings, which move from 2.6 to 2.6 - grow. One set of corners thus serves both the outline
    // and the fill.
    auto wings = [&c](double grow, Rgba colour) {
        for (int s : {-1, 1}) {
            c.polygon({{s * (7.6 + grow), 0.3 + grow},
                       {s * (2.6 - grow), 0.3 + grow},
                       {s * (2.6 - grow), -0.3 - grow},
                       {s * (7.6 + grow), -0.3 - grow}},
                      colour);
        }
        c.polygon({{-2.7 - grow, 0.3 + grow},
                   {-2.2 + grow * 0, 0.3 + grow},
                   {0, -1.0 + grow},
                   {2.2, 0.3 + grow},
                   {2.7 + grow, 0.3 + grow},
                   {0, -1.75 - grow}},
                  colour);
        c.disc(0, 0.05, 0.42 + grow, colour);
    };
    // The dark copy has to come first: the amber one covers all but its outer 0.14, which stays as
    // an outline against sky and ground.
    wings(0.14, edge);
    wings(0, kAmber);
    return c;
}

// Sky pointer: a white triangle on its needle quad, apex up.
Canvas horiPointer() {
    const double hx = L::kHoriPointerWidth / 2, hy = L::kHoriPointerLength / 2;
    Canvas c(512, 512, hx, hy);
    // Black first, then a smaller white triangle inside it, which leaves a dark rim. All corners
    // are fractions of the quad, so they follow the layout constants.
    c.polygon({{0, hy * 0.95}, {-hx * 0.95, -hy * 0.95}, {hx * 0.95, -hy * 0.95}}, kBlack);
    c.polygon({{0, hy * 0.8}, {-hx * 0.8, -hy * 0.85}, {hx * 0.8, -hy * 0.85}}, kWhite);
    return c;
}

// Compass card: 5 degree tics, 10 degree tics, N E S W and the tens of every 30 degrees.
Canvas compassCard(TextRenderer& bold) {
    Canvas c = square(640, L::kPictureHalf);
    const double r = L::kCardRadius;
    c.fill(
        circleBox(r + 0.1), [r](double x, double y) { return std::hypot(x, y) <= r; },
        [r](double x, double y) {
            const double t = std::hypot(x, y) / r;
            const int v = int(std::lround(22 - 10 * t * t));
            return rgb(v, v, v + 1);
        });
    for (int deg = 0; deg < 360; deg += 5) {
        const bool ten = deg % 10 == 0;
        // Both kinds of tic end 0.15 inside the card's edge and differ in where they start: 1.95
        // units long at the tens, 1.05 at the fives between them.
        c.radialBar(deg, ten ? r - 2.1 : r - 1.2, r - 0.15, ten ? 0.34 : 0.22, kWhite);
    }
    static const char* const kNames[] = {"N", "3",  "6",  "E", "12", "15",
                                         "S", "21", "24", "W", "30", "33"};
    for (int i = 0; i < 12; ++i) {
        const double deg = i * 30.0;
        const bool cardinal = i % 3 == 0;
        // Every third name is a cardinal letter, set larger and a little farther in than the
        // numerals. For i = 7 the angle is 210 and the name is "21".
        const Point p = polar(deg, cardinal ? r - 4.3 : r - 4.0);
        // Each name is turned by its own angle, so that it stands upright when the card has been
        // turned to bring it under the lubber line.
        bold.draw(c, kNames[i], p.x, p.y, cardinal ? 2.5 : 2.0, deg,
                  cardinal ? kWhite : rgb(235, 235, 235));
    }
    return c;
}

// Fixed parts of the heading indicator: lubber line, 45 degree marks and the aircraft.
Canvas dirMask() {
    Canvas c = square(640, L::kPictureHalf);
    const double h = L::kPictureHalf, r = L::kCardRadius + 0.05;
    c.fill(
        {-h, -h, h, h}, [r](double x, double y) { return std::hypot(x, y) >= r; },
        [](double x, double y) {
            const double d = std::hypot(x, y);
            const int v = int(std::lround(26 + 6 * (y - x) / std::max(d, 1.0)));
            return rgb(v, v, v + 2);
        });
    c.fill(
        circleBox(r),
        [r](double x, double y) {
            const double d = std::hypot(x, y);
            return d < r && d > r - 0.5;
        },
        [r](double x, double y) {
            return rgb(0, 0, 0, int(150 * smooth(r - 0.5, r, std::hypot(x, y))));
        });
    // Lubber line reaching over the card edge.
    c.polygon({{-0.3, r + 1.7}, {0.3, r + 1.7}, {0.3, r - 2.4}, {-0.3, r - 2.4}}, kWhite);
    // The eighths get triangles and the quarters bars. Zero has no mark of its own, as the lubber
    // line stands there.
    for (int deg : {45, 135, 225, 315}) {
        c.polygon({polar(deg, r + 0.2), polar(deg - 2.6, r + 1.5), polar(deg + 2.6, r + 1.5)},
                  kWhite);
    }
    for (int deg : {90, 180, 270}) c.radialBar(deg, r + 0.2, r + 1.5, 0.4, kWhite);
    // Aircraft seen from above, nose to the lubber line.
    const std::vector<Point> plane = {
        {0, 6.0},      {0.55, 5.2},  {0.6, 1.4},   {5.2, -0.4},  {5.2, -1.3},  {0.6, -0.6},
        {0.45, -3.6},  {1.9, -4.5},  {1.9, -5.2},  {0, -4.8},    {-1.9, -5.2}, {-1.9, -4.5},
        {-0.45, -3.6}, {-0.6, -0.6}, {-5.2, -1.3}, {-5.2, -0.4}, {-0.6, 1.4},  {-0.55, 5.2}};
    // The shadow is the aircraft's own outline moved down and to the right, so a change to `plane`
    // carries over. It must be painted before the aircraft or it would darken it.
    std::vector<Point> shadow;
    for (const Point& p : plane) shadow.push_back({p.x + 0.15, p.y - 0.2});
    c.polygon(shadow, rgb(0, 0, 0, 140));
    c.polygon(plane, kAmber);
    return c;
}

// Map symbols: white line art, the map tints them with each symbol's colour.
Canvas symbolCanvas() {
    return square(96, L::kSymbolHalf);
}

// Draws each edge as its own rectangle and wraps from the last point to the first, so the list
// must not repeat its first point. Neighbouring points must differ, since an edge of no length
// would divide by zero.
void outlinePolygon(Canvas& c, const std::vector<Point>& pts, double width, Rgba colour) {
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const Point a = pts[i], b = pts[(i + 1) % n];
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
        // Lengthens the edge by half the line width at both ends, which fills the corners. An edge
        // from (-1.55, 1.55) to (1.55, 1.55) of width 0.2 covers x from -1.65 to 1.65 and y from
        // 1.45 to 1.65.
        const double ex = dx / len * width / 2, ey = dy / len * width / 2;
        c.polygon({{a.x - ex + nx, a.y - ey + ny},
                   {b.x + ex + nx, b.y + ey + ny},
                   {b.x + ex - nx, b.y + ey - ny},
                   {a.x - ex - nx, a.y - ey - ny}},
                  colour);
    }
}

// With DME a square is added round the same hexagon: its half side of 1.55 clears the hexagon's
// radius of 1.25 plus the line widths.
Canvas vorSymbol(bool withDme) {
    Canvas c = symbolCanvas();
    outlinePolygon(c, regular(6, 1.25, 30), 0.22, kWhite);
    if (withDme) {
        outlinePolygon(c, squarePoints(1.55), 0.2, kWhite);
    }
    c.disc(0, 0, 0.22, kWhite);
    return c;
}

Canvas dmeSymbol() {
    Canvas c = symbolCanvas();
    outlinePolygon(c, squarePoints(1.3), 0.22, kWhite);
    c.disc(0, 0, 0.22, kWhite);
    return c;
}

Canvas ndbSymbol() {
    Canvas c = symbolCanvas();
    c.disc(0, 0, 0.38, kWhite);
    dottedRings(c, {0.95, 1.45, 1.95}, 9, 0.12, kWhite);
    return c;
}

Canvas fixSymbol() {
    Canvas c = symbolCanvas();
    outlinePolygon(c, regular(3, 1.35, 0), 0.22, kWhite);
    return c;
}

// Corners alternate between radius 1.7 at 0, 90, 180 and 270 degrees and 0.45 halfway between,
// which makes a star of four slim points.
Canvas waypointSymbol() {
    Canvas c = symbolCanvas();
    std::vector<Point> star;
    for (int i = 0; i < 8; ++i) star.push_back(polar(i * 45.0, i % 2 == 0 ? 1.7 : 0.45));
    outlinePolygon(c, star, 0.2, kWhite);
    return c;
}

// The spokes start at the ring's outer radius, 1.1, so ring and spokes join without a gap.
Canvas airportSymbol() {
    Canvas c = symbolCanvas();
    c.ring(0, 0, 0.85, 1.1, kWhite);
    for (int deg : {0, 90, 180, 270}) c.radialBar(deg, 1.1, 1.75, 0.25, kWhite);
    return c;
}

Canvas runwaySymbol() {
    Canvas c = symbolCanvas();
    c.polygon({{-0.3, 2.15}, {0.3, 2.15}, {0.3, -2.15}, {-0.3, -2.15}}, kWhite);
    return c;
}

Canvas profileSymbol() {
    Canvas c = symbolCanvas();
    c.ring(0, 0, 0.75, 1.0, kWhite);
    return c;
}

// The nose points to positive y. The outline is mirrored about x = 0 point by point, so a corner
// moved on one side needs its twin moved too.
Canvas aircraftSymbol() {
    Canvas c = symbolCanvas();
    c.polygon({{0, 1.9},
               {0.22, 1.2},
               {0.25, 0.3},
               {1.7, -0.3},
               {1.7, -0.65},
               {0.25, -0.35},
               {0.2, -1.3},
               {0.75, -1.75},
               {0.75, -2.0},
               {0, -1.85},
               {-0.75, -2.0},
               {-0.75, -1.75},
               {-0.2, -1.3},
               {-0.25, -0.35},
               {-1.7, -0.65},
               {-1.7, -0.3},
               {-0.25, 0.3},
               {-0.22, 1.2}},
              kWhite);
    return c;
}

// Solid white up to the edges, so a line drawn with it gets its colour from the tint alone and has
// no clear border.
Canvas lineTexture() {
    Canvas c(96, 96, 1, 1);
    c.fill(
        {-1, -1, 1, 1}, [](double, double) { return true; }, kWhite);
    return c;
}

// One row of the symbol table. Several nav types may share an image, as VORDME, VOR/DME and VORTAC
// do. The image is a bare file name and must match one that allArtwork lists in the symbol folder.
struct SymbolEntry {
    const char* navType;
    const char* image;
};

// Nav types as the navigation data names them, and the route and map kinds.
const SymbolEntry kSymbols[] = {
    {"VOR", "vor.png"},       {"VORDME", "vordme.png"}, {"VOR/DME", "vordme.png"},
    {"VORTAC", "vordme.png"}, {"DME", "dme.png"},       {"TACAN", "dme.png"},
    {"NDB", "ndb.png"},       {"INT", "fix.png"},       {"WPT", "waypoint.png"},
    {"APT", "airport.png"},   {"RWY", "runway.png"},    {"PRF", "profile.png"},
    {"ACFT", "aircraft.png"}};

}  // namespace

// The callables capture nothing, so they outlive this function without holding on to its locals.
// They share one signature although only the compass card uses a renderer, the bold one; the
// others leave their parameters unnamed.
std::vector<Artwork> allArtwork() {
    const std::string g = "GBmp/Generic/";
    std::vector<Artwork> art = {
        {g + "tic.png", [](TextRenderer&, TextRenderer&) { return whiteBlock(); }},
        {g + "ann.png", [](TextRenderer&, TextRenderer&) { return whiteBlock(); }},
        {"Imagery/Frames/round_bezel.png",
         [](TextRenderer&, TextRenderer&) { return roundFrame(); }},
        {g + "Asi_A_1/face.png", [](TextRenderer&, TextRenderer&) { return asiFace(); }},
        {g + "Asi_A_1/needle.png", [](TextRenderer&, TextRenderer&) { return asiNeedle(); }},
        {g + "Asi_A_1/hub.png",
         [](TextRenderer&, TextRenderer&) { return hubCap(L::kAsiHubSide); }},
        {g + "Asi_A_1/bug.png",
         [](TextRenderer&, TextRenderer&) {
             return bug(L::kAsiBugWidth, L::kAsiBugBase, L::kAsiBugLength, kAmber);
         }},
        {g + "Hori_A_1/mask.png", [](TextRenderer&, TextRenderer&) { return horiMask(); }},
        {g + "Hori_A_1/aircraft.png", [](TextRenderer&, TextRenderer&) { return horiSymbol(); }},
        {g + "Hori_A_1/pointer.png", [](TextRenderer&, TextRenderer&) { return horiPointer(); }},
        {g + "DirInd_A_1/card.png",
         [](TextRenderer& bold, TextRenderer&) { return compassCard(bold); }},
        {g + "DirInd_A_1/mask.png", [](TextRenderer&, TextRenderer&) { return dirMask(); }},
        {g + "DirInd_A_1/bug.png",
         [](TextRenderer&, TextRenderer&) {
             return bug(L::kDirBugWidth, L::kDirBugBase, L::kDirBugLength, kAmber);
         }},
        {"MBmp/line.png", [](TextRenderer&, TextRenderer&) { return lineTexture(); }},
    };
    // The map symbols of the generic family (the glass family draws its own).
    for (const std::string family : {"Generic"}) {
        // A further family name in the list above would add the same ten pictures under a folder
        // of its own.
        const std::string m = "MBmp/" + family + "/";
        const std::vector<Artwork> symbols = {
            {m + "vor.png", [](TextRenderer&, TextRenderer&) { return vorSymbol(false); }},
            {m + "vordme.png", [](TextRenderer&, TextRenderer&) { return vorSymbol(true); }},
            {m + "dme.png", [](TextRenderer&, TextRenderer&) { return dmeSymbol(); }},
            {m + "ndb.png", [](TextRenderer&, TextRenderer&) { return ndbSymbol(); }},
            {m + "fix.png", [](TextRenderer&, TextRenderer&) { return fixSymbol(); }},
            {m + "waypoint.png", [](TextRenderer&, TextRenderer&) { return waypointSymbol(); }},
            {m + "airport.png", [](TextRenderer&, TextRenderer&) { return airportSymbol(); }},
            {m + "runway.png", [](TextRenderer&, TextRenderer&) { return runwaySymbol(); }},
            {m + "profile.png", [](TextRenderer&, TextRenderer&) { return profileSymbol(); }},
            {m + "aircraft.png", [](TextRenderer&, TextRenderer&) { return aircraftSymbol(); }},
        };
        art.insert(art.end(), symbols.begin(), symbols.end());
    }
    return art;
}

std::string symbolTable() {
    // Written as Basic's Write # writes: quoted fields, comma separated, CR LF line ends.
    std::string out = "\"NavType\",\"Image\"\r\n";
    // Rows keep the order of kSymbols, the first being "VOR","vor.png". Nothing is escaped, so
    // neither field may hold a quote mark.
    for (const SymbolEntry& e : kSymbols) {
        out.append("\"").append(e.navType).append("\",\"").append(e.image).append("\"\r\n");
    }
    return out;
}

}  // namespace gaugeart
