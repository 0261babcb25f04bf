// A hook of the program's wiring that a run uses while nobody set it ends the test process with
// the hook's name, so a run whose wiring leaves one out fails instead of passing on a default.
#include <gtest/gtest.h>

#include "platform/forms/Forms.h"
#include "shell/MainWindowPort.h"
#include "shell/ShellGlobals.h"
#include "shell/clsSystem.h"

namespace {

// A form that carries the main window's name, without the main window.
class FakeMainWindow : public forms::Form {
  public:
    FakeMainWindow() : forms::Form("frmMainClient") {}
};

TEST(UnsetHookDeathTest, EachUnsetHookEndsTheRunNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* hook;
        void (*use)();
    };
    const Case cases[] = {
        {"shell::SetEndProgramHook", [] { shell::EndProgram(0); }},
        {"shell::SetMainWindowPort", [] { shell::MainWindow(); }},
        {"shell::SetMainWindowPort",
         [] {
             forms::Forms::Get<FakeMainWindow>();
             shell::SetStatusText(2, "lost");
         }},
        {"clsSystem::SetDisplaySizeSource", [] { (void)clsSystem().DisplayX(); }},
    };
    shell::SetEndProgramHook({});
    shell::SetMainWindowPort(nullptr);
    clsSystem::SetDisplaySizeSource(nullptr);
    for (const Case& c : cases)
        EXPECT_DEATH(c.use(), std::string(c.hook) + ": used while unset") << c.hook;
}

TEST(UnsetHook, NoMainWindowIsNoneAndItsTextsGoNowhere) {
    shell::SetMainWindowPort(nullptr);
    EXPECT_EQ(shell::LoadedMainWindow(), nullptr);
    shell::SetStatusText(2, "nowhere");
}

}  // namespace
