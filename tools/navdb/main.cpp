// navdb: the navigation database and the planner without the panel.
//   navdb import SOURCE_FOLDER DATABASE [--world WORLD.txt]
//   navdb plan TRIPFILE [--db DATABASE]
//   navdb template FILE
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "performance/PerfTables.h"
#include "performance/clsCfg.h"
#include "planning/AiracImport.h"
#include "planning/NavDatabase.h"
#include "planning/Navigate.h"
#include "planning/Planner.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "planning/modPlanning.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Error.h"
#include "platform/win32/ScriptedUi.h"
#include "platform/win32/UiService.h"
#include "shell/ShellGlobals.h"

namespace fs = std::filesystem;

namespace {

// A message made for a box, as one line of a terminal.
std::string OneLine(std::string text) {
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, ". ");
    return text;
}

int Usage() {
    std::cerr << "usage: navdb import SOURCE_FOLDER DATABASE [--world WORLD.txt]\n"
                 "       navdb plan TRIPFILE [--db DATABASE]\n"
                 "       navdb template FILE\n";
    return 2;
}

int Import(const std::string& source, const std::string& database, const std::string& world) {
    planning::ImportReport r = planning::ImportAirac(
        source, database, [](const std::string& s) { std::cerr << s << "\n"; }, world);
    for (const std::string& n : r.notes) std::cout << "note: " << n << "\n";
    for (const auto& [table, rows] : r.rows) std::cout << table << ": " << rows << " rows\n";
    for (const std::string& e : r.errors) std::cout << "error: " << e << "\n";
    std::cout << (r.ok        ? "import finished"
                  : r.refused ? "import refused: another import of the database is running"
                              : "import failed: the database is unchanged")
              << "\n";
    return r.ok ? 0 : 1;
}

int Plan(const std::string& tripFile, std::string database) {
    std::error_code ec;
    const fs::path trip = fs::absolute(tripFile, ec);
    if (!fs::is_regular_file(trip, ec)) {
        std::cerr << tripFile << " not found\n";
        return 1;
    }
    // The trip lies in <share>/plan/; the aircraft and plan.cfg in <share>.
    const fs::path share = trip.parent_path().parent_path();
    if (database.empty()) database = (share / "db" / "brantec.mdb").string();
    performance::SetShareFolderOverride(share.string());
    // The plan text and the temporary database go to a scratch share of their own.
    const fs::path scratch = fs::temp_directory_path() / ("navdb-" + std::to_string(::getpid()));
    fs::create_directories(scratch / "plan");
    fs::create_directories(scratch / "db");
    // The planner's log goes to the scratch share too: the tool's own folder has none, and a
    // line saying so beside the plan is no part of it.
    fs::create_directories(scratch / "txt");
    shell::G().TextPath = (scratch / "txt").string();
    fs::copy_file(trip, scratch / "plan" / trip.filename(), fs::copy_options::overwrite_existing);
    planning::Panel().FMCShare = scratch.string() + "/";
    int rc = 0;
    try {
        const std::string cfg = (share / "plan.cfg").string();
        if (fs::is_regular_file(cfg))
            for (const char* s : {"General", "Company", "Flight", "Units", "Position"})
                Cfg().ReadCfgSection(cfg, s);
        // The planner set-up's check, in its words: a database that cannot serve is named with
        // what to do, and nothing is planned on it.
        std::string refusal;
        planning::NavDatabase() =
            planning::OpenNavDatabaseChecked(database, {.readOnly = true}, refusal);
        // Damage in pages the plan may never read is named as well, before anything is planned.
        if (planning::NavDatabase())
            if (const std::string f = planning::NavDatabaseCheckFault(database, true); !f.empty())
                refusal = planning::DamagedNavDatabaseText(database, f);
        if (!refusal.empty() || !planning::NavDatabase())
            throw vb::Error(vb::err::PathFileAccessError, refusal);
        if (!planning::DatabaseVersionAccepted(*planning::NavDatabase()))
            throw vb::Error(vb::err::PathFileAccessError,
                            database + ": " + OneLine(planning::kVersionConflictText) +
                                " (Update AIRAC in the Flightplan menu, or navdb import)");
        auto temp = dao::Database::Create((scratch / "db" / "temp.mdb").string());
        planning::CreateTempTables(*temp);
        planning::TempDatabase() = temp;
        const std::string name = trip.stem().string();
        planning::Trip().Init(name);
        Planner& p = planning::ThePlanner();
        p.CalcFlightPlan(true);
        for (const std::string& l : p.LastPlanText()) std::cout << l << "\n";
        // What the route left out of the trip is no part of the plan: said beside it.
        for (const std::string& why : Navigate::LeftOutEntries())
            std::cerr << "Left out: " << why << "\n";
    } catch (const vb::Error& e) {
        // A database damaged inside (its pages, not its tables) is found only as the plan reads
        // it: named with what to do, as the set-up's check names the other damage.
        std::cerr << "navdb plan: "
                  << (e.Number() == dao::err::Damaged
                          ? planning::DamagedNavDatabaseText(database, e.Description())
                          : e.Description())
                  << "\n";
        rc = 1;
    }
    planning::CloseTempDatabase();
    if (planning::NavDatabase()) planning::NavDatabase()->Close();
    forms::Forms::UnloadAll();
    fs::remove_all(scratch, ec);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    // Messages the library would show go to stderr.
    struct StderrUi : win32::ScriptedUi {
        win32::MsgBoxResult MsgBox(const std::string& text, win32::MsgBoxButtons b,
                                   win32::MsgBoxIcon i, const std::string& title) override {
            std::cerr << OneLine(text) << "\n";
            return win32::ScriptedUi::MsgBox(text, b, i, title);
        }
    };
    static StderrUi ui;
    win32::SetUi(&ui);
    if (argc < 2) return Usage();
    const std::string cmd = argv[1];
    try {
        if (cmd == "import" && argc >= 4) {
            std::string world;
            for (int i = 4; i + 1 < argc; ++i)
                if (std::string(argv[i]) == "--world") world = argv[i + 1];
            return Import(argv[2], argv[3], world);
        }
        if (cmd == "plan" && argc >= 3) {
            std::string db;
            for (int i = 3; i + 1 < argc; ++i)
                if (std::string(argv[i]) == "--db") db = argv[i + 1];
            return Plan(argv[2], db);
        }
        if (cmd == "template" && argc >= 3) {
            auto db = dao::Database::Create(argv[2]);
            planning::CreateTempTables(*db);
            db->Close();
            std::cout << "wrote " << argv[2] << "\n";
            return 0;
        }
    } catch (const vb::Error& e) {
        std::cerr << "navdb: " << e.Description() << "\n";
        return 1;
    }
    return Usage();
}
