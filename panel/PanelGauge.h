#pragma once
// The one handle type of the panel's gauges. A gauge collection holds handles to controls of
// three kinds: 3D gauges (the gauge library's UserVistrel, as a form control), 2D gauges (the
// AGauge control) and plain text labels. Code that walks a collection tells them apart by
// Kind(), and by Name() and Index() as the panel's control names do. The container properties
// Top, Left, Width and Height are in panel pixels here, as the panel measures its contents.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/CustomControl.h"
#include "platform/vb/Variant.h"

class UserVistrel;

namespace forms {
class Label;
}
namespace agauge {
class AGauge;
}

namespace panel {

// A 3D gauge on the panel window: the gauge library's control placed on the form. The user's
// clicks reach the form as this control's Click, DblClick and MouseDown; its Enabled is the
// gauge's own (the display cycle reads it), kept in step with the control's.
class VistrelControl : public forms::CustomControl {
  public:
    using ParentType = forms::Container;
    VistrelControl(forms::Container* parent, std::string name, int16_t index = -1);
    ~VistrelControl() override;

    std::string TypeName() const override { return "UserVistrel"; }
    UserVistrel& Gauge() const { return *gauge_; }
    void SetEnabled(bool v) override;
    void CopyPropertiesFrom(const forms::Control& other) override;
    // Runs when the control goes, while its gauge is still there: a view that outlives the
    // form's controls lets go of the gauge here.
    void SetOnDestroy(std::function<void()> f) { onDestroy_ = std::move(f); }

  private:
    std::function<void()> onDestroy_;
    std::unique_ptr<UserVistrel> gauge_;
};

enum class GaugeKind : uint8_t { None, Gauge3D, Gauge2D, Label };

// A handle to one gauge control of the panel window (a value: copy it freely). It does not own
// the control, which lives and dies with the window; a default handle refers to no gauge.
class PanelGauge {
  public:
    PanelGauge() = default;
    PanelGauge(VistrelControl& c);  // NOLINT: a gauge converts to its handle
    PanelGauge(agauge::AGauge& c);  // NOLINT
    PanelGauge(forms::Label& c);    // NOLINT

    GaugeKind Kind() const { return kind_; }
    bool IsEmpty() const { return control_ == nullptr; }
    explicit operator bool() const { return control_ != nullptr; }
    bool operator==(const PanelGauge& other) const { return control_ == other.control_; }

    const std::string& Name() const;
    int16_t Index() const;  // -1 outside a control array
    forms::Control& Control() const;

    // The control of the handle's kind, nullptr for another kind.
    UserVistrel* Vistrel() const;
    VistrelControl* VistrelCtl() const;
    agauge::AGauge* AGauge() const;
    forms::Label* Label() const;

    // Container properties (pixels).
    float Left() const;
    float Top() const;
    float Width() const;
    float Height() const;
    void SetLeft(float px);
    void SetTop(float px);
    void SetWidth(float px);
    void SetHeight(float px);
    bool Visible() const;
    void SetVisible(bool v);
    // A 3D gauge's own Enabled; the control's for the other kinds.
    bool Enabled() const;
    void SetEnabled(bool v);
    const std::string& Tag() const;
    void SetTag(std::string v);

    // Members by name, for code that treats every kind alike: a 3D gauge's members, a 2D
    // gauge's members, or a label's Caption, BackColor, ForeColor and the container properties
    // above. An unknown member fails with error 438.
    vb::Variant Get(std::string_view member) const;
    void Let(std::string_view member, const vb::Variant& value) const;

  private:
    GaugeKind kind_ = GaugeKind::None;
    forms::Control* control_ = nullptr;
};

// One of the ten gauge collections: an ordered list of handles, no keys. Item numbers run from 1
// to Count() as the loaders walk them; iteration goes in order.
class GaugeCollection {
  public:
    void Add(PanelGauge g) { items_.push_back(g); }
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // Item n, 1 to Count(); error 9 otherwise.
    PanelGauge Item(int32_t n) const;
    bool Contains(const PanelGauge& g) const;
    // The first member of that control name (and index, when one is given).
    PanelGauge Find(std::string_view name, int16_t index = -1) const;
    void Clear() { items_.clear(); }
    bool empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<PanelGauge> items_;
};

}  // namespace panel
