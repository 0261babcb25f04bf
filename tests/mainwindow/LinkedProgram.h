#pragma once

// The whole program folder with the real link start, against a simulator stand-in in this
// process on a private run-time folder. The stand-in's answers are let go before the link is
// dropped, so no test leaves a send waiting.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "shell/clsSystem.h"
#include "simlink/modSkyrend.h"
#include "tests/mainwindow/ProgramFolder.h"
#include "tests/simlink/LinkSettle.h"
#include "tools/simserver/SimServer.h"

namespace shelltest {

class LinkedProgram : public ProgramFolder {
  protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        clsSystem::SetCPUSpeedForTests(2400);
        std::filesystem::create_directories(dir.Native("run"));
        ::setenv("SKYREND_RUNTIME_DIR", dir.Native("run").c_str(), 1);
        simlink::ResetLink();
        frmPanel::StartSimLinkHook() = [] { modSkyrend::StartSimLink(); };
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override {
        server.Release();
        simlink::ResetLink();
        server.Stop();
        ::unsetenv("SKYREND_RUNTIME_DIR");
        clsSystem::SetCPUSpeedForTests(-1);
        ProgramFolder::TearDown();
    }

    simserver::SimServer server{simserver::ServerOptions{}};
};

}  // namespace shelltest
