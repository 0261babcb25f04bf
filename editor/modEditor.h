#pragma once
// Small routines of the editor's own.

#include <cstdint>
#include <string>

namespace forms {
class ListControl;
}

namespace modEditor {

// The index of the list's first entry equal to the text, letter case ignored; -1 when the list
// is empty, the text is empty or no entry is equal.
int16_t FindComboEntry(const std::string& text, const forms::ListControl& list);

}  // namespace modEditor
