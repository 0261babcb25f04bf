// The in-memory gauge file edits its lines exactly as the private-profile writer edits a file:
// the same puts on the same text give the same bytes.

#include "gaugelib/IniDocument.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "VistrelTestSupport.h"
#include "platform/win32/PrivateProfile.h"

using vistreltest::TempFolder;

namespace {

struct Put {
    const char* section;
    const char* key;
    const char* value;
};

// Texts with what hand-edited and old gauge files hold: a byte-order mark, pairs above the
// first section, comments, blank lines closing a section, spaced and differently cased names,
// duplicate keys and sections, bare LF line ends, no line end at the very end.
const char* const kTexts[] = {
    "",
    "\xEF\xBB\xBF"
    "orphan=1\r\n; top\r\n[ meta ]\r\n  FAMILY =  Old  \r\nMode=A\r\n\r\n  \r\n[Back]\r\n"
    "BackColor=0\r\n; note\r\n[Meta]\r\nMode=B\r\n[Tic0]\r\nTicON=True\r\nticon=False",
    "[Meta]\nFamily=Boeing\nQuadSize=2\n\n[Panel]\nTop=10\n",
    "; only a comment",
    "[Meta\r\nFamily=x\r\n[]\r\n=novalue\r\nkey only\r\n",
};

const Put kPuts[] = {
    {"Meta", "Family", "Boeing"},      // rewritten in place, keeping the key's spelling
    {"META", "Mode", "A"},             // the same text: nothing changes
    {"Meta", "QuadSize", "2.5"},       // new key after the last line that is not blank
    {" Meta ", " GaugeName ", "  x"},  // names are trimmed, values kept as given
    {"Back", "MaskColor", "255"},
    {"Tic0", "TICON", "False"},       // the first of duplicate keys
    {"Needle0", "NeedleOn", "True"},  // a new section at the end
    {"Needle0", "NeedleID", "0"},
    {"", "Empty", "section name"},
    {"Meta", "Caption", "a=b;c"},
};

}  // namespace

TEST(IniDocument, PutsGiveTheBytesOfSinglePrivateProfileWrites) {
    TempFolder dir;
    for (const char* initial : kTexts) {
        dir.Write("engine.ini", initial);
        win32::FlushPrivateProfileCache();
        IniDocument doc{std::string_view(initial)};
        for (const Put& p : kPuts) {
            EXPECT_TRUE(doc.Put(p.section, p.key, p.value));
            ASSERT_TRUE(win32::WritePrivateProfileString(std::string(p.section), std::string(p.key),
                                                         std::string(p.value),
                                                         dir.File("engine.ini")));
        }
        EXPECT_EQ(doc.Text(), dir.Read("engine.ini")) << initial;

        // What the writer refuses, the document refuses too, and nothing changes.
        std::string before = doc.Text();
        for (const Put& bad : {Put{"Me]ta", "Key", "v"}, Put{"Meta", "K=ey", "v"},
                               Put{"Meta", " ", "v"}, Put{"Meta", ";Key", "v"},
                               Put{"Meta", "Key", "two\r\nlines"}, Put{"Meta", "Key", "a\nb"}}) {
            EXPECT_FALSE(doc.Put(bad.section, bad.key, bad.value)) << bad.key << bad.value;
            EXPECT_FALSE(
                win32::WritePrivateProfileString(std::string(bad.section), std::string(bad.key),
                                                 std::string(bad.value), dir.File("engine.ini")));
        }
        EXPECT_EQ(doc.Text(), before);
    }
}

TEST(IniDocument, StoreReplacesTheFileItNames) {
    TempFolder dir;
    dir.Write("real.ini", "[Meta]\r\nFamily=Old\r\n");
    ::chmod(dir.File("real.ini").c_str(), 0640);
    std::filesystem::create_symlink(dir.File("real.ini"), dir.File("link.ini"));
    IniDocument doc;
    ASSERT_TRUE(IniDocument::Load(dir.File("link.ini"), doc));
    doc.Put("Meta", "Family", "New");
    ASSERT_TRUE(doc.Store(dir.File("link.ini")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.ini")));
    EXPECT_EQ(dir.Read("real.ini"), "[Meta]\r\nFamily=New\r\n");
    struct stat st {};
    ::stat(dir.File("real.ini").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No scratch file stays behind; a folder that does not exist is not made.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
    EXPECT_FALSE(doc.Store(dir.File("missing/real.ini")));
    // A folder where the file should be is no file to read or replace.
    std::filesystem::create_directories(dir.File("folder.ini"));
    EXPECT_FALSE(IniDocument::Load(dir.File("folder.ini"), doc));
    EXPECT_FALSE(doc.Store(dir.File("folder.ini")));
}
