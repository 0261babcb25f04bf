/*
 * Runs the INI profile functions against real files and pins down both the values read and the
 * exact bytes a write leaves behind. The table of read cases uses one fixture file that the tests
 * leave untouched; the write tests copy it into a temporary folder first and compare the result
 * with the original text plus the change expected. The later tests build small files of their own
 * to cover line ends, upper and lower case in file names, damaged content and changes made by
 * others between two reads.
 */
#include "platform/win32/PrivateProfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "TempDir.h"

namespace {

using win32::GetPrivateProfileSection;
using win32::GetPrivateProfileString;
using win32::WritePrivateProfileSection;
using win32::WritePrivateProfileString;

const std::string kFixture = std::string(SKYREND_FIXTURES) + "/settings.ini";

// Expected text for the Long key, whose value runs through the alphabet over and over: after z,
// index 26 starts again at a.
std::string Alphabet(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

// The buffer size counts the closing NUL, so a size of 10 leaves room for 9 characters. The text
// in what also names the test, so two cases must not end up with the same name.
struct ReadCase {
    const char* what;
    const char* section;
    const char* key;
    const char* defaultValue;
    std::size_t buffer;
    std::string expected;
};

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FollowsTheWindowsRules) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(GetPrivateProfileString(std::string(c.section), std::string(c.key), c.defaultValue,
                                      c.buffer, kFixture),
              c.expected);
}

// An empty value is still a value, so the default does not replace it. A default loses its
// trailing blanks and is cut like a value: "abcdef" with a buffer of 4 gives "abc".
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    testing::Values(
        ReadCase{"exact", "General", "Name", "", 256, "Generic"},
        ReadCase{"case", "GENERAL", "nAmE", "", 256, "Generic"},
        ReadCase{"trimmed", "general", "spaced key", "", 256, "padded value"},
        ReadCase{"double quotes", "General", "Quoted", "", 256, "  keeps inner blanks  "},
        ReadCase{"single quotes", "General", "Single", "", 256, "single quoted"},
        ReadCase{"one quote kept", "General", "HalfQuoted", "", 256, "\"only one"},
        ReadCase{"unlike quotes kept", "General", "Mixed", "", 256, "\"a'"},
        ReadCase{"empty value, not the default", "General", "Empty", "dflt", 256, ""},
        ReadCase{"missing key", "General", "Nothing", "dflt  ", 256, "dflt"},
        ReadCase{"missing section", "Nowhere", "Name", "dflt", 256, "dflt"},
        ReadCase{"first key wins", "General", "Twice", "", 256, "first"},
        ReadCase{"later = are value", "General", "Equals", "", 256, "a=b=c"},
        ReadCase{"255 cut", "General", "Long", "", 256, Alphabet(255)},
        ReadCase{"caller's buffer", "General", "Long", "", 10, Alphabet(9)},
        ReadCase{"default cut too", "General", "Nothing", "abcdef", 4, "abc"},
        ReadCase{"first section wins", "General", "Extra", "dflt", 256, "dflt"},
        ReadCase{"pairs above sections", "", "orphan", "dflt", 256, "dflt"},
        ReadCase{"no '=' is no key", "General", "no equals sign here", "dflt", 256, "dflt"},
        ReadCase{"code page case", "PANEL", "CAF\xC9", "", 256, "cr\xE8me"}),
    [](const testing::TestParamInfo<ReadCase>& info) {
        std::string name;
        // GoogleTest takes only letters, digits and underscores in a test name, so "255 cut"
        // becomes 255_cut. The cast matters since isalnum is undefined for negative char values.
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(ProfileRead, MissingFileGivesTheDefault) {
    EXPECT_EQ(GetPrivateProfileString("General", "Name", "none", "/nonexistent/x.ini"), "none");
}

TEST(ProfileRead, ListsSectionsAndKeysWithTheBufferRule) {
    using std::nullopt;
    // Each name ends in its own NUL: General takes 8 bytes and Panel 6, hence 14. The length is
    // passed because a plain C string would stop at the first NUL. The second [general] section
    // adds no entry.
    std::string all = std::string("General\0Panel\0", 14);
    EXPECT_EQ(GetPrivateProfileString(nullopt, nullopt, "", 256, kFixture), all);
    // Seven letters and a NUL do not fit in 8 with the final NUL: the list is cut to 6 + NUL.
    EXPECT_EQ(GetPrivateProfileString(nullopt, nullopt, "", 8, kFixture),
              std::string("Genera\0", 7));
    EXPECT_EQ(GetPrivateProfileString(nullopt, nullopt, "", 15, kFixture), all);
    EXPECT_EQ(GetPrivateProfileString(std::string("panel"), nullopt, "", 256, kFixture),
              std::string("Width\0Caf\xE9\0", 11));
    // Twice is listed once although the section holds it twice, and the line with no equals sign
    // gives no key.
    EXPECT_EQ(win32::GetPrivateProfileKeys("general", kFixture),
              (std::vector<std::string>{"Name", "Spaced Key", "Quoted", "Single", "HalfQuoted",
                                        "Mixed", "Empty", "Twice", "Equals", "Long"}));
    EXPECT_TRUE(win32::GetPrivateProfileKeys("Nowhere", kFixture).empty());
    // Lines come back with their values: 11 characters and a NUL for Width, 10 and a NUL for the
    // other, 23 in all.
    EXPECT_EQ(GetPrivateProfileSection("Panel", 256, kFixture),
              std::string("Width=15360\0Caf\xE9=cr\xE8me\0", 23));
}

class ProfileWrite : public testing::Test {
  protected:
    void SetUp() override {
        original_ = TempDir::ReadFile(kFixture);
        dir_.Write("settings.ini", original_);
        file_ = dir_ / "settings.ini";
    }
    std::string Content() const { return dir_.Read("settings.ini"); }
    // The fixture with one text replaced, to state exactly what a write may change.
    std::string OriginalWith(const std::string& from, const std::string& to) const {
        std::string s = original_;
        // Only the first match is replaced. EXPECT is used since an ASSERT cannot return from a
        // function with a result; if the text is missing, replace then throws out_of_range and the
        // test fails.
        auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    }

    TempDir dir_;
    std::string original_;
    std::string file_;
};

TEST_F(ProfileWrite, ReplacesInPlaceKeepingEverythingElse) {
    ASSERT_TRUE(WritePrivateProfileString(std::string("GENERAL"), std::string("name"),
                                          std::string("Boeing"), file_));
    EXPECT_EQ(Content(), OriginalWith("Name=Generic\r\n", "Name=Boeing\r\n"));
    EXPECT_EQ(GetPrivateProfileString("General", "Name", "", file_), "Boeing");
    // The duplicate section's key of the same name is left alone.
    EXPECT_NE(Content().find("Name=Duplicate section"), std::string::npos);
}

TEST_F(ProfileWrite, SameValueLeavesTheFileAlone) {
    ASSERT_TRUE(WritePrivateProfileString(std::string("General"), std::string("Name"),
                                          std::string("Generic"), file_));
    EXPECT_EQ(Content(), original_);
}

TEST_F(ProfileWrite, NewKeyGoesAtTheEndOfItsSection) {
    // No blank line separates [Panel] from the next section, so the new line goes directly before
    // that header.
    ASSERT_TRUE(WritePrivateProfileString(std::string("panel"), std::string("Height"),
                                          std::string("11520"), file_));
    EXPECT_EQ(Content(),
              OriginalWith("cr\xE8me\r\n[general]", "cr\xE8me\r\nHeight=11520\r\n[general]"));
    // After the section's last line that is not blank, so the blank line before the next
    // section stays where it was.
    ASSERT_TRUE(WritePrivateProfileString(std::string("General"), std::string("New"),
                                          std::string("1"), file_));
    EXPECT_NE(Content().find("no equals sign here\r\nNew=1\r\n\r\n[Panel]"), std::string::npos);
}

TEST_F(ProfileWrite, NewSectionGoesAtTheEnd) {
    ASSERT_TRUE(WritePrivateProfileString(std::string("Position"), std::string("Lat"),
                                          std::string("51.5"), file_));
    EXPECT_EQ(Content(), original_ + "[Position]\r\nLat=51.5\r\n");
}

TEST_F(ProfileWrite, DeletesKeysAndSections) {
    // A value of nullopt deletes the key, a key of nullopt deletes the whole section. Only the
    // first match goes, one for each call.
    ASSERT_TRUE(WritePrivateProfileString(std::string("General"), std::string("TWICE"),
                                          std::nullopt, file_));
    EXPECT_EQ(Content(), OriginalWith("Twice=first\r\n", ""));
    // The second of the duplicates now answers.
    EXPECT_EQ(GetPrivateProfileString("General", "Twice", "", file_), "second");

    ASSERT_TRUE(WritePrivateProfileString(std::string("Panel"), std::nullopt, std::nullopt, file_));
    EXPECT_EQ(Content().find("[Panel]"), std::string::npos);
    EXPECT_EQ(Content().find("Width=15360"), std::string::npos);
    EXPECT_NE(Content().find("\r\n[general]\r\nName=Duplicate section"), std::string::npos);

    std::string before = Content();
    // Deleting what is not there counts as success, because the wanted state already holds; the
    // text must stay the same to the byte.
    EXPECT_TRUE(
        WritePrivateProfileString(std::string("Nowhere"), std::nullopt, std::nullopt, file_));
    EXPECT_TRUE(WritePrivateProfileString(std::string("General"), std::string("Nothing"),
                                          std::nullopt, file_));
    EXPECT_EQ(Content(), before);
}

TEST_F(ProfileWrite, RefusesTextThatWouldBreakTheFile) {
    using S = std::optional<std::string>;
    struct Bad {
        S section, key, value;
    };
    // Each of these would read back as something else: a line break starts a new line, an equals
    // sign moves the end of the key, a leading bracket turns the pair into a header, a closing one
    // ends the section name early. A key of blanks is empty once trimmed.
    const Bad cases[] = {
        {S("General"), S("Name"), S("one\r\n[Injected]")},
        {S("General"), S("Na\nme"), S("x")},
        {S("General"), S("a=b"), S("x")},
        {S("General"), S("[x"), S("x")},
        {S("General"), S("  "), S("x")},
        {S("Gen]eral"), S("Name"), S("x")},
        {S("Gen\neral"), S("Name"), S("x")},
    };
    for (const Bad& b : cases)
        EXPECT_FALSE(WritePrivateProfileString(b.section, b.key, b.value, file_));
    EXPECT_EQ(Content(), original_);
}

TEST(ProfileFile, CreatesAMissingFileButNotItsFolder) {
    TempDir dir;
    ASSERT_TRUE(WritePrivateProfileString(std::string("S"), std::string("k"), std::string("v"),
                                          dir / "new.ini"));
    EXPECT_EQ(dir.Read("new.ini"), "[S]\r\nk=v\r\n");
    EXPECT_FALSE(WritePrivateProfileString(std::string("S"), std::string("k"), std::string("v"),
                                           dir / "missing/new.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// A file keeps the line ends it has (an LF file stays LF, a mixed one keeps each line's); the
// lines a write adds take the file's first line end.
TEST(ProfileFile, KeepsTheFilesLineEndsAndFindsTheFileWhateverTheCase) {
    TempDir dir;
    dir.Write("Avionel.ini", "[Avionel]\nA=1\n\n; note\n");
    std::string windowsName = dir.Path() + "\\AVIONEL.INI";
    EXPECT_EQ(GetPrivateProfileString("avionel", "a", "", windowsName), "1");
    // The comment is the section's last line that is not blank, so B goes below it and not below
    // A.
    ASSERT_TRUE(WritePrivateProfileString(std::string("Avionel"), std::string("B"),
                                          std::string("2"), windowsName));
    EXPECT_EQ(dir.Read("Avionel.ini"), "[Avionel]\nA=1\n\n; note\nB=2\n");
    ASSERT_TRUE(WritePrivateProfileString(std::string("Avionel"), std::string("A"),
                                          std::string("3"), windowsName));
    EXPECT_EQ(dir.Read("Avionel.ini"), "[Avionel]\nA=3\n\n; note\nB=2\n");

    // The last line has no line end. It gets CR LF, the file's first line end, before [T] can
    // follow, while k=5 keeps its bare LF.
    dir.Write("mixed.ini", "[S]\r\nk=1\nj=2\r\nlast=x");
    ASSERT_TRUE(WritePrivateProfileString(std::string("S"), std::string("k"), std::string("5"),
                                          dir.Path() + "\\mixed.ini"));
    ASSERT_TRUE(WritePrivateProfileString(std::string("T"), std::string("n"), std::string("6"),
                                          dir.Path() + "\\mixed.ini"));
    EXPECT_EQ(dir.Read("mixed.ini"), "[S]\r\nk=5\nj=2\r\nlast=x\r\n[T]\r\nn=6\r\n");

    // A last line ended by a CR alone keeps it; a section added after it starts a line of its
    // own, and reads back.
    dir.Write("cr.ini", "[S]\r\nlast=x\r");
    ASSERT_TRUE(WritePrivateProfileString(std::string("T"), std::string("n"), std::string("7"),
                                          dir.Path() + "\\cr.ini"));
    // Only an LF is added after the lone CR, which makes the pair CR LF and leaves no empty line
    // in between.
    EXPECT_EQ(dir.Read("cr.ini"), "[S]\r\nlast=x\r\n[T]\r\nn=7\r\n");
    EXPECT_EQ(GetPrivateProfileString("T", "n", "", dir.Path() + "\\cr.ini"), "7");
}

TEST(ProfileFile, EveryReadSeesTheLatestContent) {
    TempDir dir;
    std::string file = dir / "c.ini";
    dir.Write("c.ini", "[S]\r\nk=1\r\n");
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", file), "1");
    // A value remembered from the read above must not outlive this write.
    ASSERT_TRUE(
        WritePrivateProfileString(std::string("S"), std::string("k"), std::string("2"), file));
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", file), "2");
    // Changed behind the engine's back (another program, another process).
    dir.Write("c.ini", "[S]\r\nk=three\r\n");
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", file), "three");
    std::filesystem::remove(file);
    EXPECT_EQ(GetPrivateProfileString("S", "k", "gone", file), "gone");
}

// Other programs change a file so that only one of its stamps tells: the content in place with
// the size and the modification time put back (only the change time moves), or a file of the
// same size and time renamed over it (only the inode differs).
TEST(ProfileFile, ReadsAFileChangedBehindItsBackWhateverStampIsLeft) {
    TempDir dir;
    const std::string file = dir / "s.ini";
    dir.Write("s.ini", "[S]\r\nk=1\r\n");
    struct stat first {};
    ASSERT_EQ(::stat(file.c_str(), &first), 0);
    // This read gives the engine the chance to remember the content; without it the later checks
    // would prove nothing about stale data.
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", file), "1");

    // Past the clock tick of the first write, for file systems that stamp at tick resolution.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    dir.Write("s.ini", "[S]\r\nk=2\r\n");
    // utimensat takes the access time first and the modification time second. The call itself
    // moves the change time, which a program cannot set back this way.
    const timespec times[2] = {first.st_atim, first.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", file), "2");

    // Written while s.ini still exists, so the two files cannot share an inode.
    dir.Write("new.ini", "[S]\r\nk=3\r\n");
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "new.ini").c_str(), times, 0), 0);
    std::filesystem::rename(dir / "new.ini", file);
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", file), "3");
}

// The file a name stands for changes when files appear and go: the name's own case wins, else
// the first other case. A read always takes the file the name stands for now.
TEST(ProfileFile, ReadsTheFileTheNameNamesNow) {
    TempDir dir;
    const std::string windowsName = dir.Path() + "\\Panel.ini";
    dir.Write("PANEL.INI", "[S]\r\nk=upper\r\n");
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", windowsName), "upper");
    // The exact name appears next to PANEL.INI and takes over at once; this needs a file system
    // that keeps both.
    dir.Write("Panel.ini", "[S]\r\nk=exact\r\n");
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", windowsName), "exact");
    // A write must go to the file a read would take, leaving the other spelling alone.
    ASSERT_TRUE(WritePrivateProfileString(std::string("S"), std::string("k"),
                                          std::string("written"), windowsName));
    EXPECT_EQ(dir.Read("Panel.ini"), "[S]\r\nk=written\r\n");
    EXPECT_EQ(dir.Read("PANEL.INI"), "[S]\r\nk=upper\r\n");
    std::filesystem::remove(dir / "Panel.ini");
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", windowsName), "upper");
    // A folder on the way in another case: the same holds for the folder's name.
    dir.MakeDirs("Sub");
    dir.Write("Sub/a.ini", "[S]\r\nk=sub\r\n");
    const std::string inSub = dir.Path() + "\\SUB\\A.INI";
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", inSub), "sub");
    dir.MakeDirs("SUB");
    // Now each part of the path exists as written, so the lookup has to leave Sub/a.ini and move
    // to this file.
    dir.Write("SUB/A.INI", "[S]\r\nk=SUB\r\n");
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", inSub), "SUB");
}

TEST(ProfileFile, NeverWritesOverWhatItCannotRead) {
    TempDir dir;
    dir.MakeDirs("Panel.ini");  // a folder where a file was expected
    EXPECT_EQ(GetPrivateProfileString("S", "k", "none", dir / "Panel.ini"), "none");
    // Unreadable is not the same as absent: an absent file is created, but here a new text would
    // replace something unknown, so the write is refused.
    EXPECT_FALSE(WritePrivateProfileString(std::string("S"), std::string("k"), std::string("v"),
                                           dir / "Panel.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Panel.ini"));
}

TEST(ProfileFile, LeavesNoOtherFileInTheFolder) {
    TempDir dir;
    std::string file = dir / "panel1.ini";
    // Three different values, since writing the same value again would leave the file alone and
    // test nothing. A helper file left behind by one of the writes would show up in the listing.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(
            WritePrivateProfileString(std::string("S"), std::string("k"), std::to_string(i), file));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"panel1.ini"});
}

TEST(ProfileFile, ReadsPastAByteOrderMarkAndKeepsIt) {
    TempDir dir;
    // The mark stands before the first bracket, so unless it is skipped the section on that line
    // is not found.
    dir.Write("bom.ini", "\xEF\xBB\xBF[Avionel]\r\nA=1\r\n");
    std::string file = dir / "bom.ini";
    EXPECT_EQ(GetPrivateProfileString("Avionel", "A", "", file), "1");
    ASSERT_TRUE(WritePrivateProfileString(std::string("Avionel"), std::string("A"),
                                          std::string("2"), file));
    EXPECT_EQ(dir.Read("bom.ini"), "\xEF\xBB\xBF[Avionel]\r\nA=2\r\n");
}

TEST(ProfileFile, SurvivesBinaryContent) {
    TempDir dir;
    // The explicit length carries the text past its first byte, a NUL. The line [S has no closing
    // bracket and still opens section S, and the blanks around v are trimmed.
    std::string junk("\0\xFF[\r\r=\n[S\nk = v \r\n\x01\x02]]\n=x\n", 24);
    dir.Write("junk.ini", junk);
    std::string file = dir / "junk.ini";
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", file), "v");
    EXPECT_EQ(GetPrivateProfileString("Other", "k", "none", file), "none");
    ASSERT_TRUE(
        WritePrivateProfileString(std::string("S"), std::string("k"), std::string("w"), file));
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", file), "w");
    EXPECT_NE(dir.Read("junk.ini").find(std::string("\0\xFF[", 3)), std::string::npos);
}

TEST(ProfileSection, ReplacesOrAddsTheWholeSection) {
    TempDir dir;
    std::string file = dir / "s.ini";
    dir.Write("s.ini", "[A]\r\nx=1\r\n; gone too\r\n[B]\r\ny=2\r\n");
    // The list holds NUL-ended lines and closes with an extra NUL: twice 4 bytes plus 1 makes 9.
    // The whole body goes, the comment included, but the header keeps its spelling [A].
    ASSERT_TRUE(WritePrivateProfileSection("a", std::string("p=1\0q=2\0\0", 9), file));
    EXPECT_EQ(dir.Read("s.ini"), "[A]\r\np=1\r\nq=2\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(WritePrivateProfileSection("C", std::string("z=3", 3), file));
    EXPECT_EQ(dir.Read("s.ini"), "[A]\r\np=1\r\nq=2\r\n[B]\r\ny=2\r\n[C]\r\nz=3\r\n");
    EXPECT_EQ(GetPrivateProfileSection("A", 256, file), std::string("p=1\0q=2\0", 8));
    // A line break inside a line, or a line that opens a section after leading blanks, would add a
    // section of its own, so the whole call is refused.
    EXPECT_FALSE(WritePrivateProfileSection("A", std::string("p=1\r\n[X]\0", 10), file));
    EXPECT_FALSE(WritePrivateProfileSection("A", std::string("p=1\0 [X]\0", 10), file));
    EXPECT_EQ(GetPrivateProfileString("C", "z", "", file), "3");
}

}  // namespace
