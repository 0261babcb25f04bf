// The .cfg files of the 2D gauges and labels: the record codec (cfg::Reader) and the layouts
// of each gauge kind (cfg::DecodeGauge, cfg::DecodeLabel, cfg::Encode). What must hold: any
// bytes read record by record to the end or fail with a Basic error, never otherwise; a file
// that decodes saves to bytes that decode again, to a gauge that reads back the same and whose
// second save is byte for byte the first; every saved line is one record ending CR LF.
//
// Input: one byte choosing the layout (mod 6: engine indicator, radio, single, digital, tape,
// label), then the file's bytes.

#include "panel/GaugeCfg.h"
#include "fuzz/FuzzSupport.h"
#include "platform/vb/Error.h"
#include "platform/win32/NumberFormat.h"

namespace {

constexpr cfg::Layout kLayouts[] = {cfg::Layout::EngineIndicator, cfg::Layout::Radio,
                                    cfg::Layout::Single, cfg::Layout::Digital, cfg::Layout::Tape};

// Every line of a saved file ends CR LF and holds no other line break.
void CheckLines(const std::string& bytes) {
    size_t from = 0;
    while (from < bytes.size()) {
        size_t cr = bytes.find_first_of("\r\n", from);
        FUZZ_CHECK(cr != std::string::npos && bytes[cr] == '\r');
        FUZZ_CHECK(cr + 1 < bytes.size() && bytes[cr + 1] == '\n');
        from = cr + 2;
    }
}

template <class T, class Decode>
void RoundTrip(const T& first, Decode decode) {
    const std::string saved = cfg::Encode(first);
    CheckLines(saved);
    T back;
    try {
        back = decode(saved);
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "saved file does not read back: %s\n", e.what());
        FUZZ_CHECK(!"a saved file reads back");
    }
    // What the first save makes of a value no record holds as read (a text with a double quote
    // or a line break, a record without a value, which saves as 0) is what the saved file then
    // holds: read again it is the same gauge, and it saves to the same bytes.
    FUZZ_CHECK(cfg::Encode(back) == saved);
    FUZZ_CHECK(decode(cfg::Encode(back)) == back);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    fuzz::Input in(data, size);
    const int kind = in.Byte() % 6;
    const std::string bytes = in.Rest();
    // Numbers in these files use "." whatever the machine's locale.
    win32::NumberFormat::Scope locale(kind & 1 ? ',' : '.', kind & 1 ? '.' : ',');

    try {
        cfg::Reader r(bytes);
        while (!r.Eof()) r.Next();
    } catch (const vb::Error&) {
    }

    if (kind == 5) {
        cfg::LabelCfg label;
        try {
            label = cfg::DecodeLabel(bytes);
        } catch (const vb::Error&) {
            return 0;
        }
        RoundTrip(label, [](const std::string& b) { return cfg::DecodeLabel(b); });
    } else {
        const cfg::Layout layout = kLayouts[kind];
        cfg::GaugeCfg gauge;
        try {
            gauge = cfg::DecodeGauge(layout, bytes);
        } catch (const vb::Error&) {
            return 0;
        }
        FUZZ_CHECK(gauge.layout == layout);
        RoundTrip(gauge, [layout](const std::string& b) { return cfg::DecodeGauge(layout, b); });
    }
    return 0;
}
