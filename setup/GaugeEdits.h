#pragma once
// What the gauge set-up dialogs change on a live gauge, kept so that Cancel puts the gauge back
// as it was when the dialog opened: a later save of the panel (a batch save, another Save
// Gauge) must never write edits the user cancelled. Every write of the dialogs goes through
// here. A 2D gauge is copied whole at the start and copied back; a 3D gauge's writes are
// recorded one by one with the element they went to, and undone in reverse order.
//
// The gauge is the one the dialog was opened on, kept by the dialog itself: a press on another
// gauge of the panel never moves the dialog's work to it. When the panel window that held the
// gauge is gone (a reload), Alive() is false and nothing touches the gauge again.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "panel/GaugeSaves.h"
#include "panel/PanelGauge.h"
#include "platform/vb/Variant.h"
#include "platform/win32/ProfileDocument.h"

namespace agauge {
class AGauge;
}

namespace setup {

// What a save would write of a gauge now: a 3D gauge's keys as its writer gives them, a 2D
// gauge's record.
struct GaugeSnapshot {
    std::shared_ptr<const win32::ProfileDocument> keys;
    std::optional<std::string> record;
};
GaugeSnapshot Snapshot(const panel::PanelGauge& gauge);
// A save that writes what changed on the gauge since the snapshot, and nothing else.
panel::SaveChoice ChangedSince(const GaugeSnapshot& before);

class GaugeEdits {
  public:
    explicit GaugeEdits(panel::PanelGauge gauge);
    ~GaugeEdits();
    GaugeEdits(const GaugeEdits&) = delete;
    GaugeEdits& operator=(const GaugeEdits&) = delete;

    const panel::PanelGauge& Gauge() const { return gauge_; }
    // The panel window the gauge lives on is still the one it was taken from.
    bool Alive() const;

    // Members by name (any letter case); errors of the control (438 for a member it does not
    // have, 9 for an element outside its family) reach the caller.
    vb::Variant Get(std::string_view member) const;
    void Let(std::string_view member, const vb::Variant& value);
    // The same, each tried on its own: nullopt or false when the control refused it.
    std::optional<vb::Variant> TryGet(std::string_view member) const;
    bool TryLet(std::string_view member, const vb::Variant& value);
    // Selects element i of a family ("NeedleID", 1); not undone, as the dialogs leave their last
    // selections on the gauge.
    void Select(std::string_view selector, int16_t index);

    // A change outside the gauge (a panel flag) that Cancel undoes too.
    void Remember(std::function<void()> undo);

    // A point to go back to (a dialog opened over another) and the way back to it.
    size_t Mark() const { return undo_.size(); }
    void RestoreTo(size_t mark);
    void RestoreAll() { RestoreTo(0); }
    // The edits are kept (saved): nothing is undone from here on.
    void Keep();

    // What a save of the gauge writes: the keys these edits changed from what the gauge held
    // when they began (panel/GaugeSaves.h). The panel goes on driving the gauge while a dialog
    // is open, so a key no edit touched is never written, whatever the gauge holds now.
    panel::SaveChoice Changes() const;

  private:
    void Record(std::string_view member);
    void Touch(std::string_view member);

    panel::PanelGauge gauge_;
    uintptr_t window_ = 0;
    std::unique_ptr<agauge::AGauge> copy_;  // a 2D gauge as it was
    std::vector<std::function<void()>> undo_;
    // What a save would have written when the edits began, and (a 3D gauge) the keys touched
    // since ("section" folded, empty for a key of the whole gauge; "key" folded).
    GaugeSnapshot before_;
    std::shared_ptr<std::set<std::pair<std::string, std::string>>> touched_;
};


// The selector that picks the element a member acts on ("NeedleColor" -> "NeedleID"), empty for
// a member of the whole gauge or a count.
std::string_view SelectorOf(std::string_view member);

}  // namespace setup
