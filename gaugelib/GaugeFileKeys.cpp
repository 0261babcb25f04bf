/*
 * Describes a gauge definition file as constant data: one array of keys per kind of section,
 * gathered in a last array that gives the order of the sections and says which of them repeat per
 * element. Nothing here reads or writes a file; callers walk the groups, and the keys in each,
 * through the span handed out at the end. The order of the entries carries meaning, since some
 * keys decide how later ones are treated. Calls such as As, Or and Flag each return a changed copy
 * of the key, so they can be chained inside an initializer.
 */
#include "gaugelib/GaugeFileKeys.h"

namespace gaugefile {

namespace {

using enum Kind;

// The element counts have to be loaded before any element section, as they size the tables those
// sections fill. HasMap likewise stands ahead of the two label offsets, which are taken only when
// there is a map.
const Key kMeta[] = {
    {"Family", Text},
    {"CodeBase", CodeBase},
    {"GaugeName", Text},
    {"Mode", Text},
    {"DispType", Text},
    {"Annulars", Count},
    {"Bugs", Count},
    {"Captions", Count},
    {"Fonts", Count},
    {"Hubs", Count},
    {"Icons", Count},
    {"Needles", Count},
    {"Scales", Count},
    {"tics", Count},
    {"GaugeFieldOfView", Single},
    {"InflateLinScale", Single},
    {"CaptionDrawOrder", Int},
    {"IconDrawOrder", Int},
    {"MaskDrawOrder", WholeSingle, kIfThere},
    Key{"HasMap", Bool}.As("HasNavMap"),
    {"NavLabelOffsetX", Single, kWithMap},
    {"NavLabelOffsetY", Single, kWithMap},
    {"QuadSize", Single, kIfThere},
    {"RelativeResolution", Single, kIfThere},
    {"CameraPositionX", Single, kIfThere},
    {"CameraPositionY", Single, kIfThere},
    {"BlackGaugeEnabled", Int, kIfThere},
};

// Where the panel placed the gauge: the panel file holds it, so the loader takes none of it.
const Key kPanel[] = {
    Key{"Top", Long, kWriteOnly}.As("ControlTop"),
    Key{"Left", Long, kWriteOnly}.As("ControlLeft"),
    Key{"Height", Long, kWriteOnly}.As("ControlHeight"),
    Key{"Width", Long, kWriteOnly}.As("ControlWidth"),
    {"DirectionX", Int, kWriteOnly},
};

// With Annulars = 2 the file has sections Annular0 and Annular1, each holding this whole list.
const Key kAnnular[] = {
    {"AnnularID", Index},
    {"AnnularOn", Bool},
    {"AnnularColor", Long},
    {"AnnularFloatOffset", Double},
    {"AnnularInnerRadius", Double},
    {"AnnularOuterRadius", Double},
    {"AnnularScaleID", Int},
    {"AnnularStartValue", Double},
    {"AnnularStopValue", Double},
    {"AnnularNormal", Int},
    {"AnnularOffset", Single},
};

// Or(0) also sets kIfThere, so a file without MaskColor gives the member 0 instead of leaving the
// value it had.
const Key kBack[] = {
    {"BackColor", Long},
    Key{"BackPicture", Picture}.Flag("HasBackImage"),
    {"BackPicScale", Double},
    Key{"MaskColor", Long}.Or(0),
    Key{"MaskPicture", Picture}.Flag("HasMaskImage"),
    {"MaskPicScale", Double},
    {"BorderWidth", Double},
    {"BevelInner", Double},
    {"BevelOuter", Double},
    {"BevelWidth", Double},
};

// The scale and tic IDs are plain numbers that nothing in this table checks against the counts.
// Scales and tics load after the bugs, so their values are not there yet when these IDs are read.
const Key kBug[] = {
    {"BugID", Index},
    {"BugOn", Bool},
    {"BugColor", Long},
    {"BugLength", Double},
    {"BugScaleID", Int},
    {"BugTicID", Int},
    {"BugValue", Double},
    {"BugWidth", Double},
    {"BugBase", Double},
    {"BugNormal", Int},
    Key{"BugImage", Picture}.Flag("HasBugImage"),
};

// CaptionLength is skipped on loading and must stay ahead of Caption, as the length is written
// before the text.
const Key kCaption[] = {
    {"CaptionID", Index},
    {"CaptionOn", Bool},
    {"CaptionLength", CaptionLength, kWriteOnly},
    {"Caption", Caption},
    {"CaptionColor", Long},
    {"CaptionBackColor", Long},
    {"CaptionAlign", CaptionAlign},
    // Written by the editor's whole saves only: the set-up's section saves leave it as it is.
    {"CaptionXRight", Text, kWholeFile},
    {"CaptionFontID", Int},
    {"CaptionX", Double},
    {"CaptionY", Double},
};

// Strikeout and underline are write-only, so loading a file leaves those two members as they were.
const Key kFont[] = {
    {"FontID", Index},
    {"Font", Text},
    {"FontBold", BoolNumber},
    {"FontItalic", BoolNumber},
    {"Fontname", Text},
    {"FontSize", Single},
    Key{"FontStrikeOut", Bool, kWriteOnly}.As("FontStrikethru"),
    {"FontUnderline", Bool, kWriteOnly},
    {"FontResolution", Int},
};

// A key without As uses its own name for the member too, so the odd spelling of Frameright serves
// both the file and the member.
const Key kFrame[] = {
    {"FrameBottom", Double},
    {"FrameColor", Long},
    {"FrameLeft", Double},
    Key{"FramePicture", FramePicture}.Flag("HasFrameImage"),
    {"FramePicScale", Double},
    {"Frameright", Double},
    {"FrameShape", Text},
    {"FrameStyle", Int},
    {"FrameTop", Double},
};

// The names are the same for each hub; the HubID selector given in kGroups picks the one they
// refer to.
const Key kHub[] = {
    {"HubID", Index},
    {"HubOn", Bool},
    {"HubColor", Long},
    {"HubRadius", Double},
    {"HubScaleID", Int},
    Key{"HubImage", Picture}.Flag("HasHubImage"),
};

// Opacity is a Long here but an Int for tics; the kind is the value's type in the file, so the two
// are not interchangeable.
const Key kIcon[] = {
    {"IconID", Index},
    {"IconOn", Bool},
    {"IconOpacity", Long},
    {"IconColor", Long},
    {"IconHeight", Double},
    {"IconWidth", Double},
    {"IconX", Double},
    {"IconY", Double},
    Key{"IconImage", Picture}.Flag("HasIconImage"),
};

// NeedleHasSens must precede the kWithCurve keys, which depend on it. An absent NeedleScalar
// becomes 1, while an empty NeedleParameter becomes "0". With kDegrees a member holding pi/2
// radians is written as 90.
const Key kNeedle[] = {
    {"NeedleID", Index},
    {"NeedleOn", Bool},
    {"NeedleColor", Long},
    {"NeedleDigital", Bool},
    {"NeedleDigitalColor", Long},
    {"NeedleDigitalBackColor", Long},
    {"NeedleDigitalDecimals", Int},
    {"NeedleDigitalFontID", Int},
    {"NeedleDigitalX", Double},
    {"NeedleDigitalY", Double},
    {"NeedleLength", Double},
    {"NeedleScaleID", Int},
    {"NeedleShape", Text},
    {"NeedleStyle", Int},
    // The angle goes back by the factor it came in with, so a save never shifts it.
    {"NeedleValue", Double, kDegrees},
    Key{"NeedleScalar", Double}.Or(1),
    Key{"NeedleParameter", Text}.BlankAs("0"),
    {"NeedleWidth", Double},
    {"NeedleBase", Double},
    {"NeedleNormal", Int},
    Key{"NeedleImage", Picture}.Flag("HasNeedleImage"),
    Key{"NeedleStopvalue", Double}.As("NeedleStopValue").Or(0),
    // The fitted curve and the smoothing go with every save, and a cleared curve is saved as
    // cleared, so neither a whole-file save nor a stale key loses them.
    {"NeedleHasSens", Curve, kIfThere},
    {"NeedleM1", Single, kWithCurve},
    {"NeedleX2", Single, kWithCurve},
    {"NeedleM2", Single, kWithCurve},
    {"NeedleX3", Single, kWithCurve},
    {"NeedleM3", Single, kWithCurve},
    {"NeedleX4", Single, kWithCurve},
    {"NeedleM4", Single, kWithCurve},
    Key{"NeedleSmoothing", Bool}.Or(0),
};

// The outline of the editor's older gauges: no member holds it any more.
const Key kOutline[] = {
    Key{"Outline", Bool}.Unused("0"),       Key{"OutlineAlign", Text}.Unused("0"),
    Key{"OutlineColor", Text}.Unused("0"),  Key{"OutlineTitle", Text}.Unused(""),
    Key{"OutlineWidth", Text}.Unused("0"),
};

// ScaleClipMin is loaded into the member of that name but saved from ScaleClipMinRaw, which keeps
// the loaded value unchanged, so a save gives back what the file held.
const Key kScale[] = {
    {"ScaleID", Index},
    {"ScaleON", Bool},
    {"ScaleDirection", Int},
    {"ScaleMaxValue", Double},
    {"ScaleMinValue", Double},
    {"ScaleOriginX", Single},
    {"ScaleOriginY", Single},
    {"ScaleStartAngle", Double},
    {"ScaleStopAngle", Double},
    {"ScaleRelSize", Single},
    {"ScaleDrawOrder", Int},
    Key{"ScaleClipMin", Single}.From("ScaleClipMinRaw"),
    {"ScaleClipMax", Single},
    {"ScaleClipAnnular", Bool},
    {"ScaleClipTic", Bool},
    {"ScaleClipNeedle", Bool},
};

// TicStartValue must stay above TicStopValue: EndOfSweepFrom adds kRingEnd to kDegrees and names
// the start key, and the ring's step count is checked once both ends are read. TicLabels stands
// for several keys in the file: with 3 labels, the count and then LabelValue0 to LabelValue2.
const Key kTic[] = {
    {"TicID", Index},
    {"TicON", Bool},
    {"TicOpacity", Int},
    {"TicColor", Long},
    {"TicDelta", Double},
    {"TicFloatOffset", Double},
    {"TicFontID", Int},
    {"TicInnerRadius", Double},
    {"TicLabel", Bool},
    {"TicLabelRadius", Double},
    {"TicLabelRotated", Bool},
    {"TicLabelXtraRotated", Bool, kIfThere},
    {"TicOuterRadius", Double},
    {"TicScaleID", Int},
    {"TicStartValue", Double, kDegrees},
    Key{"TicStopValue", Double, kDegrees}.EndOfSweepFrom("TicStartValue"),
    {"TicStyle", Int},
    {"TicWidth", Double},
    {"TicNormal", Int},
    {"TicFactor", Single},
    {"TicOffset", Single},
    {"TicLabelOffset", Single},
    {"TicLabelColor", Long},
    {"TicLabelBackColor", Long},
    {"TicLabelInvert", Bool},
    {"TicDecimals", Int, kIfThere},
    {"TicLabels", Labels},
};

// What the panel program keeps in the gauge's file for itself.
const Key kPrivate[] = {
    Key{"RmiMode", Bool, kIfThere | kReadOnly}.As("AdfInRmiMode"),
};

// Meta comes first because the count members named here are filled from it; their spelling must
// match its keys, down to the lower-case "tics". Two entries share the name Needles, so a section
// save of that name covers both, yet Outline has no count and is a single section. Private has no
// name for a section save to use, and its key is read-only.
const Group kGroups[] = {
    {"Meta", "Meta", nullptr, nullptr, kMeta},
    {"Panel", "Panel", nullptr, nullptr, kPanel},
    {"Annulars", "Annular", "Annulars", "AnnularID", kAnnular},
    {"Back", "Back", nullptr, nullptr, kBack},
    {"Bugs", "Bug", "Bugs", "BugID", kBug},
    {"Captions", "Caption", "Captions", "CaptionID", kCaption},
    {"Fonts", "Font", "Fonts", "FontID", kFont},
    {"Frame", "Frame", nullptr, nullptr, kFrame},
    {"Hubs", "Hub", "Hubs", "HubID", kHub},
    {"Icons", "Icon", "Icons", "IconID", kIcon},
    {"Needles", "Needle", "Needles", "NeedleID", kNeedle},
    // Saved with the needles.
    {"Needles", "Outline", nullptr, nullptr, kOutline},
    {"Scales", "Scale", "Scales", "ScaleID", kScale},
    {"Tics", "Tic", "tics", "TicID", kTic},
    {nullptr, "Private", nullptr, nullptr, kPrivate},
};

}  // namespace

// The span views a static array, so it stays valid for the whole run and nothing is copied.
std::span<const Group> Groups() {
    return kGroups;
}

}  // namespace gaugefile
