/*
 * Turns a comma-separated line of flap angles and a lever increment into a table of detents, then
 * carries the same layout into the indicator's ini file. RebuildFlapDetents drives it:
 * ReadFlapLine fetches the text, BuildFlapDetents checks it and fills a local FlapLayout, and that
 * is copied into the statics behind FlapDetents and MaxFlapAngle before RewriteFlapIndicator uses
 * it. Faults travel as vb::Error up to RebuildFlapDetents, so the shared values change only once
 * parsing and range checks have passed.
 */
#include "panel/FlapDetents.h"

#include <cmath>
#include <optional>
#include <vector>

#include "panel/SafeSave.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/vb/Strings.h"
#include "platform/win32/Path.h"
#include "platform/win32/ProfileDocument.h"
#include "shell/ShellGlobals.h"
#include "shell/clsIniRw.h"
#include "shell/modMain.h"

namespace {

constexpr int kMostValues = 15;  // records 2 to 16
constexpr int kLastRecord = 16;

[[noreturn]] void Bad(const std::string& why) {
    vb::Raise(vb::err::InvalidProcedureCall, why);
}

std::vector<int16_t> ParseAngles(std::string_view line) {
    std::vector<int16_t> angles;
    // The added comma ends the last value like the others. An empty line becomes "," and is
    // refused as an empty angle, so the returned list holds at least one value.
    std::string rest = std::string(line) + ",";
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string value = rest.substr(0, comma);
        rest.erase(0, comma + 1);
        if (vb::Trim(value).empty()) Bad("empty flap angle in \"" + std::string(line) + "\"");
        if (!vb::IsNumeric(value)) Bad("flap angle \"" + value + "\" is no number");
        double v = vb::CDbl(value);
        // Tested after rounding, as CInt rounds: 32767.4 passes, 32767.5 becomes 32768 and is
        // refused.
        if (std::nearbyint(v) < -32768 || std::nearbyint(v) > 32767)
            Bad("flap angle \"" + value + "\" is out of range");
        angles.push_back(vb::CInt(v));
        if (static_cast<int>(angles.size()) > kMostValues)
            Bad("more than " + std::to_string(kMostValues) + " flap angles");
    }
    return angles;
}

}  // namespace

FlapDetentTable& FlapDetents() {
    static FlapDetentTable table{};
    return table;
}

int16_t& MaxFlapAngle() {
    static int16_t angle = 0;
    return angle;
}

FlapLayout BuildFlapDetents(std::string_view line, int16_t increment) {
    FlapLayout out;
    FlapDetentTable& t = out.table;
    std::vector<int16_t> angles = ParseAngles(line);
    for (size_t k = 0; k < angles.size(); ++k) t[k + 2].Angle = angles[k];
    // The angles plus record 1, whose angle stays 0. This count stands only when the increment is
    // 0; positions and thresholds are then left at 0.
    t[0].Angle = static_cast<int16_t>(angles.size() + 1);
    out.maxFlapAngle = angles.back();
    if (increment == 0) return out;
    if (increment < 0 || increment > 16384)
        Bad("flap increment " + std::to_string(increment) + " is out of range");
    // 2048 gives 8 steps and so 9 detents. The smallest increment accepted is 1058 (16.49 rounds
    // to 16); 1057 gives 17. The upper limit of 16384 keeps n at 2 or more, so the division by n -
    // 1 below is sound.
    int16_t n = vb::CInt(16384.0 / increment + 1);
    if (n > kLastRecord)
        Bad("flap increment " + std::to_string(increment) + " gives more than 16 detents");
    t[0].Angle = n;
    // The last angle before the first one that is not positive, within the n records. With fewer
    // angles than detents, the unfilled zeros end the search.
    for (int i = 2; i <= n; ++i) {
        if (t[i].Angle <= 0) break;
        out.maxFlapAngle = t[i].Angle;
    }
    int32_t d = 16383 / (n - 1);
    // Runs upwards because each record builds on the one before, starting from record 0's Position
    // of 0. With n = 9, d is 2047: record 1 gets Position 2047 and Threshold 1024 (1023.5 to
    // even).
    for (int i = 1; i <= n; ++i) {
        t[i].Position = static_cast<int16_t>(t[i - 1].Position + d);
        t[i].Threshold = vb::CInt(t[i - 1].Position + d / 2.0);
    }
    // Whole steps of d do not land on full travel (9 * 2047 = 18423), so the last end is set
    // outright.
    t[n].Position = 16383;
    return out;
}

std::string ReadFlapLine(const std::string& cockpitFolder) {
    std::string native = win32::Path::Native(cockpitFolder + "Flaps.cfg");
    if (native.empty()) vb::Raise(vb::err::FileNotFound);
    std::string bytes = vb::ReadAllBytes(native);
    // Without a line break find_first_of gives npos, and substr then returns the whole text.
    return bytes.substr(0, bytes.find_first_of("\r\n"));
}

bool RewriteFlapIndicator(const std::string& path, const FlapLayout& layout) {
    std::string native = win32::Path::Native(path);
    std::optional<win32::ProfileDocument> doc;
    if (!native.empty() && modMain::FileExists(path)) doc = win32::ProfileDocument::Read(native);
    if (!doc) return false;
    if (vb::CStr(clsIniRw::ReadIniValue("Meta", "Codebase", path)) == "Dash") return false;

    auto put = [&](const std::string& section, const std::string& key, const vb::Variant& v) {
        doc->Put(section, key, clsIniRw::TextToStore(v));
    };
    const FlapDetentTable& t = layout.table;
    const int16_t max = layout.maxFlapAngle;
    const int16_t a = t[0].Angle;
    // Marks are spaced evenly whatever the angles are: max 40 with 9 records puts them 5 apart,
    // while the labels carry the table's angles. BuildFlapDetents gives a count of at least 2, so
    // the divisor is never 0.
    const float x = static_cast<float>(max) / static_cast<float>(a - 1);
    put("Scale0", "ScaleMaxValue", max);
    put("Tic0", "TicStartValue", int16_t{0});
    put("Tic0", "TicStopValue", max);
    put("Tic0", "TicLabels", a);
    put("Tic0", "LabelValue0", std::string());
    for (int k = 1; k <= a - 1; ++k) {
        put("Tic0", "LabelValue" + std::to_string(k), t[k + 1].Angle);
        put("Tic0", "TicDelta", x);
    }
    for (int c = 1; c <= a; ++c) {
        const std::string s = "Annular" + std::to_string(c);
        const float at = static_cast<float>(c - 1) * x;
        put(s, "AnnularID", int16_t(c));
        put(s, "AnnularOn", true);
        put(s, "AnnularColor", int32_t{16777215});
        put(s, "AnnularFloatOffset", int16_t{0});
        put(s, "AnnularInnerRadius", 12.8);
        put(s, "AnnularOuterRadius", 13.9);
        put(s, "AnnularScaleID", int16_t{0});
        put(s, "AnnularStartValue", static_cast<double>(at) - 0.5);
        put(s, "AnnularStopValue", static_cast<double>(at) + 0.5);
        put(s, "AnnularNormal", int16_t{0});
        put(s, "AnnularOffset", int16_t{0});
    }
    // Counts Annular0 as well as the a detent marks.
    put("Meta", "Annulars", int16_t(a + 1));
    put("Annular0", "AnnularStopValue", max);
    panelsave::ReplaceFile(path, doc->Text());
    return true;
}

FlapsOutcome RebuildFlapDetents(int16_t increment, const std::string& cockpitFolder,
                                const std::string& gaugesFolder) {
    FlapsOutcome out;
    out.typedEntry = increment == 0;
    try {
        out.line = ReadFlapLine(cockpitFolder);
        FlapLayout layout = BuildFlapDetents(out.line, increment);
        FlapDetents() = layout.table;
        MaxFlapAngle() = layout.maxFlapAngle;
        // Set before the file is rewritten: if that write raises, the new table stays in force and
        // error is filled as well.
        out.built = true;
        RewriteFlapIndicator(cockpitFolder + gaugesFolder + "\\FlapInd.ini", layout);
    } catch (const vb::Error& e) {
        out.error = e.Description();
        std::string text = "DoFlaps: " + out.error;
        modMain::WriteLog(text);
        shell::SetStatusText(2, text);
    }
    return out;
}
