#pragma once
// A gauge definition file held in memory while a save fills it, then stored in one step. Its
// lines are read and edited by the private-profile engine's own rules (win32::ProfileDocument),
// so a save that writes a thousand keys costs one read and one write of the file, and leaves the
// same bytes as a thousand single private-profile writes would.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win32/ProfileDocument.h"

class IniDocument {
  public:
    // An empty file.
    IniDocument() = default;
    // The file's bytes as read (line ends CR LF or LF; a leading byte-order mark is kept).
    explicit IniDocument(std::string_view content) : doc_(content) {}

    // Reads the file at a native path. False when it is there but cannot be read; an absent
    // file reads as empty.
    static bool Load(const std::string& nativePath, IniDocument& into) {
        std::optional<win32::ProfileDocument> read = win32::ProfileDocument::Read(nativePath);
        into.doc_ = read ? std::move(*read) : win32::ProfileDocument();
        return read.has_value();
    }

    // Writes the key as the private-profile writer would. False, with nothing changed, for a
    // section name holding "]" or a line break, a key name that is empty or holds "=" or a line
    // break (or starts with "[" or ";"), or a value holding a line break.
    bool Put(std::string_view section, std::string_view key, std::string_view value) {
        return doc_.Put(section, key, value) != win32::ProfileDocument::Edit::Refused;
    }

    // Drops the first key, or section with all its lines, of that name; false when there is
    // none.
    bool DeleteKey(std::string_view section, std::string_view key) {
        return doc_.DeleteKey(section, key) == win32::ProfileDocument::Edit::Changed;
    }
    bool DeleteSection(std::string_view section) {
        return doc_.DeleteSection(section) == win32::ProfileDocument::Edit::Changed;
    }
    std::vector<std::string> SectionNames() const { return doc_.SectionNames(); }
    std::vector<std::string> KeyNames(std::string_view section) const {
        return doc_.KeyNames(section);
    }

    // A key's value as the file holds it now (trimmed as a read gives it), or nullptr.
    const std::string* Value(std::string_view section, std::string_view key) const {
        return doc_.Value(section, key);
    }

    // The whole text, each line ended by CR LF.
    std::string Text() const { return doc_.Text(); }

    // The lines of a section as a section read gives them ("name=value" for a key, other lines
    // trimmed; blank lines and comments left out), and a section made of such lines (appended
    // when missing). A save that starts a file afresh carries a section over with them.
    std::vector<std::string> SectionBody(std::string_view section) const {
        return doc_.SectionBody(section);
    }
    void PutSection(std::string_view section, const std::vector<std::string>& body) {
        doc_.PutSection(section, body);
    }

    // Replaces the file at a native path with Text() in one step (see
    // win32::ProfileDocument::Replace). False on failure, with the old file as it was.
    bool Store(const std::string& nativePath) const { return doc_.Replace(nativePath); }

  private:
    win32::ProfileDocument doc_;
};
