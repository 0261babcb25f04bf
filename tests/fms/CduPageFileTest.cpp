// Page files: the bounded reader, the special forms, the link probe and its grey, and what a
// missing or malformed file leaves on the CDU.
#include <gtest/gtest.h>

#include "fms/CduPageFile.h"
#include "fms/CduScreen.h"
#include "fms/clsCDU.h"
#include "tests/fms/CduPageTestSupport.h"

namespace {

using cdutest::PageFileText;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Builds n pairs that tell themselves apart: pair 7 is "L7" and "V7", so a checked cell shows
// which pair of the file filled it.
Pairs Numbered(int n) {
    Pairs p;
    for (int k = 1; k <= n; ++k) p.emplace_back("L" + std::to_string(k), "V" + std::to_string(k));
    return p;
}

// END uses up one of the 25 label places. So 24 pairs with END just fit and so do 25 pairs without
// it, while 25 pairs with END need a 26th place and the whole file is refused. A refused file
// gives no partial result, and reading stops at END, which is why the open quote after it does no
// harm.
TEST(CduPageFileReader, FormatAndItsLimits) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        // Compared only when the text parses; in the refused rows the 0 is just a filler.
        size_t pairs;
    };
    const Case cases[] = {
        {"title and END", PageFileText("T", {}), true, 0},
        {"eight pairs and no END", PageFileText("T", Numbered(8), false), true, 8},
        {"24 pairs and END", PageFileText("T", Numbered(24)), true, 24},
        {"25 pairs and no END", PageFileText("T", Numbered(25), false), true, 25},
        {"25 pairs and END: one label too many", PageFileText("T", Numbered(25)), false, 0},
        {"26 pairs", PageFileText("T", Numbered(26), false), false, 0},
        {"a label without its value", "\"T\"\r\n\"A\",\"1\"\r\n\"B\"\r\n", false, 0},
        {"a quote left open", "\"T\"\r\n\"A\",\"1\r\n", false, 0},
        {"no title at all", "\r\n  \r\n", false, 0},
        {"larger than 64 KB", "\"T\"\r\n" + std::string(70000, ' '), false, 0},
        {"fields after END are not read", "T\r\nA,1\r\nEND\r\n\"open", true, 1},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto file = fms::ParsePageFile(c.text, &error);
        EXPECT_EQ(file.has_value(), c.ok) << c.what << ": " << error;
        if (file) {
            EXPECT_EQ(file->pairs.size(), c.pairs) << c.what;
        } else {
            // A refusal must come with a reason, since the caller gets no file to look at.
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
}

// Quotes protect commas and outer blanks, so "A, B " keeps both, while bare fields and the title
// are trimmed and the blank line after the title is skipped. The quoted empty field is a real
// field: it becomes the value of C. Without it, END would follow a label that has no value.
TEST(CduPageFileReader, FieldsQuotesAndSeparators) {
    const auto file =
        fms::ParsePageFile("  TITLE LINE  \r\n\r\n\"A, B \",  plain value  ,\nC,\r\n\"\",END\r\n");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->title, "TITLE LINE");
    ASSERT_EQ(file->pairs.size(), 2u);
    EXPECT_EQ(file->pairs[0].first, "A, B ");
    EXPECT_EQ(file->pairs[0].second, "plain value");
    // A comma ending a line and the line break are one separator.
    EXPECT_EQ(file->pairs[1].first, "C");
    EXPECT_EQ(file->pairs[1].second, "");
    // Values naming the other columns are placeholders and read as empty.
    const auto blanks = fms::ParsePageFile(
        PageFileText("T", {{"a", "CEN1"}, {"b", "RSK2"}, {"c", "<LSK3"}, {"d", "<INDEX"}}));
    ASSERT_TRUE(blanks);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(blanks->pairs[k].second, "") << k;
    EXPECT_EQ(blanks->pairs[3].second, "<INDEX");
}

// Pairs 1 to 6 fill the left lines, 7 to 12 the right and 13 to 18 the centre, so V7 is right
// value 1 and V18 is centre value 6. The special forms sit in left pairs 2, 3 and 4 but take over
// their whole line: right value 3 is ">" although pair 9 holds V9, and centre label 2 is dashes
// although pair 14 holds L14.
TEST(CduPageFileReader, SpecialFormsOfTheLeftPairs) {
    Pairs p = Numbered(18);
    p[1].first = "SEP+";
    p[2].second = "<OTHER";
    p[3].first = "OTHER";
    const auto file = fms::ParsePageFile(PageFileText("T", p));
    ASSERT_TRUE(file);
    const fms::PageLayout l = fms::LayoutOfPageFile(*file);
    EXPECT_EQ(l.leftLabel[2], std::string(13, '-'));
    EXPECT_EQ(l.centreLabel[2], std::string(13, '-'));
    EXPECT_EQ(l.rightLabel[2], std::string(12, '-'));
    EXPECT_EQ(l.leftValue[3], "<");
    EXPECT_EQ(l.centreValue[3], "OTHER");
    EXPECT_EQ(l.rightValue[3], ">");
    EXPECT_EQ(l.leftLabel[4], "");
    EXPECT_EQ(l.centreLabel[4], "OTHER");
    EXPECT_EQ(l.rightLabel[4], "");
    EXPECT_EQ(l.rightValue[1], "V7");
    EXPECT_EQ(l.centreValue[6], "V18");
}

TEST(CduPageFileLoad, LinesPromptsAndTheirGrey) {
    cdutest::FakeHost host;
    Pairs p(12);
    p[0] = {"", "<FMC"};
    p[1] = {"", "<IDENT"};
    p[2] = {"", "<OTHER"};
    p[5] = {"", "<NAV STATUS"};
    p[6] = {"", "ARR>"};
    p[7] = {"", "POS INIT>"};
    p[10] = {"", "NAV STATUS>"};
    host.WritePageFile("Menu", PageFileText("MENU", p));
    fms::clsCDU page(&host, "Menu");
    page.InitCduPages("Menu");
    EXPECT_TRUE(page.Initialised());
    EXPECT_EQ(page.name(), "Menu");
    EXPECT_EQ(page.TITLE(), "MENU");
    EXPECT_EQ(page.LSK(2), "<IDENT");
    EXPECT_EQ(page.RSK(2), "POS INIT>");  // the line keeps its blank
    // Probed with "_" for blanks; the FMC and ARR prompts are never probed.
    EXPECT_EQ(host.probes, (std::vector<std::string>{"<IDENT", "<", "<NAV_STATUS", "POS_INIT>", ">",
                                                     "NAV_STATUS>"}));
    EXPECT_EQ(page.LSKColorAll(1), fms::kCduWhite);
    EXPECT_EQ(page.LSKColorAll(2), fms::kCduWhite);
    EXPECT_EQ(page.LSKColorAll(3), fms::kLinkGrey);
    EXPECT_EQ(page.LSKColorAll(6), fms::kLinkGrey);
    EXPECT_EQ(page.RSKColorAll(1), fms::kCduWhite);
    EXPECT_EQ(page.RSKColorAll(2), fms::kCduWhite);
    EXPECT_EQ(page.RSKColorAll(3), fms::kLinkGrey);
    EXPECT_EQ(page.RSKColorAll(5), fms::kLinkGrey);
    // Loading blanked the screen first.
    EXPECT_EQ(host.screen.At(fms::kCaptionTitle).text, "");
    // Adding no sub-pages still resets the colours, so the grey set by the load lasts only until
    // the next AddPage.
    page.AddPage(0);
    EXPECT_EQ(page.LSKColorAll(3), fms::kCduWhite);
}

// A file that can't be used must not leave the lines of an earlier load standing: the page is
// emptied, takes the layout name as its title, counts as initialised, and reports one error naming
// the file.
TEST(CduPageFileLoad, AMissingOrMalformedFileGivesABlankPageTitledWithItsLayout) {
    const std::pair<const char*, std::string> cases[] = {
        {"missing", ""},
        {"too many labels", PageFileText("T", Numbered(26))},
        {"a label without its value", "\"T\"\r\n\"A\"\r\n"},
    };
    for (const auto& [what, text] : cases) {
        cdutest::FakeHost host;
        // The empty text stands for the missing file: nothing is written, so the load finds none.
        if (!text.empty()) host.WritePageFile("Pos", text);
        fms::clsCDU page(&host, "Pos");
        // Text and a flag set beforehand show what a failed load clears and what it leaves alone.
        page.SetLSK(1, "OLD");
        page.SetReadOnly(fms::LineSide::Left, 1, true);
        page.InitCduPages("Pos");
        EXPECT_EQ(page.TITLE(), "Pos") << what;
        EXPECT_EQ(page.LSK(1), "") << what;
        EXPECT_TRUE(page.LSKRo(1)) << what;  // read-only flags are kept by a load
        EXPECT_TRUE(page.Initialised()) << what;
        ASSERT_EQ(host.errors.size(), 1u) << what;
        EXPECT_NE(host.errors[0].find("Pos.txt"), std::string::npos) << host.errors[0];
    }
}

}  // namespace
