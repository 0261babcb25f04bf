/*
 * Keeps an ini file as a list of lines, each with its own line end, plus hash maps that give the
 * position of the first section and first key of each case-folded name. Reading splits the bytes
 * into lines, sorts each into header, pair or other, and files it under the latest section.
 * Lookups go through the maps, so an edit that moves lines or sections must bring the maps back in
 * step. Text joins the lines again, and saving hands that text to the file replacement.
 */
#include "platform/win32/ProfileDocument.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/win32/Cp1252.h"
#include "platform/win32/FileReplace.h"

namespace win32 {

namespace {

// Other covers comments, blank lines, and text with no "=" or with nothing before it.
enum class Kind { Other, Section, Key };

struct Parsed {
    Kind kind = Kind::Other;
    std::string name;
    std::string value;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    return ProfileDocument::Trim(s);
}

// The form used for map lookups. Names kept in a Line are trimmed already, so the indexing code
// only lowers their case and still arrives at the same key.
std::string Fold(std::string_view name) {
    return Cp1252::ToLower(Trim(name));
}

// Works on the trimmed line and cuts at the first "]" or "=": "[ Main ] x" is section "Main", and
// " a = b = c " is key "a" with value "b = c". A header without "]" takes the rest of the line as
// its name.
Parsed Parse(std::string_view text) {
    Parsed p;
    std::string_view t = Trim(text);
    if (!t.empty() && t.front() == '[') {
        t.remove_prefix(1);
        p.kind = Kind::Section;
        p.name = std::string(Trim(t.substr(0, t.find(']'))));
    } else if (!t.empty() && t.front() != ';') {
        auto eq = t.find('=');
        if (eq != std::string_view::npos && !Trim(t.substr(0, eq)).empty()) {
            p.kind = Kind::Key;
            p.name = std::string(Trim(t.substr(0, eq)));
            p.value = std::string(Trim(t.substr(eq + 1)));
        }
    }
    return p;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Names and values that would change the file's structure when written (a line break starts a
// new line, "]" ends a section name early, "=" splits a key) are refused rather than written.
bool HasLineBreak(std::string_view s) {
    // The length is given because the set holds a NUL, which would otherwise end the literal and
    // drop out of the search.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool ValidSectionName(std::string_view s) {
    return !HasLineBreak(s) && s.find(']') == s.npos;
}

// The emptiness test must come first, since front() on an empty view is undefined. "[" and ";" are
// refused at the start because the written line would read back as a header or a comment.
bool ValidKeyName(std::string_view s) {
    std::string_view t = Trim(s);
    return !t.empty() && !HasLineBreak(s) && s.find('=') == s.npos && t.front() != '[' &&
           t.front() != ';';
}

}  // namespace

ProfileDocument::ProfileDocument(std::string_view content) {
    // The first LF decides for the whole document; without one the CR LF default stays.
    if (auto nl = content.find('\n'); nl != std::string_view::npos)
        lineEnd_ = nl > 0 && content[nl - 1] == '\r' ? "\r\n" : "\n";
    std::size_t start = 0;
    while (start < content.size()) {
        auto nl = content.find('\n', start);
        std::size_t stop = nl == std::string_view::npos ? content.size() : nl;
        std::size_t len = stop - start;
        // A CR before the break goes to the line end, not the text: "a\r\nb" gives "a" with end
        // "\r\n", then "b" with an empty end. Text that ends in LF leaves no extra empty line,
        // because start then equals the size.
        if (len > 0 && content[start + len - 1] == '\r') --len;
        std::string end(content.substr(start + len, stop - start - len));
        if (nl != std::string_view::npos) end += '\n';
        AddLine(std::string(content.substr(start, len)), std::move(end));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

void ProfileDocument::AddLine(std::string text, std::string end) {
    Parsed p = Parse(text);
    // A byte-order mark left by an editor: the first line means what it says without it, and
    // is written back with it.
    if (preamble_.empty() && sections_.empty() && p.kind == Kind::Other &&
        std::string_view(text).substr(0, 3) == kByteOrderMark)
        p = Parse(std::string_view(text).substr(3));
    if (p.kind == Kind::Section) {
        StartSection(Line{std::move(text), std::move(end), false, std::move(p.name), {}});
        return;
    }
    // Pairs above the first section belong to no section and are never found.
    if (sections_.empty()) {
        preamble_.push_back(Line{std::move(text), std::move(end), false, {}, {}});
        return;
    }
    Section& s = sections_.back();
    bool isKey = p.kind == Kind::Key;
    if (isKey) s.keys.emplace(Cp1252::ToLower(p.name), s.lines.size());
    s.lines.push_back(
        Line{std::move(text), std::move(end), isKey, std::move(p.name), std::move(p.value)});
}

// The name is indexed before the header is moved away. A later section of the same name is stored
// and written back, but lookups do not reach it. The push may move the sections, so references to
// them taken earlier are no longer valid.
void ProfileDocument::StartSection(Line header) {
    byName_.emplace(Cp1252::ToLower(header.name), sections_.size());
    Section s;
    s.lines.push_back(std::move(header));
    sections_.push_back(std::move(s));
}

// Like the tail of AddLine, but for a chosen section and with an empty end, which Text replaces
// with the document's own.
void ProfileDocument::AddToSection(Section& s, std::string text) {
    Parsed p = Parse(text);
    bool isKey = p.kind == Kind::Key;
    if (isKey) s.keys.emplace(Cp1252::ToLower(p.name), s.lines.size());
    s.lines.push_back(Line{std::move(text), {}, isKey, std::move(p.name), std::move(p.value)});
}

void ProfileDocument::IndexKeys(Section& s) {
    s.keys.clear();
    for (std::size_t i = 1; i < s.lines.size(); ++i)
        if (s.lines[i].isKey) s.keys.emplace(Cp1252::ToLower(s.lines[i].name), i);
}

void ProfileDocument::IndexSections() {
    byName_.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i)
        byName_.emplace(Cp1252::ToLower(sections_[i].lines.front().name), i);
}

// The pointer refers into sections_ and holds only until a section is added or removed.
const ProfileDocument::Section* ProfileDocument::Find(std::string_view section) const {
    auto found = byName_.find(Fold(section));
    return found == byName_.end() ? nullptr : &sections_[found->second];
}

std::optional<ProfileDocument> ProfileDocument::Read(const std::string& nativePath) {
    struct stat st;
    if (::stat(nativePath.c_str(), &st) != 0) {
        // ENOTDIR means that a part of the path is not a folder, so the file cannot exist either.
        // Other errors stay distinct from an empty file, so a caller can avoid writing over
        // content it could not read.
        if (errno == ENOENT || errno == ENOTDIR) return ProfileDocument();
        return std::nullopt;
    }
    // Checked before opening, since opening a pipe for reading could block.
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    std::FILE* f = std::fopen(nativePath.c_str(), "rb");
    if (!f) {
        // Gone since it was looked at: absent, as it would have been a moment later.
        if (errno == ENOENT || errno == ENOTDIR) return ProfileDocument();
        return std::nullopt;
    }
    std::string content;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) content.append(buf, n);
    // fread returns 0 both at the end and on an error, so the stream is asked which it was, before
    // it is closed. A partial read is never passed on as the file.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) return std::nullopt;
    return ProfileDocument(content);
}

// A key with nothing after "=" gives a pointer to an empty string, not nullptr. The pointer refers
// into the document, so copy the value before the next edit.
const std::string* ProfileDocument::Value(std::string_view section, std::string_view key) const {
    const Section* s = Find(section);
    if (!s) return nullptr;
    auto found = s->keys.find(Fold(key));
    return found == s->keys.end() ? nullptr : &s->lines[found->second].value;
}

bool ProfileDocument::HasSection(std::string_view section) const {
    return Find(section) != nullptr;
}

std::vector<std::string> ProfileDocument::SectionNames() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const std::string& name = sections_[i].lines.front().name;
        // Keeps a section only if it is the one the map points to: for [A], [b], [a] the map holds
        // a at 0 and b at 1, so the third is left out. at() finds each name because every stored
        // section was indexed.
        if (byName_.at(Cp1252::ToLower(name)) == i) names.push_back(name);
    }
    return names;
}

std::vector<std::string> ProfileDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    const Section* s = Find(section);
    if (!s) return names;
    for (std::size_t i = 1; i < s->lines.size(); ++i) {
        const Line& l = s->lines[i];
        if (l.isKey && s->keys.at(Cp1252::ToLower(l.name)) == i) names.push_back(l.name);
    }
    return names;
}

// Unlike KeyNames, this keeps duplicate keys. Pairs are rebuilt from their trimmed parts, so " a =
// 1" comes out as "a=1".
std::vector<std::string> ProfileDocument::SectionBody(std::string_view section) const {
    std::vector<std::string> body;
    const Section* s = Find(section);
    if (!s) return body;
    for (std::size_t i = 1; i < s->lines.size(); ++i) {
        const Line& l = s->lines[i];
        if (l.isKey) {
            body.push_back(l.name + "=" + l.value);
        } else {
            std::string_view t = Trim(l.text);
            if (!t.empty() && t.front() != ';') body.emplace_back(t);
        }
    }
    return body;
}

ProfileDocument::Edit ProfileDocument::Put(std::string_view section, std::string_view key,
                                           std::string_view value) {
    // Everything is checked before the first change, so a refusal leaves the document as it was.
    if (!ValidSectionName(section) || !ValidKeyName(key) || HasLineBreak(value))
        return Edit::Refused;
    std::string keyName(Trim(key));
    std::string keyFolded = Cp1252::ToLower(keyName);
    auto found = byName_.find(Fold(section));
    if (found == byName_.end()) {
        std::string name(Trim(section));
        StartSection(Line{"[" + name + "]", {}, false, name, {}});
        Section& s = sections_.back();
        s.keys.emplace(std::move(keyFolded), s.lines.size());
        s.lines.push_back(Line{keyName + "=" + std::string(value), {}, true, keyName,
                               std::string(Trim(value))});
        return Edit::Changed;
    }
    Section& s = sections_[found->second];
    auto existing = s.keys.find(keyFolded);
    if (existing != s.keys.end()) {
        Line& line = s.lines[existing->second];
        // The key keeps its spelling; only what follows "=" changes.
        std::string text = line.name + "=" + std::string(value);
        // Compares the whole line, not the value: putting "1" over "a = 1" builds "a=1" and counts
        // as a change, while a second identical put does not.
        if (text == line.text) return Edit::Unchanged;
        line.value = std::string(Trim(value));
        line.text = std::move(text);
        return Edit::Changed;
    }
    // After the section's last line that is not blank. Only blank lines are passed over, so no
    // key moves.
    std::size_t at = s.lines.size();
    while (at > 1 && Trim(s.lines[at - 1].text).empty()) --at;
    s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(at),
                   Line{keyName + "=" + std::string(value), {}, true, keyName,
                        std::string(Trim(value))});
    s.keys.emplace(std::move(keyFolded), at);
    return Edit::Changed;
}

ProfileDocument::Edit ProfileDocument::DeleteKey(std::string_view section, std::string_view key) {
    if (!ValidSectionName(section) || !ValidKeyName(key)) return Edit::Refused;
    auto found = byName_.find(Fold(section));
    if (found == byName_.end()) return Edit::Unchanged;
    Section& s = sections_[found->second];
    auto existing = s.keys.find(Fold(key));
    if (existing == s.keys.end()) return Edit::Unchanged;
    // The erase moves each later line up by one, so their stored positions are wrong until the
    // index is rebuilt.
    s.lines.erase(s.lines.begin() + static_cast<std::ptrdiff_t>(existing->second));
    // A later line of the same name is the key from now on.
    IndexKeys(s);
    return Edit::Changed;
}

ProfileDocument::Edit ProfileDocument::PutSection(std::string_view section,
                                                  const std::vector<std::string>& lines) {
    // The name and all lines are checked before the old body is dropped, so one bad line cannot
    // leave the section half replaced.
    if (!ValidSectionName(section)) return Edit::Refused;
    // Each line is one line of the section: none may open another section.
    for (const std::string& line : lines) {
        std::string_view t = Trim(line);
        if (HasLineBreak(line) || (!t.empty() && t.front() == '[')) return Edit::Refused;
    }
    auto found = byName_.find(Fold(section));
    Section* s;
    if (found == byName_.end()) {
        std::string name(Trim(section));
        StartSection(Line{"[" + name + "]", {}, false, name, {}});
        s = &sections_.back();
    } else {
        s = &sections_[found->second];
        // Keeps the header alone; old comments and blank lines go with the keys. The map is
        // cleared because its positions point at lines that no longer exist.
        s->lines.resize(1);
        s->keys.clear();
    }
    for (const std::string& line : lines) AddToSection(*s, line);
    return Edit::Changed;
}

ProfileDocument::Edit ProfileDocument::DeleteSection(std::string_view section) {
    if (!ValidSectionName(section)) return Edit::Refused;
    auto found = byName_.find(Fold(section));
    if (found == byName_.end()) return Edit::Unchanged;
    // Sections behind this one move down by one, which makes their entries in byName_ stale. The
    // key maps inside each section count from its own header and stay right.
    sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(found->second));
    // A later section of the same name is the section from now on.
    IndexSections();
    return Edit::Changed;
}

std::string ProfileDocument::Text() const {
    // Two bytes per line are enough for CR LF, and also for a lone CR with the LF added after it,
    // so the output does not have to grow.
    std::size_t size = 0;
    for (const Line& l : preamble_) size += l.text.size() + 2;
    for (const Section& s : sections_)
        for (const Line& l : s.lines) size += l.text.size() + 2;
    std::string out;
    out.reserve(size);
    // A file's last line may end in a CR alone, kept as read; a line written after it would
    // be read as part of it (lines break at LF), so the CR takes an LF first.
    bool crAlone = false;
    auto add = [&](const Line& l) {
        if (crAlone) out += '\n';
        out += l.text;
        // An empty end marks an added line or a last line read without one. The second kind gains
        // a line end here, even if nothing was edited.
        const std::string& end = l.end.empty() ? lineEnd_ : l.end;
        out += end;
        crAlone = end == "\r";
    };
    for (const Line& l : preamble_) add(l);
    for (const Section& s : sections_)
        for (const Line& l : s.lines) add(l);
    return out;
}

std::string_view ProfileDocument::Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool ProfileDocument::Save(const std::string& nativePath) const {
    return Replace(nativePath);
}

bool ProfileDocument::Replace(const std::string& nativePath) const {
    // ReplaceFileContent reports success as 0, which becomes true here.
    return ReplaceFileContent(nativePath, Text()) == 0;
}

}  // namespace win32
