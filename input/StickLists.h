#pragma once

// The four function lists of the stick dialogs (txt\anasort.txt, togsort.txt, butsort.txt,
// encoder.txt): one record a line, a text and the function code stored for it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace forms {
class ListControl;
}

namespace input {

enum class FunctionList { Analog, Toggle, Button, Encoder };

struct FunctionEntry {
    std::string Text;
    int16_t Code = 0;
    bool operator==(const FunctionEntry&) const = default;
};

// "anasort.txt", "togsort.txt", "butsort.txt", "encoder.txt".
const char* FunctionListFile(FunctionList list);

// The records of a list file's text in file order. A text may be quoted (and must be when it
// holds a comma); in the toggle and button lists a record whose text begins with "#" is left
// out. A line without a whole number after its text is left out too; skipped gets its line
// number (from 1).
std::vector<FunctionEntry> ParseFunctionList(std::string_view bytes, FunctionList list,
                                             std::vector<int>* skipped = nullptr);

// Reads a list from the program's text folder. A missing file ends the program with the
// "not found" message, as every file the program ships with does; lines left out are logged.
std::vector<FunctionEntry> ReadFunctionList(FunctionList list);

// Appends the entries to a drop-down list, the code as each entry's item data.
void FillFunctionList(forms::ListControl& box, const std::vector<FunctionEntry>& entries);

// Shows a stored code in a list without raising its Click: the first entry with that code,
// else the last entry; an empty list stays as it is, and a row without a function (empty
// code) shows no entry.
void ShowCodeInList(forms::ListControl& box, const std::string& code);

}  // namespace input
