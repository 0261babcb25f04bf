#pragma once
// The Qt face of a 3D gauge control: a black picture area ("Pic1") that shows the frame the
// control last presented, stretched over the area, and passes the mouse on to the control,
// which raises Click, DblClick and MouseDown to its host.

#include <QImage>
#include <QWidget>
#include <vector>

class UserVistrel;

namespace d3d8 {
struct Image;
struct Rect;
}  // namespace d3d8

class UserVistrelWidget : public QWidget {
  public:
    // The control must outlive the widget.
    explicit UserVistrelWidget(UserVistrel& control, QWidget* parent = nullptr);
    ~UserVistrelWidget() override;

    UserVistrel& Control() const { return control_; }
    // The picture area, in pixels: where the control's last resize put its drawing surface, at
    // the widget's top-left corner, the widget's size times the control's width and height
    // factors (taller than the widget, and cut off, for an aspect below 1).
    QRect PictureRect() const;
    // What is shown now: the picture of the control's last present (taken now if it was
    // presented since the last paint), in the format it is kept in (see KeptFormat).
    const QImage& Shown() {
        Take();
        return image_;
    }

    // The mouse state as the control's events carry it: buttons 1 left, 2 right, 4 middle;
    // shift mask 1 Shift, 2 Ctrl, 4 Alt; positions in twips (15 per pixel).
    static int16_t ButtonCode(Qt::MouseButton button);
    static int16_t ShiftMask(Qt::KeyboardModifiers modifiers);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Every resize of the widget is a resize of the control, in twips.
    void resizeEvent(QResizeEvent* event) override;

  private:
    // A present: notes what it changed and schedules the repaint of where that is shown. The
    // pixels are taken at the paint, so the control's next work runs while they are made.
    void Presented();
    // Takes the pixels presented since the last take into the image kept: only the rectangles
    // noted, or all of it when a present changed the size or took the whole picture. A present
    // whose pixels could not be read (an empty image) keeps what was shown.
    void Take();
    void TakeWhole(const d3d8::Image& image);
    // Copies a rectangle of the image presented into the picture kept, in the picture's format.
    void Copy(const d3d8::Image& image, const d3d8::Rect& r);
    // The format a picture of this size is kept in to be shown over the picture area. Shown at
    // half its size or larger (a panel's gauges are drawn at twice their resolution), one kept
    // premultiplied in Qt's own order is smoothed by Qt's faster path into the same screen pixels
    // as one kept in the device's order, which Qt converts to that first, pixel by pixel, as it
    // draws, at about three times the cost; shrunk further, the two paths round apart, so the
    // picture is kept in the device's order there.
    QImage::Format KeptFormat(int width, int height) const;

    UserVistrel& control_;
    QImage image_;
    // What the presents since the last take changed (takeWhole_: everything).
    std::vector<d3d8::Rect> changed_;
    bool takeWhole_ = false;
    bool pressed_ = false;
};
