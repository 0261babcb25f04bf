// Key command lines whose command code cannot be handed on as a 16-bit code are refused when
// the table is read, and logged like every other malformed line; codes at the very ends of the
// range are kept.
#include <gtest/gtest.h>

#include "shell/modMain.h"

namespace {

TEST(KeyCommandRange, CodesOutsideTheSixteenBitRangeAreRefused) {
    struct Case {
        const char* command;
        bool kept;
    };
    const Case cases[] = {
        {"40000", false},   {"-40000", false},  {"1e300", false},    {"-1e300", false},
        {"34768", false},   {"-32769", false},  {"34767", true},     {"-32768", true},
        {"1999.4", true},   {"2000", true},     {"32767.4", true},   {"32767.5", true},
        {"34767.5", false}, {"-32768.5", true}, {"-32768.6", false}, {"34767.6", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::string line = std::string(c.command) + ",1112,\"x\",0";
        std::vector<std::string> skipped;
        auto table = modMain::ParseKeyConfig(
            "2301,1113,\"before\",0\r\n" + line + "\r\n2302,1114,\"after\",0\r\n", &skipped);
        ASSERT_EQ(table.size(), c.kept ? 3u : 2u);
        EXPECT_EQ(table.front()[2].StringValue(), "before");
        EXPECT_EQ(table.back()[2].StringValue(), "after");
        if (c.kept) {
            EXPECT_TRUE(skipped.empty());
        } else {
            EXPECT_EQ(skipped, std::vector<std::string>{"keyconfig.txt line 2 skipped: " + line});
        }
    }
}

}  // namespace
