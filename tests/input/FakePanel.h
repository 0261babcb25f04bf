#pragma once

// A panel for the stick input's tests: radio displays with an active and a standby value
// behind the selector and value members, a radio value table and a flap detent table.

#include <array>
#include <utility>
#include <vector>

#include "input/StickPanel.h"
#include "platform/vb/Error.h"

namespace inputtest {

class FakePanel : public input::StickPanel {
  public:
    FakePanel() { input::SetStickPanel(this); }
    ~FakePanel() override { input::SetStickPanel(nullptr); }

    bool PanelLoaded() const override { return loaded; }
    vb::Variant GetRadioMember(int16_t d, int32_t member) override {
        calls.push_back({d, member});
        if (member == input::kRadioSelector) return vb::Variant(selector[d]);
        if (member == input::kRadioValue) {
            if (garbled) return vb::Variant("---");
            return vb::Variant(values[d][selector[d]]);
        }
        vb::Raise(vb::err::ObjectDoesNotSupport);
    }
    void SetRadioMember(int16_t d, int32_t member, const vb::Variant& v) override {
        calls.push_back({d, member});
        if (member == input::kRadioSelector) selector[d] = v.ToInteger();
        if (member == input::kRadioValue) values[d][selector[d]] = v.ToSingle();
    }
    void SetRadioValue(int16_t d, int16_t slot, float v) override { table[d][slot] = v; }
    const input::FlapDetentTable& FlapDetents() const override { return detents; }
    int16_t FlapIncrement() const override { return increment; }
    int16_t SimulatorCode() const override { return simulator; }

    // Detents from (angle, lever position) pairs, the first flaps up at position 0.
    void SetDetents(const std::vector<std::pair<int16_t, int16_t>>& d) {
        detents = {};
        detents[0].Angle = static_cast<int16_t>(d.size());
        for (size_t i = 0; i < d.size(); ++i) {
            detents[i + 1].Angle = d[i].first;
            detents[i + 1].Position = d[i].second;
        }
    }

    bool loaded = true;
    bool garbled = false;
    std::array<int16_t, 9> selector{};
    std::array<std::array<float, 2>, 9> values{};
    std::array<std::array<float, 2>, 9> table{};
    input::FlapDetentTable detents{};
    int16_t increment = 0;
    int16_t simulator = 1;
    std::vector<std::pair<int16_t, int32_t>> calls;
};

}  // namespace inputtest
