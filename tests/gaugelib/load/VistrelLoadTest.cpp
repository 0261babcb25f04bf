// The Vistrel shared library loads with every symbol bound, and its control answers.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

// Only the library's types: nothing of its code is linked into this program.
#include "gaugelib/UserVistrel.h"

TEST(VistrelLibrary, LoadsWithEverySymbolBoundAndAnswers) {
    void* handle = ::dlopen(VISTREL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    // UserVistrel::Members, found by its linker name in the object's own exports.
    auto members = reinterpret_cast<decltype(&UserVistrel::Members)>(
        ::dlsym(handle, "_ZN11UserVistrel7MembersEv"));
    ASSERT_NE(members, nullptr) << ::dlerror();
    // The whole automation interface is there: 332 properties and 33 methods.
    const std::vector<MemberInfo>& table = members();
    ASSERT_EQ(table.size(), 365u);
    EXPECT_STREQ(table.front().name, "Hwnd");
    EXPECT_EQ(table.front().dispId, 0x68030121);
    EXPECT_EQ(::dlclose(handle), 0);
}
