/*
 * Turns the editor's state into the text of its state file and back. Reading cuts the bytes into
 * lines, takes the value field of each by its position and keeps the default where a value does
 * not convert. Writing builds the whole text first, puts it in a temporary file and renames that
 * over the old one. TextItem and ValueField belong together: what one quotes, the other must
 * unquote.
 */
#include "editor/EditorStateFile.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/vb/Strings.h"

namespace fs = std::filesystem;

namespace editor {

namespace {

constexpr const char* kKeys[] = {"Cockpit",   "Type",    "Gauge", "Transparent", "Tab",
                                 "CaptionId", "ScaleId", "TicId", "AnnularId",   "NeedleId",
                                 "BugId",     "IconId",  "HubId", "FontId"};

// Accepts CR LF, a lone CR or a lone LF as a line end. An empty line stays in the list, since the
// reader finds values by line number.
std::vector<std::string_view> Lines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.push_back(bytes.substr(pos));
            break;
        }
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + 1;
        if (bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
    }
    return lines;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A whole number that fits an Integer, or nothing.
std::optional<int16_t> WholeNumber(std::string_view text) {
    std::string_view t = TrimBlanks(text);
    if (t.empty()) return std::nullopt;
    std::optional<double> v = vb::TryCDbl(t);
    // The bounds let in numbers that round to an Integer, and the catch below takes the edge that
    // does not: 32767.5 rounds to 32768 and gives nothing.
    if (!v || !std::isfinite(*v) || *v < -32768.5 || *v > 32767.5) return std::nullopt;
    try {
        return vb::CInt(*v);
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

// A text value as the reader will take it back: quoted when it holds a comma or would lose
// blanks or tabs at its ends (the reader trims both).
std::string TextItem(const std::string& v) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    bool needsQuotes = v.find(',') != std::string::npos ||
                       (!v.empty() && (blank(v.front()) || v.front() == '"' || blank(v.back())));
    // Quotes have no escape in this format, so a value that holds one is written bare.
    if (needsQuotes && v.find('"') == std::string::npos) return "\"" + v + "\"";
    return v;
}

}  // namespace

// "panel1 - Main panel" gives "panel1"; an entry without a blank is the panel name itself.
std::string EditorState::PanelName() const {
    std::string t = vb::Trim(Type);
    size_t blank = t.find(' ');
    return blank == std::string::npos ? t : t.substr(0, blank);
}

// "Gauge, abc ,x" gives "abc", and "Gauge,\"a, b\"" gives "a, b" with its comma. A missing closing
// quote takes the rest of the line, and a line without a comma gives an empty text.
std::string ValueField(std::string_view line) {
    size_t comma = line.find(',');
    if (comma == std::string_view::npos) return {};
    std::string_view rest = line.substr(comma + 1);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == '"') {
        rest.remove_prefix(1);
        size_t close = rest.find('"');
        return std::string(close == std::string_view::npos ? rest : rest.substr(0, close));
    }
    size_t next = rest.find(',');
    if (next != std::string_view::npos) rest = rest.substr(0, next);
    return std::string(TrimBlanks(rest));
}

EditorState ParseEditorState(std::string_view bytes) {
    EditorState s;
    std::vector<std::string_view> lines = Lines(bytes);
    auto field = [&](size_t i) { return i < lines.size() ? ValueField(lines[i]) : std::string(); };
    s.Cockpit = field(0);
    s.Type = field(1);
    s.Gauge = vb::Trim(field(2));
    if (auto t = WholeNumber(field(3))) s.Transparent = *t == 1 ? 1 : 0;
    // A tab outside 0 to 11 leaves the default 0, so the state does not carry an index the
    // property window lacks.
    if (auto t = WholeNumber(field(4)); t && *t >= 0 && *t < kPropertyTabs) s.Tab = *t;
    for (int k = 0; k < kKinds; ++k)
        if (auto id = WholeNumber(field(5 + static_cast<size_t>(k)))) s.Ids[k] = *id;
    return s;
}

EditorState ReadEditorState(const std::string& nativePath) {
    try {
        return ParseEditorState(vb::ReadAllBytes(nativePath));
    } catch (const vb::Error&) {
        return EditorState();
    }
}

std::string FormatEditorState(const EditorState& state) {
    std::string out;
    auto line = [&out](const char* key, const std::string& value) {
        out += key;
        out += ',';
        out += value;
        out += "\r\n";
    };
    line(kKeys[0], TextItem(state.Cockpit));
    line(kKeys[1], TextItem(state.Type));
    line(kKeys[2], TextItem(state.Gauge));
    line(kKeys[3], vb::PrintItem(vb::Variant(state.Transparent)));
    line(kKeys[4], vb::PrintItem(vb::Variant(state.Tab)));
    for (int k = 0; k < kKinds; ++k) line(kKeys[5 + k], vb::CStr(state.Ids[k]));
    return out;
}

bool WriteEditorState(const std::string& nativePath, const EditorState& state) {
    static std::atomic<unsigned> counter{0};
    std::string text = FormatEditorState(state);
    // The temporary file stands in the same folder, so the rename stays within one file system.
    // The process ID and the counter keep two writers from sharing a name.
    std::string temp = nativePath + ".tmp" + std::to_string(::getpid()) + "_" +
                       std::to_string(counter.fetch_add(1));
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The call stands before "&& ok" here and in the next line, so the file is flushed and closed
    // even after a short write.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) {
        fs::rename(temp, nativePath, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(temp, ec);
    return ok;
}

}  // namespace editor
