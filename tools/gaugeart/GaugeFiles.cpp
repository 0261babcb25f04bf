#include "tools/gaugeart/GaugeFiles.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "tools/gaugeart/GaugeLayout.h"

namespace gaugeart {

namespace L = layout;

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180;
constexpr double kFullTurn = 6.28318530717958;

// Host colour form: red in the low byte.
int32_t bgr(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}
constexpr int32_t kNoColour = -1;
const int32_t kWhite = bgr(255, 255, 255);

// Ini text in the order keys are added, with "." decimals and CR LF line ends.
class Ini {
  public:
    void section(const std::string& name) {
        if (!text_.empty()) text_ += "\r\n";
        text_ += "[" + name + "]\r\n";
    }
    void key(const std::string& k, const std::string& v) { text_ += k + "=" + v + "\r\n"; }
    void key(const std::string& k, const char* v) { key(k, std::string(v)); }
    void key(const std::string& k, int v) { key(k, std::to_string(v)); }
    void key(const std::string& k, double v) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.15g", std::abs(v) < 1e-12 ? 0.0 : v);
        key(k, std::string(buf));
    }
    void flag(const std::string& k, bool v) { key(k, v ? "True" : "False"); }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

struct Meta {
    std::string gaugeName;
    int annulars = 0, bugs = 0, captions = 0, fonts = 0, hubs = 0, icons = 0, needles = 0,
        scales = 0, tics = 0;
    double quadSize = 1.6;
    int top = 0, left = 0;  // place on the sample panel, pixels
};

void writeMeta(Ini& ini, const Meta& m) {
    ini.section("Meta");
    ini.key("Family", "Generic");
    ini.key("CodeBase", "Generic");
    ini.key("GaugeName", m.gaugeName);
    ini.key("Mode", "A");
    ini.key("DispType", "1");
    ini.key("Annulars", m.annulars);
    ini.key("Bugs", m.bugs);
    ini.key("Captions", m.captions);
    ini.key("Fonts", m.fonts);
    ini.key("Hubs", m.hubs);
    ini.key("Icons", m.icons);
    ini.key("Needles", m.needles);
    ini.key("Scales", m.scales);
    ini.key("tics", m.tics);
    ini.key("GaugeFieldOfView", 45);
    ini.key("InflateLinScale", 1);
    ini.key("CaptionDrawOrder", 0);
    ini.key("IconDrawOrder", 0);
    ini.key("MaskDrawOrder", 0);
    ini.flag("HasMap", false);
    ini.key("QuadSize", m.quadSize);
    ini.key("RelativeResolution", 2);
    ini.key("CameraPositionX", 0);
    ini.key("CameraPositionY", 0);
    ini.key("BlackGaugeEnabled", 0);
    ini.section("Panel");
    ini.key("Top", m.top);
    ini.key("Left", m.left);
    ini.key("Height", 240);
    ini.key("Width", 240);
    ini.key("DirectionX", 0);
}

struct Annular {
    int32_t colour;
    double inner, outer, start, stop;
};

void writeAnnular(Ini& ini, int i, const Annular& a) {
    ini.section("Annular" + std::to_string(i));
    ini.key("AnnularID", i);
    ini.flag("AnnularOn", true);
    ini.key("AnnularColor", a.colour);
    ini.key("AnnularFloatOffset", 0);
    ini.key("AnnularInnerRadius", a.inner);
    ini.key("AnnularOuterRadius", a.outer);
    ini.key("AnnularScaleID", 0);
    ini.key("AnnularStartValue", a.start);
    ini.key("AnnularStopValue", a.stop);
    ini.key("AnnularNormal", 0);
    ini.key("AnnularOffset", 0);
}

void writeBack(Ini& ini, const std::string& back, const std::string& mask) {
    ini.section("Back");
    ini.key("BackColor", 0);
    ini.key("BackPicture", back);
    ini.key("BackPicScale", 1);
    ini.key("MaskColor", kWhite);
    ini.key("MaskPicture", mask);
    ini.key("MaskPicScale", 1);
    ini.key("BorderWidth", 0);
    ini.key("BevelInner", 0);
    ini.key("BevelOuter", 0);
    ini.key("BevelWidth", 0);
}

struct Bug {
    double width, base, length;
    int ticId;
};

void writeBug(Ini& ini, int i, const Bug& b) {
    ini.section("Bug" + std::to_string(i));
    ini.key("BugID", i);
    ini.flag("BugOn", true);
    ini.key("BugColor", kWhite);
    ini.key("BugLength", b.length);
    ini.key("BugScaleID", 0);
    ini.key("BugTicID", b.ticId);
    ini.key("BugValue", 0);
    ini.key("BugWidth", b.width);
    ini.key("BugBase", b.base);
    ini.key("BugNormal", 0);
    ini.key("BugImage", "bug.png");
}

struct Caption {
    std::string text;
    double x, y;
    int font;
};

void writeCaption(Ini& ini, int i, const Caption& c) {
    ini.section("Caption" + std::to_string(i));
    ini.key("CaptionID", i);
    ini.flag("CaptionOn", true);
    ini.key("CaptionLength", static_cast<int>(c.text.size()));
    ini.key("Caption", c.text);
    ini.key("CaptionColor", kWhite);
    ini.key("CaptionBackColor", kNoColour);
    ini.key("CaptionAlign", "C");
    ini.key("CaptionXRight", "");
    ini.key("CaptionFontID", c.font);
    ini.key("CaptionX", c.x);
    ini.key("CaptionY", c.y);
}

void writeFont(Ini& ini, int i, double size, bool bold) {
    ini.section("Font" + std::to_string(i));
    ini.key("FontID", i);
    ini.key("Font", "Arial");
    ini.key("FontBold", bold ? -1 : 0);
    ini.key("FontItalic", 0);
    ini.key("Fontname", "Arial");
    ini.key("FontSize", size);
    ini.flag("FontStrikeOut", false);
    ini.flag("FontUnderline", false);
    ini.key("FontResolution", 64);
}

void writeFrame(Ini& ini) {
    ini.section("Frame");
    ini.key("FrameBottom", 0);
    ini.key("FrameColor", kWhite);
    ini.key("FrameLeft", 0);
    ini.key("FramePicture", "round_bezel.png");
    ini.key("FramePicScale", L::kFrameScale);
    ini.key("Frameright", 0);
    ini.key("FrameShape", "Round");
    ini.key("FrameStyle", 0);
    ini.key("FrameTop", 0);
}

void writeHub(Ini& ini, int i, double side) {
    ini.section("Hub" + std::to_string(i));
    ini.key("HubID", i);
    ini.flag("HubOn", true);
    ini.key("HubColor", kWhite);
    ini.key("HubRadius", side);
    ini.key("HubScaleID", 0);
    ini.key("HubImage", "hub.png");
}

void writeIcon(Ini& ini, int i, double width, double height, const std::string& image) {
    ini.section("Icon" + std::to_string(i));
    ini.key("IconID", i);
    ini.flag("IconOn", true);
    ini.key("IconOpacity", 255);
    ini.key("IconColor", kWhite);
    ini.key("IconHeight", height);
    ini.key("IconWidth", width);
    ini.key("IconX", 0);
    ini.key("IconY", 0);
    ini.key("IconImage", image);
}

struct Needle {
    bool on = true;
    int32_t colour = kWhite;
    bool digital = false;
    double digitalY = 0;
    double length = 0, width = 0, base = 0;
    std::string parameter = "0";
    std::string image;
    double stop = 0;  // values below rest here
};

void writeNeedle(Ini& ini, int i, const Needle& n) {
    ini.section("Needle" + std::to_string(i));
    ini.key("NeedleID", i);
    ini.flag("NeedleOn", n.on);
    ini.key("NeedleColor", n.colour);
    ini.flag("NeedleDigital", n.digital);
    ini.key("NeedleDigitalColor", kWhite);
    ini.key("NeedleDigitalBackColor", kNoColour);
    ini.key("NeedleDigitalDecimals", 0);
    ini.key("NeedleDigitalFontID", 2);
    ini.key("NeedleDigitalX", 0);
    ini.key("NeedleDigitalY", n.digitalY);
    ini.key("NeedleLength", n.length);
    ini.key("NeedleScaleID", 0);
    ini.key("NeedleShape", "");
    ini.key("NeedleStyle", 0);
    ini.key("NeedleValue", 0);
    ini.key("NeedleScalar", 1);
    ini.key("NeedleParameter", n.parameter);
    ini.key("NeedleWidth", n.width);
    ini.key("NeedleBase", n.base);
    ini.key("NeedleNormal", 0);
    ini.key("NeedleImage", n.image);
    ini.key("NeedleStopvalue", n.stop);
}

void writeOutline(Ini& ini) {
    ini.section("Outline");
    ini.key("Outline", 0);
    ini.key("OutlineAlign", 0);
    ini.key("OutlineColor", 0);
    ini.key("OutlineTitle", "");
    ini.key("OutlineWidth", 0);
}

struct Scale {
    double min, max, startDeg, stopDeg;
    bool clipTics = false;
    double clipMin = 10, clipMax = 500;
};

void writeScale(Ini& ini, int i, const Scale& s) {
    ini.section("Scale" + std::to_string(i));
    ini.key("ScaleID", i);
    ini.flag("ScaleON", true);
    ini.key("ScaleDirection", 0);
    ini.key("ScaleMaxValue", s.max);
    ini.key("ScaleMinValue", s.min);
    ini.key("ScaleOriginX", 0);
    ini.key("ScaleOriginY", 0);
    ini.key("ScaleStartAngle", s.startDeg == 0 ? 0.0 : s.startDeg * kDegToRad);
    ini.key("ScaleStopAngle", s.stopDeg == 360 ? kFullTurn : s.stopDeg * kDegToRad);
    ini.key("ScaleRelSize", 1);
    ini.key("ScaleDrawOrder", 0);
    ini.key("ScaleClipMin", s.clipMin);
    ini.key("ScaleClipMax", s.clipMax);
    ini.flag("ScaleClipAnnular", false);
    ini.flag("ScaleClipTic", s.clipTics);
    ini.flag("ScaleClipNeedle", false);
}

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
};

void writeTic(Ini& ini, int i, const Tic& t) {
    ini.section("Tic" + std::to_string(i));
    ini.key("TicID", i);
    ini.flag("TicON", t.on);
    ini.key("TicOpacity", t.opacity);
    ini.key("TicColor", t.colour);
    ini.key("TicDelta", t.delta);
    ini.key("TicFloatOffset", t.floatOffsetDeg * kDegToRad);
    ini.key("TicFontID", 0);
    ini.key("TicInnerRadius", t.inner);
    ini.flag("TicLabel", t.label);
    ini.key("TicLabelRadius", t.labelRadius);
    ini.flag("TicLabelRotated", t.normal > 0);
    ini.flag("TicLabelXtraRotated", false);
    ini.key("TicOuterRadius", t.outer);
    ini.key("TicScaleID", t.scale);
    ini.key("TicStartValue", t.start);
    ini.key("TicStopValue", t.stop);
    ini.key("TicStyle", 0);
    ini.key("TicWidth", t.width);
    ini.key("TicNormal", t.normal);
    ini.key("TicFactor", 1);
    ini.key("TicOffset", 0);
    ini.key("TicLabelOffset", 0);
    ini.key("TicLabelColor", kWhite);
    ini.key("TicLabelBackColor", kNoColour);
    ini.flag("TicLabelInvert", false);
    ini.key("TicDecimals", 0);
    ini.key("TicLabels", 0);
}

// A ring kept only so that its number exists for the panel program's value writes.
Tic spareTic() {
    Tic t;
    t.on = false;
    return t;
}

// Airspeed indicator, 0 to 200 kt: needle with a digital readout, tic rings and labels from
// 40 kt, flap, normal, caution arcs and the never-exceed line, speed bug, TAS and Mach
// captions (the panel program writes captions 2 and 4).
GaugeFile airspeed() {
    Ini ini;
    Meta m;
    m.gaugeName = "Airspeed";
    m.top = 40;
    m.left = 20;
    m.annulars = 4;
    m.bugs = 1;
    m.captions = 6;
    m.fonts = 3;
    m.hubs = 1;
    m.needles = 1;
    m.scales = 1;
    m.tics = 4;
    writeMeta(ini, m);
    writeAnnular(ini, 0, {kWhite, 16.3, 17.1, 40, 85});
    writeAnnular(ini, 1, {bgr(30, 190, 60), 17.2, 18.2, 48, 140});
    writeAnnular(ini, 2, {bgr(245, 205, 20), 17.2, 18.2, 140, 180});
    writeAnnular(ini, 3, {bgr(230, 25, 25), 16.3, 18.6, 179.3, 180.7});
    writeBack(ini, "face.png", "");
    writeBug(ini, 0, {L::kAsiBugWidth, L::kAsiBugBase, L::kAsiBugLength, 3});
    // The readouts sit at the top of the dial, where the needle passes only beyond the scale.
    writeCaption(ini, 0, {"AIRSPEED", 0, -6.2, 1});
    writeCaption(ini, 1, {"KNOTS", 0, -8.0, 1});
    writeCaption(ini, 2, {"0", 2.6, 8.2, 2});
    writeCaption(ini, 3, {"TAS", -2.4, 8.2, 1});
    writeCaption(ini, 4, {"0", 2.6, 5.9, 2});
    writeCaption(ini, 5, {"M", -2.4, 5.9, 1});
    writeFont(ini, 0, 13, true);
    writeFont(ini, 1, 7, false);
    writeFont(ini, 2, 9, true);
    writeFrame(ini);
    writeHub(ini, 0, L::kAsiHubSide);
    Needle n;
    n.digital = true;
    n.digitalY = 10.8;
    n.length = L::kAsiNeedleLength;
    n.width = L::kAsiNeedleWidth;
    n.base = L::kAsiNeedleBase;
    n.parameter = "16";
    n.image = "needle.png";
    writeNeedle(ini, 0, n);
    writeOutline(ini);
    writeScale(ini, 0, {L::kAsiMin, L::kAsiMax, L::kAsiStartDeg, L::kAsiStopDeg});
    Tic minor;
    minor.start = L::kAsiMin;
    minor.stop = L::kAsiMax;
    minor.delta = 5;
    minor.inner = 17.3;
    minor.outer = 18.2;
    minor.width = 0.24;
    minor.labelRadius = 13.2;
    writeTic(ini, 0, minor);
    Tic major = minor;
    major.delta = 10;
    major.inner = 16.2;
    major.width = 0.42;
    writeTic(ini, 1, major);
    Tic labels = major;
    labels.delta = 20;
    labels.opacity = 0;  // numerals only: the tics are ring 1's
    labels.label = true;
    writeTic(ini, 2, labels);
    writeTic(ini, 3, spareTic());  // the bug turns with this ring, which stays at 0
    return {"Cockpits/Generic/gauges1/Asi.ini", ini.text()};
}

// Attitude indicator: sky, ground, horizon and pitch ladder on a drum behind a fixed mask
// with the bank scale, sky pointer, aircraft symbol. The panel program turns rings 0 to 11
// and 17 to 19 by pitch and bank, so the file has 20 rings.
GaugeFile attitude() {
    Ini ini;
    Meta m;
    m.gaugeName = "Attitude";
    m.top = 40;
    m.left = 280;
    m.fonts = 1;
    m.icons = 1;
    m.needles = 3;
    m.scales = 2;
    m.tics = 20;
    writeMeta(ini, m);
    writeBack(ini, "", "mask.png");
    writeFont(ini, 0, 9, true);
    writeFrame(ini);
    writeIcon(ini, 0, L::kHoriSymbolWidth, L::kHoriSymbolHeight, "aircraft.png");
    Needle pointer;
    pointer.length = L::kHoriPointerLength;
    pointer.width = L::kHoriPointerWidth;
    pointer.base = L::kHoriPointerBase;
    pointer.image = "pointer.png";
    pointer.stop = L::kHoriNeedleStop;
    writeNeedle(ini, 0, pointer);
    Needle director;  // flight-director bars, shown while the director is on
    director.on = false;
    director.colour = bgr(255, 0, 255);
    director.length = 11;
    director.width = 0.35;
    director.base = -5.5;
    director.stop = L::kHoriNeedleStop;
    writeNeedle(ini, 1, director);  // roll command: a vertical bar
    director.width = 11;            // pitch command: a horizontal bar
    director.length = 0.35;
    director.base = -0.175;
    writeNeedle(ini, 2, director);
    writeOutline(ini);
    writeScale(ini, 0, {0, 360, 0, 360});
    Scale drum{0, 360, 0, 360};
    drum.clipTics = true;  // only the drum's near half, in front of the dial plane
    drum.clipMin = 10;
    drum.clipMax = 50;
    writeScale(ini, 1, drum);
    // Drum rings stand on a cylinder of radius TicLabelRadius; ring angle 270 faces the
    // camera, so the horizon sits there and pitch p at 270 + p.
    Tic sky;
    sky.scale = 1;
    sky.normal = 3;
    sky.labelRadius = L::kHoriDrumRadius;
    sky.colour = bgr(38, 112, 196);
    sky.start = 0;
    // Sky and ground tics are centred 2 degrees off the horizon, so that neither band
    // reaches across it.
    sky.stop = 176;
    sky.delta = 4;
    sky.floatOffsetDeg = 272;
    sky.inner = 0;
    sky.outer = 64;
    sky.width = 1.42;
    writeTic(ini, 0, sky);
    Tic ground = sky;
    ground.colour = bgr(122, 80, 38);
    ground.floatOffsetDeg = 92;
    writeTic(ini, 1, ground);
    Tic horizon = sky;
    horizon.colour = kWhite;
    horizon.stop = 0;
    horizon.delta = 10;
    horizon.floatOffsetDeg = 270;
    horizon.width = 0.32;
    writeTic(ini, 2, horizon);
    Tic tens = horizon;
    tens.stop = 80;
    tens.floatOffsetDeg = 230;
    tens.outer = 8;
    tens.width = 0.3;
    writeTic(ini, 3, tens);
    Tic fives = tens;
    fives.stop = 70;
    fives.floatOffsetDeg = 235;
    fives.outer = 4;
    fives.width = 0.26;
    writeTic(ini, 4, fives);
    for (int i = 5; i < 20; ++i) writeTic(ini, i, spareTic());
    return {"Cockpits/Generic/gauges1/Hori.ini", ini.text()};
}

// Heading indicator: the compass card is the background picture, which the panel program
// turns by the heading; lubber line and aircraft on the mask; heading bug.
GaugeFile heading() {
    Ini ini;
    Meta m;
    m.gaugeName = "Heading";
    m.top = 300;
    m.left = 280;
    m.bugs = 1;
    m.fonts = 1;
    m.scales = 1;
    m.tics = 3;
    writeMeta(ini, m);
    writeBack(ini, "card.png", "mask.png");
    writeBug(ini, 0, {L::kDirBugWidth, L::kDirBugBase, L::kDirBugLength, 0});
    writeFont(ini, 0, 9, true);
    writeFrame(ini);
    writeOutline(ini);
    writeScale(ini, 0, {0, 360, 0, 360});
    for (int i = 0; i < 3; ++i) writeTic(ini, i, spareTic());
    return {"Cockpits/Generic/gauges1/DirInd.ini", ini.text()};
}

}  // namespace

std::vector<GaugeFile> allGaugeFiles() {
    return {airspeed(), attitude(), heading()};
}

}  // namespace gaugeart
