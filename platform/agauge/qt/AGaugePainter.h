#pragma once
// Draws a 2D gauge control with QPainter: back colour or picture, tics (bars, marks, pointers),
// hubs (lamps), digital needles, captions, outline, frame and bevel, anti-aliased. The widget
// and the headless renderers (tests, benchmarks, tools) share it.

#include <QImage>
#include <QSize>

class QPainter;

namespace agauge {
class AGauge;

// Paints the control over the whole of a device of that size (pixels).
void Paint(const AGauge& gauge, QPainter& painter, QSize size);
// The control drawn at its own size (or the size given).
QImage Render(const AGauge& gauge, QSize size = {});

}  // namespace agauge
