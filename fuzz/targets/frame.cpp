// The panel's intake of the flight-data frame (panel::SplitFrame, ApplyFrame, TakeFrame), on a
// panel state of its own with the program's default actions. What must hold: a frame fails
// only with a Basic error; a frame that splits holds "Data" in field 1 and, from field 2 on, the
// frame's own tokens after its first "Data" up to and including the first "end", each without
// a blank; a frame that fails or is refused for its shape leaves every field as it was; an
// applied frame leaves an engine count of 0 to 4; a second frame over the first's fields
// splits the same.
//
// Input: a flags byte (bit 0 first officer, bit 1 FMC master, bit 2 automatic backlighting,
// bit 3 a "," locale, bits 4-6 the engine count of the frame built, bit 7 the rest is the
// frame as it stands); otherwise the rest is pairs of a field byte and a token (ended by
// \x01) written over a frame of zeros with that many engines.

#include <memory>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "panel/FrameIntake.h"
#include "panel/PanelServices.h"
#include "panel/PanelState.h"
#include "platform/vb/Error.h"
#include "platform/win32/NumberFormat.h"

namespace {

std::string Built(int engines, fuzz::Input& in) {
    // Fixed fields 1..44, 34 per engine, tail slots 79..244, "end".
    std::vector<std::string> t(44 + 34 * engines + 166, "0");
    t[0] = "Data";
    t[1] = std::to_string(engines);
    t.push_back("end");
    while (!in.Empty()) {
        const size_t at = in.Byte() + 256u * (in.Byte() & 1);
        std::string token = in.Text();
        if (at < t.size()) t[at] = std::move(token);
    }
    std::string frame;
    for (const std::string& s : t) frame += s + " ";
    return frame;
}

// The split's fields are the frame's tokens after its first "Data".
void CheckSplit(std::string_view frame, const panel::PanelState& s) {
    FUZZ_CHECK(s.FrameFields[1] == "Data");
    std::string expected = "Data ";
    size_t n = 2;
    for (;; ++n) {
        FUZZ_CHECK(n <= 512);
        FUZZ_CHECK(s.FrameFields[n].find(' ') == std::string::npos);
        expected += s.FrameFields[n] + " ";
        if (s.FrameFields[n] == "end") break;
    }
    // The first token "Data" of the frame starts what the fields hold.
    size_t at = 0;
    while (frame.compare(at, 5, "Data ") != 0) {
        at = frame.find(' ', at);
        FUZZ_CHECK(at != std::string_view::npos);
        ++at;
    }
    FUZZ_CHECK(frame.compare(at, expected.size(), expected) == 0);
}

// 0 for a frame taken, -1 for none, -2 for one refused, else the error number.
int Take(std::string_view frame, panel::PanelState& s, const panel::IntakeContext& ctx,
         panel::FrameIntakeActions& actions) {
    bool split = false;
    const auto before = s.FrameFields;
    try {
        const panel::Split shape = panel::SplitFrame(frame, s);
        if (shape == panel::Split::NoFrame) return -1;
        if (shape == panel::Split::Refused) {
            FUZZ_CHECK(s.FrameFields == before);
            return -2;
        }
        split = true;
        CheckSplit(frame, s);
        panel::ApplyFrame(s, ctx, actions);
    } catch (const vb::Error& e) {
        FUZZ_CHECK(e.Number() != 0);
        if (!split) FUZZ_CHECK(s.FrameFields == before);
        return split ? 1000 + e.Number() : e.Number();
    }
    FUZZ_CHECK(s.FrameEngines >= 0 && s.FrameEngines <= 4);
    panel::SmoothValues(s);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The intake alone: the FMS and the displays it feeds are left out.
    panel::FillAbsentServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 40000) return 0;
    fuzz::Input in(data, size);
    const uint8_t flags = in.Byte();
    win32::NumberFormat::Scope locale(flags & 8 ? ',' : '.', flags & 8 ? '.' : ',');
    panel::IntakeContext ctx;
    ctx.FirstOfficer = flags & 1;
    ctx.IsMaster = flags & 2;
    ctx.BacklightAuto = flags & 4 ? 1 : 0;
    const std::string frame = flags & 0x80 ? in.Rest() : Built((flags >> 4) & 7, in);

    panel::FrameIntakeActions actions;
    auto s = std::make_unique<panel::PanelState>();
    const int first = Take(frame, *s, ctx, actions);
    // The same frame again over what the first left: it splits the same.
    const int again = Take(frame, *s, ctx, actions);
    FUZZ_CHECK((first == -1) == (again == -1));
    FUZZ_CHECK((first == -2) == (again == -2));
    FUZZ_CHECK((first >= 1000 || first == 0) == (again >= 1000 || again == 0));
    return 0;
}
