/*
 * Turns the bytes of a page file into a title and label/value pairs, and those into the texts of
 * six CDU lines. ParsePageFile pulls fields one at a time from a FieldReader, which keeps its
 * position between calls and steps over the separator behind each field. LayoutOfPageFile places
 * the pairs by their position alone, then lets the special forms overwrite what the plain columns
 * put on a line.
 */
#include "fms/CduPageFile.h"

namespace fms {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The fields of a page file, one at a time: a file is read only as far as its END.
class FieldReader {
  public:
    explicit FieldReader(std::string_view s) : s_(s) { SkipBlankLines(); }

    // False at the end of the text, or (with the reason) at a quote left open.
    bool Next(std::string& field, std::string& error) {
        // The error stays untouched here, so a caller tells the plain end of the text from an open
        // quote by whether it is empty.
        if (i_ >= s_.size()) return false;
        SkipBlanks();
        field.clear();
        if (i_ < s_.size() && s_[i_] == '"') {
            // The search runs across line breaks, and a doubled quote is no escape: "a""b" gives
            // the field a.
            const size_t close = s_.find('"', i_ + 1);
            if (close == std::string_view::npos) {
                error = "a quote is not closed";
                i_ = s_.size();
                return false;
            }
            field.assign(s_.substr(i_ + 1, close - i_ - 1));
            i_ = close + 1;
            // Whatever follows the closing quote up to the separator is not part of the field.
            while (i_ < s_.size() && s_[i_] != ',' && !IsLineEnd(s_[i_])) ++i_;
        } else {
            const size_t start = i_;
            while (i_ < s_.size() && s_[i_] != ',' && !IsLineEnd(s_[i_])) ++i_;
            size_t end = i_;
            while (end > start && IsBlank(s_[end - 1])) --end;
            field.assign(s_.substr(start, end - start));
        }
        // Only one comma is consumed, so A,,B gives an empty field between A and B.
        if (i_ < s_.size() && s_[i_] == ',') {
            ++i_;
            SkipBlanks();
            // A comma that ends its line: the comma and the line break are one separator.
            if (i_ < s_.size() && IsLineEnd(s_[i_])) {
                SkipLineEnd();
                SkipBlankLines();
            }
        } else if (i_ < s_.size()) {
            SkipLineEnd();
            SkipBlankLines();
        }
        return true;
    }

  private:
    void SkipBlanks() {
        while (i_ < s_.size() && IsBlank(s_[i_])) ++i_;
    }
    // Takes CR LF as one break, and also a lone CR or LF.
    void SkipLineEnd() {
        if (i_ < s_.size() && s_[i_] == '\r') ++i_;
        if (i_ < s_.size() && s_[i_] == '\n') ++i_;
    }
    void SkipBlankLines() {
        for (;;) {
            // Looks ahead with j, so that i_ moves only once the line has proved blank.
            size_t j = i_;
            while (j < s_.size() && IsBlank(s_[j])) ++j;
            if (j >= s_.size() || !IsLineEnd(s_[j])) return;
            i_ = j;
            SkipLineEnd();
        }
    }

    std::string_view s_;
    size_t i_ = 0;
};

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::optional<PageFile> ParsePageFile(std::string_view bytes, std::string* error) {
    std::string why;
    auto refuse = [&](std::string reason) -> std::optional<PageFile> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    if (bytes.size() > kPageFileMaxBytes) return refuse("the file is larger than 64 KB");
    FieldReader fields(bytes);
    PageFile file;
    if (!fields.Next(file.title, why)) return refuse(why.empty() ? "the file holds no title" : why);
    std::string label, value;
    // k counts labels from 1, END included: 24 pairs and END pass, while 25 pairs pass only if no
    // further label follows, not even END.
    for (int k = 1; fields.Next(label, why); ++k) {
        if (k > kPageFileMaxLabels) return refuse("more than 25 labels");
        // Trimmed because a quoted label keeps its blanks. Returning here leaves the text after
        // END unparsed, whatever its form.
        if (Trim(label) == "END") return file;
        if (!fields.Next(value, why))
            return refuse(why.empty() ? "label " + std::to_string(k) + " has no value" : why);
        // The pair is still stored with its value emptied, since dropping it would shift each
        // later pair to another line.
        if (StartsWith(value, "CEN") || StartsWith(value, "RSK") || StartsWith(value, "<LSK"))
            value.clear();
        file.pairs.emplace_back(label, value);
    }
    // The loop also ends when a label has an open quote; only the reason distinguishes that from a
    // file ending without END.
    if (!why.empty()) return refuse(why);
    return file;
}

PageLayout LayoutOfPageFile(const PageFile& file) {
    PageLayout l;
    l.title = file.title;
    // Pair numbers start at 1; null for a missing pair leaves the texts of a short file empty.
    auto pair = [&](size_t k) -> const std::pair<std::string, std::string>* {
        return k >= 1 && k <= file.pairs.size() ? &file.pairs[k - 1] : nullptr;
    };
    for (size_t n = 1; n <= 6; ++n) {
        if (const auto* p = pair(n)) l.leftLabel[n] = p->first, l.leftValue[n] = p->second;
        if (const auto* p = pair(n + 6)) l.rightLabel[n] = p->first, l.rightValue[n] = p->second;
        if (const auto* p = pair(n + 12)) l.centreLabel[n] = p->first, l.centreValue[n] = p->second;
        // The special forms come after the three columns are filled, as they replace centre and
        // right texts too.
        const auto* p = pair(n);
        if (!p) continue;
        const std::string& label = p->first;
        if (!label.empty() && label.back() == '+') {
            l.leftLabel[n] = l.centreLabel[n] = std::string(13, '-');
            l.rightLabel[n] = std::string(12, '-');
        } else if (label == "OTHER") {
            l.leftLabel[n].clear();
            l.centreLabel[n] = "OTHER";
            l.rightLabel[n].clear();
        }
        // Tested apart from the label, so one line can have both a dashed label row and this value
        // form.
        if (p->second == "<OTHER") {
            l.leftValue[n] = "<";
            l.centreValue[n] = "OTHER";
            l.rightValue[n] = ">";
        }
    }
    return l;
}

}  // namespace fms
