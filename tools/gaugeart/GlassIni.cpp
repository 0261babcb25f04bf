#include "tools/gaugeart/GlassIni.h"

namespace gaugeart::glassini {

namespace {

std::string Num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", std::abs(v) < 1e-12 ? 0.0 : v);
    return buf;
}

template <class T>
T At(const std::map<int, T>& m, int i, T spare) {
    auto it = m.find(i);
    return it == m.end() ? spare : it->second;
}

}  // namespace

std::string GlassGauge::Text() const {
    Ini ini;
    ini.section("Meta");
    ini.key("Family", meta.family);
    ini.key("CodeBase", meta.codeBase);
    ini.key("GaugeName", meta.gaugeName);
    ini.key("Mode", meta.mode);
    ini.key("DispType", meta.dispType);
    ini.key("Annulars", annulars);
    ini.key("Bugs", bugs);
    ini.key("Captions", captions);
    ini.key("Fonts", static_cast<int>(fonts.size()));
    ini.key("Hubs", 0);
    ini.key("Icons", icons);
    ini.key("Needles", needles);
    ini.key("Scales", scales);
    ini.key("tics", tics);
    ini.key("GaugeFieldOfView", Num(meta.fieldOfView));
    ini.key("InflateLinScale", Num(meta.linScale));
    ini.key("CaptionDrawOrder", meta.captionDrawOrder);
    ini.key("IconDrawOrder", meta.iconDrawOrder);
    ini.key("MaskDrawOrder", meta.maskDrawOrder);
    ini.flag("HasMap", meta.hasMap);
    if (meta.hasMap) {
        ini.key("NavLabelOffsetX", Num(meta.labelOffsetX));
        ini.key("NavLabelOffsetY", Num(meta.labelOffsetY));
    }
    ini.key("QuadSize", Num(meta.quadSize));
    ini.key("RelativeResolution", 2);
    ini.key("CameraPositionX", 0);
    ini.key("CameraPositionY", 0);
    ini.key("BlackGaugeEnabled", 0);
    ini.section("Panel");
    ini.key("Top", meta.top);
    ini.key("Left", meta.left);
    ini.key("Height", meta.height);
    ini.key("Width", meta.width);
    ini.key("DirectionX", 0);

    for (int i = 0; i < annulars; ++i) {
        GAnnular spare;
        spare.on = false;
        const GAnnular a = At(annular, i, spare);
        ini.section("Annular" + std::to_string(i));
        ini.key("AnnularID", i);
        ini.flag("AnnularOn", a.on);
        ini.key("AnnularColor", a.colour);
        ini.key("AnnularFloatOffset", Num(a.floatOffsetDeg * kDegToRad));
        ini.key("AnnularInnerRadius", Num(a.inner));
        ini.key("AnnularOuterRadius", Num(a.outer));
        ini.key("AnnularScaleID", a.scale);
        ini.key("AnnularStartValue", Num(a.start));
        ini.key("AnnularStopValue", Num(a.stop));
        ini.key("AnnularNormal", a.normal);
        ini.key("AnnularOffset", Num(a.offset));
    }

    ini.section("Back");
    ini.key("BackColor", back.colour);
    ini.key("BackPicture", back.picture);
    ini.key("BackPicScale", Num(back.picScale));
    ini.key("MaskColor", kWhite);
    ini.key("MaskPicture", back.mask);
    ini.key("MaskPicScale", Num(back.maskScale));
    ini.key("BorderWidth", 0);
    ini.key("BevelInner", 0);
    ini.key("BevelOuter", 0);
    ini.key("BevelWidth", 0);

    for (int i = 0; i < bugs; ++i) {
        const GBug b = At(bug, i, GBug{});
        ini.section("Bug" + std::to_string(i));
        ini.key("BugID", i);
        ini.flag("BugOn", b.on);
        ini.key("BugColor", b.colour);
        ini.key("BugLength", Num(b.length));
        ini.key("BugScaleID", b.scale);
        ini.key("BugTicID", b.tic);
        ini.key("BugValue", 0);
        ini.key("BugWidth", Num(b.width));
        ini.key("BugBase", Num(b.base));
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
        ini.key("CaptionXRight", c.align == "R" ? Num(c.xRight) : std::string());
        ini.key("CaptionFontID", c.font);
        ini.key("CaptionX", Num(c.x));
        ini.key("CaptionY", Num(c.y));
    }

    for (size_t i = 0; i < fonts.size(); ++i) {
        const GFont& f = fonts[i];
        ini.section("Font" + std::to_string(i));
        ini.key("FontID", static_cast<int>(i));
        ini.key("Font", f.face);
        ini.key("FontBold", f.bold ? -1 : 0);
        ini.key("FontItalic", 0);
        ini.key("Fontname", f.face);
        ini.key("FontSize", Num(f.size));
        ini.flag("FontStrikeOut", false);
        ini.flag("FontUnderline", false);
        ini.key("FontResolution", f.resolution);
    }

    ini.section("Frame");
    ini.key("FrameBottom", 0);
    ini.key("FrameColor", 0);
    ini.key("FrameLeft", 0);
    ini.key("FramePicture", "");
    ini.key("FramePicScale", 1);
    ini.key("Frameright", 0);
    ini.key("FrameShape", "Rectangle");
    ini.key("FrameStyle", 0);
    ini.key("FrameTop", 0);

    for (int i = 0; i < icons; ++i) {
        const GIcon c = At(icon, i, GIcon{});
        ini.section("Icon" + std::to_string(i));
        ini.key("IconID", i);
        ini.flag("IconOn", c.on);
        ini.key("IconOpacity", c.opacity);
        ini.key("IconColor", c.colour);
        ini.key("IconHeight", Num(c.height));
        ini.key("IconWidth", Num(c.width));
        ini.key("IconX", Num(c.x));
        ini.key("IconY", Num(c.y));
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
        ini.key("NeedleLength", Num(n.length));
        ini.key("NeedleScaleID", n.scale);
        ini.key("NeedleShape", "");
        ini.key("NeedleStyle", 0);
        ini.key("NeedleValue", 0);
        ini.key("NeedleScalar", 1);
        ini.key("NeedleParameter", "0");
        ini.key("NeedleWidth", Num(n.width));
        ini.key("NeedleBase", Num(n.base));
        ini.key("NeedleNormal", n.normal);
        ini.key("NeedleImage", n.image);
        ini.key("NeedleStopvalue", Num(n.stop));
        ini.flag("NeedleSmoothing", n.smoothing);
    }

    ini.section("Outline");
    ini.key("Outline", 0);
    ini.key("OutlineAlign", 0);
    ini.key("OutlineColor", 0);
    ini.key("OutlineTitle", "");
    ini.key("OutlineWidth", 0);

    for (int i = 0; i < scales; ++i) {
        const GScale s = At(scale, i, GScale{});
        ini.section("Scale" + std::to_string(i));
        ini.key("ScaleID", i);
        ini.flag("ScaleON", s.on);
        ini.key("ScaleDirection", s.direction);
        ini.key("ScaleMaxValue", Num(s.max));
        ini.key("ScaleMinValue", Num(s.min));
        ini.key("ScaleOriginX", Num(s.originX));
        ini.key("ScaleOriginY", Num(s.originY));
        ini.key("ScaleStartAngle", Num(s.startDeg * kDegToRad));
        ini.key("ScaleStopAngle", Num(s.stopDeg * kDegToRad));
        ini.key("ScaleRelSize", Num(s.relSize));
        ini.key("ScaleDrawOrder", s.drawOrder);
        ini.key("ScaleClipMin", Num(s.clipMin));
        ini.key("ScaleClipMax", Num(s.clipMax));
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
        ini.key("TicDelta", Num(t.delta));
        ini.key("TicFloatOffset", Num(t.floatOffsetDeg * kDegToRad));
        ini.key("TicFontID", t.font);
        ini.key("TicInnerRadius", Num(t.inner));
        ini.flag("TicLabel", t.label);
        ini.key("TicLabelRadius", Num(t.labelRadius));
        ini.flag("TicLabelRotated", t.labelRotated || t.normal > 0);
        ini.flag("TicLabelXtraRotated", t.xtraRotated);
        ini.key("TicOuterRadius", Num(t.outer));
        ini.key("TicScaleID", t.scale);
        ini.key("TicStartValue", Num(t.start));
        ini.key("TicStopValue", Num(t.stop));
        ini.key("TicStyle", 0);
        ini.key("TicWidth", Num(t.width));
        ini.key("TicNormal", t.normal);
        ini.key("TicFactor", Num(t.factor));
        ini.key("TicOffset", Num(t.offset));
        ini.key("TicLabelOffset", Num(t.labelOffset));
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
