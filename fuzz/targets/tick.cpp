// One tick of the running program: the simulator's replies for a whole read set (FS or
// X-Plane) decoded into the flight-data frame, the panel's intake of that frame and the display
// cycle of the loaded sample panel. What must hold beyond no crash and no escaping error: a
// frame in which one field does not fit its type changes no other field. Applied over the same
// state, it leaves every field as the same frame with that field's last good value leaves it,
// with that one field marked as having no reading, and adds at most the one report of the field.
// What the intake shows of it is no value, never its last good one: every request the
// intake makes of the program is one the good frame makes too, in the same order, or a write
// of the no-reading text. A field left empty where no empty token belongs makes the frame's
// shape wrong: the frame changes nothing at all.
//
// Input: one byte choosing FS or X-Plane, the locale and whether the display cycle runs, one of
// simulator code, two bytes
// choosing the field and one the value put out of range, then the reply bytes.

#include <algorithm>
#include <array>
#include <vector>

#include "fuzz/ProgramSupport.h"
#include "fuzz/SimReplies.h"
#include "panel/FrameIntake.h"
#include "panel/PanelState.h"
#include "platform/vb/Error.h"
#include "simlink/FlightDataGlobals.h"

namespace {

// What the intake asks of the program, in order; the reports of fields apart.
struct Recorder : panel::FrameIntakeActions {
    std::vector<std::string> calls;
    std::vector<std::string> rejected;
    void SetEngines(int16_t count, int16_t type) override {
        calls.push_back("engines " + std::to_string(count) + " " + std::to_string(type));
    }
    void WriteRadio(int16_t d, int16_t e, const std::string& t) override {
        calls.push_back("radio " + std::to_string(d) + " " + std::to_string(e) + " " + t);
    }
    void SwitchBacklighting(int16_t v) override { calls.push_back("light " + std::to_string(v)); }
    void FmsLnavCriteria(int16_t v) override { calls.push_back("lnav " + std::to_string(v)); }
    void FmsCrossingLat(float v) override { calls.push_back("lat " + std::to_string(v)); }
    void FmsCrossingLon(float v) override { calls.push_back("lon " + std::to_string(v)); }
    std::string FmsMessageId() override { return ""; }
    void FmsSetMessageId(const std::string& id) override { calls.push_back("id " + id); }
    void FmsPhaseOfFlight(int16_t p) override { calls.push_back("phase " + std::to_string(p)); }
    void FmsDxToActiveWaypoint(const panel::WaypointDistance& d) override {
        calls.push_back("dx " + std::to_string(d.nm) + (d.derived ? " derived" : ""));
    }
    void FmsCrsToActiveWaypoint(float v) override { calls.push_back("crs " + std::to_string(v)); }
    void SwitchMode(const std::string& m) override { calls.push_back("mode " + m); }
    void PanelPowerChanged(int16_t p) override { calls.push_back("power " + std::to_string(p)); }
    void FlapIncrementChanged() override { calls.push_back("flaps"); }
    void SetClock(float h, int16_t m, int16_t s) override {
        calls.push_back("clock " + std::to_string(h) + " " + std::to_string(m) + " " +
                        std::to_string(s));
    }
    void FieldRejected(const std::string& text) override { rejected.push_back(text); }
};

// Values no field of any numeric type takes.
const char* const kOutOfRange[] = {"1E+400", "-1E+400", "nan", "inf", "-inf", "", "x", "1E+300x"};

bool Take(const std::string& frame, Recorder& r) {
    try {
        panel::TakeFrame(frame, panel::State(), panel::ProgramIntakeContext(), r);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

std::vector<std::string> Split(const std::string& frame) {
    std::vector<std::string> tokens;
    size_t pos = 0;
    for (size_t blank; (blank = frame.find(' ', pos)) != std::string::npos; pos = blank + 1)
        tokens.push_back(frame.substr(pos, blank - pos));
    return tokens;
}

std::string Join(const std::vector<std::string>& tokens) {
    std::string s;
    for (const std::string& t : tokens) s += t + " ";
    return s;
}

// Whether `bad` asks only what `good` asks, in the same order, apart from showing no reading.
bool ShowsNoMoreThan(const std::vector<std::string>& bad, const std::vector<std::string>& good) {
    const std::string noReading = std::string(" ") + panel::kNoReading;
    auto next = good.begin();
    for (const std::string& call : bad) {
        const bool showsNone =
            call.rfind("radio ", 0) == 0 && call.size() >= noReading.size() &&
            call.compare(call.size() - noReading.size(), std::string::npos, noReading) == 0;
        if (showsNone) continue;
        next = std::find(next, good.end(), call);
        if (next == good.end()) return false;
        ++next;
    }
    return true;
}

panel::PanelState& Initial() {
    static panel::PanelState state;
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzprogram::Initialize();
    Initial() = panel::State();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    fuzz::Input in(data, size);
    const uint8_t mode = in.Byte();
    win32::NumberFormat::Scope locale(mode & 2 ? ',' : '.', mode & 2 ? '.' : ',');
    FlightDataGlobals& g = FlightData();
    g = FlightDataGlobals{};
    g.SimVersionCode = static_cast<int16_t>(in.Byte() % 16);
    const uint16_t pick = static_cast<uint16_t>(in.Byte() | (in.Byte() << 8));
    const char* bad = kOutOfRange[in.Byte() % std::size(kOutOfRange)];
    const std::string replies = in.Rest();
    fuzz::DecodeReplies(g, mode & 1, replies);
    const std::string frame = g.SimDataFrame;

    panel::State() = Initial();
    Recorder first;
    if (!Take(frame, first)) return 0;
    const panel::PanelState afterFirst = panel::State();

    // The same frame again with one field out of range.
    std::vector<std::string> tokens = Split(frame);
    const size_t count = tokens.size();  // "Data" is token 1 (index 0), "end" the last
    if (count > 4) {
        const size_t k = 3 + pick % (count - 4);  // frame index 3 .. the one before "end"
        const int engines = panel::State().FrameEngines;
        // The fields the intake writes back as values it works out from other fields.
        auto writtenBackAt = [engines](size_t i) {
            return i == 6 || (i >= 45 && i < 45 + 34u * engines && (i - 45) % 34 == 33) ||
                   i >= 245u + 34 * (engines - 1);
        };
        const bool writtenBack = writtenBackAt(k);
        const bool ident = k == 96u + 34 * (engines - 1) || k == 97u + 34 * (engines - 1) ||
                           k == 98u + 34 * (engines - 1) || k == 205u + 34 * (engines - 1);
        tokens[k - 1] = bad;
        Recorder withBad;
        const bool applied = Take(Join(tokens), withBad);
        FUZZ_CHECK(applied);
        const panel::PanelState refused = panel::State();
        const std::string& kept = refused.FrameFields[k];
        if (*bad == '\0' && !ident) {
            panel::PanelState unchanged = refused;
            unchanged.ReportedOnce = afterFirst.ReportedOnce;
            FUZZ_CHECK(unchanged == afterFirst);
            FUZZ_CHECK(withBad.calls.empty());
            FUZZ_CHECK(withBad.rejected.empty());
        } else if (!writtenBack && kept != tokens[k - 1]) {
            // The field was refused: it is as if the frame had carried its last good token.
            FUZZ_CHECK(withBad.rejected.size() <= 1);
            tokens[k - 1] = kept;
            panel::State() = afterFirst;
            Recorder withGood;
            FUZZ_CHECK(Take(Join(tokens), withGood));
            const panel::PanelState& good = panel::State();
            // A value worked out from a field without a reading follows it (a mode word without
            // one lights no mode): the fields written back are not the other fields' tokens.
            for (size_t i = 0; i < good.FrameFields.size(); ++i)
                FUZZ_CHECK(writtenBackAt(i) || good.FrameFields[i] == refused.FrameFields[i]);
            FUZZ_CHECK(good.LastGoodTokens == refused.LastGoodTokens);
            // The field itself has no reading, and has been good since the load only if it
            // was before this frame.
            const size_t key = panel::FrameFieldKey(static_cast<int32_t>(k), engines);
            std::array<bool, panel::PanelState::kFieldKeys> noReading = good.FieldBad;
            std::array<bool, panel::PanelState::kFieldKeys> everGood = good.FieldGood;
            if (key < noReading.size()) {
                noReading[key] = true;
                everGood[key] = afterFirst.FieldGood[key];
            }
            FUZZ_CHECK(noReading == refused.FieldBad);
            FUZZ_CHECK(everGood == refused.FieldGood);
            FUZZ_CHECK(ShowsNoMoreThan(withBad.calls, withGood.calls));
            FUZZ_CHECK(withGood.rejected.empty());
        }
    }

    // The display cycle of the loaded panel over what the frame left, for one input in eight
    // (a cycle draws every gauge the frame moved, which costs far more than the rest).
    if ((mode & 0x1C) == 0)
        if (frmPanel* p = forms::Forms::Peek<frmPanel>()) p->display();
    return 0;
}
