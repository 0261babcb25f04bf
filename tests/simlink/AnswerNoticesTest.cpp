// What the user is told of a simulator's answers, from the link's exchanges to the status texts,
// on the test's clock: the simulator holds each answer until the test lets it go, and a send that
// times out is told to the link as the link thread tells it. No answer waits on a real clock.
#include <gtest/gtest.h>

#include <string>

#include "SimLinkFixture.h"
#include "simlink/FlightDataGlobals.h"

namespace {

class AnswerNotices : public SimLinkTest {
  protected:
    void SetUp() override {
        SimLinkTest::SetUp();
        StartServer();
        ASSERT_NO_THROW(StartAndSettle());
        // No send of an exchange ends on its own while a test holds the answer.
        simlink::Link().Timing.sendTimeoutMs = 60000;
        status_.clear();
        log_.clear();
    }
    bool InFlight() const { return simlink::Link().ExchangeInFlight(); }
    // The next data-clock tick's exchange, its answer held from the moment it goes out.
    bool ExchangeOut() {
        server_->Hold();
        for (int i = 0; i < modSkyrend::kDataClockMs && !InFlight(); ++i) loop_.Advance(1);
        return InFlight();
    }
    bool Answer() {
        server_->Release();
        return linktest::AwaitExchange(loop_);
    }
    int Said(const std::string& text) const {
        int n = 0;
        for (const auto& [panel, s] : status_)
            if (panel == 1 && s == text) ++n;
        return n;
    }
};

// A simulator exactly as late as a send's time-out (2 s): every other send times out and the
// next one is answered 2 s later. For 25 s: silence is told once, at the first second, then the
// slowness once; no "answers again", no second "does not answer".
TEST_F(AnswerNotices, ASimulatorAsLateAsTheSendTimeOutIsSlowNotLost) {
    int exchanges = 0;
    const uint64_t end = loop_.Now() + 25000;
    for (int n = 0; loop_.Now() < end; ++n) {
        ASSERT_TRUE(ExchangeOut());
        if (n % 3 == 0) {
            // The first send is not answered within its 2 s; the second, 100 ms later, is.
            loop_.Advance(2000);
            simlink::ExchangeSendFailed(simlink::Link(), true);
            loop_.Advance(2102);
        } else {
            loop_.Advance(2002);
        }
        ASSERT_TRUE(Answer());
        ++exchanges;
    }
    EXPECT_GE(exchanges, 6);
    EXPECT_EQ(Said("FSUIPC does not answer: no new flight data"), 1)
        << testing::PrintToString(status_);
    EXPECT_EQ(Said("FSUIPC answers slowly: 4102 ms"), 1) << testing::PrintToString(status_);
    EXPECT_EQ(Said("FSUIPC answers again"), 0);
    EXPECT_EQ(status_.back(),
              (std::pair<int16_t, std::string>(1, "FSUIPC answers slowly: 4102 ms")));
}

// A simulator that stops answering while known to be fine: the first send that times out is
// silence, told at once, whatever the silence timer would say later.
TEST_F(AnswerNotices, TheFirstTimeOutOfASimulatorInTimeIsSilence) {
    ASSERT_TRUE(ExchangeOut());
    loop_.Advance(500);
    simlink::ExchangeSendFailed(simlink::Link(), true);
    EXPECT_EQ(Said("FSUIPC does not answer: no new flight data"), 1);
    ASSERT_TRUE(Answer());
}

}  // namespace
