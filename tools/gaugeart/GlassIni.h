// The glass gauges' definition files: every element kind with every key the gauge library
// reads, so that drums, draw passes, clipping and label tables can be set. A GlassGauge holds
// the elements by index; elements not set are written as spares (present and off).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/gaugeart/GaugeIni.h"

namespace gaugeart::glassini {

struct GScale {
    double min = 0, max = 360, startDeg = 0, stopDeg = 360;
    double originX = 0, originY = 0;
    int direction = 0;
    double relSize = 1;
    int drawOrder = 0;
    double clipMin = 10, clipMax = 500;
    bool clipAnnular = false, clipTic = false;
    bool on = true;
};

struct GTic {
    bool on = true;
    int scale = 0;
    int opacity = 255;
    int32_t colour = kWhite;
    double start = 0, stop = 0, delta = 10;
    double floatOffsetDeg = 0;
    int font = 0;
    double inner = 0, outer = 1, width = 0.2;
    bool label = false;
    double labelRadius = 0;
    bool labelRotated = false, xtraRotated = false;
    int normal = 0;
    double factor = 1, offset = 0, labelOffset = 0;
    int32_t labelColour = kWhite, labelBack = kNoColour;
    int decimals = 0;
    std::vector<std::string> labels{};  // text labels; empty: numeric labels
};

struct GAnnular {
    bool on = true;
    int32_t colour = kWhite;
    double floatOffsetDeg = 0;
    double inner = 0, outer = 1;
    int scale = 0;
    double start = 0, stop = 0;
    int normal = 0;
    double offset = 0;
};

struct GBug {
    bool on = false;
    int32_t colour = kWhite;
    double width = 1, base = 10, length = 1;
    int scale = 0, tic = 0;
    int normal = 0;
    std::string image{};
};

struct GCaption {
    std::string text;
    double x = 0, y = 0;
    int font = 0;
    bool on = true;
    int32_t colour = kWhite, back = kNoColour;
    std::string align = "C";
    double xRight = 0;  // right edge, for "R"
};

struct GFont {
    double size = 8;
    bool bold = true;
    std::string face = "Arial";
    int resolution = 64;
};

struct GIcon {
    bool on = false;
    int32_t colour = kWhite;
    int opacity = 255;
    double width = 1, height = 1, x = 0, y = 0;
    std::string image{};
};

struct GNeedle {
    bool on = false;
    int32_t colour = kWhite;
    double length = 1, width = 0.2, base = 0;
    int scale = 0;
    int normal = 0;
    std::string image{};
    double stop = -100000;
    bool smoothing = false;
};

// The glass gauges' meta section; the element counts are filled in from the gauge.
struct GMeta : Meta {
    GMeta() {
        family = codeBase = "Boeing";
        quadSize = 2;
        labelOffsetX = labelOffsetY = 0;
        height = width = 260;
    }
};

struct GBack {
    int32_t colour = 0;
    std::string picture, mask;
    double picScale = 1, maskScale = 1;
};

// One glass gauge: counts and elements by index.
class GlassGauge {
  public:
    GMeta meta;
    GBack back;
    int annulars = 0, bugs = 0, captions = 0, icons = 0, needles = 0, scales = 1, tics = 0;
    std::map<int, GAnnular> annular;
    std::map<int, GBug> bug;
    std::map<int, GCaption> caption;
    std::vector<GFont> fonts{GFont{}};
    std::map<int, GIcon> icon;
    std::map<int, GNeedle> needle;
    std::map<int, GScale> scale;
    std::map<int, GTic> tic;

    std::string Text() const;
};

}  // namespace gaugeart::glassini
