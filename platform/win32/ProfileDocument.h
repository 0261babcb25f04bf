#pragma once
// The text of a private-profile (ini) file held in memory, read and edited by the rules the
// private-profile functions apply to a file: "[name]" opens a section, "name=value" is a key (a
// line starting with ";" is a comment), anything else is kept but means nothing. Section and key
// names match without regard to case (trimmed), and the first of duplicate sections or keys is
// the one used. An existing key is rewritten in place keeping the spelling of its name, a new
// key goes after the last line of its section that is not blank, a new section goes to the end,
// and every other line (comments, blank lines, pairs above the first section, which belong to no
// section, unknown sections) is kept as it was. So edits made here and written once leave the
// same bytes as the same edits made one by one through the functions.
//
// Every line keeps the line end it was read with, so an edit changes the bytes of the lines it
// touches and no others; a line the document adds takes the file's first line end (a file
// written by another program on Linux stays LF), and a file that has none yet gets CR LF.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace win32 {

class ProfileDocument {
  public:
    // What an edit did: refused (a name or value that would change the file's structure, with
    // nothing changed), nothing to do, or a change to the text.
    enum class Edit { Refused, Unchanged, Changed };

    // An empty file.
    ProfileDocument() = default;
    // The file's bytes as read (line ends CR LF or LF, each kept; a leading byte-order mark is
    // read past and kept).
    explicit ProfileDocument(std::string_view content);

    // Reads the file at a native path: an absent file reads as empty, one that is there but
    // cannot be read (a folder, no permission) gives nullopt.
    static std::optional<ProfileDocument> Read(const std::string& nativePath);

    // A key's value, trimmed (quotes left as written); nullptr when the section or key is
    // missing.
    const std::string* Value(std::string_view section, std::string_view key) const;
    bool HasSection(std::string_view section) const;
    // The sections' names as written, the first of each name, in file order.
    std::vector<std::string> SectionNames() const;
    // The section's key names as written, the first of each name, in file order.
    std::vector<std::string> KeyNames(std::string_view section) const;
    // The section's lines as a section read gives them: "name=value" for a key, other lines
    // trimmed, blank lines and comments left out.
    std::vector<std::string> SectionBody(std::string_view section) const;

    // Refused for a section name holding "]" or a line break, a key name that is empty or
    // holds "=" or a line break (or starts with "[" or ";"), or a value holding a line break.
    Edit Put(std::string_view section, std::string_view key, std::string_view value);
    Edit DeleteKey(std::string_view section, std::string_view key);
    // Replaces the section's lines (its header kept) or appends the section when missing.
    // Refused for a bad section name or a line that holds a line break or opens a section.
    Edit PutSection(std::string_view section, const std::vector<std::string>& lines);
    // Removes the section (the first of that name) with all its lines.
    Edit DeleteSection(std::string_view section);

    // The whole text, each line ended as it was read; a line added here, and a last line read
    // without one, by the file's first line end (CR LF in a file that has none).
    std::string Text() const;

    // A name or value as lines are read: blanks (spaces, tabs) and a stray CR off both ends.
    static std::string_view Trim(std::string_view s);

    // Replaces the file at a native path with Text() (win32::ReplaceFileContent): written beside
    // it and renamed over it, so readers see the old file or the new one, and a failure (a full
    // disk, a write error, a read-only file, a folder where no scratch file can be made) leaves
    // the old file as it was. An existing file keeps its permissions, a link keeps pointing at
    // the file it names, a missing file is created, the folder never is. False on failure.
    bool Save(const std::string& nativePath) const;
    bool Replace(const std::string& nativePath) const;

  private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // its line end as read; empty: the document's own
        bool isKey = false;
        std::string name;   // a section's or key's name, trimmed, as written
        std::string value;  // a key's value, trimmed
    };
    struct Section {
        std::vector<Line> lines;                            // the header first
        std::unordered_map<std::string, std::size_t> keys;  // first line of each key
    };

    void AddLine(std::string text, std::string end);
    void StartSection(Line header);
    void AddToSection(Section& s, std::string text);
    const Section* Find(std::string_view section) const;
    static void IndexKeys(Section& s);
    void IndexSections();

    std::vector<Line> preamble_;  // lines above the first section
    std::string lineEnd_ = "\r\n";  // what lines added here end with: the file's first line end
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> byName_;  // first section of each name
};

}  // namespace win32
