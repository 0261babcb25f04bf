// The sample cockpit's radio and controls bar set up from their records and driven by their
// display routines, drawn as the panel shows them, against references checked by eye.

#include <QImage>

#include <cstdlib>
#include <filesystem>

#include "platform/agauge/qt/AGaugePainter.h"
#include "tests/displays/instruments/InstrumentFixture.h"
#include "tests/qt/QtTestApp.h"

namespace instrtest {
namespace {

// Pixels that differ by more than a little in any channel, as a share of the picture (text
// rendering differs a little between font versions).
double DifferentShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    long differing = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            if (std::abs(qRed(p) - qRed(q)) > 40 || std::abs(qGreen(p) - qGreen(q)) > 40 ||
                std::abs(qBlue(p) - qBlue(q)) > 40)
                ++differing;
        }
    return static_cast<double>(differing) / (x.width() * x.height());
}

class InstrumentViews : public InstrumentTest {
  protected:
    void SetUp() override {
        TestApp();
        InstrumentTest::SetUp();
        const std::filesystem::path data = std::string(SKYREND_SOURCE_DIR) + "/data";
        for (const char* file : {"NavCom1.cfg", "Cntls.cfg"})
            std::filesystem::copy(data / "Cockpits/Generic/gauges1" / file,
                                  dir.Native(std::string("Cockpits/Generic/gauges1/") + file));
        std::filesystem::copy(data / "txt/funlist.txt", dir.Native("txt/funlist.txt"),
                              std::filesystem::copy_options::overwrite_existing);
    }
    static void ExpectLooksLike(const agauge::AGauge& g, const std::string& name) {
        const QImage shot = agauge::Render(g);
        ASSERT_FALSE(shot.isNull());
        const std::string reference = std::string(SKYREND_INSTRUMENT_FIXTURES) + "/" + name;
        if (std::getenv("SKYREND_UPDATE_REFERENCES")) {
            ASSERT_TRUE(shot.save(QString::fromStdString(reference), "PNG"));
        }
        const QImage expected(QString::fromStdString(reference));
        ASSERT_FALSE(expected.isNull()) << reference;
        EXPECT_LT(DifferentShare(shot, expected), 0.01) << name;
    }
};

TEST_F(InstrumentViews, ComRadioWithItsFrequencies) {
    agauge::AGauge& com = P().NavCom(0);
    instruments::InitRadio(com);
    // What the panel tick writes: the active and standby frequencies as the frame gives them.
    com.NeedleID(0);
    com.NeedleValue(vb::Variant(std::string("122.8")));
    com.NeedleID(1);
    com.NeedleValue(vb::Variant(std::string("121.9")));
    EXPECT_EQ(Log().find("Init Radio"), std::string::npos) << Log();
    ExpectLooksLike(com, "radio_com1.png");
}

TEST_F(InstrumentViews, ControlsBarInTheClimb) {
    agauge::AGauge& bar = P().Cntls;
    instruments::InitMisc(bar);
    EXPECT_EQ(Log().find("Init Misc"), std::string::npos) << Log();
    bar.SetVisible(true);
    Flaps({0, 1, 2, 5, 10, 15, 25, 30, 40}, 40);
    S().BatterySwitch = 1;
    S().GearNose = S().GearLeft = S().GearRight = 0;
    S().FlapsLeft = 2048;  // 5 degrees
    S().TankSelector = 1;
    S().Lights = S().NavLights = S().Strobes = S().PitotHeat = 1;
    S().EngRPM1 = {0, 90, 90, 0, 0};
    S().EngOilPressure = {0, 45, 45, 0, 0};
    S().FuelMainLeft = S().FuelMainRight = 60;
    S().MainBusVoltage = 28;
    S().FuelSelector = {0, 3, 4};
    instruments::DisplayCntls(P(), S());
    ExpectLooksLike(bar, "controls_bar_climb.png");
}

}  // namespace
}  // namespace instrtest
