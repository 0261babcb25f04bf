// The flight-data field table as both links and the panel's intake live by it: every field of
// the table, in a frame of each link's scripted climb, made a value that is no reading (no
// number, an infinity, a number just outside the values an aircraft can have) has none, and
// neither has what is worked out from it; the panel says it once, by what the pilot reads it
// as, and a good value reads again. And no word of either link's read set, made the plug-in's
// no-value word or all ones, reaches the panel as a reading no aircraft can have.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SamplePanel.h"
#include "panel/FrameIntake.h"
#include "panel/PanelState.h"
#include "platform/vb/Conversions.h"
#include "simlink/DecodeHelpers.h"
#include "simlink/FrameFieldTable.h"
#include "simlink/SimDataFrame.h"
#include "tools/simserver/OffsetSpace.h"
#include "tools/simserver/ScriptedFlight.h"

namespace {

using FrameFieldTable::Part;
using FrameFieldTable::Row;
using simserver::SimKind;

constexpr int kEngines = 2;

// What the intake tells; nothing of the program around it is touched.
class Told : public panel::FrameIntakeActions {
  public:
    std::vector<std::string> said, back;
    void SetEngines(int16_t, int16_t) override {}
    void FmsLnavCriteria(int16_t) override {}
    void FmsCrossingLat(float) override {}
    void FmsCrossingLon(float) override {}
    std::string FmsMessageId() override { return {}; }
    void FmsSetMessageId(const std::string&) override {}
    void FmsPhaseOfFlight(int16_t) override {}
    void FmsDxToActiveWaypoint(const panel::WaypointDistance&) override {}
    void FmsDxReads(bool) override {}
    std::optional<panel::WaypointDistance> DistanceToActiveWaypoint(double, double) override {
        return std::nullopt;
    }
    void FmsCrsToActiveWaypoint(float) override {}
    void SwitchMode(const std::string&) override {}
    void SetClock(float, int16_t, int16_t) override {}
    void FieldRejected(const std::string& text) override { said.push_back(text); }
    void FrameRefused(const std::string& text) override { said.push_back(text); }
    void FieldFitsAgain(const std::string& text) override { back.push_back(text); }
};

// The scripted flight's climb, 700 s in: engines running, a VOR received, the autopilot
// flying, so that every field holds a value of its own.
simserver::OffsetSpace Climb(SimKind kind) {
    simserver::ScriptedFlight flight(kind, sampletest::SampleStations());
    simserver::OffsetSpace space(kind);
    flight.Update(700, space);
    return space;
}

std::string Decode(const simserver::OffsetSpace& space, SimKind kind) {
    FlightDataGlobals g;
    g.SimVersionCode = 8;
    g.EngineCount = kEngines;
    decodetest::DecodeTick(space, kind == SimKind::XPlane, g, 12 * 3600);
    return g.SimDataFrame;
}

// The frame with the token at frame index `index` (counted from 1, "Data") replaced.
std::string With(const std::string& frame, int32_t index, const std::string& token) {
    std::vector<std::string> t = decodetest::Tokens(frame);
    t.at(static_cast<size_t>(index - 1)) = token;
    std::string out;
    for (const std::string& s : t) out += s + " ";
    return out;
}

// Where a row's field stands in a frame of `engines` engine blocks (an engine value once per
// engine).
std::vector<int32_t> Places(const Row& r, int32_t engines = kEngines) {
    std::vector<int32_t> out;
    switch (r.part) {
        case Part::General:
            out.push_back(r.n);
            break;
        case Part::Engine:
            for (int32_t e = 1; e <= engines; ++e)
                out.push_back(SimDataFrame::EngineFieldIndex(e, r.n));
            break;
        case Part::Tail:
            out.push_back(SimDataFrame::TailFieldIndex(r.n, engines));
            break;
    }
    return out;
}

// The table's number of a general field or a tail slot, as the rows' sources name them.
int16_t SourceNumber(const Row& r) {
    return r.part == Part::Engine ? int16_t{0} : r.n;
}

bool Names(const FrameFieldTable::Sources& from, int16_t n) {
    for (int16_t f : from)
        if (f == n) return true;
    return false;
}

// The rows and the worked-out values that come from field `n`, directly or through another.
void WorkedFrom(int16_t n, std::vector<const Row*>& rows,
                std::vector<FrameFieldTable::Worked>& worked) {
    for (const Row& r : FrameFieldTable::Rows())
        if (n != 0 && Names(r.from, n)) {
            rows.push_back(&r);
            WorkedFrom(SourceNumber(r), rows, worked);
        }
    for (const FrameFieldTable::WorkedRow& w : FrameFieldTable::WorkedRows())
        if (n != 0 && Names(w.from, n)) worked.push_back(w.what);
}

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// The values of a field that are no reading: no number, an infinity either way, and for a
// field with a range the numbers just outside it.
std::vector<std::string> NoReadings(const Row& r) {
    std::vector<std::string> out = {"-1.#IND", "1.#INF", "-1.#INF"};
    if (r.hi < 1e300) out.push_back(Number(r.hi + 1));
    if (r.lo > -1e300) out.push_back(Number(r.lo - 1));
    return out;
}

// The fields the intake reads as numbers only on the first officer's side, or only while
// another field says so, and so not in this frame: the captain's panel keeps the first
// officer's HSI source as its text, and the director's commands are read while it is on.
bool ReadInTheClimb(const Row& r) {
    return !(r.part == Part::Tail && r.n == 156);
}

class FieldTableSweep : public ::testing::TestWithParam<SimKind> {
  protected:
    void SetUp() override {
        flap_ = panel::FlapIncrement();
        host_ = simlink::Host();
        // What the link says of a value no frame field carries.
        simlink::Host().SetStatusText = [this](int16_t, const std::string& t) { link_.push_back(t); };
        simlink::Host().WriteLog = [](const std::string&) {};
        simlink::Host().ClearStatusText = [](int16_t, const std::string&) {};
        DecodeHelpers::ForgetUnfitValues();
    }
    void TearDown() override {
        DecodeHelpers::ForgetUnfitValues();
        simlink::Host() = host_;
        panel::FlapIncrement() = flap_;
    }
    int16_t flap_ = 0;
    simlink::SimLinkHost host_;
    std::vector<std::string> link_;
};

TEST_P(FieldTableSweep, AFieldWithoutAReadingAndWhatIsWorkedOutFromItShowNoneAndAreSaidOnce) {
    const SimKind kind = GetParam();
    const std::string good = Decode(Climb(kind), kind);
    {
        // The climb's frame itself reads whole: every field has a reading, nothing is said.
        panel::PanelState s;
        Told told;
        ASSERT_TRUE(panel::TakeFrame(good, s, {}, told));
        for (const std::string& t : told.said) ADD_FAILURE() << t;
    }
    int swept = 0;
    for (const Row& row : FrameFieldTable::Rows()) {
        if (!ReadInTheClimb(row)) continue;
        std::vector<const Row*> rows;
        std::vector<FrameFieldTable::Worked> worked;
        WorkedFrom(SourceNumber(row), rows, worked);
        for (const int32_t index : Places(row)) {
            const std::string name =
                std::string("Skyrend data: ") + row.name +
                (row.part == Part::Engine
                     ? " " + std::to_string(SimDataFrame::EngineFieldAt(index).engine)
                     : "") +
                " (";
            for (const std::string& bad : NoReadings(row)) {
                SCOPED_TRACE(name + "... reads " + bad);
                panel::PanelState s;
                Told told;
                ASSERT_TRUE(panel::TakeFrame(good, s, {}, told));
                const std::string frame = With(good, index, bad);
                panel::TakeFrame(frame, s, {}, told);
                panel::TakeFrame(frame, s, {}, told);
                EXPECT_FALSE(s.FieldHasReading(index));
                for (const Row* r : rows)
                    for (int32_t at : Places(*r)) EXPECT_FALSE(s.FieldHasReading(at)) << r->name;
                for (FrameFieldTable::Worked w : worked)
                    EXPECT_FALSE(s.HasWorked(w)) << FrameFieldTable::Of(w).name;
                // Said once, by instrument, with what it read.
                ASSERT_EQ(told.said.size(), 1u) << (told.said.empty() ? "" : told.said.back());
                EXPECT_EQ(told.said[0].rfind(name, 0), 0u) << told.said[0];
                EXPECT_NE(told.said[0].find("\"" + bad + "\""), std::string::npos)
                    << told.said[0];
                // A good value reads again, and what was said is taken back.
                panel::TakeFrame(good, s, {}, told);
                EXPECT_TRUE(s.FieldHasReading(index));
                for (const Row* r : rows)
                    for (int32_t at : Places(*r)) EXPECT_TRUE(s.FieldHasReading(at)) << r->name;
                for (FrameFieldTable::Worked w : worked)
                    EXPECT_TRUE(s.HasWorked(w)) << FrameFieldTable::Of(w).name;
                EXPECT_EQ(told.back.size(), 1u);
                ++swept;
            }
        }
    }
    EXPECT_GT(swept, 600);
}

// Every request of the link's read set, in turn: each of its longs the plug-in's no-value word
// 0x80000000, then the whole request all ones. Whatever the link makes of it, no field the
// panel then holds as a reading has a value no aircraft can have.
TEST_P(FieldTableSweep, NoWordOfTheReadSetShowsAValueNoAircraftCanHave) {
    const SimKind kind = GetParam();
    const simserver::OffsetSpace climb = Climb(kind);
    const std::string good = Decode(climb, kind);
    const std::vector<decodetest::ReadRequest> requests =
        decodetest::ReadSetRequests(kind == SimKind::XPlane);
    ASSERT_GT(requests.size(), 50u);
    int checked = 0;
    const std::vector<std::string> goodTokens = decodetest::Tokens(good);
    // `noValue`: the plug-in's word for no value, which no measured value of it reads as.
    auto check = [&](const simserver::OffsetSpace& space, const std::string& what, bool noValue) {
        panel::PanelState s;
        Told told;
        panel::TakeFrame(good, s, {}, told);
        const std::string frame = Decode(space, kind);
        panel::TakeFrame(frame, s, {}, told);
        const std::vector<std::string> tokens = decodetest::Tokens(frame);
        if (noValue && tokens.size() == goodTokens.size())
            for (const Row& row : FrameFieldTable::Rows())
                for (const int32_t index : Places(row, s.FrameEngines)) {
                    const size_t at = static_cast<size_t>(index - 1);
                    if (at < tokens.size() && tokens[at] != goodTokens[at] &&
                        s.FieldHasReading(index))
                        ADD_FAILURE() << what << ": " << row.name << " reads " << tokens[at];
                }
        for (const Row& row : FrameFieldTable::Rows())
            for (const int32_t index : Places(row, s.FrameEngines)) {
                // What an element bound to the field shows (the altitude's is corrected).
                if (!s.BoundValueHasReading(index)) continue;
                const std::optional<double> v =
                    vb::TryCDbl(s.FrameFields[static_cast<size_t>(index)]);
                if (v && FrameFieldTable::Fits(row, *v)) continue;
                ADD_FAILURE() << what << ": " << row.name << " reads "
                              << s.FrameFields[static_cast<size_t>(index)];
            }
        ++checked;
    };
    for (const decodetest::ReadRequest& r : requests) {
        char at[16];
        std::snprintf(at, sizeof at, "0x%04X", static_cast<unsigned>(r.offset));
        for (int32_t o = 0; o + 4 <= r.count; o += 4) {
            simserver::OffsetSpace space = climb;
            space.SetU32(static_cast<uint32_t>(r.offset + o), 0x80000000u);
            // A fixed-point value's fraction half, 0x80000000 is one half: a value.
            const bool fraction = kind == SimKind::XPlane && r.offset + o >= 0x0560 &&
                                  r.offset + o < 0x0578 && (r.offset + o - 0x0560) % 8 == 0;
            check(space, std::string("0x80000000 at ") + at + " + " + std::to_string(o),
                  kind == SimKind::XPlane && !fraction && !r.doubles && !r.bytes);
        }
        simserver::OffsetSpace space = climb;
        for (int32_t o = 0; o < r.count; ++o)
            space.SetU8(static_cast<uint32_t>(r.offset + o), 0xFF);
        check(space, std::string("all ones at ") + at, false);
    }
    EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Links, FieldTableSweep, ::testing::Values(SimKind::FS, SimKind::XPlane),
                         [](const ::testing::TestParamInfo<SimKind>& info) {
                             return info.param == SimKind::FS ? "FS" : "XPlane";
                         });

}  // namespace
