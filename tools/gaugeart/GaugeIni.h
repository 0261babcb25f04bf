// The writer of gauge definition files and one writer per element section, shared by every
// sample gauge. Keys come out in the order the gauge library's own writer puts them.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace gaugeart {

// Turns plain structs into the sections of a gauge definition file. A caller fills a struct, most
// of whose fields have defaults, and hands it with its index to the matching write function, which
// appends one section to the shared Ini; text() then gives the whole file. Sections come out in
// the order of the calls, and nothing checks them against each other. The caller must therefore
// number elements from 0 and set the counts in Meta to the number of sections it writes, as
// airspeed does with 4 tics and Tic0 to Tic3.
constexpr double kDegToRad = 3.14159265358979323846 / 180;
// Cut after 14 decimals on purpose to be kept apart from 360 * kDegToRad; writeScale relies on the
// difference.
constexpr double kFullTurn = 6.28318530717958;

// Host colour form: red in the low byte.
constexpr int32_t bgr(int r, int g, int b) {
    // Each part must lie in 0 to 255, as a larger one would spill into the next byte. bgr(30, 190,
    // 60) is 30 + 190 * 256 + 60 * 65536 = 3980830.
    return r | (g << 8) | (b << 16);
}
// Stands for no background. It cannot clash with a real colour, since bgr gives no negative value
// for parts in range.
constexpr int32_t kNoColour = -1;
constexpr int32_t kWhite = bgr(255, 255, 255);

// Ini text in the order keys are added, with "." decimals and CR LF line ends; numbers with
// `digits` significant digits.
class Ini {
  public:
    explicit Ini(int digits = 15) : digits_(digits) {}
    // Puts a blank line before every section but the first. Keys added from here on belong to this
    // section until the next call.
    void section(const std::string& name) {
        if (!text_.empty()) text_ += "\r\n";
        text_ += "[" + name + "]\r\n";
    }
    // The text goes in as it is, with no escaping and no check for a repeated key, so neither part
    // may hold a line break.
    void key(const std::string& k, const std::string& v) { text_ += k + "=" + v + "\r\n"; }
    void key(const std::string& k, const char* v) { key(k, std::string(v)); }
    void key(const std::string& k, int v) { key(k, std::to_string(v)); }
    void key(const std::string& k, double v) { key(k, number(v)); }
    std::string number(double v) const {
        char buf[40];
        // Values within 1e-12 of zero are written as 0, which drops rounding residue and the sign
        // of a negative zero. Fifteen digits give 17.1 back as "17.1", where seventeen would show
        // 17.100000000000001. The decimal point is the C locale's, so the numeric locale must stay
        // one that uses ".".
        std::snprintf(buf, sizeof buf, "%.*g", digits_, std::abs(v) < 1e-12 ? 0.0 : v);
        return buf;
    }
    // Has a name of its own because a bool passed to key would take the int overload and come out
    // as 1 or 0.
    void flag(const std::string& k, bool v) { key(k, v ? "True" : "False"); }
    // The reference is good only while the Ini lives; the gauge builders return a copy of the
    // string.
    const std::string& text() const { return text_; }

  private:
    int digits_;
    std::string text_;
};

// DrawnGaugeText fills in only the place on the panel; each gauge builder copies that and adds the
// name and the counts. A count left at 0 states that the gauge has no such element, even if a
// section for one is written.
struct Meta {
    std::string gaugeName;
    std::string family = "Generic";
    std::string codeBase = "Generic";
    std::string mode = "A";
    std::string dispType = "1";
    int annulars = 0, bugs = 0, captions = 0, fonts = 0, hubs = 0, icons = 0, needles = 0,
        scales = 0, tics = 0;
    double quadSize = 1.6;
    bool hasMap = false;
    int top = 0, left = 0;  // place on the sample panel, pixels
    int height = 240, width = 240;
    double fieldOfView = 45, linScale = 1;
    int captionDrawOrder = 0, iconDrawOrder = 0, maskDrawOrder = 0;
    double labelOffsetX = 1.2, labelOffsetY = -1.2;  // of the map's labels
};

// Writes two sections, Meta and then Panel, so a key added straight after this call would land in
// Panel.
inline void writeMeta(Ini& ini, const Meta& m) {
    ini.section("Meta");
    ini.key("Family", m.family);
    ini.key("CodeBase", m.codeBase);
    ini.key("GaugeName", m.gaugeName);
    ini.key("Mode", m.mode);
    ini.key("DispType", m.dispType);
    ini.key("Annulars", m.annulars);
    ini.key("Bugs", m.bugs);
    ini.key("Captions", m.captions);
    ini.key("Fonts", m.fonts);
    ini.key("Hubs", m.hubs);
    ini.key("Icons", m.icons);
    ini.key("Needles", m.needles);
    ini.key("Scales", m.scales);
    ini.key("tics", m.tics);
    ini.key("GaugeFieldOfView", m.fieldOfView);
    ini.key("InflateLinScale", m.linScale);
    ini.key("CaptionDrawOrder", m.captionDrawOrder);
    ini.key("IconDrawOrder", m.iconDrawOrder);
    ini.key("MaskDrawOrder", m.maskDrawOrder);
    ini.flag("HasMap", m.hasMap);
    // The label offsets go out only for a gauge with a map; setting them without hasMap has no
    // effect.
    if (m.hasMap) {
        ini.key("NavLabelOffsetX", m.labelOffsetX);
        ini.key("NavLabelOffsetY", m.labelOffsetY);
    }
    ini.key("QuadSize", m.quadSize);
    ini.key("RelativeResolution", 2);
    ini.key("CameraPositionX", 0);
    ini.key("CameraPositionY", 0);
    ini.key("BlackGaugeEnabled", 0);
    ini.section("Panel");
    ini.key("Top", m.top);
    ini.key("Left", m.left);
    ini.key("Height", m.height);
    ini.key("Width", m.width);
    ini.key("DirectionX", 0);
}

// The first five fields have no defaults and are given in this order: {kWhite, 16.3, 17.1, 100,
// 230} is a band from radius 16.3 to 17.1 between the scale values 100 and 230.
struct Annular {
    int32_t colour;
    double inner, outer, start, stop;
    bool on = true;
    int scale = 0;
    double floatOffsetDeg = 0;
    int normal = 0;
    double offset = 0;
};

inline void writeAnnular(Ini& ini, int i, const Annular& a) {
    ini.section("Annular" + std::to_string(i));
    ini.key("AnnularID", i);
    ini.flag("AnnularOn", a.on);
    ini.key("AnnularColor", a.colour);
    // Angles are held in degrees in the structs and turned into radians only here, on writing.
    ini.key("AnnularFloatOffset", a.floatOffsetDeg * kDegToRad);
    ini.key("AnnularInnerRadius", a.inner);
    ini.key("AnnularOuterRadius", a.outer);
    ini.key("AnnularScaleID", a.scale);
    ini.key("AnnularStartValue", a.start);
    ini.key("AnnularStopValue", a.stop);
    ini.key("AnnularNormal", a.normal);
    ini.key("AnnularOffset", a.offset);
}

inline void writeBack(Ini& ini, const std::string& back, const std::string& mask,
                      int32_t backColour = 0, double backScale = 1, double maskScale = 1) {
    ini.section("Back");
    ini.key("BackColor", backColour);
    ini.key("BackPicture", back);
    ini.key("BackPicScale", backScale);
    ini.key("MaskColor", kWhite);
    ini.key("MaskPicture", mask);
    ini.key("MaskPicScale", maskScale);
    ini.key("BorderWidth", 0);
    ini.key("BevelInner", 0);
    ini.key("BevelOuter", 0);
    ini.key("BevelWidth", 0);
}

// Filled in the order width, base, length, ticId. ticId names the tic ring the bug turns with, so
// that ring must be written too, even if it is a spare one.
struct Bug {
    double width, base, length;
    int ticId;
    bool on = true;
    std::string image = "bug.png";
    int32_t colour = kWhite;
    int scale = 0, normal = 0;
};

inline void writeBug(Ini& ini, int i, const Bug& b) {
    ini.section("Bug" + std::to_string(i));
    ini.key("BugID", i);
    ini.flag("BugOn", b.on);
    ini.key("BugColor", b.colour);
    ini.key("BugLength", b.length);
    ini.key("BugScaleID", b.scale);
    ini.key("BugTicID", b.ticId);
    ini.key("BugValue", 0);
    ini.key("BugWidth", b.width);
    ini.key("BugBase", b.base);
    ini.key("BugNormal", b.normal);
    ini.key("BugImage", b.image);
}

// `font` is the index of a Font section, so the gauge must write at least font + 1 of them.
struct Caption {
    std::string text;
    double x, y;
    int font;
    bool on = true;
    int32_t colour = kWhite;
    int32_t back = kNoColour;
    std::string align = "C";
    // A string, not a number, so that the key can be left without a value when the caption is not
    // right-aligned.
    std::string xRight = "";  // the right edge of a right-aligned caption
};

inline void writeCaption(Ini& ini, int i, const Caption& c) {
    ini.section("Caption" + std::to_string(i));
    ini.key("CaptionID", i);
    ini.flag("CaptionOn", c.on);
    // Taken from the text so that the two cannot disagree. It counts bytes: "AIRSPEED" gives 8,
    // but a character outside ASCII in UTF-8 counts more than once.
    ini.key("CaptionLength", static_cast<int>(c.text.size()));
    ini.key("Caption", c.text);
    ini.key("CaptionColor", c.colour);
    ini.key("CaptionBackColor", c.back);
    ini.key("CaptionAlign", c.align);
    ini.key("CaptionXRight", c.xRight);
    ini.key("CaptionFontID", c.font);
    ini.key("CaptionX", c.x);
    ini.key("CaptionY", c.y);
}

inline void writeFont(Ini& ini, int i, double size, bool bold, const std::string& face = "Arial",
                      int resolution = 64) {
    ini.section("Font" + std::to_string(i));
    ini.key("FontID", i);
    ini.key("Font", face);
    // Bold is a number, -1 or 0, unlike the True and False of strike-out and underline below.
    ini.key("FontBold", bold ? -1 : 0);
    ini.key("FontItalic", 0);
    ini.key("Fontname", face);
    ini.key("FontSize", size);
    ini.flag("FontStrikeOut", false);
    ini.flag("FontUnderline", false);
    ini.key("FontResolution", resolution);
}

inline void writeFrame(Ini& ini, const std::string& picture = "round_bezel.png",
                       double picScale = 0.5, const std::string& shape = "Round",
                       int32_t colour = kWhite) {
    ini.section("Frame");
    ini.key("FrameBottom", 0);
    ini.key("FrameColor", colour);
    ini.key("FrameLeft", 0);
    ini.key("FramePicture", picture);
    ini.key("FramePicScale", picScale);
    ini.key("Frameright", 0);
    ini.key("FrameShape", shape);
    ini.key("FrameStyle", 0);
    ini.key("FrameTop", 0);
}

inline void writeHub(Ini& ini, int i, double side, const std::string& image = "hub.png",
                     bool on = true) {
    ini.section("Hub" + std::to_string(i));
    ini.key("HubID", i);
    ini.flag("HubOn", on);
    ini.key("HubColor", kWhite);
    // The full side goes in under this key, not half of it; hubCap takes the same full side for
    // its picture.
    ini.key("HubRadius", side);
    ini.key("HubScaleID", 0);
    ini.key("HubImage", image);
}

// On and opacity are separate: airspeed writes two icons that are on but have opacity 0, so they
// exist without showing.
inline void writeIcon(Ini& ini, int i, double width, double height, const std::string& image,
                      bool on = true, int opacity = 255, int32_t colour = kWhite, double x = 0,
                      double y = 0) {
    ini.section("Icon" + std::to_string(i));
    ini.key("IconID", i);
    ini.flag("IconOn", on);
    ini.key("IconOpacity", opacity);
    ini.key("IconColor", colour);
    ini.key("IconHeight", height);
    ini.key("IconWidth", width);
    ini.key("IconX", x);
    ini.key("IconY", y);
    ini.key("IconImage", image);
}

// The digital readout uses font 2 by default, so a gauge that turns it on needs three fonts or
// another digitalFont. Gauges with it off may have fewer.
struct Needle {
    bool on = true;
    int32_t colour = kWhite;
    bool digital = false;
    double digitalY = 0;
    double length = 0, width = 0, base = 0;
    std::string parameter = "0";
    std::string image;
    double stop = 0;  // values below rest here
    int scale = 0;
    int decimals = 0;   // of the digital readout
    double scalar = 1;  // the factor the panel program applies to the needle's frame value
    int digitalFont = 2;
    int normal = 0;
    // Leaving it unset writes the same False as setting it to false.
    std::optional<bool> smoothing;  // false when not set
};

inline void writeNeedle(Ini& ini, int i, const Needle& n) {
    ini.section("Needle" + std::to_string(i));
    ini.key("NeedleID", i);
    ini.flag("NeedleOn", n.on);
    ini.key("NeedleColor", n.colour);
    ini.flag("NeedleDigital", n.digital);
    ini.key("NeedleDigitalColor", kWhite);
    ini.key("NeedleDigitalBackColor", kNoColour);
    ini.key("NeedleDigitalDecimals", n.decimals);
    ini.key("NeedleDigitalFontID", n.digitalFont);
    ini.key("NeedleDigitalX", 0);
    ini.key("NeedleDigitalY", n.digitalY);
    ini.key("NeedleLength", n.length);
    ini.key("NeedleScaleID", n.scale);
    ini.key("NeedleShape", "");
    ini.key("NeedleStyle", 0);
    ini.key("NeedleValue", 0);
    ini.key("NeedleScalar", n.scalar);
    ini.key("NeedleParameter", n.parameter);
    ini.key("NeedleWidth", n.width);
    ini.key("NeedleBase", n.base);
    ini.key("NeedleNormal", n.normal);
    ini.key("NeedleImage", n.image);
    ini.key("NeedleStopvalue", n.stop);
    // Every key the gauge writers write, so that a save of an unchanged needle changes nothing.
    ini.flag("NeedleHasSens", false);
    ini.flag("NeedleSmoothing", n.smoothing.value_or(false));
}

inline void writeOutline(Ini& ini) {
    ini.section("Outline");
    ini.key("Outline", 0);
    ini.key("OutlineAlign", 0);
    ini.key("OutlineColor", 0);
    ini.key("OutlineTitle", "");
    ini.key("OutlineWidth", 0);
}

// The first four fields have no defaults: {0, 360, 0, 360} maps values 0 to 360 on a full turn.
// The clip limits are written in any case, with clipTics saying whether they apply to the tics.
struct Scale {
    double min, max, startDeg, stopDeg;
    bool clipTics = false;
    double clipMin = 10, clipMax = 500;
    double originX = 0, originY = 0;
    int direction = 0;
    bool on = true;
    double relSize = 1;
    int drawOrder = 0;
    bool clipAnnular = false;
};

inline void writeScale(Ini& ini, int i, const Scale& s) {
    ini.section("Scale" + std::to_string(i));
    ini.key("ScaleID", i);
    ini.flag("ScaleON", s.on);
    ini.key("ScaleDirection", s.direction);
    ini.key("ScaleMaxValue", s.max);
    ini.key("ScaleMinValue", s.min);
    ini.key("ScaleOriginX", s.originX);
    ini.key("ScaleOriginY", s.originY);
    ini.key("ScaleStartAngle", s.startDeg == 0 ? 0.0 : s.startDeg * kDegToRad);
    // An exact 360 takes the constant, written as 6.28318530717958; the product would round to
    // 6.28318530717959 at 15 digits. Any other angle is simply converted.
    ini.key("ScaleStopAngle", s.stopDeg == 360 ? kFullTurn : s.stopDeg * kDegToRad);
    ini.key("ScaleRelSize", s.relSize);
    ini.key("ScaleDrawOrder", s.drawOrder);
    ini.key("ScaleClipMin", s.clipMin);
    ini.key("ScaleClipMax", s.clipMax);
    ini.flag("ScaleClipAnnular", s.clipAnnular);
    ini.flag("ScaleClipTic", s.clipTics);
    ini.flag("ScaleClipNeedle", false);
}

// Defaults give a ring that is on but has no extent, as both radii are 0. Builders often copy one
// ring and change a few fields, so a later change to the first ring reaches its copies.
struct Tic {
    bool on = true;
    int scale = 0;
    int opacity = 255;
    int32_t colour = kWhite;
    double start = 0, stop = 0, delta = 10;
    double floatOffsetDeg = 0;
    double inner = 0, outer = 0, width = 0.3;
    bool label = false;
    double labelRadius = 0;
    int normal = 0;
    int font = 0;
    bool labelRotated = false, xtraRotated = false;
    double factor = 1, offset = 0, labelOffset = 0;
    int32_t labelColour = kWhite, labelBack = kNoColour;
    int decimals = 0;
    std::vector<std::string> labels{};  // text labels; empty: numeric labels
};

inline void writeTic(Ini& ini, int i, const Tic& t) {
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
    // A ring with a normal above 0 gets rotated labels whatever labelRotated says: the sky ring,
    // with normal 3, writes True though the field is false.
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
    // The count comes first, then LabelValue0 and on in order. With no text labels the count is 0
    // and no LabelValue key follows.
    ini.key("TicLabels", static_cast<int>(t.labels.size()));
    for (size_t j = 0; j < t.labels.size(); ++j)
        ini.key("LabelValue" + std::to_string(j), t.labels[j]);
}

// A ring kept only so that its number exists for the panel program's value writes.
inline Tic spareTic() {
    // Spare rings still count in Meta: attitude writes 15 of them, rings 3 to 17, so that sky and
    // ground keep the numbers 18 and 19.
    Tic t;
    t.on = false;
    return t;
}

}  // namespace gaugeart
