// The private-profile engine: a file's text parsed, read, edited and written, in memory and
// through the functions on a real file. What must hold: a file read and written unchanged keeps
// its lines and their line ends; what is written reads back the same; an edit disturbs no other key; an unchanged
// write leaves the file's bytes as they were; the read functions respect the caller's buffer.
//
// Input: one byte of operation, then the edit's section, key and value separated by \x01, then
// the file's text.

#include <map>
#include <optional>

#include "fuzz/FuzzSupport.h"
#include "platform/win32/Cp1252.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ProfileDocument.h"

namespace {

using win32::ProfileDocument;

// The text the document keeps: every line with the line end it was read with; a last line
// read without one gets the file's first line end (CR LF in a file that has none).
std::string Normalised(std::string_view content) {
    std::string out(content);
    if (content.empty() || content.back() == '\n' || content.back() == '\r') return out;
    const size_t nl = content.find('\n');
    if (nl == std::string_view::npos || (nl > 0 && content[nl - 1] == '\r'))
        out += "\r\n";
    else
        out += "\n";
    return out;
}

using Snapshot = std::map<std::pair<std::string, std::string>, std::string>;

// Every key the document finds, by folded section and key name.
Snapshot Keys(const ProfileDocument& d) {
    Snapshot s;
    for (const std::string& section : d.SectionNames())
        for (const std::string& key : d.KeyNames(section)) {
            const std::string* v = d.Value(section, key);
            FUZZ_CHECK(v != nullptr);
            s[{win32::Cp1252::ToLower(ProfileDocument::Trim(section)),
               win32::Cp1252::ToLower(ProfileDocument::Trim(key))}] = *v;
        }
    return s;
}

// Two documents that read alike: same sections, keys and values, same text.
void ExpectSame(const ProfileDocument& a, const ProfileDocument& b) {
    FUZZ_CHECK(a.Text() == b.Text());
    FUZZ_CHECK(a.SectionNames() == b.SectionNames());
    FUZZ_CHECK(Keys(a) == Keys(b));
}

std::pair<std::string, std::string> Folded(std::string_view section, std::string_view key) {
    return {win32::Cp1252::ToLower(ProfileDocument::Trim(section)),
            win32::Cp1252::ToLower(ProfileDocument::Trim(key))};
}

void CheckDocument(uint8_t op, const std::string& section, const std::string& key,
                   const std::string& value, const std::string& content) {
    ProfileDocument doc(content);
    FUZZ_CHECK(doc.Text() == Normalised(content));
    ExpectSame(ProfileDocument(doc.Text()), doc);

    const Snapshot before = Keys(doc);
    ProfileDocument edited = doc;
    ProfileDocument::Edit result = ProfileDocument::Edit::Unchanged;
    switch (op % 4) {
        case 0:
            result = edited.Put(section, key, value);
            break;
        case 1:
            result = edited.DeleteKey(section, key);
            break;
        case 2:
            result = edited.DeleteSection(section);
            break;
        case 3: {
            std::vector<std::string> lines;
            fuzz::Input in(value);
            while (!in.Empty() && lines.size() < 16) lines.push_back(in.Text('|'));
            result = edited.PutSection(section, lines);
            break;
        }
    }
    if (result != ProfileDocument::Edit::Changed) FUZZ_CHECK(edited.Text() == doc.Text());
    Snapshot after = Keys(edited);
    if (op % 4 == 0 && result != ProfileDocument::Edit::Refused) {
        // The key reads what was written; every other key is as it was.
        const std::string* v = edited.Value(section, key);
        FUZZ_CHECK(v != nullptr);
        FUZZ_CHECK(*v == ProfileDocument::Trim(value));
        Snapshot others = before;
        others.erase(Folded(section, key));
        after.erase(Folded(section, key));
        FUZZ_CHECK(after == others);
        // Writing it again changes nothing.
        FUZZ_CHECK(edited.Put(section, key, value) == ProfileDocument::Edit::Unchanged);
    }
    if (op % 4 == 1 && result == ProfileDocument::Edit::Changed) {
        // Only that key went; a later duplicate of it may now be the one found.
        Snapshot others = before;
        others.erase(Folded(section, key));
        after.erase(Folded(section, key));
        FUZZ_CHECK(after == others);
    }
    // What the edit left is read the same from its text.
    ExpectSame(ProfileDocument(edited.Text()), edited);
}

void CheckFile(uint8_t op, const std::string& section, const std::string& key,
               const std::string& value, const std::string& content) {
    const std::string path = fuzz::ScratchFolder() + "/profile.ini";
    fuzz::WriteFile(path, content);
    // The reader's cache knows a file by its stamps, which a rewrite within the same clock tick
    // and of the same size does not change.
    win32::FlushPrivateProfileCache();
    ProfileDocument doc(content);

    // Reads through the functions agree with the document, cut to the buffer.
    size_t buffer = 1 + (op >> 2) % 64;
    std::string got = win32::GetPrivateProfileString(section, key, "dflt", buffer, path);
    FUZZ_CHECK(got.size() <= buffer - 1);
    std::string names =
        win32::GetPrivateProfileString(std::nullopt, std::nullopt, "", buffer, path);
    FUZZ_CHECK(names.size() + 1 <= buffer);
    if (!names.empty()) FUZZ_CHECK(names.back() == '\0');
    std::string keys = win32::GetPrivateProfileString(section, std::nullopt, "", buffer, path);
    FUZZ_CHECK(keys.size() + 1 <= buffer);
    std::string body = win32::GetPrivateProfileSection(section, buffer, path);
    FUZZ_CHECK(body.size() + 1 <= buffer);
    FUZZ_CHECK(win32::GetPrivateProfileSectionNames(path) == doc.SectionNames());
    FUZZ_CHECK(win32::GetPrivateProfileKeys(section, path) == doc.KeyNames(section));

    // A write stores exactly the document's edit, and the same write again leaves the bytes.
    bool ok = win32::WritePrivateProfileString(section, key, value, path);
    ProfileDocument::Edit expected = doc.Put(section, key, value);
    FUZZ_CHECK(ok == (expected != ProfileDocument::Edit::Refused));
    std::string stored = fuzz::ReadFile(path);
    if (expected == ProfileDocument::Edit::Changed)
        FUZZ_CHECK(stored == doc.Text());
    else
        FUZZ_CHECK(stored == content);
    if (ok) {
        FUZZ_CHECK(win32::WritePrivateProfileString(section, key, value, path));
        FUZZ_CHECK(fuzz::ReadFile(path) == stored);
        std::string v = win32::GetPrivateProfileString(section, key, "", 65536, path);
        std::string_view t = ProfileDocument::Trim(value);
        if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front())
            t = t.substr(1, t.size() - 2);
        FUZZ_CHECK(v == t);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::Input in(data, size);
    uint8_t op = in.Byte();
    std::string section = in.Text();
    std::string key = in.Text();
    std::string value = in.Text();
    std::string content = in.Rest();
    CheckDocument(op, section, key, value, content);
    CheckFile(op, section, key, value, content);
    return 0;
}
