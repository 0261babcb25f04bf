/*
 * Checks how clsCfg reads and saves the planning settings: defaults for absent keys, the error for
 * a bad number, and number text that does not depend on the locale. The tests read sections from a
 * temporary file into one object and compare its fields, or save sections and look at the text
 * before reading it back. The share path set by ShareScope is the root from which the aircraft
 * file's path is built.
 */
#include <gtest/gtest.h>

#include "PerfTestSupport.h"
#include "platform/vb/Error.h"
#include "platform/win32/NumberFormat.h"

namespace {

using shelltest::ReadFile;
using shelltest::TempFolder;
using shelltest::WriteFile;

// Fills one object from the five sections in turn; an error raised by one of them leaves the later
// ones unread.
void ReadAll(clsCfg& c, const std::string& file) {
    for (const char* s : {"General", "Company", "Flight", "Units", "Position"})
        c.ReadCfgSection(file, s);
}

TEST(PlanCfg, OnlyGeneralGivesTheDefaults) {
    TempFolder t;
    perftest::ShareScope share("\\\\MASTER\\Avionel\\FMS\\");
    const std::string file = t.Native("plan.cfg");
    WriteFile(file, "[General]\r\nVersion=2\r\n[Position]\r\nLatitude=\r\nLongitude=0\r\n");
    clsCfg c;
    ReadAll(c, file);
    EXPECT_EQ(c.Version, "2");
    EXPECT_EQ(c.CfgTrip, "Default");
    EXPECT_EQ(c.AcftPld, 10000);
    EXPECT_EQ(c.Aircraft(), "Bo7373");
    EXPECT_EQ(c.AircraftFile(), "\\\\MASTER\\Avionel\\FMS\\acft\\Bo7373\\Bo7373.acf");
    EXPECT_DOUBLE_EQ(c.WgtFac, 1);
    EXPECT_FLOAT_EQ(c.TFuelResPerc, 7);
    EXPECT_FLOAT_EQ(c.HoldTime, 45);
    EXPECT_FLOAT_EQ(c.ThRedAltitude(), 1500);
    // The six unit names are joined so that one comparison covers them all, in this order.
    EXPECT_EQ(c.UWgt + c.UTem + c.UPress + c.UDist + c.UAlt + c.UMs, "LBCHPMMSLON");
    EXPECT_FLOAT_EQ(c.LastLatitude, 38.71111f) << "empty takes the default";
    EXPECT_FLOAT_EQ(c.LastLongitude, 0) << "0 is used";

    WriteFile(file, "[Flight]\r\nActiveTrip=0012\r\nAircraft=737-400\r\nPayload=x\r\n");
    try {
        c.ReadCfgSection(file, "Flight");
        ADD_FAILURE() << "a payload that is no number raises";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::err::TypeMismatch);
    }
    EXPECT_EQ(c.CfgTrip, "12") << "read before the failing key";
    EXPECT_EQ(c.AcftPld, 10000) << "the bad value takes its default";
    EXPECT_EQ(c.Aircraft(), "737-400") << "the keys after the bad one are still read";
    EXPECT_EQ(c.AircraftFile(), "\\\\MASTER\\Avionel\\FMS\\acft\\737-400\\737-400.acf");

    // A new object's trip name is empty, not \"Default\", so a section name in the wrong case does
    // not even apply the defaults.
    clsCfg lower;
    lower.ReadCfgSection(file, "flight");
    EXPECT_EQ(lower.CfgTrip, "");
}

TEST(PlanCfg, ThrustReductionAltitudeRoundsHalfToEven) {
    clsCfg c;
    c.SetThRedAltitude(1500.5f);
    EXPECT_FLOAT_EQ(c.ThRedAltitude(), 1500);
    c.SetThRedAltitude(1501.5f);
    EXPECT_FLOAT_EQ(c.ThRedAltitude(), 1502);
}

TEST(PlanCfg, WritesDotsKeepsTraAndStoresTheMapCentre) {
    TempFolder t;
    const std::string file = t.Native("plan.cfg");
    WriteFile(file, "[Company]\r\nTRA=1800\r\n");
    clsCfg c;
    c.WgtFac = 1.5;
    c.TFuelResPerc = 5;
    c.HoldTime = 30;
    // These differ from the coordinates passed to the save below, so the file shows that the
    // arguments are stored and not the fields.
    c.LastLatitude = 1;
    c.LastLongitude = 2;
    win32::NumberFormat::SetDecimalSeparator(',');
    win32::NumberFormat::SetThousandsSeparator('.');
    c.WriteCfgSection(file, "Company");
    c.WriteCfgSection(file, "Position", 50.25f, -3.5f);
    // The lower-case name must write nothing; a stray 9 would show up in the search for \"=9\".
    c.WriteCfgSection(file, "position", 9, 9);
    win32::NumberFormat::ResetFromEnvironment();
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("WeightFactor=1.5"), std::string::npos) << text;
    EXPECT_NE(text.find("TRA=1800"), std::string::npos) << text;
    EXPECT_NE(text.find("Latitude=50.25"), std::string::npos) << text;
    EXPECT_NE(text.find("Longitude=-3.5"), std::string::npos) << text;
    EXPECT_EQ(text.find("=9"), std::string::npos) << text;

    clsCfg back;
    ReadAll(back, file);
    EXPECT_FLOAT_EQ(back.LastLatitude, 50.25f);
    // The TRA key is where this altitude is read from; the save of the company section left its
    // 1800 in place.
    EXPECT_FLOAT_EQ(back.ThRedAltitude(), 1800);
    EXPECT_DOUBLE_EQ(back.WgtFac, 1.5);
}

}  // namespace
