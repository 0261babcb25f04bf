// A cockpit of two PCs on one machine: the FMC master is another program (a child process with
// a program folder and a host name of its own, its FMS run headless on its folder in place, its
// FMS share a folder of its own under the share root), and this process is the other panel,
// whose moving map takes the master's route. The panel starts after the master, the master is
// restarted while the panel runs, and is stopped and started again.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GlassTestSupport.h"
#include "fms/ExchangeFiles.h"
#include "panel/ShareValueReader.h"
#include "planning/modPlanning.h"
#include "platform/vb/Strings.h"
#include "platform/win32/ManualLoop.h"
#include "shell/modMain.h"
#include "tools/cdu/CduSession.h"

namespace {

namespace fs = std::filesystem;
using namespace glasstest;

const char* kMaster = "MASTERPC";

// The master program. Each line sent is a list of CDU keys to press, or "exit" for the full
// exit (the temporary database closed and removed); it answers each line once done.
class MasterProgram {
  public:
    MasterProgram(const fs::path& folder, const fs::path& shares) {
        int toChild[2], toParent[2];
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            Run(folder, shares, toChild[0], toParent[1]);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        out_ = toChild[1];
        in_ = toParent[0];
        EXPECT_EQ(Answer(), "ready");
    }
    ~MasterProgram() {
        ::close(out_);
        ::close(in_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // Presses the keys; the master's messages (status bar, key errors) come back.
    std::string Press(const std::string& keys) {
        const std::string line = keys + "\n";
        if (::write(out_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return "no master";
        return Answer();
    }

  private:
    [[noreturn]] static void Run(const fs::path& folder, const fs::path& shares, int in,
                                 int out) {
        ::setenv("SKYREND_SHARES", shares.c_str(), 1);
        win32::SetHostName(kMaster);
        std::string reply = "ready";
        {
            cdutool::Session session(folder.string(), cdutool::Session::Where::InPlace);
            std::string line;
            char c = 0;
            Send(out, reply);
            while (::read(in, &c, 1) == 1) {
                if (c != '\n') {
                    line += c;
                    continue;
                }
                reply.clear();
                if (line == "exit") {
                    planning::CloseTempDatabase();
                    fs::remove(win32::Path::Native(shell::OwnFmsShare() + "db\\temp.mdb"));
                } else {
                    const size_t seen = session.Messages().size();
                    session.Press(line);
                    for (size_t i = seen; i < session.Messages().size(); ++i)
                        reply += session.Messages()[i] + "; ";
                }
                Send(out, reply);
                line.clear();
            }
        }
        ::_exit(0);
    }
    static void Send(int fd, const std::string& text) {
        const std::string line = text + "\n";
        if (::write(fd, line.data(), line.size()) < 0) ::_exit(1);
    }
    std::string Answer() {
        std::string text;
        char c = 0;
        while (::read(in_, &c, 1) == 1 && c != '\n') text += c;
        return text;
    }
    pid_t pid_ = -1;
    int out_ = -1, in_ = -1;
};

// The idents of a leg list, blank-separated.
std::string Idents(const std::vector<FlightplanLeg>& legs) {
    std::string s;
    for (const FlightplanLeg& g : legs) s += vb::Trim(g.ID) + " ";
    return s;
}

// Whether this process holds a file that was replaced or removed under the name.
bool HoldsDeletedFile(const std::string& name) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
        const std::string target = fs::read_symlink(e.path(), ec).string();
        if (target.find(name) != std::string::npos && target.find("(deleted)") != std::string::npos)
            return true;
    }
    return false;
}

class CockpitOfTwo : public GlassTest {
  protected:
    void SetUp() override {
        GlassTest::SetUp();
        scope.emplace(loop);
        // The master's program folder and its FMS share, a folder of its own under the share
        // root, as a share of the master's program folder is mounted on the other PC.
        const fs::path data = SampleRoot();
        fs::create_directories(masterFolder / "FMS" / "db");
        fs::create_directories(masterShare.parent_path());
        for (const char* db : {"brantec.mdb", "empty.mdb"})
            fs::copy_file(data / "FMS" / "db" / db, masterFolder / "FMS" / "db" / db);
        fs::copy(data / "FMS", masterShare, fs::copy_options::recursive);
        fs::remove(masterShare / "db" / "brantec.mdb");
        Trip("ZXFAZXMB");
        ::setenv("SKYREND_SHARES", shares.c_str(), 1);
        // This panel: its own program folder and host name (MapFolder), the sample navigation
        // data, the ND in MAP mode near the route.
        folder.UseSampleNavData();
        LoadSample(nd, "ND3", 200);
        S().NdRange = 40;
        S().MapLatValue = 50.05;
        S().MapLonValue = 8.58;
    }
    void TearDown() override {
        ::unsetenv("SKYREND_SHARES");
        scope.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
        GlassTest::TearDown();
    }
    // The trip the master's CDU reload takes (the situation saved as the trip "temp").
    void Trip(const std::string& name) {
        fs::copy_file(SampleRoot() + "/FMS/plan/" + name + ".trp", masterShare / "plan" / "temp.trp",
                      fs::copy_options::overwrite_existing);
    }
    // The master program started; no read of this panel is under way while it forks.
    std::unique_ptr<MasterProgram> StartMaster() {
        if (glass::Window().FlagReader) glass::Window().FlagReader->WaitForRead(2000);
        return std::make_unique<MasterProgram>(masterFolder, shares);
    }
    // This panel's start: the master share check (its flag made with 0) and the ND set up.
    void StartPanel() {
        shell::SetFMC(kMaster);
        const bool there = fs::is_directory(win32::Path::Native(panel::FMCShare()));
        shell::G().Fmc.HasMaster = there;
        shell::G().Fmc.IsMaster = false;
        if (there) modMain::WriteFmsShareFile(panel::NDFile(), "0");
        glass::NewWindow();
        glass::SetUpNavMap(nd);
    }
    // Display cycles until the flag has been read and acted on.
    void Cycles() {
        for (int i = 0; i < 3; ++i) {
            glass::UpdateNavMap(nd);
            if (glass::Window().FlagReader) glass::Window().FlagReader->WaitForRead(2000);
            loop.Advance(panel::ShareValueReader::kRefreshMs);
        }
        glass::UpdateNavMap(nd);
    }
    // A rebuild asked for elsewhere, without a flag: the map takes the master's route rows.
    void Rebuild() {
        S().UpdateMap = true;
        glass::UpdateNavMap(nd);
    }
    std::string Flag() { return vb::Trim(modMain::ReadFmsShareFile(panel::NDFile())); }
    // The executed route as the master published it.
    std::vector<FlightplanLeg> Exec() {
        std::string why;
        auto legs = fms::ReadExchangeFile((masterShare / "EXEC").string(), &why);
        EXPECT_TRUE(legs) << why;
        return legs ? *legs : std::vector<FlightplanLeg>{};
    }
    std::string MapLegs() { return Idents(glass::Window().MapRouteLegs); }
    std::string Rows() {
        std::string s;
        for (const glass::RouteRow& r : glass::Window().MapRouteRows) s += vb::Trim(r.id) + " ";
        return s;
    }
    // The labels drawn on the map (valid symbols with an ident).
    std::string Labels() {
        const glass::NavMapData& m = glass::Window().Map;
        std::string s;
        for (size_t i = 0; i < m.NavID.size(); ++i)
            if (m.Valid[i] && !vb::Trim(m.NavID[i]).empty()) s += vb::Trim(m.NavID[i]) + " ";
        return s;
    }
    // The map shows the published route: its legs from the first on, a line from the first
    // leg, and a label on each waypoint row; every route row read is the master's current one.
    void ExpectRoute(const std::string& waypoint, const std::string& other) {
        const std::vector<FlightplanLeg> exec = Exec();
        ASSERT_GT(exec.size(), 2u);
        const glass::WindowState& w = glass::Window();
        ASSERT_FALSE(w.MapRouteLegs.empty());
        EXPECT_EQ(vb::Trim(w.MapRouteLegs[0].ID), vb::Trim(exec[0].ID)) << MapLegs();
        EXPECT_NE(MapLegs().find(waypoint + " "), std::string::npos) << MapLegs();
        EXPECT_EQ(MapLegs().find(other + " "), std::string::npos) << MapLegs();
        ASSERT_GE(w.MapLineCount, 1);
        EXPECT_EQ(vb::Trim(w.Map.LId[0]), vb::Trim(w.MapRouteLegs[0].ID));
        EXPECT_NE(Rows().find(waypoint + " "), std::string::npos) << Rows();
        EXPECT_EQ(Rows().find(other + " "), std::string::npos) << Rows();
        EXPECT_NE(Labels().find(waypoint + " "), std::string::npos) << Labels();
        EXPECT_EQ(Labels().find(other + " "), std::string::npos) << Labels();
        EXPECT_FALSE(HoldsDeletedFile("temp.mdb"));
    }

    rendertest::RecordingDevices devices;
    MapFolder folder;
    win32::ManualLoop loop{1000};
    std::optional<win32::LoopScope> scope;
    UserVistrel nd;
    fs::path root = folder.Root() / "cockpit";
    fs::path shares = root / "shares";
    fs::path masterFolder = root / "master";
    fs::path masterShare = shares / kMaster / "Avionel" / "FMS";
};

TEST_F(CockpitOfTwo, ThePanelFollowsEachExecWhateverOrderTheyStartIn) {
    {
        auto master = StartMaster();
        EXPECT_EQ(master->Press("RELOAD"), "");  // the route loaded and executed
        // The panel starts after the master's EXEC: it shows the master's route rows.
        StartPanel();
        Cycles();
        EXPECT_EQ(Flag(), "0");
        EXPECT_NE(Rows().find("FLW "), std::string::npos) << Rows();
        // The next EXEC reaches the panel that joined: each rebuild shows that route.
        Trip("ZXLNZXQT");
        EXPECT_EQ(master->Press("RELOAD"), "");
        EXPECT_EQ(Flag(), "1");
        Cycles();
        EXPECT_EQ(Flag(), "0");
        ExpectRoute("ZEMKO", "FLW");
        Rebuild();
        ExpectRoute("ZEMKO", "FLW");
    }
    // The master restarts: a new temporary database replaces the one the panel has open.
    Trip("ZXFAZXMB");
    {
        auto master = StartMaster();
        Rebuild();
        EXPECT_EQ(Rows(), "") << "the restarted master has no route yet";
        EXPECT_FALSE(HoldsDeletedFile("temp.mdb"));
        EXPECT_EQ(master->Press("RELOAD"), "");
        Cycles();
        ExpectRoute("FLW", "ZEMKO");
        Rebuild();
        ExpectRoute("FLW", "ZEMKO");
        EXPECT_EQ(master->Press("exit"), "");
    }
    EXPECT_EQ(folder.Log(), "");
}

// The master stopped (its exit removed its temporary database) while the panel starts: the
// panel says once that the master's data are not there yet, draws its map without a route and
// without errors, and takes the route once the master is back and executes it.
TEST_F(CockpitOfTwo, APanelStartedWhileTheMasterIsStoppedWaitsForItsData) {
    {
        auto master = StartMaster();
        EXPECT_EQ(master->Press("exit"), "");
    }
    ASSERT_FALSE(fs::exists(masterShare / "db" / "temp.mdb"));
    StartPanel();
    for (int i = 0; i < 5; ++i) {
        Cycles();
        Rebuild();
    }
    EXPECT_EQ(MapLegs(), " ");
    EXPECT_EQ(Rows(), "");
    const std::string said = "The FMC master's data are not there yet (" +
                             win32::Path::Native(panel::FMCShare() + "db\\temp.mdb") +
                             "): no route until they are\r\n";
    EXPECT_EQ(folder.Log(), said);

    auto master = StartMaster();
    EXPECT_EQ(master->Press("RELOAD"), "");
    Cycles();
    ExpectRoute("FLW", "ZEMKO");
    Rebuild();
    ExpectRoute("FLW", "ZEMKO");
    EXPECT_EQ(folder.Log(), said);
}

// The master's share is not there when the panel starts (the master's PC is off): the map has
// no master and no route; once the share is there and the panel has found it, the next EXEC
// reaches it.
TEST_F(CockpitOfTwo, AShareThatAppearsLaterBringsTheRoute) {
    const fs::path away = root / "unmounted";
    fs::rename(shares / kMaster, away);
    StartPanel();
    ASSERT_FALSE(panel::HasMaster());
    Cycles();
    Rebuild();
    EXPECT_EQ(Rows(), "");
    // The master's PC and program come up; the main window's look for the share finds it
    // (tested with the shell) and the panel is loaded again.
    fs::rename(away, shares / kMaster);
    auto master = StartMaster();
    StartPanel();
    ASSERT_TRUE(panel::HasMaster());
    Cycles();
    EXPECT_EQ(Rows(), "") << "no route executed yet";
    EXPECT_EQ(master->Press("RELOAD"), "");
    Cycles();
    ExpectRoute("FLW", "ZEMKO");
    Rebuild();
    ExpectRoute("FLW", "ZEMKO");
    EXPECT_EQ(folder.Log(), "");
}

}  // namespace
