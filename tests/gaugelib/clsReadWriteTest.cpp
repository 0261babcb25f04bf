// The gauge library's ini variant: numeric text always reads as a number, every "," is
// written as ".".
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gaugelib/clsReadWrite.h"
#include "platform/win32/NumberFormat.h"
#include "platform/win32/PrivateProfile.h"

namespace {

// Gives each test a folder named after the process id, with file_ as the ini path inside it. The
// profile cache is flushed at set-up and after each Write, because the fixture changes the disk
// without going through the profile functions, which could otherwise answer from content cached
// earlier.
class ReadWriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("skyrend-readwrite-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        file_ = (dir_ / "gauge.ini").string();
        win32::FlushPrivateProfileCache();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void Write(const std::string& content) {
        std::ofstream(file_, std::ios::binary | std::ios::trunc) << content;
        win32::FlushPrivateProfileCache();
    }
    // Reads the raw bytes past the profile functions, so a check on the result sees line ends and
    // text as they reached the disk.
    std::string Content() const {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path dir_;
    std::string file_;
};

TEST_F(ReadWriteTest, NumericTextReadsAsANumberEvenWithASecondPoint) {
    Write("[Needle]\r\nA=12.5\r\nB=1.2.3\r\nC=.5\r\nD=red\r\nE=-4\r\n");
    // An entry with number set to false is compared as text: .5 without a leading digit stays
    // text, and a missing key gives empty text. B is read separately below because its result
    // depends on the grouping sign.
    struct Case {
        const char* key;
        bool number;
        double value;
        const char* text;
    } cases[] = {{"A", true, 12.5, ""},
                 {"C", false, 0, ".5"},
                 {"D", false, 0, "red"},
                 {"E", true, -4, ""},
                 {"missing", false, 0, ""}};
    for (char decimal : {'.', ','}) {
        win32::NumberFormat::Scope locale(decimal);
        for (const auto& c : cases) {
            // The file spells the section [Needle], so this lookup also shows that section names
            // match regardless of case.
            vb::Variant v = clsReadWrite::ReadIniValue("needle", c.key, file_);
            EXPECT_EQ(v.HoldsNumber(), c.number) << c.key << " locale " << decimal;
            if (c.number)
                EXPECT_DOUBLE_EQ(v.ToDouble(), c.value) << c.key;
            else
                EXPECT_EQ(v.StringValue(), c.text) << c.key;
        }
    }
    // 1.2.3 is numeric text where points group digits; it then reads as 1.2.
    win32::NumberFormat::Scope comma(',', '.');
    vb::Variant b = clsReadWrite::ReadIniValue("Needle", "B", file_);
    ASSERT_TRUE(b.HoldsNumber());
    EXPECT_DOUBLE_EQ(b.ToDouble(), 1.2);
}

TEST_F(ReadWriteTest, EveryCommaIsWrittenAsAPoint) {
    // With a decimal comma in force 2.25 could reach the file as 2,25, so finding Size=2.25 below
    // proves the replacement.
    win32::NumberFormat::Scope comma(',', '.');
    clsReadWrite::WriteIniValue("G", "Size", vb::Variant(2.25f), file_);
    clsReadWrite::WriteIniValue("G", "List", vb::Variant("10,20"), file_);
    clsReadWrite::WriteIniValue("G", "Name", vb::Variant("a,b c"), file_);
    std::string content = Content();
    EXPECT_NE(content.find("Size=2.25\r\n"), std::string::npos) << content;
    EXPECT_NE(content.find("List=10.20\r\n"), std::string::npos);
    EXPECT_NE(content.find("Name=a.b c\r\n"), std::string::npos);
    EXPECT_DOUBLE_EQ(clsReadWrite::ReadIniValue("G", "Size", file_).ToDouble(), 2.25);

    clsReadWrite::DeleteKey("G", "Name", file_);
    EXPECT_EQ(Content().find("Name="), std::string::npos);
}

}  // namespace
