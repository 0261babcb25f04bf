/*
 * Exercises the Windows-style message, atom and shared-memory calls of ipc, with both ends in one
 * process. A test starts a ModuleWindow for a class name, FindWindow turns that name into a
 * handle, and SendMessageTimeout carries a message to the window's handler, which runs on another
 * thread, and brings its reply back. A window can be found only after Start and while its object
 * lives. Failures show in the return value and often in GetLastError, which has to be read before
 * a further ipc call.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "RuntimeDirFixture.h"
#include "platform/ipc/Ipc.h"
#include "platform/ipc/ModuleWindow.h"

namespace {

using ipc::WindowMessage;
using ipc::WindowReply;

class IpcTest : public RuntimeDirTest {};

TEST_F(IpcTest, RuntimeDirFollowsTheEnvironment) {
    EXPECT_EQ(ipc::RuntimeDir(), dir_);
    EXPECT_EQ(ipc::WindowPath("UIPCMAIN"), dir_ + "/UIPCMAIN");

    ::unsetenv("SKYREND_RUNTIME_DIR");
    std::string xdg = dir_ + "/xdg";
    // Only the outer folder is made here; the "skyrend" folder below it has to come from the
    // RuntimeDir call itself.
    std::filesystem::create_directory(xdg);
    ::setenv("XDG_RUNTIME_DIR", xdg.c_str(), 1);
    EXPECT_EQ(ipc::RuntimeDir(), xdg + "/skyrend");
    EXPECT_TRUE(std::filesystem::is_directory(xdg + "/skyrend"));
    ::unsetenv("XDG_RUNTIME_DIR");
    // With neither variable set, the user id in the name gives each user a separate folder under
    // /tmp.
    EXPECT_EQ(ipc::RuntimeDir(), "/tmp/skyrend-" + std::to_string(::getuid()));
}

TEST_F(IpcTest, TheRuntimeDirMustBePrivate) {
    // The folder is opened to other users first: the check does not merely report, it narrows 0755
    // to owner-only access and then returns true.
    std::filesystem::permissions(dir_, std::filesystem::perms(0755));
    EXPECT_TRUE(ipc::RuntimeDirIsPrivate(dir_));
    EXPECT_EQ(std::filesystem::status(dir_).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    const std::string file = dir_ + "/plain";
    std::ofstream(file) << "x";
    std::string why;
    EXPECT_FALSE(ipc::RuntimeDirIsPrivate(file, &why));
    EXPECT_NE(why.find("not a folder"), std::string::npos);
    EXPECT_FALSE(ipc::RuntimeDirIsPrivate(dir_ + "/missing", &why));

    // No module is served from, nor found in, a run-time folder that is not a folder.
    ::setenv("SKYREND_RUNTIME_DIR", file.c_str(), 1);
    ipc::ModuleWindow w("UIPCMAIN", nullptr);
    EXPECT_FALSE(w.Start(&why));
    EXPECT_EQ(ipc::FindWindow("UIPCMAIN"), 0);
}

TEST_F(IpcTest, RegisteredMessagesAndAtoms) {
    uint32_t a = ipc::RegisterWindowMessage("FSASMLIB:IPC");
    // Registered numbers start at 0xC000, which leaves 0 free to report a refused name such as the
    // empty one below.
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(ipc::RegisterWindowMessage("FSASMLIB:IPC"), a);
    EXPECT_NE(ipc::RegisterWindowMessage("another"), a);
    EXPECT_EQ(ipc::RegisterWindowMessage(""), 0u);
    EXPECT_EQ(ipc::RegisteredMessageName(a), "FSASMLIB:IPC");

    ipc::ATOM atom = ipc::GlobalAddAtom("FSASMLIB:IPC:1234:1");
    ASSERT_NE(atom, 0);
    EXPECT_EQ(ipc::GlobalGetAtomName(atom), "FSASMLIB:IPC:1234:1");
    // Adding a name again returns the same atom and counts one more reference, so the name
    // outlives the first delete and goes with the second. Both deletes return 0, which means
    // success here.
    EXPECT_EQ(ipc::GlobalAddAtom("FSASMLIB:IPC:1234:1"), atom);  // a second reference
    EXPECT_EQ(ipc::GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(ipc::GlobalGetAtomName(atom), "FSASMLIB:IPC:1234:1");
    EXPECT_EQ(ipc::GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(ipc::GlobalGetAtomName(atom), "");
    EXPECT_EQ(ipc::GlobalAddAtom(""), 0);
    EXPECT_EQ(ipc::GlobalAddAtom(std::string(255, 'x')), 0);
}

TEST_F(IpcTest, MappingIsSharedAndReportsAnExistingName) {
    const std::string name = "ipc-test-map:" + std::to_string(::getpid());
    ipc::HANDLE h = ipc::CreateFileMapping(name, 0x8000);
    ASSERT_NE(h, 0);
    EXPECT_EQ(ipc::GetLastError(), 0u);
    auto* view = static_cast<uint8_t*>(ipc::MapViewOfFile(h));
    ASSERT_NE(view, nullptr);
    // Writes the last byte of the 0x8000, so the check through the second view also shows that the
    // full length is mapped.
    view[0x7FFF] = 0x5A;

    // The module's side sees the same bytes.
    ipc::SharedView other(name, 0x8000);
    ASSERT_TRUE(other.Valid());
    EXPECT_EQ(other.Data()[0x7FFF], 0x5A);
    // One byte more than the object holds is enough to make the view invalid.
    EXPECT_FALSE(ipc::SharedView(name, 0x8001).Valid());

    // Opening the name again reports that it existed; closing that handle keeps the object.
    ipc::HANDLE again = ipc::CreateFileMapping(name, 0x8000);
    EXPECT_NE(again, 0);
    // The call succeeds for an existing name too; only the last error tells a shared object from a
    // new one.
    EXPECT_EQ(ipc::GetLastError(), ipc::ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(ipc::CloseHandle(again));
    EXPECT_TRUE(ipc::SharedView(name, 0x8000).Valid());

    // The creator's close removes the name.
    EXPECT_TRUE(ipc::UnmapViewOfFile(view));
    EXPECT_TRUE(ipc::CloseHandle(h));
    EXPECT_FALSE(ipc::SharedView(name, 0x8000).Valid());
    EXPECT_FALSE(ipc::CloseHandle(h));
}

TEST_F(IpcTest, AMappingLeftOverByACrashIsMadeAfresh) {
    // What a process that died leaves behind: the object, with nobody holding it.
    const std::string name = "ipc-test-stale:" + std::to_string(::getpid());
    int fd = ::shm_open(ipc::ShmName(name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    // O_EXCL lets the open succeed only if this test made the object, so its 16 bytes are known to
    // be the old size.
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 16), 0);
    ::close(fd);

    ipc::HANDLE h = ipc::CreateFileMapping(name, 0x8000);
    ASSERT_NE(h, 0);
    // No ERROR_ALREADY_EXISTS here: an object that nobody holds counts as new.
    EXPECT_EQ(ipc::GetLastError(), 0u);
    EXPECT_TRUE(ipc::SharedView(name, 0x8000).Valid());  // the full size, not the old one
    EXPECT_TRUE(ipc::CloseHandle(h));
    EXPECT_FALSE(ipc::SharedView(name, 16).Valid());
}

TEST_F(IpcTest, NoWindowWithoutAListeningModule) {
    EXPECT_EQ(ipc::FindWindow("UIPCMAIN"), 0);
    // A socket file left by a module that died is no window either.
    {
        // A null handler is enough, as no message is sent. The inner block destroys the window
        // before the next lookup.
        ipc::ModuleWindow w("UIPCMAIN", nullptr);
        ASSERT_TRUE(w.Start());
        ASSERT_NE(ipc::FindWindow("UIPCMAIN"), 0);
    }
    EXPECT_EQ(ipc::FindWindow("UIPCMAIN"), 0);
    EXPECT_EQ(ipc::FindWindow("../UIPCMAIN"), 0);
    // A regular file of the class's name is no window.
    std::ofstream(dir_ + "/FS98MAIN") << "x";
    EXPECT_EQ(ipc::FindWindow("FS98MAIN"), 0);
}

TEST_F(IpcTest, SendCarriesNamesAndReturnsTheAnswer) {
    std::atomic<int> seen{0};
    WindowMessage last;
    ipc::ModuleWindow w("UIPCMAIN", [&](const WindowMessage& m) {
        // Stored on the handler's thread; the test reads it only after the answered send has
        // returned.
        last = m;
        ++seen;
        return WindowReply{WindowReply::Action::Answer, 1};
    });
    ASSERT_TRUE(w.Start());
    ipc::HWND h = ipc::FindWindow("UIPCMAIN");
    ASSERT_NE(h, 0);
    uint32_t msg = ipc::RegisterWindowMessage("FSASMLIB:IPC");
    ipc::ATOM atom = ipc::GlobalAddAtom("FSASMLIB:IPC:ABC:1");
    // The atom travels sign-widened, as a 16-bit value in a 32-bit parameter.
    uint32_t wParam = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(atom)));
    int32_t result = -1;
    ASSERT_TRUE(ipc::SendMessageTimeout(h, msg, wParam, 0, 2000, &result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(seen.load(), 1);
    EXPECT_EQ(last.messageName, "FSASMLIB:IPC");
    // The name is found although the parameter was widened: an atom 0xC001, for example, travels
    // as 0xFFFFC001, and its low 16 bits still identify it.
    EXPECT_EQ(last.atomName, "FSASMLIB:IPC:ABC:1");
    EXPECT_EQ(last.wParam, wParam);
    ipc::GlobalDeleteAtom(atom);
    ipc::ForgetWindow(h);
}

// How a send fails: the last error tells a module that did not answer in time (0) from one
// that could not be reached or broke the exchange.
TEST_F(IpcTest, FailedSendsSetTheLastError) {
    struct Case {
        const char* name;
        WindowReply::Action action;
        bool timedOut;
    };
    const Case cases[] = {
        {"dropped", WindowReply::Action::Drop, false},
        {"never answered", WindowReply::Action::Ignore, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ipc::ModuleWindow w("UIPCMAIN", [&](const WindowMessage&) {
            return WindowReply{c.action, 1};
        });
        ASSERT_TRUE(w.Start());
        ipc::HWND h = ipc::FindWindow("UIPCMAIN");
        ASSERT_NE(h, 0);
        int32_t result = 7;
        EXPECT_FALSE(ipc::SendMessageTimeout(h, 0xC000, 0, 0, 100, &result));
        EXPECT_EQ(ipc::GetLastError() == 0, c.timedOut);
        // A failed send leaves the caller's result as it was.
        EXPECT_EQ(result, 7);
        ipc::ForgetWindow(h);
    }
    EXPECT_FALSE(ipc::SendMessageTimeout(0x7FFF0000, 0xC000, 0, 0, 100, nullptr));
    EXPECT_EQ(ipc::GetLastError(), ipc::ERROR_INVALID_WINDOW_HANDLE);
}

// A send that waits for an answer that will not come ends as soon as its interrupt is raised
// (the link thread's exchange abandoned), however long its time-out.
TEST_F(IpcTest, ARaisedInterruptEndsTheWaitAtOnce) {
    ipc::ModuleWindow w("UIPCMAIN", [](const WindowMessage&) {
        return WindowReply{WindowReply::Action::Ignore, 1};
    });
    ASSERT_TRUE(w.Start());
    ipc::HWND h = ipc::FindWindow("UIPCMAIN");
    ASSERT_NE(h, 0);
    ipc::Interrupt interrupt;
    EXPECT_FALSE(interrupt.Raised());
    // Wait returns true when the time runs out without a raise, and false once the interrupt is
    // raised.
    EXPECT_TRUE(interrupt.Wait(0));
    // Raised from a second thread because this one blocks in the send. Either order works: the
    // interrupt stays raised until Clear, so a raise before the wait begins still cancels it.
    std::thread raiser([&] { interrupt.Raise(); });
    int32_t result = 7;
    EXPECT_FALSE(ipc::SendMessageTimeout(h, 0xC000, 0, 0, 600000, &result, &interrupt));
    raiser.join();
    EXPECT_EQ(ipc::GetLastError(), ipc::ERROR_CANCELLED);
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(interrupt.Raised());
    // Returns at once despite the ten minutes, since the send did not use up the raise.
    EXPECT_FALSE(interrupt.Wait(600000));
    interrupt.Clear();
    EXPECT_FALSE(interrupt.Raised());
    ipc::ForgetWindow(h);
}

TEST_F(IpcTest, ALateAnswerIsNotTakenForTheNextOne) {
    std::atomic<int> calls{0};
    ipc::ModuleWindow* self = nullptr;
    ipc::ModuleWindow w("UIPCMAIN", [&](const WindowMessage& m) {
        int n = ++calls;
        if (n == 1) self->WaitMs(300);  // answers the first message far too late
        return WindowReply{WindowReply::Action::Answer, static_cast<int32_t>(m.lParam)};
    });
    // The handler needs the window it belongs to, which does not exist yet when the lambda is
    // written. The pointer must be set before Start, or the first message could meet a null.
    self = &w;
    ASSERT_TRUE(w.Start());
    ipc::HWND h = ipc::FindWindow("UIPCMAIN");
    int32_t result = 0;
    // Gives up after 50 ms while the handler still waits out its 300. The handler echoes lParam,
    // so a late answer would show as 11; the second send must skip it and return 22, with 2000 ms
    // to cover the remaining delay.
    EXPECT_FALSE(ipc::SendMessageTimeout(h, 0xC000, 0, 11, 50, &result));
    EXPECT_EQ(ipc::GetLastError(), 0u);
    ASSERT_TRUE(ipc::SendMessageTimeout(h, 0xC000, 0, 22, 2000, &result));
    EXPECT_EQ(result, 22);
    ipc::ForgetWindow(h);
}

TEST_F(IpcTest, OnlyOneModulePerClass) {
    ipc::ModuleWindow a("UIPCMAIN", nullptr);
    ipc::ModuleWindow b("UIPCMAIN", nullptr);
    ASSERT_TRUE(a.Start());
    std::string why;
    // The class is claimed by Start, not by the constructor, and stays taken while the first
    // window lives.
    EXPECT_FALSE(b.Start(&why));
    EXPECT_NE(why.find("already serves"), std::string::npos);
}

}  // namespace
