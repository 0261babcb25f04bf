#include "panel/PanelConversion.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <vector>

#include "panel/CfgRecord.h"
#include "panel/GaugeSaves.h"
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
#include "platform/win32/FileReplace.h"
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

std::optional<double>& Slot(StoredLayout& l, StoredKey k) {
    switch (k) {
        case StoredKey::Top:
            return l.top;
        case StoredKey::Left:
            return l.left;
        case StoredKey::Height:
            return l.height;
        case StoredKey::Width:
            return l.width;
        case StoredKey::FontSize:
            break;
    }
    return l.fontSize;
}

std::optional<std::string> RewrittenIni(const std::string& bytes, const LayoutRewrite& rewrite) {
    win32::ProfileDocument doc(bytes);
    if (!doc.HasSection("Panel")) return std::nullopt;
    const std::pair<const char*, StoredKey> keys[] = {{"Top", StoredKey::Top},
                                                      {"Left", StoredKey::Left},
                                                      {"Height", StoredKey::Height},
                                                      {"Width", StoredKey::Width}};
    StoredLayout stored;
    stored.definition = true;
    for (const auto& [key, which] : keys)
        if (const std::string* text = doc.Value("Panel", key))
            Slot(stored, which) = StoredNumber(*text);
    for (const auto& [key, which] : keys) {
        const std::optional<double> v = Slot(stored, which);
        if (!v) continue;
        const std::optional<double> now = rewrite(which, *v, stored);
        if (now) doc.Put("Panel", key, ScaledText(*doc.Value("Panel", key), *v, *now, true));
    }
    return doc.Text();
}

std::optional<std::string> RewrittenCfg(const std::string& bytes, const LayoutRewrite& rewrite) {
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
    const std::pair<const char*, StoredKey> keys[] = {{"Top: ", StoredKey::Top},
                                                      {"Left: ", StoredKey::Left},
                                                      {"Height: ", StoredKey::Height},
                                                      {"Width: ", StoredKey::Width},
                                                      {"FontSize: ", StoredKey::FontSize}};
    // Where each line's stored number stands, and what the file stores, before any is rewritten.
    struct Place {
        const std::pair<const char*, StoredKey>* key = nullptr;
        size_t at = std::string_view::npos;
        std::string text;
        double value = 0;
    };
    std::vector<Place> places(lines.size());
    StoredLayout stored;
    stored.label = *label;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view b = bare(lines[i]);
        const cfg::Record rec = cfg::ParseRecordLine(b);
        const auto* which = std::find_if(std::begin(keys), std::end(keys),
                                         [&](const auto& k) { return rec.label == k.first; });
        if (which == std::end(keys) || rec.value.Type() != vb::VarType::Double) continue;
        // The value's text as the line holds it, after the comma that ends the label.
        size_t from = b.find_first_not_of(" \t");
        if (from != std::string_view::npos && b[from] == '"') from = b.find('"', from + 1);
        const size_t comma = from == std::string_view::npos ? from : b.find(',', from);
        if (comma == std::string_view::npos) continue;
        const size_t at = b.find(rec.text, comma + 1);
        if (at == std::string_view::npos) continue;
        places[i] = Place{which, at, rec.text, rec.value.ToDouble()};
        std::optional<double>& slot = Slot(stored, which->second);
        if (!slot) slot = places[i].value;
    }
    std::string out;
    out.reserve(bytes.size() + 64);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Place& place = places[i];
        const std::optional<double> now =
            place.key ? rewrite(place.key->second, place.value, stored) : std::nullopt;
        if (!now) {
            out.append(lines[i]);
            continue;
        }
        out.append(lines[i].substr(0, place.at));
        out += ScaledText(place.text, place.value, *now, false);
        out.append(lines[i].substr(place.at + place.text.size()));
    }
    return out;
}

}  // namespace

std::optional<std::string> RewrittenGaugeFile(const std::string& fileName, const std::string& bytes,
                                              const LayoutRewrite& rewrite) {
    const std::string lower = win32::Cp1252::ToLower(fileName);
    auto endsWith = [&](const char* ext) {
        const std::string e = ext;
        return lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
    };
    if (endsWith(".ini")) return RewrittenIni(bytes, rewrite);
    if (endsWith(".cfg")) return RewrittenCfg(bytes, rewrite);
    return std::nullopt;
}

std::optional<std::string> ConvertedGaugeFile(const std::string& fileName, const std::string& bytes,
                                              const ConversionRatio& ratio) {
    return RewrittenGaugeFile(
        fileName, bytes,
        [&](StoredKey key, double value, const StoredLayout& stored) -> std::optional<double> {
            // A 3D gauge and a label keep their shape; a 2D gauge's width follows the screen's.
            const bool horizontal = key == StoredKey::Left || (key == StoredKey::Width &&
                                                               !stored.definition && !stored.label);
            return Scaled(value, horizontal ? Axis::Horizontal : Axis::Vertical, ratio);
        });
}

std::optional<std::string> MirroredGaugeFile(const std::string& fileName, const std::string& bytes,
                                             double panelWidth) {
    return RewrittenGaugeFile(
        fileName, bytes,
        [&](StoredKey key, double value, const StoredLayout& stored) -> std::optional<double> {
            if (key != StoredKey::Left || !stored.width) return std::nullopt;
            return panelWidth - value - *stored.width;
        });
}

void doconvert(float height, float width) {
    // One file per gauge: their folders are synced once, when the last is written.
    win32::SaveBatch batch;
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
        // The panel's design resolution is the file's from now on, the panel on screen not
        // reloaded yet: a percentage, the menu's tick and the next conversion start from it.
        State().Facts.XRes = width;
        State().Facts.YRes = height;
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
    // One file per gauge: their folders are synced once, when the last is written.
    win32::SaveBatch batch;
    frmPanel& p = forms::Forms::Get<frmPanel>();
    for (GaugeCollection* c : p.Collections())
        for (PanelGauge g : *c) g.SetLeft(panelWidth - g.Left() - g.Width());
    // The files take the mirrored places of what they store, nothing else: a live gauge
    // carries what the panel put into it as it flew (readings, switched colours, a radio's own
    // layout), which is no design of the user's. Each file once, as each gauge was moved once.
    std::vector<std::string> done;
    for (GaugeCollection* c : p.Collections()) {
        modMain::WriteLog("Save all gauges");
        for (PanelGauge g : *c) {
            const bool label = !p.colVBControls.Find(g.Name()).IsEmpty();
            try {
                const std::string path = GaugeFile(g);
                if (path.empty() || std::find(done.begin(), done.end(), path) != done.end())
                    continue;
                done.push_back(path);
                const std::string bytes = vb::ReadAllBytes(win32::Path::Native(path));
                const std::optional<std::string> mirrored =
                    MirroredGaugeFile(path, bytes, panelWidth);
                if (mirrored && *mirrored != bytes) panelsave::ReplaceFile(path, *mirrored);
            } catch (const vb::Error& e) {
                ReportError(label ? "Save VBC: " : "Save gauges: ", e.Description());
            }
        }
    }
}

}  // namespace panel
