// Every file of the sample cockpit and of the gauge type repository: the 3D gauge definition
// files, the .cfg records of the 2D gauges and labels (in the panel's own record format, with
// the member types the panel's saver writes, so a save of an unchanged gauge gives the same
// bytes) and the panel file.
#include <cstdint>

#include "panel/GaugeCfg.h"
#include "tools/gaugeart/CockpitGauges.h"
#include "tools/gaugeart/CockpitTables.h"
#include "tools/gaugeart/EngineGauges.h"
#include "tools/gaugeart/GaugeFiles.h"
#include "tools/gaugeart/GaugeIni.h"
#include "tools/gaugeart/InstrumentGauges.h"

namespace gaugeart {

namespace {

using cfg::Num;
using cockpit::Gauge2D;
using cockpit::Layout2D;

// Definition order matters: kGauges is built from kCockpit while the program starts, so it has to
// stay below it. Each path ends in a slash because allGaugeFiles appends the file name directly.
const std::string kCockpit = "Cockpits/Generic/";
const std::string kGauges = kCockpit + "gauges1/";
const std::string kRepository = "Repository/Generic/";

// The colours of the 2D records. CockpitTables.cpp has its own, darker kGreen and kRed in its
// unnamed namespace, so a change here does not reach the dial arcs.
const int32_t kAmber = bgr(255, 170, 0);
const int32_t kRed = bgr(255, 0, 0);
const int32_t kGreen = bgr(0, 255, 0);
const int32_t kDigits = bgr(255, 140, 0);

// The label is passed with its colon and trailing space already in it, and the variant's member
// type travels with the record. Colour, Flag and Single exist to fix that type.
cfg::Record Rec(const char* label, vb::Variant v) {
    return cfg::Record{label, std::move(v), {}};
}
cfg::Record Colour(const char* label, int32_t c) {
    return Rec(label, vb::Variant(c));
}
// The parameter type turns a literal such as 1 into int16_t before the variant is made, so the
// record does not carry a plain int.
cfg::Record Flag(const char* label, int16_t v) {
    return Rec(label, vb::Variant(v));
}
cfg::Record Single(const char* label, float v) {
    return Rec(label, vb::Variant(v));
}

cfg::Font FontOf(double size, bool bold) {
    cfg::Font f;
    f.face = "Arial";
    f.size = Num(static_cast<float>(size));
    f.bold = bold;
    return f;
}

// The records that only one control has, picked by control name. A control without a branch, such
// as AutoP, gets an empty tail.
std::vector<cfg::Record> SingleTail(const std::string& name) {
    if (name == "ApGa") return {Colour("Buttontext: ", kWhite), Colour("ModeText: ", kGreen)};
    if (name == "Cntls") return ControlsBarBindings();
    if (name == "FlapLin")
        return {Single("Overlap: ", 0.1f), Colour("2ndcolor: ", kWhite),
                Colour("TapeColor: ", kGreen)};
    if (name == "GenAnn") return {Rec("Aircraft: ", "TWINJET")};
    if (name == "GearInd") return {Colour("TextColor: ", kGreen), Colour("2ndColor: ", kAmber)};
    if (name == "ModeInd") return {Colour("TextColor: ", kGreen)};
    if (name == "TrimInd") return {Flag("Outline: ", 1), Flag("Invert: ", 0)};
    return {};
}

// There is no default label, so a compiler can warn when a new Layout2D value has no case; at run
// time such a value would end as Single.
cfg::Layout LayoutOf(Layout2D l) {
    switch (l) {
        case Layout2D::EngineIndicator:
            return cfg::Layout::EngineIndicator;
        case Layout2D::Radio:
            return cfg::Layout::Radio;
        case Layout2D::Digital:
            return cfg::Layout::Digital;
        case Layout2D::Tape:
            return cfg::Layout::Tape;
        case Layout2D::Single:
            break;
    }
    return cfg::Layout::Single;
}

// Fills the head, place and fonts that the layouts share, then lets the switch add the records of
// one layout. The switch has to come last, because the engine indicator throws away the font
// blocks made before it.
std::string GaugeCfgText(const Gauge2D& g) {
    cfg::GaugeCfg c;
    c.layout = LayoutOf(g.layout);
    c.head.shape = g.shape;
    if (g.layout != Layout2D::Radio) c.head.bmpFile = "";
    c.head.top = Num(static_cast<float>(g.place.top));
    c.head.left = Num(static_cast<float>(g.place.left));
    c.head.frame = Num(int16_t{1});
    c.head.frameSize = Num(1.0f);
    c.head.bevel = Num(int16_t{0});
    c.head.bevelSize = Num(0.0f);
    c.height = Num(static_cast<float>(g.place.height));
    c.width = Num(static_cast<float>(g.place.width));
    // The first font is bold at the row's size, and any further one is plain and 1.5 smaller: a
    // size of 9 with two fonts gives 9 bold and 7.5 plain.
    for (int i = 0; i < g.fonts; ++i)
        c.fonts.blocks.push_back(FontOf(i == 0 ? g.fontSize : g.fontSize - 1.5, i == 0));
    switch (g.layout) {
        case Layout2D::EngineIndicator:
            // This layout carries two bare sizes in place of font blocks, so the blocks pushed
            // above are dropped whatever the row's font count is.
            c.fonts.blocks.clear();
            c.fonts.size0 = Num(static_cast<float>(g.fontSize));
            c.fonts.size1 = Num(static_cast<float>(g.fontSize - 1.5));
            break;
        case Layout2D::Radio:
            c.tail = {Flag("Offset: ", 0), Flag("DigitsOnly: ", 0),
                      Colour("DigitsColor: ", kDigits), Colour("LabelColor: ", kWhite),
                      Colour("BrandColor: ", kWhite)};
            break;
        case Layout2D::Single: {
            // The gear and mode lamps take their text colour into tic 0 and caption 0, which
            // hold the stop and name colours: a save writes that colour there too.
            const bool lamp = g.control == "GearInd" || g.control == "ModeInd";
            c.needleColor = Num(kWhite);
            c.stopColor = Num(lamp ? kGreen : kWhite);
            c.nameColor = Num(lamp ? kGreen : kWhite);
            c.tail = SingleTail(g.control);
            break;
        }
        case Layout2D::Digital:
            c.tail = {Colour("Color: ", kWhite), Colour("BColor: ", 0), Single("Box: ", 3.6f),
                      Single("Scalar: ", 1)};
            break;
        case Layout2D::Tape:
            c.tail = enginegauges::TapeRecords(g);
            break;
    }
    return cfg::Encode(c);
}

// Tag and caption are separate on purpose: a value label can carry the tag TAT while its caption
// starts as 0.
std::string LabelCfgText(const cockpit::Label& l) {
    cfg::LabelCfg c;
    c.tag = l.tag;
    c.top = Num(static_cast<float>(l.place.top));
    c.left = Num(static_cast<float>(l.place.left));
    c.height = Num(static_cast<float>(l.place.height));
    c.width = Num(static_cast<float>(l.place.width));
    c.font = FontOf(l.fontSize, l.bold);
    c.foreColor = Num(l.foreColor);
    c.backColor = Num(l.backColor);
    c.caption = l.caption;
    c.activeColors = l.activeColors;
    return cfg::Encode(c);
}

// The resolution and engine count repeat facts held elsewhere: the places in CockpitTables.cpp are
// laid out for 1024 x 768, and InSampleCockpit admits engine files 1 and 2 only. Change them
// together.
std::string PanelFileText() {
    Ini ini;
    ini.section("General");
    ini.key("Name", "Main panel");
    ini.key("XRes", 1024);
    ini.key("YRes", 768);
    ini.key("Engines", 2);
    ini.section("Gauges");
    for (const cockpit::PanelKey& k : cockpit::PanelKeys()) ini.key(k.key, k.value);
    // Colours by their entry in the set-up dialog's lists: a dark grey panel, black gauges.
    ini.section("Panel");
    ini.key("PanelNColor", 9);
    ini.key("PanelColor", 5);
    ini.key("FrameColor", 4);
    ini.key("GaugeColor", 3);
    ini.key("DefaultFonts", 0);
    ini.key("FrameBitmap", 0);
    ini.key("FrameOn", 0);
    ini.key("ShowBorder", 0);
    ini.key("BlackCockpit", 0);
    ini.key("CommonBackColours", 0);
    ini.key("CommonFrameColours", 0);
    ini.key("CommonMaskColours", 0);
    return ini.text();
}

}  // namespace

// Goes through the 3D gauges, 2D gauges and labels in table order, then adds the panel file and
// the instrument files. Entries are appended as they come, so the tables must not give two rows
// the same file name and extension.
std::vector<GaugeFile> allGaugeFiles() {
    std::vector<GaugeFile> files;
    // Takes the finished text, so the cockpit copy and the repository copy of a gauge are
    // identical. The repository gets every row; the cockpit folder gets only those InSampleCockpit
    // accepts.
    auto both = [&files](const std::string& control, const std::string& file,
                         const std::string& ext, const std::string& text) {
        if (cockpit::InSampleCockpit(control, file)) files.push_back({kGauges + file + ext, text});
        files.push_back({kRepository + file + ext, text});
    };
    for (const cockpit::Gauge3D& g : cockpit::Gauges3D())
        both(g.control, g.file, ".ini", CockpitGaugeText(g));
    for (const Gauge2D& g : cockpit::Gauges2D()) both(g.control, g.file, ".cfg", GaugeCfgText(g));
    for (const cockpit::Label& l : cockpit::Labels())
        both(l.control, l.file, ".cfg", LabelCfgText(l));
    files.push_back({kCockpit + "panel1.ini", PanelFileText()});
    // These entries bring their own full paths; no folder is put in front of them here.
    for (GaugeFile& f : InstrumentFiles()) files.push_back(std::move(f));
    return files;
}

}  // namespace gaugeart
