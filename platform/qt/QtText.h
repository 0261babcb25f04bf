#pragma once

#include <QString>
#include <string>

#include "platform/vb/Text1252.h"

namespace qtviews {

// The program's Windows-1252 text where it meets Qt.
inline QString Q(const std::string& text) {
    return QString::fromUtf8(vb::Utf8FromCp1252(text).c_str());
}
inline std::string S(const QString& text) {
    return vb::Cp1252FromUtf8(text.toUtf8().toStdString());
}

}  // namespace qtviews
