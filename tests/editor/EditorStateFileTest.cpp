// The state file Control.cfg and the path rules: pure functions, no window.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/EditorPaths.h"
#include "editor/EditorStateFile.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

using editor::EditorState;
using editor::ParseEditorState;
using editortest::ReadFile;
using editortest::WriteFile;
namespace fs = std::filesystem;

// Nine ids after five other values make the fourteen lines. The key before the comma is never
// matched, so a line moved up or down lands in a different field. Blanks around a value are
// dropped: "  ADI  " reads as "ADI" and " 3 " as 3.
TEST(EditorStateFile, ReadsTheFourteenLinesByPositionIgnoringTheKeys) {
    EditorState s = ParseEditorState(
        "Cockpit,B737\r\nType,panel2 - Overhead\r\nGauge,  ADI  \r\nTransparent, 1 \r\n"
        "Tab, 3 \r\nCaptionId,1\r\nScaleId,2\r\nTicId,3\r\nAnnularId,4\r\nNeedleId,5\r\n"
        "BugId,6\r\nIconId,7\r\nHubId,8\r\nFontId,9\r\n");
    EXPECT_EQ(s.Cockpit, "B737");
    EXPECT_EQ(s.Type, "panel2 - Overhead");
    // The panel name is the part of the entry before " - ", so "panel2 - Overhead" gives "panel2".
    EXPECT_EQ(s.PanelName(), "panel2");
    EXPECT_EQ(s.Gauge, "ADI");
    EXPECT_EQ(s.Transparent, 1);
    EXPECT_EQ(s.Tab, 3);
    // Each id in the text is one more than its index, so two ids read in the wrong order would
    // show here.
    for (int k = 0; k < editor::kKinds; ++k) EXPECT_EQ(s.Ids[k], k + 1);
    // Other keys, LF line ends: the position decides.
    EXPECT_EQ(ParseEditorState("a,X\nb,panel1 - Main, upper\n").PanelName(), "panel1");
}

TEST(EditorStateFile, ShortGarbledOrMissingFilesGiveDefaults) {
    struct Case {
        const char* name;
        std::string bytes;
        EditorState expected;
    };
    EditorState defaults;
    EditorState threeLines;
    threeLines.Cockpit = "Test";
    threeLines.Type = "panel1";
    threeLines.Gauge = "Dial";
    // The bytes case is built with an explicit length of 9, because its leading zero byte would
    // otherwise end the string at once. Of its first line only the byte after the comma is kept,
    // without the carriage returns. The second line has no comma and sets nothing.
    EditorState bytes = defaults;
    bytes.Cockpit = "\x80";
    // Every value in this case but the last is out of range, not a number or blank, and each falls
    // back to its own default. The final 4 is still read, so a bad line does not stop the lines
    // after it.
    EditorState badNumbers = defaults;
    badNumbers.Ids[editor::kFont] = 4;
    const Case cases[] = {
        {"empty", "", defaults},
        {"three lines", "Cockpit,Test\r\nType,panel1\r\nGauge,Dial\r\n", threeLines},
        {"no commas", "Test\r\npanel1\r\nDial\r\n1\r\n2\r\n", defaults},
        {"bytes", std::string("\x00\xFF\x01,\x80\r\r\n\x1A", 9), bytes},
        {"numbers out of range",
         "c,\r\nt,\r\ng,\r\nTransparent,7\r\nTab,12\r\nCaptionId,x\r\nScaleId,40000\r\n"
         "TicId,-40000\r\nAnnularId,\r\nNeedleId,1e300\r\nBugId,nan\r\nIconId,\"\r\n"
         "HubId,, \r\nFontId,4\r\n",
         badNumbers},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseEditorState(c.bytes), c.expected) << c.name;
    EXPECT_EQ(editor::ReadEditorState("/nonexistent/Control.cfg"), defaults);
}

TEST(EditorStateFile, WritesNumbersInPrintFormAndReadsBackWhatItWrote) {
    EditorState s;
    s.Cockpit = "Test";
    s.Type = "panel1 - Main panel";
    s.Gauge = "Dial";
    s.Transparent = 1;
    s.Tab = 3;
    // The ids cover a negative value and 32767, the largest a signed 16-bit number holds. The -3
    // stands at index 3, which is the AnnularId line checked below.
    s.Ids = {0, 1, 2, -3, 4, 5, 6, 7, 32767};
    std::string text = editor::FormatEditorState(s);
    EXPECT_EQ(text.substr(0, text.find("CaptionId")),
              "Cockpit,Test\r\nType,panel1 - Main panel\r\nGauge,Dial\r\nTransparent, 1 \r\n"
              "Tab, 3 \r\n");
    EXPECT_NE(text.find("\r\nAnnularId,-3\r\n"), std::string::npos);
    EXPECT_EQ(ParseEditorState(text), s);
    // A name with a comma survives the trip.
    s.Cockpit = "Cessna, 172";
    EXPECT_EQ(ParseEditorState(editor::FormatEditorState(s)), s);
    // So do tabs at the ends of a name, which the reader trims like blanks.
    s.Gauge = "\tDial";
    s.Type = "panel1\t";
    EXPECT_EQ(ParseEditorState(editor::FormatEditorState(s)), s);
}

TEST(EditorStateFile, ReplacesTheFileInOneStepAndKeepsItWhenItCannotWrite) {
    fs::path dir = fs::temp_directory_path() / ("skyrend-cfg-" + std::to_string(::getpid()));
    // An assertion that fails leaves the test before its last cleanup, so a folder from an earlier
    // run with the same process id may still be here.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string path = (dir / "Control.cfg").string();
    WriteFile(path, "old");
    EditorState s;
    s.Gauge = "Dial";
    ASSERT_TRUE(editor::WriteEditorState(path, s));
    EXPECT_EQ(ReadFile(path), editor::FormatEditorState(s));
    // Only the file itself is left: the scratch file was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // The parent folder does not exist, so the write has to report failure through its result.
    EXPECT_FALSE(editor::WriteEditorState((dir / "missing" / "Control.cfg").string(), s));
    fs::remove_all(dir);
}

TEST(EditorPaths, OnlyPlainNamesBecomeFolderOrFileNames) {
    for (const char* good : {"Generic", "B737-800", "Asi_A_1", "gauge 2", "v1.2"})
        EXPECT_TRUE(editor::IsPlainName(good)) << good;
    // A single dot inside a name is fine, as in "v1.2", but two in a row are refused even in the
    // middle, as in "a..b". Backslashes are refused as well as slashes.
    for (const char* bad : {"", "..", "a..b", "..\\x", "a\\b", "a/b", "c:x", "*", "a?b", "x\ty",
                            "<a>", "a|b", "\"q\""})
        EXPECT_FALSE(editor::IsPlainName(bad)) << bad;
}

TEST(EditorPaths, ImageCopiesMakeTheirFolderAndLeaveACopyOnItselfAlone) {
    fs::path dir = fs::temp_directory_path() / ("skyrend-img-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Only the source folder is made here. Neither "images" nor the folder below it exists, so the
    // copy must create both levels.
    WriteFile(dir / "src" / "a.png", "png");
    std::string reason;
    std::string target = (dir / "images" / "Dial_A_1").string();
    ASSERT_TRUE(editor::CopyImageInto((dir / "src" / "a.png").string(), target, "a.png", reason));
    EXPECT_EQ(ReadFile(fs::path(target) / "a.png"), "png");
    // The chosen file is the copy itself: nothing to do, and it is still there.
    EXPECT_TRUE(editor::CopyImageInto(target + "/a.png", target, "a.png", reason)) << reason;
    EXPECT_EQ(ReadFile(fs::path(target) / "a.png"), "png");
    EXPECT_FALSE(
        editor::CopyImageInto((dir / "src" / "gone.png").string(), target, "gone.png", reason));
    EXPECT_FALSE(reason.empty());
    // The source exists this time, so the refusal can only come from the target name, which would
    // climb out of the folder.
    EXPECT_FALSE(
        editor::CopyImageInto((dir / "src" / "a.png").string(), target, "..\\a.png", reason));
    fs::remove_all(dir);
}

}  // namespace
