/*
 * Carries out the gauge's state changes and events. A member setter first resolves its element
 * through the kind's selector, which raises error 9 when out of range, then passes the value to
 * Store; only a differing value reaches Changed, which raises the revision and invalidates the
 * control. Caption texts and needle values are normalised before that comparison, and pointers
 * shift tics and captions without altering them. Events go first to the form's own event and then,
 * by number, to the sink if one is set.
 */
#include "platform/agauge/AGauge.h"

#include <cmath>

#include "platform/agauge/NoReading.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"

namespace agauge {

namespace {

constexpr float kTwipsPerPixel = 15.0f;

template <class T>
void Resize(std::vector<T>& v, int16_t n) {
    // A negative count empties the list; cast directly, it would ask for an enormous size.
    // Shrinking leaves the selector alone, so one that now points past the end raises error 9 at
    // its next use.
    v.resize(n < 0 ? 0 : static_cast<size_t>(n));
}

std::string JoinList(const std::vector<int16_t>& list) {
    std::string out;
    for (int16_t n : list) {
        if (!out.empty()) out += ',';
        out += std::to_string(n);
    }
    return out;
}

// Blank items are skipped: "5, ,6" splits into "5", " " and "6" and gives 5 and 6. An empty text
// gives an empty list.
std::vector<int16_t> SplitList(const std::string& text) {
    std::vector<int16_t> out;
    size_t pos = 0;
    // Equality is allowed so that a text ending in a comma gets one last, blank item and then
    // leaves through the break.
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        std::string item =
            text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        bool any = false;
        for (char c : item)
            if (c != ' ') any = true;
        if (any) out.push_back(vb::CInt(item));
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return out;
}

// Shifts add up: a tic held by pointers at 0.5 and 0.25 moves by 0.75, and one listed twice in the
// same pointer moves twice. Negative numbers are passed over, since the cast would turn them into
// huge indexes.
float ShiftOf(const std::vector<Pointer>& pointers, size_t n, bool tic) {
    float shift = 0;
    for (const Pointer& p : pointers) {
        const std::vector<int16_t>& members = tic ? p.Tics : p.Captions;
        for (int16_t m : members)
            if (m >= 0 && static_cast<size_t>(m) == n) shift += p.Position;
    }
    return shift;
}

}  // namespace

AGauge::AGauge(forms::Container* parent, std::string name, int16_t index)
    : forms::CustomControl(parent, std::move(name), index) {
    SetBackColor(0);
}

AGauge::~AGauge() = default;

// From a control of another type only the base properties are taken. Selectors, the event sink and
// the stacking stamp are not copied, so a new array element needs its own sink before it reports
// numbered events.
void AGauge::CopyPropertiesFrom(const forms::Control& other) {
    forms::CustomControl::CopyPropertiesFrom(other);
    const auto* g = dynamic_cast<const AGauge*>(&other);
    if (!g) return;
    tics_ = g->tics_;
    captions_ = g->captions_;
    needles_ = g->needles_;
    scales_ = g->scales_;
    hubs_ = g->hubs_;
    fonts_ = g->fonts_;
    pointers_ = g->pointers_;
    frameShape_ = g->frameShape_;
    frameStyle_ = g->frameStyle_;
    borderWidth_ = g->borderWidth_;
    bevelOuter_ = g->bevelOuter_;
    bevelWidth_ = g->bevelWidth_;
    frameColor_ = g->frameColor_;
    outlineColor_ = g->outlineColor_;
    outline_ = g->outline_;
    outlineTitle_ = g->outlineTitle_;
    backPicture_ = g->backPicture_;
    renderBlank_ = g->renderBlank_;
    Changed();
}

// --- container -------------------------------------------------------------------------------

float AGauge::PixelLeft() const {
    return Left() / kTwipsPerPixel;
}
float AGauge::PixelTop() const {
    return Top() / kTwipsPerPixel;
}
float AGauge::PixelWidth() const {
    return Width() / kTwipsPerPixel;
}
float AGauge::PixelHeight() const {
    return Height() / kTwipsPerPixel;
}
void AGauge::SetPixelLeft(float v) {
    SetLeft(v * kTwipsPerPixel);
}
void AGauge::SetPixelTop(float v) {
    SetTop(v * kTwipsPerPixel);
}
// A new size counts as a change of content, unlike a new position, because the drawing unit
// derives from the control's shorter side.
void AGauge::SetPixelWidth(float v) {
    SetWidth(v * kTwipsPerPixel);
    Changed();
}
void AGauge::SetPixelHeight(float v) {
    SetHeight(v * kTwipsPerPixel);
    Changed();
}

// The stamp is shared by all gauges and rises with each call, so the gauge raised last has the
// highest; 0 means not raised yet. The content is unchanged, so the revision stays.
void AGauge::ZOrder() {
    static int32_t stamp = 0;
    zOrder_ = ++stamp;
    Invalidate();
}

// --- counts ----------------------------------------------------------------------------------

void AGauge::Tics(int16_t n) {
    // A count setter reports a change even when n equals the present count, as it does not go
    // through Store.
    Resize(tics_, n);
    Changed();
}
void AGauge::Captions(int16_t n) {
    Resize(captions_, n);
    Changed();
}
void AGauge::Needles(int16_t n) {
    Resize(needles_, n);
    Changed();
}
void AGauge::Scales(int16_t n) {
    Resize(scales_, n);
    Changed();
}
void AGauge::Hubs(int16_t n) {
    Resize(hubs_, n);
    Changed();
}
void AGauge::Fonts(int16_t n) {
    Resize(fonts_, n);
    Changed();
}
void AGauge::Pointers(int16_t n) {
    Resize(pointers_, n);
    Changed();
}

// --- element access --------------------------------------------------------------------------

void AGauge::RaiseSubscript() {
    vb::Raise(vb::err::SubscriptOutOfRange);
}

template <class T, class V>
void AGauge::Store(T& slot, V v) {
    // Skipping equal values lets a caller set the same readings repeatedly without causing a
    // redraw. A float NaN equals nothing, itself included, so it counts as a change each time.
    if (slot == v) return;
    slot = v;
    Changed();
}

void AGauge::Changed() {
    // Raised before the invalidation, so a view that reacts at once already finds the new number.
    ++revision_;
    Invalidate();
}

void AGauge::TicInnerRadius(float v) {
    Store(SelTic().InnerRadius, v);
}
void AGauge::TicOuterRadius(float v) {
    Store(SelTic().OuterRadius, v);
}
void AGauge::TicWidth(float v) {
    Store(SelTic().Width, v);
}
void AGauge::TicColor(int32_t v) {
    Store(SelTic().Color, v);
}
void AGauge::TicFloatOffset(float v) {
    Store(SelTic().FloatOffset, v);
}
void AGauge::TicScaleID(int16_t v) {
    Store(SelTic().ScaleID, v);
}
void AGauge::TicStyle(int16_t v) {
    Store(SelTic().Style, v);
}
void AGauge::TicLabel(bool v) {
    Store(SelTic().Label, v);
}
void AGauge::TicStartValue(float v) {
    Store(SelTic().StartValue, v);
}
void AGauge::TicStopValue(float v) {
    Store(SelTic().StopValue, v);
}

namespace {
// A number without a reading (a NaN or an infinity) shows as every readout shows one.
vb::Variant ReadingOf(const vb::Variant& v) {
    if (!v.IsString() && v.IsNumeric() && noreading::Is(v.ToDouble()))
        return vb::Variant(std::string(noreading::kText));
    return v;
}
}  // namespace

void AGauge::Caption(const vb::Variant& v) {
    // The type is qualified because inside the class the plain name means the member function.
    agauge::Caption& c = SelCaption();
    // Empty and Null show as no text; a Boolean as Basic prints it.
    vb::Variant stored = v.IsEmpty() || v.IsNull() ? vb::Variant(std::string()) : ReadingOf(v);
    // Compares the normalised form, so setting Empty over an already empty text is no change.
    if (c.Text == stored) return;
    c.Text = std::move(stored);
    Changed();
}

std::string AGauge::CaptionText() const {
    return vb::CStr(SelCaption().Text);
}

void AGauge::CaptionColor(int32_t v) {
    Store(SelCaption().Color, v);
}
void AGauge::CaptionX(float v) {
    Store(SelCaption().X, v);
}
void AGauge::CaptionY(float v) {
    Store(SelCaption().Y, v);
}
void AGauge::CaptionFontID(int16_t v) {
    Store(SelCaption().FontID, v);
}
void AGauge::CaptionAlign(int16_t v) {
    Store(SelCaption().Align, v);
}

void AGauge::NeedleValue(const vb::Variant& v) {
    agauge::Needle& n = SelNeedle();
    // Empty and Null become the number 0 here, not an empty text as for a caption, so a format
    // pattern still has a number to lay out.
    vb::Variant stored = v.IsEmpty() || v.IsNull() ? vb::Variant(0.0) : ReadingOf(v);
    if (n.Value == stored) return;
    n.Value = std::move(stored);
    Changed();
}

std::string Needle::Digits() const {
    if (Format.empty()) return vb::CStr(Value);
    // A text that reads as a number is laid out as that number; any other text as it came.
    if (Value.IsString()) return vb::Format(vb::CStr(Value), Format);
    // Only non-text values get here. A value without a reading was stored as text by NeedleValue
    // and so took the branch above.
    return vb::Format(Value.ToDouble(), Format);
}

std::string AGauge::NeedleText() const {
    return SelNeedle().Digits();
}

void AGauge::NeedleColor(int32_t v) {
    Store(SelNeedle().Color, v);
}
void AGauge::NeedleDigitalColor(int32_t v) {
    Store(SelNeedle().DigitalColor, v);
}
void AGauge::NeedleDigitalX(float v) {
    Store(SelNeedle().DigitalX, v);
}
void AGauge::NeedleDigitalY(float v) {
    Store(SelNeedle().DigitalY, v);
}
void AGauge::NeedleDigitalFontID(int16_t v) {
    Store(SelNeedle().DigitalFontID, v);
}
void AGauge::NeedleLevel(int16_t v) {
    Store(SelNeedle().Level, v);
}
void AGauge::NeedleFormat(const std::string& v) {
    Store(SelNeedle().Format, v);
}

void AGauge::ScaleOriginX(float v) {
    Store(SelScale().OriginX, v);
}
void AGauge::ScaleOriginY(float v) {
    Store(SelScale().OriginY, v);
}
void AGauge::ScaleStartAngle(float v) {
    Store(SelScale().StartAngle, v);
}
void AGauge::ScaleStopAngle(float v) {
    Store(SelScale().StopAngle, v);
}

// The hub list starts empty, so these members raise error 9 until Hubs has made one; scales and
// fonts start with one element each.
void AGauge::HubColor(int32_t v) {
    Store(SelHub().Color, v);
}
void AGauge::HubX(float v) {
    Store(SelHub().X, v);
}
void AGauge::HubY(float v) {
    Store(SelHub().Y, v);
}
void AGauge::HubRadius(float v) {
    Store(SelHub().Radius, v);
}

void AGauge::FontName(const std::string& v) {
    Store(SelFont().Name, v);
}
void AGauge::FontSize(float v) {
    Store(SelFont().Size, v);
}
void AGauge::FontBold(bool v) {
    Store(SelFont().Bold, v);
}
void AGauge::FontItalic(bool v) {
    Store(SelFont().Italic, v);
}
void AGauge::FontStrikethru(bool v) {
    Store(SelFont().Strikethru, v);
}
void AGauge::FontUnderline(bool v) {
    Store(SelFont().Underline, v);
}

// Writes only the pointer. Its elements keep their own coordinates, and TicShift and CaptionShift
// work out the offset from this position when asked.
void AGauge::PointerPosition(float v) {
    Store(SelPointer().Position, v);
}
std::string AGauge::PointerTics() const {
    return JoinList(SelPointer().Tics);
}
// Lists are compared as numbers, so "5, 6" over "5,6" is no change, and it reads back as "5,6".
// The numbers are not checked against the tic count.
void AGauge::PointerTics(const std::string& list) {
    Store(SelPointer().Tics, SplitList(list));
}
std::string AGauge::PointerCaptions() const {
    return JoinList(SelPointer().Captions);
}
void AGauge::PointerCaptions(const std::string& list) {
    Store(SelPointer().Captions, SplitList(list));
}

float AGauge::TicShift(size_t n) const {
    return ShiftOf(pointers_, n, true);
}
float AGauge::CaptionShift(size_t n) const {
    return ShiftOf(pointers_, n, false);
}

// --- whole control ---------------------------------------------------------------------------

void AGauge::FrameShape(const std::string& v) {
    // The frame, bevel and outline members use no selector, so they work whatever elements exist.
    Store(frameShape_, v);
}
void AGauge::FrameStyle(int16_t v) {
    Store(frameStyle_, v);
}
void AGauge::BorderWidth(float v) {
    Store(borderWidth_, v);
}
void AGauge::BevelOuter(int16_t v) {
    Store(bevelOuter_, v);
}
void AGauge::BevelWidth(float v) {
    Store(bevelWidth_, v);
}
void AGauge::FrameColor(int32_t v) {
    Store(frameColor_, v);
}
void AGauge::OutlineColor(int32_t v) {
    Store(outlineColor_, v);
}
void AGauge::Outline(bool v) {
    Store(outline_, v);
}
void AGauge::OutlineTitle(const std::string& v) {
    Store(outlineTitle_, v);
}
void AGauge::BackPicture(const std::string& nativePath) {
    Store(backPicture_, nativePath);
}
void AGauge::RenderBlank(int16_t v) {
    Store(renderBlank_, v);
}

// --- events ----------------------------------------------------------------------------------

const std::vector<AGauge::EventInfo>& AGauge::Events() {
    // Kept in id order, so the entry at position i has id i + 1; the last figure is the number of
    // arguments a handler receives.
    static const std::vector<EventInfo> events = {
        {kEventClick, "Click", 0},         {kEventChange, "Change", 0},
        {kEventDblClick, "DblClick", 0},   {kEventKeyDown, "KeyDown", 2},
        {kEventKeyPress, "KeyPress", 1},   {kEventKeyUp, "KeyUp", 2},
        {kEventMouseDown, "MouseDown", 4}, {kEventMouseMove, "MouseMove", 4},
        {kEventMouseUp, "MouseUp", 4},     {kEventResize, "Resize", 0},
    };
    return events;
}

void AGauge::Raise(int32_t id, std::vector<vb::Variant>& args) {
    if (!sink_) return;
    forms::HandlerScope scope(ParentForm());
    // Calls a copy, since a handler may call SetEventSink and would otherwise destroy the function
    // it is running in.
    EventSink sink = sink_;
    sink(id, args);
}

void AGauge::DoClick() {
    // Qualified because this class's own Raise hides the base one, which serves the form's
    // handlers.
    forms::Control::Raise(Click);
    std::vector<vb::Variant> none;
    Raise(kEventClick, none);
}

void AGauge::DoDblClick() {
    forms::Control::Raise(DblClick);
    std::vector<vb::Variant> none;
    Raise(kEventDblClick, none);
}

void AGauge::DoMouseDown(int16_t button, int16_t shift, float xTwips, float yTwips) {
    forms::Control::Raise(MouseDown, button, shift, xTwips, yTwips);
    // Button, shift, x and y in this order make up the four arguments listed in Events; the
    // position stays in twips.
    std::vector<vb::Variant> args{vb::Variant(button), vb::Variant(shift), vb::Variant(xTwips),
                                  vb::Variant(yTwips)};
    Raise(kEventMouseDown, args);
}

}  // namespace agauge
