/*
 * Turns the files of function names and codes into entries and puts them into drop-down lists.
 * ReadFunctionList loads the bytes, ParseFunctionList splits them into records and reports
 * unusable lines by number, FillFunctionList stores text and code in a list, and ShowCodeInList
 * finds a row again by its code. Nothing is cached, so each read goes back to the disk.
 */
#include "input/StickLists.h"

#include "platform/forms/ListControl.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/Path.h"
#include "shell/ShellGlobals.h"
#include "shell/modClient.h"
#include "shell/modMain.h"

namespace input {

const char* FunctionListFile(FunctionList list) {
    switch (list) {
        case FunctionList::Analog:
            return "anasort.txt";
        case FunctionList::Toggle:
            return "togsort.txt";
        case FunctionList::Button:
            return "butsort.txt";
        case FunctionList::Encoder:
            return "encoder.txt";
    }
    return "";
}

std::vector<FunctionEntry> ParseFunctionList(std::string_view bytes, FunctionList list,
                                             std::vector<int>* skipped) {
    const bool skipHashed = list == FunctionList::Toggle || list == FunctionList::Button;
    std::vector<FunctionEntry> out;
    int number = 0;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end;
        // CR and LF together are one line end. Blank lines still count, so the numbers in skipped
        // are those a text editor shows.
        if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
        if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
        ++number;
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        FunctionEntry e;
        try {
            vb::ListReader record{std::string(line)};
            e.Text = record.InputString();
            // A text with nothing after it raises an error just as an unreadable number does, so
            // both end in the handler below: GEAR,12 gives GEAR and 12, while GEAR alone is
            // skipped.
            if (record.Eof()) vb::Raise(vb::err::InputPastEndOfFile);
            e.Code = record.InputInteger();
        } catch (const vb::Error&) {
            if (skipped) skipped->push_back(number);
            continue;
        }
        // Tested after parsing, so a marked line without a valid code is still reported in
        // skipped, while a well-formed one is dropped silently.
        if (skipHashed && !e.Text.empty() && e.Text[0] == '#') continue;
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<FunctionEntry> ReadFunctionList(FunctionList list) {
    const std::string path = shell::G().TextPath + "\\" + FunctionListFile(list);
    modClient::RequireFile(path);
    std::string bytes;
    try {
        bytes = vb::ReadAllBytes(win32::Path::Native(path));
    } catch (const vb::Error& e) {
        // A file that is there but cannot be read costs only this list: the caller gets an empty
        // one.
        modMain::WriteLog("Stick list " + path + ": " + e.Description());
        return {};
    }
    std::vector<int> skipped;
    std::vector<FunctionEntry> entries = ParseFunctionList(bytes, list, &skipped);
    for (int line : skipped)
        modMain::WriteLog("Stick list " + path + ": line " + std::to_string(line) +
                          " is no text and code, left out");
    return entries;
}

void FillFunctionList(forms::ListControl& box, const std::vector<FunctionEntry>& entries) {
    for (const FunctionEntry& e : entries) {
        box.AddItem(e.Text);
        box.SetItemData(box.NewIndex(), e.Code);
    }
}

void ShowCodeInList(forms::ListControl& box, const std::string& code) {
    const int16_t count = box.ListCount();
    if (count == 0) return;
    if (code.empty()) {
        modClient::SetComboIndex(box, -1);
        return;
    }
    const double wanted = vb::Val(code);
    // Starting at the last row makes it the answer when nothing matches: with codes 3, 7 and 9, a
    // stored 7 shows row 1 and a stored 5 shows row 2.
    int16_t shown = static_cast<int16_t>(count - 1);
    for (int16_t i = 0; i < count; ++i)
        if (box.ItemData(i) == wanted) {
            shown = i;
            break;
        }
    modClient::SetComboIndex(box, shown);
}

}  // namespace input
