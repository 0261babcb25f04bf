#pragma once
// The engine needle gauges: seventeen kinds of 3D gauge (one control array each, one element
// per engine) and the volt and ampere gauges. Each kind's rule is a row of a table (which
// needles it sets and how it turns the frame value into a needle value, whether it follows the
// panel power, what its live band on annular 4 shows, its smoothed table, its bugs); the
// variants of a few gauge styles (CodeBase) are rows of a second table that replace or extend
// the kind's rule.

#include <cstdint>
#include <string_view>

class UserVistrel;

namespace engine {

// One engine's step of the display cycle as a needle kind sees it.
struct NeedleStep {
    int e = 0;              // engine index, 0 for the first engine
    int32_t bandColor = 0;  // the live band's normal colour (the annunciator colour)
};

// Needle k's raw frame value and scalar for engine index e: the frame field at the needle's
// parameter plus the engine-block stride times e. ReadNeedle selects needle k first;
// ReadSelected reads the needle that is selected.
struct NeedleInput {
    double raw = 0;
    double scalar = 0;
    // False while the field has no reading (PanelState::BoundValueHasReading): raw is then 0.
    bool reading = true;
};
NeedleInput ReadNeedle(UserVistrel& gauge, int16_t k, int e);
NeedleInput ReadSelected(UserVistrel& gauge, int e);

struct NeedleKind;
// The rule of a needle kind by its control array's name; nullptr for another name.
const NeedleKind* FindNeedleKind(std::string_view name);
// Updates one gauge of the kind for the step's engine and draws it.
void RunNeedleKind(const NeedleKind& kind, UserVistrel& gauge, const NeedleStep& step);

// The volt and ampere gauges: the selected needle gets its frame value, then the gauge draws.
void VoltsOrAmps(UserVistrel& gauge, const NeedleStep& step);

// The live band (annular 4) set to a value.
void Band(UserVistrel& gauge, double value);

}  // namespace engine
