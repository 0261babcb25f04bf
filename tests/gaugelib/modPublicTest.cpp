/*
 * Checks small colour, number, text and path helpers against tables of inputs and expected
 * results. Each test builds its own data and shares no state with the others, so they can run in
 * any order. The image check alone touches the disk, in a temporary folder filled by the test
 * itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "VistrelTestSupport.h"
#include "gaugelib/modPublic.h"

using vistreltest::ErrorOf;
using vistreltest::TempFolder;

// The low byte of the host colour is red and the third byte blue, while the result has alpha on
// top, then red, green and blue. So 0x123456 (red 0x56, green 0x34, blue 0x12) at alpha 255
// becomes 0xFF563412.
TEST(modPublic, ColorToD3DPacksHostColoursWithAlpha) {
    struct Case {
        int32_t color;
        int16_t alpha;
        uint32_t expected;
    } cases[] = {
        {-1, 255, 0x00FFFFFF},          // no colour: transparent white
        {-2, 255, 0},                   // other negative values are no colour at all
        {255, 255, 0xFFFF0000},         // pure red
        {0xFF0000, 128, 0x800000FF},    // pure blue, half transparent
        {0, 0, 0},                      // black, transparent
        {0x01000000, 255, 0xFF000000},  // bits 24-30 are ignored
        {0x123456, 255, 0xFF563412},
    };
    // The result is compared as unsigned because an alpha of 128 or more sets the top bit, which
    // makes a signed value negative.
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(modPublic::ColorToD3D(c.color, c.alpha)), c.expected)
            << c.color << " alpha " << c.alpha;
}

// The rows fit scaling by a power of ten, adding 0.5 and cutting toward zero. 1.25 to one place
// goes 12.5, 13, 1.3, while -2.7 to none goes -2.2, -2. Negative decimals round left of the point:
// 1234 at -2 goes 12.84, 12, 1200.
TEST(modPublic, RoundDecimalsRoundsHalfUpAndCutsNegativesTowardZero) {
    struct Case {
        float value;
        int16_t decimals;
        float expected;
    } cases[] = {
        {2.5f, 0, 3.0f},   {1.25f, 1, 1.3f}, {1.24f, 1, 1.2f},   {-2.5f, 0, -2.0f},
        {-2.7f, 0, -2.0f}, {1234, -2, 1200}, {0.125f, 2, 0.13f}, {7.0f, 3, 7.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(modPublic::RoundDecimals(c.value, c.decimals), c.expected)
            << c.value << " to " << c.decimals;
    // 3e38 times 100 is beyond the range of a float, so the call must raise an error, not return
    // infinity.
    EXPECT_EQ(ErrorOf([] { modPublic::RoundDecimals(3e38f, 2); }), 6);
}

TEST(modPublic, FileNameOfPathSplitsOnBackslashOnly) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"a\\b\\c.png", "c.png"}, {"c.png", "c.png"}, {"a\\b\\", ""},
        {"a/b.png", "a/b.png"},   {"", ""},
    };
    // A path ending in a backslash has an empty name, and a path without one is its own name.
    for (const Case& c : cases) EXPECT_EQ(modPublic::FileNameOfPath(c.path), c.name) << c.path;
}

TEST(modPublic, ReplaceCharsOverwritesEveryOccurrence) {
    EXPECT_EQ(modPublic::ReplaceChars("1,5,7", ",", "."), "1.5.7");
    EXPECT_EQ(modPublic::ReplaceChars("157", ",", "."), "157");
    // Calls that could never end leave the text as it is.
    EXPECT_EQ(modPublic::ReplaceChars("a,b", ",", ","), "a,b");
    EXPECT_EQ(modPublic::ReplaceChars("a,b", "", "."), "a,b");
}

TEST(modPublic, IsImageFileWantsAnExistingFileWithAnImageEnding) {
    TempFolder dir;
    dir.Write("NEEDLE.PNG", "x");
    dir.Write("needle.jpeg", "x");
    dir.Write("face.gif", "x");
    dir.Write("notes.txt", "x");
    dir.Write(".hidden.png", "x");
    // A folder with an image ending, so that the ending and existence together are not enough.
    std::filesystem::create_directories(dir.File("folder.bmp"));
    std::string d = dir.Path();
    // The "\\0" row is a backslash and the digit 0, a name that does not exist, not a terminating
    // null. The bare "\\" row names the folder itself.
    struct Case {
        std::string path;
        bool expected;
    } cases[] = {
        {d + "\\NEEDLE.PNG", true},
        {d + "\\needle.png", true},  // names are matched as Windows matches them
        {d + "\\face.gif", true},
        {d + "\\needle.jpeg", false},
        {d + "\\missing.png", false},
        {d + "\\notes.txt", false},
        {d + "\\0", false},
        {d + "\\", false},
        {d + "\\.hidden.png", false},
        {d + "\\folder.bmp", false},
        {d + "\\*.png", false},  // a wildcard is never a pattern
    };
    for (const Case& c : cases) EXPECT_EQ(modPublic::IsImageFile(c.path), c.expected) << c.path;
}
