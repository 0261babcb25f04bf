// The datagrams of the simulator-side peer on the UDP link: ticks, stop requests and hellos,
// handled by the main window of a started program. What must hold: a datagram never breaks
// memory or escapes as anything but the program's own end; whatever a hello names, the cockpit
// the program then uses is one entry of its cockpits folder, never a path; the settings file
// stays a file the program reads.
//
// Input: the datagram's bytes (the socket hands at most 2048 of them on).

#include <arpa/inet.h>
#include <sys/socket.h>

#include "apps/ProgramServices.h"
#include "fms/clsFMS.h"
#include "fuzz/FuzzSupport.h"
#include "mainwindow/frmMainClient.h"
#include "mainwindow/modClientStart.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Error.h"
#include "platform/win32/ManualLoop.h"
#include "platform/win32/NumberFormat.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ScriptedUi.h"
#include "platform/win32/System.h"
#include "shell/ShellGlobals.h"
#include "shell/clsSystem.h"
#include "shell/modClient.h"

namespace {

std::string Root() {
    return fuzz::ScratchFolder() + "/program";
}

void MakeProgramFolder() {
    const std::string r = Root();
    fuzz::WriteFile(r + "/Avionel.ini",
                    "[Avionel]\r\nName=CAP\r\nCockpit=Generic\r\nPanel=panel1\r\nJoysticks=1\r\n"
                    "JoysticksOn=0\r\nPolling=200\r\nProcSpeed=99\r\nPanelOn=1\r\n");
    fuzz::WriteFile(r + "/txt/keyconfig.txt", "1112,1112,\"Toggle map\",0\r\n");
    for (const char* cockpit : {"Generic", "Other"}) {
        std::string c = r + "/Cockpits/" + cockpit;
        fuzz::WriteFile(c + "/panel1.ini",
                        "[General]\r\nName=Main\r\nXRes=1024\r\nYRes=768\r\nEngines=2\r\n");
        fuzz::WriteFile(c + "/Flaps.cfg", "0,1,5,15,30,40\r\n");
        std::filesystem::create_directories(c + "/gauges1");
    }
    fuzz::WriteFile(r + "/FMS/db/empty.mdb", "template");
    for (const auto& f : modClient::SystemFileList()) fuzz::WriteFile(r + "/system/" + f.file, "");
}

win32::ManualLoop loop;
win32::ScriptedUi ui;
int peerFd = -1;
int peerPort = 0;

bool Start() {
    shell::ResetGlobals();
    shell::EndProgramThrows();
    fms::ReleaseFMS();
    forms::Forms::UnloadAll();
    forms::Forms::ReleaseUnloaded();
    win32::FlushPrivateProfileCache();
    try {
        modClient::Main();
        frmMainClient& main = *forms::Forms::Peek<frmMainClient>();
        main.SetPeer("127.0.0.1", peerPort);
        return main.BindSock(0, "127.0.0.1");
    } catch (const shell::ProgramEnded&) {
        return false;
    }
}

void Drain() {
    char buf[4096];
    while (::recv(peerFd, buf, sizeof buf, MSG_DONTWAIT) >= 0) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MakeProgramFolder();
    static win32::LoopScope loopScope(loop);
    static win32::UiScope uiScope(ui);
    static win32::NumberFormat::Scope locale('.', ',');
    win32::App::SetPath(Root());
    win32::SetHostName("fuzzpc");
    win32::SetKnownFolder(win32::KnownFolder::System, Root() + "/system");
    ::unsetenv("SKYREND_SHARES");
    clsSystem::SetCPUSpeedForTests(2400);
    frmPanel::StartSimLinkHook() = [] {};
    // The program's services as apps/Skyrend_Single installs them, but the sticks.
    program::InstallProgramServices(program::HeadlessServices());
    peerFd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(peerFd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(peerFd, reinterpret_cast<sockaddr*>(&a), &len);
    peerPort = ntohs(a.sin_port);
    if (!Start()) fuzz::Breach("the program starts", __FILE__, __LINE__);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 2048) return 0;
    frmMainClient* main = forms::Forms::Peek<frmMainClient>();
    if (!main && !Start()) fuzz::Breach("the program starts again", __FILE__, __LINE__);
    main = forms::Forms::Peek<frmMainClient>();
    ui.Clear();
    bool ended = false;
    try {
        main->HandlePeerMessage(std::string(reinterpret_cast<const char*>(data), size));
        loop.Advance(60);
    } catch (const shell::ProgramEnded&) {
        ended = true;
    }
    Drain();
    const auto& s = shell::G().ClientSettings;
    FUZZ_CHECK(s.CockpitName.find_first_of("\\/") == std::string::npos);
    FUZZ_CHECK(s.CockpitName != ".." && s.CockpitName != ".");
    std::error_code ec;
    std::string folder = win32::Path::Native(Root() + "\\Cockpits\\" + s.CockpitName);
    FUZZ_CHECK(!folder.empty() && std::filesystem::is_directory(folder, ec));
    FUZZ_CHECK(!win32::GetPrivateProfileSectionNames(Root() + "/Avionel.ini").empty());
    if (ended) Start();
    return 0;
}
