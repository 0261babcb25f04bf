/*
 * Checks the reading and writing of Basic's sequential text files. ListReader takes fields one
 * after another from bytes or a file, WriteLine builds rows of such fields, PrintLine lays out
 * text in zones and columns, and OutputFile puts text on disk. Each read moves the reader on, so
 * the calls in a test must follow the order of the fields in its text. One test passes WriteLine's
 * output to ListReader to show that the two agree.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/NumberFormat.h"

#include "VbTestSupport.h"

namespace {

namespace fs = std::filesystem;

using vbtest::ErrorOf;

TEST(ListReaderTest, StringFields) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> fields;  // read one after the other; then EOF
    };
    // Commas and line ends both close a field, so a blank line counts as an empty field, but a
    // line end after the last field adds none. Blanks around bare text are trimmed and those
    // inside quotes are kept. Whatever stands between a closing quote and the next comma is
    // dropped.
    const Case cases[] = {
        {"commas and CR LF", "a,b\r\nc\r\n", {"a", "b", "c"}},
        {"quoted comma", "\"a,b\",c\r\n", {"a,b", "c"}},
        {"blanks around", "  a b  ,  c\r\n", {"a b", "c"}},
        {"blanks kept inside quotes", "\" a \",b", {" a ", "b"}},
        {"text after a closing quote dropped", "\"a\"xyz,b\r\n", {"a", "b"}},
        {"empty fields", "a,,b\r\n", {"a", "", "b"}},
        {"blank line is an empty field", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"LF and CR line ends", "a\nb\rc", {"a", "b", "c"}},
        {"no line end at the end", "a,b", {"a", "b"}},
        {"unterminated quote runs to the end", "\"abc", {"abc"}},
        {"1252 bytes pass", "\"\xB0\x01\xF8\"\r\n", {"\xB0\x01\xF8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vb::ListReader r(c.bytes);
        for (const auto& f : c.fields) EXPECT_EQ(r.InputString(), f);
        // The end must show right after the last field, without another read, so a trailing line
        // end has to be consumed together with that field.
        EXPECT_TRUE(r.Eof());
    }
}

TEST(ListReaderTest, ReadingPastTheEndRaisesError62) {
    const char* cases[] = {"", "a,b\r\n", "a,", "a\r\n   "};
    for (const char* bytes : cases) {
        SCOPED_TRACE(bytes);
        vb::ListReader r(bytes);
        while (!r.Eof()) {
            // A failed read might leave Eof false, for instance on trailing blanks, so the loop
            // leaves at the first error and cannot run forever.
            if (ErrorOf([&] { r.InputString(); })) break;
        }
        EXPECT_EQ(ErrorOf([&] { r.InputString(); }), vb::err::InputPastEndOfFile);
    }
    // A row of four fields with its last one missing: the fourth read fails.
    vb::ListReader row("\"Gear\",71,0\r\n");
    row.InputString();
    row.InputLong();
    row.InputLong();
    // The line end was consumed with the 0 before it, so it does not count again as an empty
    // fourth field.
    EXPECT_EQ(ErrorOf([&] { row.InputString(); }), vb::err::InputPastEndOfFile);
    EXPECT_EQ(ErrorOf([&] { row.LineInput(); }), vb::err::InputPastEndOfFile);
}

TEST(ListReaderTest, NumbersUseThePointWhateverTheLocale) {
    win32::NumberFormat::Scope comma(',');
    // The comma separates fields here even though the scope makes it the decimal separator.
    vb::ListReader r(" 12.5 , -3,1e3,\"7\",,#TRUE#, 1 \r\n1 2\r\n40000,abc,2.5\r\n");
    EXPECT_DOUBLE_EQ(r.InputDouble(), 12.5);
    EXPECT_EQ(r.InputInteger(), -3);
    EXPECT_EQ(r.InputLong(), 1000);
    EXPECT_EQ(r.InputInteger(), 7);
    EXPECT_DOUBLE_EQ(r.InputDouble(), 0);  // empty field
    // A Boolean field read as a number gives Basic's True, -1.
    EXPECT_EQ(r.InputInteger(), -1);
    EXPECT_EQ(r.InputInteger(), 1);  // " 1 " as a flag file holds it
    // A blank ends a number: "1 2" is two numbers.
    EXPECT_EQ(r.InputInteger(), 1);
    EXPECT_EQ(r.InputInteger(), 2);
    // A field that fails to convert is still consumed: after 40000 overflows the next read meets
    // "abc", and after that one fails the next gets 2.5.
    EXPECT_EQ(ErrorOf([&] { r.InputInteger(); }), vb::err::Overflow);
    EXPECT_EQ(ErrorOf([&] { r.InputDouble(); }), vb::err::TypeMismatch);
    EXPECT_EQ(r.InputSingle(), 2.5f);
    EXPECT_TRUE(r.Eof());
}

TEST(ListReaderTest, BooleansVariantsAndLines) {
    vb::ListReader r("#TRUE#,#FALSE#,True,0,\"x\",,#NULL#,3.5,word\r\nwhole line, kept\r\n\r\nend");
    EXPECT_TRUE(r.InputBoolean());
    EXPECT_FALSE(r.InputBoolean());
    EXPECT_TRUE(r.InputBoolean());
    EXPECT_FALSE(r.InputBoolean());
    EXPECT_EQ(r.InputVariant(), vb::Variant("x"));
    // An empty field and #NULL# are kept apart: the first reads as Empty, the second as Null.
    EXPECT_TRUE(r.InputVariant().IsEmpty());
    EXPECT_TRUE(r.InputVariant().IsNull());
    EXPECT_EQ(r.InputVariant(), vb::Variant(3.5));
    EXPECT_EQ(r.InputVariant(), vb::Variant("word"));
    // Reading "word" also took its line end, so LineInput starts on the following line, and it
    // keeps the comma as text.
    EXPECT_EQ(r.LineInput(), "whole line, kept");
    EXPECT_EQ(r.LineInput(), "");
    EXPECT_EQ(r.LineInput(), "end");
    EXPECT_TRUE(r.Eof());
}

TEST(ListReaderTest, ReadsAFileAndReportsMissingOnes) {
    vb::ListReader r = vb::ListReader::FromFile(fs::path(SKYREND_FIXTURES) / "list.txt");
    std::string label, key;
    std::int32_t code, flag;
    // The type of each variable picks the kind of read, so the declarations must match the order
    // of the fields in list.txt.
    r >> label >> code >> flag >> key;
    EXPECT_EQ(label, "Gear, down");
    EXPECT_EQ(code, 71);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(key, "G");
    double value;
    std::int16_t minus;
    bool on;
    r >> label >> value >> minus >> on;
    EXPECT_EQ(label, "Flaps up");
    EXPECT_DOUBLE_EQ(value, 12.5);
    EXPECT_EQ(minus, -3);
    EXPECT_TRUE(on);
    EXPECT_EQ(r.InputString(), "");
    EXPECT_EQ(r.InputString(), "last");
    EXPECT_TRUE(r.Eof());

    fs::path fixtures(SKYREND_FIXTURES);
    // Three failures with three errors: a missing file in an existing folder, a missing folder,
    // and a path that is itself a folder.
    EXPECT_EQ(ErrorOf([&] { vb::ReadAllBytes(fixtures / "missing.txt"); }), vb::err::FileNotFound);
    EXPECT_EQ(ErrorOf([&] { vb::ReadAllBytes(fixtures / "nofolder" / "a.txt"); }),
              vb::err::PathNotFound);
    EXPECT_EQ(ErrorOf([&] { vb::ReadAllBytes(fixtures); }), vb::err::PathFileAccessError);
}

TEST(WriteTest, WriteItemsAndLines) {
    // Numbers must be written with a point even under a comma locale, because a decimal comma
    // would split the field in two.
    win32::NumberFormat::Scope comma(',');
    EXPECT_EQ(vb::WriteLine({"CaptionID         ", static_cast<std::int16_t>(0)}),
              "\"CaptionID         \",0\r\n");
    EXPECT_EQ(vb::WriteLine({"CaptionOn         ", true}), "\"CaptionOn         \",#TRUE#\r\n");
    EXPECT_EQ(vb::WriteLine({"CaptionColor      ", 16777215}),
              "\"CaptionColor      \",16777215\r\n");
    EXPECT_EQ(vb::WriteLine({"CaptionX          ", 12.5}), "\"CaptionX          \",12.5\r\n");
    EXPECT_EQ(vb::WriteLine({"---------------------------"}),
              "\"---------------------------\"\r\n");
    EXPECT_EQ(vb::WriteItem(-3.0), "-3");
    // The zero before the point is dropped as in Str, but no blank is put in front.
    EXPECT_EQ(vb::WriteItem(0.5), ".5");
    EXPECT_EQ(vb::WriteItem(-0.5), "-.5");
    EXPECT_EQ(vb::WriteItem(0.1f), ".1");
    EXPECT_EQ(vb::WriteItem(false), "#FALSE#");
    EXPECT_EQ(vb::WriteItem(vb::Variant::Null()), "#NULL#");
    // Empty writes nothing, yet keeps its place in a row, as "1,,2" below shows.
    EXPECT_EQ(vb::WriteItem(vb::Variant()), "");
    EXPECT_EQ(vb::WriteLine({1, vb::Variant(), 2}), "1,,2\r\n");
}

TEST(WriteTest, WrittenFieldsReadBack) {
    std::string line = vb::WriteLine({"a, \"b", 1.25, -7, true, 1e20, 0.1f});
    vb::ListReader r(line);
    // The inner quote ends the text early, and the rest up to the comma is dropped, so the next
    // read still finds 1.25.
    EXPECT_EQ(r.InputString(), "a, ");  // the format has no escape for a quote inside a text
    EXPECT_DOUBLE_EQ(r.InputDouble(), 1.25);
    EXPECT_EQ(r.InputLong(), -7);
    EXPECT_TRUE(r.InputBoolean());
    EXPECT_DOUBLE_EQ(r.InputDouble(), 1e20);
    EXPECT_EQ(r.InputSingle(), 0.1f);
    EXPECT_TRUE(r.Eof());
}

TEST(PrintTest, PrintFormsAndZones) {
    win32::NumberFormat::Scope comma(',');
    EXPECT_EQ(vb::PrintLine().operator<<(1).EndLine().Text(), " 1 \r\n");
    EXPECT_EQ(vb::PrintItem(-2.5), "-2.5 ");
    EXPECT_EQ(vb::PrintItem(0.5f), " .5 ");
    EXPECT_EQ(vb::PrintItem("text"), "text");
    EXPECT_EQ(vb::PrintItem(true), "True");
    vb::PrintLine p;
    p << "a";
    // Zones are 14 columns wide: "a" and 13 blanks put "b" in column 15. The two moves after it
    // skip a whole zone and lead to column 43, hence 27 blanks.
    p.NextZone() << "b";
    p.NextZone();
    p.NextZone() << 3;
    EXPECT_EQ(p.Text(), "a" + std::string(13, ' ') + "b" + std::string(27, ' ') + " 3 ");
    vb::PrintLine q;
    q << std::string(14, 'x');
    // Fourteen characters fill the first zone exactly, so the position is already at column 15 and
    // NextZone goes on to column 29.
    q.NextZone() << "y";
    EXPECT_EQ(q.Text(), std::string(14, 'x') + std::string(14, ' ') + "y");
    vb::PrintLine t;
    t << "abc";
    t.Tab(6) << "d";
    // Column 2 is already passed, so Tab ends the line and puts "e" in column 2 of the next one.
    // Spc counts blanks from the current position instead.
    t.Tab(2) << "e";
    t.Spc(2) << "f";
    t.EndLine();
    EXPECT_EQ(t.Text(), "abc  d\r\n e  f\r\n");
}

class OutputFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("vb-fileio-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(OutputFileTest, OutputTruncatesAppendAdds) {
    fs::path file = dir_ / "out.txt";
    {
        vb::OutputFile f(file);
        f.Put(vb::WriteLine({"x", 1}));
        f.Close();
    }
    {
        // This block does not call Close; the bytes must be in the file once the object goes out
        // of scope, since the read follows directly.
        vb::OutputFile f(file, vb::OutputFile::Mode::Append);
        f.Put("more\r\n");
    }
    EXPECT_EQ(vb::ReadAllBytes(file), "\"x\",1\r\nmore\r\n");
    {
        vb::OutputFile f(file);
        f.Put("new");
    }
    EXPECT_EQ(vb::ReadAllBytes(file), "new");
    // A missing parent folder is reported, not created.
    EXPECT_EQ(ErrorOf([&] { vb::OutputFile f(dir_ / "no" / "x.txt"); }), vb::err::PathNotFound);
    EXPECT_EQ(ErrorOf([&] { vb::OutputFile f(dir_); }), vb::err::PathFileAccessError);
}

}  // namespace
