// The stick file: its three forms of axis line, its buttons, short and long files, the
// decimal separator, and the save.
#include <gtest/gtest.h>

#include <filesystem>

#include "input/StickFile.h"
#include "platform/win32/NumberFormat.h"
#include "tests/shell/TempFolder.h"

namespace {

using input::StickFileRead;
using input::StickSettings;

// Fifteen lines, Button-1 to Button-15. Of the first four, Button-2 leaves out its last field, and
// from Button-5 on a line holds one value only. With four axis lines in front they make the
// nineteen lines of a whole file.
const char* kButtonsAndMore =
    "Button-1,230,0,1\r\nButton-2,46,1\r\nButton-3,126,2,3\r\nButton-4,999,1,1\r\n"
    "Button-5,0\r\nButton-6,201\r\nButton-7,2\r\nButton-8,3\r\nButton-9,4\r\nButton-10,5\r\n"
    "Button-11,6\r\nButton-12,7\r\nButton-13,8\r\nButton-14,9\r\nButton-15,1112\r\n";

// Fresh stick objects: every curve the identity, channel 1 selecting sub-panels.
StickSettings Fresh() {
    StickSettings s;
    s.Axes[1].Code = "999";
    return s;
}

// The axes text must be four lines, each closed by \r\n, or the button lines are taken at the
// wrong place and the file no longer counts as complete.
StickFileRead Read(const std::string& axes) {
    return input::ReadStickFile(axes + kButtonsAndMore, Fresh());
}

TEST(StickFile, ReadsTheThreeFormsOfAxisLine) {
    StickFileRead r = Read(
        "X-Axis, 5,100,0,1,7,10,20,40,0.5,1.333333,2,1\r\n"  // thirteen fields
        "Y-Axis, 13,50,1,0\r\n"                              // five: the last is the inversion
        "Z-Axis, 17,0,1\r\n"                                 // four: damping stands for both
        "R-Axis, 16,0,0\r\n");
    ASSERT_TRUE(r.Complete()) << r.Error;
    // Four axis lines and fifteen button lines.
    EXPECT_EQ(r.LinesRead, 19);
    const auto& x = r.Settings.Axes[0];
    EXPECT_EQ(x.Code, "5");
    EXPECT_EQ(x.NullZone, "100");
    EXPECT_EQ(x.Damp, 0);
    EXPECT_EQ(x.Mode, "1");
    EXPECT_EQ(x.Acceleration, "7");
    // Fields seven to twelve make the curve; the thirteenth, after it, is the inversion.
    EXPECT_EQ(x.Curve, (input::SensitivityCurve{10, 20, 40, 0.5f, 1.333333f, 2}));
    EXPECT_EQ(x.Invert, 1);

    const auto& y = r.Settings.Axes[1];
    EXPECT_EQ(y.Code, "13");
    // In "13,50,1,0" the 1 is the damping and the 0 the inversion. The line says nothing of mode,
    // acceleration or curve, so these come out as "0", "1" and the identity.
    EXPECT_EQ(y.Damp, 1);
    EXPECT_EQ(y.Invert, 0);
    EXPECT_EQ(y.Mode, "0");
    EXPECT_EQ(y.Acceleration, "1");
    EXPECT_EQ(y.Curve, input::SensitivityCurve{});

    // The single last value of "17,0,1" lands in both Damp and Invert.
    EXPECT_EQ(r.Settings.Axes[2].Damp, 1);
    EXPECT_EQ(r.Settings.Axes[2].Invert, 1);
    EXPECT_EQ(r.Settings.Axes[3].Invert, 0);
}

TEST(StickFile, ReadsButtonLinesWithAndWithoutTheirAcceleration) {
    StickFileRead r = Read("X-Axis, 5,1,0\r\nY-Axis, 5,1,0\r\nZ-Axis, 5,1,0\r\nR-Axis, 5,1,0\r\n");
    ASSERT_TRUE(r.Complete()) << r.Error;
    const auto& b = r.Settings.Buttons;
    EXPECT_EQ(b[0].Code, "230");
    EXPECT_EQ(b[0].Kind, "0");
    EXPECT_EQ(b[0].Acceleration, "1");
    EXPECT_EQ(b[1].Kind, "1");
    EXPECT_EQ(b[1].Acceleration, "1");  // three fields
    EXPECT_EQ(b[2].Acceleration, "3");
    // MoreButtons starts at Button-5, so Button-n is at index n - 5 and Button-15 at index 10.
    EXPECT_EQ(r.Settings.MoreButtons[0], "0");
    EXPECT_EQ(r.Settings.MoreButtons[1], "201");
    EXPECT_EQ(r.Settings.MoreButtons[10], "1112");
}

TEST(StickFile, AShortOrMalformedFileKeepsWhatWasReadAndSaysWhy) {
    struct Case {
        std::string text;
        // Counts only lines taken whole: a bad Button-1 after four good axis lines gives 4, and a
        // bad first line gives 0.
        int linesRead;
        const char* error;
    };
    const std::string axes = "X-Axis, 5,1,0\r\nY-Axis, 6,1,0\r\nZ-Axis, 7,1,0\r\nR-Axis, 8,1,0\r\n";
    // Three texts end too early, after an axis line, among the first four buttons and among the
    // later ones. The others fail on a value: a word where a number belongs, a damping of 3, or a
    // code too large.
    const Case cases[] = {
        {"X-Axis, 5,1,0\r\nY-Axis, 6,1,0\r\n", 2, "Input past end of file"},
        {axes + "Button-1,230,0,1\r\n", 5, "Input past end of file"},
        {axes +
             "Button-1,230,0,1\r\nButton-2,1,0\r\nButton-3,1,0\r\nButton-4,1,0\r\nButton-5,1\r\n",
         9, "Input past end of file"},
        {"X-Axis, 5,1,x\r\n", 0, "Type mismatch"},
        {"X-Axis, 5,1,0,0,1,0,33,66,1,one,1,0\r\n", 0, "Type mismatch"},
        {"X-Axis, 5,1,3\r\n", 0, "Invalid property value"},
        {axes + "Button-1,jump,0\r\n", 4, "Type mismatch"},
        {"X-Axis, 99999,1,0\r\n", 0, "Overflow"},
    };
    for (const Case& c : cases) {
        StickFileRead r = input::ReadStickFile(c.text, Fresh());
        EXPECT_EQ(r.LinesRead, c.linesRead) << c.text;
        EXPECT_EQ(r.Error, c.error) << c.text;
    }
    StickFileRead r = input::ReadStickFile("X-Axis, 5,1,0\r\nY-Axis, 6,1,0\r\n", Fresh());
    // The second line was read, so its code replaced the "999" that Fresh() put there.
    EXPECT_EQ(r.Settings.Axes[1].Code, "6");
    // The third line never came, so this axis still has what Fresh() gave it.
    EXPECT_EQ(r.Settings.Axes[2].Code, "");
    EXPECT_EQ(r.Settings.Axes[2].Curve, input::SensitivityCurve{});
}

TEST(StickFile, LinesAfterTheNineteenthAreNeverRead) {
    StickFileRead r = Read("X-Axis, 5,1,0\r\nY-Axis, 5,1,0\r\nZ-Axis, 5,1,0\r\nR-Axis, 5,1,0\r\n");
    // The same nineteen lines with two more that could not be parsed; an attempt to read them
    // would show up as an error or as different settings.
    StickFileRead longer = input::ReadStickFile(
        "X-Axis, 5,1,0\r\nY-Axis, 5,1,0\r\nZ-Axis, 5,1,0\r\nR-Axis, 5,1,0\r\n" +
            std::string(kButtonsAndMore) + "garbage,,,\r\nmore\r\n",
        Fresh());
    ASSERT_TRUE(longer.Complete()) << longer.Error;
    EXPECT_EQ(longer.Settings, r.Settings);
}

TEST(StickFile, WrittenAndReadBackUnderEitherDecimalSeparator) {
    StickSettings s = Fresh();
    // The values stand in the order in which the line writes them: code, null zone, damping, mode,
    // acceleration, the six curve values, inversion.
    s.Axes[0] = {"13", "100", 1, "0", "1", {0, 33, 66, 1, 1, 1}, 0};
    s.Axes[2] = {"22", "0", 0, "1", "4", {-5.25f, 12.5f, 80, 0.5f, 1.333333f, 2.75f}, 1};
    s.Axes[3] = {"", "7", 0, "0", "1", {0, 0, 0, 0.001f, 1, 0}, 1};  // quadratic, no function
    s.Buttons[0] = {"230", "0", "1"};
    // An empty code must still be written as an empty field, "Button-4,,1,1", or the fields after
    // it would move up by one.
    s.Buttons[3] = {"", "1", "1"};
    s.MoreButtons[4] = "3112";
    for (char separator : {'.', ','}) {
        // Writing and reading both happen under this separator. The text must keep the period
        // either way: with a decimal comma, 12.5 would become two fields.
        win32::NumberFormat::Scope locale{separator, separator == '.' ? ',' : '.'};
        const std::string text = input::StickFileText(s);
        EXPECT_NE(text.find("Z-Axis, 22,0,0,1,4,-5.25,12.5,80,0.5,1.333333,2.75,1\r\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("X-Axis, 13,100,1,0,1,0,33,66,1,1,1,0\r\n"), std::string::npos);
        EXPECT_NE(text.find("Button-4,,1,1\r\n"), std::string::npos);
        size_t lines = 0;
        // Steps over both characters of each line end, so every written line is counted once.
        for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2))
            ++lines;
        EXPECT_EQ(lines, 19u);
        // Starts from empty settings, not Fresh(), so the "999" of channel 1 can only come from
        // the text.
        StickFileRead r = input::ReadStickFile(text, StickSettings{});
        ASSERT_TRUE(r.Complete()) << r.Error;
        EXPECT_EQ(r.Settings, s) << separator;
    }
}

TEST(StickFile, SavesInOneStepAndSaysWhenItCannot) {
    shelltest::TempFolder dir;
    const std::string file = dir.Native("Cockpits/Generic/stick/stick0.cfg");
    StickSettings s = Fresh();
    // An empty result means the save succeeded; otherwise the result is the error text.
    EXPECT_EQ(input::SaveStickFile(file, s), "");  // the stick folder is made
    EXPECT_EQ(shelltest::ReadFile(file), input::StickFileText(s));
    s.Axes[0].Code = "14";
    // The second save goes over an existing file and must replace it whole.
    EXPECT_EQ(input::SaveStickFile(file, s), "");
    EXPECT_EQ(input::ReadStickFile(shelltest::ReadFile(file), StickSettings{}).Settings, s);
    for (const auto& e : std::filesystem::directory_iterator(dir.Native("Cockpits/Generic/stick")))
        EXPECT_EQ(e.path().filename(), "stick0.cfg");  // no scratch file left behind

    // A stick folder that is a file: nothing can be written there.
    shelltest::WriteFile(dir.Native("Other/stick"), "a file");
    EXPECT_NE(input::SaveStickFile(dir.Native("Other/stick/stick0.cfg"), s), "");
    // The failed save must leave the file that stood in its way untouched.
    EXPECT_EQ(shelltest::ReadFile(dir.Native("Other/stick")), "a file");
}

TEST(StickFile, IsNamedAfterTheStickInTheCockpitsStickFolder) {
    // The separator is added even though the folder already ends in one, hence the doubled
    // backslash; the stick number goes into the name unchanged, 3 giving stick3.cfg.
    EXPECT_EQ(input::StickFilePath("C:\\Skyrend\\Cockpits\\Generic\\", 3),
              "C:\\Skyrend\\Cockpits\\Generic\\\\stick\\stick3.cfg");
}

}  // namespace

namespace {

TEST(StickFile, TheSampleCockpitsStickFilesReadWhole) {
    for (const char* name : {"stick0.cfg", "stick1.cfg"}) {
        const std::string path =
            std::string(SKYREND_SOURCE_DIR) + "/data/Cockpits/Generic/stick/" + name;
        const std::string text = shelltest::ReadFile(path);
        input::StickFileRead r = input::ReadStickFile(text, input::StickSettings{});
        // A check that does not stop the test, so the second file is looked at even when the first
        // fails.
        EXPECT_TRUE(r.Complete()) << name << ": " << r.Error;
        // Holds only while the sample files use the full form the writer produces, with thirteen
        // fields to an axis line; a shorter form would read well but be written back longer.
        EXPECT_EQ(input::StickFileText(r.Settings), text) << name;  // written as it was read
    }
}

}  // namespace
