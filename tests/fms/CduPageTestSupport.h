#pragma once

// A page host for the page model's own tests: a text screen, the scratchpad line it shows, a
// set of prompt names that lead to a page, and a folder of page files.
#include <set>
#include <string>
#include <vector>

#include "fms/CduScreen.h"
#include "fms/clsCDU.h"
#include "tests/shell/TempFolder.h"

namespace cdutest {

struct FakeHost : fms::CduPageHost {
    fms::TextCduScreen screen;
    bool bound = true;
    std::string shown;  // the scratchpad line shown
    bool hidesTyping = false;
    std::string typing;  // what the page put back into the typing line
    std::set<std::string> pagesThatExist = {"POS_INIT>", "<INDEX", "<IDENT"};
    std::vector<std::string> probes, errors;
    shelltest::TempFolder folder;

    fms::CduScreen* CduDisplay() override { return bound ? &screen : nullptr; }
    const std::string& ScratchpadLine() const override { return shown; }
    bool ScratchpadHidesTyping() const override { return hidesTyping; }
    void SetTypingLine(const std::string& text) override { typing = text; }
    bool PromptLeadsToPage(const std::string& prompt) override {
        probes.push_back(prompt);
        return pagesThatExist.count(prompt) > 0;
    }
    std::string PageFilePath(const std::string& layout) override {
        return folder.Win(layout + ".txt");
    }
    void ReportPageFileError(const std::string& text) override { errors.push_back(text); }

    void WritePageFile(const std::string& layout, const std::string& text) {
        shelltest::WriteFile(folder.Native(layout + ".txt"), text);
    }
};

// A page file from its title and pairs, one pair a line, with END unless told otherwise.
inline std::string PageFileText(const std::string& title,
                                const std::vector<std::pair<std::string, std::string>>& pairs,
                                bool end = true) {
    std::string s = "\"" + title + "\"\r\n";
    for (const auto& [label, value] : pairs) s += "\"" + label + "\",\"" + value + "\"\r\n";
    if (end) s += "END\r\n";
    return s;
}

}  // namespace cdutest
