// The split of a flight-data frame into the panel's fields: the shape checks that refuse a frame
// before any of it is taken, and the names the log gives a field.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "panel/FrameIntake.h"
#include "panel/PanelState.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "simlink/FrameFieldTable.h"
#include "simlink/SimDataFrame.h"

namespace panel {

namespace {

// The layout the link writes: "end" follows the 166 tail values behind the engine blocks.
constexpr int32_t kTailValues = 166;

int32_t EndIndex(int32_t engines) {
    return SimDataFrame::TailFieldIndex(SimDataFrame::kFirstTailSlot, engines) + kTailValues;
}

// Tail slot `slot` with `engines` engine blocks before the tail.
int32_t SlotIndex(int32_t slot, int32_t engines) {
    return SimDataFrame::TailFieldIndex(slot, engines);
}

// A field's place in words: fixed fields and tail slots by their number, engine fields by
// engine and position.
std::string Describe(int32_t index, int32_t engines) {
    if (index <= 44) return "field " + std::to_string(index);
    if (SimDataFrame::InEngineBlocks(index, engines)) {
        const SimDataFrame::EngineField at = SimDataFrame::EngineFieldAt(index);
        return "engine " + std::to_string(at.engine) + " field " + std::to_string(at.position);
    }
    return "field " + std::to_string(SimDataFrame::TailSlot(index, engines));
}

}  // namespace

std::string FrameFieldNamed(int32_t index, int32_t engines) {
    const std::string place = "flight-data " + Describe(index, engines);
    const FrameFieldTable::Row* row = FrameFieldTable::At(index, engines);
    if (!row || !row->name) return place;
    std::string engine;
    if (row->part == FrameFieldTable::Part::Engine)
        engine = " " + std::to_string(SimDataFrame::EngineFieldAt(index).engine);
    return row->name + engine + " (" + place + ")";
}

namespace {

// The station idents (NAV 1, NAV 2, ADF, ADF 2) are the only tokens that may be empty: a
// receiver tuned to no station has none.
bool MayBeEmpty(int32_t index, int32_t engines) {
    for (int32_t slot : {96, 97, 98, 205})
        if (index == SlotIndex(slot, engines)) return true;
    return false;
}

// What is wrong with the shape of a frame of `count` tokens ("end" the last), or nothing.
std::string ShapeFault(const std::array<std::string_view, 513>& tokens, int32_t count,
                       int32_t engines) {
    // Named only for a frame that is wrong: a good one, every tick, builds no text.
    const auto frame = [engines] {
        return "a flight-data frame of " + std::to_string(engines) +
               (engines == 1 ? " engine" : " engines");
    };
    for (int32_t i = 3; i < count; ++i)
        if (tokens[static_cast<size_t>(i)].empty() && !MayBeEmpty(i, engines))
            return frame() + " has an empty token at " + Describe(i, engines);
    if (count != EndIndex(engines))
        return frame() + " ends at token " + std::to_string(count) + " instead of " +
               std::to_string(EndIndex(engines));
    return {};
}

}  // namespace

Split SplitFrame(std::string_view frame, PanelState& s, std::string* fault) {
    if (frame.empty()) return Split::NoFrame;
    // The length is a 16-bit count.
    if (frame.size() > 32767) vb::Raise(vb::err::Overflow);
    size_t pos = 0;
    // Tokens before the first "Data" are skipped; "Data" must be followed by a blank.
    for (;;) {
        size_t blank = frame.find(' ', pos);
        if (blank == std::string_view::npos)
            vb::Raise(vb::err::InvalidProcedureCall, "no Data in the flight-data frame");
        std::string_view head = frame.substr(pos, blank - pos);
        pos = blank + 1;
        if (head == "Data") break;
    }
    // The tokens are checked whole before any reaches FrameFields, so that a frame that is
    // refused leaves the last good one in place.
    std::array<std::string_view, 513> tokens;
    int32_t n = 2;
    for (;; ++n) {
        size_t blank = frame.find(' ', pos);
        // A frame without its "end" (or without the blank after it) ends here instead of
        // reading on for ever.
        if (blank == std::string_view::npos)
            vb::Raise(vb::err::InvalidProcedureCall, "no end in the flight-data frame");
        if (n > 512) vb::Raise(vb::err::SubscriptOutOfRange);
        tokens[static_cast<size_t>(n)] = frame.substr(pos, blank - pos);
        pos = blank + 1;
        if (tokens[static_cast<size_t>(n)] == "end") break;
    }
    // The engine count places the tail: without it the frame cannot be read.
    const int16_t engines = vb::CInt(tokens[2]);
    if (engines < 0) vb::Raise(vb::err::SubscriptOutOfRange);
    std::string wrong = ShapeFault(tokens, n, engines);
    if (!wrong.empty()) {
        if (fault) *fault = std::move(wrong);
        return Split::Refused;
    }
    auto& f = s.FrameFields;
    f[0] = "0";
    f[1] = "Data";
    for (int32_t i = 2; i <= n; ++i) {
        const std::string_view t = tokens[static_cast<size_t>(i)];
        f[static_cast<size_t>(i)].assign(t.data(), t.size());
    }
    return Split::Taken;
}

}  // namespace panel
