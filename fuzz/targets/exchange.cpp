// The exchange files EXEC and PROF that another PC's FMC writes on its share: the reader takes a
// file whole or not at all. What must hold: a refused file says why; a file taken has its count
// of legs (at most the most a route holds), and written again it reads back with the same legs
// (idents, texts and airways, whole numbers), so the writer and the reader agree. The same bytes
// as PERF, the master's figures: refused with a reason, or taken and read back as written.
//
// Input: the file's bytes.

#include "fms/ExchangeFiles.h"
#include "fuzz/FuzzSupport.h"

namespace {
// A text field as the writer puts it: nothing that could break the line.
std::string Written(std::string s) {
    for (char& c : s) {
        if (c == ',') c = ';';
        if (c == '\r' || c == '\n') c = ' ';
    }
    return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto figures = fms::ParseFiguresFile(bytes, &error)) {
        const auto again = fms::ParseFiguresFile(fms::FormatFiguresFile(*figures), &error);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(again->TripName == Written(figures->TripName));
        FUZZ_CHECK(again->TransAltitude == figures->TransAltitude &&
                   again->CruiseFL == figures->CruiseFL && again->V2 == figures->V2 &&
                   again->RouteModified == figures->RouteModified);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    error.clear();
    const auto legs = fms::ParseExchangeFile(bytes, &error);
    if (!legs) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(!legs->empty() && legs->size() <= static_cast<size_t>(fms::kMaxExchangeLegs) + 1);
    const std::string text = fms::FormatExchangeFile(*legs);
    const auto back = fms::ParseExchangeFile(text, &error);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(back->size() == legs->size());
    for (size_t i = 0; i < legs->size(); ++i) {
        const FlightplanLeg &a = (*legs)[i], &b = (*back)[i];
        FUZZ_CHECK(Written(a.ID) == b.ID && Written(a.Name) == b.Name && Written(a.Type) == b.Type);
        FUZZ_CHECK(Written(a.Via) == b.Via);
        FUZZ_CHECK(a.Alt == b.Alt && a.MHInt == b.MHInt && a.Color == b.Color);
    }
    return 0;
}
