// Ini access, the log and the locale separators.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/win32/NumberFormat.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"
#include "shell/ShellGlobals.h"
#include "shell/clsIniRw.h"
#include "shell/modLocale.h"
#include "shell/modMain.h"
#include "tests/shell/TempFolder.h"

namespace {

using shelltest::ReadFile;
using shelltest::TempFolder;
using shelltest::WriteFile;

// Checks ini values, log lines and number separators against files in a temporary folder and the
// process-wide state the routines rely on. The ini fixture flushes the profile cache before each
// test, so no test starts from another's cached content. The log fixture resets the shell globals
// and points their text path into its own folder. Locales are swapped through scope objects, which
// hold for the enclosing block. Paths come in two forms: Native for the test's own file access,
// Win for the routines under test.
class IniTest : public ::testing::Test {
  protected:
    void SetUp() override { win32::FlushPrivateProfileCache(); }
    std::string Ini() const { return dir.Win("test.ini"); }
    TempFolder dir;
};

TEST_F(IniTest, ReadRulesInEveryLocale) {
    WriteFile(dir.Native("test.ini"),
              "[S]\r\na=12.5\r\nb=-3\r\nc=1e3\r\nd=.5\r\ne=8.1.0\r\nf=abc\r\ng=1,5\r\n"
              "h=  \"quoted\"  \r\ni=\r\n");
    // Key g is left out because its reading depends on the locale. The rest must read alike in
    // both: 1e3 is a number, while .5 without a leading digit and 8.1.0 stay text. Outer blanks
    // and quotes are dropped, and an empty value reads the same as a missing key.
    struct Case {
        const char* key;
        bool number;
        double value;
        const char* text;
    } cases[] = {
        {"a", true, 12.5, ""},     {"b", true, -3, ""},      {"c", true, 1000, ""},
        {"d", false, 0, ".5"},     {"e", false, 0, "8.1.0"}, {"f", false, 0, "abc"},
        {"h", false, 0, "quoted"}, {"i", false, 0, ""},      {"missing", false, 0, ""},
    };
    for (char decimal : {'.', ','}) {
        win32::NumberFormat::Scope locale(decimal);
        for (const auto& c : cases) {
            // The section is asked for as "s" though the file has [S], so this also covers
            // matching without regard to case.
            vb::Variant v = clsIniRw::ReadIniValue("s", c.key, Ini());
            EXPECT_EQ(v.HoldsNumber(), c.number) << c.key << " in locale " << decimal;
            if (c.number)
                EXPECT_DOUBLE_EQ(v.ToDouble(), c.value) << c.key;
            else
                EXPECT_EQ(v.StringValue(), c.text) << c.key;
        }
    }
    // A decimal comma written by hand reads as its whole part where the locale accepts it.
    win32::NumberFormat::Scope comma(',');
    vb::Variant g = clsIniRw::ReadIniValue("S", "g", Ini());
    ASSERT_TRUE(g.HoldsNumber());
    EXPECT_EQ(g.ToDouble(), 1.0);
}

TEST_F(IniTest, NumbersAreWrittenWithAPointInACommaLocale) {
    win32::NumberFormat::Scope comma(',', '.');
    clsIniRw::WriteIniValue("Avionel", "Single", vb::Variant(1.5f), Ini());
    clsIniRw::WriteIniValue("Avionel", "Double", vb::Variant(0.1), Ini());
    clsIniRw::WriteIniValue("Avionel", "Long", vb::Variant(int32_t{-480000}), Ini());
    // Not numeric text, so its comma must survive, unlike a decimal comma.
    clsIniRw::WriteIniValue("Avionel", "Text", vb::Variant("x,y"), Ini());
    clsIniRw::WriteIniValue("Avionel", "Flag", vb::Variant(true), Ini());
    std::string content = ReadFile(dir.Native("test.ini"));
    // Searching up to the line end makes the match exact: 1.50 or a longer run of digits would
    // fail.
    EXPECT_NE(content.find("Single=1.5\r\n"), std::string::npos) << content;
    EXPECT_NE(content.find("Double=0.1\r\n"), std::string::npos);
    EXPECT_NE(content.find("Long=-480000\r\n"), std::string::npos);
    EXPECT_NE(content.find("Text=x,y\r\n"), std::string::npos);
    EXPECT_NE(content.find("Flag=True\r\n"), std::string::npos);

    // Round trip: what was written reads back as the same number.
    EXPECT_DOUBLE_EQ(clsIniRw::ReadIniValue("Avionel", "single", Ini()).ToDouble(), 1.5);
    EXPECT_DOUBLE_EQ(clsIniRw::ReadIniValue("AVIONEL", "Double", Ini()).ToDouble(), 0.1);
    EXPECT_EQ(clsIniRw::ReadIniValue("Avionel", "Long", Ini()).ToDouble(), -480000);
}

TEST_F(IniTest, NumericTextFollowsTheLocalesNumberTest) {
    {
        // Commas group digits here, so 10,20 is numeric text and is stored with a point.
        win32::NumberFormat::Scope dot('.', ',');
        // The result is 10.20 and not 10.2 or 1020: the comma is exchanged in the text itself, and
        // the trailing zero stays.
        EXPECT_EQ(clsIniRw::TextToStore(vb::Variant("10,20")), "10.20");
    }
    {
        win32::NumberFormat::Scope comma(',', '.');
        EXPECT_EQ(clsIniRw::TextToStore(vb::Variant("10,20")), "10.20");
    }
    win32::NumberFormat::Scope dotBlank('.', ' ');
    // With a point for decimals and a blank for grouping, the comma has no role in a number, so
    // the text is stored unchanged.
    EXPECT_EQ(clsIniRw::TextToStore(vb::Variant("10,20")), "10,20");
}

TEST_F(IniTest, LongValuesAreCutAndKeysReplacedInPlace) {
    std::string longValue(300, 'x');
    clsIniRw::WriteIniValue("S", "Long", vb::Variant(longValue), Ini());
    // Only the value read back is checked, 255 of the 300 characters; the test does not settle
    // whether the write or the read makes the cut.
    EXPECT_EQ(clsIniRw::ReadIniValue("S", "Long", Ini()).StringValue(), std::string(255, 'x'));

    WriteFile(dir.Native("test.ini"), "; kept\r\n[S]\r\nA=1\r\nB=2\r\n[T]\r\nC=3\r\n");
    // The file was just rewritten behind the profile cache, so the cache must be dropped before
    // the next call, or that call could work from the old content.
    win32::FlushPrivateProfileCache();
    clsIniRw::WriteIniValue("s", "a", vb::Variant(int16_t{7}), Ini());
    clsIniRw::WriteIniValue("S", "New", vb::Variant("v"), Ini());
    clsIniRw::DeleteKey("T", "C", Ini());
    std::string content = ReadFile(dir.Native("test.ini"));
    EXPECT_NE(content.find("; kept\r\n"), std::string::npos) << content;
    // If =7 were missing, find would return npos, the largest value, and the comparison would fail
    // as well.
    EXPECT_LT(content.find("=7"), content.find("B=2"));
    EXPECT_LT(content.find("New=v"), content.find("[T]"));
    EXPECT_EQ(content.find("C=3"), std::string::npos);

    std::string section;
    clsIniRw::ReadSection("S", section, Ini());
    // The section comes back as key=value entries, each closed by a zero. The key keeps the file's
    // spelling, A, though it was written as a. The zero is added as a char because a string
    // literal converted to std::string would end at it.
    EXPECT_EQ(section.find(std::string("A=7") + '\0'), 0u) << section;
    EXPECT_NE(section.find(std::string("B=2") + '\0'), std::string::npos);
}

TEST_F(IniTest, ValueOrDefault) {
    vb::Variant result;
    clsIniRw::ValueOrDefault(vb::Variant(""), vb::Variant(5.0), result);
    EXPECT_EQ(result.ToDouble(), 5.0);
    // Only empty text gives way to the default; "0" is a value and comes back as text.
    clsIniRw::ValueOrDefault(vb::Variant("0"), vb::Variant(5.0), result);
    EXPECT_EQ(result.StringValue(), "0");
}

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset has to come before TextPath is set, or it would undo the setting.
        shell::ResetGlobals();
        std::filesystem::create_directories(dir.Native("txt"));
        shell::G().TextPath = dir.Win("txt");
    }
    // Keeps later tests from inheriting a text path into this test's folder.
    void TearDown() override { shell::ResetGlobals(); }
    TempFolder dir;
};

TEST_F(LogTest, EachLineEndsInCrLf) {
    modMain::WriteLog("a");
    modMain::WriteLog("b");
    // The second call appends to the file instead of replacing it.
    EXPECT_EQ(ReadFile(dir.Native("txt/log.txt")), "a\r\nb\r\n");
}

TEST_F(LogTest, AMissingTextFolderLosesTheLineNotTheProgram) {
    shell::G().TextPath = dir.Win("nowhere");
    EXPECT_NO_THROW(modMain::WriteLog("lost"));
    EXPECT_FALSE(std::filesystem::exists(dir.Native("nowhere")));
}

// A log that cannot be written (its folder missing, a folder in place of the file) is said once
// on the standard error, with the file and the cause, however many lines are lost; once lines go
// in again, a new fault is said again.
TEST_F(LogTest, ALogThatCannotBeWrittenIsSaidOnce) {
    struct Case {
        const char* name;
        std::string textPath, cause;
        // Brings about the fault just before the case runs; the first case needs nothing, since
        // its folder is never created.
        std::function<void()> make;
    } cases[] = {
        {"no folder", dir.Win("nowhere"), "folder not found", [] {}},
        {"a folder in the way", dir.Win("txt"), "a folder of that name is in the way",
         [this] { std::filesystem::create_directory(dir.Native("txt/log.txt")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        shell::G().TextPath = c.textPath;
        testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i) modMain::WriteLog("lost");
        const std::string said = testing::internal::GetCapturedStderr();
        // Comparing the whole captured text is what proves the message appears once for three lost
        // lines.
        EXPECT_EQ(said, "The log " + win32::Path::Shown(c.textPath + "\\log.txt") +
                            " cannot be written (" + c.cause +
                            "): its lines are lost until it can\n");
        // Lines go in again: the next fault is a new one.
        std::filesystem::create_directories(dir.Native("elsewhere"));
        shell::G().TextPath = dir.Win("elsewhere");
        testing::internal::CaptureStderr();
        // This successful write ends the fault. Without it the second case could not count on a
        // message of its own.
        modMain::WriteLog("kept");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(ReadFile(dir.Native("elsewhere/log.txt")), "kept\r\n");
        // Both cases log to this same file, so without the removal the second would read two kept
        // lines instead of one.
        std::filesystem::remove(dir.Native("elsewhere/log.txt"));
    }
}

TEST(Locale, ThousandsSeparatorIsKeptApartAndRestored) {
    // The thousands separator becomes the counterpart of the decimal one: a point beside a decimal
    // comma, a comma beside a decimal point. So comma and blank give a point, while point and
    // comma already fit. A decimal apostrophe is neither, and its blank is left alone.
    struct Case {
        char decimal;
        char thousands;
        char during;
    } cases[] = {
        {',', ' ', '.'}, {'.', ',', ','}, {',', '.', '.'}, {'.', '\'', ','}, {'\'', ' ', ' '},
    };
    for (const auto& c : cases) {
        shell::ResetGlobals();
        win32::NumberFormat::Scope user(c.decimal, c.thousands);
        modLocale::SetBrantecSeparators();
        EXPECT_EQ(win32::NumberFormat::ThousandsSeparator(), c.during) << c.decimal;
        // The flag is set only if the separator really moved, here in the first and fourth cases;
        // in the others the restore must leave everything as it was.
        EXPECT_EQ(shell::G().SeparatorsChanged, c.during != c.thousands);
        modLocale::RestoreSeparators();
        EXPECT_EQ(win32::NumberFormat::ThousandsSeparator(), c.thousands) << c.decimal;
        EXPECT_FALSE(shell::G().SeparatorsChanged);
    }
    shell::ResetGlobals();
}

}  // namespace
