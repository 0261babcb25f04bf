#pragma once
// The flap detent table: from the simulator's flap increment (the raw lever travel from one
// detent to the next) and the cockpit's Flaps.cfg (one line of flap angles), the table the
// displays, the performance model and the sticks read, the largest flap angle, and the scale,
// labels and detent marks of the flap indicator's gauge file.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// One record: record 0 counts the records in use (Angle); records 1 to 16 are detents, 1 being
// flaps up. Raw lever values run from 0 (up) to 16383 (full).
struct FlapDetent {
    int16_t Threshold = 0;  // halfway through the record's part of the lever travel
    int16_t Angle = 0;      // degrees
    int16_t Position = 0;   // upper end of the record's part of the lever travel
    bool operator==(const FlapDetent&) const = default;
};
using FlapDetentTable = std::array<FlapDetent, 17>;

// The program-wide table and largest flap angle (zeros until the first DoFlaps).
FlapDetentTable& FlapDetents();
int16_t& MaxFlapAngle();

struct FlapLayout {
    FlapDetentTable table{};
    int16_t maxFlapAngle = 0;
};

// Builds the table from a flap line (whole numbers separated by commas, leading blanks
// allowed, halves to even) and the increment (0: the simulator reports none). A line that
// holds an empty value or one that is no 16-bit whole number, more than 15 values, or an
// increment outside 1 to 16384 that would need more than 16 records, raises a vb::Error
// whose description says what is wrong; nothing is built then.
FlapLayout BuildFlapDetents(std::string_view line, int16_t flapIncrement);

// The first line of <cockpit folder>Flaps.cfg; error 53 when there is no such file.
std::string ReadFlapLine(const std::string& cockpitFolder);

// Rewrites the flap indicator's scale, tic labels and detent marks in its gauge file for the
// layout. False (and nothing written) when the file is missing or its [Meta] Codebase is
// "Dash"; a failed write raises a vb::Error and leaves the file as it was.
bool RewriteFlapIndicator(const std::string& path, const FlapLayout& layout);

// What DoFlaps did, for the main window's flap box.
struct FlapsOutcome {
    std::string line;         // the line read; the flap box shows it
    bool typedEntry = false;  // no increment from the simulator: the box is offered for typing
    bool built = false;       // the table was replaced
    std::string error;        // why it was not, shown and logged as "DoFlaps: " + error
};

// The whole rebuild: reads the line, builds the table aside, and only when that succeeds puts
// it in place and rewrites <cockpit folder><gauges folder>\FlapInd.ini. A bad line or
// increment keeps the previous table and file; the reason goes to status panel 2 and the log.
FlapsOutcome RebuildFlapDetents(int16_t flapIncrement, const std::string& cockpitFolder,
                                const std::string& gaugesFolder);
