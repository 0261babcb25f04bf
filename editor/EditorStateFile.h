#pragma once
// The editor's state file Control.cfg: fourteen lines "key,value" in a fixed order (cockpit,
// panel entry, gauge, label transparency, property tab, the nine element IDs). The reader takes
// the lines by position and ignores the keys; it accepts any bytes, a missing, short or garbled
// file included, and falls back to a default for every value it cannot use. The writer writes
// whole numbers only and replaces the file in one step. Neither needs a window.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/EditorGlobals.h"

namespace editor {

struct EditorState {
    std::string Cockpit;      // the aircraft folder
    std::string Type;         // the panel list entry, "panel1 - Main panel"
    std::string Gauge;        // the gauge name, trimmed
    int16_t Transparent = 0;  // the "Labels transparant" box: 0 or 1
    int16_t Tab = 0;          // the property window's tab: 0 to 11
    std::array<int16_t, kKinds> Ids{};

    // The panel of the Type entry: its text before the first blank ("panel1").
    std::string PanelName() const;
    bool operator==(const EditorState&) const = default;
};

inline constexpr int16_t kPropertyTabs = 12;

// The state of a file's bytes.
EditorState ParseEditorState(std::string_view bytes);
// The state of the file at a native path; the defaults when it is missing or unreadable.
EditorState ReadEditorState(const std::string& nativePath);

// The file's text: fourteen lines ended by CR LF, the two numbers in the print form (" 1 ").
std::string FormatEditorState(const EditorState& state);
// Writes the file beside the old one and renames it over it. False, with the old file left as
// it was, when it cannot be written.
bool WriteEditorState(const std::string& nativePath, const EditorState& state);

// The value field of one line: the text after its first comma up to the next comma or the end,
// without blanks around it; a field that begins with a double quote runs to the closing quote.
std::string ValueField(std::string_view line);

}  // namespace editor
