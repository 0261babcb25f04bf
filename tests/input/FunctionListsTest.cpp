// The four function lists: their records, the "#" rule, and the files the program ships.
#include <gtest/gtest.h>

#include "input/StickLists.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Form.h"
#include "tests/shell/TempFolder.h"

namespace {

using input::FunctionEntry;
using input::FunctionList;

// Analog and encoder lists keep entries whose text starts with "#", while toggle and button lists
// drop them, whether or not the text is quoted.
TEST(FunctionLists, RecordsInFileOrderWithTheHashRuleOfEachList) {
    // Quotes protect the comma inside "Gear, up and down", blanks outside the quotes are cut off,
    // and the empty line yields no entry in either kind of list.
    const std::string text =
        "\"# comment\",0\r\n"
        "Aileron,13\r\n"
        "  \"Gear, up and down\" , 205\r\n"
        "\r\n"
        "#Spare,7\r\n"
        "Elevator,14\r\n";
    const std::vector<FunctionEntry> listed = {{"# comment", 0},
                                               {"Aileron", 13},
                                               {"Gear, up and down", 205},
                                               {"#Spare", 7},
                                               {"Elevator", 14}};
    const std::vector<FunctionEntry> skipped = {
        {"Aileron", 13}, {"Gear, up and down", 205}, {"Elevator", 14}};
    EXPECT_EQ(input::ParseFunctionList(text, FunctionList::Analog), listed);
    EXPECT_EQ(input::ParseFunctionList(text, FunctionList::Encoder), listed);
    EXPECT_EQ(input::ParseFunctionList(text, FunctionList::Toggle), skipped);
    EXPECT_EQ(input::ParseFunctionList(text, FunctionList::Button), skipped);
    EXPECT_TRUE(input::ParseFunctionList("", FunctionList::Button).empty());
}

// A bad line does not stop the reading: the entries after it are still returned. The skipped lines
// are reported by number, counted from 1.
TEST(FunctionLists, ALineWithoutAWholeNumberIsLeftOutAndNamed) {
    std::vector<int> skipped;
    auto entries = input::ParseFunctionList(
        "Aileron\r\nRudder,x\r\nFlaps,22\r\nBig,70000\r\nLast,16", FunctionList::Analog, &skipped);
    EXPECT_EQ(entries, (std::vector<FunctionEntry>{{"Flaps", 22}, {"Last", 16}}));
    EXPECT_EQ(skipped, (std::vector<int>{1, 2, 4}));
}

// Reads the real data files from the source tree, so a bad edit to one of them fails here. The
// minimum of 10 entries catches a file that reads without complaint but is nearly empty.
TEST(FunctionLists, TheShippedListsReadWholeWithFunctionCodesOnly) {
    for (FunctionList list : {FunctionList::Analog, FunctionList::Toggle, FunctionList::Button,
                              FunctionList::Encoder}) {
        const std::string file =
            std::string(SKYREND_SOURCE_DIR) + "/data/txt/" + input::FunctionListFile(list);
        std::vector<int> skipped;
        auto entries = input::ParseFunctionList(shelltest::ReadFile(file), list, &skipped);
        EXPECT_TRUE(skipped.empty()) << file;
        EXPECT_GE(entries.size(), 10u) << file;
        for (const FunctionEntry& e : entries) {
            EXPECT_LE(e.Code, 1000) << e.Text;  // above 1000 a code reads as a keystroke
            EXPECT_GE(e.Code, 0) << e.Text;
        }
    }
}

TEST(FunctionLists, AStoredCodeShowsItsFirstEntryElseTheLast) {
    forms::Form f("test");
    forms::ComboBox box(&f, "box");
    int clicks = 0;
    // Counts Click events. Neither filling the list nor showing a code may raise one, or
    // displaying a stored code would act like the user choosing a function.
    box.Click = [&clicks] { ++clicks; };
    input::ShowCodeInList(box, "5");  // an empty list stays as it is
    EXPECT_EQ(box.ListIndex(), -1);
    // Code 5 appears twice to show that the first match, index 1, wins. The unknown code 77 falls
    // back to the last entry, index 3, whereas an empty code clears the selection.
    input::FillFunctionList(box, {{"One", 1}, {"Five", 5}, {"Five again", 5}, {"Nine", 9}});
    input::ShowCodeInList(box, "5");
    EXPECT_EQ(box.ListIndex(), 1);
    input::ShowCodeInList(box, "77");
    EXPECT_EQ(box.ListIndex(), 3);
    input::ShowCodeInList(box, "");
    EXPECT_EQ(box.ListIndex(), -1);
    EXPECT_EQ(clicks, 0);  // showing is no choice
}

}  // namespace
