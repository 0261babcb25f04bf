#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Every field of the flight-data frame, declared once: what the pilot reads it as, its unit, the
// values an aircraft can have, and the fields it is worked out from. Whether a value is a reading
// is decided here and nowhere else: a number outside its field's range is no reading, whichever
// link or peer wrote it, and a field worked out from another has none while that one has none.
namespace FrameFieldTable {

// Where a row stands in the frame: a general field by its index (3 to 44), an engine block's
// value by its position (1 to 34), a tail value by its slot (79 to 244).
enum class Part : uint8_t { General, Engine, Tail };

// A field a row is worked out from: a general field's index (up to 44) or a tail slot (79 on);
// 0 ends the list.
using Sources = int16_t[6];

struct Row {
    Part part;
    int16_t n;
    // What the pilot reads it as ("left main tank"); nullptr where no instrument names it.
    const char* name;
    // Its unit; "" for a field that says which, not how much.
    const char* unit = "";
    // The values an aircraft can have, both ends included; none given: any number.
    double lo = -1e308, hi = 1e308;
    // Where a range that is a judgement comes from; nullptr where the unit itself bounds it.
    const char* why = nullptr;
    Sources from = {};
};

std::span<const Row> Rows();

// The row of frame index `index` in a frame of `engines` engine blocks, or nullptr.
const Row* At(int32_t index, int32_t engines);
// The row of one part's number, or nullptr.
const Row* Find(Part part, int32_t n);

// Whether `v` is a value the row's field can have: a number within its range (a NaN compares
// false, an infinity lies beyond every range).
inline bool Fits(const Row& row, double v) {
    return v >= row.lo && v <= row.hi;
}
// Whether a token is the text a Single or Double that is no number takes ("-1.#IND", "1.#INF",
// "-1.#INF", in the user's decimal separator): in a field of text (a mode annunciation, a
// waypoint's name) it is no value either.
bool IsNoNumberText(std::string_view token);

// Values the panel works out from several fields for what it draws; each has a reading while
// every field it comes from has one.
enum class Worked : uint8_t {
    CoursePointer,    // the ND's course arrow and line on the rose: the heading and the course
    CourseDeviation,  // the ND's deviation bar: the heading, the course and the deviation
    TimeOfDay,        // GMT with the clock's seconds
    DirectorCommands, // the flight director's switch and both commands
    GearPosition,     // the three legs
};
struct WorkedRow {
    Worked what;
    const char* name;
    Sources from;
};
const WorkedRow& Of(Worked what);
std::span<const WorkedRow> WorkedRows();

// A fuel tank's capacity, which the links read to work out the fuel on board (field 43) and no
// instrument shows: US gallons, as the simulator gives it.
inline constexpr double kMaxTankCapacityGallons = 100000;

}  // namespace FrameFieldTable
