/*
 * Runs the FMS's CDU without its panel. A Session builds the program-wide FMS, planning and
 * configuration state around an FMS folder, ParseKeys turns a text list into keys, and Press feeds
 * them to the CDU pages, which draw on the session's screen. Errors and status texts gather as
 * messages. PublishedStateBroken then holds that screen and the live route against the EXEC and
 * PERF files and returns the first contradiction. Because the state is global, a second session
 * would reset the first.
 */
#include "tools/cdu/CduSession.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "fms/CduPages.h"
#include "fms/CduTexts.h"
#include "fms/ExchangeFiles.h"
#include "fms/FmsHost.h"
#include "fms/FmsRoute.h"
#include "fms/clsFMS.h"
#include "performance/PerfTables.h"
#include "performance/clsAcft.h"
#include "performance/clsCfg.h"
#include "planning/NavDatabase.h"
#include "planning/Navigate.h"
#include "planning/Planner.h"
#include "planning/PlanningHost.h"
#include "planning/clsApt.h"
#include "planning/clsTrip.h"
#include "planning/modPlanning.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win32/Cp1252.h"
#include "platform/win32/Path.h"
#include "shell/ShellGlobals.h"
#include "shell/modClient.h"
#include "shell/modMain.h"

namespace fs = std::filesystem;

namespace cdutool {

namespace {

struct Named {
    const char* name;
    int16_t code;
};
// Names must be upper case with underscores, because ParseKeys brings a token to that form before
// comparing: "dep arr" becomes DEP_ARR and gives 121. A spelling without the separator needs an
// entry of its own.
constexpr Named kFunctionKeys[] = {
    {"INIT_REF", 114},  {"INITREF", 114}, {"RTE", 115},       {"CLB", 116},     {"CRZ", 117},
    {"DES", 118},       {"MENU", 119},    {"LEGS", 120},      {"DEP_ARR", 121}, {"DEPARR", 121},
    {"HOLD", 122},      {"PROG", 123},    {"N1_LIMIT", 124},  {"N1LIMIT", 124}, {"FIX", 125},
    {"PREV_PAGE", 126}, {"PREV", 126},    {"NEXT_PAGE", 127}, {"NEXT", 127},    {"EXEC", 128},
    {"CLR", 129},       {"DEL", 130},     {"RELOAD", 140}};

// Lower case is left out because ParseKeys raises tokens to upper case first. A blank is left out
// too: it is typed by the tokens SP or SPACE.
bool Typeable(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '/' || c == '+' ||
           c == '-';
}

std::string Upper(std::string s) {
    // toupper is undefined for negative values, which a plain char above 127 can have, hence the
    // cast.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Trimmed(const std::string& s) {
    // Only blanks are cut. A tab or line break stays in the token, and ParseKeys then refuses it
    // as a character no key types.
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

// Brings the global state back to its start, both before a session is built and while one is torn
// down. It leaves the shell services, the share override and the program path alone; the Session
// destructor handles those.
void ResetFmsAndPlanning() {
    fms::ReleaseFMS();
    for (auto* db : {&planning::NavDatabase(), &planning::TempDatabase()}) {
        // A database may never have been made or may be closed already; both cases are passed
        // over, so the reset can be repeated.
        if (*db && (*db)->IsOpen()) (*db)->Close();
        db->reset();
    }
    planning::ResetHost();
    planning::ResetTrip();
    planning::ResetLegs();
    Navigate::ResetState();
    ResetCfg();
    // Assigning a fresh object also drops the callbacks that a session put into the host.
    fms::Host() = fms::FmsHostServices{};
}

std::optional<std::vector<Key>> ParseKeys(const std::string& list, std::string& error) {
    std::vector<Key> keys;
    size_t start = 0;
    // start may equal the size, as after a closing comma; substr then gives an empty token, which
    // is skipped. The last token moves start to size + 1, which ends the loop.
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string token = Upper(Trimmed(
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        start = comma == std::string::npos ? list.size() + 1 : comma + 1;
        // Doubled commas and an empty list are no error; the latter gives an empty vector,
        // distinct from the nullopt of a bad token.
        if (token.empty()) continue;
        std::string underscored = token;
        for (char& c : underscored)
            if (c == ' ') c = '_';
        bool named = false;
        for (const Named& f : kFunctionKeys)
            if (underscored == f.name) {
                keys.push_back({Key::Kind::Function, f.code, token});
                named = true;
                break;
            }
        if (named) continue;
        // The length is tested first, so that the indexes 3 and 4 exist. Something like LSK7L does
        // not match and goes on to be typed as five characters.
        if (token.size() == 5 && token.compare(0, 3, "LSK") == 0 && token[3] >= '1' &&
            token[3] <= '6' && (token[4] == 'L' || token[4] == 'R')) {
            keys.push_back({token[4] == 'L' ? Key::Kind::LineLeft : Key::Kind::LineRight,
                            static_cast<int16_t>(token[3] - '0'), token});
            continue;
        }
        if (token == "SP" || token == "SPACE") {
            keys.push_back({Key::Kind::Character, 32, token});
            continue;
        }
        for (char c : token) {
            if (!Typeable(c)) {
                // The whole list is given up here, including keys already parsed, so the caller
                // never gets part of a sequence.
                error = "no CDU key types '" + std::string(1, c) + "' (in " + token + ")";
                return std::nullopt;
            }
            keys.push_back({Key::Kind::Character, static_cast<int16_t>(c), std::string(1, c)});
        }
    }
    return keys;
}

// Copy works on a temporary copy of the FMS folder that the destructor deletes; the other modes
// work in the program's own folder. PanelOfMaster also takes its share from the shell's settings
// and does not act as master. The order counts: folder, reset, program path, temporary database,
// share, callbacks, and only then the FMS itself.
Session::Session(const std::string& programFolder, Where where) : inPlace_(where != Where::Copy) {
    const fs::path source = fs::path(programFolder) / "FMS";
    std::error_code ec;
    // The overload with an error code answers false for a missing path instead of throwing, so the
    // message below is the one the caller sees.
    if (!fs::is_directory(source, ec))
        throw std::runtime_error(programFolder + " holds no FMS folder");
    if (inPlace_) {
        folder_ = programFolder;
    } else {
        std::string pattern = (fs::temp_directory_path() / "skyrend-cdu-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        folder_ = pattern;
        fs::copy(source, fs::path(folder_) / "FMS", fs::copy_options::recursive, ec);
        if (ec) throw std::runtime_error("cannot copy " + source.string() + ": " + ec.message());
    }

    const bool panelOf = where == Where::PanelOfMaster;
    // Read before SetPath below replaces it; the destructor hands it back.
    if (panelOf) appPath_ = win32::App::Path();
    ResetFmsAndPlanning();
    win32::App::SetPath(folder_);
    // A fresh temporary database from its template: in place as the program's start makes it.
    if (panelOf) {
        // The master's data are the master's.
    } else if (inPlace_) {
        modClient::ResetTempDatabase();
        modMain::HoldOwnRunningMark();
    } else {
        const fs::path db = fs::path(folder_) / "FMS" / "db";
        fs::copy_file(db / "empty.mdb", db / "temp.mdb", fs::copy_options::overwrite_existing, ec);
    }
    // Must follow SetPath, since the share of a copy is built from App::Path().
    const std::string share = panelOf    ? shell::G().Fmc.FMCShare
                              : inPlace_ ? shell::OwnFmsShare()
                                         : win32::App::Path() + "\\FMS\\";
    // Planning and performance each keep their own idea of the share; both get the same value
    // here, so that they read the same folder.
    planning::Panel().FMCShare = share;
    planning::Panel().HasMaster = true;
    planning::Panel().IsMaster = !panelOf;
    performance::SetShareFolderOverride(share);
    // The callback holds this session's address, so the destructor has to replace the shell
    // services before the object is gone.
    planning::Shell().SetStatusText = [this](int16_t, const std::string& text) {
        if (!text.empty()) messages_.push_back(text);
    };
    planning::Shell().WriteLog = [](const std::string&) {};
    // On the ground, in the standard atmosphere, at noon. The headless CDU has no panel: its
    // frame is these values, and a key the FMS hands on to the panel goes nowhere.
    fms::Host().Values.CurrentOAT = 15;
    fms::Host().Values.GMT = 12.0f;
    // Values is read at each call, so a change made to it later appears in the next frame.
    fms::Host().Frame = [] { return fms::Host().Values; };
    fms::Host().KeyCommand = [](int16_t) {};
    // Its date is the computer's, and a command it queues stays in Host().PendingCommand.
    fms::Host().Today = fms::ComputerDate;
    fms::Host().SetPendingCommand = [](const std::string&) {};

    int16_t counter = 0;
    planning::ThePlanner().ConfigFms(counter);
    clsFMS& fms = fms::FMS();
    // The screen is attached before Initialise, so that anything drawn during start-up already
    // lands on it.
    fms.Pages().SetCduDisplay(&screen_);
    fms.Initialise(true);
}

// Takes the session apart in stages: the display is detached while the FMS still exists, then
// state, forms and callbacks go, and the path is put back. The second reset clears whatever those
// steps may have created or read again.
Session::~Session() {
    if (fms::FMSExists()) fms::FMS().Pages().SetCduDisplay(nullptr);
    ResetFmsAndPlanning();
    forms::Forms::UnloadAll();
    forms::Forms::ReleaseUnloaded();
    planning::Shell() = planning::ShellServices{};
    performance::SetShareFolderOverride(std::nullopt);
    win32::App::SetPath(appPath_);
    ResetFmsAndPlanning();
    std::error_code ec;
    // Last, after the databases inside have been closed. The test on inPlace_ is essential: in the
    // other modes folder_ is the program's own folder.
    if (!inPlace_) fs::remove_all(folder_, ec);
}

// An exception from a page becomes a message that starts with the key's name, and the session
// carries on with the next key. Function keys and characters are dropped without a message when no
// named page is active; line select keys are passed on regardless.
void Session::Press(const Key& key) {
    fms::CduPages& cdu = fms::FMS().Pages();
    try {
        switch (key.kind) {
            case Key::Kind::Function:
                // As on the panel: the CDU takes keys while a page is shown.
                if (cdu.Active() && !cdu.Active()->name().empty())
                    cdu.TypeSpecificCduCommands(key.code);
                break;
            case Key::Kind::LineLeft:
                cdu.Cdu_Lsk(key.code);
                break;
            case Key::Kind::LineRight:
                cdu.Cdu_Rsk(key.code);
                break;
            case Key::Kind::Character:
                if (cdu.Active() && !cdu.Active()->name().empty()) cdu.TypeScratchpad(key.code);
                break;
        }
    } catch (const vb::Error& e) {
        // vb::Error is caught ahead of std::exception so that its Description() supplies the text.
        messages_.push_back(key.name + ": " + e.Description());
    } catch (const std::exception& e) {
        messages_.push_back(key.name + ": " + e.what());
    }
}

void Session::Press(const std::string& keys) {
    std::string error;
    const auto parsed = ParseKeys(keys, error);
    // The list is parsed in full before the first press, so a bad token throws with no key
    // pressed.
    if (!parsed) throw std::invalid_argument(error);
    for (const Key& k : *parsed) Press(k);
}

std::vector<std::string> Session::Screen() const {
    return screen_.Rows();
}

// For display. A converted character can take several bytes, so code that counts columns, as
// PublishedStateBroken does, must use Screen().
std::vector<std::string> Session::ScreenUtf8() const {
    std::vector<std::string> rows = screen_.Rows();
    for (std::string& r : rows) r = win32::Cp1252::ToUtf8(r);
    return rows;
}

namespace {

std::string Shown(const std::string& text) {
    // Two entry boxes in a row mark a line still to be filled in, and such a line is reduced to
    // "#####". RouteMismatch looks for exactly that text, so the two must change together.
    if (text.find(std::string(2, fms::kEntryBox)) != std::string::npos) return "#####";
    return vb::Trim(text);
}

}  // namespace

namespace {

// The texts of one side of the route lines 1..5 of every sub-page from `first` on.
std::vector<std::string> RouteLines(const fms::clsCDU& page, int16_t first, fms::LinePart side) {
    std::vector<std::string> route;
    // Lines are numbered through all sub-pages, six to each. With first = 2 the loop starts at 7
    // and, as multiples of 6 are skipped, reads 7 to 11, then 13 to 17, and so on.
    for (int16_t i = static_cast<int16_t>((first - 1) * 6 + 1); i <= page.PAGES() * 6; ++i) {
        if (i % 6 == 0) continue;
        const std::string text = Shown(page.Text(side, i));
        if (!text.empty() && text != fms::kInputPlaceholder) route.push_back(text);
    }
    return route;
}

}  // namespace

std::vector<std::string> RteRoute() {
    // Starts at sub-page 2 and reads the right side, where each line names the fix it leads to;
    // LEGS has its idents on the left from sub-page 1.
    return RouteLines(fms::FMS().Pages().Page("Rte"), 2, fms::LinePart::RSK);
}

std::vector<std::string> LegsRoute() {
    return RouteLines(fms::FMS().Pages().Page("Legs"), 1, fms::LinePart::LSK);
}

// Reduces LEGS to what RTE can show and compares the rest. RTE "OLM BTG RW28R" agrees with LEGS
// "OLM ALDER BTG RW28R PDX": ALDER is not on RTE and is dropped, and reading stops after RW28R.
// The message gives both lists unreduced.
std::optional<std::string> RouteMismatch(const std::vector<std::string>& rte,
                                         const std::vector<std::string>& legs) {
    auto text = [](const std::vector<std::string>& list) {
        std::string s;
        for (const std::string& t : list) s += (s.empty() ? "" : " ") + t;
        return s;
    };
    // LEGS's lines, up to the destination RTE ends at, less the fixes RTE does not list.
    std::vector<std::string> kept;
    // Only a last line that begins with RW counts as the destination; otherwise the string is
    // empty and LEGS is read to its end.
    const std::string destination =
        !rte.empty() && rte.back().rfind("RW", 0) == 0 ? rte.back() : "";
    for (const std::string& ident : legs) {
        const bool listed =
            ident == "#####" || std::find(rte.begin(), rte.end(), ident) != rte.end();
        if (listed) kept.push_back(ident);
        // The test comes after the push, so the destination itself is kept.
        if (!destination.empty() && ident == destination) break;
    }
    // Without the destination on RTE (the route not activated), LEGS may go on to it.
    if (destination.empty())
        while (kept.size() > rte.size() && kept.back() != "#####") kept.pop_back();
    // Order, repeats and "#####" lines all count in this comparison.
    if (kept == rte) return std::nullopt;
    return "RTE lists " + text(rte) + ", LEGS " + text(legs);
}

}  // namespace cdutool

namespace cdutool {

namespace {

// The words of a screen row: a line's left text first, its right text last.
std::vector<std::string> Words(const std::string& row) {
    std::vector<std::string> words;
    std::string word;
    // The added blank closes the last word, which would otherwise be lost.
    for (char c : row + " ") {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

std::string FirstWord(const std::string& row) {
    const std::vector<std::string> w = Words(row);
    return w.empty() ? std::string() : w.front();
}

std::string LastWord(const std::string& row) {
    const std::vector<std::string> w = Words(row);
    return w.empty() ? std::string() : w.back();
}

// V1 <= VR <= V2 where all three are known.
bool InOrder(int32_t v1, int32_t vr, int32_t v2) {
    // Zero or less means unknown, and one unknown speed switches the whole check off: 140, 0, 130
    // passes. Equal speeds are in order, so 137, 137, 145 passes too.
    return v1 <= 0 || vr <= 0 || v2 <= 0 || (v1 <= vr && vr <= v2);
}

// A TAKEOFF REF speed line's number ("137", "160KT"); 0 for a line that shows none.
int32_t SpeedShown(const std::string& line) {
    std::string digits = vb::Trim(line);
    // "160KT" is cut to "160". A line without a number ends as 0, which InOrder takes as unknown.
    if (digits.size() > 2 && digits.substr(digits.size() - 2) == "KT")
        digits.resize(digits.size() - 2);
    return vb::IsNumeric(digits) ? static_cast<int32_t>(vb::CDbl(digits)) : 0;
}

std::string Joined(const std::vector<std::string>& list) {
    std::string s;
    for (const std::string& t : list) s += (s.empty() ? "" : " ") + t;
    return s;
}

// The VIA an ACT RTE shows for a waypoint that differs from the one EXEC reaches it by: the
// first route line whose TO names a leg of EXEC's (the destination runway aside) and whose VIA
// is not that leg's, as "VIA TO"; none when every line agrees.
std::optional<std::string> ViaMismatch(const std::vector<FlightplanLeg>& exec) {
    const fms::clsCDU& rte = fms::FMS().Pages().Page("Rte");
    for (int16_t i = 7; i <= rte.PAGES() * 6; ++i) {
        if (i % 6 == 0) continue;
        const std::string via = Shown(rte.LSKAll(i)), to = Shown(rte.RSKAll(i));
        if (via.empty() || to.empty() || via == fms::kInputPlaceholder || to.rfind("RW", 0) == 0)
            continue;
        // Leg 0 is where the flight starts and has no VIA to compare. Only the first leg with the
        // ident is looked at. A fix missing from EXEC is passed over here, since RouteMismatch,
        // called earlier, covers the lists themselves.
        for (size_t k = 1; k < exec.size(); ++k) {
            if (vb::Trim(exec[k].ID) != to) continue;
            // EXEC leaves the VIA blank for a direct leg where the page writes DIRECT.
            const std::string flown =
                vb::Trim(exec[k].Via).empty() ? "DIRECT" : vb::Trim(exec[k].Via);
            if (flown != via) return via + " " + to + " where EXEC has " + flown + " " + to;
            break;
        }
    }
    return std::nullopt;
}

}  // namespace

// Puts EXEC's legs into the form the pages show: leg 0, the start, is left out, and a runway such
// as 28R becomes RW28R. Blank idents at the end are dropped, while those in between stay and keep
// the positions aligned.
std::vector<std::string> LegsIdentsOf(const std::vector<FlightplanLeg>& legs) {
    std::vector<std::string> ids;
    for (size_t i = 1; i < legs.size(); ++i) {
        const std::string id = vb::Trim(legs[i].ID);
        ids.push_back(id.size() > 1 && fms::FmsRoute::IsRunwayIdent(id) ? "RW" + id : id);
    }
    while (!ids.empty() && ids.back().empty()) ids.pop_back();
    return ids;
}

// Returns a sentence for the first contradiction found, or nullopt. Nothing is changed, so it can
// be called after each key. The FMS must be running, and the files are read anew each time.
std::optional<std::string> PublishedStateBroken(const Session& session) {
    const std::vector<std::string> rows = session.Screen();
    // The first 19 columns serve as the title; the MOD and ACT tests below depend on its opening
    // word.
    const std::string title = vb::Trim(rows[0].substr(0, 19));
    const fms::FmsRoute& route = fms::FMS().Route();
    const std::string share = session.Folder() + "/FMS/";
    const std::optional<std::vector<FlightplanLeg>> exec = fms::ReadExchangeFile(share + "EXEC");
    std::string perfBytes;
    // A missing or empty PERF leaves perfBytes empty and perf unset, and the checks that need PERF
    // are then skipped.
    if (std::FILE* f = std::fopen((share + "PERF").c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) perfBytes.append(buf, n);
        std::fclose(f);
    }
    const std::optional<fms::MasterFigures> perf =
        perfBytes.empty() ? std::nullopt : fms::ParseFiguresFile(perfBytes);

    // The speeds the FMS flies once TAKEOFF REF is complete, and those PERF then publishes.
    const clsAcft& a = planning::Trip().Acft();
    if (fms::FMS().Pages().IsTakeoffRefComplete() &&
        !InOrder(a.Velocity1(), a.VelocityR(), a.Velocity2()))
        return "the FMS holds V1 " + std::to_string(a.Velocity1()) + ", VR " +
               std::to_string(a.VelocityR()) + ", V2 " + std::to_string(a.Velocity2());
    if (perf && perf->TakeoffRefComplete && !InOrder(perf->V1, perf->VR, perf->V2))
        return "PERF holds V1 " + std::to_string(perf->V1) + ", VR " + std::to_string(perf->VR) +
               ", V2 " + std::to_string(perf->V2);
    if (exec) {
        // Leg 0 is checked even without an ident; later, a blank ident ends the list. The position
        // is tested before the RWY break, so the runway leg is itself checked but nothing after
        // it. Both coordinates must be zero, so a leg on the equator alone passes.
        for (size_t i = 0; i < exec->size(); ++i) {
            const FlightplanLeg& g = (*exec)[i];
            if (i > 0 && vb::Trim(g.ID).empty()) break;
            if (g.Lat == 0 && g.Lon == 0)
                return "EXEC's leg " + std::to_string(i) + " '" + vb::Trim(g.ID) +
                       "' lies at 0N 0E";
            if (i > 0 && vb::Trim(g.Type) == "RWY") break;
        }
    }

    // A page names only an airport something named, never the ident a trip starts with.
    for (const std::string& row : rows)
        if (row.find(clsApt::kUnnamedIcao) != std::string::npos)
            return title + " names the airport " + clsApt::kUnnamedIcao + " nobody named";

    const bool mod = title.rfind("MOD ", 0) == 0;
    const bool act = title.rfind("ACT ", 0) == 0;
    // Either a change waiting for EXEC or a discontinuity accounts for a MOD title.
    if (mod && !route.ExecPending && !route.HasDiscontinuity()) return title + " with EXEC dark";
    const bool routePage = title.find("RTE") != std::string::npos;
    if (act && routePage && route.RouteState() != "ACT")
        return title + " while the route is " + route.RouteState();
    // The ACT checks below dereference exec and rely on this return.
    if (act && !exec) return title + " with no EXEC written";
    // What is shown as executed is what EXEC published.
    const fms::clsCDU* page = fms::FMS().Pages().Active();
    // Without an active page the layout is empty, so none of the branches that use page is
    // entered.
    const std::string layout = page ? page->name() : std::string();
    if (act && layout == "Legs") {
        // The page may list fewer legs than EXEC but not other ones: "OLM BTG" agrees with "OLM
        // BTG RW28R". The size test comes first, because std::equal would otherwise read past the
        // end of published.
        const std::vector<std::string> shown = LegsRoute(), published = LegsIdentsOf(*exec);
        if (shown.size() > published.size() ||
            !std::equal(shown.begin(), shown.end(), published.begin()))
            return "ACT LEGS lists " + Joined(shown) + ", EXEC " + Joined(published);
    }
    if (act && layout == "Rte") {
        if (const auto mismatch = RouteMismatch(RteRoute(), LegsIdentsOf(*exec)))
            return "ACT RTE against EXEC: " + *mismatch;
        if (const auto via = ViaMismatch(*exec)) return "ACT RTE shows " + *via;
        const fms::clsCDU& rte = fms::FMS().Pages().Page("Rte");
        const std::string runway = vb::Trim(rte.LSKAll(3));
        const std::string flown = vb::Trim((*exec)[0].ID);
        if (!runway.empty() && runway != "---" && flown != "P/POS" &&
            fms::FmsRoute::IsRunwayIdent(flown) && runway != flown)
            return "ACT RTE shows RUNWAY " + runway + ", EXEC flies from " + flown;
    }
    // The figures pages, while nothing waits for EXEC, show the figures published.
    const bool settled = !mod && route.HasActiveRoute && route.RouteState() == "ACT" && perf &&
                         !fms::FMS().Pages().IsError();
    // settled includes perf, so perf can be dereferenced here and in the later checks that test
    // settled.
    if (settled && layout == "Perf" && perf->PerfInitComplete && page->PAGE() == 1) {
        const std::pair<std::string, std::string> lines[] = {
            {FirstWord(rows[2]), fms::WeightText(perf->TakeoffWeight)},
            {LastWord(rows[2]), fms::CruiseLevelText(perf->CruiseFL)},
            {FirstWord(rows[4]).substr(0, FirstWord(rows[4]).find('/')),
             fms::WeightText(perf->TripFuel)},
            {FirstWord(rows[8]), fms::WeightText(perf->FuelReserve)},
            {LastWord(rows[8]), std::to_string(perf->TransAltitude)}};
        for (const auto& [shown, published] : lines)
            if (shown != published)
                return title + " shows " + shown + " where PERF holds " + published;
    }
    // CLB, CRZ and DES show a cruise level waiting for EXEC, and say MOD exactly then.
    if ((layout == "Clb" || layout == "Crz" || layout == "Des") &&
        mod != route.CruiseLevelPending())
        return title + (mod ? " with no cruise level waiting" : " while a cruise level waits");
    // CLB and CRZ name the cruise level published.
    if (settled && (layout == "Clb" || layout == "Crz") && page->PAGE() == 1 &&
        FirstWord(rows[2]) != fms::CruiseLevelText(perf->CruiseFL))
        return title + " shows CRZ ALT " + FirstWord(rows[2]) + " where PERF holds " +
               fms::CruiseLevelText(perf->CruiseFL);
    if (layout == "Takeoff") {
        const fms::clsCDU& t = *page;
        // Read from the page alone, so it applies while a change is pending or PERF is absent. A
        // line showing no number counts as unknown.
        if (!InOrder(SpeedShown(t.RSK(1)), SpeedShown(t.RSK(2)), SpeedShown(t.RSK(3))))
            return "TAKEOFF REF shows V1 " + t.RSK(1) + ", VR " + t.RSK(2) + ", V2 " + t.RSK(3);
    }
    if (settled && layout == "Takeoff" && perf->TakeoffRefComplete &&
        rows[8].find("PRE-FLT COMPLETE") != std::string::npos) {
        // Speeds are compared as numbers, so "137" and "137KT" both match 137. A line without a
        // speed reads as 0 and fails unless PERF holds 0.
        const std::pair<std::string, int16_t> speeds[] = {{LastWord(rows[2]), perf->V1},
                                                          {LastWord(rows[4]), perf->VR},
                                                          {LastWord(rows[6]), perf->V2}};
        for (const auto& [shown, published] : speeds)
            if (SpeedShown(shown) != published)
                return "TAKEOFF REF shows " + shown + " where PERF holds " +
                       std::to_string(published);
    }
    // Checks whose conditions were not met have been skipped, so nullopt means no contradiction
    // among those that applied.
    return std::nullopt;
}

}  // namespace cdutool
