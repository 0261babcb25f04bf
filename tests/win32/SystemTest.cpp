/*
 * Runs command-line splitting, child processes, document opening and machine facts against the
 * real system, starting programs such as sleep, sh and touch. Work done by a child is awaited by
 * polling, at most 1000 times 10 ms, so a hang ends as a failed expectation. PATH and the host
 * name belong to the whole process, so the tests that change them set them back.
 */
#include "platform/win32/System.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "TempDir.h"
#include "platform/win32/ChildProcess.h"

namespace {

using win32::ChildProcess;

TEST(CommandLine, SplitsAsWindowsDoes) {
    using V = std::vector<std::string>;
    // Backslashes are literal unless a quote follows: two before a letter stay two, while one
    // before a quote makes the quote literal. Quotes inside a word join it (a"b c"d is one
    // argument), and an empty pair still counts as an argument.
    const std::pair<const char*, V> cases[] = {
        {"prog a b", V{"prog", "a", "b"}},
        {"  prog   \t a  ", V{"prog", "a"}},
        {"\"C:\\Program Files\\x.exe\" /min", V{"C:\\Program Files\\x.exe", "/min"}},
        {"a\\\\b c\\d", V{"a\\\\b", "c\\d"}},
        {"say \\\"hi\\\"", V{"say", "\"hi\""}},
        {"\"\" x", V{"", "x"}},
        {"a\"b c\"d", V{"ab cd"}},
        {"", V{}},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(ChildProcess::SplitCommandLine(line), expected) << line;
}

TEST(ChildProcess, StartsChecksAndEndsItsOwnChild) {
    ChildProcess child;
    EXPECT_FALSE(child.IsRunning());
    ASSERT_TRUE(child.Start("sleep 30"));
    EXPECT_TRUE(child.IsRunning());
    EXPECT_FALSE(child.Start("sleep 30"));  // one child per handle
    EXPECT_TRUE(child.End());
    EXPECT_FALSE(child.IsRunning());
    // A child ended by a signal reports 128 plus its number, as shells do; 15 is SIGTERM.
    EXPECT_EQ(child.ExitCode(), 128 + 15);

    ChildProcess quick;
    ASSERT_TRUE(quick.Start(std::vector<std::string>{"sh", "-c", "exit 3"}));
    EXPECT_TRUE(quick.End(5000));  // already ended or ends on the request
    EXPECT_FALSE(quick.IsRunning());

    ChildProcess missing;
    // Start itself must report a program that cannot be found, not leave a child that fails later.
    EXPECT_FALSE(missing.Start("no-such-program-here --x"));
    EXPECT_FALSE(missing.Start(""));
}

TEST(ChildProcess, NamesAreArgumentsNotShellText) {
    TempDir dir;
    ChildProcess child;
    // A shell would cut this name at the semicolon and expand $(x); the file exists under its
    // exact name only if no shell reads it.
    ASSERT_TRUE(child.Start(std::vector<std::string>{"touch", dir / "a;b $(x)"}));
    for (int i = 0; i < 1000 && child.IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(child.ExitCode(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "a;b $(x)"));
}

TEST(ShellExecute, ReportsWhatItCannotOpen) {
    EXPECT_EQ(win32::ShellExecute("open", "/no/such/manual.htm"), win32::kShellFileNotFound);
    EXPECT_EQ(win32::ShellExecute("open", "file:///C:\\no\\such\\manual.htm"),
              win32::kShellFileNotFound);
    EXPECT_EQ(win32::ShellExecute("open", ""), win32::kShellFileNotFound);
    // The verb is what is refused here, hence a different code from the missing files above.
    EXPECT_EQ(win32::ShellExecute("print", "/etc/hostname"), win32::kShellNoAssociation);
}

TEST(ShellExecute, HandsTheDocumentToTheDesktopAsOneArgument) {
    TempDir dir;
    dir.MakeDirs("bin");
    dir.MakeDirs("docs");
    dir.Write("docs/Manual; $(x).htm", "<html/>");
    // A stand-in for the desktop's opener that records what it was given.
    dir.Write("bin/xdg-open",
              "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/got.tmp\"\n"
              "mv \"$(dirname \"$0\")/got.tmp\" \"$(dirname \"$0\")/got\"\n");
    std::filesystem::permissions(dir / "bin/xdg-open", std::filesystem::perms::owner_all);
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.Path() + "/bin:/usr/bin:/bin").c_str(), 1);
    // The address mixes a file URL, backslashes and the wrong letter case; the opener must still
    // receive the path as it is spelled on disk.
    int result = win32::ShellExecute("open", "file:///" + dir.Path() + "\\DOCS\\manual; $(x).htm");
    ::setenv("PATH", savedPath.c_str(), 1);
    // By the Win32 convention, results above 32 mean success.
    EXPECT_GT(result, 32);
    // The opener may still be running when ShellExecute returns. Its script writes got.tmp and
    // then renames it, so once got exists it is complete.
    for (int i = 0; i < 1000 && !std::filesystem::exists(dir / "bin/got"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(dir.Read("bin/got"), "1|" + dir.Path() + "/docs/Manual; $(x).htm");
}

TEST(System, HostNameAndProcessorClock) {
    EXPECT_FALSE(win32::HostName().empty());
    win32::SetHostName("FMCPC");
    EXPECT_EQ(win32::HostName(), "FMCPC");
    // An empty optional drops the override and brings the machine's own name back.
    win32::SetHostName(std::nullopt);
    EXPECT_NE(win32::HostName(), "FMCPC");
    EXPECT_GE(win32::ProcessorMHz(), 0);
}

}  // namespace
