#pragma once
// Where a form's window stands on the screen. The form asks for the place of its frame (title bar
// and borders included); the window system tells the frame only once the window is mapped, and
// a screen may be smaller than the form, or have a panel along an edge. One rule for every form,
// at its first show, when shown again and when its frame becomes known: the whole frame on the
// screen's free area where it fits, and where it does not, its top-left corner (the title bar,
// by which the user moves it) on it.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace qtviews {

struct WindowPlace {
    QPoint frame;  // the frame's top-left corner
    QPoint inner;  // the inner area's top-left corner, which is frame + the margins used
};

// available: the screen's area free for windows. margins: the frame the window system reported,
// or none while it has not (then `assumed`, the frame the form itself counts with, stands in).
// inner: the size of the window's inner area. wanted: where the form asks its frame to be.
WindowPlace PlaceWindow(const QRect& available, const std::optional<QMargins>& margins,
                        const QMargins& assumed, const QSize& inner, const QPoint& wanted);

}  // namespace qtviews
