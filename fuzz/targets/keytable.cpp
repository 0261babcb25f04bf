// The key command table (keyconfig.txt): the loader reads each line on its own with the list
// input rules. What must hold: every row kept has four fields, numeric command and key codes and
// a command code the panel can hand on as a 16-bit code; comments are never rows; every line
// dropped is logged once.

#include "fuzz/FuzzSupport.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "shell/modMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> skipped;
    std::vector<shell::KeyCommandRow> rows = modMain::ParseKeyConfig(bytes, &skipped);
    size_t lines = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lines;
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') ++lines;
    FUZZ_CHECK(rows.size() + skipped.size() <= lines);
    for (const shell::KeyCommandRow& row : rows) {
        FUZZ_CHECK(row[0].HoldsNumber() && row[1].HoldsNumber());
        double command = row[0].ToDouble();
        try {
            vb::CInt(command < 2000 ? command : command - 2000);
        } catch (const vb::Error&) {
            FUZZ_CHECK(!"a kept command code fits 16 bits");
        }
        if (row[2].IsString() && !row[2].StringValue().empty())
            FUZZ_CHECK(row[2].StringValue()[0] != '#');
    }
    for (const std::string& line : skipped) FUZZ_CHECK(line.rfind("keyconfig.txt line ", 0) == 0);
    return 0;
}
