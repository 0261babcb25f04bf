// The AIRAC source files, line by line: the split into lines (first line and comments
// dropped) and the five line parsers (navaids, airports, runways, fixes, airways). What must
// hold: every line gives a record or a reason, never both and never neither; a position is a
// finite latitude within 90 degrees and a longitude within 180; the fixed columns read the same
// in a "," locale as in a "." one; the airway fields are at most five, the last one the rest.
//
// Input: one byte choosing the parser (its value mod 5, in the order of the files: wpNavAid,
// airports.dat, wpNavApt, wpNavFix, wpNavRTE), then the file's bytes.

#include <cmath>

#include "fuzz/FuzzSupport.h"
#include "planning/AiracImport.h"
#include "platform/win32/NumberFormat.h"

namespace {

void CheckPosition(float lat, float lon) {
    FUZZ_CHECK(std::isfinite(lat) && std::isfinite(lon));
    FUZZ_CHECK(lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180);
}

template <class T>
void CheckOutcome(const planning::Parsed<T>& p) {
    FUZZ_CHECK(p.value.has_value() == p.error.empty());
    if (p.value) CheckPosition(p.value->Lat, p.value->Lon);
}

// The same line in the other locale: the same outcome and the same numbers.
template <class T, class F>
void CheckLocale(const planning::Parsed<T>& dot, F parse, std::string_view line) {
    win32::NumberFormat::Scope comma(',', '.');
    const planning::Parsed<T> other = parse(line);
    FUZZ_CHECK(other.value.has_value() == dot.value.has_value());
    FUZZ_CHECK(other.error == dot.error);
    if (dot.value)
        FUZZ_CHECK(other.value->Lat == dot.value->Lat && other.value->Lon == dot.value->Lon);
}

template <class T, class F>
void Take(F parse, std::string_view line) {
    const planning::Parsed<T> p = parse(line);
    CheckOutcome(p);
    CheckLocale(p, parse, line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    fuzz::Input in(data, size);
    const int kind = in.Byte() % 5;
    const std::string bytes = in.Rest();
    win32::NumberFormat::Scope dot('.', ',');

    int32_t last = 1;
    for (const planning::SourceLine& line : planning::SourceLines(bytes)) {
        FUZZ_CHECK(line.number > last);
        last = line.number;
        FUZZ_CHECK(!line.text.empty() && line.text[0] != ';');
        FUZZ_CHECK(line.text.find_first_of("\r\n") == std::string_view::npos);
        switch (kind) {
            case 0: {
                const auto p = planning::ParseNavaidLine(line.text);
                CheckOutcome(p);
                CheckLocale(p, planning::ParseNavaidLine, line.text);
                if (p.value && !p.value->Skip) FUZZ_CHECK(std::isfinite(p.value->Freq));
                break;
            }
            case 1:
                Take<planning::AirportLine>(planning::ParseAirportLine, line.text);
                break;
            case 2:
                Take<planning::RunwayLine>(planning::ParseRunwayLine, line.text);
                break;
            case 3:
                Take<planning::FixLine>(planning::ParseFixLine, line.text);
                break;
            case 4: {
                Take<planning::RouteLine>(planning::ParseRouteLine, line.text);
                const std::vector<std::string> f = planning::SplitFields(line.text, 5);
                FUZZ_CHECK(!f.empty() && f.size() <= 5);
                for (size_t i = 0; i + 1 < f.size(); ++i)
                    FUZZ_CHECK(!f[i].empty() && f[i].find(' ') == std::string::npos);
                break;
            }
        }
    }
    return 0;
}
