/*
 * Pins down how an aircraft file's sections turn into clsAcft fields and back into text. The file
 * tests write a small file into a TempFolder, read or save one section at a time through clsAcft,
 * and compare fields, raised errors or the file's bytes. Sections can be read into the same object
 * one after another, and a key that fails does not stop the rest of its section. The locale test
 * changes the process-wide number separators and must reset them before it goes on. The last test
 * needs no file: it covers the accessors that choose between an entry and a computed value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "PerfTestSupport.h"
#include "platform/vb/Error.h"
#include "platform/win32/NumberFormat.h"

namespace {

using shelltest::ReadFile;
using shelltest::TempFolder;
using shelltest::WriteFile;

using perftest::ErrorOf;

// The values are picked for their edge cases. AddManSpeedFlap10 is present but empty,
// AddManSpeedFlap15 is a real 0, and no key is given for the other flap settings.
// CVeeOneTakeOffFlap2 and CVeeOneTakeOffFlap3 hold the same 12.6, so a test can show that only the
// second is rounded.
const char* kTakeOffFull =
    "[TakeOff]\r\nTakeOffFlap1=5\r\nTakeOffFlap2=15\r\nTakeOffFlap3=1\r\nTakeOffPitch=15\r\n"
    "AddSafetyIas=10\r\nBVeeOneTakeOffFlap1=0.0014\r\nCVeeOneTakeOffFlap1=120\r\n"
    "BVeeOneTakeOffFlap2=0.0011\r\nCVeeOneTakeOffFlap2=12.6\r\nBVeeOneTakeOffFlap3=0.0015\r\n"
    "CVeeOneTakeOffFlap3=12.6\r\nBVeeRotateTakeOffFlap1=0.0015\r\nCVeeRotateTakeOffFlap1=124\r\n"
    "BVeeRotateTakeOffFlap2=0.0012\r\nCVeeRotateTakeOffFlap2=118\r\n"
    "BVeeRotateTakeOffFlap3=0.0016\r\nCVeeRotateTakeOffFlap3=12.5\r\nAddManSpeedFlap10=\r\n"
    "AddManSpeedFlap15=0\r\n";

TEST(AcftFile, DefaultsAndZeroFallBacks) {
    TempFolder t;
    const std::string file = t.Native("a.acf");
    WriteFile(file, std::string(kTakeOffFull) + "[General]\r\nFSName=Model\r\n");
    clsAcft a;
    a.ReadAcftSection(file, "ApConfig");  // no such section: every key takes its default
    EXPECT_FLOAT_EQ(a.TurnRangeVor, 5);
    EXPECT_FLOAT_EQ(a.TurnRangeWpt, 3);
    EXPECT_FLOAT_EQ(a.ControlFactor, 0.2f);
    EXPECT_EQ(a.MaxBankCourseDeviation, 10);
    EXPECT_EQ(a.BankLimitLowAlt, 8);
    EXPECT_EQ(a.BankLimitHighAlt, 30);

    a.ReadAcftSection(file, "TakeOff");
    // The argument is a position in the list of flap settings, not an angle: 4 stands for flap 10
    // and 5 for flap 15. Position 0 has no key in the file, so its 70 is a default.
    EXPECT_EQ(a.AddManSpeedFlap(4), 30) << "empty AddManSpeedFlap10 takes its default";
    EXPECT_EQ(a.AddManSpeedFlap(5), 0) << "a value of 0 is used";
    EXPECT_EQ(a.AddManSpeedFlap(0), 70);
    EXPECT_EQ(a.AddManSpeedFlap(7), 0);
    EXPECT_EQ(a.AddManSpeedFlap(8), 0);
    EXPECT_FLOAT_EQ(a.CVeeOneTakeOffFlap3, 13) << "taken as a whole number";
    // 12.5 lies exactly between two whole numbers and goes to the even 12, while 12.6 above goes
    // to the nearest, 13.
    EXPECT_FLOAT_EQ(a.CVeeRotateTakeOffFlap3, 12) << "halves to even";
    EXPECT_FLOAT_EQ(a.CVeeOneTakeOffFlap2, 12.6f) << "other coefficients keep their fraction";

    // Without the flap-3 keys they read 0; without TakeOffFlap1 the read fails there.
    WriteFile(file,
              "[TakeOff]\r\nTakeOffFlap1=5\r\nTakeOffFlap2=15\r\nTakeOffPitch=15\r\n"
              "AddSafetyIas=10\r\nBVeeOneTakeOffFlap1=1\r\nCVeeOneTakeOffFlap1=1\r\n"
              "BVeeOneTakeOffFlap2=1\r\nCVeeOneTakeOffFlap2=1\r\nBVeeRotateTakeOffFlap1=1\r\n"
              "CVeeRotateTakeOffFlap1=1\r\nBVeeRotateTakeOffFlap2=1\r\n"
              "CVeeRotateTakeOffFlap2=1\r\n");
    // A fresh object, so the zeros checked below cannot be left over from the first read.
    clsAcft b;
    EXPECT_EQ(ErrorOf([&] { b.ReadAcftSection(file, "TakeOff"); }), 0);
    EXPECT_EQ(b.TakeOffFlap3, 0);
    EXPECT_FLOAT_EQ(b.CVeeOneTakeOffFlap3, 0);
    WriteFile(file, "[TakeOff]\r\nTakeOffFlap2=15\r\n");
    clsAcft c;
    EXPECT_EQ(ErrorOf([&] { c.ReadAcftSection(file, "TakeOff"); }), vb::err::TypeMismatch);
}

TEST(AcftFile, NumberKeysRoundAndFail) {
    TempFolder t;
    const std::string file = t.Native("a.acf");
    struct Case {
        const char* taxiFuel;
        int expected;  // value, or -error
    } cases[] = {{"350.5", 350},
                 {"351.5", 352},
                 {"", -vb::err::TypeMismatch},
                 {"lots", -vb::err::TypeMismatch},
                 {"40000", -vb::err::Overflow}};
    for (const Case& k : cases) {
        // TaxiFuel stands between Name and HoldingFuel, so one failing key shows what happens to a
        // key on either side of it.
        WriteFile(file, std::string("[General]\r\nName=X\r\nTaxiFuel=") + k.taxiFuel +
                            "\r\nHoldingFuel=2200\r\n");
        clsAcft a;
        // A starting value that is neither the default nor an expected result: a 0 after a failed
        // read must have been stored by that read.
        a.TaxiFuel = 99;
        // The error comes out only after the section has been worked through, which is why the
        // object can still be examined below.
        int err = ErrorOf([&] { a.ReadAcftSection(file, "General"); });
        if (k.expected < 0) {
            EXPECT_EQ(err, -k.expected) << k.taxiFuel;
            EXPECT_EQ(a.name, "X") << "keys before the failing one keep their values";
            EXPECT_EQ(a.TaxiFuel, 0) << "the failing key takes its default";
            EXPECT_EQ(a.HoldingFuel, 2200) << "the keys after it are still read";
        } else {
            EXPECT_EQ(a.TaxiFuel, k.expected) << k.taxiFuel;
        }
    }
}

TEST(AcftFile, TextKeysAndSectionNames) {
    TempFolder t;
    const std::string file = t.Native("a.acf");
    // Both values look like numbers but are kept as text. They pass through a number on the way,
    // so the leading zero of 0737 and the trailing zero of 2.50 are lost.
    WriteFile(file, "[General]\r\nFSName=0737\r\nRating1=2.50\r\nTaxiFuel=1\r\n");
    clsAcft a;
    // A new object already carries a name. That makes the empty name after the read a result of
    // the read, and lets the lower-case section below be recognised by the name staying put.
    EXPECT_EQ(a.name, "737-300");
    // The error number is dropped here, since only the text keys matter to this test.
    ErrorOf([&] { a.ReadAcftSection(file, "General"); });
    EXPECT_EQ(a.name, "") << "a missing Name empties the name";
    EXPECT_EQ(a.FSModel, "737") << "numeric text comes back as the number";
    EXPECT_EQ(a.EngineRating(1), "2.5");
    EXPECT_EQ(a.EngineRating(0), "");
    // An index outside the table raises instead of returning an empty value: rating 4 and flap
    // position 9 are refused, whereas rating 0 and flap position 8 are valid.
    EXPECT_EQ(ErrorOf([&] { a.EngineRating(4); }), vb::err::SubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([&] { a.AddManSpeedFlap(9); }), vb::err::SubscriptOutOfRange);

    clsAcft b;
    b.ReadAcftSection(file, "general");
    EXPECT_EQ(b.name, "737-300") << "a section name in lower case reads nothing";

    // A missing file: [General] texts empty, the first number key fails; [ApConfig] defaults.
    clsAcft c;
    EXPECT_EQ(ErrorOf([&] { c.ReadAcftSection(t.Native("none.acf"), "General"); }),
              vb::err::TypeMismatch);
    EXPECT_EQ(c.name, "");
    EXPECT_EQ(ErrorOf([&] { c.ReadAcftSection(t.Native("none.acf"), "Weights"); }),
              vb::err::TypeMismatch);
    // The missing file raises nothing here because the keys of this section have defaults to fall
    // back on, unlike the number keys of the two sections above.
    EXPECT_EQ(ErrorOf([&] { c.ReadAcftSection(t.Native("none.acf"), "ApConfig"); }), 0);
}

// A save that cannot reach its file (read-only here) raises with the file's name and leaves the
// file as it was, for the aircraft file and the planning settings alike.
TEST(AcftFile, AFailedSaveRaisesAndKeepsTheFile) {
    TempFolder t;
    const std::string file = t.Native("locked.ini");
    const std::string before = "[General]\r\nName=Old\r\n[Flight]\r\nPayload=1\r\n";
    WriteFile(file, before);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    clsAcft a;
    a.name = "New";
    clsCfg c;
    c.AcftPld = 2;
    // The saves are held as callables so that one loop puts the same demands on both classes. The
    // last one takes the two coordinates to store as arguments.
    const std::function<void()> saves[] = {[&] { a.WriteAcftSection(file, "General"); },
                                           [&] { c.WriteCfgSection(file, "Flight"); },
                                           [&] { c.WriteCfgSection(file, "Position", 1, 2); }};
    for (const auto& save : saves) {
        try {
            save();
            ADD_FAILURE() << "a save that failed raised nothing";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), vb::err::PathFileAccessError);
            EXPECT_NE(e.Description().find(file), std::string::npos) << e.Description();
        }
        // Compared after each save, so a save that emptied or partly rewrote the file before
        // failing would be caught at once.
        EXPECT_EQ(ReadFile(file), before);
    }
    // With write access back, the same save succeeds, which ties the failures above to the
    // permissions and not to the section or the object.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    EXPECT_EQ(ErrorOf([&] { a.WriteAcftSection(file, "General"); }), 0);
}

TEST(AcftFile, WrittenSectionsReadBackTheSameInAnyLocale) {
    perftest::ShareScope share(perftest::SampleShare());
    const clsAcft sample = perftest::LoadSample();
    TempFolder t;
    const std::string file = t.Native("copy.acf");
    // 7 differs from the default of 5. Finding it again at the end shows that the saves left this
    // section alone and that the last read took it from the file.
    WriteFile(file, "[ApConfig]\r\nTurnRangeVor=7\r\n");
    // The separators are swapped as in a locale that writes 0,0014. The file must keep the dot all
    // the same, or it could not be read on a machine with other settings.
    win32::NumberFormat::SetDecimalSeparator(',');
    win32::NumberFormat::SetThousandsSeparator('.');
    for (const char* s : clsAcft::SectionNames()) sample.WriteAcftSection(file, s);
    // The separators are shared by the whole process, so they are put back before the file is read
    // again and before another test runs.
    win32::NumberFormat::ResetFromEnvironment();
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("BVeeOneTakeOffFlap1=0.0014"), std::string::npos) << text;
    EXPECT_NE(text.find("TurnRangeVor=7"), std::string::npos) << "[ApConfig] is not written";
    EXPECT_EQ(text.find("AddManSpeedFlap0"), std::string::npos);

    clsAcft back;
    for (const char* s : clsAcft::SectionNames()) back.ReadAcftSection(file, s);
    EXPECT_EQ(back.name, sample.name);
    EXPECT_EQ(back.EngineRating(2), sample.EngineRating(2));
    EXPECT_EQ(back.TaxiFuel, sample.TaxiFuel);
    EXPECT_FLOAT_EQ(back.AFuel, sample.AFuel);
    EXPECT_DOUBLE_EQ(back.CorrCruiseIasForWeight, sample.CorrCruiseIasForWeight);
    EXPECT_EQ(back.TableWeightCCHigh, sample.TableWeightCCHigh);
    EXPECT_FLOAT_EQ(back.BVeeRotateTakeOffFlap2, sample.BVeeRotateTakeOffFlap2);
    EXPECT_FLOAT_EQ(back.AEstimatedClimbFuel, sample.AEstimatedClimbFuel);
    EXPECT_FLOAT_EQ(back.BWeightPerc95LimitCruiseLevel, sample.BWeightPerc95LimitCruiseLevel);
    EXPECT_FLOAT_EQ(back.ACalcCruiseLevel, sample.ACalcCruiseLevel);
    EXPECT_EQ(back.AddRefIas, sample.AddRefIas);
    EXPECT_EQ(back.MaxInitialCruiseLevel, sample.MaxInitialCruiseLevel);
    EXPECT_FLOAT_EQ(back.TurnRangeVor, 7);
}

TEST(AcftProperties, EntriesComeBeforeComputedValues) {
    clsAcft a;
    // The computed 142.5 reads as a whole 142. An entry of 150 hides it, and an entry of 0 counts
    // as no entry, so 142 returns.
    a.CalculatedV1 = 142.5f;
    EXPECT_EQ(a.Velocity1(), 142);
    a.SetVelocity1(150);
    EXPECT_EQ(a.Velocity1(), 150);
    a.SetVelocity1(0);
    EXPECT_EQ(a.Velocity1(), 142);

    // Without an entry the two accessors differ: CruiseFL falls back on the maximum, 350, and
    // FinalCruiseFL on the calculated 370. An entry of 310 overrides both.
    a.MaxCruiseFL = 350;
    a.CalculatedCruiseFL = 370;
    EXPECT_EQ(a.CruiseFL(), 350);
    EXPECT_EQ(a.FinalCruiseFL(), 370);
    a.SetCruiseFL(310);
    EXPECT_EQ(a.CruiseFL(), 310);
    EXPECT_EQ(a.FinalCruiseFL(), 310);

    a.CalculatedFuelReserve = 2000;
    EXPECT_FLOAT_EQ(a.FuelReserve(), 2000);
    a.SetFuelReserve(2500);
    EXPECT_FLOAT_EQ(a.FuelReserve(), 2500);

    EXPECT_EQ(a.VelocityStall(), 0) << "empty";
    a.SetVelocityStall(120);
    EXPECT_EQ(a.VelocityStall(), 120);
    EXPECT_EQ(a.FPCalculated(), "False");
}

}  // namespace
