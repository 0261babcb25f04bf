/*
 * Checks that paths written in Windows style come out as the real names on a POSIX disk, and that
 * the program folder, the known folders and the Windows-1252 conversions answer as expected. The
 * path tests share a fixture that builds a tree in mixed case, makes it the program folder and
 * sets a host name; each case feeds in a path and compares the result with the tree. Overrides and
 * environment variables are process-wide, so what one test sets stays visible until it is undone.
 */
#include "platform/win32/Path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "TempDir.h"
#include "platform/win32/Cp1252.h"
#include "platform/win32/System.h"

namespace {

using win32::App;
using win32::Path;

std::string Backslashed(std::string s) {
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

// A program folder as data made on Windows leaves it: names in mixed case, a share root with one
// remote PC and one share of this PC.
class PathTree : public testing::Test {
  protected:
    void SetUp() override {
        if (const char* s = std::getenv("SKYREND_SHARES")) savedShares_ = s;
        ::unsetenv("SKYREND_SHARES");
        // The myhost folder gives this PC a share of its own in the share root, and the last name
        // is UTF-8, to be met by Windows-1252 input.
        for (const char* d :
             {"Cockpits/Generic", "Cockpits/Boeing", "Gauges1", "FMS",
              "shares/REMOTEPC/Avionel/FMS", "shares/myhost/Skyrend/Data", "Caf\xC3\xA9"})
            root_.MakeDirs(d);
        root_.Write("Cockpits/Generic/Panel1.ini", "");
        root_.Write("Gauges1/NEEDLE.PNG", "");
        root_.Write("shares/REMOTEPC/Avionel/FMS/ND_X", "");
        App::SetPath(root_.Path());
        win32::SetHostName("MyHost");
    }
    void TearDown() override {
        App::SetPath(std::nullopt);
        win32::SetHostName(std::nullopt);
        if (savedShares_) ::setenv("SKYREND_SHARES", savedShares_->c_str(), 1);
    }
    std::string At(const std::string& rel) const {
        return rel.empty() ? root_.Path() : root_ / rel;
    }
    std::string Win(const std::string& rel) const { return Backslashed(root_ / rel); }

    TempDir root_;
    std::optional<std::string> savedShares_;
};

TEST_F(PathTree, ResolvesNamesWithoutRegardToCase) {
    struct Case {
        std::string windows;
        std::string expected;
    };
    // Runs of separators count as one and a trailing one is dropped; ".." takes back the name
    // before it. Byte C9 is a capital E acute while the disk has the small one in UTF-8, so that
    // case needs both the conversion and the case folding.
    const Case cases[] = {
        {Win("cockpits/GENERIC/panel1.INI"), At("Cockpits/Generic/Panel1.ini")},
        {Win("gauges1/needle.png"), At("Gauges1/NEEDLE.PNG")},
        {Backslashed(root_.Path()) + "\\\\Cockpits\\\\\\generic\\", At("Cockpits/Generic")},
        {root_.Path() + "/Cockpits\\Generic/./panel1.ini", At("Cockpits/Generic/Panel1.ini")},
        {Win("cockpits/generic/../BOEING"), At("Cockpits/Boeing")},
        // From the first missing name on, the rest stays as written.
        {Win("COCKPITS/Generic/New/Sub.TXT"), At("Cockpits/Generic/New/Sub.TXT")},
        // Windows-1252 names meet UTF-8 names on disk.
        {Win("CAF\xC9"), At("Caf\xC3\xA9")},
        {"C:" + Win("Cockpits/generic"), At("Cockpits/Generic")},
    };
    for (const Case& c : cases) EXPECT_EQ(Path::Native(c.windows), c.expected) << c.windows;
    EXPECT_EQ(Path::Native("\\"), "/");
    EXPECT_EQ(Path::Native(""), "");
}

// A path whose names all exist as written is taken without looking into its folders; it must
// give what the walk gives, and stop doing so when a name no longer exists in that case.
TEST_F(PathTree, TakesThePathAsWrittenOnlyWhereItExists) {
    // Panel1.ini and panel1.ini now stand side by side, so only an exact match can tell which one
    // is meant. This needs a file system that keeps both.
    root_.Write("Cockpits/Generic/panel1.ini", "");
    const std::string written[] = {
        Win("Cockpits/Generic/Panel1.ini"), Win("Cockpits/Generic/panel1.ini"),
        Win("Cockpits/Generic/../Boeing"), "C:" + Win("Gauges1/NEEDLE.PNG"),
        Win("Caf\xE9")};
    for (const std::string& w : written) {
        ASSERT_TRUE(Path::NativeAsWritten(w)) << w;
        EXPECT_EQ(Path::Native(w), *Path::NativeAsWritten(w)) << w;
    }
    EXPECT_EQ(Path::Native(Win("Cockpits/Generic/panel1.ini")), At("Cockpits/Generic/panel1.ini"));
    // With the exact name gone the same call has to find the other spelling, so an earlier answer
    // must not be reused unchecked.
    std::filesystem::remove(At("Cockpits/Generic/panel1.ini"));
    EXPECT_EQ(Path::Native(Win("Cockpits/Generic/panel1.ini")), At("Cockpits/Generic/Panel1.ini"));
    // A name as written but in another case than on disk: looked up.
    EXPECT_EQ(*Path::NativeAsWritten(Win("cockpits/generic")), At("cockpits/generic"));
    EXPECT_EQ(Path::Native(Win("cockpits/generic")), At("Cockpits/Generic"));
    // Network paths need the host and share looked up, and an empty name stands for nothing, so
    // neither has an as-written form.
    EXPECT_FALSE(Path::NativeAsWritten("\\\\remotepc\\Avionel\\FMS"));
    EXPECT_FALSE(Path::NativeAsWritten(""));
}

TEST_F(PathTree, ResolvesRelativeNamesFromTheCurrentFolder) {
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir(root_.Path().c_str()), 0);
    // Nothing between the two chdir calls can leave the test early; the checks wait until the old
    // folder is back.
    std::string a = Path::Native("cockpits\\generic\\PANEL1.ini");
    std::string b = Path::Native("D:gauges1");
    // Leading ".." steps have nothing to cancel and are kept, while x is cancelled by the ".."
    // after it, leaving ../../y.
    std::string c = Path::Native("..\\..\\x\\..\\y");
    ASSERT_EQ(::chdir(cwd), 0);
    EXPECT_EQ(a, "Cockpits/Generic/Panel1.ini");
    EXPECT_EQ(b, "Gauges1");
    EXPECT_EQ(c, "../../y");
}

TEST_F(PathTree, MapsNetworkPathsUnderTheShareRoot) {
    struct Case {
        std::string windows;
        std::string expected;
    };
    // Both slash styles open a network path. The three ".." after avionel are swallowed at the
    // share, so etc lands directly in it. Of this PC's shares, Avionel is missing from the share
    // root and falls back to the program folder, but Other is missing too and still stays under
    // shares/myhost.
    const Case cases[] = {
        {"\\\\remotepc\\AVIONEL\\fms\\nd_x", At("shares/REMOTEPC/Avionel/FMS/ND_X")},
        {"//RemotePC/Avionel/FMS", At("shares/REMOTEPC/Avionel/FMS")},
        {"\\\\Elsewhere\\Avionel\\FMS\\ND_MYHOST", At("shares/Elsewhere/Avionel/FMS/ND_MYHOST")},
        // A network path never climbs out of its share.
        {"\\\\remotepc\\avionel\\..\\..\\..\\etc", At("shares/REMOTEPC/Avionel/etc")},
        // This PC's shares are the program folder, unless the share root holds them.
        {"\\\\MYHOST\\Avionel\\fms", At("FMS")},
        {"\\\\myhost\\avionel", At("")},
        {"\\\\MyHost\\Skyrend\\DATA", At("shares/myhost/Skyrend/Data")},
        {"\\\\MyHost\\Other\\x", At("shares/myhost/Other/x")},
    };
    for (const Case& c : cases) EXPECT_EQ(Path::Native(c.windows), c.expected) << c.windows;

    TempDir other;
    // The variable is set after earlier lookups and must still count, so the share root cannot be
    // fixed at first use.
    other.MakeDirs("REMOTEPC/Avionel");
    ::setenv("SKYREND_SHARES", other.Path().c_str(), 1);
    EXPECT_EQ(Path::ShareRoot(), other.Path());
    EXPECT_EQ(Path::Native("\\\\remotepc\\avionel\\x"), other / "REMOTEPC/Avionel/x");
}

TEST_F(PathTree, RefusesBadHostAndShareNames) {
    for (const char* bad : {"\\\\..\\Avionel\\x", "\\\\host\\..\\x", "\\\\.\\share", "\\\\ho:st\\s",
                            "\\\\host\\sh\x01re\\x", "//../x"})
        EXPECT_EQ(Path::Native(bad), "") << bad;
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "c:", "x\ny"})
        EXPECT_FALSE(Path::IsValidShareName(name)) << name;
    EXPECT_TRUE(Path::IsValidShareName("PC-1.local"));
}

TEST_F(PathTree, KeepsNamesInsideTheirFolder) {
    const std::string folder = Win("cockpits");
    struct Case {
        const char* name;
        std::optional<std::string> expected;
    };
    // A missing name such as New Cockpit is accepted. In a\..\..\b the second ".." leaves the
    // folder, so it is refused although a plain name follows. "." names the folder itself and is
    // refused too.
    const Case cases[] = {
        {"generic", At("Cockpits/Generic")},
        {"GENERIC\\panel1.ini", At("Cockpits/Generic/Panel1.ini")},
        {"New Cockpit", At("Cockpits/New Cockpit")},
        {"..", std::nullopt},
        {"..\\x", std::nullopt},
        {"a\\..\\..\\b", std::nullopt},
        {"\\abs", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"C:x", std::nullopt},
        {"*.ini", std::nullopt},
        {"a?b", std::nullopt},
        {"a|b", std::nullopt},
        {"tab\there", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Path::InsideFolder(folder, c.name), c.expected) << c.name;
}

TEST(App, PathComesFromTheOverrideTheEnvironmentOrTheExecutable) {
    std::optional<std::string> savedHome;
    if (const char* h = std::getenv("SKYREND_HOME")) savedHome = h;
    ::unsetenv("SKYREND_HOME");
    App::SetPath(std::nullopt);
    // With neither override nor variable the folder of the running program is used, so this needs
    // the test binary to be named test_win32.
    std::string exeFolder = App::Path();
    EXPECT_TRUE(std::filesystem::exists(exeFolder + "/test_win32")) << exeFolder;
    ::setenv("SKYREND_HOME", "/opt/skyrend", 1);
    EXPECT_EQ(App::Path(), "/opt/skyrend");
    App::SetPath("/elsewhere");
    EXPECT_EQ(App::Path(), "/elsewhere");
    App::SetPath(std::nullopt);
    if (savedHome)
        ::setenv("SKYREND_HOME", savedHome->c_str(), 1);
    else
        ::unsetenv("SKYREND_HOME");
}

TEST(KnownFolders, HaveDefaultsAndCanBeSet) {
    using win32::KnownFolder;
    for (KnownFolder f :
         {KnownFolder::Documents, KnownFolder::System, KnownFolder::CommonFiles, KnownFolder::Temp})
        EXPECT_TRUE(std::filesystem::is_directory(win32::GetKnownFolder(f)));
    win32::SetKnownFolder(KnownFolder::Documents, "/my/docs");
    EXPECT_EQ(win32::GetKnownFolder(KnownFolder::Documents), "/my/docs");
    // Passing nullopt drops the override; the default depends on the machine, so only the absence
    // of the old value is checked.
    win32::SetKnownFolder(KnownFolder::Documents, std::nullopt);
    EXPECT_NE(win32::GetKnownFolder(KnownFolder::Documents), "/my/docs");
}

TEST(Cp1252, ConvertsAndFoldsTheCodePage) {
    namespace cp = win32::Cp1252;
    std::string all;
    // All 256 bytes must survive the round trip, including NUL and the five values Windows-1252
    // leaves undefined.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(cp::FromUtf8(cp::ToUtf8(all)), all);
    const std::pair<std::string, std::string> utf8[] = {
        {"\xE9", "\xC3\xA9"}, {"\x80", "\xE2\x82\xAC"}, {"\x9F", "\xC5\xB8"}, {"\xB0", "\xC2\xB0"}};
    for (const auto& [text, u] : utf8) EXPECT_EQ(cp::ToUtf8(text), u);
    // What the code page cannot hold, and broken sequences, become "?".
    EXPECT_EQ(cp::FromUtf8("a\xE4\xB8\x80"
                           "b\xC3"),
              "a?b?");
    // The pair 8A and 9A lies 0x10 apart, not 0x20 like C9 and E9, so one fixed offset would miss
    // it.
    EXPECT_TRUE(cp::EqualsNoCase("CAF\xC9 \x8A", "caf\xE9 \x9A"));
    EXPECT_FALSE(cp::EqualsNoCase("\xD7", "\xF7"));  // the multiplication and division signs
    // Sharp s has no capital in the code page and stays, while FF maps to 9F, not to DF. The
    // literals are split because the e would otherwise be read as a further hex digit.
    EXPECT_EQ(cp::ToUpper("stra\xDF"
                          "e\xFF"),
              "STRA\xDF"
              "E\x9F");
}

}  // namespace
