#include "panel/PanelConversion.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <vector>

#include "panel/CfgRecord.h"
#include "panel/Init3DGauge.h"
#include "panel/PanelErrors.h"
#include "panel/PanelLoader.h"
#include "panel/PanelState.h"
#include "panel/SafeSave.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/Cp1252.h"
#include "platform/win32/Path.h"
#include "platform/win32/ProfileDocument.h"
#include "platform/win32/UiService.h"
#include "shell/MainWindowPort.h"
#include "shell/ShellGlobals.h"
#include "shell/clsIniRw.h"
#include "shell/modMain.h"

namespace panel {

namespace {

namespace fs = std::filesystem;

enum class Axis { Vertical, Horizontal };

double Scaled(double value, Axis axis, const ConversionRatio& r) {
    // The product first, then the quotient: a stored value scaled to another resolution and
    // back comes back as it was where both steps are exact (every ratio of the usual
    // resolutions to 1024 x 768 is).
    return axis == Axis::Vertical ? value * r.verticalTo / r.verticalFrom
                                  : value * r.horizontalTo / r.horizontalFrom;
}

// A number as stored text, "." as the decimal point whatever the locale.
std::optional<double> StoredNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || at != end) return std::nullopt;
    return v;
}

// The text a scaled value is stored as, to 15 significant digits (the noise of the division
// stays below them); the file's own text where the value scales to itself.
std::string ScaledText(const std::string& text, double stored, double scaled, bool ini) {
    if (scaled == stored) return text;
    return ini ? clsIniRw::TextToStore(vb::Variant(scaled)) : vb::WriteItem(vb::Variant(scaled));
}

std::optional<std::string> ConvertedIni(const std::string& bytes, const ConversionRatio& r) {
    win32::ProfileDocument doc(bytes);
    if (!doc.HasSection("Panel")) return std::nullopt;
    const std::pair<const char*, Axis> keys[] = {{"Top", Axis::Vertical},
                                                 {"Left", Axis::Horizontal},
                                                 {"Height", Axis::Vertical},
                                                 // A 3D gauge keeps its shape.
                                                 {"Width", Axis::Vertical}};
    for (const auto& [key, axis] : keys) {
        const std::string* text = doc.Value("Panel", key);
        if (!text) continue;
        const std::optional<double> v = StoredNumber(*text);
        if (!v) continue;
        doc.Put("Panel", key, ScaledText(*text, *v, Scaled(*v, axis, r), true));
    }
    return doc.Text();
}

std::optional<std::string> ConvertedCfg(const std::string& bytes, const ConversionRatio& r) {
    std::vector<std::string_view> lines;  // each with its line end
    for (size_t start = 0; start < bytes.size();) {
        size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        lines.emplace_back(bytes.data() + start, end - start);
        start = end;
    }
    auto bare = [](std::string_view line) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        return line;
    };
    // The first record tells the kind: a 2D gauge's shape, or a label's tag.
    std::optional<bool> label;
    for (std::string_view line : lines) {
        const std::string_view b = bare(line);
        if (b.find_first_not_of(" \t") == std::string_view::npos) continue;
        const std::string first = cfg::ParseRecordLine(b).label;
        if (first == "Shape: ") label = false;
        if (first == "Tag: ") label = true;
        break;
    }
    if (!label) return std::nullopt;
    const std::pair<const char*, Axis> scaled[] = {
        {"Top: ", Axis::Vertical},
        {"Left: ", Axis::Horizontal},
        {"Height: ", Axis::Vertical},
        // Labels keep their shape; a 2D gauge's width follows the screen's.
        {"Width: ", *label ? Axis::Vertical : Axis::Horizontal},
        {"FontSize: ", Axis::Vertical}};
    std::string out;
    out.reserve(bytes.size() + 64);
    for (std::string_view line : lines) {
        const std::string_view b = bare(line);
        const cfg::Record rec = cfg::ParseRecordLine(b);
        const auto* which = std::find_if(std::begin(scaled), std::end(scaled),
                                         [&](const auto& s) { return rec.label == s.first; });
        // The value's text as the line holds it, after the comma that ends the label.
        size_t at = std::string_view::npos;
        if (which != std::end(scaled) && rec.value.Type() == vb::VarType::Double) {
            size_t from = b.find_first_not_of(" \t");
            if (from != std::string_view::npos && b[from] == '"') from = b.find('"', from + 1);
            const size_t comma = from == std::string_view::npos ? from : b.find(',', from);
            if (comma != std::string_view::npos) at = b.find(rec.text, comma + 1);
        }
        if (at == std::string_view::npos) {
            out.append(line);
            continue;
        }
        const double stored = rec.value.ToDouble();
        out.append(line.substr(0, at));
        out += ScaledText(rec.text, stored, Scaled(stored, which->second, r), false);
        out.append(line.substr(at + rec.text.size()));
    }
    return out;
}

}  // namespace

std::optional<std::string> ConvertedGaugeFile(const std::string& fileName, const std::string& bytes,
                                              const ConversionRatio& ratio) {
    const std::string lower = win32::Cp1252::ToLower(fileName);
    auto endsWith = [&](const char* ext) {
        const std::string e = ext;
        return lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
    };
    if (endsWith(".ini")) return ConvertedIni(bytes, ratio);
    if (endsWith(".cfg")) return ConvertedCfg(bytes, ratio);
    return std::nullopt;
}

void doconvert(float height, float width) {
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    const std::string panelFile = s.CockpitFolder + s.PanelFile + ".ini";
    // The old resolution is the one the gauge files are laid out for: the panel file's, which a
    // conversion before this one (the panel not loaded again since) has already changed.
    const std::string panelNative = win32::Path::Native(panelFile);
    std::optional<win32::ProfileDocument> panelDoc =
        panelNative.empty() ? std::nullopt : win32::ProfileDocument::Read(panelNative);
    auto stored = [&](const char* key) -> std::optional<double> {
        const std::string* text = panelDoc ? panelDoc->Value("General", key) : nullptr;
        return text ? StoredNumber(*text) : std::nullopt;
    };
    const std::optional<double> oldX = stored("XRes"), oldY = stored("YRes");
    // Without the panel's own resolution there is nothing to scale from: nothing is touched.
    if (!oldX || !oldY || *oldX <= 0 || *oldY <= 0 || height <= 0 || width <= 0) {
        win32::MsgBox("The panel's resolution is not known; nothing was converted",
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation);
        return;
    }
    const ConversionRatio ratio{height, *oldY, width, *oldX};
    modMain::WriteLog("Convert from " + clsIniRw::TextToStore(vb::Variant(*oldX)) + " x " +
                      clsIniRw::TextToStore(vb::Variant(*oldY)));
    // Every gauge file of the panel's folder, those of gauges switched off and the navigation
    // display's other modes included: a gauge shown later takes its place at the new
    // resolution too.
    const std::string folder = GaugesFolder();
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(win32::Path::Native(folder), ec))
        if (e.is_regular_file(ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        try {
            const std::string bytes = vb::ReadAllBytes(win32::Path::Native(folder + name));
            const std::optional<std::string> converted = ConvertedGaugeFile(name, bytes, ratio);
            if (converted && *converted != bytes) panelsave::ReplaceFile(folder + name, *converted);
        } catch (const vb::Error& e) {
            ReportError("Save gauges: ", e.Description());
        }
    }
    // The panel file takes the new resolution and nothing else.
    try {
        if (!panelDoc) vb::Raise(vb::err::PathFileAccessError);
        auto put = [&](const char* key, double value) {
            const std::string* text = panelDoc->Value("General", key);
            if (text && StoredNumber(*text) == value) return;
            panelDoc->Put("General", key, clsIniRw::TextToStore(vb::Variant(value)));
        };
        put("XRes", width);
        put("YRes", height);
        panelsave::ReplaceFile(panelFile, panelDoc->Text());
    } catch (const vb::Error& e) {
        ReportError("Save setup: ", e.Description());
        return;
    }
    win32::MsgBox("Conversion ready. Select the panel again to reload it", win32::MsgBoxButtons::OK,
                  win32::MsgBoxIcon::Information);
}

void SetConversionMenuChecks(float XRes, float YRes) {
    static const float sizes[6][2] = {{640, 480},  {800, 600},  {1024, 768},
                                      {1152, 864}, {1280, 960}, {1600, 1200}};
    int16_t tick = 6;
    for (int16_t i = 0; i < 6; ++i)
        if (XRes == sizes[i][0] && YRes == sizes[i][1]) tick = i;
    State().Facts.ResolutionEntry = tick;
    if (shell::MainWindowPort* main = shell::LoadedMainWindow())
        main->Show(shell::PanelNews::PanelRead);
}

void MirrorGauges(float panelWidth) {
    frmPanel& p = forms::Forms::Get<frmPanel>();
    for (GaugeCollection* c : p.Collections())
        for (PanelGauge g : *c) g.SetLeft(panelWidth - g.Left() - g.Width());
    for (GaugeCollection* c : p.Collections()) SaveAllGauges(*c);
}

}  // namespace panel
