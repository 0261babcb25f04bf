// What a program reads from a profile it can write back: a value holding a NUL or a lone
// carriage return (a damaged file) reads as the text before it, so that saving the settings
// read keeps the key instead of being refused and falling back to its default next time.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/win32/PrivateProfile.h"

namespace {

TEST(ProfileReadBack, AValueEndsAtANulOrACarriageReturnAndWritesBack) {
    using namespace std::string_literals;
    for (std::string damage : {"\0\0`junk"s, "\r\xAFosition]"s, "\r"s, " \t\r[x"s}) {
        SCOPED_TRACE(damage);
        TempDir dir;
        const std::string file = dir / "plan.cfg";
        dir.Write("plan.cfg", "[Units]\r\nWeight=KG" + damage + "\r\nPayload=1\r\n");
        win32::FlushPrivateProfileCache();
        std::string weight = win32::GetPrivateProfileString("Units", "Weight", "LB", file);
        EXPECT_EQ(weight, "KG");
        EXPECT_TRUE(win32::WritePrivateProfileString("Units", "Weight", weight, file));
        EXPECT_EQ(dir.Read("plan.cfg"), "[Units]\r\nWeight=KG\r\nPayload=1\r\n");
    }
}

}  // namespace
