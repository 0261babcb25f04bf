/*
 * Draws the current state of a gauge with QPainter, onto a given painter through Paint or into a
 * new image through Render. Paint lays down the background and picture, then tics, hubs, needle
 * readouts and captions clipped to the frame's shape, and last the outline and frame over the
 * edge. Positions in gauge units go through Space, which turns them into pixels for the size being
 * drawn, so one gauge can be drawn at different sizes. The gauge is only read; what lasts between
 * calls is the cache of loaded pictures.
 */
#include "platform/agauge/qt/AGaugePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "platform/agauge/AGauge.h"
#include "platform/qt/QtText.h"
#include "platform/vb/Format.h"
#include "platform/vb/Variant.h"

namespace agauge {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A position with this value takes the element off the panel. The tests use exact equality, which
// works because -99 has an exact float form.
constexpr float kParked = -99.0f;

// Red is in the low byte, so 0x0000FF is pure red. The level dims all channels alike: 200 at level
// 128 gives 200 * 128 / 255 = 100.
QColor Colour(int32_t c, int level = 255) {
    // A system colour number (the high bit set) has no meaning on the panel: mid grey.
    if (c < 0) c = 0x808080;
    level = std::clamp(level, 0, 255);
    auto channel = [level](int v) { return v * level / 255; };
    return QColor(channel(c & 0xFF), channel((c >> 8) & 0xFF), channel((c >> 16) & 0xFF));
}

QColor Lighter(const QColor& c, int percent) {
    return c.lighter(percent);
}

// The control's units: the shorter side / 3.4 pixels, origin at the centre, Y up.
struct Space {
    // For a 340 by 340 picture u is 100 and the centre is (170, 170), so P(1, 1) is (270, 70). A
    // positive shift moves up on a tall or square gauge and right on a wide one.
    double cx = 0, cy = 0, u = 1;
    bool tall = true;
    QPointF P(double x, double y) const { return {cx + x * u, cy - y * u}; }
    // A pointer's shift moves along the long axis.
    QPointF Shift(double s) const { return tall ? QPointF(0, -s * u) : QPointF(s * u, 0); }
};

QFont FontOf(const AGauge& g, int16_t id) {
    const std::vector<Font>& fonts = g.FontList();
    // An id outside the list falls back to a default Font, so an element with a stale font number
    // is still drawn.
    Font f =
        id >= 0 && static_cast<size_t>(id) < fonts.size() ? fonts[static_cast<size_t>(id)] : Font{};
    QFont q(qtviews::Q(f.Name));
    // Points become pixels at 96 per inch, so 12 points give 16 pixels whatever the device's own
    // resolution. Qt doesn't accept a pixel size of 0, hence the minimum of 1.
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.Size * 96.0 / 72.0))));
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setStrikeOut(f.Strikethru);
    q.setUnderline(f.Underline);
    q.setStyleStrategy(QFont::PreferAntialias);
    return q;
}

const QImage* Picture(const std::string& nativePath) {
    // Pictures are kept by path for the life of the program. A failed load is stored too, so a
    // missing file isn't tried again on each repaint, and a file changed on disk isn't read again.
    static QHash<QString, QImage> cache;
    QString key = QString::fromStdString(nativePath);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.insert(key, QImage(key));
    // The pointer leads into the hash, and a later insert may move its contents, so callers should
    // use it at once and not keep it.
    return it->isNull() ? nullptr : &*it;
}

// Names are matched with exact case. Any other name, "None" included, gives the plain rectangle,
// so clipping always has a shape to work with.
QPainterPath ShapePath(const std::string& shape, const QRectF& r) {
    QPainterPath path;
    if (shape == "Ellipse" || shape == "Circle")
        path.addEllipse(r);
    else if (shape == "Rounded")
        path.addRoundedRect(r, std::min(r.width(), r.height()) / 8,
                            std::min(r.width(), r.height()) / 8);
    else
        path.addRect(r);
    return path;
}

void DrawTic(const AGauge& g, const Space& sp, QPainter& p, size_t i) {
    const Tic& t = g.TicList()[i];
    // Both radii must be parked to hide the tic; one alone doesn't.
    if (t.InnerRadius == kParked && t.OuterRadius == kParked) return;
    if (t.Width <= 0) return;
    const std::vector<Scale>& scales = g.ScaleList();
    Scale sc = t.ScaleID >= 0 && static_cast<size_t>(t.ScaleID) < scales.size()
                   ? scales[static_cast<size_t>(t.ScaleID)]
                   : Scale{};
    // Angle 0 points up and angles grow clockwise: at 90 degrees the sine gives dx = 1 and the
    // cosine dy = 0, which is to the right.
    const double a = (sc.StartAngle + t.FloatOffset) * kPi / 180.0;
    const double dx = std::sin(a), dy = std::cos(a);   // along the tic
    const double nx = std::cos(a), ny = -std::sin(a);  // across it
    const QPointF shift = sp.Shift(g.TicShift(i));
    const QPointF p1 =
        sp.P(sc.OriginX + dx * t.InnerRadius, sc.OriginY + dy * t.InnerRadius) + shift;
    const QPointF p2 =
        sp.P(sc.OriginX + dx * t.OuterRadius, sc.OriginY + dy * t.OuterRadius) + shift;
    const double half = t.Width / 2.0;
    // This is an offset, not a position, so it is scaled without the centre, and its Y is negated
    // by hand because pixels count downwards.
    const QPointF across(nx * half * sp.u, -ny * half * sp.u);
    const QColor colour = Colour(t.Color);
    if (t.InnerRadius == t.OuterRadius) {
        // A line across, as long as the width.
        QPen pen(colour, std::max(1.0, sp.u * 0.03));
        // A flat cap keeps the line exactly as long as the tic's width; other caps would lengthen
        // it.
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(p1 - across, p1 + across);
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    if (t.Style == 2) {
        // A triangle with its base at the inner radius and its tip at the outer one.
        p.drawPolygon(QPolygonF({p1 - across, p1 + across, p2}));
    } else if (t.Style == 1) {
        // The round caps reach half a width beyond both radii.
        QPen pen(colour, t.Width * sp.u, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(p1, p2);
    } else {
        p.drawPolygon(QPolygonF({p1 - across, p1 + across, p2 + across, p2 - across}));
    }
}

void DrawText(QPainter& p, const QFont& font, const QColor& colour, const QString& text, QPointF at,
              int16_t align, const QColor* box) {
    if (text.isEmpty()) return;
    QFontMetricsF m(font);
    const double w = m.horizontalAdvance(text);
    // The text is centred on the point unless align is 1, where it starts there, or 2, where it
    // ends there.
    double x = at.x() - w / 2;
    if (align == 1) x = at.x();
    if (align == 2) x = at.x() - w;
    // The point is the middle of the text's height, but Qt draws from the baseline. With ascent 12
    // and descent 4 the baseline goes 4 below the point, and the text reaches 8 either way.
    const double baseline = at.y() + (m.ascent() - m.descent()) / 2;
    if (box) {
        p.setPen(Qt::NoPen);
        p.setBrush(*box);
        p.drawRect(QRectF(x - 2, at.y() - m.height() / 2 - 1, w + 4, m.height() + 2));
    }
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QPointF(x, baseline), text);
}

void DrawFrame(const AGauge& g, QPainter& p, const QRectF& r) {
    const QColor frame = Colour(g.FrameColor());
    const std::string& shape = g.FrameShape();
    // No shape means no bevel either, since this leaves before both.
    if (shape == "None") return;
    double inset = 0;
    if (g.FrameStyle() > 0 && g.BorderWidth() > 0) {
        const double bw = g.BorderWidth();
        // A pen is centred on its path, so the path is moved in by half the width: a border of 6
        // follows a path 3 inside and covers 0 to 6.
        QRectF fr = r.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
        if (g.FrameStyle() == 1) {
            p.setPen(QPen(frame, bw));
            p.setBrush(Qt::NoBrush);
            p.drawPath(ShapePath(shape, fr));
        } else {
            // Raised: light on the top left, dark on the bottom right; sunk the other way.
            const bool raised = g.FrameStyle() == 2;
            QLinearGradient grad(fr.topLeft(), fr.bottomRight());
            grad.setColorAt(0, raised ? Lighter(frame, 170) : frame.darker(200));
            grad.setColorAt(0.5, frame);
            grad.setColorAt(1, raised ? frame.darker(200) : Lighter(frame, 170));
            p.setPen(QPen(QBrush(grad), bw));
            p.setBrush(Qt::NoBrush);
            p.drawPath(ShapePath(shape, fr));
        }
        // The bevel starts where the border ends. With a border of 6 and a bevel of 4 its path
        // lies 8 inside and covers 6 to 10.
        inset = bw;
    }
    if (g.BevelOuter() > 0 && g.BevelWidth() > 0) {
        const double bv = g.BevelWidth();
        QRectF br = r.adjusted(inset + bv / 2, inset + bv / 2, -inset - bv / 2, -inset - bv / 2);
        const bool raised = g.BevelOuter() == 1;
        QLinearGradient grad(br.topLeft(), br.bottomRight());
        // Lightening multiplies the brightness, so black would stay black and the bevel would not
        // show; a very dark frame uses this grey instead.
        QColor base = frame.lightness() < 40 ? QColor(90, 90, 90) : frame;
        grad.setColorAt(0, raised ? Lighter(base, 160) : base.darker(220));
        grad.setColorAt(1, raised ? base.darker(220) : Lighter(base, 160));
        p.setPen(QPen(QBrush(grad), bv));
        p.setBrush(Qt::NoBrush);
        p.drawPath(ShapePath(shape, br));
    }
}

}  // namespace

void Paint(const AGauge& g, QPainter& p, QSize size) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF r(0, 0, size.width(), size.height());
    const QColor back = Colour(g.BackColor());
    p.fillRect(r, back);
    // A blank gauge shows its back colour and nothing else, not even the frame.
    if (g.RenderBlank() != 0) return;
    if (!g.BackPicture().empty())
        if (const QImage* pic = Picture(g.BackPicture())) p.drawImage(r, *pic);

    Space sp;
    sp.cx = size.width() / 2.0;
    sp.cy = size.height() / 2.0;
    sp.u = std::max(1.0, std::min(size.width(), size.height()) / 3.4);
    // A square gauge counts as tall, so its pointers shift vertically.
    sp.tall = size.height() >= size.width();

    p.save();
    // Keeps long tics and texts within the frame's shape. The restore after the captions lifts the
    // clip, so that the outline and frame are drawn whole.
    p.setClipPath(ShapePath(g.FrameShape(), r));
    for (size_t i = 0; i < g.TicList().size(); ++i) DrawTic(g, sp, p, i);
    for (const Hub& h : g.HubList()) {
        const QColor c = Colour(h.Color);
        p.setPen(QPen(c.darker(160), 1));
        p.setBrush(c);
        p.drawEllipse(sp.P(h.X, h.Y), h.Radius * sp.u, h.Radius * sp.u);
    }
    for (const Needle& n : g.NeedleList()) {
        if (n.DigitalY == kParked) continue;
        const QString text = qtviews::Q(n.Digits());
        const QColor box = Colour(n.Color);
        // The level dims only the digits; the box behind them keeps the needle's full colour, and
        // at level 0 the digits are black.
        DrawText(p, FontOf(g, n.DigitalFontID), Colour(n.DigitalColor, n.Level), text,
                 sp.P(n.DigitalX, n.DigitalY), 0, &box);
    }
    // Counted by index because CaptionShift needs the caption's number, not the caption.
    for (size_t i = 0; i < g.CaptionList().size(); ++i) {
        const Caption& c = g.CaptionList()[i];
        if (c.Y == kParked) continue;
        DrawText(p, FontOf(g, c.FontID), Colour(c.Color), qtviews::Q(vb::CStr(c.Text)),
                 sp.P(c.X, c.Y) + sp.Shift(g.CaptionShift(i)), c.Align, nullptr);
    }
    p.restore();
    if (g.Outline()) {
        // Keeps the outline 2 pixels inside the border and bevel together, as the frame is drawn
        // afterwards and would cover it.
        const double in = std::max<double>(2, g.BorderWidth() + g.BevelWidth() + 2);
        p.setPen(QPen(Colour(g.OutlineColor()), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(ShapePath(g.FrameShape(), r.adjusted(in, in, -in, -in)));
    }
    DrawFrame(g, p, r);
}

QImage Render(const AGauge& gauge, QSize size) {
    // Without a usable size the gauge's own is taken, rounded and at least 1 by 1, because
    // QPainter can't draw on an empty image.
    if (!size.isValid() || size.isEmpty())
        size = QSize(std::max(1, static_cast<int>(std::lround(gauge.PixelWidth()))),
                     std::max(1, static_cast<int>(std::lround(gauge.PixelHeight()))));
    // A new QImage holds undefined pixels; the fill at the start of Paint covers them all.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    Paint(gauge, p, size);
    return image;
}

}  // namespace agauge
