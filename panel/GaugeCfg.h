#pragma once
// The layouts of the gauge .cfg files: what each kind of 2D gauge and each label keeps in its
// file, in the order the writer puts the records and the readers take them. A file decodes
// into one of the records below straight from its bytes (no window, no control), and a record
// encodes back into the same bytes; the set-up routines of each gauge family apply a decoded
// record to their control, the savers build one from the control.
//
// Numbers keep the type of the control member they come from (vb::Variant), because a Single
// and a Double print differently: a value read from a file and stored in the same member
// prints the same again, so a second save of an unchanged gauge gives the same bytes.
//
// The decoders accept the older and shorter forms that files written by earlier versions of
// the panel carry: no "BmpFile: " record, no "Width: " record, two bare font sizes in place of
// "WriteFonts: " and its blocks, records missing at the end (the gauge keeps its own setting
// for them). Font blocks are counted by their "Font: " records, so a file can be read without
// the control whose font count wrote it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panel/CfgRecord.h"
#include "platform/vb/Variant.h"

namespace cfg {

// A number (or yes/no value) of a record, compared as the file prints it.
struct Num : vb::Variant {
    using vb::Variant::Variant;
    Num() = default;
    Num(const vb::Variant& v) : vb::Variant(v) {}
    bool operator==(const Num& other) const { return SameValue(*this, other); }
};

// One font of a 2D gauge or a label: the six records after "Font: ".
struct Font {
    std::string face;
    Num size;
    bool bold = false;
    bool italic = false;
    bool strikethru = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
};

// The fonts record and what follows it: "WriteFonts: " "All" and one block per font, or the
// older form of two bare sizes (font 0's, then font 1's) that the engine indicators and
// annunciators still write.
struct Fonts {
    std::vector<Font> blocks;
    std::optional<Num> size0, size1;  // the older form
    bool operator==(const Fonts&) const = default;
};

// The records every 2D gauge file starts with.
struct Head {
    std::string shape;                   // "Shape: " (FrameShape)
    std::optional<std::string> bmpFile;  // "BmpFile: " (OutlineTitle); radios write none
    Num top, left;                       // "Top: ", "Left: "
    Num frame, frameSize;                // "Frame: " (FrameStyle), "Framesize: " (BorderWidth)
    Num bevel, bevelSize;                // "Bevel: " (BevelOuter), "Bevelsize: " (BevelWidth)
    bool operator==(const Head&) const = default;
};

// The kinds of 2D gauge file, by the layout after the common head.
enum class Layout {
    EngineIndicator,  // EngInd, EngAnn
    Radio,            // NavCom
    Single,           // AutoP, ApGa, Cntls, FlapLin, GenAnn, GearInd, ModeInd, TrimInd
    Digital,          // dgHP ... dgFT
    Tape,             // tpEPR ... tpVib
};

// The layout a control's file has, by the control's name (array elements share their name);
// nothing for a name that keeps no .cfg file.
std::optional<Layout> LayoutOf(std::string_view controlName);

// A 2D gauge file. Which of the optional parts a layout writes:
//   EngineIndicator: head with BmpFile, height, width, fonts in the older form (the two
//     "FontSize: " records);
//   Radio: head without BmpFile, height, width, fonts, then "Offset: " ... in `tail`;
//   Single: head with BmpFile, "NeedleColor: ", "StopColor: ", height, width, "NameColor: ",
//     fonts, then the gauge's own records in `tail`;
//   Digital: head with BmpFile, height, width, fonts, then "Color: " ... in `tail`;
//   Tape: head with BmpFile, height, width, fonts, then "RType: " ... in `tail`.
// `tail` holds the records after the fonts as they stand in the file; their readers take them
// by position and test the labels only of optional records.
struct GaugeCfg {
    Layout layout = Layout::Single;
    Head head;
    std::optional<Num> needleColor;  // Single only
    std::optional<Num> stopColor;    // Single only
    Num height;
    std::optional<Num> width;      // absent in some older files: the gauge is then square
    std::optional<Num> nameColor;  // Single only
    Fonts fonts;
    std::vector<Record> tail;
    bool operator==(const GaugeCfg&) const = default;
};

// A label file, the full form the panel writes and the short form of older conversions (a
// bare "FontSize: " in place of the font block, no "Active color: ").
struct LabelCfg {
    std::string tag;                          // "Tag: "
    Num top, left, height, width;             // "Top: " ... "Width: "
    std::optional<Font> font;                 // "WriteFonts: " "All" and the block
    std::optional<Num> fontSize;              // the short form's "FontSize: "
    Num foreColor, backColor;                 // "Color: ", "BColor: "
    std::string caption;                      // "Caption: "
    std::optional<std::string> activeColors;  // "Active color: " (the tool-tip text)
    bool operator==(const LabelCfg&) const = default;
};

// --- bytes ------------------------------------------------------------------------------------

std::string Encode(const GaugeCfg& gauge);
std::string Encode(const LabelCfg& label);

// Errors of a file that is none of the forms above: 62 (Input past end of file) for a file that
// ends before a record no form leaves out, 13 (Type mismatch) for a value of the wrong kind, 5
// for a first line shorter than its label.
GaugeCfg DecodeGauge(Layout layout, std::string bytes);
LabelCfg DecodeLabel(std::string bytes);

// --- pieces for the set-up routines that read record by record ----------------------------

void WriteFont(Writer& w, const Font& font);
void WriteFonts(Writer& w, const Fonts& fonts);
// The six records of one font block (labels not tested, as the block's readers never did).
Font ReadFont(Reader& r);
// The fonts record and its blocks, or the older form's two sizes. The record at hand is the
// one given, already read.
Fonts ReadFonts(Reader& r, const Record& fontsRecord);

// The value of a tape's limit mark on its scale: (mark - inner) x scale maximum / (outer -
// inner) in double precision, kept as a Single. Error 11 when inner and outer coincide.
float TapeMarkValue(double markInner, double inner, double outer, double scaleMax);

// The label of the controls bar's record for button i ("Box0: " ... "Box23: ").
std::string ControlsBarLabel(int i);

}  // namespace cfg
