// The tests of the link's parts (the decoders, the frame, the read sets) run it without the
// program around it: from the first test on the link has a host that says nothing and shows no
// window (the fixture of the tests that record what it says puts it back after each).
#include <gtest/gtest.h>

#include "simlink/modSkyrend.h"

namespace {

struct HeadlessLink : ::testing::Environment {
    void SetUp() override { simlink::Host() = simlink::HeadlessHost(); }
};

[[maybe_unused]] ::testing::Environment* const kHeadless =
    ::testing::AddGlobalTestEnvironment(new HeadlessLink);

}  // namespace
