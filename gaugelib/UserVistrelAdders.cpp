// The control's adders: the members that put a new element of a kind on the gauge with the
// values given, as the gauge editor and hosts call them.

#include <bit>

#include "gaugelib/UserVistrel.h"
#include "gaugelib/VistrelNumerics.h"

namespace {

// Each adder raises its kind's count, points the kind's id member at the new last element, and
// then writes starting values through the same typed members a host uses. Those members act on the
// selected element, so the count and selector must be set before any value. The selector stays on
// the new element, so a host can go on setting it. On a remove, the shared step macro returns from
// the adder itself, and no starting value is written.
bool IsAdd(const vb::Variant& add) {
    // Text that is no number, or an Empty Variant, therefore counts as a remove, not as an error.
    if (!add.IsNumeric() || add.IsEmpty()) return false;
    // The match is exact: 1 adds, while 0, 2 or 1.5 removes the last element.
    return add.ToDouble() == 1.0;
}

}  // namespace

// Adds (count + 1, selector on the new element) or removes (count - 1, selector on the new
// last element). Removing from an empty kind does nothing: a negative count would leave the
// kind unusable for the next add.
#define VISTREL_ADD_STEP(CountMember, SelectorMember)      \
    if (!IsAdd(add)) {                                     \
        if (CountMember() <= 0) return;                    \
        CountMember(Vistrel::Add16(CountMember(), -1));    \
        SelectorMember(Vistrel::Add16(CountMember(), -1)); \
        return;                                            \
    }                                                      \
    CountMember(Vistrel::Add16(CountMember(), 1));         \
    SelectorMember(Vistrel::Add16(CountMember(), -1));

void UserVistrel::AddCaption(const vb::Variant& add) {
    // With 3 captions, an add gives Captions 4 and CaptionID 3, while a remove gives Captions 2
    // and CaptionID 1. Removing the only caption leaves CaptionID at -1 until the next add sets it
    // to 0.
    VISTREL_ADD_STEP(Captions, CaptionID)
    CaptionOn(true);
    // The length equals the three letters of the text set next.
    CaptionLength(3);
    Caption("New");
    CaptionColor(0xFFFFFF);
    CaptionBackColor(-1);
    CaptionAlign("L");
    CaptionFontID(0);
    CaptionX(0);
    CaptionY(0);
}

void UserVistrel::AddScale(const vb::Variant& add) {
    VISTREL_ADD_STEP(Scales, ScaleID)
    ScaleON(true);
    ScaleDirection(0);
    ScaleMaxValue(100);
    ScaleMinValue(0);
    ScaleOriginX(0);
    ScaleOriginY(0);
    ScaleStartAngle(0);
    // The bit pattern fixes the stored double exactly; a rounded decimal here would change the
    // value. The integer must be as wide as the target type, hence uint64_t here and uint32_t for
    // the float below.
    ScaleStopAngle(std::bit_cast<double>(uint64_t{0x401921FB5FFFFFF9}));
    ScaleRelSize(1);
    ScaleDrawOrder(2);
    ScaleClipMin(std::bit_cast<float>(uint32_t{0x41ADB9D1}));
    ScaleClipMax(50);
    ScaleClipAnnular(false);
    ScaleClipTic(false);
    ScaleClipNeedle(false);
}

void UserVistrel::AddTic(const vb::Variant& add) {
    VISTREL_ADD_STEP(tics, TicID)
    TicON(true);
    TicOpacity(255);
    TicColor(0xFFFFFF);
    TicDelta(1);
    TicFloatOffset(0);
    TicFontID(0);
    TicInnerRadius(16);
    TicLabel(true);
    TicLabelRadius(13);
    TicLabelRotated(false);
    TicLabelXtraRotated(false);
    TicOuterRadius(18);
    // A new ring refers to scale 0, not to the scale added last. Its values 0 to 100 span the
    // range AddScale gives a new scale.
    TicScaleID(0);
    TicStartValue(0);
    TicStopValue(100);
    TicStyle(0);
    TicWidth(0.6);
    TicNormal(0);
    TicFactor(1);
    TicOffset(0);
    TicLabelOffset(0);
    TicLabelColor(0xFFFFFF);
    TicLabelBackColor(-1);
    TicLabelInvert(false);
    TicLabels(0);
}

void UserVistrel::AddAnnular(const vb::Variant& add) {
    VISTREL_ADD_STEP(Annulars, AnnularID)
    AnnularOn(true);
    AnnularColor(0xFFFFFF);
    AnnularFloatOffset(0);
    AnnularInnerRadius(16);
    AnnularOuterRadius(18);
    AnnularScaleID(0);
    AnnularStartValue(0);
    AnnularStopValue(100);
    AnnularNormal(0);
    AnnularOffset(0);
}

void UserVistrel::AddNeedle(const vb::Variant& add) {
    VISTREL_ADD_STEP(Needles, NeedleID)
    NeedleOn(true);
    NeedleColor(0xFFFFFF);
    NeedleDigital(false);
    NeedleDigitalColor(0xFFFFFF);
    NeedleDigitalBackColor(-1);
    NeedleDigitalDecimals(0);
    NeedleDigitalFontID(0);
    NeedleDigitalX(0);
    NeedleDigitalY(-13);
    NeedleLength(15.3);
    NeedleScaleID(0);
    // The shape is a text member, so the number 0 goes in as its text form.
    NeedleShape(vb::CStr(int16_t{0}));
    NeedleStyle(1);
    NeedleValue(20.0);
    NeedleWidth(15.3);
    NeedleBase(0);
    NeedleNormal(0);
    NeedleImage("");
}

void UserVistrel::AddBug(const vb::Variant& add) {
    VISTREL_ADD_STEP(Bugs, BugID)
    BugScaleID(0);
    BugTicID(0);
    BugOn(true);
    BugLength(4.2);
    BugWidth(4.2);
    BugBase(14.5);
    BugNormal(0);
    BugImage("");
    BugColor(0x0080FF);
}

void UserVistrel::AddFont(const vb::Variant& add) {
    VISTREL_ADD_STEP(Fonts, FontID)
    Font("Verdana");
    FontBold(false);
    FontItalic(false);
    Fontname("Verdana");
    FontSize(16);
    FontStrikethru(false);
    FontUnderline(false);
    FontResolution(64);
}

void UserVistrel::AddHub(const vb::Variant& add) {
    VISTREL_ADD_STEP(Hubs, HubID)
    HubOn(true);
    HubColor(0xFFFFFF);
    HubRadius(4.3);
    HubScaleID(0);
    HubImage("");
}

void UserVistrel::AddIcon(const vb::Variant& add) {
    VISTREL_ADD_STEP(Icons, IconID)
    IconOn(true);
    IconOpacity(255);
    IconColor(0xFFFFFF);
    IconHeight(10);
    IconWidth(10);
    IconX(0);
    IconY(0);
    IconImage("");
}
#undef VISTREL_ADD_STEP
