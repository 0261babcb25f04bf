// The gauge library's headers come before any Qt header: they use "slots" as a name, which Qt
// defines as a keyword macro.
#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "platform/vb/Text1252.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Qt from here on.
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "gaugelib/qt/UserVistrelWidget.h"

namespace {

constexpr float kTwipsPerPixel = 15.0f;
constexpr double kMaxPixels = 1 << 24;
// How far beyond a changed picture pixel's own screen pixels a repaint reaches at least, for
// the smooth filter.
constexpr int kFilterReach = 1;
// The most rows painted at once (see paintEvent).
constexpr int kBandRows = 64;
// The most rectangles kept for the next paint: a widget not painted for long (hidden) takes
// the whole picture when it is painted again.
constexpr size_t kMaxChanged = 64;

}  // namespace

UserVistrelWidget::UserVistrelWidget(UserVistrel& control, QWidget* parent)
    : QWidget(parent), control_(control) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    TakeWhole(VistrelRender::PresentedImage(control_));
    VistrelRender::SetPresentCallback(control_, [this] { Presented(); });
}

UserVistrelWidget::~UserVistrelWidget() {
    VistrelRender::SetPresentCallback(control_, nullptr);
}

void UserVistrelWidget::Presented() {
    const std::vector<d3d8::Rect>& rects = VistrelRender::PresentedRects(control_);
    if (rects.empty() || takeWhole_) return;
    const d3d8::Device* device = VistrelRender::DeviceOf(control_);
    const int width = device ? int(device->GetPresentParameters().BackBufferWidth) : 0;
    const int height = device ? int(device->GetPresentParameters().BackBufferHeight) : 0;
    // A new size, or rectangles past what a paint would copy one by one, are taken whole.
    if (image_.isNull() || image_.width() != width || image_.height() != height ||
        changed_.size() + rects.size() > kMaxChanged) {
        takeWhole_ = true;
        changed_.clear();
        update();
        return;
    }
    // A gauge redrawn in part changes a few rectangles: only they are copied into the image
    // kept, and only where they are shown is repainted.
    const QRect picture = PictureRect();
    for (const d3d8::Rect& r : rects) {
        const int left = std::max(r.left, 0), top = std::max(r.top, 0);
        const int right = std::min(r.right, width), bottom = std::min(r.bottom, height);
        if (left >= right || top >= bottom) continue;
        changed_.push_back({left, top, right, bottom});
        // The picture is stretched with smooth filtering: a screen pixel mixes the picture's
        // pixels next to where it samples, so a changed pixel also shows in screen pixels up to
        // one picture pixel away (half of it on either side, and one more for rounding).
        const double sx = double(picture.width()) / width;
        const double sy = double(picture.height()) / height;
        const int rx = kFilterReach + int(std::ceil(sx / 2));
        const int ry = kFilterReach + int(std::ceil(sy / 2));
        const int x0 = picture.x() + int(std::floor(left * sx)) - rx;
        const int y0 = picture.y() + int(std::floor(top * sy)) - ry;
        const int x1 = picture.x() + int(std::ceil(right * sx)) + rx;
        const int y1 = picture.y() + int(std::ceil(bottom * sy)) + ry;
        update(QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)));
    }
}

QImage::Format UserVistrelWidget::KeptFormat(int width, int height) const {
    const QRect box = PictureRect();
    return box.width() * 2 >= width && box.height() * 2 >= height
               ? QImage::Format_ARGB32_Premultiplied
               : QImage::Format_RGBA8888;
}

void UserVistrelWidget::Take() {
    if (!takeWhole_ && changed_.empty()) return;
    const d3d8::Image& image = VistrelRender::PresentedImage(control_);
    const bool whole = takeWhole_;
    takeWhole_ = false;
    std::vector<d3d8::Rect> changed;
    changed.swap(changed_);
    if (image.empty()) return;
    if (whole || image_.width() != image.width || image_.height() != image.height ||
        image_.format() != KeptFormat(image.width, image.height))
        return TakeWhole(image);
    for (const d3d8::Rect& r : changed) Copy(image, r);
}

void UserVistrelWidget::TakeWhole(const d3d8::Image& image) {
    if (image.empty()) {
        image_ = QImage();
        return;
    }
    const QImage::Format format = KeptFormat(image.width, image.height);
    if (image_.width() != image.width || image_.height() != image.height ||
        image_.format() != format)
        image_ = QImage(image.width, image.height, format);
    if (image_.isNull()) return;  // no memory for it: nothing is shown
    Copy(image, d3d8::Rect{0, 0, image.width, image.height});
}

void UserVistrelWidget::Copy(const d3d8::Image& image, const d3d8::Rect& r) {
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const size_t width = size_t(r.right - r.left);
    for (int y = r.top; y < r.bottom; ++y) {
        const uint8_t* from =
            image.rgba.data() + (size_t(y) * size_t(image.width) + size_t(r.left)) * 4;
        uchar* to = bits + y * stride + r.left * 4;
        if (image_.format() == QImage::Format_RGBA8888) {
            std::memcpy(to, from, width * 4);
            continue;
        }
        // An opaque pixel only changes its order (red and blue swap places in the word); a row
        // that holds any other is premultiplied as Qt premultiplies a picture it converts.
        auto* out = reinterpret_cast<QRgb*>(to);
        uint32_t opaque = 0xFF000000u;
        for (size_t x = 0; x < width; ++x) {
            uint32_t v;
            std::memcpy(&v, from + x * 4, 4);
            opaque &= v;
            out[x] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
        }
        if (opaque == 0xFF000000u) continue;
        for (size_t x = 0; x < width; ++x)
            out[x] =
                qPremultiply(qRgba(from[x * 4], from[x * 4 + 1], from[x * 4 + 2], from[x * 4 + 3]));
    }
}

QRect UserVistrelWidget::PictureRect() const {
    const VistrelRender::PictureBox& box = VistrelRender::Pic1Of(control_);
    // Twips to whole pixels; a surface far beyond any screen is kept within what QRect holds.
    auto pixels = [](float twips) {
        double v = std::round(static_cast<double>(twips) / kTwipsPerPixel);
        return static_cast<int>(std::clamp(v, -kMaxPixels, kMaxPixels));
    };
    return QRect(pixels(box.left), pixels(box.top), pixels(box.width), pixels(box.height));
}

void UserVistrelWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    control_.UserControl_Resize(static_cast<float>(width()) * kTwipsPerPixel,
                                static_cast<float>(height()) * kTwipsPerPixel);
    update();
}

int16_t UserVistrelWidget::ButtonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

int16_t UserVistrelWidget::ShiftMask(Qt::KeyboardModifiers modifiers) {
    int16_t mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= 1;
    if (modifiers & Qt::ControlModifier) mask |= 2;
    if (modifiers & Qt::AltModifier) mask |= 4;
    return mask;
}

void UserVistrelWidget::paintEvent(QPaintEvent* event) {
    Take();
    // Resized since the picture was taken: it is kept as the new size draws it, taken again
    // from the image presented where that is still there.
    const QImage::Format format = KeptFormat(image_.width(), image_.height());
    if (!image_.isNull() && image_.format() != format) {
        const d3d8::Image& image = VistrelRender::PresentedImage(control_);
        if (image.width == image_.width() && image.height == image_.height())
            TakeWhole(image);
        else
            image_ = image_.convertToFormat(format);
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Qt hands a fill or a stretch of more rows than about a hundred to threads of its own, at
    // two to six times the processor time of drawing it on this one: each rectangle to paint
    // goes in bands of fewer rows, each band black with the picture over it, as the whole.
    const QRect picture = PictureRect();
    for (const QRect& r : event->region())
        for (int y = r.top(); y <= r.bottom(); y += kBandRows) {
            const QRect band(r.left(), y, r.width(), std::min(kBandRows, r.bottom() + 1 - y));
            p.setClipRect(band);
            p.fillRect(band, Qt::black);
            if (!image_.isNull()) p.drawImage(picture, image_);
        }
    p.setClipping(false);
    if (control_.GaugeBorderStyle() == 1) {
        // Fixed single border.
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (control_.NameOverlayVisible()) {
        QString text = QString::fromUtf8(vb::Utf8FromCp1252(control_.NameOverlayText()).c_str());
        QRect box = p.fontMetrics().boundingRect(text).adjusted(-2, -1, 2, 1);
        box.moveTopLeft(QPoint(0, 0));
        p.fillRect(box, QColor(0xFF, 0xFF, 0xC0));
        p.setPen(Qt::gray);
        p.drawText(box, Qt::AlignCenter, text);
    }
}

void UserVistrelWidget::mousePressEvent(QMouseEvent* event) {
    int16_t button = ButtonCode(event->button());
    int16_t shift = ShiftMask(event->modifiers());
    QPointF at = event->position();
    float x = static_cast<float>(at.x()) * kTwipsPerPixel;
    float y = static_cast<float>(at.y()) * kTwipsPerPixel;
    pressed_ = event->button() == Qt::LeftButton;
    control_.Pic1_MouseDown(button, shift, x, y);
}

void UserVistrelWidget::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a left press and release on the picture.
    bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
    pressed_ = false;
    if (click) control_.Pic1_Click();
}

void UserVistrelWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a left double-click raises DblClick in place of another MouseDown.
    // Only the left button double-clicks: a quick second press of another button is a press
    // like the first.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    pressed_ = false;
    control_.Pic1_DblClick();
}
