#pragma once

// The page files of the CDU: <FMC share>acft\<aircraft>\init\<layout>.txt, one per page layout.
// A file is a sequence of text fields separated by commas or line breaks: the page title, then
// label and value pairs until a label "END" or the end of the file. A field may be quoted (the
// quotes are removed, commas and blanks inside are kept); an unquoted field loses its leading
// and trailing blanks. A comma at the end of a line and the line break are one separator, and
// blank lines are skipped.
//
// Pairs 1 to 6 give the left label and value of lines 1 to 6, pairs 7 to 12 the right ones,
// pairs 13 to 18 the centre ones; pairs 19 to 25 are read and not used. A page file comes from
// the FMC master's share, so the reader is bounded: at most 64 KB and 25 labels, and a file
// outside the format is refused as a whole, with the reason.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fms {

inline constexpr int kPageFileMaxLabels = 25;
inline constexpr size_t kPageFileMaxBytes = 64 * 1024;

struct PageFile {
    std::string title;
    // label, value; values beginning with "CEN", "RSK" or "<LSK" are stored empty.
    std::vector<std::pair<std::string, std::string>> pairs;
};

// nullopt, with the reason in *error, for a file outside the format: larger than 64 KB, no
// title, a quote left open, a label without its value, or more than 25 labels ("END" counted).
std::optional<PageFile> ParsePageFile(std::string_view bytes, std::string* error = nullptr);

// The texts of lines 1..6 (index 0 unused) after the special forms of pairs 1 to 6: a label
// ending in "+" makes the line a dashed separator, the label "OTHER" stands in the centre, and
// the value "<OTHER" becomes "<", "OTHER" and ">" across the line.
struct PageLayout {
    std::string title;
    std::array<std::string, 7> leftLabel, leftValue, centreLabel, centreValue, rightLabel,
        rightValue;
};
PageLayout LayoutOfPageFile(const PageFile& file);

}  // namespace fms
