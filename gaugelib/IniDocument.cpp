/*
 * Splits the text of an INI file into lines grouped by section, changes single keys among them and
 * writes the whole back. The constructor hands each line to AddLine, which opens a section through
 * StartSection or adds to the last one; Put edits that structure, and Store saves what Text joins
 * together. Two lookups tie it up, both under lower-cased names: byName_ gives a section's index
 * in sections_, and a section's keys give a line index within it. Index 0 is the section's header
 * line, and lines that mean nothing are kept so that they are written back.
 */
#include "gaugelib/IniDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/win32/Cp1252.h"

namespace {

enum class Kind { Other, Section, Key };

// Holds copies, not views into the line, so a caller may move the line's text away and still use
// the name and value.
struct Parsed {
    Kind kind = Kind::Other;
    std::string name;
    std::string value;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A carriage return is dropped only at the end. The result is a view into the characters of s and
// must not outlive them.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// One line as the private-profile reader sees it: "[name]" opens a section, "name=value" is a
// key (a line starting with ";" is a comment), anything else is kept but means nothing.
Parsed Parse(std::string_view text) {
    Parsed p;
    std::string_view t = Trim(text);
    if (!t.empty() && t.front() == '[') {
        t.remove_prefix(1);
        p.kind = Kind::Section;
        // Without a closing bracket find gives npos and the rest of the line is the name, so
        // "[abc" opens abc just as "[abc]" does.
        p.name = std::string(Trim(t.substr(0, t.find(']'))));
    } else if (!t.empty() && t.front() != ';') {
        auto eq = t.find('=');
        // The first "=" splits the line: "a=b=c" is the key a with the value "b=c". A line such as
        // "=5" has no name and stays Other.
        if (eq != std::string_view::npos && !Trim(t.substr(0, eq)).empty()) {
            p.kind = Kind::Key;
            p.name = std::string(Trim(t.substr(0, eq)));
            p.value = std::string(Trim(t.substr(eq + 1)));
        }
    }
    return p;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool HasLineBreak(std::string_view s) {
    // The length of 3 is spelled out because the set holds a zero byte, at which a plain C string
    // would end; a zero byte is thus refused like a line break.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool ValidSectionName(std::string_view s) {
    // Parse ends a name at the first "]", so "a]b" would be written as "[a]b]" and read back as a.
    return !HasLineBreak(s) && s.find(']') == s.npos;
}

bool ValidKeyName(std::string_view s) {
    std::string_view t = Trim(s);
    // Each refused form would read back as something else: "[" opens a section, ";" starts a
    // comment, and a "=" in the name moves the split between name and value.
    return !t.empty() && !HasLineBreak(s) && s.find('=') == s.npos && t.front() != '[' &&
           t.front() != ';';
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // A write may take only part of the data, so the loop goes on from done. An interrupted
        // call is tried again; a result of 0 counts as failure, which keeps the loop from
        // spinning.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

IniDocument::IniDocument(std::string_view content) {
    std::size_t start = 0;
    while (start < content.size()) {
        auto nl = content.find('\n', start);
        std::size_t stop = nl == std::string_view::npos ? content.size() : nl;
        std::size_t len = stop - start;
        if (len > 0 && content[start + len - 1] == '\r') --len;
        AddLine(std::string(content.substr(start, len)), start == 0, content);
        // A last line without a line end still counts, and a line end at the very end adds no
        // empty line: "a\r\nb" and "a\r\nb\r\n" both give two lines.
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

void IniDocument::AddLine(std::string text, bool first, std::string_view content) {
    Parsed p = Parse(text);
    // A byte-order mark left by an editor: the first line means what it says without it, and
    // is written back with it.
    if (first && p.kind == Kind::Other && content.substr(0, 3) == kByteOrderMark)
        p = Parse(std::string_view(text).substr(text.size() >= 3 ? 3 : text.size()));
    if (p.kind == Kind::Section) {
        std::string folded = win32::Cp1252::ToLower(p.name);
        StartSection(Line{std::move(text), false, std::move(p.name), {}}, std::move(folded));
        return;
    }
    // Pairs above the first section belong to no section and are never found.
    if (sections_.empty()) {
        preamble_.push_back(Line{std::move(text), false, {}, {}});
        return;
    }
    Section& s = sections_.back();
    bool isKey = p.kind == Kind::Key;
    // The size before the push is the index the new line will get. A repeated key leaves the first
    // entry in place, so the first one is found and later ones are only kept as text.
    if (isKey) s.keys.emplace(win32::Cp1252::ToLower(p.name), s.lines.size());
    s.lines.push_back(Line{std::move(text), isKey, std::move(p.name), std::move(p.value)});
}

void IniDocument::StartSection(Line header, std::string folded) {
    // A section whose name is already there gets its own entry in sections_, but the name goes on
    // leading to the first. Lines that follow still join the new one, since AddLine adds to the
    // last section.
    byName_.emplace(folded, sections_.size());
    Section s;
    s.folded = std::move(folded);
    s.lines.push_back(std::move(header));
    sections_.push_back(std::move(s));
}

bool IniDocument::Load(const std::string& nativePath, IniDocument& into) {
    into = IniDocument();
    struct stat st;
    // A missing file, or a path through something that is not a folder, succeeds with the empty
    // document set above; other errors fail.
    if (::stat(nativePath.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    if (!S_ISREG(st.st_mode)) return false;
    std::FILE* f = std::fopen(nativePath.c_str(), "rb");
    if (!f) return false;
    std::string content;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) content.append(buf, n);
    // fread gives 0 both at the end and on an error, and only ferror tells them apart. After an
    // error the part already read is dropped and the document stays empty.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (ok) into = IniDocument(content);
    return ok;
}

bool IniDocument::Put(std::string_view section, std::string_view key, std::string_view value) {
    if (!ValidSectionName(section) || !ValidKeyName(key) || HasLineBreak(value)) return false;
    std::string keyName(Trim(key));
    std::string keyFolded = win32::Cp1252::ToLower(keyName);
    auto found = byName_.find(win32::Cp1252::ToLower(Trim(section)));
    if (found == byName_.end()) {
        std::string name(Trim(section));
        std::string folded = win32::Cp1252::ToLower(name);
        StartSection(Line{"[" + name + "]", false, name, {}}, std::move(folded));
        Section& s = sections_.back();
        s.keys.emplace(std::move(keyFolded), s.lines.size());
        // The value is taken by parsing the new line, so it is held as a later read would give it:
        // " 5 " stays in the text but is stored as "5".
        Parsed p = Parse(keyName + "=" + std::string(value));
        s.lines.push_back(Line{keyName + "=" + std::string(value), true, keyName, p.value});
        return true;
    }
    Section& s = sections_[found->second];
    auto existing = s.keys.find(keyFolded);
    if (existing != s.keys.end()) {
        Line& line = s.lines[existing->second];
        // The key keeps its spelling; only what follows "=" changes.
        std::string text = line.name + "=" + std::string(value);
        // The whole line is compared, so "Key = 1" set to 1 is still rewritten as "Key=1".
        if (text == line.text) return true;
        line.value = Parse(text).value;
        line.text = std::move(text);
        return true;
    }
    // After the section's last line that is not blank. Only blank lines are passed over, so no
    // key moves.
    std::size_t at = s.lines.size();
    while (at > 1 && Trim(s.lines[at - 1].text).empty()) --at;
    std::string text = keyName + "=" + std::string(value);
    std::string stored = Parse(text).value;
    // With the lines "[A]", "x=1" and two blank ones, at falls from 4 to 2 and the key lands
    // before the blanks. It stops at 1 at the lowest, so the header stays first.
    s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(at),
                   Line{std::move(text), true, keyName, std::move(stored)});
    s.keys.emplace(std::move(keyFolded), at);
    return true;
}

std::string IniDocument::Text() const {
    std::size_t size = 0;
    for (const Line& l : preamble_) size += l.text.size() + 2;
    for (const Section& s : sections_)
        for (const Line& l : s.lines) size += l.text.size() + 2;
    std::string out;
    out.reserve(size);
    auto add = [&out](const Line& l) {
        out += l.text;
        out += "\r\n";
    };
    for (const Line& l : preamble_) add(l);
    for (const Section& s : sections_)
        for (const Line& l : s.lines) add(l);
    return out;
}

std::vector<std::string> IniDocument::SectionBody(std::string_view section) const {
    std::vector<std::string> body;
    auto found = byName_.find(win32::Cp1252::ToLower(Trim(section)));
    if (found == byName_.end()) return body;
    const Section& s = sections_[found->second];
    // Starts at 1 to pass over the header. A missing section and one without usable lines both
    // give an empty list.
    for (std::size_t i = 1; i < s.lines.size(); ++i) {
        const Line& l = s.lines[i];
        if (l.isKey) {
            body.push_back(l.name + "=" + l.value);
        } else {
            std::string_view t = Trim(l.text);
            if (!t.empty() && t.front() != ';') body.emplace_back(t);
        }
    }
    return body;
}

void IniDocument::AppendSection(std::string_view section, const std::vector<std::string>& body) {
    std::string name(Trim(section));
    std::string folded = win32::Cp1252::ToLower(name);
    // The name is not looked up first: if it exists already, lookups go on finding the earlier
    // section. The body's lines are stored unchecked, so they should be single lines of the kind
    // SectionBody returns.
    StartSection(Line{"[" + name + "]", false, name, {}}, std::move(folded));
    Section& s = sections_.back();
    for (const std::string& text : body) {
        Parsed p = Parse(text);
        bool isKey = p.kind == Kind::Key;
        if (isKey) s.keys.emplace(win32::Cp1252::ToLower(p.name), s.lines.size());
        s.lines.push_back(Line{text, isKey, std::move(p.name), std::move(p.value)});
    }
}

bool IniDocument::Store(const std::string& nativePath) const {
    if (nativePath.empty()) return false;
    std::string target = nativePath;
    struct stat st;
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return false;
    // Through a link, the file it names is the one replaced.
    struct stat lst;
    if (::lstat(target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char* real = ::realpath(target.c_str(), nullptr);
        if (!real) return false;
        target = real;
        std::free(real);
    }
    // A hidden scratch name beside the file, so that one left by a crash never shows in a
    // listing of the gauges.
    auto slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // For "/g/a.ini" this is "/g/.~a.ini.saving". It has to lie in the target's own folder,
    // because rename cannot move a file across file systems.
    std::string scratch = folder + ".~" + name + ".saving";
    ::unlink(scratch.c_str());
    // O_EXCL fails if the name exists, which is why a leftover is unlinked first.
    int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, Text());
    // The new file replaces the old one's inode, so the old permissions are carried over by hand;
    // a file that did not exist keeps what the umask leaves of 0666.
    if (exists) ::fchmod(fd, st.st_mode & 07777);
    // close stands first so that it runs even after a failed write, and its own error also stops
    // the rename.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(scratch.c_str(), target.c_str()) == 0) return true;
    ::unlink(scratch.c_str());
    return false;
}
