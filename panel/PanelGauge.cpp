/*
 * Gives three kinds of control one face. A PanelGauge pairs a kind with a borrowed control
 * pointer, both set by its constructor; its calls go through Control(), which raises on an empty
 * handle, or through the kind accessors, which answer null for another kind. Get and Let reach
 * members by name, shared properties first and then the kind's own. A GaugeCollection lists
 * handles in the order they were added. No handle may be used once its control is gone.
 */
#include "panel/PanelGauge.h"

#include "gaugelib/UserVistrel.h"
#include "platform/agauge/AGauge.h"
#include "platform/forms/Label.h"
#include "platform/vb/Error.h"

namespace panel {

namespace {

// Forms measure in twips, 1440 to the inch, which makes 15 a pixel at 96 pixels an inch. The
// getters below divide and the setters multiply: a control at 300 twips has Left 20.
constexpr float kTwipsPerPixel = 15.0f;

// Ignores case for ASCII letters only; other bytes must match exactly.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// --- VistrelControl ----------------------------------------------------------------------------

VistrelControl::VistrelControl(forms::Container* parent, std::string name, int16_t index)
    : forms::CustomControl(parent, std::move(name), index),
      gauge_(std::make_unique<UserVistrel>()) {
    // The form's view raises this control's Click, DblClick and MouseDown for the gauge's
    // widget, so the form handles every kind of gauge through the same events (and control
    // arrays bind them for run-time elements too); the gauge's own events stay unbound.
}

VistrelControl::~VistrelControl() {
    if (onDestroy_) {
        // A destructor's body runs before its members go, so gauge_ is still there for the
        // callback. Moved to a local, the callback stays whole even if it sets a new one. It must
        // not throw, as an exception leaving a destructor ends the program.
        std::function<void()> f = std::move(onDestroy_);
        onDestroy_ = nullptr;
        f();
    }
}

void VistrelControl::SetEnabled(bool v) {
    forms::CustomControl::SetEnabled(v);
    gauge_->Enabled(v);
}

void VistrelControl::CopyPropertiesFrom(const forms::Control& other) {
    forms::CustomControl::CopyPropertiesFrom(other);
    // Comes after the base copy, so that the gauge takes the value the control ended up with.
    gauge_->Enabled(Enabled());
}

// --- PanelGauge ----------------------------------------------------------------------------------

PanelGauge::PanelGauge(VistrelControl& c) : kind_(GaugeKind::Gauge3D), control_(&c) {}
PanelGauge::PanelGauge(agauge::AGauge& c) : kind_(GaugeKind::Gauge2D), control_(&c) {}
PanelGauge::PanelGauge(forms::Label& c) : kind_(GaugeKind::Label), control_(&c) {}

// Raises error 91 for an empty handle; a handle whose control was destroyed is not noticed.
forms::Control& PanelGauge::Control() const {
    if (!control_) vb::Raise(vb::err::ObjectVariableNotSet);
    return *control_;
}

const std::string& PanelGauge::Name() const {
    return Control().Name();
}

int16_t PanelGauge::Index() const {
    return Control().Index();
}

// The static casts here and in the next accessors rest on kind_ matching the control's real type,
// which the constructors ensure. An empty handle has kind None and yields null instead of raising.
UserVistrel* PanelGauge::Vistrel() const {
    return kind_ == GaugeKind::Gauge3D ? &static_cast<VistrelControl*>(control_)->Gauge() : nullptr;
}

VistrelControl* PanelGauge::VistrelCtl() const {
    return kind_ == GaugeKind::Gauge3D ? static_cast<VistrelControl*>(control_) : nullptr;
}

agauge::AGauge* PanelGauge::AGauge() const {
    return kind_ == GaugeKind::Gauge2D ? static_cast<agauge::AGauge*>(control_) : nullptr;
}

forms::Label* PanelGauge::Label() const {
    return kind_ == GaugeKind::Label ? static_cast<forms::Label*>(control_) : nullptr;
}

float PanelGauge::Left() const {
    return Control().Left() / kTwipsPerPixel;
}
float PanelGauge::Top() const {
    return Control().Top() / kTwipsPerPixel;
}
float PanelGauge::Width() const {
    return Control().Width() / kTwipsPerPixel;
}
float PanelGauge::Height() const {
    return Control().Height() / kTwipsPerPixel;
}
void PanelGauge::SetLeft(float px) {
    Control().SetLeft(px * kTwipsPerPixel);
}
void PanelGauge::SetTop(float px) {
    Control().SetTop(px * kTwipsPerPixel);
}
void PanelGauge::SetWidth(float px) {
    Control().SetWidth(px * kTwipsPerPixel);
}
void PanelGauge::SetHeight(float px) {
    Control().SetHeight(px * kTwipsPerPixel);
}
bool PanelGauge::Visible() const {
    return Control().Visible();
}
void PanelGauge::SetVisible(bool v) {
    Control().SetVisible(v);
}
bool PanelGauge::Enabled() const {
    if (UserVistrel* g = Vistrel()) return g->Enabled();
    return Control().Enabled();
}
// For a 3D gauge the virtual call reaches VistrelControl::SetEnabled, which also sets the gauge's
// own flag, the one Enabled reads.
void PanelGauge::SetEnabled(bool v) {
    Control().SetEnabled(v);
}
const std::string& PanelGauge::Tag() const {
    return Control().Tag();
}
void PanelGauge::SetTag(std::string v) {
    Control().SetTag(std::move(v));
}

// Shared names are answered first, so Left of a 3D gauge is its control's place in pixels and
// never reaches the gauge's own lookup. Enabled is left to each kind here, while Let treats it as
// shared.
vb::Variant PanelGauge::Get(std::string_view member) const {
    if (SameText(member, "Name")) return Name();
    if (SameText(member, "Index")) return Index();
    if (SameText(member, "Visible")) return Visible();
    if (SameText(member, "Top")) return Top();
    if (SameText(member, "Left")) return Left();
    if (SameText(member, "Width")) return Width();
    if (SameText(member, "Height")) return Height();
    if (SameText(member, "Tag")) return Tag();
    if (SameText(member, "ToolTipText")) return Control().ToolTipText();
    switch (kind_) {
        case GaugeKind::Gauge3D:
            return Vistrel()->Get(member);
        case GaugeKind::Gauge2D:
            return AGauge()->Get(member);
        case GaugeKind::Label:
            if (SameText(member, "Caption")) return Label()->Caption();
            if (SameText(member, "BackColor")) return Label()->BackColor();
            if (SameText(member, "ForeColor")) return Label()->ForeColor();
            if (SameText(member, "Enabled")) return Label()->Enabled();
            break;
        case GaugeKind::None:
            vb::Raise(vb::err::ObjectVariableNotSet);
    }
    vb::Raise(vb::err::ObjectDoesNotSupport);
}

void PanelGauge::Let(std::string_view member, const vb::Variant& value) const {
    // Let is const because it changes the control and not the handle, but the setters are not; the
    // copy points at the same control.
    PanelGauge self = *this;
    if (SameText(member, "Visible")) return self.SetVisible(value.ToBool());
    if (SameText(member, "Top")) return self.SetTop(value.ToSingle());
    if (SameText(member, "Left")) return self.SetLeft(value.ToSingle());
    if (SameText(member, "Width")) return self.SetWidth(value.ToSingle());
    if (SameText(member, "Height")) return self.SetHeight(value.ToSingle());
    if (SameText(member, "Tag")) return self.SetTag(vb::CStr(value));
    if (SameText(member, "ToolTipText")) return Control().SetToolTipText(vb::CStr(value));
    if (SameText(member, "Enabled")) return self.SetEnabled(value.ToBool());
    switch (kind_) {
        case GaugeKind::Gauge3D:
            return Vistrel()->Let(member, value);
        case GaugeKind::Gauge2D:
            return AGauge()->Let(member, value);
        case GaugeKind::Label:
            if (SameText(member, "Caption")) return Label()->SetCaption(vb::CStr(value));
            if (SameText(member, "BackColor")) return Label()->SetBackColor(value.ToLong());
            if (SameText(member, "ForeColor")) return Label()->SetForeColor(value.ToLong());
            break;
        case GaugeKind::None:
            vb::Raise(vb::err::ObjectVariableNotSet);
    }
    vb::Raise(vb::err::ObjectDoesNotSupport);
}

// --- GaugeCollection --------------------------------------------------------------------------

PanelGauge GaugeCollection::Item(int32_t n) const {
    // Item(1) is items_[0]; an empty collection refuses every n.
    if (n < 1 || n > Count()) vb::Raise(vb::err::SubscriptOutOfRange);
    return items_[static_cast<size_t>(n - 1)];
}

// Handles compare by control address, so two handles to one control match.
bool GaugeCollection::Contains(const PanelGauge& g) const {
    for (const PanelGauge& item : items_)
        if (item == g) return true;
    return false;
}

// The name must match in case, unlike member names in Get. A negative index accepts any element,
// so a name alone finds the first one added; no match gives an empty handle, which the caller has
// to test.
PanelGauge GaugeCollection::Find(std::string_view name, int16_t index) const {
    for (const PanelGauge& item : items_)
        if (item.Name() == name && (index < 0 || item.Index() == index)) return item;
    return {};
}

}  // namespace panel
