// Gauge definition files, the reading half: ReadIniFile (the writing half is in
// UserVistrelFileWrite.cpp), one loop over the keys of GaugeFileKeys.h. Every key goes through the
// control's own members, so each value gets the member's rules on the way in.

#include <cmath>
#include <filesystem>
#include <set>
#include <utility>

#include "gaugelib/GaugeFileKeys.h"
#include "gaugelib/IniDocument.h"
#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "gaugelib/VistrelNumerics.h"
#include "gaugelib/clsReadWrite.h"
#include "gaugelib/modPublic.h"
#include "platform/d3d8/D3DX.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/Cp1252.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"

using Vistrel::Fail;
using Vistrel::Sng;

namespace {

// Text values come back whole, however long they were written.
constexpr std::size_t kTextBuffer = 1 << 16;

// The most elements of one kind a gauge file may count: far more than any gauge uses, and few
// enough that a damaged count cannot make the load build and read without end.
constexpr int16_t kMostElements = 512;
// The most labels, or tics, of one ring: what a ring can be built with (four vertices a quad in
// a 16-bit vertex count).
constexpr int16_t kMostLabels = 8191;

bool LooksLikePlainNumber(const std::string& t) {
    if (t.empty()) return false;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E' ||
              c == ' '))
            return false;
    return true;
}

std::string Index(const char* kind, int i) {
    return std::string(kind) + std::to_string(i);
}

// A failure names the key it came from, once: "[Font2] Size: Type mismatch".
template <class F>
auto Keyed(const std::string& section, const std::string& key, F&& read) {
    try {
        return read();
    } catch (const vb::Error& e) {
        const std::string named = "[" + section + "] " + key;
        const std::string& d = e.Description();
        // (A key said to be missing is named in its own words already.)
        const std::string missing = named + " is missing";
        if (d.rfind(named + ": ", 0) == 0 || d.rfind(missing, 0) == 0 ||
            d == "the file ends early (" + missing + ")")
            throw;
        throw vb::Error(e.Number(), named + ": " + d, e.Source());
    }
}

// One gauge file being loaded: its keys read by type.
class GaugeFile {
  public:
    // The file is looked up and checked once for all its keys, not once a key: a gauge file
    // has hundreds of them, and each check was a file-system call.
    explicit GaugeFile(std::string path) : path_(std::move(path)) { Reread(); }

    const std::string& Path() const { return path_; }
    // After a write to the file: the keys read from here on are the file's new ones.
    void Reread() { doc_ = win32::ProfileForReading(path_); }

    std::string Text(const std::string& section, const std::string& key) const {
        return win32::ProfileValue(*doc_, section, key, std::string(), kTextBuffer);
    }
    bool Present(const std::string& section, const std::string& key) const {
        return !Text(section, key).empty();
    }
    // A number as the library's ini class reads it. Files are written with "." whatever the
    // locale, so a value the user's locale cannot read is taken as written. A key without a
    // value (a file cut short) or with one that is no number fails with the key named.
    vb::Variant Number(const std::string& section, const std::string& key) const {
        vb::Variant v = Value(section, key);
        if (v.IsString() && v.StringValue().empty()) Missing(section, key);
        return Keyed(section, key, [&] {
            if (v.IsString()) {
                const std::string& t = v.StringValue();
                if (!vb::TryCDbl(t) && LooksLikePlainNumber(t)) return vb::Variant(vb::Val(t));
            }
            return v;
        });
    }
    bool Bool(const std::string& s, const std::string& k) const {
        vb::Variant v = Value(s, k);
        if (v.IsString() && v.StringValue().empty()) Missing(s, k);
        return Keyed(s, k, [&] { return vb::CBool(v); });
    }
    // Whether an image key's path is a picture to load. One the file names that is not there,
    // is no picture, or cannot be decoded (emptied, cut short: a copy that did not end) is drawn
    // without and said once per gauge file and picture, as the family's own pictures are. The
    // render takes the decode from the image cache, which holds the load's last pictures.
    bool Picture(const std::string& key, const std::string& path) const {
        const std::string name = modPublic::FileNameOfPath(path);
        if (name.empty() || name == "0") return false;
        std::string why;
        if (!modPublic::IsImageFile(path)) {
            why = modPublic::FileExists(path) ? "is no picture file" : "is missing";
        } else {
            const std::string native = win32::Path::Native(path);
            std::error_code ec;
            try {
                d3d8::GetImageInfoFromFile(native);
                return true;
            } catch (const d3d8::PictureTooLarge& e) {
                why = "is too large (" + std::to_string(e.width) + " x " +
                      std::to_string(e.height) +
                      " pixels; a gauge picture may have 8192 x 8192 at most)";
            } catch (const d3d8::Error&) {
                why = std::filesystem::file_size(native, ec) == 0 ? "is empty"
                                                                  : "cannot be read as a picture";
            }
        }
        static std::set<std::pair<std::string, std::string>> told;
        if (told.emplace(path_, path).second)
            VistrelRender::Log("Gauge picture " + win32::Path::Shown(path) + " (" + key + " of " +
                               win32::Path::Shown(path_) + ") " + why + "; drawn without it");
        return false;
    }
    int16_t Int(const std::string& s, const std::string& k) const {
        return Keyed(s, k, [&] { return vb::CInt(Number(s, k)); });
    }
    // A count of elements, which sizes tables and the sections read next: one beyond what any
    // gauge holds is an overflow, raised before anything is made for it. A count of 0 or less
    // sizes nothing and stays as it is.
    int16_t Count(const std::string& s, const std::string& k, int16_t most) const {
        int16_t n = Int(s, k);
        if (n > most) Fail(vb::err::Overflow);
        return n;
    }
    int32_t Long(const std::string& s, const std::string& k) const {
        return Keyed(s, k, [&] { return vb::CLng(Number(s, k)); });
    }
    float Single(const std::string& s, const std::string& k) const {
        return Keyed(s, k, [&] { return vb::CSng(Number(s, k)); });
    }
    double Double(const std::string& s, const std::string& k) const {
        return Keyed(s, k, [&] { return vb::CDbl(Number(s, k)); });
    }

  private:
    // A key the load cannot go on without is absent or empty: a type mismatch, said as the key
    // missing, and as the file ending early where it was cut off (a copy or a save that did
    // not end), the first cause of everything the load would stumble on after it.
    [[noreturn]] void Missing(const std::string& section, const std::string& key) const {
        const std::string what = "[" + section + "] " + key + " is missing";
        throw vb::Error(vb::err::TypeMismatch,
                        EndsEarly() ? "the file ends early (" + what + ")" : what);
    }
    // A gauge file as the library writes it ends with a line end, and its last section is the
    // last tic ring's (the last scale's, or [Outline], for a gauge without tics or scales); one
    // with its [Meta] section but not that was cut off.
    bool EndsEarly() const {
        std::string text;
        try {
            text = vb::ReadAllBytes(win32::Path::Native(path_));
        } catch (const vb::Error&) {
            return false;
        }
        const std::string lower = win32::Cp1252::ToLower(text);
        if (lower.find("[meta]") == std::string::npos) return false;
        if (text.back() != '\n' && text.back() != '\r') return true;
        // (A count past what any gauge holds has failed the load already, before any section.)
        auto count = [&](const char* k) {
            const std::optional<double> n = vb::TryCDbl(Text("Meta", k));
            return n && *n >= 1 && *n <= kMostElements ? static_cast<int>(*n) : 0;
        };
        const int tics = count("tics"), scales = count("Scales");
        const std::string last = tics > 0     ? Index("Tic", tics - 1)
                                 : scales > 0 ? Index("Scale", scales - 1)
                                              : std::string("Outline");
        return lower.find(win32::Cp1252::ToLower("[" + last + "]")) == std::string::npos;
    }
    // The value as the library's ini class reads it (clsReadWrite::ReadIniValue).
    vb::Variant Value(const std::string& section, const std::string& key) const {
        return clsReadWrite::IniValue(
            win32::ProfileValue(*doc_, section, key, std::string(), clsReadWrite::kValueBuffer));
    }

    std::string path_;
    std::shared_ptr<const win32::ProfileDocument> doc_;
};

// A gauge name is a bare file name: no folder, no parent step, no wildcard.
void CheckGaugeName(const std::string& file) {
    if (file.empty() || file.find_first_of("\\/:*?\"<>|") != std::string::npos ||
        file.find("..") != std::string::npos)
        Fail(vb::err::BadFileName);
}

}  // namespace

clsReadWrite& UserVistrel::Ini() {
    if (!ini_) ini_ = std::make_unique<clsReadWrite>();
    return *ini_;
}

std::string UserVistrel::GaugeFilePath(const std::string& file) const {
    CheckGaugeName(file);
    return avionelPath_ + cockpitPath_ + file + ".ini";
}

// --- loading -------------------------------------------------------------------------------

namespace {

// The full path of an image key: a bare name kept inside its folder. A name that would leave
// the folder (absolute, "..", wildcards) is no image, as an absent key is.
std::string ImagePath(const std::string& folder, const std::string& name) {
    if (name.empty() || !win32::Path::InsideFolder(folder, name)) return folder + "\\";
    return folder + "\\" + name;
}

using gaugefile::Key;
using gaugefile::Kind;

// A key's value as the file holds it, as the type of its kind.
vb::Variant FileValue(const GaugeFile& f, const std::string& s, const Key& k) {
    switch (k.kind) {
        case Kind::Bool:
        case Kind::BoolNumber:
        case Kind::Curve:
            return vb::Variant(f.Bool(s, k.name));
        case Kind::Int:
            return vb::Variant(f.Int(s, k.name));
        case Kind::Count:
            return vb::Variant(f.Count(s, k.name, kMostElements));
        case Kind::WholeSingle:
            return vb::Variant(Vistrel::Int(static_cast<double>(f.Single(s, k.name))));
        case Kind::Long:
            return vb::Variant(f.Long(s, k.name));
        case Kind::Single:
            return vb::Variant(f.Single(s, k.name));
        case Kind::Double:
            return vb::Variant(f.Double(s, k.name));
        default: {
            std::string text = f.Text(s, k.name);
            if (text.empty() && k.blank) text = k.blank;
            return vb::Variant(std::move(text));
        }
    }
}

// The value of a key the file does not hold, where the key has one.
vb::Variant Fallback(const Key& k) {
    switch (k.kind) {
        case Kind::Bool:
            return vb::Variant(k.fallback != 0);
        case Kind::Long:
            return vb::Variant(static_cast<int32_t>(k.fallback));
        default:
            return vb::Variant(k.fallback);
    }
}

// A needle without a fitted curve still gets a straight one, with breakpoints at a third, a
// half and three quarters of its scale's maximum.
void StraightCurve(UserVistrel& c, const GaugeFile& f) {
    c.ScaleMaxValue(f.Double(Index("Scale", c.NeedleScaleID()), "ScaleMaxValue"));
    double m = c.ScaleMaxValue();
    // A scale without a maximum still gets a straight curve: its breakpoints must not collapse
    // onto 0, which would turn the curve quadratic.
    if (m == 0.0) m = 1.0;
    c.NeedleM1(1);
    c.NeedleX2(Sng(m / 3));
    c.NeedleM2(1);
    c.NeedleX3(Sng(m * 0.5));
    c.NeedleM3(1);
    c.NeedleX4(Sng(m * 0.75));
    c.NeedleM4(1);
}

// Reads one key into the control's member, by the key's kind.
void LoadKey(UserVistrel& c, GaugeFile& f, const std::string& s, const Key& k) {
    using namespace gaugefile;
    if ((k.how & kWriteOnly) || k.kind == Kind::Index) return;
    if (((k.how & kWithMap) && !c.HasNavMap()) || ((k.how & kWithCurve) && !c.NeedleHasSens()))
        return;
    switch (k.kind) {
        case Kind::CodeBase:
            if (!f.Text(s, "AircraftType").empty()) {
                c.CodeBase(c.Family());
                // An old file names its family as aircraft type: move it to CodeBase for good.
                win32::WritePrivateProfileString(s, "AircraftType", std::string(), f.Path());
                win32::WritePrivateProfileString(s, k.name, c.CodeBase(), f.Path());
                f.Reread();
            } else {
                c.CodeBase(f.Text(s, k.name));
            }
            return;
        case Kind::Caption: {
            const std::string text = f.Text(s, k.name);
            c.Caption(text.empty() ? std::string(" ") : text);
            return;
        }
        case Kind::CaptionAlign: {
            const bool centred = f.Present(s, "CaptionCenter") ? f.Bool(s, "CaptionCenter") : false;
            const std::string align = f.Text(s, k.name);
            c.CaptionAlign(!align.empty() ? align : std::string(centred ? "C" : "L"));
            return;
        }
        case Kind::Picture:
        case Kind::FramePicture: {
            const std::string folder =
                k.kind == Kind::Picture ? c.BitmapPath() : c.AvionelPath() + "\\Imagery\\Frames";
            const std::string path = ImagePath(folder, f.Text(s, k.name));
            c.Let(k.Member(), vb::Variant(path));
            c.Let(k.extra, vb::Variant(f.Picture(k.name, path)));
            return;
        }
        case Kind::Labels: {
            c.TicLabelRepeat(1);
            c.TicLabels(f.Count(s, k.name, kMostLabels));
            const int16_t labels = c.TicLabels();
            for (int16_t j = 0; j < labels; ++j)
                c.LabelValue(vb::Variant(j), f.Text(s, "LabelValue" + std::to_string(j)));
            return;
        }
        default:
            break;
    }
    if ((k.how & kIfThere) && !f.Present(s, k.name)) {
        if (k.hasFallback) c.Let(k.Member(), Fallback(k));
    } else {
        const vb::Variant v = FileValue(f, s, k);
        if (!(k.how & kUnused)) c.Let(k.Member(), v);
        // A ring has a quad for every step of its delta: one with more than a ring can be built
        // with is refused here, before a build would make a label texture for every step.
        if (k.how & kRingEnd) {
            const double first = f.Double(s, k.extra), last = v.ToDouble();
            const double delta = c.TicDelta();
            if (delta != 0 && !(std::fabs(last - first) / std::fabs(delta) + 1 <= kMostLabels))
                Fail(vb::err::Overflow);
        }
    }
    if (k.kind == Kind::Curve && !c.NeedleHasSens()) StraightCurve(c, f);
}

}  // namespace

bool UserVistrel::ReadIniFile(const std::string& file) {
    GaugeFile f(GaugeFilePath(file));
    Ini();
    for (const gaugefile::Group& g : gaugefile::Groups()) {
        const std::string section = g.section;
        if (g.Elements()) {
            const int16_t n = vb::CInt(Get(g.count));
            for (int16_t i = 0; i < n; ++i) {
                Let(g.selector, vb::Variant(i));
                for (const gaugefile::Key& k : g.keys) LoadKey(*this, f, Index(g.section, i), k);
            }
        } else {
            for (const gaugefile::Key& k : g.keys) LoadKey(*this, f, section, k);
        }
        if (section == "Meta") {
            // The gauge's pictures are in the folder of its name (less a last digit), mode and
            // display type.
            std::string folder = file;
            if (!folder.empty() && folder.back() >= '0' && folder.back() <= '9') folder.pop_back();
            CreateGaugeShapes(folder + "_" + mode_ + "_" + dispType_);
        } else if (section == "Back") {
            cameraDistanceFactor_ = Sng(Vistrel::Div(
                std::sin(0.7853981852531433),
                std::sin(static_cast<double>(Sng(gaugeFieldOfView_ * Vistrel::kDegToRad)))));
        }
    }
    annularID_ = captionID_ = hubID_ = needleID_ = ticID_ = bugID_ = iconID_ = 0;
    return false;
}
