#include "setup/GaugeEdits.h"

#include <array>
#include <cctype>

#include "gaugelib/UserVistrel.h"
#include "panel/GaugeCfg.h"
#include "panel/GaugeRecords.h"
#include "panel/frmPanel.h"
#include "platform/agauge/AGauge.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/Cp1252.h"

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

GaugeEdits::GaugeEdits(panel::PanelGauge gauge)
    : gauge_(gauge), window_(WindowOf()), before_(Snapshot(gauge)) {
    if (agauge::AGauge* a = gauge_.AGauge()) {
        copy_ = std::make_unique<agauge::AGauge>(nullptr, a->Name(), a->Index());
        copy_->CopyPropertiesFrom(*a);
        return;
    }
    touched_ = std::make_shared<std::set<std::pair<std::string, std::string>>>();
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
    Touch(member);
    Record(member);
    gauge_.Let(member, value);
}

// The key of the gauge definition file that a member is written to, by the selection the
// member acts on: its section ("Needle2"; empty for a member of the whole gauge) and its key.
void GaugeEdits::Touch(std::string_view member) {
    if (!touched_) return;
    static constexpr std::pair<std::string_view, std::string_view> kKeyOf[] = {
        {"FontStrikethru", "FontStrikeOut"}, {"HasNavMap", "HasMap"},
        {"ScaleClipMinRaw", "ScaleClipMin"}, {"HasBackImage", "BackPicture"},
        {"HasFrameImage", "FramePicture"},   {"HasMaskImage", "MaskPicture"},
        {"HasNeedleImage", "NeedleImage"},   {"HasBugImage", "BugImage"},
        {"HasHubImage", "HubImage"},         {"HasIconImage", "IconImage"},
    };
    std::string section, key(member);
    for (const auto& [name, k] : kKeyOf)
        if (Same(member, name)) key = k;
    if (Same(member, "AdfInRmiMode")) {
        section = "Private";
        key = "RmiMode";
    }
    const std::string_view selector = SelectorOf(member);
    if (!selector.empty()) {
        std::optional<vb::Variant> index = TryGet(selector);
        if (!index) return;
        section = std::string(selector.substr(0, selector.size() - 2)) +
                  std::to_string(vb::CInt(*index));
    }
    section = win32::Cp1252::ToLower(section);
    touched_->emplace(section, win32::Cp1252::ToLower(key));
    // The file keeps a caption's length beside its text.
    if (Same(key, "Caption")) touched_->emplace(section, "captionlength");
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

namespace {

// A key's text as the file would hold it, compared with what the gauge writer gave before.
bool Differs(const win32::ProfileDocument& before, const std::string& section,
             const std::string& key, const std::string& text) {
    const std::string* old = before.Value(section, key);
    return !old || *old != win32::ProfileDocument::Trim(text);
}

// An element's section ends in its number: "Needle2". The others are the whole gauge's.
bool IsElementSection(const std::string& section) {
    return !section.empty() && std::isdigit(static_cast<unsigned char>(section.back()));
}

}  // namespace

panel::SaveChoice GaugeEdits::Changes() const {
    if (copy_) return ChangedSince(before_);
    panel::SaveChoice choice;
    std::shared_ptr<const win32::ProfileDocument> before = before_.keys;
    std::shared_ptr<const std::set<std::pair<std::string, std::string>>> touched = touched_;
    choice.writesKey = [before, touched](const std::string& section, const std::string& key,
                                         const std::string& text) {
        if (!before || !touched) return false;
        const std::string s = win32::Cp1252::ToLower(section), k = win32::Cp1252::ToLower(key);
        const bool edited =
            touched->count({s, k}) || (!IsElementSection(s) && touched->count({"", k}));
        return edited && Differs(*before, section, key, text);
    };
    return choice;
}

GaugeSnapshot Snapshot(const panel::PanelGauge& gauge) {
    GaugeSnapshot s;
    if (agauge::AGauge* a = gauge.AGauge()) {
        // The record is read from a copy: reading selects elements, which the gauge keeps.
        agauge::AGauge copy(nullptr, a->Name(), a->Index());
        copy.CopyPropertiesFrom(*a);
        copy.Move(a->Left(), a->Top(), a->Width(), a->Height());
        try {
            s.record = cfg::Encode(panel::GaugeRecord(copy, 1, 1));
        } catch (const vb::Error&) {
            // A gauge that keeps no record.
        }
        return s;
    }
    auto doc = std::make_shared<win32::ProfileDocument>();
    if (UserVistrel* v = gauge.Vistrel()) {
        try {
            *doc = win32::ProfileDocument(
                v->IniSectionText({"Meta", "Panel", "Annulars", "Back", "Bugs", "Captions",
                                   "Fonts", "Frame", "Hubs", "Icons", "Needles", "Scales",
                                   "Tics"}));
            doc->Put("Private", "RmiMode", v->AdfInRmiMode() ? "True" : "False");
        } catch (const vb::Error&) {
            // A member that cannot be read: every key counts as changed, as in a new file.
            *doc = win32::ProfileDocument();
        }
    }
    s.keys = std::move(doc);
    return s;
}

panel::SaveChoice ChangedSince(const GaugeSnapshot& before) {
    panel::SaveChoice choice;
    choice.recordBefore = before.record;
    std::shared_ptr<const win32::ProfileDocument> keys = before.keys;
    if (keys)
        choice.writesKey = [keys](const std::string& section, const std::string& key,
                                  const std::string& text) {
            return Differs(*keys, section, key, text);
        };
    return choice;
}

void GaugeEdits::Keep() {
    undo_.clear();
    if (copy_ && Alive()) copy_->CopyPropertiesFrom(*gauge_.AGauge());
}

}  // namespace setup
