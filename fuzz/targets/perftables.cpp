// The performance tables beside an aircraft file (fitted, pair, three-value and speed-profile
// tables), each look-up on a table from the input. What must hold: a look-up answers or fails
// with a Basic error; a speed profile never holds more rows than the reader has room for.
//
// Input: one byte choosing the look-up, a 32-bit key, a Single argument, then the table's
// bytes.

#include "performance/PerfTables.h"
#include "fuzz/FuzzSupport.h"
#include "platform/vb/Error.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    performance::SetShareFolderOverride(fuzz::ScratchFolder() + "/share/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    fuzz::Input in(data, size);
    uint8_t kind = in.Byte();
    int32_t key = static_cast<int32_t>(in.U32());
    float arg = in.Raw<float>();
    static const char* kExtensions[] = {"cfh", "ffl", "cn1", "clsp"};
    const char* ext = kExtensions[kind % 4];
    fuzz::WriteFile(fuzz::ScratchFolder() + "/share/acft/F/F." + ext, in.Rest());
    try {
        switch (kind % 4) {
            case 0:
                (void)performance::ReadABC("F", ext, key, arg);
                break;
            case 1:
                (void)performance::ReadPairValue("F", ext, key, kind & 4);
                break;
            case 2: {
                float first = 0;
                int32_t second = 0;
                performance::ReadRowValues("F", ext, key, first, second);
                break;
            }
            case 3:
                FUZZ_CHECK(performance::ReadSpeedProfile("F", ext).size() <= 17);
                break;
        }
    } catch (const vb::Error&) {
    }
    return 0;
}
