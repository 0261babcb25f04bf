/*
 * Checks the shape element without a device: how its properties convert and flag values, how its
 * tables are sized, and where its quads end up. The geometry tests fill the first quad, set radii
 * and modes, place the quad with a SetStart call, let a Repeat call copy it, and read the vertex
 * list back. That order matters, because SetStart places the quad from the settings in force at
 * the time, and the copies are made from the quad's four vertices. Refused input is expected to
 * raise a Basic error, which is compared by number.
 */
#include "gaugelib/clsShapes3D.h"

#include <gtest/gtest.h>

#include <cmath>

#include "VistrelTestSupport.h"

using vistreltest::Bits;
using vistreltest::ErrorOf;

namespace {

// The element's factor from degrees to radians, slightly larger than pi/180 (0.01745329252). The
// expected angles rest on it: 30 degrees become 0.523598790168762, and the exact factor would fail
// the tight comparisons.
constexpr double kK = 0.0174532930056254;

// The first quad as the scene build writes it: top left, top right, bottom left, bottom right.
void DefineQuad(clsShapes3D& e, float halfW, float halfH, int32_t color = -1) {
    // Sizing comes first, since it clears the list and an index outside it raises error 9.
    e.Vertices(4);
    e.DefineQUAD(0, -halfW, halfH, 0, color, 0, 0);
    e.DefineQUAD(1, halfW, halfH, 0, color, 1, 0);
    e.DefineQUAD(2, -halfW, -halfH, 0, color, 0, 1);
    e.DefineQUAD(3, halfW, -halfH, 0, color, 1, 1);
}

struct Point {
    double x, y;
};

// Averages the opposite corners 4 * quad and 4 * quad + 3, so quad 1 is measured from vertices 4
// and 7. This holds after any turn, as long as the corner order is kept.
Point Centre(const clsShapes3D& e, int quad) {
    const auto& v = e.VertexList();
    return {(v[4 * quad].x + v[4 * quad + 3].x) / 2.0, (v[4 * quad].y + v[4 * quad + 3].y) / 2.0};
}

}  // namespace

TEST(clsShapes3D, NewElementIsEmpty) {
    clsShapes3D e;
    EXPECT_EQ(e.AnnularVar(), 0);
    EXPECT_EQ(e.NeedleVar(), 0);
    EXPECT_EQ(e.BugVar(), 0);
    EXPECT_EQ(e.TicVar(), 0);
    EXPECT_EQ(e.TicLabels(), 0);
    EXPECT_FALSE(e.AnnularFlag());
    EXPECT_FALSE(e.CaptionFlag());
    EXPECT_FALSE(e.IconFlag());
    EXPECT_EQ(e.ClassType(), "");
    EXPECT_EQ(e.TicCnt(), 0);
    // Both lists start with one entry rather than none.
    EXPECT_EQ(e.VertexList().size(), 1u);
    EXPECT_EQ(e.TextRects().size(), 1u);
}

// The lets take degrees, but the gets differ: some return the stored radians, BugValue converts
// back to degrees, and AnnularStartValue returns its input unchanged. The expected digits also fix
// which values are held in single precision.
TEST(clsShapes3D, AnglesAreKeptInRadians) {
    clsShapes3D e;
    e.NeedleValue(30);
    EXPECT_DOUBLE_EQ(e.NeedleValue(), 0.523598790168762);
    e.BugValue(30);
    EXPECT_NEAR(e.BugValue(), 30.0, 1e-13);
    e.TicStartValue(30);
    EXPECT_DOUBLE_EQ(e.TicStartValue(), 0.523598790168762);
    // Feeding the get back into the let converts twice, because the get returns radians and the
    // let expects degrees: 0.5236 * 0.0174533 is about 0.0091385.
    e.TicStartValue(e.TicStartValue());
    EXPECT_NEAR(e.TicStartValue(), 0.009138523102206376, 1e-17);
    e.AnnularStartValue(30);
    EXPECT_EQ(e.AnnularStartValue(), 30);
    e.AnnularValue(30);
    EXPECT_DOUBLE_EQ(e.AnnularValue(), 0.523598790168762);
    // The exact comparison expects the single-precision value nearest to 90 degrees in radians.
    // LineDX is rounded to single in the same way, while LineX1 keeps the full double.
    e.IconValue(90);
    EXPECT_EQ(e.IconValue(), 1.5707963705062866);
    e.LineValue(90);
    EXPECT_EQ(e.LineValue(), 1.5707963705062866);
    e.LineCourse(90);
    EXPECT_DOUBLE_EQ(e.LineCourse(), 90 * kK);
    e.LineDX(0.1);
    EXPECT_EQ(e.LineDX(), 0.10000000149011612);
    e.LineX1(0.1);
    EXPECT_EQ(e.LineX1(), 0.1);
    // The offset is added when SymbolValue is set: 1.5708 + 0.5 gives 2.0708. Changing SymbolVar
    // afterwards leaves the stored sum alone until the next let.
    e.SymbolVar(0.5);
    e.SymbolValue(90);
    EXPECT_EQ(e.SymbolValue(), 2.070796251296997);
    e.SymbolVar(1.0);
    EXPECT_EQ(e.SymbolValue(), 2.070796251296997);
    // 1e300 does not fit a single, so the let raises error 6, overflow.
    EXPECT_EQ(ErrorOf([&] { e.IconValue(1e300); }), 6);
}

// With direction 0 the angle is added to the scale start, 1 + 0.5236 = 1.5236; with -1 or 1 it is
// subtracted, 1 - 0.5236 = 0.4764. Needle and bug follow the same rule.
TEST(clsShapes3D, DrawingAnglesFollowTheScaleDirection) {
    struct Case {
        int16_t direction;
        double needleVar;
    } cases[] = {{0, 1.523598790168762}, {-1, 0.476401209831238}, {1, 0.476401209831238}};
    for (const Case& c : cases) {
        clsShapes3D e;
        e.MyScaleStart(1.0);
        e.MyScaleDirection(c.direction);
        e.NeedleValue(30);
        EXPECT_NEAR(e.NeedleVar(), c.needleVar, 1e-15) << c.direction;
        e.BugValue(30);
        EXPECT_NEAR(e.BugVar(), c.needleVar, 1e-15) << c.direction;
    }
    clsShapes3D t;
    t.TicValue(10);
    t.TicFloatOffset(0.25);
    EXPECT_NEAR(t.TicVar(), 10 * kK + 0.25, 1e-15);
}

// The property groups follow different rules on when a let raises the change flag and which get
// lowers it, so each group is checked on a fresh element. Don't carry one group's rule over to
// another.
TEST(clsShapes3D, ColourLetsKeepTheirArgbCopyAndFlags) {
    clsShapes3D a;
    a.AnnularColor(0);  // black on a new element changes nothing
    EXPECT_EQ(a.AnnularColorA(), 0);
    EXPECT_FALSE(a.AnnularFlag());
    a.AnnularStopValue(0);
    EXPECT_FALSE(a.AnnularFlag());
    a.AnnularColor(255);
    EXPECT_TRUE(a.AnnularFlag());
    EXPECT_EQ(a.AnnularColor(), 255);  // the get acknowledges the change
    EXPECT_FALSE(a.AnnularFlag());
    a.AnnularColor(255);
    EXPECT_FALSE(a.AnnularFlag());

    clsShapes3D c;
    c.CaptionColor(0);
    EXPECT_TRUE(c.CaptionFlag());  // caption colours always flag
    c.CaptionFlag(false);
    // Unlike the caption colours, the caption text flags only a real change: empty text on a new
    // element is no change.
    c.Caption("");
    EXPECT_FALSE(c.CaptionFlag());
    c.Caption("ALT");
    EXPECT_TRUE(c.CaptionFlag());
    EXPECT_EQ(c.CaptionLength(), 3);
    // Just the low 24 bits of the colour are used. The top byte comes from the opacity, which is
    // still 0 here.
    c.CaptionBackColor(-1);
    EXPECT_EQ(static_cast<uint32_t>(c.CaptionBackColorA()), 0x00FFFFFFu);

    clsShapes3D m;
    m.MapLabel("");
    EXPECT_TRUE(m.MapLabelFlag());
    EXPECT_EQ(m.MapLabel(), "");
    EXPECT_FALSE(m.MapLabelFlag());

    clsShapes3D i;
    i.IconColor(0xFFFFFF);
    EXPECT_EQ(static_cast<uint32_t>(i.IconColorA()), 0x00FFFFFFu);  // opacity 0 at the let
    // The ARGB copy is made in the colour let, so a later change of opacity does not reach it
    // until the colour is set again.
    i.IconOpacity(255);
    EXPECT_EQ(static_cast<uint32_t>(i.IconColorA()), 0x00FFFFFFu);
    i.IconColor(0xFFFFFF);
    EXPECT_TRUE(i.IconFlag());
    EXPECT_EQ(i.IconColor(), 0xFFFFFF);
    EXPECT_TRUE(i.IconFlag());  // the colour get leaves the flag
    i.HasIconImage(true);
    EXPECT_FALSE(i.IconFlag());
    // An opacity this large overflows while the ARGB copy is built. The colour let then raises
    // error 6 and leaves both the old colour and the flag as they were.
    i.IconOpacity(40000);
    EXPECT_EQ(ErrorOf([&] { i.IconColor(255); }), 6);
    EXPECT_EQ(i.IconColor(), 0xFFFFFF);
    EXPECT_FALSE(i.IconFlag());

    clsShapes3D s;
    s.SymbolFlag(true);
    s.SymbolX(3);
    EXPECT_TRUE(s.SymbolFlag());
    EXPECT_EQ(s.SymbolX(), 3);
    EXPECT_FALSE(s.SymbolFlag());

    clsShapes3D l;
    l.LineColor(5);
    EXPECT_FALSE(l.LineFlag());
    l.LineCourse(10);
    EXPECT_TRUE(l.LineFlag());

    clsShapes3D t;
    // Opacity goes first because the colour let reads it. 128 becomes the top byte 0x80, and the
    // 255 in the colour's low byte moves up to bits 16 to 23, giving 0x80FF0000.
    t.TicOpacity(128);
    t.TicColor(255);
    EXPECT_EQ(static_cast<uint32_t>(t.TicColorA()), 0x80FF0000u);
}

// Setting 1 turns rotated labels on as a side effect, and going back to 0 does not turn them off.
// The values -1 and 0 leave a new element unrotated.
TEST(clsShapes3D, TicNormalForcesRotatedLabels) {
    for (int16_t v : {int16_t{-1}, int16_t{0}}) {
        clsShapes3D t;
        t.TicNormal(v);
        EXPECT_FALSE(t.TicLabelRotated()) << v;
    }
    clsShapes3D t;
    t.TicNormal(1);
    EXPECT_TRUE(t.TicLabelRotated());
    t.TicNormal(0);
    EXPECT_TRUE(t.TicLabelRotated());
}

// The table holds labels times repeat entries, here 3 * 2 = 6 with indices 0 to 5, so the repeat
// must be set before the labels. Before the first sizing even index 0 raises error 9.
TEST(clsShapes3D, LabelTablesAreSizedByRepeat) {
    clsShapes3D t;
    EXPECT_EQ(ErrorOf([&] { t.LabelValue(0); }), 9);
    t.TicLabelRepeat(2);
    t.TicLabels(3);
    EXPECT_EQ(t.TicLabels(), 6);
    t.LabelValue(5, "50");
    EXPECT_EQ(t.LabelValue(5), "50");
    EXPECT_EQ(ErrorOf([&] { t.LabelValue(6, "x"); }), 9);
    EXPECT_EQ(ErrorOf([&] { t.LabelID(-1); }), 9);
    // A count of 0 leaves the table and its text alone, whereas setting 3 again builds a new,
    // empty table.
    t.TicLabels(0);
    EXPECT_EQ(t.LabelValue(5), "50");
    t.TicLabels(3);
    EXPECT_EQ(t.LabelValue(5), "");
    // 20000 * 3 = 60000 is above the 16-bit limit of 32767, so error 6 is raised and the old count
    // of 6 stays.
    t.TicLabelRepeat(20000);
    EXPECT_EQ(ErrorOf([&] { t.TicLabels(3); }), 6);
    EXPECT_EQ(t.TicLabels(), 6);
    // Here the product is 0 although the label count is not, which raises error 9 instead of being
    // skipped.
    t.TicLabelRepeat(0);
    EXPECT_EQ(ErrorOf([&] { t.TicLabels(3); }), 9);
    EXPECT_EQ(t.TicLabels(), 6);
}

// The text is stored before its length is taken. 40000 exceeds 32767, so the error arrives in
// between and leaves the length at 0 and the flag down.
TEST(clsShapes3D, CaptionLongerThanAnIntegerIsStoredButNotCounted) {
    clsShapes3D c;
    std::string big(40000, 'x');
    EXPECT_EQ(ErrorOf([&] { c.Caption(big); }), 6);
    EXPECT_EQ(c.Caption().size(), 40000u);
    EXPECT_EQ(c.CaptionLength(), 0);
    EXPECT_FALSE(c.CaptionFlag());
}

TEST(clsShapes3D, VertexListAndTransforms) {
    clsShapes3D e;
    e.Vertices(4);
    e.DefineQUAD(2, -1, 1, 0, static_cast<int32_t>(0xFFFFFFFF), 0, 1);
    const auto& v = e.VertexList();
    EXPECT_EQ(v[2].x, -1);
    EXPECT_EQ(v[2].y, 1);
    EXPECT_EQ(v[2].diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(v[2].specular, 0u);
    EXPECT_EQ(v[2].tv, 1);
    EXPECT_EQ(v[0].x, 0);
    EXPECT_EQ(ErrorOf([&] { e.DefineVertex(4, 0, 0, 0, 0, 0, 0, 0); }), 9);
    // Setting the same size again still clears the vertices.
    e.Vertices(4);
    EXPECT_EQ(e.VertexList()[2].x, 0);

    const float pi = 3.14159265f;
    // A positive turn about z runs clockwise, carrying (0, 10) to (10, 0) for a quarter turn, and
    // keeps z. A turn about x keeps x and moves y into z.
    struct Case {
        ShapeVertex in;
        bool aboutZ;
        float angle;
        float x, y, z;
    } cases[] = {
        {{0, 10, 3}, true, pi / 2, 10, 0, 3},
        {{0, 10, 3}, true, pi, 0, -10, 3},
        {{2, 5, 0}, false, -pi / 2, 2, 0, 5},
    };
    for (const Case& c : cases) {
        ShapeVertex r = c.aboutZ ? clsShapes3D::RotateVertexZ(c.in, c.angle)
                                 : clsShapes3D::RotateVertexX(c.in, c.angle);
        EXPECT_NEAR(r.x, c.x, 1e-5);
        EXPECT_NEAR(r.y, c.y, 1e-5);
        EXPECT_NEAR(r.z, c.z, 1e-5);
    }
}

TEST(clsShapes3D, StartQuadsPlaceTheFirstQuad) {
    // A flat tic: lifted to the middle of its radii, then turned.
    clsShapes3D t;
    DefineQuad(t, 0.5f, 1.0f);
    t.TicInnerRadius(16);
    t.TicOuterRadius(18);
    t.TicOffset(0.25f);
    // The quad's centre goes to (16 + 18) / 2 = 17, so with a half height of 1 the edges lie at 18
    // and 16. The tic offset is subtracted from z.
    t.SetStartTic(0, 7);
    EXPECT_EQ(t.TicCnt(), 1);
    EXPECT_EQ(t.TextureIndex(), 7);
    EXPECT_FLOAT_EQ(t.VertexList()[0].x, -0.5f);
    EXPECT_FLOAT_EQ(t.VertexList()[0].y, 18.0f);
    EXPECT_FLOAT_EQ(t.VertexList()[3].y, 16.0f);
    EXPECT_FLOAT_EQ(t.VertexList()[0].z, -0.25f);

    clsShapes3D q;
    DefineQuad(q, 0.5f, 1.0f);
    q.TicInnerRadius(16);
    q.TicOuterRadius(18);
    q.SetStartTic(static_cast<float>(M_PI / 2), 0);
    Point c = Centre(q, 0);
    EXPECT_NEAR(c.x, 17, 1e-5);
    EXPECT_NEAR(c.y, 0, 1e-5);
    // After a quarter turn the top edge runs vertically, so its two ends share the same x.
    EXPECT_NEAR(std::fabs(q.VertexList()[1].x - q.VertexList()[0].x), 0, 1e-5);

    // An upright tic stands on the label radius.
    clsShapes3D n;
    DefineQuad(n, 0.5f, 1.0f);
    n.TicNormal(1);
    n.LinScale(1);
    n.TicLabelRadius(13);
    n.TicInnerRadius(16);
    n.TicOuterRadius(18);
    n.SetStartTic(0, 0);
    // Standing up moves the quad's height from y into z: y is the label radius 13, not the mean
    // tic radius 17, and z runs from 1 to -1.
    EXPECT_NEAR(n.VertexList()[0].y, 13, 1e-5);
    EXPECT_NEAR(n.VertexList()[0].z, 1, 1e-5);
    EXPECT_NEAR(n.VertexList()[3].z, -1, 1e-5);

    // An upright label carried round the circle.
    clsShapes3D l;
    DefineQuad(l, 1.0f, 1.0f);
    l.TicLabelRadius(13);
    l.TicInnerRadius(13);
    l.TicOuterRadius(13);
    l.SetStartLabel(static_cast<float>(M_PI / 2), 0);
    c = Centre(l, 0);
    EXPECT_NEAR(c.x, 13, 1e-4);
    EXPECT_NEAR(c.y, 0, 1e-4);
    EXPECT_NEAR(l.VertexList()[0].y, l.VertexList()[1].y, 1e-5);  // still axis-aligned

    // A start value of 0 places the non-linear quads exactly as the linear ones.
    for (bool rotated : {false, true}) {
        clsShapes3D a, b;
        for (clsShapes3D* e : {&a, &b}) {
            DefineQuad(*e, 1, 1);
            e->TicLabelRadius(13);
            e->TicLabelRotated(rotated);
            e->TicM1(2);
            e->TicX2(5);
            e->TicX3(10);
        }
        a.SetStartLabel(0.7f, 0);
        b.SetStartLabelNonlin(0.7f, 0.0f, 0);
        // Compared exactly, since a start value of 0 must add nothing to the position.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(a.VertexList()[i].x, b.VertexList()[i].x);
    }

    // Needles: flat ones stay, upright ones stand up with the base taken off twice.
    clsShapes3D flat;
    DefineQuad(flat, 1, 3);
    // The angle of 2 is ignored for a flat needle: the quad keeps its height of 3.
    flat.SetStartNeedle(2, 5);
    EXPECT_EQ(flat.VertexList()[0].y, 3);
    clsShapes3D up;
    DefineQuad(up, 1, 3);
    up.NeedleNormal(1);
    up.LinScale(1);
    up.NeedleBase(2);
    up.SetStartNeedle(0, 0);
    EXPECT_NEAR(up.VertexList()[0].x, -1, 1e-5);
    EXPECT_NEAR(up.VertexList()[0].y, 20, 1e-5);
    EXPECT_NEAR(up.VertexList()[0].z, 3 - 4, 1e-5);

    // Colours and texture coordinates stay with their vertex.
    clsShapes3D col;
    col.Vertices(4);
    // Each vertex gets its own colour and tu, so a swap of corners during the turn would show up.
    for (int i = 0; i < 4; ++i) col.DefineQUAD(i, i, i, 0, 100 + i, 0.25f * i, 0.5f);
    col.TicInnerRadius(4);
    col.TicOuterRadius(6);
    col.SetStartTic(1.0f, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(col.VertexList()[i].diffuse, static_cast<uint32_t>(100 + i));
        EXPECT_EQ(col.VertexList()[i].tu, 0.25f * i);
    }

    clsShapes3D hub;
    DefineQuad(hub, 2, 2);
    hub.SetStartHub(3);
    EXPECT_EQ(hub.TicCnt(), 1);
    EXPECT_EQ(hub.TextureIndex(), 3);
    EXPECT_EQ(hub.VertexList()[0].x, -2);

    // A new element has one vertex, too few for the four that placing a quad needs.
    clsShapes3D tooSmall;
    EXPECT_EQ(ErrorOf([&] { tooSmall.SetStartTic(0, 1); }), 9);
}

TEST(clsShapes3D, NonLinValueFollowsTheCurve) {
    clsShapes3D q;  // quadratic: X3 = 0
    q.TicM1(1);
    EXPECT_EQ(q.NonLinValue(2), 4);
    EXPECT_EQ(q.NonLinValue(-2), 4);
    q.TicM3(1.5f);
    EXPECT_EQ(q.NonLinValue(0), 1.5f);  // the curve's limit on both sides

    // A non-zero X3 selects the piecewise curve, where M1 to M4 are slopes that change at 10, 20
    // and 30 and the pieces join up. For 25 that is 10 * 1 + 10 * 2 + 5 * 3 = 45. Negative input
    // mirrors the curve, so -15 gives -20.
    clsShapes3D p;
    p.TicM1(1);
    p.TicX2(10);
    p.TicM2(2);
    p.TicX3(20);
    p.TicM3(3);
    p.TicX4(30);
    p.TicM4(4);
    struct Case {
        float v, expected;
    } cases[] = {{5, 5}, {15, 20}, {25, 45}, {35, 80}, {-15, -20}, {10, 10}};
    for (const Case& c : cases) EXPECT_EQ(p.NonLinValue(c.v), c.expected) << c.v;
}

TEST(clsShapes3D, RepeatsCopyTheStartQuadRoundTheDial) {
    const float quarter = static_cast<float>(M_PI / 2);
    // Copies 0 and 2 lie at the top and bottom in both directions, so copies 1 and 3 are what tell
    // a reversed dial apart.
    struct Case {
        int16_t reverse;
        double q1x, q3x;
    } cases[] = {{0, 10, -10}, {1, -10, 10}};
    for (const Case& c : cases) {
        clsShapes3D t;
        DefineQuad(t, 0.5f, 0.5f);
        t.TicInnerRadius(10);
        t.TicOuterRadius(10);
        t.SetStartTic(0, 0);
        t.RepeatTics(4, 0, quarter, 1, 0, 0, c.reverse);
        EXPECT_EQ(t.TicCnt(), 4);
        ASSERT_EQ(t.VertexList().size(), 16u);
        EXPECT_NEAR(Centre(t, 0).y, 10, 1e-4);
        EXPECT_NEAR(Centre(t, 1).x, c.q1x, 1e-4);
        EXPECT_NEAR(Centre(t, 2).y, -10, 1e-4);
        EXPECT_NEAR(Centre(t, 3).x, c.q3x, 1e-4);
    }

    clsShapes3D moved;
    DefineQuad(moved, 0.5f, 0.5f);
    moved.TicInnerRadius(10);
    moved.TicOuterRadius(10);
    moved.SetStartTic(0, 0);
    // The centre shift applies to the start quad too: quad 0 moves from x 0 to 5, and quad 1 from
    // 10 to 15.
    moved.RepeatTics(4, 0, quarter, 1, 5, 0, 0);
    EXPECT_NEAR(Centre(moved, 0).x, 5, 1e-4);
    EXPECT_NEAR(Centre(moved, 1).x, 15, 1e-4);

    // A straight curve spaces the non-linear copies as the linear ones.
    clsShapes3D lin, nl;
    for (clsShapes3D* e : {&lin, &nl}) {
        DefineQuad(*e, 0.5f, 0.5f);
        e->TicInnerRadius(10);
        e->TicOuterRadius(10);
        // Slope 1 with breaks far beyond the values used keeps all copies on the first straight
        // piece; X3 must be non-zero or the quadratic form would apply.
        e->TicM1(1);
        e->TicX2(1e6f);
        e->TicX3(2e6f);
        e->SetStartTic(0, 0);
    }
    lin.RepeatTics(6, 0, 0.2f, 1, 0, 0, 0);
    nl.RepeatTicsNonlin(6, 0, 0.2f, 10, 0, 1, 0, 0, 0);
    for (size_t i = 0; i < lin.VertexList().size(); ++i)
        EXPECT_NEAR(lin.VertexList()[i].x, nl.VertexList()[i].x, 1e-4);

    // Upright labels land on their circle, axis-aligned.
    clsShapes3D l;
    DefineQuad(l, 1, 1);
    l.TicLabelRadius(12);
    l.TicInnerRadius(3);  // the start quad sits elsewhere: the copies are placed absolutely
    l.TicOuterRadius(3);
    l.SetStartLabel(0, 0);
    l.RepeatLabels(3, 0, 0.5f, 1, 0, 0, 0);
    // Begins at 1 because quad 0 stays where SetStartLabel put it.
    for (int k = 1; k < 3; ++k) {
        EXPECT_NEAR(Centre(l, k).x, 12 * std::sin(0.5 * k), 1e-4);
        EXPECT_NEAR(Centre(l, k).y, 12 * std::cos(0.5 * k), 1e-4);
        EXPECT_NEAR(l.VertexList()[4 * k].y, l.VertexList()[4 * k + 1].y, 1e-5);
    }

    // Annular end segments: the band starts 3/4 of a step late and ends 0.6 early.
    clsShapes3D one;
    DefineQuad(one, 0.5f, 0.5f);
    one.AnnularInnerRadius(10);
    one.AnnularOuterRadius(10);
    one.SetStartAnnular(0, 0);
    one.RepeatAnnulars(1, 0, 0.4f, 1, 0, 0, 0);
    EXPECT_NEAR(Centre(one, 0).x, 0, 1e-5);
    clsShapes3D two;
    DefineQuad(two, 0.5f, 0.5f);
    two.AnnularInnerRadius(10);
    two.AnnularOuterRadius(10);
    two.SetStartAnnular(0, 0);
    two.RepeatAnnulars(2, 0, 0.4f, 1, 0, 0, 0);
    // Taking atan2 of x and y, in that order, measures the angle clockwise from the top. Quad 0
    // moves on from 0 to 0.75 * 0.4 = 0.3, and quad 1 moves back from 0.4 by 0.6 * 0.4 to 0.16. A
    // band of one segment, checked above, is not shifted.
    EXPECT_NEAR(std::atan2(Centre(two, 0).x, Centre(two, 0).y), 0.75 * 0.4, 1e-4);
    EXPECT_NEAR(std::atan2(Centre(two, 1).x, Centre(two, 1).y), 0.4 * 0.4, 1e-4);
}

TEST(clsShapes3D, RepeatsRefuseCountsThatCannotEnd) {
    // 9000 quads need 36000 vertices, above the 16-bit limit, hence error 6. A zero delta raises
    // error 11, division by zero, but not with a count of 1, where no spacing is calculated.
    struct Case {
        const char* what;
        int16_t count, steps;
        float delta;
        int error;
    } cases[] = {
        {"no stride", 4, 0, 1, 5},
        {"too many quads", 9000, 1, 1, 6},
        {"no quads", 0, 1, 1, 9},
        {"zero delta", 4, 1, 0, 11},
        {"zero delta, no copy to space", 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        clsShapes3D t;
        DefineQuad(t, 1, 1);
        EXPECT_EQ(
            ErrorOf([&] { t.RepeatTicsNonlin(c.count, 0, 0.1f, c.delta, 0, c.steps, 0, 0, 0); }),
            c.error)
            << c.what;
        // 8191 quads take 32764 vertices, the most whole quads that fit below 32767, so a refused
        // call must not have grown the list past that.
        EXPECT_LE(t.VertexList().size(), 4u * 8191u) << c.what;
    }
}

TEST(clsShapes3D, OutlineShapesAndVerticalText) {
    clsShapes3D c;
    // Circle angles start on the x axis, so the first point at 0 degrees is (10, 0), unlike the
    // dial angles, which start at the top.
    c.DefineCircle(0, 0, 10, 0, 90, 4, -1);
    EXPECT_EQ(c.LineCount(), 4);
    EXPECT_NEAR(c.VertexList()[0].x, 10, 1e-4);
    EXPECT_NEAR(c.VertexList()[0].y, 0, 1e-4);
    EXPECT_EQ(c.VertexList()[1].x, 0);  // only one point was written
    EXPECT_EQ(ErrorOf([&] { c.DefineCircle(0, 0, 10, 0, 90, 0, -1); }), 5);

    // Each character gets its own line, including a line end after the last. The argument is taken
    // by reference and used up, so callers that still need the text must pass a copy.
    std::string text = "AB";
    EXPECT_EQ(clsShapes3D::FlipTextVertical(text), "A\r\nB\r\n");
    EXPECT_EQ(text, "");
    std::string empty;
    EXPECT_EQ(clsShapes3D::FlipTextVertical(empty), "");
    // Splits into lines of three characters and gives the shorter remainder a line of its own.
    std::string five = "ABCDE";
    EXPECT_EQ(clsShapes3D::FlipTextVertical2(five, 3), "ABC\r\nDE\r\n");
}
