// The engine gauge defaults and the controls bar's caption slots.
#include "panel/clsEng.h"

#include <gtest/gtest.h>

#include "platform/vb/Error.h"

namespace {

TEST(clsEng, FreshInstanceAndSlots) {
    clsEng eng;
    EXPECT_EQ(eng.Controlstrings(), "48");
    EXPECT_EQ(eng.AnnColor, 12632256);
    for (int16_t i = 0; i < 48; ++i) {
        eng.AnnCapID(i);
        EXPECT_EQ(eng.AnnCaptions(), "");
    }
    // The slot chosen here is the one both AnnCaptions overloads then use; 47 is the last valid
    // one.
    eng.AnnCapID(47);
    eng.AnnCaptions("123");
    EXPECT_EQ(eng.AnnCaptions(), "123");
    eng.AnnCapID(0);
    EXPECT_EQ(eng.AnnCaptions(), "");
    for (int16_t bad : {int16_t{48}, int16_t{-1}}) {
        // Choosing a slot outside 0 to 47 must not throw; the write and the read after it do.
        eng.AnnCapID(bad);
        EXPECT_THROW(eng.AnnCaptions("x"), vb::Error);
        EXPECT_THROW(eng.AnnCaptions(), vb::Error);
    }
    EXPECT_DOUBLE_EQ(eng.HubRadius, 0.148);
    EXPECT_FLOAT_EQ(eng.UnitLabel, -0.38f);
    // Comparing addresses checks that both calls return one shared object, not copies.
    EXPECT_EQ(&EngineDefaults(), &EngineDefaults());
}

}  // namespace
