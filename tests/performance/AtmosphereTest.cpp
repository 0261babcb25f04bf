/*
 * Checks the static conversions of clsAcft between airspeed, Mach number, level and temperature,
 * which need no aircraft data. Some results are fixed figures; others are worked out again here
 * from DensityRatio and a speed of sound of 643 kt at 273 K that grows with the root of the
 * temperature.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "performance/clsAcft.h"

namespace {

TEST(Atmosphere, WorkedExamples) {
    EXPECT_FLOAT_EQ(clsAcft::CalcMachForFL(250, 10000), 0.45f);
    // 280 * sqrt(3.3188) is about 510 kt true; at -55 deg C sound travels at about 574.6 kt, and
    // 0.888 rounds to 0.89.
    EXPECT_FLOAT_EQ(clsAcft::CalcMachForFL(280, 35000), 0.89f);
    EXPECT_NEAR(clsAcft::DensityRatio(350), 3.3188, 1e-4);
    EXPECT_NEAR(clsAcft::DensityRatio(0), 1.0112, 1e-4);

    float mach = 0;
    EXPECT_NEAR(clsAcft::IasMachFromTas(0, 0, 643, mach), 662, 1e-3);
    EXPECT_FLOAT_EQ(mach, 1);
    EXPECT_NEAR(clsAcft::IasMachFromTas(-55, 350, 480, mach), 286, 1);
    EXPECT_NEAR(mach, 0.8354, 1e-4);
    // The level of 123 is arbitrary: Mach depends on temperature and true airspeed alone, so the
    // result equals the one for level 350.
    EXPECT_NEAR(clsAcft::MachFromTas(-55, 123, 480), 0.8354, 1e-4);
}

// The level of an altitude rounds half to even: 150 ft and 250 ft both give FL 2.
TEST(Atmosphere, AltitudeToLevelRoundsHalfToEven) {
    const double at2 = std::sqrt(clsAcft::DensityRatio(2));
    const double a = 643 * std::sqrt((15 - 0 + 273) / 273.0);
    for (int32_t alt : {150, 250}) {
        const float mach = clsAcft::CalcMachForFL(300, alt);
        EXPECT_NEAR(mach, std::round(300 * at2 / a * 100) / 100, 1e-6) << alt;
    }
}

// Above 36,089 ft the standard atmosphere is -56.5 deg C, not the 2 deg per 1000 ft line
// carried on (-63 deg C at 39,000 ft).
TEST(Atmosphere, TropopauseTemperature) {
    const int32_t alt = 39000;
    const double tas = 250 * std::sqrt(clsAcft::DensityRatio(390));
    const double atTropopause = tas / (643 * std::sqrt((273 - 56.5) / 273));
    const double onTheLine = tas / (643 * std::sqrt((273 - 63.0) / 273));
    EXPECT_NEAR(clsAcft::CalcMachForFL(250, alt), std::floor(atTropopause * 100 + 0.5) / 100, 1e-6);
    // Guards the check above: if both temperatures rounded to the same hundredth, it could not
    // tell them apart.
    EXPECT_NE(std::floor(atTropopause * 100 + 0.5), std::floor(onTheLine * 100 + 0.5));
    EXPECT_FLOAT_EQ(clsAcft::CalcMachForFL(250, 36000),
                    static_cast<float>(std::floor(250 * std::sqrt(clsAcft::DensityRatio(360)) /
                                                      (643 * std::sqrt((273 - 57.0) / 273)) * 100 +
                                                  0.5) /
                                       100));
}

}  // namespace
