// The map symbol table (MBmp\<family>\symbol.dat): a header pair, then pairs of navaid type and
// picture, read with the list input rules. What must hold: the table loads or fails with a Basic
// error; every type looks up the picture of its last row; symbols placed from the table never
// break memory.
//
// Input: the file's bytes.

#include "fuzz/FuzzSupport.h"
#include "gaugelib/UserVistrel.h"
#include "platform/vb/Error.h"
#include "platform/win32/ScriptedUi.h"
#include "platform/win32/UiService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string program = fuzz::ScratchFolder() + "/program";
    fuzz::WriteFile(program + "/MBmp/Fuzz/symbol.dat",
                    std::string_view(reinterpret_cast<const char*>(data), size));
    win32::ScriptedUi ui;
    win32::UiScope scope(ui);
    UserVistrel c;
    c.AvionelPath(program);
    c.Family("Fuzz");
    c.CreateGaugeShapes("x");
    try {
        c.InitData();
    } catch (const vb::Error&) {
        return 0;
    }
    const auto& library = c.SymbolLibrary();
    std::vector<std::string> types;
    for (const auto& row : library) {
        std::string type = row.first;
        std::string last;
        for (const auto& r : library)
            if (r.first == type) last = r.second;
        FUZZ_CHECK(c.SymbolFromLib(type).StringValue() == last);
        if (types.size() < 64) types.push_back(row.first);
    }
    if (types.empty()) return 0;
    size_t n = types.size();
    std::vector<int16_t> opa(n, 255);
    std::vector<int32_t> clr(n, 0xFFFFFF);
    std::vector<float> x(n, 1.0f), y(n, 2.0f), rot(n, 30.0f), length(n, 1.0f);
    std::vector<bool> valid(n, true);
    try {
        c.SetSymbols_6(opa, clr, x, y, types, rot, 45.0f, length, valid);
        c.SetMapTransformationXYR(1, 1, 10);
    } catch (const vb::Error&) {
    }
    return 0;
}
