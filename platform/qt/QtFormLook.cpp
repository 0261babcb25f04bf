#include "platform/qt/QtFormLook.h"

#include <cmath>

#include "platform/qt/QtText.h"
#include "platform/win32/Path.h"

namespace qtviews {

int Px(float twips) {
    return static_cast<int>(std::lround(twips / 15.0f));
}

QColor ColorOf(int32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The style's grey for disabled text is made for its own light grey: on a coloured background
// (the set-up dialogs' blue-grey) it all but vanishes, so greyed captions take a shade of the
// background instead, as Windows' etched text does.
void SetDisabledText(QPalette& pal, const QColor& back) {
    const QColor text = back.lightness() > 96 ? back.darker(175) : back.lighter(175);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, text);
}

QFont FontOf(const forms::FontSpec& f) {
    QFont q(Q(f.Name));
    if (f.Size > 0) q.setPointSizeF(f.Size);
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    q.setStrikeOut(f.Strikethrough);
    return q;
}

QPixmap PictureOf(const std::string& path) {
    if (path.empty()) return {};
    return QPixmap(QString::fromUtf8(win32::Path::Native(path).c_str()));
}

}  // namespace qtviews
