// The program's start against the simulator stand-in, in-process on a private run-time
// folder: the panel window's load starts the real link, the data clock fills the frame and the
// panel timer takes it apart.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/clsSystem.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/modSkyrend.h"
#include "tests/mainwindow/ProgramFolder.h"
#include "tests/simlink/LinkSettle.h"
#include "tools/simserver/SimServer.h"

namespace {

class EndToEnd : public shelltest::ProgramFolder {
  protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        ::setenv("SKYREND_RUNTIME_DIR", dir.Native("runtime").c_str(), 1);
        clsSystem::SetCPUSpeedForTests(2400);
        // Counts each start and then runs the real one, so the test can tell that loading the
        // panel started the link exactly once.
        frmPanel::StartSimLinkHook() = [this] {
            ++linkStarts;
            modSkyrend::StartSimLink();
        };
    }
    void TearDown() override {
        // The link is reset first, while its run-time folder and the program folder are still
        // there.
        simlink::ResetLink();
        ::unsetenv("SKYREND_RUNTIME_DIR");
        // Takes back the 2400 set in SetUp, so that it does not carry over into later tests.
        clsSystem::SetCPUSpeedForTests(-1);
        ProgramFolder::TearDown();
    }
};

TEST_F(EndToEnd, TheFrameReachesThePanel) {
    simserver::SimServer server(simserver::ServerOptions{});
    std::string error;
    // The server has to be up before RunStart, because the link starts during that call and looks
    // for it.
    ASSERT_TRUE(server.Start(&error)) << error;

    ASSERT_TRUE(RunStart());
    EXPECT_EQ(linkStarts, 1);
    ASSERT_TRUE(linktest::SettleStart(loop));
    EXPECT_TRUE(Logged("ready start"));
    EXPECT_TRUE(loop.HasTimer(modClient::MainWindowOwner(), 0));  // the 60 ms data clock
    EXPECT_NE(Main().Caption().find("Skyrend_Single 1.0"), std::string::npos);

    for (int i = 0; i < 4; ++i) ASSERT_TRUE(linktest::Tick(loop));
    const std::string& frame = FlightData().SimDataFrame;
    ASSERT_EQ(frame.rfind("Data ", 0), 0u) << frame.substr(0, 40);
    ASSERT_NE(forms::Forms::Peek<frmPanel>(), nullptr);
    EXPECT_EQ(panel::State().FrameFields[1], "Data");
    // Field 1 is the word "Data", so field 2 begins at position 5 of the frame, just behind "Data
    // ". The field's own length sets how much is compared.
    EXPECT_EQ(panel::State().FrameFields[2],
              FlightData().SimDataFrame.substr(5, panel::State().FrameFields[2].size()));
    // Finding "end" among the fields shows that the panel split the frame well beyond its first
    // words.
    EXPECT_NE(
        std::find(panel::State().FrameFields.begin(), panel::State().FrameFields.end(), "end"),
        panel::State().FrameFields.end());
    EXPECT_TRUE(ui.History().empty());
    server.Stop();
}

}  // namespace
