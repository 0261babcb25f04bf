#include "setup/GaugeEdits.h"

#include <array>
#include <cctype>

#include "panel/frmPanel.h"
#include "platform/agauge/AGauge.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Error.h"

namespace setup {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool Same(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsWith(a, b);
}

// The 3D gauge's ring ends are read back as stored, in radians, and set in degrees.
constexpr double kRingUnit = 0.0174532930056254;

bool IsRingEnd(std::string_view member) {
    return Same(member, "TicStartValue") || Same(member, "TicStopValue");
}

uintptr_t WindowOf() {
    frmPanel* p = forms::Forms::Peek<frmPanel>();
    return p ? p->Hwnd() : 0;
}

}  // namespace

std::string_view SelectorOf(std::string_view member) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kFamilies{{
        {"Needle", "NeedleID"},
        {"Annular", "AnnularID"},
        {"Tic", "TicID"},
        {"Caption", "CaptionID"},
        {"Icon", "IconID"},
        {"Hub", "HubID"},
        {"Bug", "BugID"},
        {"Scale", "ScaleID"},
        {"Font", "FontID"},
    }};
    // Members of the whole gauge that begin like a family.
    for (std::string_view whole : {"NeedleValue", "AnnularValue", "TicValue", "BugValue",
                                   "CaptionDrawOrder", "IconDrawOrder", "ScaleDrawOrder"})
        if (Same(member, whole)) return {};
    std::string_view name = member;
    if (StartsWith(name, "Has")) name.remove_prefix(3);  // HasNeedleImage
    for (const auto& [family, selector] : kFamilies) {
        if (!StartsWith(name, family)) continue;
        const std::string_view rest = name.substr(family.size());
        // The count ("Needles", "tics") and the selector itself belong to no element.
        if (Same(rest, "s") || Same(rest, "ID")) return {};
        return selector;
    }
    return {};
}

GaugeEdits::GaugeEdits(panel::PanelGauge gauge) : gauge_(gauge), window_(WindowOf()) {
    if (agauge::AGauge* a = gauge_.AGauge()) {
        copy_ = std::make_unique<agauge::AGauge>(nullptr, a->Name(), a->Index());
        copy_->CopyPropertiesFrom(*a);
    }
}

GaugeEdits::~GaugeEdits() = default;

bool GaugeEdits::Alive() const {
    return !gauge_.IsEmpty() && window_ != 0 && WindowOf() == window_;
}

vb::Variant GaugeEdits::Get(std::string_view member) const {
    if (!Alive()) vb::Raise(vb::err::ObjectVariableNotSet);
    return gauge_.Get(member);
}

void GaugeEdits::Record(std::string_view member) {
    if (copy_) return;  // a 2D gauge goes back whole
    std::optional<vb::Variant> old = TryGet(member);
    if (!old) return;
    const std::string name(member);
    const std::string_view selectorName = SelectorOf(member);
    std::optional<vb::Variant> selected;
    if (!selectorName.empty()) selected = TryGet(selectorName);
    vb::Variant value = *old;
    if (IsRingEnd(member)) value = value.ToDouble() / kRingUnit;
    panel::PanelGauge g = gauge_;
    std::string selector(selectorName);
    undo_.push_back([g, name, selector, selected, value] {
        if (selected) g.Let(selector, *selected);
        g.Let(name, value);
    });
}

void GaugeEdits::Let(std::string_view member, const vb::Variant& value) {
    if (!Alive()) vb::Raise(vb::err::ObjectVariableNotSet);
    Record(member);
    gauge_.Let(member, value);
}

std::optional<vb::Variant> GaugeEdits::TryGet(std::string_view member) const {
    try {
        return Get(member);
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

bool GaugeEdits::TryLet(std::string_view member, const vb::Variant& value) {
    try {
        Let(member, value);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

void GaugeEdits::Select(std::string_view selector, int16_t index) {
    if (!Alive()) vb::Raise(vb::err::ObjectVariableNotSet);
    gauge_.Let(selector, index);
}

void GaugeEdits::Remember(std::function<void()> undo) {
    undo_.push_back(std::move(undo));
}

void GaugeEdits::RestoreTo(size_t mark) {
    const bool alive = Alive();
    while (undo_.size() > mark) {
        std::function<void()> undo = std::move(undo_.back());
        undo_.pop_back();
        if (!alive) continue;
        try {
            undo();
        } catch (const vb::Error&) {
            // An element that is gone since cannot be put back; the others still are.
        }
    }
    if (mark == 0 && copy_ && alive) {
        // The container properties go back through the control's own setters, so its view
        // follows; the copy then puts the elements and members back (and would hide the
        // control, as it does for a new array element).
        agauge::AGauge* a = gauge_.AGauge();
        const bool visible = a->Visible();
        a->Move(copy_->Left(), copy_->Top(), copy_->Width(), copy_->Height());
        a->CopyPropertiesFrom(*copy_);
        a->SetVisible(visible);
    }
}

void GaugeEdits::Keep() {
    undo_.clear();
    if (copy_ && Alive()) copy_->CopyPropertiesFrom(*gauge_.AGauge());
}

}  // namespace setup
