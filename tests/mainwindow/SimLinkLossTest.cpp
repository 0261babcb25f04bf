// The program losing its simulator while the panel runs: the data clock's next tick logs the
// process error and ends the program at once, and the files the program keeps are exactly as
// they were (nothing is saved on the way out, so nothing can be cut short).
#include <gtest/gtest.h>
#include <stdlib.h>

#include "shell/clsSystem.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/clsFSUIPC.h"
#include "simlink/modSkyrend.h"
#include "tests/mainwindow/ProgramFolder.h"
#include "tools/simserver/SimServer.h"

namespace {

using shelltest::ReadFile;

class SimLinkLoss : public shelltest::ProgramFolder {
  protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        clsSystem::SetCPUSpeedForTests(2400);
        std::filesystem::create_directories(dir.Native("run"));
        ::setenv("SKYREND_RUNTIME_DIR", dir.Native("run").c_str(), 1);
        simlink::ResetLink();
        // The real link start, against the server in this process.
        frmPanel::StartSimLinkHook() = [] { modSkyrend::StartSimLink(); };
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override {
        server.Stop();
        simlink::ResetLink();
        ::unsetenv("SKYREND_RUNTIME_DIR");
        clsSystem::SetCPUSpeedForTests(-1);
        ProgramFolder::TearDown();
    }
    simserver::SimServer server{simserver::ServerOptions{}};
};

TEST_F(SimLinkLoss, TheNextTickEndsTheProgramAndLeavesEveryStoredFile) {
    ASSERT_TRUE(RunStart());
    loop.Advance(3 * modSkyrend::kDataClockMs);
    ASSERT_FALSE(FlightData().SimDataFrame.empty());
    const std::vector<std::string> kept = {"Avionel.ini", "txt/keyconfig.txt",
                                           "Cockpits/Generic/panel1.ini",
                                           "Cockpits/Generic/Flaps.cfg"};
    std::vector<std::string> before;
    for (const auto& f : kept) before.push_back(ReadFile(dir.Native(f)));

    server.Stop();
    EXPECT_TRUE(Ends([&] { loop.Advance(modSkyrend::kDataClockMs); }));
    EXPECT_TRUE(Logged("FSUIPC Process error" + simlink::Link().IpcErrorText(FSUIPC_ERR_SENDMSG)));
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(ReadFile(dir.Native(kept[i])), before[i]) << kept[i];
}

}  // namespace
