// Gauge definition files, the reading half: ReadIniFile (the writing half is in
// UserVistrelFileWrite.cpp). Every key goes through the control's own members, so each value gets
// the member's rules on the way in.

#include <cmath>
#include <filesystem>
#include <set>
#include <utility>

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
    // decode is the one the render takes from the image cache afterwards.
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

}  // namespace

bool UserVistrel::ReadIniFile(const std::string& file) {
    GaugeFile f(GaugeFilePath(file));
    Ini();
    const std::string meta = "Meta";

    Family(f.Text(meta, "Family"));
    std::string aircraft = f.Text(meta, "AircraftType");
    if (!aircraft.empty()) {
        CodeBase(family_);
        // An old file names its family as aircraft type: move it to CodeBase for good.
        win32::WritePrivateProfileString(meta, "AircraftType", std::string(), f.Path());
        win32::WritePrivateProfileString(meta, "CodeBase", codeBase_, f.Path());
        f.Reread();
    } else {
        CodeBase(f.Text(meta, "CodeBase"));
    }
    GaugeName(f.Text(meta, "GaugeName"));
    Mode(f.Text(meta, "Mode"));
    DispType(f.Text(meta, "DispType"));

    Annulars(f.Count(meta, "Annulars", kMostElements));
    Bugs(f.Count(meta, "Bugs", kMostElements));
    Captions(f.Count(meta, "Captions", kMostElements));
    Fonts(f.Count(meta, "Fonts", kMostElements));
    Hubs(f.Count(meta, "Hubs", kMostElements));
    Icons(f.Count(meta, "Icons", kMostElements));
    Needles(f.Count(meta, "Needles", kMostElements));
    Scales(f.Count(meta, "Scales", kMostElements));
    tics(f.Count(meta, "tics", kMostElements));

    GaugeFieldOfView(f.Single(meta, "GaugeFieldOfView"));
    InflateLinScale(f.Single(meta, "InflateLinScale"));
    CaptionDrawOrder(f.Int(meta, "CaptionDrawOrder"));
    IconDrawOrder(f.Int(meta, "IconDrawOrder"));
    if (f.Present(meta, "MaskDrawOrder"))
        MaskDrawOrder(Vistrel::Int(static_cast<double>(f.Single(meta, "MaskDrawOrder"))));
    HasNavMap(f.Bool(meta, "HasMap"));
    if (hasNavMap_) {
        NavLabelOffsetX(f.Single(meta, "NavLabelOffsetX"));
        NavLabelOffsetY(f.Single(meta, "NavLabelOffsetY"));
    }
    if (f.Present(meta, "QuadSize")) QuadSize(f.Single(meta, "QuadSize"));
    if (f.Present(meta, "RelativeResolution"))
        RelativeResolution(f.Single(meta, "RelativeResolution"));

    std::string folder = file;
    if (!folder.empty() && folder.back() >= '0' && folder.back() <= '9') folder.pop_back();
    folder += "_" + mode_ + "_" + dispType_;

    if (f.Present(meta, "CameraPositionX")) cameraPositionX_ = f.Single(meta, "CameraPositionX");
    if (f.Present(meta, "CameraPositionY")) cameraPositionY_ = f.Single(meta, "CameraPositionY");
    if (f.Present(meta, "BlackGaugeEnabled")) BlackGaugeEnabled(f.Int(meta, "BlackGaugeEnabled"));

    CreateGaugeShapes(folder);
    const std::string& images = bitmapPath_;

    for (int16_t i = 0; i < annularsCount_; ++i) {
        annularID_ = i;
        std::string s = Index("Annular", i);
        AnnularOn(f.Bool(s, "AnnularOn"));
        AnnularColor(f.Long(s, "AnnularColor"));
        AnnularFloatOffset(f.Double(s, "AnnularFloatOffset"));
        AnnularInnerRadius(f.Double(s, "AnnularInnerRadius"));
        AnnularOuterRadius(f.Double(s, "AnnularOuterRadius"));
        AnnularScaleID(f.Int(s, "AnnularScaleID"));
        AnnularStartValue(f.Double(s, "AnnularStartValue"));
        AnnularStopValue(f.Double(s, "AnnularStopValue"));
        AnnularNormal(f.Int(s, "AnnularNormal"));
        AnnularOffset(f.Single(s, "AnnularOffset"));
    }

    {
        const std::string s = "Back";
        BackColor(f.Long(s, "BackColor"));
        BackPicture(ImagePath(images, f.Text(s, "BackPicture")));
        BackPicScale(f.Double(s, "BackPicScale"));
        MaskColor(f.Present(s, "MaskColor") ? f.Long(s, "MaskColor") : 0);
        MaskPicture(ImagePath(images, f.Text(s, "MaskPicture")));
        MaskPicScale(f.Double(s, "MaskPicScale"));
        BorderWidth(f.Double(s, "BorderWidth"));
        BevelInner(f.Double(s, "BevelInner"));
        BevelOuter(f.Double(s, "BevelOuter"));
        BevelWidth(f.Double(s, "BevelWidth"));
        HasBackImage(f.Picture("BackPicture", backPicture_));
        HasMaskImage(f.Picture("MaskPicture", maskPicture_));
    }

    cameraDistanceFactor_ = Sng(
        Vistrel::Div(std::sin(0.7853981852531433),
                     std::sin(static_cast<double>(Sng(gaugeFieldOfView_ * Vistrel::kDegToRad)))));

    for (int16_t i = 0; i < bugsCount_; ++i) {
        bugID_ = i;
        std::string s = Index("Bug", i);
        BugOn(f.Bool(s, "BugOn"));
        BugColor(f.Long(s, "BugColor"));
        BugLength(f.Double(s, "BugLength"));
        BugScaleID(f.Int(s, "BugScaleID"));
        BugTicID(f.Int(s, "BugTicID"));
        BugValue(f.Double(s, "BugValue"));
        BugWidth(f.Double(s, "BugWidth"));
        BugBase(f.Double(s, "BugBase"));
        BugNormal(f.Int(s, "BugNormal"));
        BugImage(ImagePath(images, f.Text(s, "BugImage")));
        HasBugImage(f.Picture("BugImage", BugImage()));
    }

    for (int16_t i = 0; i < captionsCount_; ++i) {
        captionID_ = i;
        std::string s = Index("Caption", i);
        CaptionOn(f.Bool(s, "CaptionOn"));
        std::string text = f.Text(s, "Caption");
        Caption(text.empty() ? std::string(" ") : text);
        CaptionColor(f.Long(s, "CaptionColor"));
        CaptionBackColor(f.Long(s, "CaptionBackColor"));
        bool centred = f.Present(s, "CaptionCenter") ? f.Bool(s, "CaptionCenter") : false;
        std::string align = f.Text(s, "CaptionAlign");
        CaptionAlign(!align.empty() ? align : std::string(centred ? "C" : "L"));
        CaptionXRight(f.Text(s, "CaptionXRight"));
        CaptionFontID(f.Int(s, "CaptionFontID"));
        CaptionX(f.Double(s, "CaptionX"));
        CaptionY(f.Double(s, "CaptionY"));
    }

    for (int16_t i = 0; i < fontsCount_; ++i) {
        fontID_ = i;
        std::string s = Index("Font", i);
        Font(f.Text(s, "Font"));
        FontBold(f.Bool(s, "FontBold"));
        FontItalic(f.Bool(s, "FontItalic"));
        Fontname(f.Text(s, "Fontname"));
        FontSize(f.Single(s, "FontSize"));
        FontResolution(f.Int(s, "FontResolution"));
    }

    {
        const std::string s = "Frame";
        FrameBottom(f.Double(s, "FrameBottom"));
        FrameColor(f.Long(s, "FrameColor"));
        FrameLeft(f.Double(s, "FrameLeft"));
        FramePicture(ImagePath(avionelPath_ + "\\Imagery\\Frames", f.Text(s, "FramePicture")));
        FramePicScale(f.Double(s, "FramePicScale"));
        Frameright(f.Double(s, "Frameright"));
        FrameShape(f.Text(s, "FrameShape"));
        FrameStyle(f.Int(s, "FrameStyle"));
        FrameTop(f.Double(s, "FrameTop"));
        HasFrameImage(f.Picture("FramePicture", framePicture_));
    }

    for (int16_t i = 0; i < hubsCount_; ++i) {
        hubID_ = i;
        std::string s = Index("Hub", i);
        HubOn(f.Bool(s, "HubOn"));
        HubColor(f.Long(s, "HubColor"));
        HubRadius(f.Double(s, "HubRadius"));
        HubScaleID(f.Int(s, "HubScaleID"));
        HubImage(ImagePath(images, f.Text(s, "HubImage")));
        HasHubImage(f.Picture("HubImage", HubImage()));
    }

    for (int16_t i = 0; i < iconsCount_; ++i) {
        iconID_ = i;
        std::string s = Index("Icon", i);
        IconOn(f.Bool(s, "IconOn"));
        IconOpacity(f.Long(s, "IconOpacity"));
        IconColor(f.Long(s, "IconColor"));
        IconHeight(f.Double(s, "IconHeight"));
        IconWidth(f.Double(s, "IconWidth"));
        IconX(f.Double(s, "IconX"));
        IconY(f.Double(s, "IconY"));
        IconImage(ImagePath(images, f.Text(s, "IconImage")));
        HasIconImage(f.Picture("IconImage", IconImage()));
    }

    for (int16_t i = 0; i < needlesCount_; ++i) {
        needleID_ = i;
        std::string s = Index("Needle", i);
        NeedleOn(f.Bool(s, "NeedleOn"));
        NeedleColor(f.Long(s, "NeedleColor"));
        NeedleDigital(f.Bool(s, "NeedleDigital"));
        NeedleDigitalColor(f.Long(s, "NeedleDigitalColor"));
        NeedleDigitalBackColor(f.Long(s, "NeedleDigitalBackColor"));
        NeedleDigitalDecimals(f.Int(s, "NeedleDigitalDecimals"));
        NeedleDigitalFontID(f.Int(s, "NeedleDigitalFontID"));
        NeedleDigitalX(f.Double(s, "NeedleDigitalX"));
        NeedleDigitalY(f.Double(s, "NeedleDigitalY"));
        NeedleLength(f.Double(s, "NeedleLength"));
        NeedleScaleID(f.Int(s, "NeedleScaleID"));
        NeedleShape(f.Text(s, "NeedleShape"));
        NeedleStyle(f.Int(s, "NeedleStyle"));
        NeedleValue(f.Double(s, "NeedleValue"));
        NeedleScalar(f.Present(s, "NeedleScalar") ? f.Double(s, "NeedleScalar") : 1.0);
        std::string parameter = f.Text(s, "NeedleParameter");
        NeedleParameter(parameter.empty() ? std::string("0") : parameter);
        NeedleStopValue(f.Present(s, "NeedleStopvalue") ? f.Double(s, "NeedleStopvalue") : 0.0);
        NeedleSmoothing(f.Present(s, "NeedleSmoothing") ? f.Bool(s, "NeedleSmoothing") : false);
        NeedleWidth(f.Double(s, "NeedleWidth"));
        NeedleBase(f.Double(s, "NeedleBase"));
        NeedleNormal(f.Int(s, "NeedleNormal"));
        NeedleImage(ImagePath(images, f.Text(s, "NeedleImage")));
        HasNeedleImage(f.Picture("NeedleImage", NeedleImage()));
        if (f.Present(s, "NeedleHasSens")) NeedleHasSens(f.Bool(s, "NeedleHasSens"));
        if (NeedleHasSens()) {
            NeedleM1(f.Single(s, "NeedleM1"));
            NeedleX2(f.Single(s, "NeedleX2"));
            NeedleM2(f.Single(s, "NeedleM2"));
            NeedleX3(f.Single(s, "NeedleX3"));
            NeedleM3(f.Single(s, "NeedleM3"));
            NeedleX4(f.Single(s, "NeedleX4"));
            NeedleM4(f.Single(s, "NeedleM4"));
        } else {
            ScaleMaxValue(f.Double(Index("Scale", NeedleScaleID()), "ScaleMaxValue"));
            double m = ScaleMaxValue();
            // A scale without a maximum still gets a straight curve: its breakpoints must
            // not collapse onto 0, which would turn the curve quadratic.
            if (m == 0.0) m = 1.0;
            NeedleM1(1);
            NeedleX2(Sng(m / 3));
            NeedleM2(1);
            NeedleX3(Sng(m * 0.5));
            NeedleM3(1);
            NeedleX4(Sng(m * 0.75));
            NeedleM4(1);
        }
    }

    {
        const std::string s = "Outline";
        (void)f.Bool(s, "Outline");
        (void)f.Text(s, "OutlineAlign");
        (void)f.Text(s, "OutlineColor");
        (void)f.Text(s, "OutlineTitle");
        (void)f.Text(s, "OutlineWidth");
    }

    for (int16_t i = 0; i < scalesCount_; ++i) {
        scaleID_ = i;
        std::string s = Index("Scale", i);
        ScaleON(f.Bool(s, "ScaleON"));
        ScaleDirection(f.Int(s, "ScaleDirection"));
        ScaleMaxValue(f.Double(s, "ScaleMaxValue"));
        ScaleMinValue(f.Double(s, "ScaleMinValue"));
        ScaleOriginX(f.Single(s, "ScaleOriginX"));
        ScaleOriginY(f.Single(s, "ScaleOriginY"));
        ScaleStartAngle(f.Double(s, "ScaleStartAngle"));
        ScaleStopAngle(f.Double(s, "ScaleStopAngle"));
        ScaleRelSize(f.Single(s, "ScaleRelSize"));
        ScaleDrawOrder(f.Int(s, "ScaleDrawOrder"));
        ScaleClipMin(f.Single(s, "ScaleClipMin"));
        ScaleClipMax(f.Single(s, "ScaleClipMax"));
        ScaleClipAnnular(f.Bool(s, "ScaleClipAnnular"));
        ScaleClipTic(f.Bool(s, "ScaleClipTic"));
        ScaleClipNeedle(f.Bool(s, "ScaleClipNeedle"));
    }

    for (int16_t i = 0; i < ticsCount_; ++i) {
        ticID_ = i;
        std::string s = Index("Tic", i);
        TicON(f.Bool(s, "TicON"));
        TicOpacity(f.Int(s, "TicOpacity"));
        TicColor(f.Long(s, "TicColor"));
        TicDelta(f.Double(s, "TicDelta"));
        TicFloatOffset(f.Double(s, "TicFloatOffset"));
        TicFontID(f.Int(s, "TicFontID"));
        TicInnerRadius(f.Double(s, "TicInnerRadius"));
        TicLabel(f.Bool(s, "TicLabel"));
        TicLabelRadius(f.Double(s, "TicLabelRadius"));
        TicLabelRotated(f.Bool(s, "TicLabelRotated"));
        if (f.Present(s, "TicLabelXtraRotated"))
            TicLabelXtraRotated(f.Bool(s, "TicLabelXtraRotated"));
        TicOuterRadius(f.Double(s, "TicOuterRadius"));
        TicScaleID(f.Int(s, "TicScaleID"));
        double first = f.Double(s, "TicStartValue");
        TicStartValue(first);
        double last = f.Double(s, "TicStopValue");
        TicStopValue(last);
        // A ring has a quad for every step of its delta: one with more than a ring can be built
        // with is refused here, before a build would make a label texture for every step.
        double delta = TicDelta();
        if (delta != 0 && !(std::fabs(last - first) / std::fabs(delta) + 1 <= kMostLabels))
            Fail(vb::err::Overflow);
        TicStyle(f.Int(s, "TicStyle"));
        TicWidth(f.Double(s, "TicWidth"));
        TicNormal(f.Int(s, "TicNormal"));
        TicFactor(f.Single(s, "TicFactor"));
        TicOffset(f.Single(s, "TicOffset"));
        TicLabelOffset(f.Single(s, "TicLabelOffset"));
        TicLabelColor(f.Long(s, "TicLabelColor"));
        TicLabelBackColor(f.Long(s, "TicLabelBackColor"));
        TicLabelRepeat(1);
        TicLabelInvert(f.Bool(s, "TicLabelInvert"));
        if (f.Present(s, "TicDecimals")) TicDecimals(f.Int(s, "TicDecimals"));
        TicLabels(f.Count(s, "TicLabels", kMostLabels));
        int16_t labels = TicLabels();
        for (int16_t j = 0; j < labels; ++j)
            LabelValue(vb::Variant(j), f.Text(s, "LabelValue" + std::to_string(j)));
    }

    if (f.Present("Private", "RmiMode")) AdfInRmiMode(f.Bool("Private", "RmiMode"));

    annularID_ = captionID_ = hubID_ = needleID_ = ticID_ = bugID_ = iconID_ = 0;
    return false;
}
