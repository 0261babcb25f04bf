#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "performance/PerfTables.h"
#include "performance/clsCfg.h"
#include "planning/AiracImport.h"
#include "planning/NavDatabase.h"
#include "planning/Navigate.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "planning/modPlanning.h"
#include "platform/forms/Forms.h"
#include "platform/win32/Path.h"
#include "platform/win32/ScriptedUi.h"
#include "shell/clsIniRw.h"

namespace fs = std::filesystem;

// A program folder of its own: FMS\db with the sample navigation database built through the
// import from data/Data, a temporary database from the template, plan\ with the sample trips.
class PlanningFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("planning_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "FMS" / "db");
        fs::create_directories(root_ / "FMS" / "plan");
        const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data";
        fs::copy(data / "FMS" / "acft", root_ / "FMS" / "acft", fs::copy_options::recursive);
        fs::copy_file(data / "FMS" / "plan.cfg", root_ / "FMS" / "plan.cfg");
        for (const char* t : {"ZXFAZXMB.trp", "ZXLNZXQT.trp"})
            fs::copy_file(data / "FMS" / "plan" / t, root_ / "FMS" / "plan" / t);
        win32::App::SetPath(root_.string());
        win32::SetUi(&ui_);
        planning::ResetHost();
        planning::ResetTrip();
        planning::ResetLegs();
        Navigate::ResetState();
        planning::Panel().FMCShare = (root_ / "FMS").string() + "/";
        performance::SetShareFolderOverride((root_ / "FMS").string());
        ResetCfg();
        for (const char* s : {"General", "Company", "Flight", "Units", "Position"})
            Cfg().ReadCfgSection((root_ / "FMS" / "plan.cfg").string(), s);
    }
    void TearDown() override {
        forms::Forms::UnloadAll();
        planning::CloseTempDatabase();
        if (planning::NavDatabase()) planning::NavDatabase()->Close();
        planning::NavDatabase().reset();
        win32::SetUi(nullptr);
        win32::App::SetPath(std::nullopt);
        performance::SetShareFolderOverride(std::nullopt);
        fs::remove_all(root_);
    }
    std::string NavPath() const { return (root_ / "FMS" / "db" / "brantec.mdb").string(); }
    // The sample database, World included.
    void BuildSampleDatabase() {
        const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data";
        planning::ImportReport r = planning::ImportAirac(
            (data / "Data").string(), NavPath(), {}, (data / "FMS" / "db" / "world.txt").string());
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors.back());
        ASSERT_TRUE(r.errors.empty()) << r.errors.front();
        planning::NavDatabase() = dao::Database::Open(NavPath());
    }
    void OpenTemp() {
        auto temp = dao::Database::Create((root_ / "FMS" / "db" / "temp.mdb").string());
        planning::CreateTempTables(*temp);
        planning::TempDatabase() = temp;
    }
    void Write(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    fs::path root_;
    win32::ScriptedUi ui_;
};
