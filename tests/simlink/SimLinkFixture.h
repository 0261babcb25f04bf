#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/ManualLoop.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ScriptedUi.h"
#include "platform/win32/UiService.h"
#include "simlink/clsFSUIPC.h"
#include "simlink/modSkyrend.h"
#include "tests/simlink/LinkSettle.h"
#include "tools/simserver/SimServer.h"

// A private run-time folder, a manual loop, a scripted UI, a recording link host and an
// in-process simulator server: the link runs against it exactly as against the real one.
class SimLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string templ =
            (std::filesystem::temp_directory_path() / "simlink-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        ::setenv("SKYREND_RUNTIME_DIR", dir_.c_str(), 1);
        loopScope_ = std::make_unique<win32::LoopScope>(loop_);
        uiScope_ = std::make_unique<win32::UiScope>(ui_);

        auto& host = simlink::Host();
        host = simlink::HeadlessHost();
        host.WriteLog = [this](const std::string& s) { log_.push_back(s); };
        host.SetStatusText = [this](int16_t panel, const std::string& s) {
            status_.emplace_back(panel, s);
        };
        host.ClearStatusText = [this](int16_t panel, const std::string& s) {
            cleared_.emplace_back(panel, s);
        };
        host.SetMainCaption = [this](const std::string& s) { caption_ = s; };
        host.HideMainWindow = [this] { ++hides_; };
        host.End = [this] { ++ends_; };
        simlink::ResetLink();
        simlink::Link().Timing = FastTiming();
    }

    void TearDown() override {
        simlink::ResetLink();
        if (server_) server_->Stop();
        server_.reset();
        simlink::Host() = simlink::HeadlessHost();
        uiScope_.reset();
        loopScope_.reset();
        ::unsetenv("SKYREND_RUNTIME_DIR");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The pauses run on the manual loop's clock and cost nothing; a send keeps its full time-out
    // (a loaded machine must not turn a slow answer into a failure) except where a test stalls
    // the module on purpose (kStallTimeoutMs).
    static LinkTiming FastTiming() { return LinkTiming{}; }
    static constexpr int32_t kStallTimeoutMs = 50;
    static constexpr uint32_t kStallMs = 300;
    // Every send of a batch has its whole slot even when it fails at once: where a test makes
    // the sends fail on purpose, the slots are short and few.
    static LinkTiming QuickGiveUp() {
        LinkTiming t;
        t.sendTimeoutMs = 100;
        t.sends = 2;
        t.retryPauseMs = 20;
        return t;
    }

    // The link start run to its end (see linktest::SettleStart).
    void StartAndSettle() {
        modSkyrend::StartSimLink();
        ASSERT_TRUE(linktest::SettleStart(loop_));
    }

    simserver::SimServer& StartServer(simserver::ServerOptions options = {}) {
        server_ = std::make_unique<simserver::SimServer>(std::move(options));
        std::string why;
        EXPECT_TRUE(server_->Start(&why)) << why;
        return *server_;
    }

    bool Logged(const std::string& line) const {
        for (const auto& l : log_)
            if (l == line) return true;
        return false;
    }

    std::string dir_;
    win32::ManualLoop loop_;
    win32::ScriptedUi ui_;
    std::unique_ptr<win32::LoopScope> loopScope_;
    std::unique_ptr<win32::UiScope> uiScope_;
    std::unique_ptr<simserver::SimServer> server_;
    std::vector<std::string> log_;
    std::vector<std::pair<int16_t, std::string>> status_;
    std::vector<std::pair<int16_t, std::string>> cleared_;
    std::string caption_;
    int hides_ = 0;
    int ends_ = 0;
};
