#pragma once
// The form models' units and looks as Qt's: twips, colour numbers, font records and picture
// files.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <cstdint>
#include <string>

#include "platform/forms/Control.h"

namespace qtviews {

// 15 twips a pixel.
int Px(float twips);
// A colour number (0x00BBGGRR) as a Qt colour.
QColor ColorOf(int32_t c);
// Greyed captions on a coloured background.
void SetDisabledText(QPalette& pal, const QColor& back);
QFont FontOf(const forms::FontSpec& f);
// The picture file a control names; none for an empty name.
QPixmap PictureOf(const std::string& path);

}  // namespace qtviews
