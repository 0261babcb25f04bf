// A cockpit of two PCs on one machine: the FMC master is another program (a child process with
// a program folder and a host name of its own, its FMS run headless on its folder in place, its
// FMS share a folder of its own under the share root), and this process is the other panel,
// whose moving map takes the master's route. The panel starts after the master, the master is
// restarted while the panel runs, is stopped and started again, stops without cleaning up,
// and its share turns read-only; the panel's own CDU changes nothing of the master's route.
// The route taken whole, dropped whole and an EXEC that does not read sound are driven both by
// the map's update alone and by the panel window's own tick with frames of the simulator link.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "GlassTestSupport.h"
#include "fms/ExchangeFiles.h"
#include "fms/FmsHost.h"
#include "fms/MasterRoute.h"
#include "fmspanel/FmsPanel.h"
#include "panel/frmPanel.h"
#include "planning/modPlanning.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Strings.h"
#include "platform/win32/ManualLoop.h"
#include "shell/FaultPages.h"
#include "shell/MainWindowPort.h"
#include "shell/MasterShare.h"
#include "shell/modClient.h"
#include "shell/modMain.h"
#include "simlink/FlightDataGlobals.h"
#include "tests/shell/ReadOnlyView.h"
#include "tests/shell/SilentMount.h"
#include "tools/cdu/CduSession.h"

namespace {

namespace fs = std::filesystem;
using namespace glasstest;

const char* kMaster = "MASTERPC";

// The master program. Each line sent is a list of CDU keys to press, "screen" for its CDU's
// rows, "fuel <pounds>" for the fuel on board of its frame, or "exit" for the full exit (the
// temporary database closed and removed); it answers each line once done.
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
    // The program ends at once, without its exit: what it wrote stays on the share.
    void Crash() { ::kill(pid_, SIGKILL); }
    // Presses the keys; the master's messages (status bar, key errors) come back.
    std::string Press(const std::string& keys) {
        const std::string line = keys + "\n";
        if (::write(out_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return "no master";
        return Answer();
    }

  private:
    [[noreturn]] static void Run(const fs::path& folder, const fs::path& shares, int in, int out) {
        // The master's PC: what the panel mounts later (a read-only view of the share, a share
        // that stops answering) is the panel's alone.
        if (::unshare(CLONE_NEWNS) == 0)
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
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
                } else if (line.rfind("fuel ", 0) == 0) {
                    // The fuel on board of the master's frame, in pounds.
                    fms::Host().Values.FuelOnBoard = std::stof(line.substr(5));
                } else if (line == "screen") {
                    for (const std::string& row : session.Screen()) reply += row + "|";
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
        WatchStatus();
    }
    // The main window's status bar as the planner writes it, and the program's log (a CDU
    // session takes both for its own). Panel 2 keeps its faults as the main window does: the
    // latest shows, and where it is taken back the one said before it that is still current.
    void WatchStatus() {
        planning::Shell() = planning::ShellServices{};
        faults = shell::FaultList{};
        planning::Shell().SetStatusText = [this](int16_t p, const std::string& t) {
            if (p == 2) faults.Say(t, kFaultsKept);
            status[p] = p == 2 ? faults.Latest() : t;
        };
        planning::Shell().ClearStatusText = [this](int16_t p, const std::string& t) {
            if (p == 2) {
                faults.TakeBack([&](const std::string& f) { return f == t; });
                status[2] = faults.Latest();
            } else if (status[p] == t) {
                status[p].clear();
            }
        };
    }
    // Whether status panel 2 still holds the fault, shown or behind the one shown.
    bool Listed(const std::string& text) const {
        return std::find(faults.listed.begin(), faults.listed.end(), text) != faults.listed.end();
    }
    void TearDown() override {
        planning::Shell() = planning::ShellServices{};
        ::unsetenv("SKYREND_SHARES");
        scope.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
        GlassTest::TearDown();
    }
    // The trip the master's CDU reload takes (the situation saved as the trip "temp").
    void Trip(const std::string& name) {
        fs::copy_file(SampleRoot() + "/FMS/plan/" + name + ".trp",
                      masterShare / "plan" / "temp.trp", fs::copy_options::overwrite_existing);
    }
    // The master program started; no read of this panel is under way while it forks, nor a
    // thread of a read that came back still ending (a fork while another thread holds the
    // allocator's lock leaves the child waiting on it for ever).
    std::unique_ptr<MasterProgram> StartMaster() {
        Settle();
        for (int i = 0, threads = -1; i < 100; ++i) {
            const int now = Threads();
            if (now == threads) break;
            threads = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::make_unique<MasterProgram>(masterFolder, shares);
    }
    static int Threads() {
        std::ifstream in("/proc/self/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
        return 0;
    }
    // This panel's start: the master share check (its flag made with 0) and the ND set up.
    void StartPanel() {
        shell::SetFMC(kMaster);
        modClient::LookAtMasterShare();
        glass::NewWindow();
        glass::SetUpNavMap(Nd());
    }
    // The ND the panel draws: the sample's, on the panel window where its tick drives it.
    UserVistrel& Nd() { return Window() ? Window()->ND.Gauge() : nd; }
    // The panel window whose tick drives the panel, made again where something unloaded it (a
    // CDU session's end unloads every form); none where the map's update alone drives it.
    frmPanel* Window() {
        if (!byTick) return nullptr;
        if (frmPanel* p = forms::Forms::Peek<frmPanel>()) return p;
        frmPanel& p = forms::Forms::Get<frmPanel>();
        EXPECT_TRUE(glassflight::LoadSampleGauge(p.ND.Gauge(), "ND3", 200, "gauges1"));
        // The panel's CDU is the session's screen; the PFD is not looked at.
        p.CDU.Gauge().Enabled(false);
        p.PFD.Gauge().Enabled(false);
        return &p;
    }
    // One step of the panel: its own tick with the next frame of the simulator link (the
    // aircraft standing at the departure airport, on the ground as the master's FMS has it, the
    // ND at 40 NM), or the map's update alone.
    void Step() {
        frmPanel* window = Window();
        if (!window) return glass::UpdateNavMap(nd);
        static int frames = 0;
        std::string frame;
        for (int f = 1; f <= 44; ++f)
            frame += (f == 1   ? "Data"
                      : f == 2 ? "1"
                      : f == 4 ? "50.05"
                      : f == 5 ? "8.58"
                      : f == 9 ? "1"
                               : "0") +
                     std::string(" ");
        for (int p = 1; p <= 34; ++p) frame += "0 ";
        for (int t = 79; t <= 244; ++t)
            frame += (t == 147   ? std::to_string(++frames % 60)
                      : t == 191 ? "40"
                                 : "0") +
                     std::string(" ");
        FlightData().SimDataFrame = frame + "end ";
        const int32_t taken = S().FramesApplied;
        window->StartPanel();
        EXPECT_EQ(S().FramesApplied, taken + 1) << "the tick took the frame";
    }
    // The look at the share under way has come back, however long the machine takes.
    void Settle() { fms::WaitForMasterLook(10000); }
    // Display cycles until the flag and the master's state have been read and acted on: a
    // second and a half of the panel's time.
    void Cycles() {
        for (int i = 0; i < 3; ++i) {
            Step();
            Settle();
            loop.Advance(shell::MasterShareReader::kRefreshMs);
        }
        Step();
    }
    // The master running with the sample trip executed, and this panel, joined after the
    // EXEC, drawing it; no look at the share under way.
    std::unique_ptr<MasterProgram> MasterWithItsRouteShown() {
        auto master = StartMaster();
        EXPECT_EQ(master->Press("RELOAD"), "");
        StartPanel();
        Cycles();
        ExpectRoute("FLW", "ZEMKO");
        Settle();
        return master;
    }
    // A rebuild asked for elsewhere, without a flag: the map takes the master's route rows.
    void Rebuild() {
        S().UpdateMap = true;
        Step();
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

    // The map shows no route: no route rows, no legs, no line and no route label.
    void ExpectNoRoute(const std::string& of) {
        EXPECT_EQ(Rows(), "") << of;
        EXPECT_EQ(MapLegs(), " ") << of;
        EXPECT_LT(glass::Window().MapLineCount, 1) << of;
        EXPECT_EQ(Labels().find(of + " "), std::string::npos) << Labels();
    }
    // Every file of the master's share and what it holds.
    std::map<std::string, std::string> ShareFiles() {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(masterShare))
            if (e.is_regular_file()) {
                std::ifstream in(e.path(), std::ios::binary);
                files[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        return files;
    }
    // How often the log holds the line.
    int Said(const std::string& line) {
        const std::string log = folder.Log();
        int n = 0;
        for (size_t at = log.find(line + "\r\n"); at != std::string::npos;
             at = log.find(line + "\r\n", at + 1))
            ++n;
        return n;
    }
    std::string NotThereYet() {
        return "The FMC master's data are not there yet (" +
               win32::Path::Native(panel::FMCShare() + "db\\temp.mdb") +
               "): no route until they are";
    }

    rendertest::RecordingDevices devices;
    MapFolder folder;
    // The panel's own tick drives it (else the map's update alone).
    bool byTick = false;
    win32::ManualLoop loop{1000};
    std::optional<win32::LoopScope> scope;
    UserVistrel nd;
    fs::path root = folder.Root() / "cockpit";
    fs::path shares = root / "shares";
    fs::path masterFolder = root / "master";
    fs::path masterShare = shares / kMaster / "Avionel" / "FMS";
    // The main window's status bar as the planner writes it, and panel 2's faults.
    std::map<int16_t, std::string> status;
    static constexpr size_t kFaultsKept = 2048;
    shell::FaultList faults;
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
        Cycles();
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

// The master exits while the panel runs: within the next second and a half of cycles, with no
// rebuild asked for, the map shows no route, and says once why. The master starts again with
// no route: the map still shows none, and the word leaves the status bar now that the master's
// data are there; its next EXEC brings the route.
TEST_F(CockpitOfTwo, TheMapDropsTheRouteOfAMasterThatExitsAndShowsOnlyWhatItsRestartHas) {
    auto master = StartMaster();
    EXPECT_EQ(master->Press("RELOAD"), "");
    StartPanel();
    Cycles();
    ExpectRoute("FLW", "ZEMKO");

    EXPECT_EQ(master->Press("exit"), "");
    master.reset();
    Cycles();
    ExpectNoRoute("FLW");
    EXPECT_EQ(Said(NotThereYet()), 1) << folder.Log();
    EXPECT_EQ(status[2], NotThereYet());

    master = StartMaster();
    Cycles();
    ExpectNoRoute("FLW");
    EXPECT_EQ(status[2], "") << "the master's data came";
    EXPECT_EQ(master->Press("RELOAD"), "");
    Cycles();
    ExpectRoute("FLW", "ZEMKO");
    EXPECT_EQ(Said(NotThereYet()), 1) << folder.Log();
    EXPECT_EQ(master->Press("exit"), "");
}

// The master's program ended without its exit (its temporary database and EXEC stay on the
// share): a panel started then draws no route from them, and takes the route once the master
// runs again and executes it.
TEST_F(CockpitOfTwo, APanelStartedAgainstTheDataOfAStoppedMasterDrawsNoRoute) {
    {
        auto master = StartMaster();
        EXPECT_EQ(master->Press("RELOAD"), "");
        master->Crash();
    }
    ASSERT_TRUE(fs::exists(masterShare / "db" / "temp.mdb"));
    StartPanel();
    ExpectNoRoute("FLW");
    Cycles();
    Rebuild();
    ExpectNoRoute("FLW");
    EXPECT_EQ(Said(NotThereYet()), 1) << folder.Log();

    auto master = StartMaster();
    EXPECT_EQ(master->Press("RELOAD"), "");
    Cycles();
    ExpectRoute("FLW", "ZEMKO");
    EXPECT_EQ(status[2], "");
}

// Each new route of the master has its active waypoint shown in its own colour on the panel:
// the first waypoint after the origin, as on the master's map.
TEST_F(CockpitOfTwo, TheActiveWaypointOfEachNewRouteIsShown) {
    auto master = StartMaster();
    // The active waypoint's symbol and its route row's colour.
    auto active = [&] {
        const glass::WindowState& w = glass::Window();
        const std::string& id = S().ActiveWaypoint;
        int32_t row = -1, shown = -2;
        for (const glass::RouteRow& r : w.MapRouteRows)
            if (vb::Trim(r.id) == id) row = r.Color;
        for (size_t i = 0; i < w.Map.NavID.size(); ++i)
            if (w.Map.Valid[i] && vb::Trim(w.Map.NavID[i]) == id) shown = w.Map.Clr[i];
        return std::tuple{id, row, shown};
    };
    std::string first;
    for (const char* trip : {"ZXFAZXMB", "ZXLNZXQT"}) {
        Trip(trip);
        EXPECT_EQ(master->Press("RELOAD"), "");
        if (first.empty()) StartPanel();
        Cycles();
        const std::vector<FlightplanLeg> exec = Exec();
        ASSERT_GT(exec.size(), 2u);
        const auto [id, row, shown] = active();
        EXPECT_EQ(id, vb::Trim(exec[1].ID)) << trip;
        EXPECT_EQ(shown, row) << trip << " " << id;
        EXPECT_NE(row, 0xFFFFFF) << "the active row has a colour of its own";
        EXPECT_NE(id, first);
        first = id;
    }
}

// A panel that joins after the master's EXEC draws the route from the master's database: its
// first leg, from the runway, runs between its two ends and along the track the master
// worked out for it, not along the runway's heading.
TEST_F(CockpitOfTwo, APanelThatJoinsAfterExecDrawsTheFirstLegBetweenItsEnds) {
    auto master = StartMaster();
    EXPECT_EQ(master->Press("RELOAD"), "");
    StartPanel();
    Cycles();
    ExpectRoute("FLW", "ZEMKO");
    const glass::NavMapData& m = glass::Window().Map;
    const std::vector<FlightplanLeg> exec = Exec();
    ASSERT_FALSE(m.LCrs.empty());
    ASSERT_EQ(vb::Trim(m.LId[0]), vb::Trim(exec[0].ID));
    const double along =
        std::atan2(m.LX2[0] - m.LX1[0], m.LY2[0] - m.LY1[0]) * 180 / 3.14159265358979;
    EXPECT_NEAR(m.LCrs[0], along < 0 ? along + 360 : along, 0.01);
    EXPECT_NEAR(m.LCrs[0], exec[0].TT, 3) << "the master's track of the first leg";
    EXPECT_GT(std::fabs(m.LCrs[0] - glass::Window().MapRouteRows[0].Hdg), 90)
        << "the runway row's heading is not the leg's course";
}

// The panel's own CDU is no second FMC: a reload, a direct-to and an EXEC typed on it say that
// the route is edited on the master, and nothing on the master's share changes; the master's
// CDU and this panel's map keep the master's route.
TEST_F(CockpitOfTwo, TheCduOfAPanelChangesNothingOfTheMastersRoute) {
    auto master = StartMaster();
    EXPECT_EQ(master->Press("RELOAD, LEGS"), "");
    const std::string masterScreen = master->Press("screen");
    EXPECT_NE(masterScreen.find("RTE LEGS"), std::string::npos) << masterScreen;
    EXPECT_NE(masterScreen.find("FLW"), std::string::npos) << masterScreen;
    StartPanel();
    Cycles();
    ExpectRoute("FLW", "ZEMKO");
    const auto before = ShareFiles();
    {
        cdutool::Session cdu(folder.Root().string(), cdutool::Session::Where::PanelOfMaster);
        for (const char* keys :
             {"RELOAD", "LEGS, KRS, LSK1L", "EXEC", "RTE, LSK5L", "DEL, LSK2L"}) {
            cdu.Press(keys);
            const std::vector<std::string> rows = cdu.Screen();
            EXPECT_NE(rows.back().find("EDIT ON FMC MASTER"), std::string::npos)
                << keys << ": " << rows.back();
            cdu.Press("CLR");
        }
        EXPECT_EQ(ShareFiles(), before);
    }
    EXPECT_EQ(ShareFiles(), before);
    EXPECT_EQ(Flag(), "0");
    EXPECT_EQ(master->Press("screen"), masterScreen);
    Cycles();
    Rebuild();
    ExpectRoute("FLW", "ZEMKO");
}

// The rows of a screen as the master's "screen" answer gives them, and the same of the
// panel's CDU.
std::vector<std::string> ScreenRows(const std::string& answer) {
    std::vector<std::string> rows;
    size_t at = 0;
    for (size_t bar = answer.find('|'); bar != std::string::npos; bar = answer.find('|', at)) {
        rows.push_back(answer.substr(at, bar - at));
        at = bar + 1;
    }
    return rows;
}
std::string Shown(const std::vector<std::string>& rows) {
    std::string s;
    for (const std::string& r : rows) s += "\n  [" + r + "]";
    return s;
}

// The CDU of a panel shows every page of the master's executed route as the master's CDU
// shows it, row for row: LEGS with its title, speeds and altitudes on every sub-page, RTE with
// its origin, destination, runway and airways, PERF INIT and CRZ; whether the panel joined
// before the EXEC or after it (its own share check then reset its flag), and whatever
// displays it has (with no ND the route is taken by the panel's own tick). When the master
// exits, and after it restarts without a route, the panel's pages show no route, as the
// master's do.
TEST_F(CockpitOfTwo, APanelsCduShowsTheMastersPagesAndNoRouteWhileTheMasterIsDown) {
    struct Case {
        const char* name;
        bool joinsAfterExec;
        bool withNd;
    };
    for (const Case c :
         {Case{"joined before the EXEC", false, true}, Case{"joined after the EXEC", true, true},
          Case{"a CDU and no ND, joined before the EXEC", false, false},
          Case{"a CDU and no ND, joined after the EXEC", true, false}}) {
        SCOPED_TRACE(c.name);
        auto master = StartMaster();
        if (c.joinsAfterExec) {
            EXPECT_EQ(master->Press("RELOAD"), "");
        }
        StartPanel();
        cdutool::Session cdu(folder.Root().string(), cdutool::Session::Where::PanelOfMaster);
        auto follow = [&] {
            if (c.withNd) return Cycles();
            for (int i = 0; i < 3; ++i) {
                (void)fms::FollowMaster();
                Settle();
                loop.Advance(shell::MasterShareReader::kRefreshMs);
            }
            (void)fms::FollowMaster();
        };
        follow();
        if (!c.joinsAfterExec) {
            EXPECT_EQ(master->Press("RELOAD"), "");
            follow();
        }
        EXPECT_EQ(Flag(), "0") << "the route taken";
        // The same keys on both CDUs, the same screen on both.
        auto sameScreens = [&](const std::vector<const char*>& pages) {
            for (const char* keys : pages) {
                SCOPED_TRACE(keys);
                EXPECT_EQ(master->Press(keys), "");
                cdu.Press(keys);
                const std::vector<std::string> ofMaster = ScreenRows(master->Press("screen"));
                const std::vector<std::string> ofPanel = cdu.Screen();
                EXPECT_EQ(ofPanel, ofMaster)
                    << "master:" << Shown(ofMaster) << "\npanel:" << Shown(ofPanel);
            }
        };
        sameScreens({"LEGS", "NEXT", "NEXT", "RTE", "NEXT", "INIT_REF, LSK3L", "CRZ", "LEGS"});
        const std::vector<std::string> legs = cdutool::LegsRoute();
        EXPECT_NE(std::find(legs.begin(), legs.end(), "RW32"), legs.end());

        EXPECT_EQ(master->Press("exit"), "");
        master.reset();
        follow();
        cdu.Press("LEGS");
        EXPECT_TRUE(cdutool::LegsRoute().empty()) << Shown(cdu.Screen());
        cdu.Press("RTE");
        EXPECT_TRUE(cdutool::RteRoute().empty()) << Shown(cdu.Screen());
        master = StartMaster();
        follow();
        cdu.Press("RTE");
        EXPECT_TRUE(cdutool::RteRoute().empty()) << Shown(cdu.Screen());
        cdu.Press("LEGS");
        EXPECT_TRUE(cdutool::LegsRoute().empty()) << Shown(cdu.Screen());
        {
            SCOPED_TRACE("the master restarted without a route");
            sameScreens({"LEGS", "RTE", "LEGS"});
        }
        {
            SCOPED_TRACE("the restarted master's first RELOAD");
            EXPECT_EQ(master->Press("RELOAD"), "");
            follow();
            sameScreens({"RTE", "LEGS", "CRZ", "DEP_ARR", "INIT_REF, LSK3L", "RTE"});
        }
        {
            SCOPED_TRACE("a restart and its RELOAD before the panel looks again");
            EXPECT_EQ(master->Press("exit"), "");
            master.reset();
            master = StartMaster();
            EXPECT_EQ(master->Press("RELOAD"), "");
            follow();
            sameScreens({"RTE", "LEGS", "CRZ", "DEP_ARR", "INIT_REF, LSK3L", "RTE"});
        }
        EXPECT_EQ(master->Press("exit"), "");
    }
}

// The master's share stops answering while the panel runs (its server gone: every file call
// on it, a path lookup included, waits): the panel's cycles, the ND mode key and its CDU's
// keys (LEGS, which asks for the ND's mode, and pages shown for the first time, whose page
// files and aircraft tables come from the master) go on as before, the map drops the route
// once the share has not answered for two seconds of the panel's clock and says why, once;
// when the share answers again the route comes back.
TEST_F(CockpitOfTwo, AShareThatStopsAnsweringNeverHoldsUpThePanel) {
    auto master = MasterWithItsRouteShown();
    cdutool::Session cdu(folder.Root().string(), cdutool::Session::Where::PanelOfMaster);
    WatchStatus();
    shelltest::SilentMount silent((shares / kMaster / "Avionel").string());
    if (!silent.Active()) GTEST_SKIP() << "no FUSE mount here";
    const bool answered = shelltest::Answered(
        [&] {
            // Three seconds of the panel's cycles, a rebuild asked for now and then, the ND
            // mode key, whose mode goes to the share, and the CDU's keys.
            for (int i = 0; i < 30; ++i) {
                glass::UpdateNavMap(nd);
                if (i % 10 == 5) Rebuild();
                if (i == 3) shell::WriteMasterShareValue("NDMODE", "3");
                if (i == 4) cdu.Press("LEGS, HOLD, INIT_REF, N1_LIMIT, DEP_ARR, CRZ");
                loop.Advance(100);
            }
            glass::UpdateNavMap(nd);
        },
        silent);
    ASSERT_TRUE(answered) << "a call of the panel waited on the share";
    ExpectNoRoute("FLW");
    EXPECT_EQ(planning::FlightplanLegs().size(), 1u);
    const std::string said = "The FMC master's share " + masterShare.string() +
                             " does not answer: no route until it answers again";
    EXPECT_EQ(Said(said), 1) << folder.Log();
    EXPECT_EQ(status[2], said);

    silent.End();
    Cycles();
    Cycles();
    ExpectRoute("FLW", "ZEMKO");
    EXPECT_EQ(Said("The FMC master's share " + masterShare.string() + " answers again"), 1)
        << folder.Log();
    EXPECT_EQ(status[2], "");
    EXPECT_EQ(vb::Trim(modMain::ReadFmsShareFile("NDMODE")), "3")
        << "the key's mode, once it could";
}

// The master's share turns read-only for this panel after the master's EXEC: the panel takes
// the route once, says once that it cannot put its flag back, takes the EXEC again only at the
// share's pace, and says when the share takes writes again.
TEST_F(CockpitOfTwo, AShareThatTurnsReadOnlyIsSaidOnceAndTriedAtItsPace) {
    auto master = StartMaster();
    EXPECT_EQ(master->Press("RELOAD"), "");
    StartPanel();
    Cycles();
    Trip("ZXLNZXQT");
    shelltest::ReadOnlyView readOnly(masterShare.string());
    if (!readOnly.Active()) GTEST_SKIP() << "no mount namespace for a read-only share here";
    EXPECT_EQ(master->Press("RELOAD"), "");
    ASSERT_EQ(Flag(), "1");
    Cycles();
    ExpectRoute("ZEMKO", "FLW");
    const std::string flag = modMain::FmsShareFilePath(panel::NDFile());
    const std::string said = "cannot write to " + flag + ": the share is read-only";
    EXPECT_EQ(Said(said), 1) << folder.Log();
    // Cycles of the next four seconds do not read the EXEC again.
    planning::FlightplanLegs()[0].Name = "TAKEN";
    for (int i = 0; i < 40; ++i) {
        glass::UpdateNavMap(nd);
        Settle();
        loop.Advance(100);
    }
    EXPECT_EQ(planning::FlightplanLegs()[0].Name, "TAKEN");
    loop.Advance(modMain::kShareRetryMs);
    Cycles();
    EXPECT_NE(planning::FlightplanLegs()[0].Name, "TAKEN") << "tried again";
    EXPECT_EQ(Said(said), 1) << folder.Log();
    EXPECT_EQ(Flag(), "1");

    readOnly.End();
    loop.Advance(modMain::kShareRetryMs);
    Cycles();
    EXPECT_EQ(Flag(), "0");
    EXPECT_EQ(Said("can write to " + flag + " again"), 1) << folder.Log();
    ExpectRoute("ZEMKO", "FLW");
}

// The master's share turns read-only with no EXEC to tell: the panel says so within the
// share's pace (5 s of its clock), once, also when the ND mode key then finds it read-only,
// and says when it takes writes again.
TEST_F(CockpitOfTwo, AShareThatTurnsReadOnlyIsSaidWhenItTurns) {
    auto master = MasterWithItsRouteShown();
    shelltest::ReadOnlyView readOnly(masterShare.string());
    if (!readOnly.Active()) GTEST_SKIP() << "no mount namespace for a read-only share here";
    const std::string said = "cannot write to " + masterShare.string() + ": the share is read-only";
    for (int i = 0; i < 4; ++i) {
        loop.Advance(modMain::kShareRetryMs / 4);
        Cycles();
    }
    EXPECT_EQ(Said(said), 1) << folder.Log();
    EXPECT_EQ(status[2], said);
    shell::WriteMasterShareValue("NDMODE", "6");
    Cycles();
    loop.Advance(modMain::kShareRetryMs);
    Cycles();
    EXPECT_EQ(Said(said), 1) << folder.Log();
    ExpectRoute("FLW", "ZEMKO");

    readOnly.End();
    loop.Advance(modMain::kShareRetryMs);
    Cycles();
    EXPECT_EQ(Said("can write to " + masterShare.string() + " again"), 1) << folder.Log();
    EXPECT_EQ(status[2], "");
    EXPECT_EQ(vb::Trim(modMain::ReadFmsShareFile("NDMODE")), "6")
        << "the mode the read-only share refused, sent once it takes writes";
    shell::WriteMasterShareValue("NDMODE", "6");
    Cycles();
    EXPECT_EQ(vb::Trim(modMain::ReadFmsShareFile("NDMODE")), "6");
}

// The master's share is read-only for this panel when it starts: the share check finds no
// master to use (the main window says so, tests/mainwindow), the map has no route, and once
// the share takes writes the next check finds the master.
TEST_F(CockpitOfTwo, AShareThatIsReadOnlyAtTheStartIsNoMasterUntilItTakesWrites) {
    auto master = StartMaster();
    EXPECT_EQ(master->Press("RELOAD"), "");
    shelltest::ReadOnlyView readOnly(masterShare.string());
    if (!readOnly.Active()) GTEST_SKIP() << "no mount namespace for a read-only share here";
    int error = 0;
    shell::SetFMC(kMaster);
    EXPECT_EQ(modClient::LookAtMasterShare(&error), modClient::MasterShareLook::NotWritable);
    EXPECT_TRUE(modMain::IsReadOnlyError(error)) << error;
    StartPanel();
    EXPECT_FALSE(panel::HasMaster());
    Cycles();
    Rebuild();
    EXPECT_EQ(Rows(), "");

    readOnly.End();
    StartPanel();
    ASSERT_TRUE(panel::HasMaster());
    EXPECT_EQ(Flag(), "0");
    Cycles();
    ExpectRoute("FLW", "ZEMKO");
}

// The ND's corner: the active waypoint's ident and its distance.
std::pair<std::string, std::string> Corner(UserVistrel& nd) {
    glass::SetVorAdfDisplay1(nd);
    return {vb::Trim(CaptionOf(nd, glass::el::nd::kCorner0)),
            vb::Trim(CaptionOf(nd, glass::el::nd::kCorner0 + 3))};
}

std::pair<std::string, std::string> NoCorner() {
    return {"", ""};
}

// The same keys on both CDUs give the same screen on both.
void ExpectSameScreens(MasterProgram& master, cdutool::Session& cdu,
                       const std::vector<const char*>& pages) {
    for (const char* keys : pages) {
        SCOPED_TRACE(keys);
        EXPECT_EQ(master.Press(keys), "");
        cdu.Press(keys);
        const std::vector<std::string> ofMaster = ScreenRows(master.Press("screen"));
        const std::vector<std::string> ofPanel = cdu.Screen();
        EXPECT_EQ(ofPanel, ofMaster)
            << "master:" << Shown(ofMaster) << "\npanel:" << Shown(ofPanel);
    }
}

// How the panel is driven: the map's update alone, or the panel window's own tick (the frame
// intake, the master followed, the display cycle drawing the ND) as the program runs it.
enum class Drive { MapUpdate, PanelTick };

// The main window as the panel's tick asks for it: the panel enabled, nothing else.
class EnabledPanel : public shell::MainWindowPort {
  public:
    bool Loaded() const override { return true; }
    shell::MainWindowChoices Choices() const override {
        shell::MainWindowChoices c;
        c.PanelEnabled = true;
        return c;
    }
    void Say(int16_t, const std::string&) override {}
    void TakeBack(int16_t, const std::string&) override {}
    void Show(shell::PanelNews) override {}
    void RefreshFlightPlan() override {}
    void RunDisplayCycle(bool) override {}
    void KeyTaken() override {}
    void ShowSubPanel(int16_t) override {}
    void ReloadPanel() override {}
    void BorderSwitched() override {}
    void SticksFound(int16_t) override {}
    [[noreturn]] void ExitProgram() override { std::abort(); }
};

class CockpitOfTwoDriven : public CockpitOfTwo, public ::testing::WithParamInterface<Drive> {
  protected:
    void SetUp() override {
        CockpitOfTwo::SetUp();
        if (GetParam() != Drive::PanelTick) return;
        // The panel window with the sample ND, the glass displays and the FMS wired into the
        // panel as the program wires them; no link of its own (the test hands it frames).
        linkHook = frmPanel::StartSimLinkHook();
        frmPanel::StartSimLinkHook() = [] {};
        frmPanel::SetDesignFolder(SampleRoot() + "/AGauge");
        glass::InstallGlassDisplays();
        fmspanel::Install();
        shell::SetMainWindowPort(&mainWindow);
        byTick = true;
        ASSERT_NE(Window(), nullptr);
    }
    void TearDown() override {
        if (byTick) {
            forms::Forms::UnloadAll();
            forms::Forms::ReleaseUnloaded();
            byTick = false;
            shell::SetMainWindowPort(nullptr);
            frmPanel::StartSimLinkHook() = linkHook;
        }
        CockpitOfTwo::TearDown();
    }
    EnabledPanel mainWindow;
    std::function<void()> linkHook;
};

std::string DriveName(const ::testing::TestParamInfo<Drive>& i) {
    return i.param == Drive::PanelTick ? "ThePanelsTick" : "TheMapUpdate";
}

// Every page that shows the route's figures: PERF INIT, N1 LIMIT, TAKEOFF REF (the N1 and the
// speeds), CLB (its N1), CRZ and DES (T/D), and the route pages.
const std::vector<const char*> kFigurePages = {"INIT_REF, LSK3L",
                                               "N1_LIMIT",
                                               "INIT_REF, LSK4L",
                                               "CLB",
                                               "CRZ",
                                               "DES",
                                               "PROG",
                                               "LEGS",
                                               "NEXT_PAGE",
                                               "NEXT_PAGE",
                                               "RTE",
                                               "NEXT_PAGE",
                                               "DEP_ARR"};

// The route a panel takes from its master is one state: its legs, profile and figures (N1
// included) on every CDU page, and its active waypoint and distance in the ND's corner. When
// the master goes (its exit, or stopped without it) all of it goes, and a master back without a
// route has the panel show what the master shows: the pages of a CDU without a route.
TEST_P(CockpitOfTwoDriven, ThePanelTakesTheMastersRouteWholeAndDropsItWholeWhenTheMasterGoes) {
    struct Going {
        const char* name;
        bool crash;
        bool joinsBeforeExec;
    };
    for (const Going going : {Going{"joined after the EXEC, the master's exit", false, false},
                              Going{"joined before the EXEC, the master stopped", true, true}}) {
        SCOPED_TRACE(going.name);
        auto master = StartMaster();
        // The master's frame has its fuel; the panel has no frame of its own for its FMS.
        EXPECT_EQ(master->Press("fuel 23964"), "");
        if (!going.joinsBeforeExec) {
            EXPECT_EQ(master->Press("RELOAD"), "");
        }
        StartPanel();
        cdutool::Session cdu(folder.Root().string(), cdutool::Session::Where::PanelOfMaster);
        ASSERT_EQ(fms::Host().Values.FuelOnBoard, 0);
        Cycles();
        if (going.joinsBeforeExec) {
            // No route yet on either: the pages of the master's aircraft without one, the fuel
            // on board of this panel's frame (the one simulator's, as the master's).
            SCOPED_TRACE("before the EXEC");
            fms::Host().Values.FuelOnBoard = 23964;
            ExpectSameScreens(*master, cdu, kFigurePages);
            EXPECT_EQ(Corner(Nd()), NoCorner());
            EXPECT_EQ(master->Press("RELOAD"), "");
            Cycles();
        }
        ExpectRoute("FLW", "ZEMKO");
        ExpectSameScreens(*master, cdu, kFigurePages);
        const std::vector<FlightplanLeg> exec = Exec();
        ASSERT_GT(exec.size(), 1u);
        EXPECT_EQ(Corner(Nd()).first, vb::Trim(exec[1].ID));
        {
            // An edit executed on the master's LEGS (direct to KRS): RTE's "PERF INIT>", which
            // an EXEC on a route page puts there, and the new active waypoint in the corner.
            SCOPED_TRACE("direct to KRS executed on the master");
            EXPECT_EQ(master->Press("LEGS, KRS, LSK1L, EXEC"), "");
            Cycles();
            ExpectSameScreens(*master, cdu, {"LEGS", "RTE"});
            EXPECT_NE(master->Press("screen").find("PERF INIT>"), std::string::npos);
            const std::vector<FlightplanLeg> direct = Exec();
            ASSERT_GT(direct.size(), 1u);
            EXPECT_EQ(vb::Trim(direct[1].ID), "KRS");
            EXPECT_EQ(Corner(Nd()).first, "KRS");
        }

        // By now this panel's frame has the simulator's fuel on board too.
        fms::Host().Values.FuelOnBoard = 23964;
        if (going.crash) {
            master->Crash();
        } else {
            EXPECT_EQ(master->Press("exit"), "");
        }
        master.reset();
        Cycles();
        ExpectNoRoute("FLW");
        EXPECT_EQ(Corner(Nd()), NoCorner());
        for (const char* keys : kFigurePages) {
            cdu.Press(keys);
            const std::string rows = Shown(cdu.Screen());
            for (const char* figure : {"FL3", "/149", "PRE-FLT", "<ACT>", "ZXMB"})
                EXPECT_EQ(rows.find(figure), std::string::npos) << keys << ": " << figure << rows;
        }

        // The master back without a route, with the simulator's fuel on board.
        master = StartMaster();
        EXPECT_EQ(master->Press("fuel 23964"), "");
        Cycles();
        ExpectSameScreens(*master, cdu, kFigurePages);
        EXPECT_EQ(Corner(Nd()), NoCorner());
        EXPECT_EQ(master->Press("exit"), "");
    }
}

// An EXEC whose files do not all read sound (PERF garbage or cut short, PROF or EXEC cut
// short: the master still writing, a damaged share) is taken not at all: the panel keeps the
// route it showed, on its map, its corner and its CDU's pages alike, says so once and takes
// the next sound EXEC whole.
TEST_P(CockpitOfTwoDriven, AnExecThatDoesNotReadSoundIsNotTakenAndTheRouteShownStays) {
    struct Damage {
        const char* file;
        const char* name;
        std::function<std::string(const std::string&)> make;
    };
    const Damage damages[] = {
        {"PERF", "garbage", [](const std::string&) { return std::string("\x01\xFFnot=figures"); }},
        {"PERF", "cut to 120 bytes", [](const std::string& b) { return b.substr(0, 120); }},
        {"PROF", "cut short", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
        {"EXEC", "cut short", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
    };
    auto master = StartMaster();
    EXPECT_EQ(master->Press("RELOAD"), "");
    StartPanel();
    cdutool::Session cdu(folder.Root().string(), cdutool::Session::Where::PanelOfMaster);
    Cycles();
    ExpectRoute("FLW", "ZEMKO");
    cdu.Press("INIT_REF, LSK3L");
    const std::vector<std::string> perfInit = cdu.Screen();
    for (const Damage& d : damages) {
        SCOPED_TRACE(std::string(d.file) + " " + d.name);
        // No look under way reads the files before they are damaged: the panel takes each EXEC
        // of the run written since the one it took.
        Settle();
        Trip("ZXLNZXQT");
        EXPECT_EQ(master->Press("RELOAD"), "");
        const fs::path file = masterShare / d.file;
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        in.close();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << d.make(bytes);
        for (int i = 0; i < 3; ++i) {
            Cycles();
            loop.Advance(fms::kExecRetryMs);
        }
        Rebuild();
        // The route shown before, drawn whole: its legs, its rows, its corner.
        EXPECT_EQ(MapLegs().rfind("ZXFA FLW ", 0), 0u) << MapLegs();
        EXPECT_NE(Rows().find("FLW "), std::string::npos) << Rows();
        EXPECT_EQ(Rows().find("ZEMKO "), std::string::npos) << Rows();
        EXPECT_EQ(Corner(Nd()).first, "FLW");
        cdu.Press("LEGS");
        const std::vector<std::string> legs = cdutool::LegsRoute();
        EXPECT_NE(std::find(legs.begin(), legs.end(), "FLW"), legs.end()) << Shown(cdu.Screen());
        cdu.Press("INIT_REF, LSK3L");
        EXPECT_EQ(cdu.Screen(), perfInit);
        // Nor the airports of the route refused.
        for (const char* page : {"CRZ", "DEP_ARR", "RTE"}) {
            cdu.Press(page);
            const std::string rows = Shown(cdu.Screen());
            EXPECT_EQ(rows.find("ZXQT"), std::string::npos) << page << rows;
            EXPECT_EQ(rows.find("ZXLN"), std::string::npos) << page << rows;
        }
        const std::string log = folder.Log();
        const std::string said = std::string("EXEC not taken: ") + d.file + ": ";
        size_t times = 0;
        for (size_t at = log.find(said); at != std::string::npos; at = log.find(said, at + 1))
            ++times;
        EXPECT_EQ(times, 1u) << log;
        EXPECT_EQ(Flag(), "1") << "asked again";

        // The master writes its files again: that EXEC is taken whole.
        Trip("ZXFAZXMB");
        EXPECT_EQ(master->Press("RELOAD"), "");
        Cycles();
        Cycles();
        ExpectRoute("FLW", "ZEMKO");
        EXPECT_EQ(Flag(), "0") << folder.Log();
        std::filesystem::remove(folder.Root() / "txt" / "log.txt");
    }
}

// The master's aircraft files change while the panel shows its route (ZXLNZXQT), and the
// master exits and restarts without a route: the panel shows what the master shows, page for
// page (no route, no figures), its corner empty, and the master's next EXEC is taken without
// a word in the log.
TEST_P(CockpitOfTwoDriven, AChangedAircraftFileLeavesThePanelNoRouteOfItsOwn) {
    Trip("ZXLNZXQT");
    auto master = StartMaster();
    EXPECT_EQ(master->Press("RELOAD"), "");
    StartPanel();
    cdutool::Session cdu(folder.Root().string(), cdutool::Session::Where::PanelOfMaster);
    Cycles();
    ExpectSameScreens(*master, cdu, {"LEGS", "RTE"});
    // New tables of the aircraft: a degree more N1 on every line of both.
    for (const char* file : {"Twinjet.tn1", "Twinjet.cn1"}) {
        const fs::path path = masterShare / "acft" / "Twinjet" / file;
        std::ifstream in(path, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        in.close();
        for (size_t at = bytes.find(", 9"); at != std::string::npos; at = bytes.find(", 9", at + 3))
            bytes[at + 2] = '8';
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    for (int i = 0; i < 3; ++i) {
        Cycles();
        loop.Advance(5000);
    }
    EXPECT_EQ(master->Press("exit"), "");
    master.reset();
    Cycles();
    Trip("ZXFAZXMB");
    master = StartMaster();
    for (int i = 0; i < 3; ++i) {
        Cycles();
        loop.Advance(5000);
    }
    Rebuild();
    ExpectNoRoute("ZXQT");
    EXPECT_EQ(Corner(Nd()), NoCorner());
    ExpectSameScreens(*master, cdu, kFigurePages);
    EXPECT_EQ(master->Press("RELOAD"), "");
    Cycles();
    Rebuild();
    ExpectRoute("FLW", "ZEMKO");
    ExpectSameScreens(*master, cdu, {"LEGS", "RTE"});
    EXPECT_EQ(folder.Log().find("Error"), std::string::npos) << folder.Log();
    EXPECT_EQ(master->Press("exit"), "");
}

// The master writes an EXEC again while the panel takes the one before, and sets the flag
// between the panel's read of it and its reset, which takes it back: the panel takes the new
// EXEC all the same (as after a RELOAD in flight past the first waypoint, which the master
// moves on at once and executes again), on its map, its corner and its pages.
TEST_P(CockpitOfTwoDriven, AnExecWhoseFlagThePanelTookBackIsTakenAllTheSame) {
    auto master = MasterWithItsRouteShown();
    cdutool::Session cdu(folder.Root().string(), cdutool::Session::Where::PanelOfMaster);
    EXPECT_EQ(master->Press("LEGS, KRS, LSK1L, EXEC"), "");
    // The panel's reset of the flag of the EXEC before lands after the master's new 1.
    EXPECT_EQ(modMain::WriteOneValueFile((masterShare / panel::NDFile()).string(), " 0 "), 0);
    Cycles();
    Rebuild();
    const std::vector<FlightplanLeg> exec = Exec();
    ASSERT_GT(exec.size(), 1u);
    EXPECT_EQ(vb::Trim(exec[1].ID), "KRS");
    EXPECT_EQ(Corner(Nd()).first, "KRS");
    ExpectSameScreens(*master, cdu, {"LEGS", "RTE", "INIT_REF, LSK3L"});
    EXPECT_EQ(Flag(), "0");
    EXPECT_EQ(master->Press("exit"), "");
}

// This panel mounts the master's share without file locks (NFS without its lock service): it
// cannot tell whether the master runs. The status bar says so, with the remedy, and keeps it
// (not "not there yet" after it); the flag of the master's EXEC stays, not put back without
// the route; once the mount carries locks the route that flag asks for is taken.
TEST_P(CockpitOfTwoDriven, APanelWhoseMountRefusesLocksSaysSoAndKeepsTheFlagUntilTheRouteIsTaken) {
    auto master = StartMaster();
    // Every lock asked on a file of the master's share is refused in this process, as the
    // mount refuses them; this PC's own files take locks.
    dao::RefuseFileLocksForTests(true, (shares / kMaster).string());
    struct Refusal {
        ~Refusal() { dao::RefuseFileLocksForTests(false); }
    } refusal;
    StartPanel();
    Cycles();
    const std::string said =
        modMain::NoFileLocksText((masterShare / modMain::kRunningFile).string(), ENOLCK);
    EXPECT_EQ(status[2], said);
    EXPECT_EQ(master->Press("RELOAD"), "");
    ASSERT_EQ(Flag(), "1");
    for (int i = 0; i < 3; ++i) {
        Cycles();
        // The look under way back first: the share answers, it only refuses locks.
        Settle();
        loop.Advance(modMain::kShareRetryMs);
    }
    Rebuild();
    ExpectNoRoute("FLW");
    EXPECT_EQ(Flag(), "1") << "the flag asks for the route until it is taken";
    EXPECT_EQ(status[2], said);
    EXPECT_EQ(Said(said), 1) << folder.Log();
    EXPECT_EQ(Said(NotThereYet()), 0) << folder.Log();

    dao::RefuseFileLocksForTests(false);
    Cycles();
    Cycles();
    ExpectRoute("FLW", "ZEMKO");
    EXPECT_EQ(Flag(), "0");
    EXPECT_EQ(status[2], "");
    EXPECT_EQ(Said(NotThereYet()), 0) << folder.Log();
}

// The panel shows what the master published last, whole, whatever happened on the master: its
// start, RELOAD, EXEC, a refused EXEC, a changed aircraft file, its exit, a restart with and
// without a route (seen by the panel, or over between two of its looks), the first RELOAD of a
// restart (also where the share's file times do not show that the database changed, as a
// mount's cache of them may), a database that gives the route no airports yet, an EXEC written
// again while the panel takes the one before. After each, one after the other, every page of
// the panel's CDU and its ND's corner against the master's (or the pages kept, where the master
// published nothing whole), and nothing of an error in the log.
TEST_P(CockpitOfTwoDriven, ThePanelShowsWhatTheMasterPublishedAfterEveryEvent) {
    enum class Then { AsTheMaster, AsBefore, NoRoute };
    std::unique_ptr<MasterProgram> master;
    bool masterRoute = false;
    const fs::path temp = masterShare / "db" / "temp.mdb";
    std::string held;
    auto damage = [&](const char* file) {
        const fs::path path = masterShare / file;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        in.close();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, 120);
    };
    auto reload = [&](const char* trip) {
        Trip(trip);
        EXPECT_EQ(master->Press("RELOAD"), "");
        masterRoute = true;
    };
    auto exit = [&] {
        EXPECT_EQ(master->Press("exit"), "");
        master.reset();
        masterRoute = false;
    };
    auto start = [&] { master = StartMaster(); };
    auto runways = [&](const char* sql) {
        std::shared_ptr<dao::Database> db = dao::Database::Open(temp.string());
        db->Execute(sql);
        db->Close();
    };
    struct Event {
        const char* name;
        std::function<void()> act;
        Then then;
    };
    const Event events[] = {
        {"the master's start", start, Then::AsTheMaster},
        {"RELOAD", [&] { reload("ZXFAZXMB"); }, Then::AsTheMaster},
        {"EXEC of a direct-to", [&] { EXPECT_EQ(master->Press("LEGS, KRS, LSK1L, EXEC"), ""); },
         Then::AsTheMaster},
        {"an EXEC written again while the panel takes the one before (a RELOAD in flight past "
         "the first waypoint)",
         [&] {
             reload("ZXLNZXQT");
             EXPECT_EQ(modMain::WriteOneValueFile((masterShare / panel::NDFile()).string(), " 0 "),
                       0);
         },
         Then::AsTheMaster},
        {"a refused EXEC (PERF cut short)",
         [&] {
             Settle();
             reload("ZXFAZXMB");
             damage("PERF");
         },
         Then::AsBefore},
        {"the master's next RELOAD", [&] { reload("ZXFAZXMB"); }, Then::AsTheMaster},
        {"a changed aircraft file",
         [&] {
             for (const char* file : {"Twinjet.tn1", "Twinjet.cn1"}) {
                 const fs::path path = masterShare / "acft" / "Twinjet" / file;
                 std::ifstream in(path, std::ios::binary);
                 std::string bytes{std::istreambuf_iterator<char>(in), {}};
                 in.close();
                 for (size_t at = bytes.find(", 9"); at != std::string::npos;
                      at = bytes.find(", 9", at + 3))
                     bytes[at + 2] = '8';
                 std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
             }
             loop.Advance(modMain::kShareRetryMs);
         },
         Then::AsTheMaster},
        {"the master's exit", exit, Then::NoRoute},
        {"a restart without a route", start, Then::AsTheMaster},
        {"the restart's first RELOAD", [&] { reload("ZXFAZXMB"); }, Then::AsTheMaster},
        {"an exit and a restart without a route between two looks of the panel",
         [&] {
             exit();
             start();
         },
         Then::AsTheMaster},
        {"an exit and a restart without a route between two looks of the panel, its flag "
         "still asking for the EXEC of the run before",
         [&] {
             reload("ZXFAZXMB");
             Cycles();
             exit();
             EXPECT_EQ(modMain::WriteOneValueFile((masterShare / panel::NDFile()).string(), " 1 "),
                       0);
             start();
         },
         Then::AsTheMaster},
        {"the restart's first RELOAD, the database's file times as before it",
         [&] {
             struct stat before {};
             ASSERT_EQ(::stat(temp.c_str(), &before), 0);
             reload("ZXLNZXQT");
             const struct timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, temp.c_str(), times, 0), 0);
         },
         Then::AsTheMaster},
        {"a restart with a route between two looks of the panel",
         [&] {
             exit();
             start();
             reload("ZXFAZXMB");
         },
         Then::AsTheMaster},
        {"an EXEC whose database gives the route no airports",
         [&] {
             Settle();
             reload("ZXLNZXQT");
             runways("CREATE TABLE Held AS SELECT * FROM Runways");
             runways("DELETE FROM Runways");
         },
         Then::AsBefore},
        {"that database's airports written",
         [&] {
             runways("INSERT INTO Runways SELECT * FROM Held");
             runways("DROP TABLE Held");
         },
         Then::AsTheMaster},
        {"an EXEC whose PROF is still the one before (the master's write of it failed)",
         [&] {
             Settle();
             std::ifstream in(masterShare / "PROF", std::ios::binary);
             held = std::string(std::istreambuf_iterator<char>(in), {});
             in.close();
             reload("ZXFAZXMB");
             struct stat exec {};
             ASSERT_EQ(::stat((masterShare / "EXEC").c_str(), &exec), 0);
             std::ifstream now(masterShare / "PROF", std::ios::binary);
             const std::string written{std::istreambuf_iterator<char>(now), {}};
             now.close();
             std::ofstream(masterShare / "PROF", std::ios::binary | std::ios::trunc) << held;
             held = written;
             struct timespec before = exec.st_mtim;
             before.tv_sec -= 1;
             const struct timespec times[2] = {before, before};
             ASSERT_EQ(::utimensat(AT_FDCWD, (masterShare / "PROF").c_str(), times, 0), 0);
         },
         Then::AsBefore},
        {"that PROF written",
         [&] {
             // Beside and renamed over, as the master writes it.
             std::ofstream(masterShare / "PROF.new", std::ios::binary | std::ios::trunc) << held;
             fs::rename(masterShare / "PROF.new", masterShare / "PROF");
         },
         Then::AsTheMaster},
        {"the master stopped without its exit",
         [&] {
             master->Crash();
             master.reset();
             masterRoute = false;
         },
         Then::NoRoute},
        {"a restart after it", start, Then::AsTheMaster},
    };

    StartPanel();
    cdutool::Session cdu(folder.Root().string(), cdutool::Session::Where::PanelOfMaster);
    fms::Host().Values.FuelOnBoard = 23964;
    std::vector<std::vector<std::string>> shown;
    std::pair<std::string, std::string> corner;
    size_t logged = 0;
    for (const Event& e : events) {
        SCOPED_TRACE(e.name);
        e.act();
        if (master) {
            EXPECT_EQ(master->Press("fuel 23964"), "");
        }
        for (int i = 0; i < 3; ++i) {
            Cycles();
            loop.Advance(fms::kExecRetryMs);
        }
        Rebuild();
        const std::string log = folder.Log().substr(logged);
        logged += log.size();
        if (e.then == Then::AsBefore) {
            EXPECT_NE(log.find("EXEC not taken: "), std::string::npos) << log;
            for (size_t i = 0; i < kFigurePages.size(); ++i) {
                cdu.Press(kFigurePages[i]);
                EXPECT_EQ(cdu.Screen(), shown[i]) << kFigurePages[i] << Shown(cdu.Screen());
            }
            EXPECT_EQ(Corner(Nd()), corner);
            continue;
        }
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;
        EXPECT_EQ(log.find("not taken"), std::string::npos) << log;
        if (e.then == Then::NoRoute) {
            ExpectNoRoute("FLW");
            EXPECT_EQ(Corner(Nd()), NoCorner());
            cdu.Press("LEGS");
            EXPECT_TRUE(cdutool::LegsRoute().empty()) << Shown(cdu.Screen());
            cdu.Press("RTE");
            EXPECT_TRUE(cdutool::RteRoute().empty()) << Shown(cdu.Screen());
            continue;
        }
        ExpectSameScreens(*master, cdu, kFigurePages);
        if (masterRoute) {
            const std::vector<FlightplanLeg> exec = Exec();
            ASSERT_GT(exec.size(), 1u);
            EXPECT_EQ(Corner(Nd()).first, vb::Trim(exec[1].ID));
        } else {
            EXPECT_EQ(Corner(Nd()), NoCorner());
            ExpectNoRoute("FLW");
        }
        shown.clear();
        for (const char* keys : kFigurePages) {
            cdu.Press(keys);
            shown.push_back(cdu.Screen());
        }
        corner = Corner(Nd());
    }
    if (master) exit();
}

INSTANTIATE_TEST_SUITE_P(Each, CockpitOfTwoDriven,
                         ::testing::Values(Drive::MapUpdate, Drive::PanelTick), DriveName);

}  // namespace

namespace {

// What the status bar says of the master's data is the state the panel is in, whatever way it
// got there: while it draws a route taken, no word that the master's data are not there; while
// it draws none, the one cause there is (the data not there yet, a mount without locks, a share
// that does not answer), or nothing where the master runs without a route. Swept through each
// way in: a first publication, locks refused and back (with the master started and executing
// meanwhile, and again while a route is drawn), an EXEC refused, a share that hangs and answers
// again (while a route is drawn and while the master is stopped), the master's exit and restart,
// its database that cannot be copied and then can.
class CockpitStatusBar : public CockpitOfTwoDriven {
  protected:
    // Looks at the share's pace, each one's answer waited for.
    void Looks() {
        for (int i = 0; i < 3; ++i) {
            Cycles();
            Settle();
            loop.Advance(modMain::kShareRetryMs);
        }
        Cycles();
    }
    void RefuseLocks(bool refuse) {
        if (refuse)
            dao::RefuseFileLocksForTests(true, (shares / kMaster).string());
        else
            dao::RefuseFileLocksForTests(false);
    }
    // Three seconds of the panel's cycles while the share does not answer (none waits for it),
    // then the share answers again.
    void HangShare(const std::function<void()>& meanwhile) {
        // No look under way has read part of the share before it hangs.
        Settle();
        shelltest::SilentMount silent((shares / kMaster / "Avionel").string());
        if (!silent.Active()) return;
        const bool answered = shelltest::Answered(
            [&] {
                for (int i = 0; i < 30; ++i) {
                    Step();
                    loop.Advance(100);
                }
                Step();
            },
            silent);
        ASSERT_TRUE(answered) << "a call of the panel waited on the share";
        meanwhile();
        silent.End();
        Cycles();
        Cycles();
    }
    // The map built afresh first, unless the share hangs (the panel's cycles above built it).
    void ExpectStatusSays(const std::string& after, bool drawn, const std::string& said,
                          bool rebuild = true) {
        SCOPED_TRACE("after " + after);
        if (rebuild) Rebuild();
        EXPECT_EQ(planning::Fms().IsExecuted, drawn);
        EXPECT_EQ(Rows().empty(), !drawn) << Rows();
        EXPECT_EQ(status[2], said) << folder.Log();
        for (const std::string& cause : {notThere, noLocks, silentText})
            EXPECT_EQ(Listed(cause), cause == said) << cause;
    }
    // Each made before the share hangs: a path looked up there would wait.
    std::string notThere;
    const std::string noLocks =
        modMain::NoFileLocksText((masterShare / modMain::kRunningFile).string(), ENOLCK);
    const std::string silentText = "The FMC master's share " + masterShare.string() +
                                   " does not answer: no route until it answers again";
};

TEST_P(CockpitStatusBar, SaysWhetherTheMastersRouteIsDrawnWhateverWayThePanelGotThere) {
    {
        auto master = StartMaster();
        EXPECT_EQ(master->Press("exit"), "");
    }
    struct Refusal {
        ~Refusal() { dao::RefuseFileLocksForTests(false); }
    } refusal;
    StartPanel();
    notThere = NotThereYet();
    Looks();
    ExpectStatusSays("a start while the master is stopped", false, notThere);

    // The master starts (its own locks are its PC's), and this panel's mount refuses them.
    auto master = StartMaster();
    RefuseLocks(true);
    Looks();
    ExpectStatusSays("locks refused", false, noLocks);
    EXPECT_EQ(master->Press("RELOAD"), "");
    Looks();
    ExpectStatusSays("the master's EXEC while locks are refused", false, noLocks);
    RefuseLocks(false);
    Looks();
    ExpectStatusSays("locks carried again", true, "");

    // An EXEC whose PERF is damaged: the route shown stays, and so does what is said of it.
    Settle();
    Trip("ZXLNZXQT");
    EXPECT_EQ(master->Press("RELOAD"), "");
    std::ofstream(masterShare / "PERF", std::ios::binary | std::ios::trunc)
        << "\x01\xFFnot=figures";
    for (int i = 0; i < 3; ++i) {
        Cycles();
        loop.Advance(fms::kExecRetryMs);
    }
    ExpectStatusSays("an EXEC refused", true, "");
    Trip("ZXFAZXMB");
    EXPECT_EQ(master->Press("RELOAD"), "");
    Looks();
    ExpectStatusSays("the next EXEC", true, "");

    HangShare([&] { ExpectStatusSays("the share hung", false, silentText, false); });
    ExpectStatusSays("the share answering again", true, "");

    RefuseLocks(true);
    Looks();
    ExpectStatusSays("locks refused while a route is drawn", false, noLocks);
    RefuseLocks(false);
    Looks();
    ExpectStatusSays("locks carried again while the master runs", true, "");

    EXPECT_EQ(master->Press("exit"), "");
    master.reset();
    Looks();
    ExpectStatusSays("the master's exit", false, notThere);
    HangShare([&] {
        ExpectStatusSays("the share hung while the master is stopped", false, silentText, false);
    });
    ExpectStatusSays("the share answering while the master is stopped", false, notThere);

    master = StartMaster();
    Looks();
    ExpectStatusSays("the master's restart without a route", false, "");
    EXPECT_EQ(master->Press("RELOAD"), "");
    Looks();
    ExpectStatusSays("the restarted master's EXEC", true, "");

    // The master's database cannot be copied (another file, no database, in its place): that
    // is the word, not "not there yet"; once it can be copied again, no word is left.
    const fs::path temp = masterShare / "db" / "temp.mdb", kept = root / "temp.mdb";
    Settle();
    fs::rename(temp, kept);
    std::ofstream(temp, std::ios::binary) << std::string(4096, 'x');
    Looks();
    const std::string damaged = "The FMC master's planning database ";
    EXPECT_EQ(status[2].rfind(damaged, 0), 0u) << status[2];
    EXPECT_FALSE(Listed(notThere));
    Settle();
    fs::rename(kept, temp);
    Looks();
    ExpectStatusSays("the master's database copied again", true, "");
    EXPECT_TRUE(std::none_of(faults.listed.begin(), faults.listed.end(), [&](const std::string& f) {
        return f.rfind(damaged, 0) == 0;
    })) << status[2];
    EXPECT_EQ(master->Press("exit"), "");
}

INSTANTIATE_TEST_SUITE_P(Each, CockpitStatusBar,
                         ::testing::Values(Drive::MapUpdate, Drive::PanelTick), DriveName);

}  // namespace
