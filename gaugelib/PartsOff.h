#pragma once
// The parts of 3D gauges a display takes off while the value they draw has no reading, kept so
// that the next good value puts back only those: a part the gauge's design leaves off stays
// off. A display keeps one per panel window (the gauges it names live as long as the window).

#include <cstdint>
#include <set>
#include <tuple>

#include "gaugelib/UserVistrel.h"
#include "platform/agauge/NoReading.h"

class PartsOff {
  public:
    enum class Part : uint8_t { Needle, Tic, Caption, Icon, Bug, Annular };

    // Part `id` taken off while `reading` is false, put back when it is true again if it was
    // taken off here. The part is left selected.
    void Show(UserVistrel& g, Part part, int16_t id, bool reading) {
        Select(g, part, id);
        const auto key = std::make_tuple(static_cast<const UserVistrel*>(&g), part, id);
        if (!reading) {
            off_.insert(key);
            On(g, part, false);
            // A needle's readout says what its value input says for a value without a reading.
            if (part == Part::Needle && g.NeedleDigital()) g.NeedleValue(noreading::kValue);
        } else if (off_.erase(key) > 0) {
            On(g, part, true);
        }
    }
    void Needle(UserVistrel& g, int16_t id, bool reading) { Show(g, Part::Needle, id, reading); }
    void Tic(UserVistrel& g, int16_t id, bool reading) { Show(g, Part::Tic, id, reading); }
    void Caption(UserVistrel& g, int16_t id, bool reading) { Show(g, Part::Caption, id, reading); }
    void Icon(UserVistrel& g, int16_t id, bool reading) { Show(g, Part::Icon, id, reading); }
    void Bug(UserVistrel& g, int16_t id, bool reading) { Show(g, Part::Bug, id, reading); }
    void Annular(UserVistrel& g, int16_t id, bool reading) { Show(g, Part::Annular, id, reading); }

    // Whether this keeps a part taken off.
    bool IsOff(const UserVistrel& g, Part part, int16_t id) const {
        return off_.count(std::make_tuple(&g, part, id)) > 0;
    }
    void Clear() { off_.clear(); }

  private:
    static void Select(UserVistrel& g, Part part, int16_t id) {
        switch (part) {
            case Part::Needle:
                g.NeedleID(id);
                return;
            case Part::Tic:
                g.TicID(id);
                return;
            case Part::Caption:
                g.CaptionID(id);
                return;
            case Part::Icon:
                g.IconID(id);
                return;
            case Part::Bug:
                g.BugID(id);
                return;
            case Part::Annular:
                g.AnnularID(id);
                return;
        }
    }
    static void On(UserVistrel& g, Part part, bool on) {
        switch (part) {
            case Part::Needle:
                g.NeedleOn(on);
                return;
            case Part::Tic:
                g.TicON(on);
                return;
            case Part::Caption:
                g.CaptionOn(on);
                return;
            case Part::Icon:
                g.IconOn(on);
                return;
            case Part::Bug:
                g.BugOn(on);
                return;
            case Part::Annular:
                g.AnnularOn(on);
                return;
        }
    }

    std::set<std::tuple<const UserVistrel*, Part, int16_t>> off_;
};
