#pragma once
// The 2D gauge control of the panel: tapes, digital readouts, radio displays, lamp panels, the
// controls bar and the status gauges are all made of it. It is a model (no drawing here; the
// painter view in platform/agauge/qt draws it): a control on a form with elements of six kinds
// (tics, captions, needles, scales, hubs, fonts) and a few pointers, each kind addressed through
// its selector, and whole-control members for the frame, bevel and outline.
//
// Every member is reachable typed (the C++ members below) and by name or dispatch id (Invoke),
// and both reach the same code. A member of an element acts on the element its kind's selector
// last selected; selectors keep their value until set again. A selector outside the kind's
// elements fails at the next member use of that kind with error 9. A value set is the value read
// back, so that what a configuration record sets is what the next save writes.
//
// Units: positions, radii and widths are in the control's own units, 1 unit = the shorter side
// of the control / 3.4 pixels, origin at the control's centre, Y up. A tic runs from its inner
// to its outer radius along the direction of its scale's start angle plus its float offset
// (degrees, clockwise from straight up), from its scale's origin; its width is its thickness
// across. Equal radii draw a line across, as long as the width. A tic whose radii are -99, or a
// caption or a needle at Y -99, is out of sight. Colours are 0x00BBGGRR.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/CustomControl.h"
#include "platform/vb/Variant.h"

namespace agauge {

struct Tic {
    float InnerRadius = 0;
    float OuterRadius = 0;
    float Width = 0.05f;
    int32_t Color = 0xFFFFFF;
    float FloatOffset = 0;  // degrees
    int16_t ScaleID = 0;
    int16_t Style = 0;  // 0 square ends, 1 round ends, 2 pointer (a triangle towards the outer end)
    bool Label = false;
    float StartValue = 0;
    float StopValue = 0;
};

struct Caption {
    vb::Variant Text = std::string();  // a text, or a number as set
    int32_t Color = 0xFFFFFF;
    float X = 0;
    float Y = 0;
    int16_t FontID = 0;
    int16_t Align = 0;  // 0 centred on X, 1 starting at X, 2 ending at X
};

struct Needle {
    vb::Variant Value = 0.0;  // a number, or a text
    int32_t Color = 0;        // the box behind the digits
    int32_t DigitalColor = 0xFFFFFF;
    float DigitalX = 0;
    float DigitalY = 0;
    int16_t DigitalFontID = 0;
    int16_t Level = 255;  // brightness of the digits, 0 dark to 255 full
    // A Basic Format pattern for numbers and for texts that read as numbers; empty: the value
    // as it was given.
    std::string Format;

    // The digits the needle shows: the value laid out by the pattern as Basic's Format lays out
    // a number or a text that reads as one, so that a radio given the frame's frequency text
    // "119.1" shows "119.10".
    std::string Digits() const;
};

struct Scale {
    float OriginX = 0;
    float OriginY = 0;
    float StartAngle = 0;  // degrees, clockwise from straight up
    float StopAngle = 0;
};

struct Hub {
    int32_t Color = 0xFFFFFF;
    float X = 0;
    float Y = 0;
    float Radius = 0.2f;
};

struct Font {
    std::string Name = "Arial";
    float Size = 8;  // points
    bool Bold = false;
    bool Italic = false;
    bool Strikethru = false;
    bool Underline = false;
};

// A group of tics and captions that moves along the control's long axis by its position (the
// oil tapes' pointer, the trim indicator's pointer).
struct Pointer {
    std::vector<int16_t> Tics;
    std::vector<int16_t> Captions;
    float Position = 0;  // units along the long axis (up, or right on a wide control)
};

enum class MemberAccess { ReadWrite, ReadOnly, WriteOnly, Method };

struct MemberInfo {
    const char* name;
    int32_t dispId;
    MemberAccess access;
};

enum class InvokeKind { Get, Let, Call };

// The events, in their order in the event set: the panel binds the third (a double-click, no
// arguments) and the seventh (a mouse press: button 1 left, 2 right, 4 middle, then the shift
// mask and the position in twips). On a form they are the control's DblClick and MouseDown
// events, which the form's view raises for the user.
enum EventId : int32_t {
    kEventClick = 1,
    kEventChange = 2,
    kEventDblClick = 3,
    kEventKeyDown = 4,
    kEventKeyPress = 5,
    kEventKeyUp = 6,
    kEventMouseDown = 7,
    kEventMouseMove = 8,
    kEventMouseUp = 9,
    kEventResize = 10,
};

class AGauge : public forms::CustomControl {
  public:
    using ParentType = forms::Container;
    AGauge(forms::Container* parent, std::string name, int16_t index = -1);
    ~AGauge() override;

    std::string TypeName() const override { return "AGauge"; }
    // A run-time element of a control array starts as a copy of the array's first element:
    // its design, elements and members.
    void CopyPropertiesFrom(const forms::Control& other) override;

    // --- container properties in panel pixels (the control keeps twips, 15 per pixel) -------
    float PixelLeft() const;
    float PixelTop() const;
    float PixelWidth() const;
    float PixelHeight() const;
    void SetPixelLeft(float v);
    void SetPixelTop(float v);
    void SetPixelWidth(float v);
    void SetPixelHeight(float v);
    // Brings the control in front of its siblings.
    void ZOrder();
    int32_t ZOrderStamp() const { return zOrder_; }

    // --- counts: a let grows the kind with fresh elements or drops those beyond -------------
    int16_t Tics() const { return Count(tics_); }
    void Tics(int16_t n);
    int16_t Captions() const { return Count(captions_); }
    void Captions(int16_t n);
    int16_t Needles() const { return Count(needles_); }
    void Needles(int16_t n);
    int16_t Scales() const { return Count(scales_); }
    void Scales(int16_t n);
    int16_t Hubs() const { return Count(hubs_); }
    void Hubs(int16_t n);
    int16_t Fonts() const { return Count(fonts_); }
    void Fonts(int16_t n);
    int16_t Pointers() const { return Count(pointers_); }
    void Pointers(int16_t n);
    // The highest tic and needle numbers (count - 1): loops over them run to these inclusive.
    int16_t LastTic() const { return static_cast<int16_t>(Tics() - 1); }
    int16_t LastNeedle() const { return static_cast<int16_t>(Needles() - 1); }

    // --- selectors ----------------------------------------------------------------------------
    int16_t TicID() const { return ticID_; }
    void TicID(int16_t v) { ticID_ = v; }
    int16_t CaptionID() const { return captionID_; }
    void CaptionID(int16_t v) { captionID_ = v; }
    int16_t NeedleID() const { return needleID_; }
    void NeedleID(int16_t v) { needleID_ = v; }
    int16_t ScaleID() const { return scaleID_; }
    void ScaleID(int16_t v) { scaleID_ = v; }
    int16_t HubID() const { return hubID_; }
    void HubID(int16_t v) { hubID_ = v; }
    int16_t FontID() const { return fontID_; }
    void FontID(int16_t v) { fontID_ = v; }
    int16_t PointerID() const { return pointerID_; }
    void PointerID(int16_t v) { pointerID_ = v; }

    // --- the selected tic ---------------------------------------------------------------------
    float TicInnerRadius() const { return SelTic().InnerRadius; }
    void TicInnerRadius(float v);
    float TicOuterRadius() const { return SelTic().OuterRadius; }
    void TicOuterRadius(float v);
    float TicWidth() const { return SelTic().Width; }
    void TicWidth(float v);
    int32_t TicColor() const { return SelTic().Color; }
    void TicColor(int32_t v);
    float TicFloatOffset() const { return SelTic().FloatOffset; }
    void TicFloatOffset(float v);
    int16_t TicScaleID() const { return SelTic().ScaleID; }
    void TicScaleID(int16_t v);
    int16_t TicStyle() const { return SelTic().Style; }
    void TicStyle(int16_t v);
    bool TicLabel() const { return SelTic().Label; }
    void TicLabel(bool v);
    float TicStartValue() const { return SelTic().StartValue; }
    void TicStartValue(float v);
    float TicStopValue() const { return SelTic().StopValue; }
    void TicStopValue(float v);

    // --- the selected caption -----------------------------------------------------------------
    // Any text, or a number, read back as set.
    const vb::Variant& Caption() const { return SelCaption().Text; }
    void Caption(const vb::Variant& v);
    // The caption's text as shown.
    std::string CaptionText() const;
    int32_t CaptionColor() const { return SelCaption().Color; }
    void CaptionColor(int32_t v);
    float CaptionX() const { return SelCaption().X; }
    void CaptionX(float v);
    float CaptionY() const { return SelCaption().Y; }
    void CaptionY(float v);
    int16_t CaptionFontID() const { return SelCaption().FontID; }
    void CaptionFontID(int16_t v);
    int16_t CaptionAlign() const { return SelCaption().Align; }
    void CaptionAlign(int16_t v);

    // --- the selected needle (a digital readout) ----------------------------------------------
    const vb::Variant& NeedleValue() const { return SelNeedle().Value; }
    void NeedleValue(const vb::Variant& v);
    // The needle's value as shown.
    std::string NeedleText() const;
    int32_t NeedleColor() const { return SelNeedle().Color; }
    void NeedleColor(int32_t v);
    int32_t NeedleDigitalColor() const { return SelNeedle().DigitalColor; }
    void NeedleDigitalColor(int32_t v);
    float NeedleDigitalX() const { return SelNeedle().DigitalX; }
    void NeedleDigitalX(float v);
    float NeedleDigitalY() const { return SelNeedle().DigitalY; }
    void NeedleDigitalY(float v);
    int16_t NeedleDigitalFontID() const { return SelNeedle().DigitalFontID; }
    void NeedleDigitalFontID(int16_t v);
    int16_t NeedleLevel() const { return SelNeedle().Level; }
    void NeedleLevel(int16_t v);
    const std::string& NeedleFormat() const { return SelNeedle().Format; }
    void NeedleFormat(const std::string& v);

    // --- the selected scale, hub, font and pointer ----------------------------------------------
    float ScaleOriginX() const { return SelScale().OriginX; }
    void ScaleOriginX(float v);
    float ScaleOriginY() const { return SelScale().OriginY; }
    void ScaleOriginY(float v);
    float ScaleStartAngle() const { return SelScale().StartAngle; }
    void ScaleStartAngle(float v);
    float ScaleStopAngle() const { return SelScale().StopAngle; }
    void ScaleStopAngle(float v);

    int32_t HubColor() const { return SelHub().Color; }
    void HubColor(int32_t v);
    float HubX() const { return SelHub().X; }
    void HubX(float v);
    float HubY() const { return SelHub().Y; }
    void HubY(float v);
    float HubRadius() const { return SelHub().Radius; }
    void HubRadius(float v);

    const std::string& FontName() const { return SelFont().Name; }  // the member "Font"
    void FontName(const std::string& v);
    float FontSize() const { return SelFont().Size; }
    void FontSize(float v);
    bool FontBold() const { return SelFont().Bold; }
    void FontBold(bool v);
    bool FontItalic() const { return SelFont().Italic; }
    void FontItalic(bool v);
    bool FontStrikethru() const { return SelFont().Strikethru; }
    void FontStrikethru(bool v);
    bool FontUnderline() const { return SelFont().Underline; }
    void FontUnderline(bool v);

    float PointerPosition() const { return SelPointer().Position; }
    void PointerPosition(float v);
    // The pointer's members as lists of element numbers ("5,6").
    std::string PointerTics() const;
    void PointerTics(const std::string& list);
    std::string PointerCaptions() const;
    void PointerCaptions(const std::string& list);

    // --- whole control ------------------------------------------------------------------------
    // "Rectangle", "Rounded", "Ellipse" or "None" (any other text draws a rectangle).
    const std::string& FrameShape() const { return frameShape_; }
    void FrameShape(const std::string& v);
    int16_t FrameStyle() const { return frameStyle_; }  // 0 none, 1 flat frame, 2 raised, 3 sunk
    void FrameStyle(int16_t v);
    float BorderWidth() const { return borderWidth_; }  // pixels
    void BorderWidth(float v);
    int16_t BevelOuter() const { return bevelOuter_; }  // 0 none, 1 raised, 2 inset
    void BevelOuter(int16_t v);
    float BevelWidth() const { return bevelWidth_; }  // pixels
    void BevelWidth(float v);
    int32_t FrameColor() const { return frameColor_; }
    void FrameColor(int32_t v);
    int32_t OutlineColor() const { return outlineColor_; }
    void OutlineColor(int32_t v);
    bool Outline() const { return outline_; }
    void Outline(bool v);
    // The back picture's file as given (relative to the program folder) and the picture in use
    // (a native path; empty: none).
    const std::string& OutlineTitle() const { return outlineTitle_; }
    void OutlineTitle(const std::string& v);
    const std::string& BackPicture() const { return backPicture_; }
    void BackPicture(const std::string& nativePath);
    // While not 0 the control shows only its back colour.
    int16_t RenderBlank() const { return renderBlank_; }
    void RenderBlank(int16_t v);
    const std::vector<agauge::Tic>& TicList() const { return tics_; }
    const std::vector<agauge::Caption>& CaptionList() const { return captions_; }
    const std::vector<agauge::Needle>& NeedleList() const { return needles_; }
    const std::vector<agauge::Scale>& ScaleList() const { return scales_; }
    const std::vector<agauge::Hub>& HubList() const { return hubs_; }
    const std::vector<agauge::Font>& FontList() const { return fonts_; }
    const std::vector<agauge::Pointer>& PointerList() const { return pointers_; }
    // The pointer offset that moves tic or caption n (0 when no pointer holds it).
    float TicShift(size_t n) const;
    float CaptionShift(size_t n) const;

    // --- drawing state ------------------------------------------------------------------------
    // Goes up by one at every change of what the control shows; a view redraws only then.
    uint64_t Revision() const { return revision_; }

    // --- design files -------------------------------------------------------------------------
    // Reads the control's design-time state from a design file (a native path): see README.md.
    // Returns false with a reason when the file is missing or a line is wrong; the lines before
    // the wrong one stay applied. Every selector is 0 afterwards.
    bool LoadDesign(const std::string& nativePath, std::string* error = nullptr);
    // The same from the file's text.
    bool ApplyDesign(std::string_view text, std::string* error = nullptr);

    // --- automation: by name (any letter case) and by dispatch id -------------------------------
    static const std::vector<MemberInfo>& Members();
    static std::optional<int32_t> DispIdOfName(std::string_view name);
    // A get returns the value, a let takes it as the last argument, a call passes the method's
    // arguments. A missing member or the missing side of one fails with error 438, a wrong
    // argument count with 450.
    vb::Variant Invoke(int32_t dispId, InvokeKind kind, std::vector<vb::Variant>& args);
    vb::Variant Invoke(std::string_view name, InvokeKind kind, std::vector<vb::Variant>& args);
    vb::Variant Get(std::string_view name);
    void Let(std::string_view name, const vb::Variant& value);
    vb::Variant Get(int32_t dispId);
    void Let(int32_t dispId, const vb::Variant& value);

    // --- events -------------------------------------------------------------------------------
    struct EventInfo {
        int32_t id;
        const char* name;
        int argumentCount;
    };
    static const std::vector<EventInfo>& Events();
    using EventSink = std::function<void(int32_t id, std::vector<vb::Variant>& args)>;
    void SetEventSink(EventSink sink) { sink_ = std::move(sink); }
    // Raise the control's event and the numbered event to the sink (a host that has no form
    // view, and tests).
    void DoClick();
    void DoDblClick();
    void DoMouseDown(int16_t button, int16_t shift, float xTwips, float yTwips);

  private:
    template <class T>
    static int16_t Count(const std::vector<T>& v) {
        return static_cast<int16_t>(v.size());
    }
    // The selected element; error 9 when the selector is outside the kind's elements.
    template <class V>
    static auto& Sel(V& v, int16_t id) {
        if (id < 0 || static_cast<size_t>(id) >= v.size()) RaiseSubscript();
        return v[static_cast<size_t>(id)];
    }
    [[noreturn]] static void RaiseSubscript();
    agauge::Tic& SelTic() { return Sel(tics_, ticID_); }
    const agauge::Tic& SelTic() const { return Sel(tics_, ticID_); }
    agauge::Caption& SelCaption() { return Sel(captions_, captionID_); }
    const agauge::Caption& SelCaption() const { return Sel(captions_, captionID_); }
    agauge::Needle& SelNeedle() { return Sel(needles_, needleID_); }
    const agauge::Needle& SelNeedle() const { return Sel(needles_, needleID_); }
    agauge::Scale& SelScale() { return Sel(scales_, scaleID_); }
    const agauge::Scale& SelScale() const { return Sel(scales_, scaleID_); }
    agauge::Hub& SelHub() { return Sel(hubs_, hubID_); }
    const agauge::Hub& SelHub() const { return Sel(hubs_, hubID_); }
    agauge::Font& SelFont() { return Sel(fonts_, fontID_); }
    const agauge::Font& SelFont() const { return Sel(fonts_, fontID_); }
    agauge::Pointer& SelPointer() { return Sel(pointers_, pointerID_); }
    const agauge::Pointer& SelPointer() const { return Sel(pointers_, pointerID_); }

    // Stores a value and redraws when it changed.
    template <class T, class V>
    void Store(T& slot, V v);
    void Changed();
    void Raise(int32_t id, std::vector<vb::Variant>& args);
    friend struct AGaugeDispatch;

    std::vector<agauge::Tic> tics_;
    std::vector<agauge::Caption> captions_;
    std::vector<agauge::Needle> needles_;
    std::vector<agauge::Scale> scales_{agauge::Scale{}};
    std::vector<agauge::Hub> hubs_;
    std::vector<agauge::Font> fonts_{agauge::Font{}};
    std::vector<agauge::Pointer> pointers_;
    int16_t ticID_ = 0, captionID_ = 0, needleID_ = 0, scaleID_ = 0, hubID_ = 0, fontID_ = 0,
            pointerID_ = 0;
    std::string frameShape_ = "Rectangle";
    int16_t frameStyle_ = 0;
    float borderWidth_ = 0;
    int16_t bevelOuter_ = 0;
    float bevelWidth_ = 0;
    int32_t frameColor_ = 0x404040;
    int32_t outlineColor_ = 0xFFFFFF;
    bool outline_ = false;
    std::string outlineTitle_;
    std::string backPicture_;
    int16_t renderBlank_ = 0;
    int32_t zOrder_ = 0;
    uint64_t revision_ = 1;
    EventSink sink_;
};

}  // namespace agauge
