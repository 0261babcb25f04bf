// Key presses on the loaded panel window: any sequence of the key table's rows (the sample
// program folder's txt/keyconfig.txt: panel commands, simulator presses, the CDU keys, and the
// sub-panel and CDU keys that load the panel or the FMS again), now and then a key the table
// does not hold, each followed by what the loop runs after it (queued reloads and loads, the
// main window's and the panel's timers; no frame comes, so the panel's tick stops before its
// display cycle, which the tick target drives). What must hold: no crash and no error escapes;
// a press that reloads the panel leaves a loaded, visible panel window; a key never makes a
// flight-data frame of its own.
//
// Input: one byte per press: a row of the table (modulo its length), or, with the top bit set
// and the next byte, a virtual key and shift state of its own.

#include <vector>

#include "fuzz/ProgramSupport.h"
#include "panel/PanelState.h"
#include "platform/vb/Variant.h"
#include "simlink/FlightDataGlobals.h"

namespace {

struct Press {
    int16_t key;
    int16_t shift;
};

std::vector<Press>& Rows() {
    static std::vector<Press> rows;
    return rows;
}

// The table's key codes are (shift + 1) x 1000 + the virtual key.
void ReadRows() {
    Rows().clear();
    for (const shell::KeyCommandRow& row : shell::G().KeyCommandTable) {
        if (!row[1].HoldsNumber()) continue;
        const int code = static_cast<int>(row[1].ToDouble());
        if (code < 1000) continue;
        Rows().push_back({static_cast<int16_t>(code % 1000), static_cast<int16_t>(code / 1000 - 1)});
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzprogram::Initialize();
    ReadRows();
    if (Rows().empty()) fuzz::Breach("the key table has rows", __FILE__, __LINE__);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A few presses an input: a press that loads the panel again costs a good part of a second.
    if (size > 12) return 0;
    fuzz::Input in(data, size);
    if (!forms::Forms::Peek<frmPanel>() && !fuzzprogram::Start())
        fuzz::Breach("the program starts again", __FILE__, __LINE__);
    fuzzprogram::Ui().Clear();
    while (!in.Empty()) {
        const uint8_t b = in.Byte();
        Press p = Rows()[b % Rows().size()];
        if (b & 0x80) p = {static_cast<int16_t>(in.Byte()), static_cast<int16_t>(b & 7)};
        frmPanel* panel = forms::Forms::Peek<frmPanel>();
        FUZZ_CHECK(panel != nullptr);
        try {
            int16_t key = p.key;
            panel->Form_KeyDown(key, p.shift);
            fuzzprogram::Loop().Advance(120);
        } catch (const shell::ProgramEnded&) {
            // A command that ends the program: start it again for the next input.
            forms::Forms::UnloadAll();
            return 0;
        }
        frmPanel* after = forms::Forms::Peek<frmPanel>();
        FUZZ_CHECK(after != nullptr);
        FUZZ_CHECK(after->Visible());
        FUZZ_CHECK(FlightData().SimDataFrame.empty());
    }
    return 0;
}
