/*
 * Looks up figures in an aircraft's text tables under the share folder. Each look-up builds its
 * path through TablePath, opens its own TableFile and reads the items strictly in order, so even
 * unwanted items have to be consumed. One look-up fits a quadratic to a column, two pick a row by
 * key, and one returns a whole profile. The only state kept between calls is the folder override.
 */
#include "performance/PerfTables.h"

#include <array>
#include <cctype>

#include "performance/QuadReg.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/Path.h"
#include "shell/MasterShare.h"
#include "shell/ShellGlobals.h"

namespace performance {
namespace {

// An unset optional means no override, while a set but empty string is an override too and makes
// the table paths relative.
std::optional<std::string>& Override() {
    static std::optional<std::string> folder;
    return folder;
}

// The table's items as Input # reads them. The file is read whole, once per look-up.
struct TableFile {
    // Must stay declared before reader: members are initialised in declaration order, and reader
    // is built from these bytes.
    std::string bytes;
    vb::ListReader reader;

    explicit TableFile(const std::string& path)
        : bytes(vb::ReadAllBytes(win32::Path::Native(path))), reader(bytes) {}

    // Nothing but blanks and line ends left: trailing blank lines end the file too.
    bool AtEnd() const {
        for (std::size_t i = reader.Position(); i < bytes.size(); ++i)
            if (!std::isspace(static_cast<unsigned char>(bytes[i]))) return false;
        return true;
    }
};

constexpr int kMaxFitRows = 6;
constexpr int kMaxProfileRows = 17;

float Evaluate(const std::array<float, 3>& r, float arg) {
    // The sum is worked out in double and narrowed to float only once, at the end.
    double x = arg;
    return static_cast<float>(static_cast<double>(r[0]) * x * x + static_cast<double>(r[1]) * x +
                              static_cast<double>(r[2]));
}

}  // namespace

std::string ShareFolder() {
    if (Override()) return *Override();
    // A panel of another PC's master reads its own copy of the master's aircraft files.
    const shell::FmcLink& fmc = shell::G().Fmc;
    return fmc.HasMaster && !fmc.IsMaster ? shell::MasterFilesCopy() : fmc.FMCShare;
}

void SetShareFolderOverride(std::optional<std::string> folder) {
    // TablePath appends directly to the folder, so a missing separator is added here. An empty
    // folder is left empty, since a lone slash would point at the root.
    if (folder && !folder->empty() && folder->back() != '/' && folder->back() != '\\')
        folder->push_back('/');
    Override() = std::move(folder);
}

std::string TablePath(const std::string& acft, const std::string& ext) {
    // The aircraft name serves as both folder and file name: "A1" with "dsp" gives acft\A1\A1.dsp
    // below the share folder.
    return ShareFolder() + "acft\\" + acft + "\\" + acft + "." + ext;
}

// Picks the column for Key, fits a quadratic through its rows and evaluates it at Arg. Between two
// column keys, both columns are fitted and the two results averaged.
float ReadABC(const std::string& Acft, const std::string& Table, int32_t Key, float Arg) {
    TableFile f(TablePath(Acft, Table));
    vb::ListReader& in = f.reader;
    const int32_t columns = in.InputLong();
    const int32_t rows = in.InputLong();
    // The row arrays below have fixed room for kMaxFitRows, so a larger count has to stop here,
    // before anything is stored.
    if (columns < 1 || rows > kMaxFitRows) vb::Raise(vb::err::SubscriptOutOfRange);

    // The first column whose key is at or above Key, else the last; a neighbour below to
    // average with only when Key lies strictly between the two keys.
    int32_t k = 0;
    int32_t keyFound = 0;
    for (int32_t c = 1; c <= columns; ++c) {
        int32_t key = in.InputLong();
        // With keys 10, 20, 30, a Key of 25 takes column 3 and averages it with column 2; 35 takes
        // column 3 alone, and 5 takes column 1 alone.
        if (k == 0 && (key >= Key || c == columns)) {
            k = c;
            keyFound = key;
        }
    }
    const bool average = k > 1 && keyFound > Key;

    std::array<int32_t, kMaxFitRows> x{}, y{}, yLow{};
    for (int32_t r = 0; r < rows; ++r) {
        x[r] = in.InputLong();
        for (int32_t c = 1; c <= columns; ++c) {
            int32_t v = in.InputLong();
            if (c == k) y[r] = v;
            if (c == k - 1) yLow[r] = v;
        }
    }

    // The fit is handed the index of the last row, not the number of rows.
    const int16_t n = static_cast<int16_t>(rows - 1);
    std::array<float, 3> fit{};
    QuadReg::QuadraticFit(x, y, n, fit);
    float result = Evaluate(fit, Arg);
    if (!average) return result;
    std::array<float, 3> fitLow{};
    QuadReg::QuadraticFit(x, yLow, n, fitLow);
    // A plain midpoint: how near Key lies to either column has no influence.
    return static_cast<float>((static_cast<double>(Evaluate(fitLow, Arg)) + result) / 2);
}

// Takes the first row whose key is at or above Key, so the rows need ascending keys. With rows 10:
// 4 and 20: 6, key 12 gives 5 when Average is set and 6 otherwise.
float ReadPairValue(const std::string& Acft, const std::string& Table, int32_t Key, bool Average) {
    TableFile f(TablePath(Acft, Table));
    vb::ListReader& in = f.reader;
    const int32_t rows = in.InputLong();
    in.InputDouble();
    // The descent profile file serves as the "dsp" pair table: its rows carry a second speed,
    // which the pair look-up skips.
    const bool threeItems = Table == "dsp";

    bool havePrevious = false;
    float previous = 0;
    float value = 0;
    for (int32_t r = 0; r < rows; ++r) {
        int32_t key = in.InputLong();
        value = in.InputSingle();
        if (threeItems) in.InputDouble();
        if (key >= Key) {
            if (key == Key || !Average || !havePrevious) return value;
            return static_cast<float>((static_cast<double>(previous) + value) / 2);
        }
        previous = value;
        havePrevious = true;
    }
    // Key lies above every row: the last row's value stands, or 0 when the table has no rows.
    return value;
}

// When no row's key reaches Key, First and Second keep what the caller put in them, so they need
// sensible values beforehand.
void ReadRowValues(const std::string& Acft, const std::string& Table, int32_t Key, float& First,
                   int32_t& Second) {
    TableFile f(TablePath(Acft, Table));
    vb::ListReader& in = f.reader;
    const int32_t rows = in.InputLong();
    in.InputDouble();
    for (int32_t r = 0; r < rows; ++r) {
        int32_t key = in.InputLong();
        float first = in.InputSingle();
        int32_t second = in.InputLong();
        if (key >= Key) {
            First = first;
            Second = second;
            return;
        }
    }
}

std::vector<ProfileRow> ReadSpeedProfile(const std::string& Acft, const std::string& ext) {
    TableFile f(TablePath(Acft, ext));
    vb::ListReader& in = f.reader;
    in.InputDouble();
    in.InputDouble();
    std::vector<ProfileRow> rows;
    // No row count is used here; rows are read until only white space remains.
    while (!f.AtEnd()) {
        // Checked before the next row is read, so 17 rows pass and an eighteenth raises the error.
        if (static_cast<int>(rows.size()) == kMaxProfileRows)
            vb::Raise(vb::err::SubscriptOutOfRange);
        ProfileRow row;
        row.Level = in.InputLong();
        row.Speed1 = in.InputSingle();
        row.Speed2 = in.InputSingle();
        rows.push_back(row);
    }
    return rows;
}

}  // namespace performance
