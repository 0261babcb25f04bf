#include "platform/qt/WindowPlace.h"

#include <algorithm>

namespace qtviews {

namespace {

// A start along one axis: within [low, high - size] where the size fits, else at low.
int Within(int start, int size, int low, int high) {
    return std::max(low, std::min(start, high - size));
}

}  // namespace

WindowPlace PlaceWindow(const QRect& available, const std::optional<QMargins>& margins,
                        const QMargins& assumed, const QSize& inner, const QPoint& wanted) {
    const QMargins m = margins.value_or(assumed);
    const int width = inner.width() + m.left() + m.right();
    const int height = inner.height() + m.top() + m.bottom();
    // QRect's right and bottom are the last pixels inside it.
    const QPoint frame(Within(wanted.x(), width, available.left(), available.right() + 1),
                       Within(wanted.y(), height, available.top(), available.bottom() + 1));
    return {frame, frame + QPoint(m.left(), m.top())};
}

}  // namespace qtviews
