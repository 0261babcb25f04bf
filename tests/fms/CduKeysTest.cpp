// The CDU keyboard: typing, CLR and DEL, the sub-page keys and the LEGS step mark, EXEC, the
// prompt dispatch with its probe, and the generic half of the line-select keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "fms/FmsHost.h"
#include "planning/PlanningHost.h"
#include "tests/fms/CduSessionSupport.h"
#include "tests/shell/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class CduKeys : public cdutest::CduSession {
  protected:
    void SetUp() override {
        fms::Host().Today = [] { return std::pair<int, int>(3, 15); };
    }
    std::string Pad(const std::string& s) const { return s + std::string(24 - s.size(), ' '); }
};

TEST_F(CduKeys, TypingClearAndDelete) {
    struct Case {
        const char* keys;
        std::string scratchpad;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP"},  // the 17th character is dropped
        {"ABCDEFGHIJKLMNOPQ,CLR", "ABCDEFGHIJKLMNO"},
        {"AB,DEL", "DELETE"},
        {"AB,DEL,X", "X"},     // the typed character replaces DELETE
        {"DEL,CLR", "DELET"},  // and no delete is pending any more
        {"1.5/,SP,+,-", "1.5/ +-"},
    };
    for (const Case& c : cases) {
        Press(c.keys);
        EXPECT_EQ(Scratchpad(), Pad(c.scratchpad)) << c.keys;
        for (int k = 0; k < 17; ++k) Press("CLR");
        ASSERT_EQ(Cdu().Sp(1), "") << c.keys;
    }
}

TEST_F(CduKeys, ClearTakesTheMessageThenTheErrorThenOneCharacter) {
    Press("LSK1L,LSK6R,LSK6R,ZXFA,LSK1L,ABCDEF,LSK1R");  // a six-letter ident: not looked for
    EXPECT_EQ(Scratchpad(), Pad("NOT IN DATABASE"));
    Press("XY");
    Cdu().SetMessageId("5");
    EXPECT_EQ(Scratchpad(), Pad("DRAG REQUIRED"));
    Press("CLR");
    EXPECT_EQ(Scratchpad(), Pad("NOT IN DATABASE"));
    Press("CLR");
    // The typing line holds the page's entry, which the error put back.
    EXPECT_EQ(Scratchpad(), Pad("ABCDEF"));
    Press("CLR");
    EXPECT_EQ(Scratchpad(), Pad("ABCDE"));
}

TEST_F(CduKeys, PrevAndNextWrapAndASinglePageIsNotRedrawn) {
    Press(cdutest::kRouteKeys);
    Press("LEGS");
    ASSERT_EQ(Page("Legs").PAGES(), 3);
    Press("PREV_PAGE");
    EXPECT_EQ(Page("Legs").PAGE(), 3);
    Press("NEXT_PAGE");
    EXPECT_EQ(Page("Legs").PAGE(), 1);
    Press("MENU");
    const long writes = session.Display().Writes();
    Press("NEXT_PAGE,PREV_PAGE");
    EXPECT_EQ(session.Display().Writes(), writes);
}

TEST_F(CduKeys, TheStepMarkMovesWithTheSubPageAndLeavesNoOldMark) {
    Press(cdutest::kRouteKeys);
    // The navigation display in PLAN mode: LEGS offers STEP with its centre mark.
    shelltest::WriteFile(session.Folder() + "/FMS/NDMODE", " 7 \r\n");
    Press("LEGS,LSK6R");  // STEP: the mark on leg 1
    fms::clsCDU& legs = Page("Legs");
    ASSERT_EQ(Route().StepIndex, 1);
    ASSERT_EQ(legs.CENAll(1), "<CTR>");
    Press("NEXT_PAGE");
    EXPECT_EQ(legs.CENAll(1), "");
    EXPECT_EQ(legs.CENAll(7), "<CTR>");
    EXPECT_EQ(Route().StepIndex, 6);
    Press("NEXT_PAGE");
    EXPECT_EQ(legs.CENAll(7), "");
    EXPECT_EQ(legs.CENAll(13), "<CTR>");
    EXPECT_EQ(Route().StepIndex, 11);
    EXPECT_EQ(shelltest::ReadFile(session.Folder() + "/FMS/STEP"), "11\r\n");
    for (int16_t i = 1; i <= legs.PAGES() * 6; ++i)
        if (i != 13) {
            EXPECT_NE(legs.CENAll(i), "<CTR>") << i;
        }
}

TEST_F(CduKeys, ExecWaitsWhileTheRouteHasADiscontinuity) {
    // The route up to the arrival runway: the discontinuity before it is still open.
    Press(
        "LSK1L,LSK6R,LSK6R,ZXFA,LSK1L,ZXMB,LSK1R,25L,LSK3L,NEXT_PAGE,FLW,LSK1R,UZ10,LSK2L,"
        "MRB,LSK2R,PREV_PAGE,LSK6R,DEP_ARR,LSK2R,LSK1R");
    Route().ExecPending = true;
    ASSERT_GT(Route().DiscontinuityCount, 0);
    Press("EXEC");
    EXPECT_FALSE(planning::Fms().IsExecuted);
}

TEST_F(CduKeys, PromptNamesAndTheProbe) {
    bool probe = false;
    Cdu().CduPage("<DEPARR", probe);
    EXPECT_EQ(Cdu().Active(), &Page("Deparr"));
    // Ignored names and names in neither table do nothing.
    for (const char* name : {"HOLD", "<HOLD", "HOLD>", "NO SUCH PAGE"}) {
        bool impl = true;
        Cdu().CduPage(name, impl);
        EXPECT_TRUE(impl) << name;
        bool shown = false;
        Cdu().CduPage(name, shown);
        EXPECT_EQ(Cdu().Active(), &Page("Deparr")) << name;
    }
    // A probe of a page answers and builds nothing.
    bool impl = true;
    Cdu().CduPage("POS_INIT>", impl);
    EXPECT_FALSE(impl);
    EXPECT_EQ(Cdu().FindPage("Pos"), nullptr);
}

TEST_F(CduKeys, LoadingAPageNeverRunsTheCommandsItsPromptsName) {
    Press(cdutest::kRouteKeys);
    Press("INIT_REF,LSK3L,LSK1L,LSK2L,LSK3L,LSK4L,LSK1R,5000,LSK4R,EXEC");
    ASSERT_TRUE(planning::Fms().IsExecuted);
    const size_t plans = planning::Fms().FlightplanFiles.size();
    const std::string lamp = fms::Host().PendingCommand;
    // A HOLD page whose prompts name every route command.
    shelltest::WriteFile(
        session.Folder() + "/FMS/acft/Twinjet/init/Hold.txt",
        "\"HOLD\"\r\n\"\",\"<SAVE\"\r\n\"\",\"<ERASE\"\r\n\"\",\"\"\r\n\"\",\"\"\r\n\"\",\"\"\r\n"
        "\"\",\"\"\r\n\"\",\"ACTIVATE>\"\r\n\"\",\"REVERSE>\"\r\n\"\",\"STEP>\"\r\n\"\",\"TO-1>"
        "\"\r\n"
        "END\r\n");
    Press("HOLD");
    EXPECT_NE(Row(0).find("HOLD"), std::string::npos) << Screen();
    EXPECT_EQ(planning::Fms().FlightplanFiles.size(), plans);  // nothing saved
    EXPECT_TRUE(planning::Fms().IsExecuted);                   // nothing erased or re-marked
    EXPECT_EQ(fms::Host().PendingCommand, lamp);
    EXPECT_EQ(Cdu().DerateTakeoff(), 1);
    EXPECT_EQ(Page("Rte").LSKAll(1), "ZXFA");  // not reversed
    // They answer as before: no page, so grey.
    EXPECT_EQ(Page("Hold").LSKColorAll(1), fms::kLinkGrey);
    EXPECT_EQ(Page("Hold").RSKColorAll(1), fms::kLinkGrey);
}

TEST_F(CduKeys, TheGenericHalfOfTheLineKeys) {
    Press("LSK1L");  // <FMC on MENU: IDENT
    EXPECT_EQ(Cdu().Active(), &Page("Ident"));
    Press("LSK6L");  // <INDEX
    EXPECT_EQ(Cdu().Active(), &Page("Init_Ref"));
    EXPECT_EQ(Page("Init_Ref").LastKeyHit(), 0);  // line 6 is never the last key
    // A delete on a prompt line is refused and leaves the line.
    Press("DEL,LSK2L");
    EXPECT_EQ(Scratchpad(), Pad("INVALID DELETE"));
    EXPECT_EQ(Page("Init_Ref").LSK(2), "<POS");
    Press("CLR");
    // An empty scratchpad copies a line, blanks shown as "_"; entry boxes copy nothing.
    Press("HOLD,LSK4L");
    EXPECT_EQ(Cdu().Sp(1), "1.0_MIN");
    Press("CLR,CLR,CLR,CLR,CLR,CLR,CLR,INIT_REF,LSK2L");  // POS INIT
    Press("LSK2L");
    EXPECT_EQ(Cdu().Sp(1), "");
    // An entry the line already shows does nothing, not even a redraw.
    Press("ZXFA,LSK2L,ZXFA");
    const long writes = session.Display().Writes();
    Press("LSK2L");
    EXPECT_EQ(session.Display().Writes(), writes);
    EXPECT_EQ(Cdu().Sp(1), "ZXFA");
}

TEST_F(CduKeys, AnErrorBlocksEntriesButNotCopies) {
    Press("LSK1L,LSK6R,LSK6R,ZXFA,LSK1L,ZXMB,LSK1R,NEXT_PAGE,ABCDEF,LSK1R");
    ASSERT_TRUE(Cdu().IsError());
    Press("PREV_PAGE,ZZ,LSK3L");
    EXPECT_EQ(Page("Rte").LSK(3), "-----");  // the entry is refused
    // PERF INIT took no entry: its typing line is empty, and a key selects as ever.
    Press("INIT_REF,LSK3L");
    ASSERT_EQ(Cdu().Sp(1), "");
    Press("LSK3L");
    EXPECT_EQ(Page("Perf").LSK(3).find('\x01'), std::string::npos) << Page("Perf").LSK(3);
    EXPECT_TRUE(Cdu().IsError());
}

TEST(CduTool, RunsAPreflightFromTheCommandLine) {
    const std::string out = shelltest::TempFolder().Root() + ".out";
    const std::string command = std::string(SKYREND_BIN_DIR) + "/cdu --folder " +
                                SKYREND_SOURCE_DIR "/data --keys " + cdutest::kRouteKeys +
                                ",LEGS > " + out + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string screen = shelltest::ReadFile(out);
    fs::remove(out);
    std::vector<std::string> rows;
    for (size_t at = 0, nl; (nl = screen.find('\n', at)) != std::string::npos; at = nl + 1)
        rows.push_back(screen.substr(at, nl - at));
    ASSERT_EQ(rows.size(), 14u) << screen;
    EXPECT_EQ(rows[0], "        RTE LEGS     1/3") << "activated, not yet executed";
    EXPECT_EQ(rows[2], "FLW                     ");
    EXPECT_EQ(rows[1].substr(0, 4), "84\xC2\xB0");  // the degree sign in UTF-8
    EXPECT_EQ(rows[12], "<INDEX         RTE DATA>");
}

}  // namespace
