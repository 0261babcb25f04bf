#include "fms/CduPageFile.h"

namespace fms {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Splits the text into its fields; false with the reason when a quote is left open.
bool SplitFields(std::string_view s, std::vector<std::string>& fields, std::string& error) {
    size_t i = 0;
    const size_t n = s.size();
    auto skipBlanks = [&] {
        while (i < n && IsBlank(s[i])) ++i;
    };
    auto skipLineEnd = [&] {
        if (i < n && s[i] == '\r') ++i;
        if (i < n && s[i] == '\n') ++i;
    };
    // At the start of a line: blank lines are skipped.
    auto skipBlankLines = [&] {
        for (;;) {
            size_t j = i;
            while (j < n && IsBlank(s[j])) ++j;
            if (j < n && IsLineEnd(s[j])) {
                i = j;
                skipLineEnd();
                continue;
            }
            return;
        }
    };
    skipBlankLines();
    while (i < n) {
        skipBlanks();
        std::string field;
        if (i < n && s[i] == '"') {
            const size_t close = s.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = "a quote is not closed";
                return false;
            }
            field.assign(s.substr(i + 1, close - i - 1));
            i = close + 1;
            // Whatever follows the closing quote up to the separator is not part of the field.
            while (i < n && s[i] != ',' && !IsLineEnd(s[i])) ++i;
        } else {
            const size_t start = i;
            while (i < n && s[i] != ',' && !IsLineEnd(s[i])) ++i;
            size_t end = i;
            while (end > start && IsBlank(s[end - 1])) --end;
            field.assign(s.substr(start, end - start));
        }
        fields.push_back(std::move(field));
        if (i >= n) break;
        if (s[i] == ',') {
            ++i;
            skipBlanks();
            // A comma that ends its line: the comma and the line break are one separator.
            if (i < n && IsLineEnd(s[i])) {
                skipLineEnd();
                skipBlankLines();
            }
        } else {
            skipLineEnd();
            skipBlankLines();
        }
    }
    return true;
}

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
    std::vector<std::string> fields;
    if (!SplitFields(bytes, fields, why)) return refuse(why);
    if (fields.empty()) return refuse("the file holds no title");
    PageFile file;
    file.title = fields[0];
    size_t next = 1;
    for (int k = 1; next < fields.size(); ++k) {
        const std::string& label = fields[next++];
        if (k > kPageFileMaxLabels) return refuse("more than 25 labels");
        if (Trim(label) == "END") break;
        if (next >= fields.size()) return refuse("label " + std::to_string(k) + " has no value");
        std::string value = fields[next++];
        if (StartsWith(value, "CEN") || StartsWith(value, "RSK") || StartsWith(value, "<LSK"))
            value.clear();
        file.pairs.emplace_back(label, std::move(value));
    }
    return file;
}

PageLayout LayoutOfPageFile(const PageFile& file) {
    PageLayout l;
    l.title = file.title;
    auto pair = [&](size_t k) -> const std::pair<std::string, std::string>* {
        return k >= 1 && k <= file.pairs.size() ? &file.pairs[k - 1] : nullptr;
    };
    for (size_t n = 1; n <= 6; ++n) {
        if (const auto* p = pair(n)) l.leftLabel[n] = p->first, l.leftValue[n] = p->second;
        if (const auto* p = pair(n + 6)) l.rightLabel[n] = p->first, l.rightValue[n] = p->second;
        if (const auto* p = pair(n + 12)) l.centreLabel[n] = p->first, l.centreValue[n] = p->second;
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
        if (p->second == "<OTHER") {
            l.leftValue[n] = "<";
            l.centreValue[n] = "OTHER";
            l.rightValue[n] = ">";
        }
    }
    return l;
}

}  // namespace fms
