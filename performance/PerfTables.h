#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The performance tables that lie beside an aircraft file: <FMC share>acft\<name>\<name>.<ext>.
// Every look-up opens its file anew (a table edited on the share counts at the next look-up) and
// raises vb::Error on a bad file: 53 missing, 13 an item that is no number, 62 fewer items than
// the header promises, 9 more rows than the reader holds.
//
// Keys: the look-ups choose the first column or row whose key is at or above the key asked and
// average with the one before it when the key lies strictly between the two. A column or row
// keyed 0 is a real key (sea level, FL 0) and takes part in that average like any other; only
// the first column or row has no neighbour below.
namespace performance {

// The FMC share folder the tables and the aircraft file are found in (ends with a separator):
// the override when one is set, else the panel's FMC share (on a panel of another PC's master,
// this PC's copy of its files).
std::string ShareFolder();
// Sets (or with nullopt clears) the override: tests and the headless tools use a folder of their
// own. A native path or a Windows-form path both work.
void SetShareFolderOverride(std::optional<std::string> folder);

// <share>acft\<acft>\<acft>.<ext>
std::string TablePath(const std::string& acft, const std::string& ext);

// Fitted table: "C, R", C ascending column keys, then R <= 6 rows of an abscissa and C values.
// Fits a parabola (QuadReg) through the column chosen by Key and evaluates it at Arg
// (extrapolating beyond the rows); between two keys, the mean of both columns' fits.
float ReadABC(const std::string& Acft, const std::string& Table, int32_t Key, float Arg);

// Pair table: "N, x", then N rows of key and value (the "dsp" table is the descent profile
// file, read as rows of level and two speeds, of which the first counts). The value at Key;
// between two keys with Average, the mean of both rows; below the first key the first row,
// above the last the last.
float ReadPairValue(const std::string& Acft, const std::string& Table, int32_t Key, bool Average);

// Three-value table: "N, x", then N rows of key and two values. The values of the first row
// whose key is at or above Key; when none is, First and Second keep what they hold.
void ReadRowValues(const std::string& Acft, const std::string& Table, int32_t Key, float& First,
                   int32_t& Second);

// One row of a speed-profile file (".clsp" climb, ".dsp" descent).
struct ProfileRow {
    int32_t Level = 0;  // FL
    float Speed1 = 0;   // kt TAS
    float Speed2 = 0;   // kt TAS
};
// Speed-profile file: two header items, then rows of level and two speeds to the end of the
// file; at most 17 rows (error 9 beyond), an incomplete last row is error 62.
std::vector<ProfileRow> ReadSpeedProfile(const std::string& Acft, const std::string& ext);

}  // namespace performance
