/*
 * Sets up the planning state, turns the loaded trip into a list of legs with a climb and descent
 * profile, and passes the result on through the temporary database and a plan text. Configuration
 * comes first: it opens the navigation and temporary databases that a calculation needs. A
 * calculation then rebuilds the shared legs, runs the performance figures for the phase of flight,
 * cuts the T/C and T/D rows into the legs and rewrites the database rows in one transaction. The
 * free functions at the end work on the same shared legs and panel state while flying, moving the
 * active waypoint on and refreshing the N1 values.
 */
#include "planning/Planner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "performance/clsCfg.h"
#include "planning/NavDatabase.h"
#include "planning/Navigate.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/win32/Cp1252.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "shell/modClient.h"

namespace fs = std::filesystem;

namespace {

// The value is narrowed to float before it is rounded, so a double a hair below a half, such as
// 0.49999999999, reaches the rounding as exactly 0.5.
float R(double x) {
    return modClient::RoundHalfUp(static_cast<float>(x));
}

// The log and the status line get the text before the message box is put up, so both already hold
// it while the box waits for an answer.
void Report(const std::string& text) {
    planning::Log(text);
    planning::StatusText(2, text);
    win32::MsgBox(text, win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation, "File error");
}

// The names in a folder matching prefix*suffix, without regard to case, sorted that way.
std::vector<std::string> Listing(const std::string& windowsFolder, const std::string& prefix,
                                 const std::string& suffix) {
    // A folder that is missing or has no native path gives an empty list: with the error code
    // passed, is_directory answers false instead of throwing.
    std::vector<std::string> names;
    std::error_code ec;
    const std::string native = win32::Path::Native(windowsFolder);
    if (native.empty() || !fs::is_directory(native, ec)) return names;
    for (const auto& e : fs::directory_iterator(native, ec)) {
        const std::string n = e.path().filename().string();
        const std::string low = win32::Cp1252::ToLower(n);
        // The length test comes first because it keeps the subtraction for the suffix position
        // from wrapping below zero, and stops a short name from matching with prefix and suffix
        // overlapping.
        if (low.size() >= prefix.size() + suffix.size() &&
            low.compare(0, prefix.size(), win32::Cp1252::ToLower(prefix)) == 0 &&
            low.compare(low.size() - suffix.size(), suffix.size(),
                        win32::Cp1252::ToLower(suffix)) == 0)
            names.push_back(n);
    }
    // A directory is read in no promised order. ConfigFms numbers the trip files by their place in
    // this list, so the sort is what keeps those numbers the same from one start to the next.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return win32::Cp1252::ToLower(a) < win32::Cp1252::ToLower(b);
    });
    return names;
}

// Widens but never cuts: a text longer than its column stays whole and pushes the rest of the line
// to the right.
std::string Pad(std::string s, size_t width) {
    if (s.size() < width) s.resize(width, ' ');
    return s;
}

}  // namespace

// Lays out the controls and wires the buttons. The load and calculate buttons and the alternate
// list are set invisible, yet both buttons keep working handlers. Close hides the form instead of
// destroying it, so what the object keeps between calculations, such as the previous altitude of
// leg 1, lives on.
Planner::Planner() : forms::Form("Planner") {
    SetCaption("Form1");
    Move(0, 0, 13335, 3555);
    SetMaxButton(false);
    forms::FontSpec courier;
    courier.Name = "Courier New";
    courier.Size = 9.75f;
    PlanList.Move(240, 240, 12855, 2460);
    PlanList.SetFont(courier);
    ALtList.Move(240, 3000, 11295, 300);
    ALtList.SetFont(courier);
    cmdClose.Move(11760, 2880, 1335, 495);
    Command1.Move(720, 3720, 2055, 495);
    Command2.Move(3600, 3720, 2055, 495);
    cmdClose.SetCaption("Close");
    Command1.SetCaption("Load trip");
    Command2.SetCaption("CalcFP");
    Command1.SetVisible(false);
    Command2.SetVisible(false);
    ALtList.SetVisible(false);
    cmdClose.Click = [this] { Hide(); };
    Command1.Click = [this] { InitPlannerData(); };
    Command2.Click = [this] {
        // The whole calculation: the window shows the plan list of the trip just imported.
        CalcFlightPlan(true);
        // The FMS callbacks are optional, so each is tested before it is called. They run after
        // the calculation because that is what fills the legs and the temporary database.
        if (planning::Fms().UpdateRwyObjects) planning::Fms().UpdateRwyObjects();
        if (planning::Fms().UpdateTempDb) planning::Fms().UpdateTempDb();
        const auto& legs = planning::FlightplanLegs();
        // The map is centred on leg 0, the point the route is flown from. The calculation leaves
        // at least two legs when there is no route, so the index holds then too.
        planning::Panel().MapLat = legs[0].Lat;
        planning::Panel().MapLon = legs[0].Lon;
        planning::Panel().UpdateMap = true;
    };
}

void Planner::Form_Load() {
    planning::Panel().UpdateMap = true;
}

// Closing from the window's own control menu is turned into a press of the Close button. For other
// unload modes nothing is done, and `cancel` stays as it was given.
void Planner::Form_QueryUnload(int16_t& cancel, int16_t unloadMode) {
    (void)cancel;
    if (unloadMode == forms::vbFormControlMenu) cmdClose.SetValue(true);
}

// Gathers the inputs of the performance calculations from the trip, the panel and the FMS in one
// place. CalcFlightPlan takes it once, after the legs are built, and hands the same context to
// whichever calculation the phase calls for. The gross weight is converted on the way; the other
// panel values go in as they stand.
performance::PerfContext Planner::Context() const {
    performance::PerfContext c;
    clsTrip& trip = planning::Trip();
    const planning::PanelServices& p = planning::Panel();
    c.Departure = trip.dep().PerfData();
    c.Destination = trip.Des().PerfData();
    c.ToFlap = trip.ToFlap;
    c.LdFlap = trip.LdFlap;
    c.TransAltitude = trip.TransAltitude;
    c.CurrentOAT = p.CurrentOAT;
    c.CurrentTAT = p.CurrentTAT;
    c.FlapIndex = p.FlapIndex;
    c.GrossWeight = performance::AircraftWeightFromFrame(p.GrossWeight);
    c.ActiveWaypoint = p.ActiveWaypoint;
    c.FlapDetents = p.FlapDetents;
    c.DerateTakeoff = planning::Fms().DerateTakeoff;
    c.IndexBeyondTC = planning::Fms().IndexBeyondTC;
    return c;
}

// Brings the planner up step by step: configuration, trip file list, aircraft, navigation
// database, temporary database. `counter` becomes 1 only at the very end, so an early return
// leaves it as the caller set it and InitPlannerData reports failure. The order matters: the
// aircraft file is named by the configuration, and the version check at the end dereferences the
// navigation database opened before it.
void Planner::ConfigFms(int16_t& counter) {
    planning::PanelServices& panel = planning::Panel();
    planning::FmsServices& fms = planning::Fms();
    // A panel of another PC's master reads its own copy of the master's files.
    const std::string cfgFile = panel.MasterFiles() + "plan.cfg";
    // Named as the master's share holds it (finding it there would be a call on that share).
    const std::string cfgShown =
        cfgFile == panel.Share() + "plan.cfg" ? cfgFile : panel.Share() + "plan.cfg";
    const std::string cfgNative = win32::Path::Native(cfgFile);
    std::error_code ec;
    // A path with no native form counts as missing, and so does a folder that happens to bear the
    // file's name.
    if (cfgNative.empty() || !fs::is_regular_file(cfgNative, ec)) {
        // Reported, and the program goes on without the FMS.
        Report((cfgFile == cfgShown ? win32::Path::Shown(cfgFile) : cfgShown) + " not found");
        return;
    }
    // The sections are read one after another and the first error ends the set-up; sections read
    // before it keep their values.
    try {
        for (const char* s : {"General", "Company", "Flight", "Units", "Position"})
            Cfg().ReadCfgSection(cfgFile, s);
    } catch (const vb::Error& e) {
        Report(cfgShown + ": " + e.Description());
        return;
    }
    // A starting position for plan and map alike. The calculate button later moves the map to leg
    // 0.
    panel.PlanLat = panel.MapLat = 51.5f;
    panel.PlanLon = panel.MapLon = 2.0f;
    // Only the master sets the panels' flags.
    if (!panel.HasMaster || panel.IsMaster) planning::ListStatusFiles();
    const std::vector<std::string> plans = Listing(panel.MasterFiles() + "plan", "", ".trp");
    for (size_t i = 0; i < plans.size(); ++i) {
        // Slots are numbered from 1 and follow the place in the full sorted list, so a skipped
        // file leaves a gap. With abc.trp, temp.trp and xyz.trp, abc goes to slot 1 and xyz to
        // slot 3, and nothing is written to slot 2.
        const size_t pos = i + 1;
        if (plans[i] == "temp.trp" || plans[i] == "Default.trp") continue;
        if (fms.FlightplanFiles.size() <= pos) fms.FlightplanFiles.resize(pos + 1);
        // Listing matched the suffix, so the name is at least four characters long and the cut
        // removes just ".trp".
        fms.FlightplanFiles[pos] = plans[i].substr(0, plans[i].size() - 4);
    }
    try {
        planning::Trip().LoadAircraftFile(Cfg().AircraftFile());
    } catch (const vb::Error& e) {
        Report(Cfg().AircraftFile() + ": " + e.Description());
        return;
    }
    // The old handle is closed and dropped before the file is opened again, so a second
    // configuration does not hold two handles on one database.
    if (planning::NavDatabase()) planning::NavDatabase()->Close();
    planning::NavDatabase().reset();
    {
        // A damaged file (a zero-length one opens as an empty database) is named with what to
        // do, and the planner is left unconfigured until the import has built it again.
        const std::string path = planning::NavDatabasePath();
        std::string refusal;
        planning::NavDatabase() = planning::OpenNavDatabaseChecked(path, {}, refusal);
        // An empty handle is the sign of refusal, with the reason in `refusal`. The flag remembers
        // it after this method has returned.
        navDatabaseRefused_ = !planning::NavDatabase();
        if (navDatabaseRefused_) {
            Report(refusal);
            planning::NoteDamageTold(path, refusal);
            return;
        }
    }
    try {
        if (planning::TempDatabase()) planning::TempDatabase()->Close();
        clsAcft& acft = planning::Trip().Acft();
        if (panel.HasMaster && !panel.IsMaster) {
            // The temporary database is the master's: another panel takes what it holds and
            // empties nothing. While it is not there yet, the aircraft keeps its values and
            // the handle is opened once the file is there (FollowTempDatabase).
            planning::TempDatabase().reset();
            planning::FollowTempDatabase();
            if (auto& temp = planning::TempDatabase()) (void)planning::ReadAircraftRow(*temp);
        } else {
            // The master, or a panel without one, starts the temporary database afresh. Emptying
            // and refilling share one transaction, so that a panel reading along does not meet a
            // PerfData table without its row.
            planning::TempDatabase() = dao::Database::Open(planning::TempDatabasePath());
            dao::Database& temp = *planning::TempDatabase();
            dao::Transaction t(temp);
            temp.Execute("DELETE * FROM Waypoints");
            temp.Execute("DELETE * FROM PerfData");
            // PerfData is kept at a single row. ReCalcFlightplanAndperfdata edits the current
            // record without searching for it, so a second row here would make it uncertain which
            // one is changed.
            auto rs = temp.OpenRecordset("PerfData", dao::RecordsetType::Dynaset);
            rs->AddNew();
            const std::pair<const char*, double> row[] = {{"ClimbN1", 85},
                                                          {"MaxCruiseAlt", 33000},
                                                          {"CruiseAlt", 30000},
                                                          {"CruiseIAS", 250},
                                                          {"FuelReserve", 2000},
                                                          {"TripFuel", 20000},
                                                          {"ZeroFuelWeight", 54658},
                                                          {"LandingWeight", 50000},
                                                          {"TakeoffWeight", 64000},
                                                          {"TakeoffN1", 93},
                                                          {"Velocity1", 0},
                                                          {"Velocity2", 0},
                                                          {"VelocityR", 0},
                                                          {"VelocityRef", 0},
                                                          {"vft0", 216},
                                                          {"vft1", 196},
                                                          {"vft2", 196},
                                                          {"vft5", 176},
                                                          {"vft10", 176},
                                                          {"vft15", 166},
                                                          {"VGD", 176},
                                                          {"FMCspeed", 216}};
            for (const auto& [k, v] : row) rs->SetField(k, v);
            // The two Mach numbers come from the aircraft and not from the table of starting
            // values, so the aircraft file must have been loaded before this point.
            rs->SetField("ClimbMach", acft.ClimbMach);
            rs->SetField("DescentMach", acft.DescentMach);
            // A DAO row started with AddNew is stored only by Update; the read-back below would
            // not find the row without it.
            rs->Update();
            rs->Close();
            // The aircraft's performance values as the row gives them.
            (void)planning::ReadAircraftRow(temp);
            t.Commit();
        }
        // A refused version ends the set-up with the counter untouched, although both databases
        // are open by now.
        if (!planning::DatabaseVersionAccepted(*planning::NavDatabase())) {
            win32::MsgBox(planning::kVersionConflictText, win32::MsgBoxButtons::OK,
                          win32::MsgBoxIcon::None, win32::App::Title());
            return;
        }
    } catch (const dao::DaoError& e) {
        // The master's own database on a mount without file locks is sound: that is said.
        const std::string temp = planning::TempDatabasePath();
        const std::string locks = planning::LockRefusalText(temp, temp);
        Report(locks.empty() ? "Planner: " + e.Description()
                             : "The FMC master's planning database " + locks);
        return;
    }
    counter = 1;
}

// Loads the configured trip and adds 1 to `counter` on success. It adds rather than sets, so that
// the sum shows whether ConfigFms got through as well.
void Planner::InitialiseFlightplan(int16_t& counter) {
    const std::string name = planning::SanitiseTripName(Cfg().CfgTrip);
    // Read where the master's files are read from; named as the share holds it.
    const auto read = clsTrip::TripReadPath(name);
    const auto path = clsTrip::TripPath(name);
    std::error_code ec;
    // A name that gives no readable path is treated like a missing file. The message then falls
    // back to the configured name when there is no shared path to show either.
    if (!read || !fs::is_regular_file(win32::Path::Native(*read), ec)) {
        Report((path ? *path : "plan\\" + Cfg().CfgTrip + ".trp") + " not found");
        return;
    }
    clsTrip& trip = planning::Trip();
    try {
        trip.Init(name);
    } catch (const vb::Error& e) {
        Report(*path + ": " + e.Description());
        return;
    }
    // The caption is made from the trip's and the aircraft's names, so it has to wait until Init
    // has loaded them.
    CaptionFromTrip();
    ++counter;
}

void Planner::CaptionFromTrip() {
    clsTrip& trip = planning::Trip();
    SetCaption("Edit: " + trip.name + ", " + trip.Acft().name);
}

// Both steps run whatever the first one gives: a trip is loaded even when the configuration
// failed. Success is counted: ConfigFms makes 0 into 1 and InitialiseFlightplan makes 1 into 2. If
// only one of them gets through the count ends at 1 and the answer is false.
bool Planner::InitPlannerData() {
    int16_t counter = 0;
    ConfigFms(counter);
    InitialiseFlightplan(counter);
    return counter == 2;
}

// Rebuilds the legs from the trip and rewrites the temporary database from them. With `IsInitial`
// false the performance calculation and the plan list are left out, so the PerfData row is written
// from the figures the aircraft already holds. It throws when the temporary database is not open,
// and by then the legs have already been changed.
void Planner::CalcFlightPlan(bool IsInitial) {
    std::vector<FlightplanLeg>& legs = planning::FlightplanLegs();
    clsTrip& trip = planning::Trip();
    const planning::PanelServices& panel = planning::Panel();
    const planning::FmsServices& fms = planning::Fms();
    TRX = 0;
    bool alternate = false;
    if (planning::TripWaypoints().size() < 2) {
        // No route: the start point and the leg after it stay, the same rows every time.
        legs.resize(std::max<size_t>(legs.size(), 2));
        // With fp_top at 0 the last row written below is 0 + 1, so these two legs are exactly what
        // goes into the table.
        legs.resize(2);
        fp_top = 0;
    } else {
        Navigate::AreaScratch area;
        // Gives back the total in TRX and the index of the last leg in fp_top, which the steps
        // below rely on. The area is scratch for this one build and is dropped afterwards.
        Navigate::BuildFlightplanLegs(area, TRX, fp_top);
        if (IsInitial) {
            clsAcft& acft = trip.Acft();
            const performance::PerfContext ctx = Context();
            const int16_t p = fms.PhaseOfFlightEnum;
            // Hundreds of feet: 35012 ft gives 350.12 and so level 350.
            const int32_t level = vb::CLng(panel.CurrentAlt / 100.0);
            // The calculations in flight start from the pre-flight calculation's figures. A
            // route activated in flight before any ran gets them first: planned with the level
            // entered, else the highest the weight allows. With no level even then there is
            // nothing to plan for: the legs stand, the profile waits, and the pilot is told.
            if (p >= 3 && p <= 6 && acft.MaxCruiseFL == 0)
                acft.Flightpars(ctx, TRX, ADX, THW, TCW, DHW, DCW, CLX, DDX, CRTI, CRTF, Clbgemtas,
                                Dscgemtas, 0);
            // Asked only now, because the pre-flight calculation just above may be what supplies
            // the level.
            const int32_t planned = acft.CruiseFL();
            if (p >= 3 && p <= 6 && planned == 0) {
                planning::StatusText(2, "No cruise level to plan the flight for: enter CRZ ALT "
                                        "on the CRZ page or PERF INIT");
            } else if (p <= 2) {
                acft.Flightpars(ctx, TRX, ADX, THW, TCW, DHW, DCW, CLX, DDX, CRTI, CRTF, Clbgemtas,
                                Dscgemtas, 0);
            } else if (p == 3) {
                // In the climb the calculation starts from the aircraft as it is: its present
                // level and its present vertical speed replace the planned ones.
                acft.ActualCruiseFL = level;
                acft.ClimbRate = vb::CInt(static_cast<double>(panel.CurrentVS));
                acft.FlightparsClimb(ctx, TRX, ADX, DHW, DCW, CLX, DDX, CRTI, CRTF, Clbgemtas,
                                     Dscgemtas);
            } else if (p == 4 || p == 5) {
                // The climb is over. A climb distance of 0 makes FillPlanlist leave out the T/C
                // row, and the present true airspeed stands in as the initial cruise speed.
                CLX = 0;
                CRTI = panel.CurrentTAS;
                acft.ActualCruiseFL = level;
                acft.FlightparsCruise(ctx, TRX, ADX, DHW, DCW, CLX, DDX, CRTI, CRTF, Clbgemtas,
                                      Dscgemtas);
            } else if (p == 6) {
                CLX = 0;
                CRTI = panel.CurrentTAS;
                acft.ActualCruiseFL = level;
                acft.FlightparsDescent(ctx, TRX, ADX, DHW, DCW, DDX, CRTI, CRTF, Clbgemtas,
                                       Dscgemtas);
                // Cleared after the call, which still takes DDX as an argument. With 0
                // FillPlanlist inserts no T/D row and starts the descent from what it kept of leg
                // 1 last time.
                DDX = 0;
            } else if (p == 7) {
                // This call is given neither the climb nor the descent distance, so the list below
                // is filled with the values an earlier calculation left in CLX and DDX.
                acft.FlightparsApproach(ctx, DHW, DCW);
            }
            if (!(p >= 3 && p <= 6 && planned == 0))
                FillPlanlist(CLX, DDX, CRTI, CRTF, Clbgemtas, Dscgemtas, fp_top);
        }
        if (trip.Des().IsDisc) {
            double lat1 = trip.Des().rwlat * 0.0174532930056254,
                   lon1 = trip.Des().rwlon * 0.0174532930056254;
            double lat2 = 0, lon2 = 0;
            // A copy, so that the helper cannot move fp_top, which must go on naming the
            // destination. The leg to the alternate lands at fp_top + 1. This has to follow
            // FillPlanlist, which raises fp_top by one for each profile row it inserts.
            int16_t n = fp_top;
            Navigate::AddRunwayLeg(trip.ALT(), n, TRX, lat1, lon1, lat2, lon2);
            alternate = true;
        }
    }
    auto& tempDb = planning::TempDatabase();
    if (!tempDb)
        throw vb::Error(vb::err::ObjectVariableNotSet, "The temporary database is not open.");
    dao::Database& temp = *tempDb;
    // One transaction per rewrite: other panels see the old plan or the new one, never half.
    dao::Transaction t(temp);
    temp.Execute("DELETE * FROM Waypoints");
    temp.Execute("DELETE * FROM PerfData");
    {
        auto rs = temp.OpenRecordset("Waypoints", dao::RecordsetType::Dynaset);
        // One leg beyond the destination is written, and one more with an alternate. With fp_top 5
        // that is rows 0 to 6, or 0 to 7. The loop also stops at the end of the legs, which may
        // come sooner.
        const size_t last = static_cast<size_t>(fp_top) + 1 + (alternate ? 1 : 0);
        for (size_t i = 0; i <= last && i < legs.size(); ++i) {
            const FlightplanLeg& g = legs[i];
            rs->AddNew();
            rs->SetField("id", g.ID);
            rs->SetField("name", g.Name);
            rs->SetField("Freq", g.Freq);
            rs->SetField("var", g.Var);
            rs->SetField("Type", g.Type);
            rs->SetField("Lat", g.Lat);
            rs->SetField("Lon", g.Lon);
            rs->SetField("Nr", static_cast<int32_t>(i));
            // Points at the Nr of the following row. On the last row it names a number that no row
            // has.
            rs->SetField("LinkTo", static_cast<int32_t>(i + 1));
            const bool afterAlternate = alternate && i == last;
            if (!afterAlternate) rs->SetField("Color", kColorNotExecuted);
            // Index 0 is tested first, so without a route, where fp_top is 0 too, row 0 takes the
            // departure runway and not the destination.
            const clsApt* runway = i == 0                             ? &trip.dep()
                                   : i == static_cast<size_t>(fp_top) ? &trip.Des()
                                   : (alternate && i == static_cast<size_t>(fp_top) + 1)
                                       ? &trip.ALT()
                                       : nullptr;
            if (runway) {
                rs->SetField("Hdg", runway->RwAzim);
                // Turns the length into degrees of arc: 111120 is 60 x 1852, the metres in one
                // degree. A length of 10000 gives 3050 / 111120, about 0.0274.
                rs->SetField("lgt", runway->RwLgt * 0.305 / 111120.0);
            } else {
                rs->SetField("Hdg", g.TT);
            }
            rs->Update();
        }
    }
    {
        clsAcft& a = trip.Acft();
        auto rs = temp.OpenRecordset("PerfData", dao::RecordsetType::Dynaset);
        rs->AddNew();
        // Both N1 values go into the row with the derate factor applied, while the aircraft keeps
        // the full ones. Writing them back to the aircraft would apply the factor again next time.
        rs->SetField("ClimbN1", fms.DerateClimbPercentage() * a.ClimbN1);
        rs->SetField("TakeoffN1", fms.DerateTakeoffPercentage() * a.TakeoffN1);
        rs->SetField("MaxCruiseAlt", a.MaxCruiseFL);
        rs->SetField("CruiseAlt", a.CruiseFL());
        rs->SetField("CruiseIAS", a.CruiseIAS);
        rs->SetField("FuelReserve", a.FuelReserve());
        rs->SetField("TripFuel", a.TripFuel);
        rs->SetField("ZeroFuelWeight", a.ZeroFuelWeight);
        rs->SetField("LandingWeight", a.LandingWeight);
        rs->SetField("TakeoffWeight", a.TakeoffWeight);
        rs->SetField("Velocity1", a.Velocity1());
        rs->SetField("Velocity2", a.Velocity2());
        rs->SetField("VelocityR", a.VelocityR());
        rs->SetField("VelocityRef", a.VelocityRef());
        rs->SetField("vft0", a.TakeoffSpeed0);
        rs->SetField("vft1", a.TakeoffSpeed1);
        rs->SetField("vft2", a.TakeoffSpeed2);
        rs->SetField("vft5", a.TakeoffSpeed5);
        rs->SetField("vft10", a.TakeoffSpeed10);
        rs->SetField("vft15", a.TakeoffSpeed15);
        rs->SetField("VGD", a.TakeoffSpeedVGD);
        rs->SetField("FMCspeed", a.VelocityFmc);
        rs->SetField("apias0", a.LandingSpeed0);
        rs->SetField("apias1", a.LandingSpeed1);
        rs->SetField("apias2", a.LandingSpeed2);
        rs->SetField("fias", a.LandingSpeedFinal);
        rs->SetField("ClimbMach", a.ClimbMach);
        rs->SetField("DescentMach", a.DescentMach);
        rs->Update();
    }
    t.Commit();
}

// Cuts the T/C and T/D rows into the legs, then works out times, altitudes and the list, and saves
// the text. The order is fixed: times and altitudes are found by walking over the profile rows.
// `top` is the caller's fp_top by reference and grows by one for each row inserted.
void Planner::FillPlanlist(float ClimbDx, float DescentDx, float InitialCruiseTas,
                           float FinalCruiseTas, float ClimbTas, float DescentTas, int16_t& top) {
    std::vector<FlightplanLeg>& legs = planning::FlightplanLegs();
    // Checked access: a wrong index throws instead of writing outside the legs.
    auto at = [&](int i) -> FlightplanLeg& { return legs.at(static_cast<size_t>(i)); };
    // A profile point lies on the great circle of the leg it cuts, DxInt from the leg's start:
    // reckoned on a flat chart it leaves the globe near the poles.
    auto place = [&](FlightplanLeg& g, const FlightplanLeg& from, const FlightplanLeg& to) {
        // The fraction is the point's share of the leg: 30 NM along a leg of 120 gives 0.25. On a
        // leg of no length the division is skipped and the point lies at its start.
        const double whole = Navigate::DistanceNm(from.Lat, from.Lon, to.Lat, to.Lon);
        const Navigate::LatLon p = Navigate::PointAlong(from.Lat, from.Lon, to.Lat, to.Lon,
                                                        whole > 0 ? g.DxInt / whole : 0.0);
        g.Lat = p.lat;
        g.Lon = p.lon;
    };
    if (ClimbDx > 0 && top >= 3) {
        legs.resize(legs.size() + 1);
        ++top;
        // Finds the leg in which the climb ends. With legs of 20, 30, 50 and 40 NM and a climb of
        // 45, the sum is 20 at leg 1 and 50 at leg 2, so b is 2. The T/C gets 45 - 20 = 25 NM, and
        // the leg it cuts keeps the last 5 of its 30. The bound on b stops the search short of the
        // last leg however long the climb is.
        float s = at(1).DxInt;
        int b = 1;
        while (s <= ClimbDx && b <= top - 3) {
            ++b;
            s += at(b).DxInt;
        }
        // Moved from the top down, so that no leg is overwritten before it has been copied.
        for (int j = top - 1; j >= b; --j) at(j + 1) = at(j);
        // A reference to the slot just vacated, which still holds the values of the leg moved up.
        // Fields not set below therefore keep that leg's values.
        FlightplanLeg& tc = at(b);
        const FlightplanLeg& prev = at(b - 1);
        tc.SetID("T/C");
        tc.Name = "Top Of Climb" + std::string(23, ' ');
        tc.Type = kTypeProfile;
        tc.Freq = tc.CrsOut = tc.CrsIn = 0;
        tc.TT = prev.TT;
        tc.Var = prev.Var;
        tc.MH = prev.MH;
        // A climb shorter than the legs before it puts the T/C on the leg before: no negative leg.
        tc.DxInt = std::max(0.0f, R(ClimbDx) - prev.DxAc);
        tc.DxAc = prev.DxAc + tc.DxInt;
        place(tc, prev, at(b + 1));
        // The leg cut in two keeps its accumulated distance and only its own part shrinks, so the
        // totals of the legs after it need no change.
        at(b + 1).DxInt = std::max(0.0f, at(b + 1).DxAc - tc.DxAc);
    }
    if (DescentDx > 0 && top >= 2) {
        legs.resize(legs.size() + 1);
        ++top;
        // `top` has already grown, so this is the last leg from before the insertion. The search
        // runs backwards from there.
        const int d = top - 1;
        float s = at(d).DxInt;
        int t = d;
        // With legs of 40, 60, 50 and 30 NM and a descent of 70, the sum is 30 at leg 4 and 80 at
        // leg 3, so t is 3. The cut leg keeps 70 - 30 = 40 NM and the T/D gets the other 10, at
        // 110 NM of 180: 70 before the end.
        while (s <= DescentDx && t != 1) {
            --t;
            s += at(t).DxInt;
        }
        for (int j = top; j >= t; --j) at(j + 1) = at(j);
        const float D = at(t + 1).DxInt;
        // Starts as a copy of the leg before and is put into slot t only when complete, so the
        // fields not set here follow that leg.
        FlightplanLeg td = at(t - 1);
        td.SetID("T/D");
        td.Name = "Top Of Descent" + std::string(21, ' ');
        td.Type = kTypeProfile;
        td.Freq = td.CrsOut = td.CrsIn = 0;
        td.TT = at(t - 1).TT;
        float next = R(DescentDx) - (at(top).DxAc - at(t + 1).DxAc);
        // Keeps the split inside the leg. A descent longer than the whole route gives the cut leg
        // all of its length and the T/D a length of 0, at the start of leg 1.
        next = std::clamp(next, 0.0f, D);
        at(t + 1).DxInt = next;
        td.DxInt = D - next;
        td.DxAc = at(t - 1).DxAc + td.DxInt;
        place(td, at(t - 1), at(t + 1));
        td.Color = at(t - 1).Color;
        at(t) = td;
    }
    // Times and speeds.
    float v = ClimbTas;
    // The mean of the two cruise speeds. The sum is rounded, not the half, so 441 and 450 give
    // 445.5.
    const float c = R(static_cast<double>(InitialCruiseTas) + FinalCruiseTas) / 2.0f;
    int tcIdx = 0, tdIdx = 0;
    // Distance over speed in hours, turned into minutes: 90 NM at 360 kt is 0.25 h, so 15. A speed
    // of 0 throws, even for a leg of no length, rather than letting an infinite time into the
    // totals.
    auto minutes = [&](float dx) {
        if (v == 0) throw vb::Error(vb::err::DivisionByZero, "Plan list: a mean speed of 0");
        const float h = dx / v;
        const float whole = std::floor(h);
        return R(whole * 60.0f + (h - whole) * 60.0f);
    };
    // `v` carries the speed from row to row: climb speed up to and including the T/C, the cruise
    // mean up to and including the T/D, descent speed after that. Without a T/C row the legs
    // before the T/D are timed with the climb speed passed in. The rows must be taken in rising
    // order, since each accumulated time builds on the row before.
    for (int i = 1; i <= top; ++i) {
        FlightplanLeg& g = at(i);
        const std::string id = g.TrimmedID();
        // No time or speed is worked out for this row; whatever time it already holds still goes
        // into the running total.
        if (id == "S/C") {
        } else if (id == "T/C") {
            // The leg ends where the climb ends: it is flown at the climb speed.
            g.Time = minutes(g.DxInt);
            g.GS = g.TAS = R(v);
            v = c;
            if (!tcIdx) tcIdx = i;
        } else if (id == "T/D" || id == "E/D") {
            g.Time = minutes(g.DxInt);
            g.GS = g.TAS = R(v);
            v = DescentTas;
            if (id == "T/D" && !tdIdx) tdIdx = i;
        } else {
            g.Time = minutes(g.DxInt);
            g.GS = g.TAS = R(v);
        }
        g.TmAc = at(i - 1).TmAc + g.Time;
    }
    // Altitudes.
    clsTrip& trip = planning::Trip();
    const float curAlt = planning::Panel().CurrentAlt;
    // The level the climb and the descent distances were worked out for (the CRZ ALT the CDU
    // shows). The level the weight allows at the end of the cruise only sets the final cruise
    // speed: no step up to it is planned, so no row may read it.
    const int32_t A = trip.Acft().CruiseFL() * 100;
    if (tcIdx && tdIdx)
        for (int k = tcIdx; k <= tdIdx; ++k) at(k).Alt = A;
    if (!tcIdx && tdIdx)
        for (int k = 1; k <= tdIdx; ++k) at(k).Alt = A;
    // Rows before the T/C lie on a straight line from the present altitude to the cruise altitude.
    // From 1000 ft to 31000 ft with the T/C at 60 NM, a leg at 20 NM gets 1000 + 30000 x 20 / 60 =
    // 11000 ft. With no distance to climb over, the cruise altitude is used and the division
    // avoided.
    if (tcIdx) {
        const float span = at(tcIdx).DxAc - at(0).DxAc;
        for (int k = 1; k < tcIdx; ++k)
            at(k).Alt = span == 0 ? A : vb::CLng(curAlt + R((A - curAlt) * at(k).DxAc / span));
    }
    // The first and last rows are runways and take their elevation, whatever the loops above gave
    // them.
    at(0).Alt = trip.dep().RwElev;
    at(top).Alt = trip.Des().RwElev;
    // Where the descent line begins. Without a T/D row the descent is already under way, so it
    // starts from the altitude and distance of leg 1 kept by the previous calculation.
    const int32_t S = tdIdx ? A : PrevLeg1Alt;
    const int32_t H = S - trip.Des().RwElev;
    // Stays 0 when there is no E/D row, and then the loop below does not run at all.
    int e = 0;
    for (int i = 1; i <= top; ++i)
        if (at(i).TrimmedID() == "E/D") {
            e = i;
            break;
        }
    const float startDx = tdIdx ? at(tdIdx).DxAc : PrevLeg1DxAc;
    // A straight line down to the destination's elevation. From 31000 ft at 100 NM to 1000 ft at
    // 200 NM, a leg at 150 NM gets 31000 - 0.5 x 30000 = 16000 ft. A row reached no later than the
    // T/D, or a descent with no distance left, takes the altitude of the row before.
    for (int k = (tdIdx ? tdIdx + 1 : 1); k < e; ++k) {
        const float span = at(top).DxAc - startDx;
        if (tdIdx && !(at(k).TmAc - at(tdIdx).TmAc > 0)) {
            at(k).Alt = at(k - 1).Alt;
        } else if (span == 0) {
            at(k).Alt = at(k - 1).Alt;
        } else {
            at(k).Alt = vb::CLng(S - R((1 - (at(top).DxAc - at(k).DxAc) / span) * H));
        }
    }
    // Kept for the next calculation that has no T/D row, which begins its descent line here. They
    // are replaced only now, after this run has used the old values.
    PrevLeg1Alt = at(1).Alt;
    PrevLeg1DxAc = at(1).DxAc;

    // The list: cleared at each calculation, so it holds this plan alone.
    PlanList.Clear();
    PlanList.AddItem(planning::kPlanHeader);
    auto num = [](float x) { return vb::CStr(x); };
    // Runs one row past the destination when the legs hold one.
    for (int i = 0; i <= top + 1 && i < static_cast<int>(legs.size()); ++i) {
        const FlightplanLeg& g = at(i);
        // Columns of fixed width. The name is cut to 16 characters before padding because Pad does
        // not shorten, and the frequency always has its decimals: 113.9 becomes "113.90 ", seven
        // characters.
        std::string line = Pad(g.TrimmedID(), 10) + Pad(vb::Left(vb::Trim(g.Name), 16), 16) +
                           Pad(vb::Format(static_cast<double>(g.Freq), "000.00") + " ", 7) +
                           Pad(vb::CStr(static_cast<double>(g.Alt)), 6) + Pad(num(g.TT), 4) +
                           Pad(num(g.WCA), 4) + Pad(num(g.Var), 4) + Pad(num(g.MH), 4) +
                           Pad(num(g.DxInt), 6) + Pad(num(g.DxAc), 6) + Pad(num(g.Time), 5) +
                           Pad(num(g.TmAc), 5) + Pad(num(g.GS), 5) + Pad(num(g.TAS), 5) +
                           Pad(num(modClient::RoundToDecimals(g.Lat, 4)), 10) +
                           Pad(num(modClient::RoundToDecimals(g.Lon, 4)), 10);
        PlanList.AddItem(line);
    }
    // Said before the text is saved, since SaveFP can throw and the pilot would then not learn of
    // the entries left out.
    SayLeftOut();
    // VORs and NDBs are numbered separately from 1 in route order, the last row left out. The
    // comparison is exact, so the type must be padded with blanks to seven characters; legs of
    // other types keep the number they had.
    int16_t vor = 0, ndb = 0;
    for (int i = 0; i < top; ++i) {
        FlightplanLeg& g = at(i);
        if (g.Type == "VOR    ")
            g.NavaidSeq = ++vor;
        else if (g.Type == "NDB    ")
            g.NavaidSeq = ++ndb;
    }
    const std::string title = "From:   " + at(0).ID + " " + vb::Left(at(0).Name, 16) +
                              "   to:    " + at(top).ID + " " + vb::Left(at(top).Name, 16);
    SaveFP(title);
}

// Entries of the trip that the route does not hold are said, with why, in the log and the status
// bar: not in the plan text, which other PCs read as the title and the plan list. A route
// calculated again with the same entries left out says nothing new.
void Planner::SayLeftOut() {
    std::vector<std::string> lines;
    for (const std::string& why : Navigate::LeftOutEntries()) lines.push_back("Left out: " + why);
    if (lines == leftOutSaid_) return;
    // Remembered even when the list is empty, so an entry that is left out again after a complete
    // route is reported anew.
    leftOutSaid_ = lines;
    planning::SayEach(lines);
}

// Copies the title and the list rows into lastText_ and writes them out. The text goes to a
// temporary file which is then renamed over plan.txt, so another PC reading the plan does not find
// it half written. Throws when either step fails.
void Planner::SaveFP(const std::string& title) {
    lastText_.clear();
    lastText_.push_back(title);
    for (int16_t i = 0; i < PlanList.ListCount(); ++i) {
        lastText_.push_back(PlanList.List(i));
        // Selecting each row in turn leaves the last one selected.
        PlanList.SetListIndex(i);
    }
    const std::string path = planning::Panel().Share() + "\\plan\\" + "plan.txt";
    const std::string native = win32::Path::Native(path);
    const std::string tmp = native + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lastText_) out << l << "\r\n";
        // Closed before the stream is tested, because buffered text may only fail to be written at
        // this moment.
        out.close();
        if (!out) {
            // The incomplete temporary file is removed, and an error in doing so is ignored in
            // favour of the one thrown next.
            std::error_code ec;
            fs::remove(tmp, ec);
            throw vb::Error(vb::err::PathFileAccessError, "Cannot write " + path);
        }
    }
    std::error_code ec;
    fs::rename(tmp, native, ec);
    if (ec)
        throw vb::Error(vb::err::PathFileAccessError, "Cannot write " + path + ": " + ec.message());
}

namespace planning {

// Every line goes to the log, but the status bar has room for one message: three lines show as the
// first followed by "(and 2 more: see the log)". The text shown is returned, empty when there was
// nothing to say, and in that case the status bar is left alone.
std::string SayEach(const std::vector<std::string>& lines) {
    if (lines.empty()) return {};
    for (const std::string& l : lines) Log(l);
    const std::string shown =
        lines.size() == 1
            ? lines[0]
            : lines[0] + " (and " + std::to_string(lines.size() - 1) + " more: see the log)";
    StatusText(2, shown);
    return shown;
}

Planner& ThePlanner() {
    return forms::Forms::Get<Planner>();
}

void ListStatusFiles() {
    std::vector<std::string> names;
    for (std::string& n : Listing(Panel().Share(), "ND_", "")) {
        // A flag that another panel is writing this moment is still under its temporary name.
        if (win32::Cp1252::ToLower(n).find(".tmp") == std::string::npos)
            names.push_back(std::move(n));
    }
    // With no flag found the list gets one empty name, so StatusFiles always has a first element.
    if (names.empty()) names.emplace_back();
    Fms().StatusFiles = std::move(names);
}

// Asks for a new map and, on the master, does two separate things: takes over the active waypoint
// from the ACTIVE file when flying with a peer link, and refreshes the N1 values while no plan is
// executed. The executed state is read again for the second part, after the callbacks of the first
// have run.
void ReCalcFlightplanAndperfdata() {
    PanelServices& panel = Panel();
    FmsServices& fms = Fms();
    panel.UpdateMap = true;
    if (panel.IsMaster) {
        if (panel.CurrentGAlt > 200 && panel.PeerLinkConnected) {
            std::string text;
            std::ifstream in(win32::Path::Native(win32::App::Path() + "\\FMS\\ACTIVE"),
                             std::ios::binary);
            if (in) {
                std::string line;
                std::getline(in, line);
                // The file is opened in binary, so getline leaves the carriage return of a Windows
                // line end in place; it would otherwise become part of the identifier.
                while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
                    line.pop_back();
                size_t b = line.find_first_not_of(' ');
                line = b == std::string::npos ? "" : line.substr(b);
                // The first field of the line is the identifier, quoted or not: both "ANC",12 and
                // ANC ,12 give ANC. Without a closing quote or a comma the rest of the line is
                // taken.
                if (!line.empty() && line[0] == '"') {
                    size_t q = line.find('"', 1);
                    text = line.substr(1, q == std::string::npos ? std::string::npos : q - 1);
                } else {
                    text = vb::Trim(line.substr(0, line.find(',')));
                }
            }
            if (!text.empty()) {
                // The waypoint is taken over at once, but the route is moved on only when it is
                // executed and the aircraft has airspeed.
                panel.ActiveWaypoint = text;
                if (fms.IsExecuted && panel.CurrentIAS > 0) {
                    if (fms.ReshuffleWpts) fms.ReshuffleWpts(text);
                    if (fms.SetCduPageForFlightPhase) fms.SetCduPageForFlightPhase();
                }
            }
        }
        if (!fms.IsExecuted) {
            clsAcft& acft = Trip().Acft();
            acft.TakeoffN1 = clsAcft::ReadABC(acft.name, "tn1", 0, panel.CurrentOAT);
            acft.ClimbN1 = clsAcft::ReadABC(acft.name, "cn1", vb::CLng(panel.CurrentAlt / 100.0),
                                            panel.CurrentTAT);
            if (panel.NavModeFMS && TempDatabase()) {
                const float f = fms.DerateClimbPercentage();
                // The altitude up to which the full climb derate holds; from there it fades out to
                // nothing at 15000 ft. These are exact float comparisons, so they match only when
                // the factor is the very same float; another factor fades from 0 ft.
                const float B = f == 0.97f ? 10000.0f : f == 0.94f ? 5000.0f : 0.0f;
                const float N = acft.ClimbN1, h = panel.CurrentAlt;
                float climb;
                if (f == 1.0f)
                    climb = N;
                else if (h < B)
                    climb = N * f;
                else if (h >= 15000)
                    climb = N;
                else
                    climb = (1 - (15000 - h) / (15000 - B) * (1 - f)) * N;
                dao::Transaction t(*TempDatabase());
                auto rs = TempDatabase()->OpenRecordset("PerfData", dao::RecordsetType::Dynaset);
                // Edit works on the current record, the first one after opening, and so relies on
                // the single row the planner writes. The aircraft itself keeps the N1 without
                // derate.
                rs->Edit();
                rs->SetField("ClimbN1", climb);
                rs->SetField("TakeoffN1", acft.TakeoffN1 * fms.DerateTakeoffPercentage());
                rs->Update();
                t.Commit();
            }
        }
    }
    // Outside the master's part, so it runs on other panels too, and after any change of waypoint
    // made above.
    if (panel.PeerLinkConnected && panel.SetPfdForFlightPhase) panel.SetPfdForFlightPhase();
}

// Moves the route on by one waypoint once the active one, leg 1, has been passed, and returns true
// only when it did so. It needs an executed route, an airborne aircraft and the reshuffle
// callback; otherwise nothing is touched.
bool SequencePassedWaypoint(double lat, double lon, double gsKt, double ias, bool onGround) {
    FmsServices& fms = Fms();
    // Written as a negated comparison so that an airspeed that is not a number is turned away as
    // well.
    if (onGround || !(ias > 0) || !fms.IsExecuted || !fms.ReshuffleWpts) return false;
    const std::vector<FlightplanLeg>& legs = FlightplanLegs();
    if (legs.size() < 3) return false;
    const FlightplanLeg& next = legs[2];
    // A copy of the identifier, so the calls below do not depend on the leg's row while the route
    // is being rearranged.
    const std::string ident = next.TrimmedID();
    // Profile points and runways are not made the active waypoint here, and a blank identifier on
    // either leg means there is nothing to move on from or to.
    if (ident.empty() || legs[1].TrimmedID().empty() || next.Type == kTypeProfile ||
        next.Type == kTypeRunway)
        return false;
    if (!Navigate::PassedWaypoint(lat, lon, gsKt, legs[0], legs[1], next)) return false;
    PanelServices& panel = Panel();
    // The new waypoint is set before the callbacks run, so that they find it already in place, as
    // in ReCalcFlightplanAndperfdata.
    panel.ActiveWaypoint = ident;
    panel.UpdateMap = true;
    fms.ReshuffleWpts(ident);
    if (fms.SetCduPageForFlightPhase) fms.SetCduPageForFlightPhase();
    return true;
}

}  // namespace planning
