// EXEC and PROF: the writer in "." and "," locales, names holding commas, the reader's checks,
// the write beside the file and the rename; the stored vertical profile.
#include <gtest/gtest.h>

#include <filesystem>

#include "FmsFixture.h"
#include "fms/ExchangeFiles.h"
#include "fms/FmsRoute.h"
#include "fms/TextCdu.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win32/NumberFormat.h"

namespace {

namespace fs = std::filesystem;

// Checks the text files that carry the executed route, the vertical profile and the master's
// figures between panels. Leg and SampleLegs build the input, the Format functions turn it into
// text and the Parse functions must give the same values back. Damaged files are made from a good
// text by changing one piece, and the reader must then return nothing and a reason. The
// ExchangeShare tests go through real files, where EXEC holds the flight plan legs and PROF the
// profile legs. The Profile tests need no files and work on legs set by hand.
FlightplanLeg Leg(const std::string& id, const std::string& type = "VOR") {
    FlightplanLeg g;
    g.SetID(id);
    g.Type = type;
    return g;
}

// Leg 1 holds values that are awkward in a comma-separated file: a comma in the name, fractions
// and negative numbers. Leg 2 has a line break in its name and a colour other than the executed
// one.
std::vector<FlightplanLeg> SampleLegs() {
    std::vector<FlightplanLeg> legs = {Leg("ZXAA", kTypeRunway), Leg("AAA"), Leg("FIXA", "INT"),
                                       Leg("32", kTypeRunway)};
    legs[1].Name = "ASHCOMBE, NORTH";
    legs[1].Lat = 52.30861f;
    legs[1].Lon = -7.25f;
    legs[1].Freq = 115.55f;
    legs[1].DxAc = 1234.5f;
    legs[1].Alt = 35000;
    legs[1].MHInt = -12;
    legs[1].VertexLat = 1.0f;
    legs[1].VertexLon = -0.5f;
    legs[2].Name = "FIX\r\nA";
    legs[2].Color = kColorModified;
    return legs;
}

// Splits at each comma, so a comma left inside a name would show as an extra field. Indexes start
// at 0.
std::vector<std::string> Fields(const std::string& line) {
    return vb::Split(line, ",");
}

TEST(ExchangeFiles, WrittenWithDotsWhateverTheLocale) {
    std::string texts[2];
    int k = 0;
    for (char sep : {'.', ','}) {
        // Swaps the two separators for one pass of the loop; with ',' as the decimal sign, a
        // locale-bound writer would split 115.55 into two fields.
        win32::NumberFormat::Scope scope(sep, sep == ',' ? '.' : ',');
        texts[k++] = fms::FormatExchangeFile(SampleLegs());
    }
    EXPECT_EQ(texts[0], texts[1]) << "the file does not depend on the locale";

    const std::vector<std::string> lines = vb::Split(texts[1], "\r\n");
    ASSERT_EQ(lines.size(), 6u) << "count line, four legs, and the end of the last line";
    // The count is the index of the last leg, not the number of legs: four legs, numbered 0 to 3,
    // give 3.
    EXPECT_EQ(lines[0], " 3 ");
    EXPECT_EQ(lines[5], "");
    const std::vector<std::string> f = Fields(lines[2]);
    ASSERT_EQ(f.size(), 26u) << "a name holding a comma keeps the field count";
    EXPECT_EQ(f[0], "AAA  ");
    // The writer turns a comma in a name into a semicolon; the original comma does not come back
    // on reading.
    EXPECT_EQ(f[1], "ASHCOMBE; NORTH");
    EXPECT_EQ(f[3], "115.55");
    EXPECT_EQ(f[10], "1234.5");
    EXPECT_EQ(f[17], "35000");
    EXPECT_EQ(f[19], "-12");
    EXPECT_EQ(f[22], "52.30861");
    EXPECT_EQ(f[23], "-7.25");
    // The vertex is written multiplied by a radian-to-degree factor: 1.0 gives the factor itself
    // and -0.5 gives minus half of it.
    EXPECT_EQ(f[24], "57.295777918682");
    EXPECT_EQ(f[25], "-28.647888959341");
    // CR and LF each become one blank, hence two blanks between FIX and A.
    EXPECT_EQ(Fields(lines[3])[1], "FIX  A") << "no line break inside a line";
}

TEST(ExchangeFiles, ReadBackInEitherLocale) {
    const std::vector<FlightplanLeg> legs = SampleLegs();
    // Written once, outside the loop, so both passes read the same bytes and only the reader meets
    // the changed locale.
    const std::string text = fms::FormatExchangeFile(legs);
    for (char sep : {'.', ','}) {
        win32::NumberFormat::Scope scope(sep, sep == ',' ? '.' : ',');
        std::string why;
        const auto read = fms::ParseExchangeFile(text, &why);
        ASSERT_TRUE(read) << why;
        ASSERT_EQ(read->size(), legs.size());
        const FlightplanLeg& g = (*read)[1];
        // The ID comes back padded to five characters, as SetID stores it.
        EXPECT_EQ(g.ID, "AAA  ");
        EXPECT_EQ(g.Name, "ASHCOMBE; NORTH");
        // Compared exactly: the written digits must be enough to restore the same float.
        EXPECT_EQ(g.Lat, 52.30861f);
        EXPECT_EQ(g.Lon, -7.25f);
        EXPECT_EQ(g.Freq, 115.55f);
        EXPECT_EQ(g.DxAc, 1234.5f);
        EXPECT_EQ(g.Alt, 35000);
        EXPECT_EQ(g.MHInt, -12);
        EXPECT_EQ(g.Type, "VOR");
        EXPECT_EQ(g.VertexLat, 0) << "the vertex is not taken back";
        EXPECT_EQ((*read)[2].Color, kColorModified);
        EXPECT_EQ((*read)[3].Type, kTypeRunway);
    }
}

TEST(ExchangeFiles, ReaderTakesNothingFromAFileThatDoesNotCheckOut) {
    const std::string good = fms::FormatExchangeFile(SampleLegs());
    // The line of leg 1, which the cases below alter while the count and the other legs stay good.
    const std::string legLine = vb::Split(good, "\r\n")[2];
    auto withLine2 = [&](const std::string& line) {
        std::string t = good;
        t.replace(t.find(legLine), legLine.size(), line);
        return t;
    };
    // Replaces one field, with n counted from 1: field 4 is the frequency that the writer test
    // reads as f[3].
    auto field = [&](int n, const std::string& value) {
        std::vector<std::string> f = Fields(legLine);
        f[static_cast<size_t>(n - 1)] = value;
        return withLine2(vb::Join(f, ","));
    };
    // Each case breaks one rule. Cutting at the last "32   " leaves three legs where a count of 3
    // needs four. The first 21 characters of the leg line are the ID, its comma and the name, so
    // substr(21) resumes at the next comma and the line gets 27 fields instead of 26. 40000 is
    // above 32767, the 16-bit limit. A bad vertex is refused although the vertex is not taken
    // back.
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"no count", "abc\r\n"},
        {"negative count", "-1 \r\n"},
        {"count beyond any route", " 999999 \r\n"},
        {"fewer legs than the count", good.substr(0, good.rfind("32   "))},
        {"more legs than the count", good + legLine + "\r\n"},
        {"a comma inside a name", withLine2("AAA  ,ASHCOMBE, NORTH" + legLine.substr(21))},
        {"a decimal comma", field(4, "115,55")},
        {"a field that is no number", field(5, "abc")},
        {"a blank in a number", field(6, " 12")},
        {"an altitude with decimals", field(18, "35000.5")},
        {"a heading beyond 16 bits", field(20, "40000")},
        {"a latitude beyond the pole", field(23, "95")},
        {"a vertex that is no number", field(26, "x")},
    };
    for (const auto& [name, text] : cases) {
        std::string why;
        EXPECT_FALSE(fms::ParseExchangeFile(text, &why)) << name;
        // A refusal must also say why, so the reason is checked for each case.
        EXPECT_FALSE(why.empty()) << name;
    }
    EXPECT_TRUE(fms::ParseExchangeFile(good + "\r\n")) << "a blank line at the end is harmless";
}

// Field 3 carries each leg's airway, which the RTE page of another panel lists.
TEST(ExchangeFiles, EachLegCarriesItsAirway) {
    std::vector<FlightplanLeg> legs = SampleLegs();
    legs[1].Via = "DIRECT";
    legs[2].Via = "UZ10";
    const std::string text = fms::FormatExchangeFile(legs);
    // Index 3 is the line of leg 2, after the count and legs 0 and 1; index 2 is the third field.
    EXPECT_EQ(Fields(vb::Split(text, "\r\n")[3])[2], "UZ10");
    const auto read = fms::ParseExchangeFile(text);
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)[1].Via, "DIRECT");
    EXPECT_EQ((*read)[2].Via, "UZ10");
    EXPECT_EQ((*read)[3].Via, "");
}

// PERF carries the master's figures to the other panels: each read back as written in a ","
// locale too, and a file with a value missing, no number or no flag gives nothing.
TEST(ExchangeFiles, FiguresReadBackAsWrittenAndNothingFromADamagedFile) {
    fms::MasterFigures f;
    f.TripName = "ZXFAZXMB";
    f.TransAltitude = 5000;
    f.TakeoffFlap = 5;
    f.DerateClimb = 2;
    f.RouteModified = true;
    f.TakeoffRefComplete = true;
    f.TakeoffWeight = 57395.5f;
    f.TimeToTD = 0.3333333f;
    f.DistanceToTD = 146.4f;
    f.MaxCruiseFL = 330;
    f.InitialCruiseIAS = -238;
    f.VelocityMachFmc = 0.76f;
    std::string text;
    {
        // Holds only within these braces: the text is written with ',' as decimal sign and parsed
        // after the locale is restored.
        win32::NumberFormat::Scope scope(',', '.');
        text = fms::FormatFiguresFile(f);
    }
    // Seven digits are enough here to give the same float back, which the exact comparison below
    // relies on.
    EXPECT_NE(text.find("TimeToTD=0.3333333\r\n"), std::string::npos) << text;
    std::string why;
    const std::optional<fms::MasterFigures> back = fms::ParseFiguresFile(text, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->TripName, "ZXFAZXMB");
    EXPECT_EQ(back->TransAltitude, 5000);
    EXPECT_EQ(back->TakeoffFlap, 5);
    EXPECT_EQ(back->DerateClimb, 2);
    EXPECT_TRUE(back->RouteModified);
    // Not set above, so this shows that a flag left off is read as off and not taken from its
    // neighbours.
    EXPECT_FALSE(back->PerfInitComplete);
    EXPECT_TRUE(back->TakeoffRefComplete);
    EXPECT_EQ(back->TakeoffWeight, 57395.5f);
    EXPECT_EQ(back->TimeToTD, 0.3333333f);
    EXPECT_EQ(back->DistanceToTD, 146.4f);
    EXPECT_EQ(back->MaxCruiseFL, 330);
    EXPECT_EQ(back->InitialCruiseIAS, -238);
    EXPECT_EQ(back->VelocityMachFmc, 0.76f);

    // Replaces from the found text through the end of its line; the 2 is the length of "\r\n". The
    // replacement therefore brings its own line end, and an empty one removes the line.
    auto with = [&](const std::string& line, const std::string& instead) {
        std::string t = text;
        const size_t at = t.find(line);
        t.replace(at, t.find("\r\n", at) + 2 - at, instead);
        return t;
    };
    // 99999999999 is above 2147483647 and 40000 above 32767, so both must be refused rather than
    // wrapped or cut to fit.
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"a value missing", with("CruiseFL=", "")},
        {"a number with a decimal comma", with("TimeToTD=", "TimeToTD=0,33\r\n")},
        {"a level beyond 32 bits", with("MaxCruiseFL=", "MaxCruiseFL=99999999999\r\n")},
        {"a speed beyond 16 bits", with("CruiseIAS=", "CruiseIAS=40000\r\n")},
        {"a flag that is no flag", with("RouteModified=", "RouteModified=yes\r\n")},
    };
    for (const auto& [name, bytes] : cases) {
        std::string reason;
        EXPECT_FALSE(fms::ParseFiguresFile(bytes, &reason)) << name;
        EXPECT_FALSE(reason.empty()) << name;
    }
}

// PERF carries the N1 figures too, and what the master's pages show beside the trip (PERF
// INIT's fuel on board, RTE's PERF INIT> prompt). A file of a master that wrote none yet reads
// with none, and a figure the reader does not know (a newer master's) is skipped: old and new
// read each other.
TEST(ExchangeFiles, FiguresCarryN1AndOldAndNewFilesReadEachOther) {
    fms::MasterFigures f;
    f.CruiseFL = 330;
    f.TakeoffN1 = 90.7f;
    f.ClimbN1 = 89.2f;
    f.PerfInitFuel = 23964;
    f.RtePerfInitPrompt = true;
    const std::string text = fms::FormatFiguresFile(f);
    std::string why;
    std::optional<fms::MasterFigures> back = fms::ParseFiguresFile(text, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->TakeoffN1, 90.7f);
    EXPECT_EQ(back->ClimbN1, 89.2f);
    EXPECT_EQ(back->PerfInitFuel, 23964.0f);
    EXPECT_TRUE(back->RtePerfInitPrompt);
    // Builds the file of an older master by taking out the four figures that may be missing. Other
    // figures, such as the cruise level, are required.
    std::string older = text;
    for (const char* line : {"TakeoffN1=", "ClimbN1=", "PerfInitFuel=", "RtePerfInitPrompt="}) {
        const size_t at = older.find(line);
        // Stops here if a key is not in the text, because erase would throw on a position of npos.
        ASSERT_NE(at, std::string::npos) << text;
        older.erase(at, older.find("\r\n", at) + 2 - at);
    }
    back = fms::ParseFiguresFile(older, &why);
    ASSERT_TRUE(back) << why;
    // Missing figures read as zero or off, while the rest of the file is still taken.
    EXPECT_EQ(back->TakeoffN1, 0.0f);
    EXPECT_EQ(back->PerfInitFuel, 0.0f);
    EXPECT_FALSE(back->RtePerfInitPrompt);
    EXPECT_EQ(back->CruiseFL, 330);
    // An unknown key does not spoil the file: the figures before it keep their values.
    back = fms::ParseFiguresFile(text + "FigureOfANewerMaster=12\r\n", &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->ClimbN1, 89.2f);
}

// One table reads every figure from the trip and puts it back where it read it: figures put
// into the trip come out as they went in, each in its own place.
TEST(ExchangeFiles, EveryFigureGoesIntoTheTripAndComesBackFromTheSamePlace) {
    fmstest::FmsWorld world;
    fms::MasterFigures f;
    f.TripName = "ZXFAZXMB";
    f.TransAltitude = 5000;
    f.TakeoffFlap = 5;
    f.DerateTakeoff = 2;
    f.DerateClimb = 3;
    // Gives each float its own value, from 1.5 for TakeoffWeight to 16.5 for ClimbN1. If two
    // figures shared a place in the trip, one would come back with the other's value.
    float n = 1;
    for (float* v : {&f.TakeoffWeight, &f.TripFuel, &f.ZeroFuelWeight, &f.FuelReserve,
                     &f.LandingWeight, &f.FuelAtDestination, &f.TimeToTC, &f.DistanceToTC,
                     &f.TimeToTD, &f.DistanceToTD, &f.VelocityMachFmc, &f.ClimbMach, &f.CruiseMach,
                     &f.DescentMach, &f.TakeoffN1, &f.ClimbN1})
        *v = n++ + 0.5f;
    // The speeds run from 100 to 105, distinct from each other and from the floats.
    int16_t k = 100;
    for (int16_t* v : {&f.InitialCruiseIAS, &f.CruiseIAS, &f.VelocityFmc, &f.V1, &f.VR, &f.V2})
        *v = k++;
    f.MaxCruiseFL = 370;
    f.CruiseFL = 330;
    fms::TakeFiguresIntoTrip(f);
    // Comparing the two texts checks each figure the file carries at once, including one added to
    // the file later, provided it is also given a value above.
    EXPECT_EQ(fms::FormatFiguresFile(fms::FiguresOfTheTrip()), fms::FormatFiguresFile(f));
    // None: the trip of a CDU without a route.
    fms::TakeFiguresIntoTrip(fms::MasterFigures{});
    // The N1 was 15.5 and the name ZXFAZXMB before, so blank figures overwrite what the trip held
    // instead of being skipped.
    EXPECT_EQ(fms::FiguresOfTheTrip().TakeoffN1, 0.0f);
    EXPECT_EQ(fms::FiguresOfTheTrip().TripName, "");
}

// world comes before route because route is a reference into it.
class ExchangeShare : public ::testing::Test {
  protected:
    fmstest::FmsWorld world;
    fms::FmsRoute& route = world.Route();
};

TEST_F(ExchangeShare, WrittenBesideAndRenamedOver) {
    // An EXEC file already exists, so the write has to replace it and not just create it.
    shelltest::WriteFile(world.Share() + "EXEC", "old");
    planning::FlightplanLegs() = SampleLegs();
    route.ProfileLegs = SampleLegs();
    route.WriteExchangeFiles();
    // Writing also marks the legs in memory as executed, in both lists; leg 2 started with the
    // modified colour.
    for (const FlightplanLeg& g : planning::FlightplanLegs()) EXPECT_EQ(g.Color, kColorExecuted);
    for (const FlightplanLeg& g : route.ProfileLegs) EXPECT_EQ(g.Color, kColorExecuted);
    const auto exec = fms::ReadExchangeFile(world.Share() + "EXEC");
    ASSERT_TRUE(exec);
    EXPECT_EQ(exec->size(), 4u);
    for (const auto& e : fs::directory_iterator(world.Share()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos)
            << e.path().filename();

    // A file that cannot be replaced (here a folder in its place) is reported; the temporary
    // file goes, and EXEC, written before it, stays.
    fs::remove(world.Share() + "PROF");
    // A folder with something in it cannot be replaced by renaming a file over it, so the PROF
    // step is sure to fail.
    fs::create_directories(world.Share() + "PROF/x");
    // Two legs instead of four, so that the check below can tell the new EXEC from the one of the
    // first write.
    planning::FlightplanLegs().resize(2);
    try {
        route.WriteExchangeFiles();
        ADD_FAILURE() << "a failed write is reported";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::err::PathFileAccessError);
    }
    EXPECT_EQ(fms::ReadExchangeFile(world.Share() + "EXEC")->size(), 2u);
    for (const auto& e : fs::directory_iterator(world.Share()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
}

TEST_F(ExchangeShare, ProfileFileIsCheckedBeforeItIsTaken) {
    route.ProfileLegs = SampleLegs();
    route.WriteExchangeFiles();
    // Leaves one blank leg, so the four legs afterwards can only have come from the file.
    route.ProfileLegs.assign(1, FlightplanLeg{});
    EXPECT_TRUE(route.ReadProfileFile());
    EXPECT_EQ(route.ProfileLegs.size(), 4u);

    // Announces ten legs (0 to 9) but holds one short line, so both the count and the fields are
    // wrong.
    shelltest::WriteFile(world.Share() + "PROF", " 9 \r\nAAA  ,x\r\n");
    EXPECT_FALSE(route.ReadProfileFile());
    EXPECT_EQ(route.ProfileLegs.size(), 4u) << "a damaged file leaves the profile as it was";
}

class Profile : public ::testing::Test {
  protected:
    // Declared first so that it is built before cdu and route and destroyed after them. cdu in
    // turn must precede route, whose constructor takes it.
    fmstest::FreshGlobals fresh;
    fms::TextFmsCdu cdu;
    fms::FmsRoute route{cdu};

    // Puts T/C at index 2 with distance 40 and T/D at index 4 with 210; A lies before both, B
    // between them and C after both.
    void SetProfile() {
        route.ProfileLegs = {
            Leg("ORIGN", kTypeRunway), Leg("A"), Leg("T/C", kTypeProfile), Leg("B"),
            Leg("T/D", kTypeProfile),  Leg("C"), Leg("DEST", kTypeRunway)};
        route.ProfileLegs[2].DxAc = 40;
        route.ProfileLegs[4].DxAc = 210;
    }
};

TEST_F(Profile, StripKeepsLegZeroAndTheOrder) {
    // Leg 0 has the profile type on purpose: it must survive the strip, while T/C and T/D, of the
    // same type, go.
    planning::FlightplanLegs() = {Leg("ORIGN", kTypeProfile), Leg("A"),
                                  Leg("T/C", kTypeProfile),   Leg("B"),
                                  Leg("T/D", kTypeProfile),   Leg("DEST", kTypeRunway)};
    route.StripProfilePoints();
    std::string ids;
    for (const FlightplanLeg& g : planning::FlightplanLegs()) ids += vb::Trim(g.ID) + " ";
    EXPECT_EQ(ids, "ORIGN A B DEST ");
}

TEST_F(Profile, TopsOfClimbAndDescent) {
    SetProfile();
    // -1 stands for "not touched": until the route is executed the call leaves both arguments as
    // they were.
    float tc = -1, td = -1;
    route.FindTcTdDistances(tc, td);
    EXPECT_EQ(tc, -1) << "nothing before the route is executed";
    planning::Fms().IsExecuted = true;
    route.FindTcTdDistances(tc, td);
    EXPECT_EQ(tc, 40);
    EXPECT_EQ(td, 210);

    EXPECT_FALSE(route.IndexBeyondTC("A    "));
    EXPECT_FALSE(route.IndexBeyondTC("T/C  ")) << "the point itself";
    // B, at index 3, is past T/C at 2 but not past T/D at 4, so the two functions answer
    // differently for it.
    EXPECT_TRUE(route.IndexBeyondTC("B    "));
    EXPECT_TRUE(route.IndexBeyondTC("B")) << "the stored five characters are compared";
    EXPECT_FALSE(route.IndexBeyondTD("B    "));
    EXPECT_TRUE(route.IndexBeyondTD("C    "));
    EXPECT_TRUE(route.IndexBeyondTC("X    ")) << "a waypoint not in the profile";
    // Only ORIGN and A remain. A gave false above with the full profile and now gives true, so a
    // profile too short to judge counts as beyond.
    route.ProfileLegs.resize(2);
    EXPECT_TRUE(route.IndexBeyondTC("A    ")) << "fewer than three legs";
}

}  // namespace
