#pragma once

#include <QString>
#include <string>

#include "platform/vb/Text1252.h"

namespace qtviews {

// The program's Windows-1252 text where it meets Qt.
// Whole texts both ways: a Chr(0) inside a text is a character, not its end.
inline QString Q(const std::string& text) {
    std::string utf8 = vb::Utf8FromCp1252(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string S(const QString& text) {
    return vb::Cp1252FromUtf8(text.toUtf8().toStdString());
}

}  // namespace qtviews
