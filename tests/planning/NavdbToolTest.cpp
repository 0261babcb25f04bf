// navdb plan: the planner without the panel, on a sound database and on damaged ones.
#include "PlanningFixture.h"

using namespace planning;

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// A database that cannot serve is refused as the planner's set-up refuses it, in its words: the
// file, the fault, and what to do; nothing is planned and the exit is not 0.
TEST_F(PlanningFixture, NavdbPlanRefusesADamagedDatabase) {
    BuildSampleDatabase();
    NavDatabase()->Close();
    NavDatabase().reset();
    const std::string sound = ReadAll(NavPath());
    const std::string trip = (root_ / "FMS" / "plan" / "ZXFAZXMB.trp").string();
    auto plan = [&](const std::string& db, int& status) {
        return Run(Navdb() + " plan '" + trip + "' --db '" + db + "'", status);
    };
    int status = -1;
    std::string out = plan(NavPath(), status);
    ASSERT_EQ(status, 0) << out;
    ASSERT_TRUE(Has(out, "From:   ZXFA")) << out;
    EXPECT_FALSE(Has(out, "Left out")) << out;

    auto copyWith = [&](const std::string& name, const std::vector<std::string>& statements) {
        const std::string path = (root_ / name).string();
        Write(path, sound);
        auto db = dao::Database::Open(path);
        for (const std::string& s : statements) db->Execute(s);
        db->Close();
        return path;
    };
    std::string noise(8192, '\0');
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);
    struct Case {
        std::string path, fault;
    } cases[] = {
        {(root_ / "empty.mdb").string(), "it has no table Navaids"},
        {(root_ / "noise.mdb").string(), "is not a database"},
        {(root_ / "cut.mdb").string(), "it is cut short (" + std::to_string(sound.size() / 2) +
                                           " of " + std::to_string(sound.size()) + " bytes)"},
        {copyWith("noroutes.mdb", {"DROP TABLE Routes"}), "it has no table Routes"},
        {copyWith("noversion.mdb", {"DELETE * FROM Props"}), "Database version conflict"},
        // Damaged inside at its full length: every page after the first zeroed; only the page
        // of an index the plan never reads.
        {(root_ / "zeroed.mdb").string(), "it is damaged inside (SQLite's check of its pages"},
        {(root_ / "runways.mdb").string(), "it is damaged inside (SQLite's check of its pages"},
    };
    Write(cases[0].path, "");
    Write(cases[1].path, noise);
    Write(cases[2].path, sound.substr(0, sound.size() / 2));
    Write(cases[5].path, sound.substr(0, 4096) + std::string(sound.size() - 4096, '\0'));
    {
        std::string bytes = sound;
        const int64_t page = RootPage(NavPath(), "Runways_NameNdx");
        ASSERT_GT(page, 1);
        bytes.replace(static_cast<size_t>(page - 1) * 4096, 4096, std::string(4096, '\0'));
        Write(cases[6].path, bytes);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        out = plan(c.path, status);
        EXPECT_EQ(status, 1) << out;
        EXPECT_TRUE(Has(out, c.path)) << out;
        EXPECT_TRUE(Has(out, c.fault)) << out;
        EXPECT_TRUE(Has(out, "Update AIRAC")) << out;
        EXPECT_TRUE(Has(out, "navdb import")) << out;
        EXPECT_FALSE(Has(out, "From:")) << out;
        // Lines for a terminal: no carriage return inside them.
        EXPECT_FALSE(Has(out, "\r")) << out;
    }
}

// navdb plan says on its standard error what the route left out of the trip, and what was
// searched for it; the plan on its standard output is the plan text alone, as plan.txt is.
TEST_F(PlanningFixture, NavdbPlanSaysWhatTheRouteLeftOut) {
    BuildSampleDatabase();
    NavDatabase()->Close();
    NavDatabase().reset();
    WriteTrip(
        "NOSIGME", {"ZXFA", 50.054f, 8.578f, 249}, {"ZXMB", 45.40f, 3.706f, 322},
        {{"FLW", "VOR", "DIRECT", 50.053f, 8.638f},
         {"ZOBIK", "VOR", "DIRECT", 49.65f, 8.10f},  // a fix of the database, entered as a VOR
         {"SIGME", "INT", "DIRECT", 46.20f, 4.20f}});
    const std::string errors = (root_ / "stderr.txt").string();
    int status = -1;
    const std::string out =
        Run("(" + Navdb() + " plan '" + (root_ / "FMS" / "plan" / "NOSIGME.trp").string() +
                "' --db '" + NavPath() + "' 2>'" + errors + "')",
            status);
    const std::string err = ReadAll(errors);
    EXPECT_EQ(status, 0) << out << err;
    EXPECT_TRUE(Has(out, "From:   ZXFA")) << out;
    EXPECT_FALSE(Has(out, "Left out")) << out;
    EXPECT_TRUE(Has(err, "Left out: ZOBIK: not among the navaids of the navigation database near "
                         "49.65N 8.10E (entry kind VOR)"))
        << err;
    EXPECT_TRUE(Has(err, "Left out: SIGME: not among the fixes of the navigation database near "
                         "46.20N 4.20E (entry kind INT)"))
        << err;
    // What the route left out, and nothing of a log the tool has no folder for.
    EXPECT_FALSE(Has(err, "log.txt")) << err;
}
