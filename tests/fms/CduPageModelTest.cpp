// The CDU page model: line accessors, sub-pages, alignment codes, drawing on the forty captions.
#include <gtest/gtest.h>

#include "fms/CduScreen.h"
#include "fms/clsCDU.h"
#include "platform/vb/Error.h"
#include "tests/fms/CduPageTestSupport.h"

namespace {

using fms::clsCDU;
using fms::LinePart;

// LastIndex is the last key's line counted over the sub-pages, so key 4 on sub-page 1 gives 4.
// Labels start in font 0, centre and right values in font 1.
TEST(CduPageModel, ANewPageHasOneWhiteSubPage) {
    clsCDU page;
    EXPECT_EQ(page.PAGES(), 1);
    EXPECT_EQ(page.PAGE(), 1);
    page.SetLastKeyHit(4);
    EXPECT_EQ(page.LastIndex(), 4);
    // Lines count from 1. Index 0 can be read, but it is no line and doesn't get the white start
    // colour.
    EXPECT_EQ(page.LSKColorAll(0), 0);
    for (int16_t i = 1; i <= 6; ++i) {
        EXPECT_EQ(page.LSKColorAll(i), fms::kCduWhite);
        EXPECT_EQ(page.RSKColorAll(i), fms::kCduWhite);
        EXPECT_EQ(page.Font(LinePart::LSKlbl, i), 0);
        EXPECT_EQ(page.Font(LinePart::CEN, i), 1);
        EXPECT_EQ(page.Font(LinePart::RSK, i), 1);
    }
    EXPECT_FALSE(page.Initialised());
}

TEST(CduPageModel, LineAccessorsAddTheShownSubPage) {
    clsCDU page(nullptr, "Menu");
    page.AddPage(1);
    page.SetLSKAll(7, "SEVEN");
    page.SetLSKAll(6, "SIX");
    EXPECT_EQ(page.LSK(7), "SEVEN");  // line 1 of sub-page 2, from sub-page 1
    page.SetPAGE(3);                  // beyond the sub-pages: ignored
    EXPECT_EQ(page.PAGE(), 1);
    page.SetPAGE(2);
    EXPECT_EQ(page.LSK(1), "SEVEN");
    EXPECT_EQ(page.LSK(0), "SIX");
    EXPECT_EQ(page.LastIndex(), 6);  // no key yet: LastKeyHit 0 on sub-page 2
    // A number below 1 shows sub-page 1: no accessor reads before the lines.
    page.SetPAGE(0);
    EXPECT_EQ(page.PAGE(), 1);
    EXPECT_THROW(page.LSKAll(13), vb::Error);
    EXPECT_THROW(page.SetRSKAll(-1, "x"), vb::Error);
}

TEST(CduPageModel, AddedSubPagesOfTheRoutePages) {
    clsCDU rte(nullptr, "Rte");
    rte.AddPage(1);
    EXPECT_EQ(rte.PAGES(), 2);
    EXPECT_EQ(rte.PAGE(), 1);
    EXPECT_EQ(rte.LSKlblAll(7), "VIA");
    EXPECT_EQ(rte.RSKlblAll(7), "TO");
    EXPECT_EQ(rte.LSKAll(7), "-----");
    EXPECT_EQ(rte.RSKAll(7), "-----");
    EXPECT_EQ(rte.LSKlblAll(12), std::string(13, '-'));
    EXPECT_EQ(rte.CENlblAll(12), std::string(13, '-'));
    EXPECT_EQ(rte.RSKlblAll(12), std::string(12, '-'));

    clsCDU two(nullptr, "Rte");
    two.AddPage(2);
    EXPECT_EQ(two.PAGES(), 3);
    // The shown sub-page can move as well: adding two at once leaves 2 of 3 showing, where adding
    // one above left 1 of 2.
    EXPECT_EQ(two.PAGE(), 2);

    clsCDU legs(nullptr, "Legs");
    legs.AddPage(1);
    EXPECT_EQ(legs.LSKAll(7), "");
    EXPECT_EQ(legs.RSKlblAll(12), std::string(12, '-'));

    clsCDU menu(nullptr, "Menu");
    menu.AddPage(1);
    EXPECT_EQ(menu.PAGES(), 2);
    EXPECT_EQ(menu.PAGE(), 1);
    EXPECT_EQ(menu.LSKlblAll(7), "");
}

// AddPage takes a change in the count, not a new count. With three sub-pages the argument is -(3 -
// 1) = -2, which leaves one.
TEST(CduPageModel, RemovingSubPagesKeepsTheShownOneInRange) {
    clsCDU page(nullptr, "Fix");
    page.AddPage(2);
    page.SetLSKAll(1, "KEPT");
    page.SetPAGE(3);
    page.AddPage(static_cast<int16_t>(-(page.PAGES() - 1)));
    EXPECT_EQ(page.PAGES(), 1);
    // Sub-page 3 is gone: the page shows the last one left, and its lines read as ever.
    EXPECT_EQ(page.PAGE(), 1);
    EXPECT_EQ(page.LSK(1), "KEPT");
}

// Code that greys a prompt or changes a font must do so after its last AddPage, because even
// AddPage(0) puts both back to their start values. The texts and the number of sub-pages stay.
TEST(CduPageModel, EveryAddPageResetsColoursAndFonts) {
    clsCDU page(nullptr, "Menu");
    page.SetLSKColor(2, fms::kLinkGrey);
    page.SetRSKColor(3, fms::kLinkGrey);
    page.SetFont(LinePart::LSK, 4, 0);
    page.SetLSK(2, "<PROMPT");
    page.AddPage(0);
    EXPECT_EQ(page.LSKColorAll(2), fms::kCduWhite);
    EXPECT_EQ(page.RSKColorAll(3), fms::kCduWhite);
    EXPECT_EQ(page.Font(LinePart::LSK, 4), 1);
    EXPECT_EQ(page.LSK(2), "<PROMPT");
    EXPECT_EQ(page.PAGES(), 1);
}

TEST(CduPageModel, UpdateChildrenCopiesLineSixToEverySubPage) {
    clsCDU page(nullptr, "Prog");
    page.AddPage(2);
    page.SetLSKAll(6, "<INDEX");
    page.SetLSKlblAll(6, "LBL");
    page.SetCENAll(6, "MID");
    page.SetCENlblAll(6, "MIDLBL");
    page.SetRSKAll(6, "NOT COPIED>");
    page.SetPAGE(2);
    page.UpdateChildren(6, 6, true, true);
    EXPECT_EQ(page.PAGE(), 2);
    for (int16_t p = 1; p <= 3; ++p) {
        const int16_t i = static_cast<int16_t>((p - 1) * 6 + 6);
        EXPECT_EQ(page.LSKAll(i), "<INDEX");
        EXPECT_EQ(page.LSKlblAll(i), "LBL");
        EXPECT_EQ(page.CENAll(i), "MID");
        EXPECT_EQ(page.CENlblAll(i), "MIDLBL");
    }
    EXPECT_EQ(page.RSKAll(12), "");
}

TEST(CduPageModel, AlignmentCodes) {
    struct Case {
        std::string code;
        bool recognisedForCentre;
        std::string align;
        float centreX, titleX;
    };
    // The code "R" doesn't align to the right: it starts the text at 2 with left alignment. "L"
    // starts further left for a title (-12) than for a centre text (-8), so the two can't share
    // one table of positions.
    const Case cases[] = {
        {"L", true, "L", -8, -12}, {"R", true, "L", 2, 2}, {"C", true, "C", 0, 0}};
    for (const Case& c : cases) {
        clsCDU page;
        page.SetTitleColumn(c.code);
        EXPECT_EQ(page.TitleAlign(), c.align) << c.code;
        EXPECT_EQ(page.TitleX(), c.titleX) << c.code;
        page.SetCENCol(1, c.code);
        // The first argument picks the part of the line: false for the centre value, true for its
        // label.
        EXPECT_EQ(page.CentreAlign(false, 1), c.align) << c.code;
        EXPECT_EQ(page.CentreX(false, 1), c.centreX) << c.code;
        page.SetCENlblColAll(2, c.code);
        EXPECT_EQ(page.CentreX(true, 2), c.centreX) << c.code;
    }
    // "RR" is known to the centre value by line only; elsewhere it is stored and changes
    // nothing.
    clsCDU page;
    page.SetCENCol(1, "RR");
    EXPECT_EQ(page.CentreAlign(false, 1), "L");
    EXPECT_EQ(page.CentreX(false, 1), 4);
    // This call stores the code without placing the text. The 4 read back below is left over from
    // SetCENCol above.
    page.SetCENColAll(1, "RR");
    EXPECT_EQ(page.CentreCode(false, 1), "RR");
    EXPECT_EQ(page.CentreX(false, 1), 4);
    page.SetTitleColumn("RR");
    EXPECT_EQ(page.TitleColumn(), "RR");
    // A title has no alignment until a known code is set, so the empty string is its start value.
    EXPECT_EQ(page.TitleAlign(), "");
}

TEST(CduPageDrawing, TheShownSubPageGoesToTheFortyCaptions) {
    cdutest::FakeHost host;
    clsCDU page(&host, "Prog");
    page.AddPage(1);
    page.SetTITLE("PROGRESS");
    for (int16_t i = 1; i <= 12; ++i) {
        page.SetLSKAll(i, "L" + std::to_string(i));
        page.SetCENAll(i, "C" + std::to_string(i));
        page.SetRSKAll(i, "R" + std::to_string(i));
        page.SetLSKlblAll(i, "l" + std::to_string(i));
    }
    page.SetRSKColor(7, fms::kLinkGrey);  // by line: line 7 of sub-page 1 is line 1 of sub-page 2
    page.SetPAGE(2);
    page.WriteToGauge();
    const fms::TextCduScreen& s = host.screen;
    EXPECT_EQ(s.At(fms::kCaptionTitle).text, "PROGRESS");
    EXPECT_EQ(s.At(fms::kCaptionPage).text, "2/2");
    for (int16_t n = 1; n <= 6; ++n) {
        const std::string i = std::to_string(n + 6);
        EXPECT_EQ(s.At(fms::LeftLabelCaption(n)).text, "l" + i);
        EXPECT_EQ(s.At(static_cast<int16_t>(fms::LeftLabelCaption(n) + 1)).text, "L" + i);
        EXPECT_EQ(s.At(static_cast<int16_t>(fms::CentreLabelCaption(n) + 1)).text, "C" + i);
        const fms::TextCduScreen::Caption& right =
            s.At(static_cast<int16_t>(fms::RightLabelCaption(n) + 1));
        EXPECT_EQ(right.text, "R" + i);
        // Right values are placed by their right edge, so texts of different lengths end at the
        // same column.
        EXPECT_EQ(right.align, "R");
        EXPECT_EQ(right.xRight, "19.5");
    }
    EXPECT_EQ(s.At(fms::RightLabelCaption(1) + 1).colour, fms::kLinkGrey);
    EXPECT_EQ(s.At(fms::LeftLabelCaption(1) + 1).font, 1);
    EXPECT_EQ(s.At(fms::LeftLabelCaption(1)).font, 0);
}

// Both pages draw on one screen, and a caption keeps its alignment and position until they are
// written again. A page must therefore send the centred default for a text without a column;
// otherwise ZXFA would appear at the 2 left by the first page.
TEST(CduPageDrawing, ACentreTextWithoutAColumnOfItsOwnIsCentredWhateverWasDrawnBefore) {
    cdutest::FakeHost host;
    clsCDU first(&host, "Pos"), second(&host, "Deparr");
    first.SetCENCol(1, "R");
    first.SetCEN(1, "N50");
    first.WriteToGauge();
    // A reference, not a copy: the checks after the second page's drawing read the same caption
    // again.
    const fms::TextCduScreen::Caption& c = host.screen.At(fms::CentreLabelCaption(1) + 1);
    ASSERT_EQ(c.align, "L");
    ASSERT_EQ(c.x, 2);
    second.SetCEN(1, "ZXFA");
    second.WriteToGauge();
    EXPECT_EQ(c.text, "ZXFA");
    // As the gauge starts, not where the page before placed its text.
    EXPECT_EQ(c.align, "C");
    EXPECT_EQ(c.x, 0);
}

// WriteToSP draws what the host currently shows and leaves the typing line alone. WriteToGauge is
// the step that hands the page's error entry to the host, and it does so even while a message
// hides the typing.
TEST(CduPageDrawing, TheScratchpadTakesThePagesEntryWhileAMessageShows) {
    cdutest::FakeHost host;
    clsCDU page(&host, "Rte");
    page.SetErrorEntry("KSEA");
    host.shown = "INVALID ENTRY";
    host.hidesTyping = true;
    page.WriteToSP();
    EXPECT_EQ(host.screen.At(fms::kCaptionScratchpad).text, "INVALID ENTRY");
    EXPECT_EQ(host.typing, "");
    page.WriteToGauge();
    EXPECT_EQ(host.typing, "KSEA");
}

// A page can be filled and drawn before a screen is bound; both drawing calls must then pass
// without a write.
TEST(CduPageDrawing, NothingIsDrawnWithoutAScreen) {
    cdutest::FakeHost host;
    host.bound = false;
    clsCDU page(&host, "Menu");
    page.SetTITLE("MENU");
    page.WriteToGauge();
    page.WriteToSP();
    EXPECT_EQ(host.screen.Writes(), 0);
}

// Row 0 holds the title and page number, rows 1 to 12 the label and value rows of the six lines in
// turn, and row 13 the scratchpad. An entry box (1) prints as "#", and the degree mark F8 becomes
// B0.
TEST(CduTextScreen, RowsOfTheScreen) {
    fms::TextCduScreen s;
    s.SetCaption(fms::kCaptionTitle, "RTE");
    s.SetCaption(fms::kCaptionPage, "1/2");
    s.SetCaption(fms::LeftLabelCaption(1), "ORIGIN");
    s.SetCaption(fms::LeftLabelCaption(1) + 1, std::string(4, '\x01'));
    // The literal is split because a hex escape takes in all the hex digits that follow; in one
    // piece the 2 would become part of it.
    s.SetCaption(fms::RightLabelCaption(1) + 1,
                 "N50\xF8"
                 "2");
    s.SetCaption(fms::kCaptionScratchpad, "ZXFA");
    const std::vector<std::string> rows = s.Rows();
    ASSERT_EQ(rows.size(), 14u);
    // Rows are padded to the full 24 columns, so a column can be read by its index.
    for (const std::string& r : rows) EXPECT_EQ(r.size(), 24u);
    EXPECT_EQ(rows[0], "           RTE       1/2");
    EXPECT_EQ(rows[1], "ORIGIN                  ");
    EXPECT_EQ(rows[2],
              "####               N50\xB0"
              "2");
    EXPECT_EQ(rows[13], "ZXFA                    ");
}

// FL350 takes columns 19 to 23. Keeping one blank before it, the seven characters of the centre
// text end at column 17 and so start at 11.
TEST(CduTextScreen, ACentreTextMovesAsideWhereThereIsRoom) {
    fms::TextCduScreen s;
    const int16_t centre = fms::CentreLabelCaption(1) + 1;
    s.SetCaptionAlign(centre, "L");
    s.SetCaptionX(centre, 4);  // "RR": would run into the right value
    s.SetCaption(centre, "FL370 /");
    s.SetCaption(fms::RightLabelCaption(1) + 1, "FL350");
    EXPECT_EQ(s.Rows()[2], "           FL370 / FL350");
}

// The centre gives way in steps: it moves, then gives up the gaps beside it, then its inner
// blanks, and at last its end. Between <TO-1 (5) and CLB-1> (6) 13 columns are free. The 14
// characters of the two marks shrink to 11 with a single blank, which leaves one blank on either
// side, while a 16-letter text is cut to its first 13.
TEST(CduTextScreen, SideTextsStayWholeWhateverTheCentre) {
    struct Case {
        std::string left, centre, align;
        float x;
        std::string right;
        // Also the step from a label's caption to its value's. It matters to the result, since
        // dashes yield to the centre in a label row but count as text in a value row.
        int16_t value;  // 0 the label row, 1 the value row
        std::string row;
    };
    const std::string boxes(5, '\x01');
    const Case cases[] = {
        // PERF INIT, cruise altitude ("RR"): the boxes stay five.
        {"126.6", "FL330 /", "L", 4, boxes, 1, "126.6      FL330 / #####"},
        // Room only without a gap: the centre touches both.
        {"###.#/29.0000%", "FL0 /", "L", 4, boxes, 1, "###.#/29.0000%FL0 /#####"},
        // N1 LIMIT, both marks on one line: the blanks between them give way.
        {"<TO-1", "<ACT>    <SEL>", "L", -8, "CLB-1>", 1, "<TO-1 <ACT> <SEL> CLB-1>"},
        {"<TO-1", "<SEL>", "L", 2, "CLB-1>", 1, "<TO-1       <SEL> CLB-1>"},
        // No room at all: only what fits between them shows.
        {"<TO-1", "ABCDEFGHIJKLMNOP", "C", 0, "CLB-1>", 1, "<TO-1ABCDEFGHIJKLMCLB-1>"},
        // The dashed rules of a label row make way for the text over them.
        {"--------", "PRE-FLT COMPLETE", "C", 0, "--------", 0, "----PRE-FLT COMPLETE----"},
        {"-------------", "-------------", "L", -8, "------------", 0, std::string(24, '-')},
        // In a value row dashes are a value ("---" for a missing one) and stay whole.
        {"---", "ABCDEFGHIJKLMNOPQRSTUV", "C", 0, "---", 1, "---ABCDEFGHIJKLMNOPQR---"},
    };
    for (const Case& c : cases) {
        fms::TextCduScreen s;
        const int16_t left = fms::LeftLabelCaption(2) + c.value,
                      centre = fms::CentreLabelCaption(2) + c.value,
                      right = fms::RightLabelCaption(2) + c.value;
        s.SetCaption(left, c.left);
        s.SetCaptionAlign(centre, c.align);
        s.SetCaptionX(centre, c.x);
        s.SetCaption(centre, c.centre);
        // The right text arrives after the centre, so the fit has to hold for texts that were not
        // yet there when the centre was written.
        s.SetCaption(right, c.right);
        const std::string row = s.Rows()[static_cast<size_t>(3 + c.value)];
        EXPECT_EQ(row, c.row) << c.centre;
        EXPECT_EQ(row.size(), 24u);
    }
}

}  // namespace
