#include "tools/gaugeart/GlassIni.h"

namespace gaugeart::glassini {

namespace {

template <class T>
T At(const std::map<int, T>& m, int i, T spare) {
    auto it = m.find(i);
    return it == m.end() ? spare : it->second;
}

}  // namespace

std::string GlassGauge::Text() const {
    Ini ini(10);
    Meta m = meta;
    m.annulars = annulars;
    m.bugs = bugs;
    m.captions = captions;
    m.fonts = static_cast<int>(fonts.size());
    m.icons = icons;
    m.needles = needles;
    m.scales = scales;
    m.tics = tics;
    writeMeta(ini, m);

    for (int i = 0; i < annulars; ++i) {
        GAnnular spare;
        spare.on = false;
        const GAnnular a = At(annular, i, spare);
        ini.section("Annular" + std::to_string(i));
        ini.key("AnnularID", i);
        ini.flag("AnnularOn", a.on);
        ini.key("AnnularColor", a.colour);
        ini.key("AnnularFloatOffset", a.floatOffsetDeg * kDegToRad);
        ini.key("AnnularInnerRadius", a.inner);
        ini.key("AnnularOuterRadius", a.outer);
        ini.key("AnnularScaleID", a.scale);
        ini.key("AnnularStartValue", a.start);
        ini.key("AnnularStopValue", a.stop);
        ini.key("AnnularNormal", a.normal);
        ini.key("AnnularOffset", a.offset);
    }

    writeBack(ini, back.picture, back.mask, back.colour, back.picScale, back.maskScale);

    for (int i = 0; i < bugs; ++i) {
        const GBug b = At(bug, i, GBug{});
        ini.section("Bug" + std::to_string(i));
        ini.key("BugID", i);
        ini.flag("BugOn", b.on);
        ini.key("BugColor", b.colour);
        ini.key("BugLength", b.length);
        ini.key("BugScaleID", b.scale);
        ini.key("BugTicID", b.tic);
        ini.key("BugValue", 0);
        ini.key("BugWidth", b.width);
        ini.key("BugBase", b.base);
        ini.key("BugNormal", b.normal);
        ini.key("BugImage", b.image);
    }

    for (int i = 0; i < captions; ++i) {
        GCaption spare;
        spare.on = false;
        const GCaption c = At(caption, i, spare);
        ini.section("Caption" + std::to_string(i));
        ini.key("CaptionID", i);
        ini.flag("CaptionOn", c.on);
        ini.key("CaptionLength", static_cast<int>(c.text.size()));
        ini.key("Caption", c.text);
        ini.key("CaptionColor", c.colour);
        ini.key("CaptionBackColor", c.back);
        ini.key("CaptionAlign", c.align);
        if (c.align == "R")
            ini.key("CaptionXRight", c.xRight);
        else
            ini.key("CaptionXRight", "");
        ini.key("CaptionFontID", c.font);
        ini.key("CaptionX", c.x);
        ini.key("CaptionY", c.y);
    }

    for (size_t i = 0; i < fonts.size(); ++i) {
        const GFont& f = fonts[i];
        writeFont(ini, static_cast<int>(i), f.size, f.bold, f.face, f.resolution);
    }

    writeFrame(ini, "", 1, "Rectangle", 0);

    for (int i = 0; i < icons; ++i) {
        const GIcon c = At(icon, i, GIcon{});
        ini.section("Icon" + std::to_string(i));
        ini.key("IconID", i);
        ini.flag("IconOn", c.on);
        ini.key("IconOpacity", c.opacity);
        ini.key("IconColor", c.colour);
        ini.key("IconHeight", c.height);
        ini.key("IconWidth", c.width);
        ini.key("IconX", c.x);
        ini.key("IconY", c.y);
        ini.key("IconImage", c.image);
    }

    for (int i = 0; i < needles; ++i) {
        const GNeedle n = At(needle, i, GNeedle{});
        ini.section("Needle" + std::to_string(i));
        ini.key("NeedleID", i);
        ini.flag("NeedleOn", n.on);
        ini.key("NeedleColor", n.colour);
        ini.flag("NeedleDigital", false);
        ini.key("NeedleDigitalColor", kWhite);
        ini.key("NeedleDigitalBackColor", kNoColour);
        ini.key("NeedleDigitalDecimals", 0);
        ini.key("NeedleDigitalFontID", 0);
        ini.key("NeedleDigitalX", 0);
        ini.key("NeedleDigitalY", 0);
        ini.key("NeedleLength", n.length);
        ini.key("NeedleScaleID", n.scale);
        ini.key("NeedleShape", "");
        ini.key("NeedleStyle", 0);
        ini.key("NeedleValue", 0);
        ini.key("NeedleScalar", 1);
        ini.key("NeedleParameter", "0");
        ini.key("NeedleWidth", n.width);
        ini.key("NeedleBase", n.base);
        ini.key("NeedleNormal", n.normal);
        ini.key("NeedleImage", n.image);
        ini.key("NeedleStopvalue", n.stop);
        ini.flag("NeedleSmoothing", n.smoothing);
    }

    writeOutline(ini);

    for (int i = 0; i < scales; ++i) {
        const GScale s = At(scale, i, GScale{});
        ini.section("Scale" + std::to_string(i));
        ini.key("ScaleID", i);
        ini.flag("ScaleON", s.on);
        ini.key("ScaleDirection", s.direction);
        ini.key("ScaleMaxValue", s.max);
        ini.key("ScaleMinValue", s.min);
        ini.key("ScaleOriginX", s.originX);
        ini.key("ScaleOriginY", s.originY);
        ini.key("ScaleStartAngle", s.startDeg * kDegToRad);
        ini.key("ScaleStopAngle", s.stopDeg * kDegToRad);
        ini.key("ScaleRelSize", s.relSize);
        ini.key("ScaleDrawOrder", s.drawOrder);
        ini.key("ScaleClipMin", s.clipMin);
        ini.key("ScaleClipMax", s.clipMax);
        ini.flag("ScaleClipAnnular", s.clipAnnular);
        ini.flag("ScaleClipTic", s.clipTic);
        ini.flag("ScaleClipNeedle", false);
    }

    for (int i = 0; i < tics; ++i) {
        GTic spare;
        spare.on = false;
        spare.opacity = 0;
        const GTic t = At(tic, i, spare);
        ini.section("Tic" + std::to_string(i));
        ini.key("TicID", i);
        ini.flag("TicON", t.on);
        ini.key("TicOpacity", t.opacity);
        ini.key("TicColor", t.colour);
        ini.key("TicDelta", t.delta);
        ini.key("TicFloatOffset", t.floatOffsetDeg * kDegToRad);
        ini.key("TicFontID", t.font);
        ini.key("TicInnerRadius", t.inner);
        ini.flag("TicLabel", t.label);
        ini.key("TicLabelRadius", t.labelRadius);
        ini.flag("TicLabelRotated", t.labelRotated || t.normal > 0);
        ini.flag("TicLabelXtraRotated", t.xtraRotated);
        ini.key("TicOuterRadius", t.outer);
        ini.key("TicScaleID", t.scale);
        ini.key("TicStartValue", t.start);
        ini.key("TicStopValue", t.stop);
        ini.key("TicStyle", 0);
        ini.key("TicWidth", t.width);
        ini.key("TicNormal", t.normal);
        ini.key("TicFactor", t.factor);
        ini.key("TicOffset", t.offset);
        ini.key("TicLabelOffset", t.labelOffset);
        ini.key("TicLabelColor", t.labelColour);
        ini.key("TicLabelBackColor", t.labelBack);
        ini.flag("TicLabelInvert", false);
        ini.key("TicDecimals", t.decimals);
        ini.key("TicLabels", static_cast<int>(t.labels.size()));
        for (size_t j = 0; j < t.labels.size(); ++j)
            ini.key("LabelValue" + std::to_string(j), t.labels[j]);
    }
    return ini.text();
}

}  // namespace gaugeart::glassini
