#include "planning/AiracImport.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <limits>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <utility>

#include "planning/NavDatabase.h"
#include "planning/Planner.h"
#include "planning/PlanningHost.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "shell/clsIniRw.h"

namespace fs = std::filesystem;

namespace planning {

namespace {

std::string_view Col(std::string_view line, size_t from, size_t len) {
    if (from - 1 >= line.size()) return {};
    return line.substr(from - 1, len);
}

// The text without the blanks and tabs around it, in place.
std::string_view Trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

std::string TrimBlanks(std::string_view s) {
    return std::string(Trimmed(s));
}

// A number of a fixed column, read with "." whatever the machine's locale.
bool Number(std::string_view field, double& out) {
    std::string_view t = Trimmed(field);
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(out);
}

// A number for a Single column: beyond the float range it would be stored as infinity.
bool FitsSingle(double d) {
    return std::abs(d) <= std::numeric_limits<float>::max();
}

bool Whole16(std::string_view field, int16_t& out) {
    double d;
    if (!Number(field, d) || d < -32768.5 || d > 32767.5) return false;
    out = vb::CInt(d);
    return true;
}

template <class T>
Parsed<T> Fail(std::string why) {
    return Parsed<T>{std::nullopt, std::move(why)};
}

bool Position(std::string_view latField, std::string_view lonField, float& lat, float& lon,
              std::string& why) {
    double a, b;
    if (!Number(latField, a)) {
        why = "latitude is no number";
        return false;
    }
    if (!Number(lonField, b)) {
        why = "longitude is no number";
        return false;
    }
    if (a < -90 || a > 90 || b < -180 || b > 180) {
        why = "position out of range";
        return false;
    }
    lat = static_cast<float>(a);
    lon = static_cast<float>(b);
    return true;
}

}  // namespace

Parsed<NavaidLine> ParseNavaidLine(std::string_view line) {
    NavaidLine n;
    n.Type = std::string(Col(line, 30, 4));
    if (n.Type == "-999") {
        n.Skip = true;
        return {n, {}};
    }
    if (line.size() < 60) return Fail<NavaidLine>("line shorter than 60 columns");
    n.Name = std::string(Col(line, 1, 24));
    n.Id = std::string(Col(line, 25, 4));
    if (n.Type == "ILSD") n.Type = "DME-ILS";
    if (n.Type == "VORD") n.Type = "VOR-DME";
    std::string why;
    if (!Position(Col(line, 34, 10), Col(line, 44, 11), n.Lat, n.Lon, why))
        return Fail<NavaidLine>(why);
    double f;
    if (!Number(Col(line, 55, 6), f)) return Fail<NavaidLine>("frequency is no number");
    if (!FitsSingle(f)) return Fail<NavaidLine>("frequency is too large for its column");
    n.Freq = static_cast<float>(f);
    std::string_view rc = Col(line, 61, 1);
    n.RangeClass = rc.empty() ? ' ' : rc[0];
    return {n, {}};
}

Parsed<AirportLine> ParseAirportLine(std::string_view line) {
    AirportLine a;
    if (line.size() < 15) return Fail<AirportLine>("line shorter than 15 columns");
    a.Id = std::string(Col(line, 1, 4));
    std::string why;
    if (!Position(Col(line, 5, 10), Col(line, 15, 10), a.Lat, a.Lon, why))
        return Fail<AirportLine>(why);
    return {a, {}};
}

Parsed<RunwayLine> ParseRunwayLine(std::string_view line) {
    RunwayLine r;
    if (line.size() < 60) return Fail<RunwayLine>("line shorter than 60 columns");
    r.Name = std::string(Col(line, 1, 24));
    r.Id = std::string(Col(line, 25, 4));
    r.Rwy = std::string(Col(line, 29, 3));
    if (!Whole16(Col(line, 32, 5), r.Len)) return Fail<RunwayLine>("length is no 16-bit number");
    if (!Whole16(Col(line, 37, 3), r.Hdg)) return Fail<RunwayLine>("heading is no number");
    std::string why;
    if (!Position(Col(line, 40, 10), Col(line, 50, 11), r.Lat, r.Lon, why))
        return Fail<RunwayLine>(why);
    double f = 0;
    if (!Trimmed(Col(line, 61, 6)).empty() && !Number(Col(line, 61, 6), f))
        return Fail<RunwayLine>("ILS frequency is no number");
    if (!FitsSingle(f)) return Fail<RunwayLine>("ILS frequency is too large for its column");
    r.Freq = static_cast<float>(f);
    if (!Trimmed(Col(line, 67, 3)).empty() && !Whole16(Col(line, 67, 3), r.IlsHdg))
        return Fail<RunwayLine>("ILS course is no number");
    if (!Trimmed(Col(line, 70, 5)).empty() && !Whole16(Col(line, 70, 5), r.Elev))
        return Fail<RunwayLine>("elevation is no 16-bit number");
    return {r, {}};
}

Parsed<FixLine> ParseFixLine(std::string_view line) {
    FixLine x;
    if (line.size() < 40) return Fail<FixLine>("line shorter than 40 columns");
    x.Name = TrimBlanks(Col(line, 1, 24));
    x.Id = std::string(Col(line, 25, 5));
    std::string why;
    if (!Position(Col(line, 30, 10), Col(line, 40, 11), x.Lat, x.Lon, why))
        return Fail<FixLine>(why);
    return {x, {}};
}

std::vector<std::string> SplitFields(std::string_view text, size_t pieces) {
    std::vector<std::string> out;
    out.reserve(pieces);
    std::string_view rest = Trimmed(text);
    while (out.size() + 1 < pieces) {
        size_t p = rest.find(' ');
        if (p == std::string_view::npos) break;
        out.emplace_back(rest.substr(0, p));
        rest = Trimmed(rest.substr(p + 1));
    }
    out.emplace_back(rest);
    return out;
}

Parsed<RouteLine> ParseRouteLine(std::string_view line) {
    std::vector<std::string> f = SplitFields(line, 5);
    if (f.size() < 5) return Fail<RouteLine>("fewer than five fields");
    if (f[4].find(' ') != std::string::npos) return Fail<RouteLine>("more than five fields");
    RouteLine r{std::move(f[0]), std::move(f[1]), std::move(f[2]), 0, 0};
    std::string why;
    if (!Position(f[3], f[4], r.Lat, r.Lon, why)) return Fail<RouteLine>(why);
    return {r, {}};
}

Parsed<WorldLine> ParseWorldLine(std::string_view line) {
    std::string text(line);
    for (char& c : text)
        if (c == '\t') c = ' ';
    std::vector<std::string> f = SplitFields(text, 6);
    if (f.size() < 6) return Fail<WorldLine>("fewer than six fields");
    if (f[5].find(' ') != std::string::npos) return Fail<WorldLine>("more than six fields");
    WorldLine w;
    w.Id = f[0];
    std::string why;
    if (!Position(f[1], f[2], w.Lat, w.Lon, why)) return Fail<WorldLine>(why);
    double var, elev, range;
    if (!Number(f[3], var)) return Fail<WorldLine>("variation is no number");
    if (!FitsSingle(var)) return Fail<WorldLine>("variation is too large for its column");
    if (!Number(f[4], elev) || std::abs(elev) > 1e9)
        return Fail<WorldLine>("elevation is no number");
    if (!Number(f[5], range) || std::abs(range) > 1e9) return Fail<WorldLine>("range is no number");
    w.Var = static_cast<float>(var);
    w.Elev = vb::CLng(elev);
    w.Range = vb::CLng(range);
    return {w, {}};
}

std::vector<SourceLine> SourceLines(std::string_view bytes, bool headerLine) {
    std::vector<SourceLine> lines;
    size_t start = 0;
    int32_t number = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        ++number;
        std::string_view text = bytes.substr(start, end - start);
        if ((number > 1 || !headerLine) && !text.empty() && text[0] != ';' &&
            text.find_first_not_of(" \t") != std::string_view::npos)
            lines.push_back({number, text});
        start = end;
        if (start < bytes.size() && bytes[start] == '\r') ++start;
        if (start < bytes.size() && bytes[start] == '\n') ++start;
    }
    return lines;
}

std::string FormatFreq(float f) {
    return vb::Format(static_cast<double>(f), "000.00");
}

int16_t RangeOfClass(char c) {
    switch (c) {
        case 'H':
        case 'U':
        case 'N':
            return 100;
        case 'L':
            return 25;
        case 'T':
            return 18;
        case '0':
            return 0;
        default:
            // Not a class of the data set: taken as a low-altitude aid.
            return 25;
    }
}

namespace {

bool ReadFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// A source file name resolved without regard to case (data made on Windows mixes it).
fs::path SourceFile(const std::string& folder, const std::string& name) {
    return win32::Path::Native(folder + "/" + name);
}

// The ending signal that came during the import (see RemoveBuildFileOnSignal), 0 while none.
volatile sig_atomic_t gEndingSignal = 0;

// What an import stopped by an ending signal throws; nothing of it is said but that.
struct Abandoned {};

void StopIfEnding() {
    if (gEndingSignal != 0) throw Abandoned{};
}

// The lines of a source file, each parsed (or the reason it cannot be taken) with its number.
template <class Line>
struct ParsedFile {
    bool readable = false;
    std::vector<std::pair<int32_t, Parsed<Line>>> lines;
};

// Reads and parses a source file; `stop` (or an ending signal) ends it early, as nothing
// parsed after it is stored. It holds no state and touches nothing shared but the flags.
template <class Line>
ParsedFile<Line> ParseFile(const fs::path& path, bool headerLine,
                           Parsed<Line> (*parse)(std::string_view), const std::atomic<bool>& stop) {
    ParsedFile<Line> out;
    std::string bytes;
    if (!ReadFile(path, bytes)) return out;
    out.readable = true;
    const std::vector<SourceLine> lines = SourceLines(bytes, headerLine);
    out.lines.reserve(lines.size());
    for (const SourceLine& l : lines) {
        if (gEndingSignal != 0 || stop.load(std::memory_order_relaxed)) break;
        out.lines.emplace_back(l.number, parse(l.text));
    }
    return out;
}

struct Importer {
    dao::Database& db;
    ImportReport& report;

    // One table from the lines of its file, parsed ahead on a thread of their own (see
    // Sources); `file` names it in the messages. `store` adds a line's row (the columns
    // named) or returns false for a line that makes none.
    template <class Line, class Store>
    void Table(std::future<ParsedFile<Line>>& parsed, const std::string& file, const char* table,
               void (*create)(dao::Database&), std::vector<std::string> columns, Store store) {
        ParsedFile<Line> lines = parsed.get();
        if (!lines.readable) throw vb::Error(vb::err::FileNotFound, file + ": cannot be read");
        // Only a table that is there is dropped; a drop that fails is the file's fault.
        if (db.TableExists(table)) db.Execute(std::string("DROP TABLE ") + table);
        create(db);
        dao::Transaction t(db);
        dao::BulkInsert rows(db, table, std::move(columns));
        int32_t count = 0;
        for (auto& [number, p] : lines.lines) {
            StopIfEnding();
            if (!p.value) {
                report.errors.push_back(file + ":" + std::to_string(number) + ": " + p.error);
                continue;
            }
            try {
                if (store(rows, *p.value)) ++count;
            } catch (const vb::Error& e) {
                // A value its column does not take: the line is left out.
                report.errors.push_back(file + ":" + std::to_string(number) + ": " +
                                        e.Description());
            }
            // What fails here is the file, not the line: no later line would go in either.
            rows.StoreFull();
        }
        rows.Finish();
        t.Commit();
        report.rows.emplace_back(table, count);
    }
};

}  // namespace

namespace {

// One import at a time on a database: an exclusive lock on a lock file of the database's own
// ("<db>.import-lock" beside it), taken before the build file is made and held until after the
// swap. A second import of the same database is refused while it is held; imports of other
// databases, in the same folder too, go their own way. The lock goes with the process, and its
// holder removes the file when it lets go, so none is left beside the database: an import that
// opened the file just before it was removed finds it gone once it holds the lock, and takes a
// fresh one. The file says what it is and names the build file of its import, so that an import
// killed outright leaves the next one the name of the only file it may clear; a file of that
// name that says nothing of the sort is the user's, and is left as it is.
constexpr std::string_view kLockMark = "Skyrend AIRAC import lock\n";

class ImportLock {
  public:
    explicit ImportLock(const std::string& dbPath) : path_(dbPath + ".import-lock") {
        for (;;) {
            bool made = true, readOnly = false;
            fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (fd_ < 0 && errno == EEXIST) {
                made = false;
                fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
                if (fd_ < 0 && (errno == EACCES || errno == EPERM)) {
                    // Another user's: it can still be asked whether an import holds it.
                    readOnly = true;
                    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
                }
            }
            if (fd_ < 0) {
                why_ = CannotLock(dbPath, errno, made);
                return;
            }
            struct stat held {};
            if (::fstat(fd_, &held) != 0 || !S_ISREG(held.st_mode)) {
                Drop();
                why_ = "cannot import into " + dbPath + ": " + path_ +
                       " is not an import's lock file (move it away)";
                return;
            }
            if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
                const int e = errno;
                Drop();
                refused_ = e == EWOULDBLOCK;
                why_ = refused_ ? "another import of " + dbPath +
                                      " is running: this one is refused and changed nothing"
                                : CannotLock(dbPath, e, false);
                return;
            }
            struct stat named {};
            if (::stat(path_.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
                held.st_ino != named.st_ino) {
                Drop();
                continue;
            }
            if (!made && !ReadLeftBehind(dbPath)) return;
            if (readOnly) {
                // Left by an import of another user that did not end: removed, and made again
                // as this import's own.
                if (::unlink(path_.c_str()) != 0) {
                    const int e = errno;
                    Drop();
                    why_ = "cannot import into " + dbPath + ": the lock file " + path_ +
                           " of an import of another user that did not end cannot be removed (" +
                           std::strerror(e) + "); its owner or the administrator must remove it";
                    return;
                }
                Drop();
                continue;
            }
            owned_ = true;
            return;
        }
    }
    ~ImportLock() {
        if (fd_ < 0) return;
        if (owned_) ::unlink(path_.c_str());
        ::close(fd_);
    }
    ImportLock(const ImportLock&) = delete;
    ImportLock& operator=(const ImportLock&) = delete;
    bool Held() const { return fd_ >= 0 && owned_; }
    // Held by another import (rather than not to be had at all).
    bool Refused() const { return refused_; }
    const std::string& Why() const { return why_; }
    const std::string& Path() const { return path_; }
    // The build file an import killed outright named in the lock it left ("" when none).
    const std::string& LeftBuildFile() const { return left_; }
    // Names this import's build file in the lock, for the import after a kill.
    void Name(const std::string& buildFile) {
        const std::string text = std::string(kLockMark) + buildFile + "\n";
        if (::ftruncate(fd_, 0) == 0) {
            [[maybe_unused]] ssize_t n = ::pwrite(fd_, text.data(), text.size(), 0);
        }
    }

  private:
    void Drop() {
        ::close(fd_);
        fd_ = -1;
    }
    // A lock file that was there before: one an import left (it says so, or it is empty, as
    // one killed between making and naming it leaves it) is taken over; anything else is the
    // user's and is left alone.
    bool ReadLeftBehind(const std::string& dbPath) {
        std::string text(PATH_MAX + kLockMark.size() + 2, '\0');
        const ssize_t n = ::pread(fd_, text.data(), text.size(), 0);
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
        if (text.empty()) return true;
        if (text.rfind(kLockMark, 0) != 0 || text.back() != '\n') {
            Drop();
            why_ = "cannot import into " + dbPath + ": " + path_ +
                   " is not an import's lock file (move it away)";
            return false;
        }
        left_ = text.substr(kLockMark.size(), text.size() - kLockMark.size() - 1);
        return true;
    }
    std::string CannotLock(const std::string& dbPath, int error, bool made) const {
        const fs::path folder = fs::path(dbPath).parent_path();
        const std::string dir = folder.empty() ? "." : folder.string();
        std::error_code ec;
        if (error == ENOENT && !fs::is_directory(dir, ec))
            return "cannot import into " + dbPath + ": the folder " + dir + " does not exist";
        if (!made && (error == EACCES || error == EPERM))
            return "cannot import into " + dbPath + ": the lock file " + path_ +
                   " of another user cannot be read (" + std::strerror(error) +
                   "); its owner or the administrator must remove it";
        if (error == EISDIR || error == ELOOP || error == ENXIO)
            return "cannot import into " + dbPath + ": " + path_ +
                   " is not an import's lock file (move it away)";
        return "cannot import into " + dbPath + ": cannot make a lock file in " + dir + " (" +
               std::strerror(error) + ")";
    }

    std::string path_, why_, left_;
    int fd_ = -1;
    bool refused_ = false;
    bool owned_ = false;
};

// An import ended by a signal takes its build file with it. The handler may only unlink and
// note the signal; it then hands the signal on to what was there before (by default: the end of
// the process). Where that is the program's own exit, which runs once the import has returned,
// the import sees the note at its next row or statement and stops there (`Abandon`): the exit
// is not kept waiting, and the database in use is left as it was.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
char gBuildFile[PATH_MAX];
char gBuildJournal[PATH_MAX];
char gLockFile[PATH_MAX];
struct sigaction gPreviousAction[std::size(kEndingSignals)];
bool gInstalled[std::size(kEndingSignals)];
extern "C" void RemoveBuildFileOnSignal(int sig) {
    gEndingSignal = sig;
    ::unlink(gBuildFile);
    ::unlink(gBuildJournal);
    ::unlink(gLockFile);
    for (size_t i = 0; i < std::size(kEndingSignals); ++i)
        if (kEndingSignals[i] == sig && gInstalled[i]) {
            ::sigaction(sig, &gPreviousAction[i], nullptr);
            gInstalled[i] = false;
        }
    ::raise(sig);
}

class BuildFileGuard {
  public:
    BuildFileGuard(const std::string& path, const std::string& lockFile) {
        gEndingSignal = 0;
        std::snprintf(gBuildFile, sizeof gBuildFile, "%s", path.c_str());
        std::snprintf(gBuildJournal, sizeof gBuildJournal, "%s-journal", path.c_str());
        std::snprintf(gLockFile, sizeof gLockFile, "%s", lockFile.c_str());
        struct sigaction act {};
        act.sa_handler = RemoveBuildFileOnSignal;
        act.sa_flags = SA_RESTART;
        sigemptyset(&act.sa_mask);
        for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
            struct sigaction old {};
            ::sigaction(kEndingSignals[i], nullptr, &old);
            // A signal the process ignores (nohup) does not end the import.
            if (old.sa_handler == SIG_IGN) continue;
            gInstalled[i] = ::sigaction(kEndingSignals[i], &act, &gPreviousAction[i]) == 0;
        }
    }
    ~BuildFileGuard() {
        for (size_t i = 0; i < std::size(kEndingSignals); ++i)
            if (gInstalled[i]) {
                ::sigaction(kEndingSignals[i], &gPreviousAction[i], nullptr);
                gInstalled[i] = false;
            }
        gBuildFile[0] = gBuildJournal[0] = gLockFile[0] = '\0';
    }
    BuildFileGuard(const BuildFileGuard&) = delete;
    BuildFileGuard& operator=(const BuildFileGuard&) = delete;
};

const char* SignalName(int sig) {
    switch (sig) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        case SIGQUIT:
            return "SIGQUIT";
        default:
            return "a signal";
    }
}

// Whether a name beside the database is a build file an import made: the old fixed "<db>.new",
// a name of its own ("<db>.new-" and mkstemp's six letters or digits), or the journal of
// either. Other names that begin so ("<db>.newcycle", "<db>.new.backup") are the user's.
bool IsBuildFileName(const std::string& name, const std::string& db) {
    std::string_view n = name;
    const std::string stem = db + ".new";
    if (n.substr(0, stem.size()) != stem) return false;
    n.remove_prefix(stem.size());
    if (n.empty() || n == "-journal") return true;
    if (n.size() >= 7 && n.substr(0, 1) == "-" &&
        std::all_of(n.begin() + 1, n.begin() + 7,
                    [](char c) {
                        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                               (c >= '0' && c <= '9');
                    }))
        n.remove_prefix(7);
    return n.empty() || n == "-journal";
}

// The build file of an import that did not end (a kill the handler cannot see, a power cut),
// as the lock it left names it, and that file's journal. Only a name of the import's own
// pattern beside this database is taken from the lock: files that merely look like one are the
// user's, and nothing else is touched. With the lock held no build file is another's.
void ClearOldBuildFile(const std::string& dbPath, const std::string& named, ImportReport& report) {
    if (named.empty()) return;
    const fs::path left(named);
    if (left.parent_path() != fs::path(dbPath).parent_path() ||
        !IsBuildFileName(left.filename().string(), fs::path(dbPath).filename().string()))
        return;
    std::error_code ec;
    for (const std::string& p : {named, named + "-journal"})
        if (fs::remove(p, ec))
            report.notes.push_back("an interrupted import's build file " + p + " was cleared");
}

// A build file of this import's own, beside the database.
std::string MakeBuildFile(const std::string& dbPath) {
    std::string name = dbPath + ".new-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        throw vb::Error(vb::err::PathFileAccessError,
                        "cannot make a build file beside " + dbPath + ": " + std::strerror(errno));
    ::close(fd);
    return name;
}

// The first World row of a box of 0.2 degrees either way round a position (ident condition
// and all taken by the statement), null when there is none.
std::unique_ptr<dao::Recordset> WorldRow(dao::Database& db, const std::string& sql,
                                         std::vector<dao::Value> params, float lat, float lon) {
    for (float v : {lat - 0.2f, lat + 0.2f, lon - 0.2f, lon + 0.2f}) params.emplace_back(v);
    auto w = db.OpenRecordset(sql, dao::RecordsetType::Dynaset, params);
    if (w->Eof()) return nullptr;
    return w;
}

// The World rows as the box look-ups of the navaids and runways see them, read once: one pass
// over the table instead of a statement per row. A look-up answers what the statement of
// WorldRow answers: the first row in table order whose position lies strictly inside the box
// (bounds as the statement binds them, single precision), its ident equal as Jet compares
// text where one is asked for; the values as the statement reads them.
class WorldIndex {
  public:
    struct Row {
        std::string id;
        bool hasId = false;
        double lat = 0, lon = 0;
        dao::Value var, elev, range;
    };

    // False where the table is not as the import makes it (the statements then answer).
    bool Load(dao::Database& db) {
        sqlite3* h = db.Handle();
        const char* type = nullptr;
        const char* collation = nullptr;
        if (sqlite3_table_column_metadata(h, "main", "World", "Id", &type, &collation, nullptr,
                                          nullptr, nullptr) != SQLITE_OK ||
            !collation || std::string_view(collation) != "JETTEXT")
            return false;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT Id, Lat, Lon FROM World ORDER BY rowid", -1, &stmt,
                               nullptr) != SQLITE_OK)
            return false;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Row row;
            const int latType = sqlite3_column_type(stmt, 1), lonType = sqlite3_column_type(stmt, 2);
            const bool placed = (latType == SQLITE_INTEGER || latType == SQLITE_FLOAT) &&
                                (lonType == SQLITE_INTEGER || lonType == SQLITE_FLOAT);
            row.lat = sqlite3_column_double(stmt, 1);
            row.lon = sqlite3_column_double(stmt, 2);
            if (sqlite3_column_type(stmt, 0) != SQLITE_NULL) {
                row.hasId = true;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                row.id.assign(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
            }
            const auto at = static_cast<uint32_t>(rows_.size());
            rows_.push_back(std::move(row));
            // A position that is no number never lies inside a box.
            if (placed) cells_[Cell(std::floor(rows_.back().lat), std::floor(rows_.back().lon))]
                    .push_back(at);
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return false;
        // The values through the layer, as the statements read them.
        auto values = db.OpenRecordset("SELECT Var, Elev, Range FROM World",
                                       dao::RecordsetType::Snapshot);
        for (Row& row : rows_) {
            if (values->Eof()) return false;
            row.var = values->Fields("Var");
            row.elev = values->Fields("Elev");
            row.range = values->Fields("Range");
            values->MoveNext();
        }
        return values->Eof();
    }

    const Row* First(float lat, float lon, const std::string* id) const {
        const double latLo = static_cast<float>(lat - 0.2f), latHi = static_cast<float>(lat + 0.2f);
        const double lonLo = static_cast<float>(lon - 0.2f), lonHi = static_cast<float>(lon + 0.2f);
        const Row* best = nullptr;
        uint32_t bestAt = UINT32_MAX;
        for (double a = std::floor(latLo); a <= std::floor(latHi); ++a)
            for (double b = std::floor(lonLo); b <= std::floor(lonHi); ++b) {
                auto cell = cells_.find(Cell(a, b));
                if (cell == cells_.end()) continue;
                for (uint32_t at : cell->second) {
                    if (at >= bestAt) break;
                    const Row& r = rows_[at];
                    if (!(r.lat > latLo && r.lat < latHi && r.lon > lonLo && r.lon < lonHi))
                        continue;
                    if (id && (!r.hasId || dao::CompareJetText(r.id, *id) != 0)) continue;
                    best = &r;
                    bestAt = at;
                    break;
                }
            }
        return best;
    }

  private:
    static int64_t Cell(double lat, double lon) {
        return static_cast<int64_t>(lat) * 1000 + static_cast<int64_t>(lon);
    }
    std::vector<Row> rows_;
    std::unordered_map<int64_t, std::vector<uint32_t>> cells_;
};

// The source files, parsed on a thread of their own while the writer, which alone touches the
// database, stores the rows of the one before: one file after another in the order the writer
// takes them, so that the file it waits for is never behind the others (the World first).
class Sources {
  public:
    std::future<ParsedFile<WorldLine>> world;  // valid only with a World file
    std::future<ParsedFile<NavaidLine>> navaids;
    std::future<ParsedFile<AirportLine>> airports;
    std::future<ParsedFile<RunwayLine>> runways;
    std::future<ParsedFile<FixLine>> fixes;
    std::future<ParsedFile<RouteLine>> routes;

    Sources(const std::string& folder, const std::string& worldFile) {
        if (!worldFile.empty()) world = world_.get_future();
        navaids = navaids_.get_future();
        airports = airports_.get_future();
        runways = runways_.get_future();
        fixes = fixes_.get_future();
        routes = routes_.get_future();
        parser_ = std::thread([this, folder, worldFile] {
            if (!worldFile.empty()) Parse(world_, worldFile, false, ParseWorldLine);
            Parse(navaids_, SourceFile(folder, "wpNavAid.txt"), true, ParseNavaidLine);
            Parse(airports_, SourceFile(folder, "airports.dat"), true, ParseAirportLine);
            Parse(runways_, SourceFile(folder, "wpNavApt.txt"), true, ParseRunwayLine);
            Parse(fixes_, SourceFile(folder, "wpNavFix.txt"), true, ParseFixLine);
            Parse(routes_, SourceFile(folder, "wpNavRTE.txt"), true, ParseRouteLine);
        });
    }
    // An import that ends before it has taken every file does not wait for the rest.
    ~Sources() {
        stop_ = true;
        parser_.join();
    }
    Sources(const Sources&) = delete;
    Sources& operator=(const Sources&) = delete;

  private:
    template <class Line>
    void Parse(std::promise<ParsedFile<Line>>& into, const fs::path& path, bool headerLine,
               Parsed<Line> (*parse)(std::string_view)) {
        try {
            into.set_value(ParseFile(path, headerLine, parse, stop_));
        } catch (...) {
            into.set_exception(std::current_exception());
        }
    }

    std::promise<ParsedFile<WorldLine>> world_;
    std::promise<ParsedFile<NavaidLine>> navaids_;
    std::promise<ParsedFile<AirportLine>> airports_;
    std::promise<ParsedFile<RunwayLine>> runways_;
    std::promise<ParsedFile<FixLine>> fixes_;
    std::promise<ParsedFile<RouteLine>> routes_;
    std::atomic<bool> stop_{false};
    std::thread parser_;
};

// The frequency texts by value, each made once: a source names few frequencies, each many
// times over, and the picture is read afresh for each text made.
class FreqTexts {
  public:
    const std::string& operator()(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        auto [at, fresh] = texts_.try_emplace(bits);
        if (fresh) at->second = FormatFreq(f);
        return at->second;
    }

  private:
    std::unordered_map<uint32_t, std::string> texts_;
};

void BuildTables(dao::Database& db, Importer& imp, Sources& src,
                 const std::function<void(const std::string&)>& say) {
    FreqTexts freq;
    WorldIndex world;
    const bool indexed = world.Load(db);
    say("Updating Navaids...");
    imp.Table<NavaidLine>(
        src.navaids, "wpNavAid.txt", "Navaids", CreateUpdNavaidsTable,
        {"Name", "Id", "Type", "Lat", "Lon", "Var", "Elev", "Range", "Freq"},
        [&](dao::BulkInsert& rows, const NavaidLine& n) {
            if (n.Skip) return false;
            dao::Value var(0), elev(0), range(RangeOfClass(n.RangeClass));
            if (indexed) {
                if (const WorldIndex::Row* w = world.First(n.Lat, n.Lon, &n.Id)) {
                    var = w->var;
                    elev = w->elev;
                    range = w->range;
                }
            } else if (auto w = WorldRow(db,
                                         "SELECT Var, Elev, Range FROM World WHERE Id = ? AND "
                                         "Lat > ? AND Lat < ? AND Lon > ? AND Lon < ?",
                                         {n.Id}, n.Lat, n.Lon)) {
                var = w->Fields("Var");
                elev = w->Fields("Elev");
                range = w->Fields("Range");
            }
            rows.Add({n.Name, n.Id, n.Type, n.Lat, n.Lon, var, elev, range, freq(n.Freq)});
            return true;
        });
    say("Updating Airports...");
    imp.Table<AirportLine>(src.airports, "airports.dat", "Airports", CreateUpdAirportsTable,
                           {"Id", "Lat", "Lon"}, [&](dao::BulkInsert& rows, const AirportLine& a) {
                               rows.Add({a.Id, a.Lat, a.Lon});
                               return true;
                           });
    say("Updating Runways...");
    imp.Table<RunwayLine>(
        src.runways, "wpNavApt.txt", "Runways", CreateUpdRunwaysTable,
        {"Name", "Id", "Rwy", "Len", "Hdg", "Lat", "Lon", "Var", "Freq", "ILSHdg", "Elev"},
        [&](dao::BulkInsert& rows, const RunwayLine& r) {
            dao::Value var(0);
            if (indexed) {
                if (const WorldIndex::Row* w = world.First(r.Lat, r.Lon, nullptr)) var = w->var;
            } else if (auto w = WorldRow(db,
                                         "SELECT Id, lat, lon, Var from World WHERE Lat > ? AND "
                                         "Lat < ? AND Lon > ? AND Lon < ?",
                                         {}, r.Lat, r.Lon)) {
                var = w->Fields("Var");
            }
            rows.Add({r.Name, r.Id, r.Rwy, r.Len, r.Hdg, r.Lat, r.Lon, var, freq(r.Freq),
                      r.IlsHdg, r.Elev});
            return true;
        });
    say("Updating Navaids...");
    imp.Table<FixLine>(src.fixes, "wpNavFix.txt", "Fixes", CreateUpdFixesTable,
                       {"Id", "Name", "Lat", "Lon"}, [&](dao::BulkInsert& rows, const FixLine& x) {
                           rows.Add({x.Id, x.Name, x.Lat, x.Lon});
                           return true;
                       });
    say("Updating Routes...");
    imp.Table<RouteLine>(
        src.routes, "wpNavRTE.txt", "Routes", CreateUpdRteTable,
        {"Id", "Pos", "FixId", "Lat", "Lon"}, [&](dao::BulkInsert& rows, const RouteLine& r) {
            rows.Add({r.Id, r.Pos, r.FixId, r.Lat, r.Lon});
            return true;
        });
}

}  // namespace

namespace {

// The file a database path names: a link is followed, so that the import replaces the file the
// link points at and leaves the link as it is.
std::string FileNamedBy(const std::string& dbPath) {
    std::error_code ec;
    if (!fs::is_symlink(dbPath, ec)) return dbPath;
    const fs::path real = fs::weakly_canonical(dbPath, ec);
    return ec ? dbPath : real.string();
}

// The database in use, opened through SQLite with write access before anything of it is read
// or copied: a journal that a program killed while writing it left beside it is played back
// (and removed) by SQLite, so that neither the copy nor the new file ever meets it. Null when
// the file cannot be opened; why goes to `fault`.
std::shared_ptr<dao::Database> OpenInUse(const std::string& dbPath, std::string& fault) {
    try {
        return dao::Database::Open(dbPath);
    } catch (const vb::Error& e) {
        fault = e.Description();
        return nullptr;
    }
}

}  // namespace

// The check of the new file before it replaces the one in use: SQLite's quick_check of every
// page, cell and link, and each table's indexes read in order against the table
// (`IndexContentCheck`), which together prove what integrity_check proves, at a fraction of its
// comparisons. The two run on handles of their own side by side. Nothing else has the file
// open; it is read through a memory map. "" when the file is sound, else the first finding.
std::string CheckBuilt(const std::string& building) {
    auto check = [&building](const std::function<std::string(dao::Database&)>& part) {
        try {
            auto db = dao::Database::Open(building,
                                          {.readOnly = true, .mapped = true, .oneThread = true});
            sqlite3_progress_handler(
                db->Handle(), 10000, [](void*) { return gEndingSignal != 0 ? 1 : 0; }, nullptr);
            return part(*db);
        } catch (const vb::Error& e) {
            return e.Description();
        }
    };
    auto indexesOf = [](std::vector<std::string> tables) {
        return [tables = std::move(tables)](dao::Database& db) {
            for (const std::string& t : tables)
                if (std::string fault = db.IndexContentCheck(t); !fault.empty()) return fault;
            return std::string();
        };
    };
    // The fixes' indexes weigh about as much as the pages and the other tables' indexes
    // together.
    std::vector<std::string> others;
    const std::string listed = check([&others](dao::Database& db) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db.Handle(), "SELECT name FROM sqlite_master WHERE type = 'table'",
                               -1, &stmt, nullptr) != SQLITE_OK)
            return std::string(sqlite3_errmsg(db.Handle()));
        while (sqlite3_step(stmt) == SQLITE_ROW)
            if (std::string t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                t != "Fixes")
                others.push_back(std::move(t));
        sqlite3_finalize(stmt);
        return std::string();
    });
    if (!listed.empty()) return listed;
    auto fixes = std::async(std::launch::async, check, indexesOf({"Fixes"}));
    std::string fault = check([&](dao::Database& db) {
        std::string pages = db.QuickCheck();
        return pages.empty() ? indexesOf(others)(db) : pages;
    });
    std::string fixesFault = fixes.get();
    return fault.empty() ? fixesFault : fault;
}

ImportReport ImportAirac(const std::string& sourceFolder, const std::string& namedPath,
                         const std::function<void(const std::string&)>& status,
                         const std::string& worldFile) {
    ImportReport report;
    auto say = [&](const std::string& s) {
        StopIfEnding();
        if (status) status(s);
    };
    const std::string dbPath = FileNamedBy(namedPath);
    ImportLock lock(dbPath);
    if (!lock.Held()) {
        report.refused = lock.Refused();
        report.errors.push_back(lock.Why());
        return report;
    }
    ClearOldBuildFile(dbPath, lock.LeftBuildFile(), report);
    std::string building;
    std::error_code ec;
    try {
        for (const char* f :
             {"wpNavAid.txt", "airports.dat", "wpNavApt.txt", "wpNavFix.txt", "wpNavRTE.txt"})
            if (!fs::is_regular_file(SourceFile(sourceFolder, f), ec))
                throw vb::Error(vb::err::FileNotFound,
                                std::string(f) + " not found in " + sourceFolder);
        // The source files are read and parsed on a thread of their own from now on.
        Sources sources(sourceFolder, worldFile);
        building = MakeBuildFile(dbPath);
        lock.Name(building);
        BuildFileGuard guard(building, lock.Path());
        std::shared_ptr<dao::Database> db;
        if (fs::is_regular_file(dbPath, ec)) {
            std::string fault;
            std::shared_ptr<dao::Database> inUse = OpenInUse(dbPath, fault);
            if (!inUse && fs::exists(dbPath + "-journal", ec))
                throw vb::Error(vb::err::PathFileAccessError,
                                dbPath + " cannot be opened (" + fault + "), and the journal " +
                                    dbPath + "-journal of a write that never ended lies " +
                                    "beside it; it would be played back into the new file. " +
                                    "Move it away (it was left as it is) and import again");
            if (!inUse && fs::exists(dbPath + "-wal", ec))
                throw vb::Error(vb::err::PathFileAccessError,
                                dbPath + " cannot be opened (" + fault + "), and its write-" +
                                    "ahead log " + dbPath + "-wal lies beside it; its frames " +
                                    "would be played into the new file. Move it away (it was " +
                                    "left as it is) and import again");
            if (worldFile.empty()) {
                if (inUse) {
                    // The new cycle is built in a copy: World and Props come with it, the file
                    // in use stays whole until the copy is complete and sound.
                    try {
                        inUse->CopyTo(building);
                        db = dao::Database::Open(building,
                                              {.bulk = true, .mapped = true, .oneThread = true});
                        if (const std::string found = db->QuickCheck(); !found.empty())
                            fault = "it is damaged inside: " + found;
                    } catch (const dao::DaoError& e) {
                        if (e.Number() == dao::err::DiskFull) throw;
                        fault = e.Description();
                    }
                }
                if (!fault.empty()) {
                    // A damaged file is built again from nothing; its World comes from the World
                    // text file beside it where there is one.
                    report.errors.push_back(dbPath + " cannot be read (" + fault +
                                            "): the new database is built afresh");
                    if (db) db->Close();
                    db.reset();
                }
            }
            if (inUse) inUse->Close();
        }
        if (!db)
            db = dao::Database::Create(building,
                                       {.bulk = true, .mapped = true, .oneThread = true});
        // No "PRAGMA threads": each index's entries are sorted in memory within the page
        // cache, and SQLite hands a sort to another thread only where it spills to temporary
        // files, which measured slower.
        // Statements that run long (the indexes, the check) stop too when the program ends.
        sqlite3_progress_handler(
            db->Handle(), 10000, [](void*) { return gEndingSignal != 0 ? 1 : 0; }, nullptr);
        Importer imp{*db, report};
        auto readWorld = [&](std::future<ParsedFile<WorldLine>>& parsed,
                             const std::string& file) {
            say("Reading World...");
            imp.Table<WorldLine>(parsed, file, "World", CreateWorldAndProps,
                                 {"Id", "Lat", "Lon", "Var", "Elev", "Range"},
                                 [&](dao::BulkInsert& rows, const WorldLine& w) {
                                     rows.Add({w.Id, w.Lat, w.Lon, w.Var, w.Elev, w.Range});
                                     return true;
                                 });
        };
        // The World text file the program folder carries beside the database: what a database
        // without World (one built again from nothing) takes its World from.
        const std::string besideWorld = (fs::path(dbPath).parent_path() / "world.txt").string();
        if (!worldFile.empty()) {
            // A new World in the new file: the file in use keeps its own until the swap.
            readWorld(sources.world, worldFile);
        } else if (!db->TableExists("World") && fs::is_regular_file(besideWorld, ec)) {
            std::atomic<bool> stop{false};
            auto parsed = std::async(std::launch::deferred, [&] {
                return ParseFile(besideWorld, false, ParseWorldLine, stop);
            });
            readWorld(parsed, besideWorld);
            report.notes.push_back("World read from " + besideWorld);
        } else if (!db->TableExists("World")) {
            CreateWorldAndProps(*db);
            report.errors.push_back("no World table: variation, elevation and range are not "
                                    "known; put the World text file at " +
                                    besideWorld + " (or give it with navdb import --world) and "
                                    "import again");
        }
        if (!db->TableExists("Props")) db->Execute("CREATE TABLE Props (Version char(10))");
        BuildTables(*db, imp, sources, say);
        say("Creating indexes...");
        {
            dao::Transaction t(*db);
            CreateIndexes(*db);
            // The map's box queries: latitude and longitude in one index, so the rows of a
            // latitude band are sifted by longitude without reading each of them.
            for (const char* t : {"Navaids", "Fixes", "Airports"})
                db->Execute(std::string("CREATE INDEX BoxNdx ON ") + t + "(Lat, Lon)");
            WriteDbVersion(*db);
            t.Commit();
        }
        for (const char* t : kNavTables)
            if (db->TableIndexes(t).empty())
                throw vb::Error(vb::err::DeviceIOError, std::string(t) + " has no index");
        if (!DatabaseVersionAccepted(*db))
            throw vb::Error(vb::err::DeviceIOError, "the version was not written");
        db->Close();
        db.reset();
        // The new file must be sound before it replaces the one in use.
        say("Checking the new database...");
        if (const std::string fault = CheckBuilt(building); !fault.empty()) {
            StopIfEnding();
            throw vb::Error(vb::err::DeviceIOError, "the new database fails its check: " + fault);
        }
        StopIfEnding();
        // The planner's handle is closed for the swap and opened again on the new file.
        const bool reopen = NavDatabase() && (NavDatabase()->Name() == namedPath ||
                                              NavDatabase()->Name() == dbPath);
        const std::string reopenPath = reopen ? NavDatabase()->Name() : std::string();
        if (reopen) NavDatabase()->Close();
        try {
            dao::ReplaceDatabase(building, dbPath);
        } catch (const vb::Error&) {
            if (reopen) NavDatabase() = dao::Database::Open(reopenPath);
            throw;
        }
        report.ok = true;
        NavDatabaseReplaced();
        if (reopen) {
            try {
                NavDatabase() = dao::Database::Open(reopenPath);
            } catch (const vb::Error& e) {
                report.errors.push_back(
                    "the new database is in place, but the planner could "
                    "not open it again: " +
                    e.Description());
            }
        }
        if (status) status("Update AIRAC finished");
    } catch (const Abandoned&) {
        report.abandoned = true;
    } catch (const vb::Error& e) {
        if (gEndingSignal != 0)
            report.abandoned = true;
        else
            report.errors.push_back(e.Description());
    }
    if (report.abandoned) {
        report.ok = false;
        report.errors.push_back(std::string("the import was abandoned on ") +
                                SignalName(gEndingSignal) + ", as the program is ending: " +
                                namedPath + " is as it was");
    }
    if (!report.ok && !building.empty()) {
        fs::remove(building, ec);
        fs::remove(building + "-journal", ec);
    }
    gEndingSignal = 0;
    return report;
}

namespace {

// A problem as a message box shows it: its first line, cut where it would make the box taller
// than a screen (the log keeps it whole).
std::string BoxLine(const std::string& text) {
    constexpr size_t kMost = 400;
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    if (line.size() > kMost) line = line.substr(0, kMost) + "...";
    return line;
}

}  // namespace

void UpdateAiracDatabase(const std::string& host) {
    const std::string folder = "\\\\" + host + "\\Skyrend\\Data\\";
    const std::string native = win32::Path::Native(folder);
    std::error_code ec;
    if (native.empty() || !fs::is_directory(native, ec)) {
        win32::MsgBox("FMC machine " + host + " does not exist" + "\r\n" +
                      "Please create a share on Skyrend folder");
        win32::MsgBox("Update AIRAC failed, is your Skyrend share present?");
        return;
    }
    Log("Checking file/directory access on AIRAC path...");
    std::string cycle;
    if (!ReadFile(SourceFile(native, "cycle_info.txt"), cycle)) {
        win32::MsgBox("Couldn't  read from " + folder + "\r\n" + "Check your file permissions",
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation);
        return;
    }
    // The notice is the last way out before the database is rebuilt: Cancel (and Escape)
    // leaves it as it is.
    if (win32::MsgBox("About to update AIRAC, this will take some time, please wait...",
                      win32::MsgBoxButtons::OKCancel) == win32::MsgBoxResult::Cancel) {
        Log("Update AIRAC cancelled");
        return;
    }
    ImportReport r =
        ImportAirac(native, NavDatabasePath(), [](const std::string& s) { StatusText(1, s); });
    for (const std::string& n : r.notes) Log("Update AIRAC: " + n);
    if (r.abandoned) {
        // The exit under way is told nothing else, and nobody is asked anything.
        Log("Update AIRAC: " + r.errors.back());
        return;
    }
    for (const std::string& e : r.errors) Log("Update AIRAC: " + e);
    if (!r.ok) {
        StatusText(2, "Update AIRAC failed");
        win32::MsgBox(
            "Update AIRAC failed: " + (r.errors.empty() ? std::string() : BoxLine(r.errors.back())),
            win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation);
        return;
    }
    // The cycle is named only once it is loaded.
    const std::string dbFolder = win32::App::Path() + "\\FMS\\db\\";
    const std::string identFile = folder + "fmc_ident.TXT";
    vb::Variant navData = clsIniRw::ReadIniValue("Ident", "NavData", identFile);
    vb::Variant valid = clsIniRw::ReadIniValue("Ident", "OpProgram", identFile);
    const std::string tmp = dbFolder + "dbase.ini.tmp";
    fs::remove(win32::Path::Native(tmp), ec);
    const fs::path current = win32::Path::Native(dbFolder + "dbase.ini");
    if (fs::exists(current)) fs::copy_file(current, win32::Path::Native(tmp), ec);
    clsIniRw::WriteIniValue("Ident", "NavData", navData, tmp);
    clsIniRw::WriteIniValue("Ident", "Valid", valid, tmp);
    fs::rename(win32::Path::Native(tmp), win32::Path::Native(dbFolder) + "/dbase.ini", ec);
    const fs::path dbNative = win32::Path::Native(dbFolder);
    fs::remove_all(dbNative / "Terms_of_Use", ec);
    fs::create_directories(dbNative / "Copyright", ec);
    {
        std::ofstream out(dbNative / "Copyright" / "cycle_info.txt.tmp", std::ios::binary);
        out << cycle;
    }
    fs::rename(dbNative / "Copyright" / "cycle_info.txt.tmp",
               dbNative / "Copyright" / "cycle_info.txt", ec);
    if (!r.errors.empty())
        win32::MsgBox("Update AIRAC finished with " + std::to_string(r.errors.size()) +
                          (r.errors.size() == 1 ? " problem" : " problems") +
                          " (see the log); the first: " + BoxLine(r.errors.front()),
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation);
    // A planner that stopped at the damaged database is set up now on the new one.
    if (Planner* p = forms::Forms::Peek<Planner>(); p && p->NavDatabaseRefused()) {
        int16_t counter = 0;
        p->ConfigFms(counter);
    }
}

}  // namespace planning
