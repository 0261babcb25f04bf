// The in-memory profile says what each edit did, so that the file functions write only when the
// text changed, and keeps its lookups right after edits that move lines.

#include "platform/win32/ProfileDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TempDir.h"

namespace {

using win32::ProfileDocument;
using Edit = ProfileDocument::Edit;

// Holds both kinds of duplicate, a key within a section and a section name, and ends in a line
// end, so that an untouched document gives back the same text.
const char kText[] =
    "[General]\r\nName=Panel\r\nTwice=first\r\nTWICE=second\r\n\r\n[Panel]\r\nWidth=1\r\n"
    "[general]\r\nName=Duplicate section\r\n";

TEST(ProfileDocument, EditsSayWhatTheyDidAndLookupsFollow) {
    struct Case {
        const char* what;
        std::function<Edit(ProfileDocument&)> edit;
        Edit result;
        const char* section;  // then looked up: this key's value afterwards (nullptr: missing)
        const char* key;
        const char* value;
    };
    // Names and values are trimmed: " Big " is stored as "Big" and " GENERAL " finds [General].
    // Once the first duplicate is deleted the lookup must move on to the next one, "second" for
    // the key and "Duplicate section" for the section.
    const Case cases[] = {
        {"same value", [](ProfileDocument& d) { return d.Put("general", "NAME", "Panel"); },
         Edit::Unchanged, "General", "Name", "Panel"},
        {"new value", [](ProfileDocument& d) { return d.Put("General", "Name", " Big "); },
         Edit::Changed, "GENERAL", "name", "Big"},
        {"first of duplicate keys deleted",
         [](ProfileDocument& d) { return d.DeleteKey("General", "twice"); }, Edit::Changed,
         "General", "Twice", "second"},
        {"missing key deleted", [](ProfileDocument& d) { return d.DeleteKey("General", "None"); },
         Edit::Unchanged, "General", "None", nullptr},
        {"missing section deleted", [](ProfileDocument& d) { return d.DeleteSection("None"); },
         Edit::Unchanged, "None", "x", nullptr},
        {"first of duplicate sections deleted",
         [](ProfileDocument& d) { return d.DeleteSection(" GENERAL "); }, Edit::Changed, "General",
         "Name", "Duplicate section"},
        {"section replaced",
         [](ProfileDocument& d) {
             // A line with no equals sign, such as a comment, is accepted as part of a section.
             return d.PutSection("Panel", {"Height=2", "; note"});
         },
         Edit::Changed, "Panel", "Height", "2"},
        {"old keys of a replaced section gone",
         [](ProfileDocument& d) { return d.PutSection("Panel", {"Height=2"}); }, Edit::Changed,
         "Panel", "Width", nullptr},
        {"line opening a section refused",
         [](ProfileDocument& d) { return d.PutSection("Panel", {" [X]"}); }, Edit::Refused, "Panel",
         "Width", "1"},
        {"key with '=' refused", [](ProfileDocument& d) { return d.Put("Panel", "a=b", "1"); },
         Edit::Refused, "Panel", "a", nullptr},
        {"section with ']' refused", [](ProfileDocument& d) { return d.DeleteSection("Pa]nel"); },
         Edit::Refused, "Panel", "Width", "1"},
    };
    for (const Case& c : cases) {
        // A fresh document for each case, so that no edit sees the result of another.
        ProfileDocument doc{std::string_view(kText)};
        Edit result = c.edit(doc);
        EXPECT_EQ(result, c.result) << c.what;
        // Unchanged and Refused must both leave the text the same to the byte.
        if (result != Edit::Changed) {
            EXPECT_EQ(doc.Text(), kText) << c.what;
        }
        // Value returns a null pointer for a missing key, which keeps it apart from an empty
        // value.
        const std::string* value = doc.Value(c.section, c.key);
        if (c.value) {
            // Fatal, because the next line follows the pointer.
            ASSERT_NE(value, nullptr) << c.what;
            EXPECT_EQ(*value, c.value) << c.what;
        } else {
            EXPECT_EQ(value, nullptr) << c.what;
        }
    }
}

TEST(ProfileDocument, ReadsAbsentFilesAsEmptyButNotFolders) {
    TempDir dir;
    // An absent file gives an empty document, so it can be told from something that exists but
    // cannot be read as a file, which gives none.
    std::optional<ProfileDocument> absent = ProfileDocument::Read(dir / "none.ini");
    ASSERT_TRUE(absent.has_value());
    EXPECT_EQ(absent->Text(), "");
    dir.MakeDirs("folder.ini");
    EXPECT_FALSE(ProfileDocument::Read(dir / "folder.ini").has_value());
    dir.Write("lf.ini", "[A]\nx=1");
    std::optional<ProfileDocument> lf = ProfileDocument::Read(dir / "lf.ini");
    ASSERT_TRUE(lf.has_value());
    // The last line had no line end and gains one, an LF like the line before it.
    EXPECT_EQ(lf->Text(), "[A]\nx=1\n");
}

}  // namespace
