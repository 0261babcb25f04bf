// The CDU page files (<FMC share>acft\<aircraft>\init\<layout>.txt): the bounded reader and the
// special forms of the left pairs. What must hold: a file is taken whole or refused with a
// reason; a file taken has at most 25 pairs and no value that names another column; the line
// layout of any file taken is made without reading past its pairs; reading is the same every
// time.
//
// Input: the file's bytes.

#include "fms/CduPageFile.h"
#include "fuzz/FuzzSupport.h"

namespace {
bool Names(const std::string& v, const char* prefix) {
    return v.rfind(prefix, 0) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto file = fms::ParsePageFile(bytes, &error);
    if (!file) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(size <= fms::kPageFileMaxBytes);
    FUZZ_CHECK(file->pairs.size() <= static_cast<size_t>(fms::kPageFileMaxLabels));
    for (const auto& [label, value] : file->pairs) {
        FUZZ_CHECK(!Names(value, "CEN") && !Names(value, "RSK") && !Names(value, "<LSK"));
        (void)label;
    }
    const fms::PageLayout layout = fms::LayoutOfPageFile(*file);
    FUZZ_CHECK(layout.title == file->title);
    for (size_t n = 1; n <= 6; ++n)
        if (file->pairs.size() < n && file->pairs.size() < n + 6 && file->pairs.size() < n + 12)
            FUZZ_CHECK(layout.leftValue[n].empty() && layout.rightValue[n].empty());
    const auto again = fms::ParsePageFile(bytes);
    FUZZ_CHECK(again && again->title == file->title && again->pairs == file->pairs);
    return 0;
}
