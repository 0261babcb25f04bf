#pragma once
// A gauge definition file held in memory while a save fills it, then stored in one step. It
// edits its lines exactly as the private-profile writer edits a file, key by key: an existing
// key is rewritten in place (keeping the spelling of its name), a new key goes after the last
// line of its section that is not blank, a new section goes to the end; section and key names
// match without regard to case, the first of duplicate sections or keys is the one used, and
// every other line (comments, blank lines, keys above the first section, unknown sections) is
// kept as it was. So a save that writes a thousand keys costs one read and one write of the
// file, and leaves the same bytes as a thousand single writes would.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class IniDocument {
  public:
    // An empty file.
    IniDocument() = default;
    // The file's bytes as read (line ends CR LF or LF; a leading byte-order mark is kept).
    explicit IniDocument(std::string_view content);

    // Reads the file at a native path. False when it is there but cannot be read; an absent
    // file reads as empty.
    static bool Load(const std::string& nativePath, IniDocument& into);

    // Writes the key as the private-profile writer would. False, with nothing changed, for a
    // section name holding "]" or a line break, a key name that is empty or holds "=" or a line
    // break (or starts with "[" or ";"), or a value holding a line break.
    bool Put(std::string_view section, std::string_view key, std::string_view value);

    // The whole text, each line ended by CR LF.
    std::string Text() const;

    // The lines of a section as a section read gives them ("name=value" for a key, other lines
    // trimmed; blank lines and comments left out), and a new section at the end made of such
    // lines. A save that starts a file afresh carries a section over with them.
    std::vector<std::string> SectionBody(std::string_view section) const;
    void AppendSection(std::string_view section, const std::vector<std::string>& body);

    // Replaces the file at a native path with Text(): written beside it and renamed over it, so
    // readers see the old file or the new one. An existing file keeps its permissions, and a
    // link keeps pointing at the file it named. The folder is never created. False on failure,
    // with the old file as it was.
    bool Store(const std::string& nativePath) const;

  private:
    struct Line {
        std::string text;  // without its line end
        bool isKey = false;
        std::string name;   // a key's name, trimmed, as written
        std::string value;  // a key's value, trimmed
    };
    struct Section {
        std::string folded;                                 // name in lower case, trimmed
        std::vector<Line> lines;                            // the header first
        std::unordered_map<std::string, std::size_t> keys;  // first line of each key
    };

    void AddLine(std::string text, bool first, std::string_view content);
    void StartSection(Line header, std::string folded);

    std::vector<Line> preamble_;  // lines above the first section
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> byName_;  // first section of each name
};
