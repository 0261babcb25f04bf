// Gauge definition files: ReadIniFile, WriteIniFile and WriteIniSection. Every key goes through
// the control's own members, so each value gets the member's rules on the way in and is the
// value a host would read on the way out.

#include <charconv>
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

// A save in progress: the file's text in memory, filled key by key with the private-profile
// writer's placement, and stored once at the end. A key the writer would refuse (a text with a
// line break) spoils the save, which then stores nothing.
class GaugeText {
  public:
    IniDocument& Document() { return doc_; }

    // Numbers in the ini class's form ("." as the decimal point); texts exactly as they are.
    void Put(const std::string& section, const std::string& key, const vb::Variant& value) {
        std::string text =
            value.IsString() ? value.StringValue() : clsReadWrite::TextToStore(value);
        // A member of type Double that the gauge keeps in single precision (a picture's scale)
        // is written as the Single it is: 0.9, not the 0.899999976158142 of its binary fraction.
        if (value.Type() == vb::VarType::Double) {
            const double d = value.ToDouble();
            const float single = static_cast<float>(d);
            if (std::isfinite(d) && static_cast<double>(single) == d)
                text = clsReadWrite::TextToStore(vb::Variant(single));
        }
        // A fraction the file holds with more digits than the gauge keeps reads back as the
        // gauge's value: it stays as written, so a save changes only what changed.
        if (const std::string* held = doc_.Value(section, key); held && *held != text) {
            const vb::VarType type = value.Type();
            double read = 0;
            const char* end = held->data() + held->size();
            const auto parsed = std::from_chars(held->data(), end, read);
            const bool number = parsed.ec == std::errc() && parsed.ptr == end;
            // (Some members of type Double keep single precision.)
            const float single = static_cast<float>(read);
            if (number && ((type == vb::VarType::Single && single == value.ToSingle()) ||
                           (type == vb::VarType::Double &&
                            (read == value.ToDouble() ||
                             static_cast<double>(single) == value.ToDouble()))))
                return;
        }
        if (!doc_.Put(section, key, text)) failed_ = true;
    }
    bool Failed() const { return failed_; }
    // Whether the text differs from what was read: an unchanged file is not written again.
    bool Changed() const { return doc_.Text() != original_; }
    void Start(IniDocument doc) {
        doc_ = std::move(doc);
        original_ = doc_.Text();
    }

  private:
    IniDocument doc_;
    std::string original_;
    bool failed_ = false;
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

// --- writing -------------------------------------------------------------------------------

namespace {

// Reading members for a save must not acknowledge changes that the next render still has to
// draw: the changed flags that some gets clear are put back afterwards.
struct FlagKeeper {
    UserVistrel& c;
    bool frame;
    std::vector<std::pair<clsShapes3D*, bool>> annulars, icons;

    explicit FlagKeeper(UserVistrel& control) : c(control), frame(control.FrameFlag()) {
        for (auto& e : c.Shapes().annulars.slots)
            if (e) annulars.emplace_back(e.get(), e->AnnularFlag());
        for (auto& e : c.Shapes().icons.slots)
            if (e) icons.emplace_back(e.get(), e->IconFlag());
    }
    ~FlagKeeper() {
        c.FrameFlag(frame);
        for (auto& [e, flag] : annulars) e->AnnularFlag(flag);
        for (auto& [e, flag] : icons) e->IconFlag(flag);
    }
};

}  // namespace

namespace {

using V = vb::Variant;

struct Writer {
    UserVistrel& c;
    GaugeText& f;
    bool wholeFile;

    void Meta() {
        const std::string s = "Meta";
        f.Put(s, "Family", V(c.Family()));
        f.Put(s, "CodeBase", V(c.CodeBase()));
        f.Put(s, "GaugeName", V(c.GaugeName()));
        f.Put(s, "Mode", V(c.Mode()));
        f.Put(s, "DispType", V(c.DispType()));
        f.Put(s, "Annulars", V(c.Annulars()));
        f.Put(s, "Bugs", V(c.Bugs()));
        f.Put(s, "Captions", V(c.Captions()));
        f.Put(s, "Fonts", V(c.Fonts()));
        f.Put(s, "Hubs", V(c.Hubs()));
        f.Put(s, "Icons", V(c.Icons()));
        f.Put(s, "Needles", V(c.Needles()));
        f.Put(s, "Scales", V(c.Scales()));
        f.Put(s, "tics", V(c.tics()));
        f.Put(s, "GaugeFieldOfView", V(c.GaugeFieldOfView()));
        f.Put(s, "InflateLinScale", V(c.InflateLinScale()));
        f.Put(s, "CaptionDrawOrder", V(c.CaptionDrawOrder()));
        f.Put(s, "IconDrawOrder", V(c.IconDrawOrder()));
        f.Put(s, "MaskDrawOrder", V(c.MaskDrawOrder()));
        f.Put(s, "HasMap", V(c.HasNavMap()));
        if (c.HasNavMap()) {
            f.Put(s, "NavLabelOffsetX", V(c.NavLabelOffsetX()));
            f.Put(s, "NavLabelOffsetY", V(c.NavLabelOffsetY()));
        }
        f.Put(s, "QuadSize", V(c.QuadSize()));
        f.Put(s, "RelativeResolution", V(c.RelativeResolution()));
        f.Put(s, "CameraPositionX", V(c.CameraPositionX()));
        f.Put(s, "CameraPositionY", V(c.CameraPositionY()));
        f.Put(s, "BlackGaugeEnabled", V(c.BlackGaugeEnabled()));
    }

    void Panel() {
        const std::string s = "Panel";
        f.Put(s, "Top", V(static_cast<int32_t>(c.ControlTop())));
        f.Put(s, "Left", V(static_cast<int32_t>(c.ControlLeft())));
        f.Put(s, "Height", V(static_cast<int32_t>(c.ControlHeight())));
        f.Put(s, "Width", V(static_cast<int32_t>(c.ControlWidth())));
        f.Put(s, "DirectionX", V(c.DirectionX()));
    }

    void Annulars() {
        for (int16_t i = 0; i < c.Annulars(); ++i) {
            c.AnnularID(i);
            std::string s = Index("Annular", i);
            f.Put(s, "AnnularID", V(i));
            f.Put(s, "AnnularOn", V(c.AnnularOn()));
            f.Put(s, "AnnularColor", V(c.AnnularColor()));
            f.Put(s, "AnnularFloatOffset", V(c.AnnularFloatOffset()));
            f.Put(s, "AnnularInnerRadius", V(c.AnnularInnerRadius()));
            f.Put(s, "AnnularOuterRadius", V(c.AnnularOuterRadius()));
            f.Put(s, "AnnularScaleID", V(c.AnnularScaleID()));
            f.Put(s, "AnnularStartValue", V(c.AnnularStartValue()));
            f.Put(s, "AnnularStopValue", V(c.AnnularStopValue()));
            f.Put(s, "AnnularNormal", V(c.AnnularNormal()));
            f.Put(s, "AnnularOffset", V(c.AnnularOffset()));
        }
    }

    void Back() {
        const std::string s = "Back";
        f.Put(s, "BackColor", V(c.BackColor()));
        f.Put(s, "BackPicture", V(modPublic::FileNameOfPath(c.BackPicture())));
        f.Put(s, "BackPicScale", V(c.BackPicScale()));
        f.Put(s, "MaskColor", V(c.MaskColor()));
        f.Put(s, "MaskPicture", V(modPublic::FileNameOfPath(c.MaskPicture())));
        f.Put(s, "MaskPicScale", V(c.MaskPicScale()));
        f.Put(s, "BorderWidth", V(c.BorderWidth()));
        f.Put(s, "BevelInner", V(c.BevelInner()));
        f.Put(s, "BevelOuter", V(c.BevelOuter()));
        f.Put(s, "BevelWidth", V(c.BevelWidth()));
    }

    void Bugs() {
        for (int16_t i = 0; i < c.Bugs(); ++i) {
            c.BugID(i);
            std::string s = Index("Bug", i);
            f.Put(s, "BugID", V(i));
            f.Put(s, "BugOn", V(c.BugOn()));
            f.Put(s, "BugColor", V(c.BugColor()));
            f.Put(s, "BugLength", V(c.BugLength()));
            f.Put(s, "BugScaleID", V(c.BugScaleID()));
            f.Put(s, "BugTicID", V(c.BugTicID()));
            f.Put(s, "BugValue", V(c.BugValue()));
            f.Put(s, "BugWidth", V(c.BugWidth()));
            f.Put(s, "BugBase", V(c.BugBase()));
            f.Put(s, "BugNormal", V(c.BugNormal()));
            f.Put(s, "BugImage", V(modPublic::FileNameOfPath(c.BugImage())));
        }
    }

    void Captions() {
        for (int16_t i = 0; i < c.Captions(); ++i) {
            c.CaptionID(i);
            std::string s = Index("Caption", i);
            f.Put(s, "CaptionID", V(i));
            f.Put(s, "CaptionOn", V(c.CaptionOn()));
            // The reader gives an empty caption one blank; a file that holds it empty keeps it so.
            std::string text = c.Caption();
            if (text == " ") {
                const std::string* stored = f.Document().Value(s, "Caption");
                const std::string* length = f.Document().Value(s, "CaptionLength");
                if (stored && stored->empty() && length && *length == "0") text.clear();
            }
            f.Put(s, "CaptionLength", V(static_cast<int32_t>(text.size())));
            f.Put(s, "Caption", V(text));
            f.Put(s, "CaptionColor", V(c.CaptionColor()));
            f.Put(s, "CaptionBackColor", V(c.CaptionBackColor()));
            f.Put(s, "CaptionAlign", V(c.CaptionAlign()));
            if (wholeFile) f.Put(s, "CaptionXRight", V(c.CaptionXRight()));
            f.Put(s, "CaptionFontID", V(c.CaptionFontID()));
            f.Put(s, "CaptionX", V(c.CaptionX()));
            f.Put(s, "CaptionY", V(c.CaptionY()));
        }
    }

    void Fonts() {
        for (int16_t i = 0; i < c.Fonts(); ++i) {
            c.FontID(i);
            std::string s = Index("Font", i);
            f.Put(s, "FontID", V(i));
            f.Put(s, "Font", V(c.Font()));
            f.Put(s, "FontBold", V(vb::CInt(c.FontBold())));
            f.Put(s, "FontItalic", V(vb::CInt(c.FontItalic())));
            f.Put(s, "Fontname", V(c.Fontname()));
            f.Put(s, "FontSize", V(c.FontSize()));
            f.Put(s, "FontStrikeOut", V(c.FontStrikethru()));
            f.Put(s, "FontUnderline", V(c.FontUnderline()));
            f.Put(s, "FontResolution", V(c.FontResolution()));
        }
    }

    void Frame() {
        const std::string s = "Frame";
        f.Put(s, "FrameBottom", V(c.FrameBottom()));
        f.Put(s, "FrameColor", V(c.FrameColor()));
        f.Put(s, "FrameLeft", V(c.FrameLeft()));
        f.Put(s, "FramePicture", V(modPublic::FileNameOfPath(c.FramePicture())));
        f.Put(s, "FramePicScale", V(c.FramePicScale()));
        f.Put(s, "Frameright", V(c.Frameright()));
        f.Put(s, "FrameShape", V(c.FrameShape()));
        f.Put(s, "FrameStyle", V(c.FrameStyle()));
        f.Put(s, "FrameTop", V(c.FrameTop()));
    }

    void Hubs() {
        for (int16_t i = 0; i < c.Hubs(); ++i) {
            c.HubID(i);
            std::string s = Index("Hub", i);
            f.Put(s, "HubID", V(i));
            f.Put(s, "HubOn", V(c.HubOn()));
            f.Put(s, "HubColor", V(c.HubColor()));
            f.Put(s, "HubRadius", V(c.HubRadius()));
            f.Put(s, "HubScaleID", V(c.HubScaleID()));
            f.Put(s, "HubImage", V(modPublic::FileNameOfPath(c.HubImage())));
        }
    }

    void Icons() {
        for (int16_t i = 0; i < c.Icons(); ++i) {
            c.IconID(i);
            std::string s = Index("Icon", i);
            f.Put(s, "IconID", V(i));
            f.Put(s, "IconOn", V(c.IconOn()));
            f.Put(s, "IconOpacity", V(c.IconOpacity()));
            f.Put(s, "IconColor", V(c.IconColor()));
            f.Put(s, "IconHeight", V(c.IconHeight()));
            f.Put(s, "IconWidth", V(c.IconWidth()));
            f.Put(s, "IconX", V(c.IconX()));
            f.Put(s, "IconY", V(c.IconY()));
            f.Put(s, "IconImage", V(modPublic::FileNameOfPath(c.IconImage())));
        }
    }

    void Needles() {
        for (int16_t i = 0; i < c.Needles(); ++i) {
            c.NeedleID(i);
            std::string s = Index("Needle", i);
            f.Put(s, "NeedleID", V(i));
            f.Put(s, "NeedleOn", V(c.NeedleOn()));
            f.Put(s, "NeedleColor", V(c.NeedleColor()));
            f.Put(s, "NeedleDigital", V(c.NeedleDigital()));
            f.Put(s, "NeedleDigitalColor", V(c.NeedleDigitalColor()));
            f.Put(s, "NeedleDigitalBackColor", V(c.NeedleDigitalBackColor()));
            f.Put(s, "NeedleDigitalDecimals", V(c.NeedleDigitalDecimals()));
            f.Put(s, "NeedleDigitalFontID", V(c.NeedleDigitalFontID()));
            f.Put(s, "NeedleDigitalX", V(c.NeedleDigitalX()));
            f.Put(s, "NeedleDigitalY", V(c.NeedleDigitalY()));
            f.Put(s, "NeedleLength", V(c.NeedleLength()));
            f.Put(s, "NeedleScaleID", V(c.NeedleScaleID()));
            f.Put(s, "NeedleShape", V(c.NeedleShape()));
            f.Put(s, "NeedleStyle", V(c.NeedleStyle()));
            // The angle goes back by the factor it came in with, so a save never shifts it.
            f.Put(s, "NeedleValue", V(c.NeedleValue() / Vistrel::kDegToRad));
            f.Put(s, "NeedleScalar", V(c.NeedleScalar()));
            f.Put(s, "NeedleParameter", V(c.NeedleParameter()));
            f.Put(s, "NeedleWidth", V(c.NeedleWidth()));
            f.Put(s, "NeedleBase", V(c.NeedleBase()));
            f.Put(s, "NeedleNormal", V(c.NeedleNormal()));
            f.Put(s, "NeedleImage", V(modPublic::FileNameOfPath(c.NeedleImage())));
            f.Put(s, "NeedleStopvalue", V(c.NeedleStopValue()));
            // The fitted curve and the smoothing go with every save, and a cleared curve is
            // saved as cleared, so neither a whole-file save nor a stale key loses them.
            f.Put(s, "NeedleHasSens", V(c.NeedleHasSens()));
            if (c.NeedleHasSens()) {
                f.Put(s, "NeedleM1", V(c.NeedleM1()));
                f.Put(s, "NeedleX2", V(c.NeedleX2()));
                f.Put(s, "NeedleM2", V(c.NeedleM2()));
                f.Put(s, "NeedleX3", V(c.NeedleX3()));
                f.Put(s, "NeedleM3", V(c.NeedleM3()));
                f.Put(s, "NeedleX4", V(c.NeedleX4()));
                f.Put(s, "NeedleM4", V(c.NeedleM4()));
            }
            f.Put(s, "NeedleSmoothing", V(c.NeedleSmoothing()));
        }
    }

    void Outline() {
        const std::string s = "Outline";
        f.Put(s, "Outline", V(int16_t{0}));
        f.Put(s, "OutlineAlign", V(int16_t{0}));
        f.Put(s, "OutlineColor", V(int16_t{0}));
        f.Put(s, "OutlineTitle", V(std::string()));
        f.Put(s, "OutlineWidth", V(int16_t{0}));
    }

    void Scales() {
        for (int16_t i = 0; i < c.Scales(); ++i) {
            c.ScaleID(i);
            std::string s = Index("Scale", i);
            f.Put(s, "ScaleID", V(i));
            f.Put(s, "ScaleON", V(c.ScaleON()));
            f.Put(s, "ScaleDirection", V(c.ScaleDirection()));
            f.Put(s, "ScaleMaxValue", V(c.ScaleMaxValue()));
            f.Put(s, "ScaleMinValue", V(c.ScaleMinValue()));
            f.Put(s, "ScaleOriginX", V(c.ScaleOriginX()));
            f.Put(s, "ScaleOriginY", V(c.ScaleOriginY()));
            f.Put(s, "ScaleStartAngle", V(c.ScaleStartAngle()));
            f.Put(s, "ScaleStopAngle", V(c.ScaleStopAngle()));
            f.Put(s, "ScaleRelSize", V(c.ScaleRelSize()));
            f.Put(s, "ScaleDrawOrder", V(c.ScaleDrawOrder()));
            f.Put(s, "ScaleClipMin", V(c.ScaleClipMinRaw()));
            f.Put(s, "ScaleClipMax", V(c.ScaleClipMax()));
            f.Put(s, "ScaleClipAnnular", V(c.ScaleClipAnnular()));
            f.Put(s, "ScaleClipTic", V(c.ScaleClipTic()));
            f.Put(s, "ScaleClipNeedle", V(c.ScaleClipNeedle()));
        }
    }

    void Tics() {
        for (int16_t i = 0; i < c.tics(); ++i) {
            c.TicID(i);
            std::string s = Index("Tic", i);
            f.Put(s, "TicID", V(i));
            f.Put(s, "TicON", V(c.TicON()));
            f.Put(s, "TicOpacity", V(c.TicOpacity()));
            f.Put(s, "TicColor", V(c.TicColor()));
            f.Put(s, "TicDelta", V(c.TicDelta()));
            f.Put(s, "TicFloatOffset", V(c.TicFloatOffset()));
            f.Put(s, "TicFontID", V(c.TicFontID()));
            f.Put(s, "TicInnerRadius", V(c.TicInnerRadius()));
            f.Put(s, "TicLabel", V(c.TicLabel()));
            f.Put(s, "TicLabelRadius", V(c.TicLabelRadius()));
            f.Put(s, "TicLabelRotated", V(c.TicLabelRotated()));
            f.Put(s, "TicLabelXtraRotated", V(c.TicLabelXtraRotated()));
            f.Put(s, "TicOuterRadius", V(c.TicOuterRadius()));
            f.Put(s, "TicScaleID", V(c.TicScaleID()));
            f.Put(s, "TicStartValue", V(c.TicStartValue() / Vistrel::kDegToRad));
            f.Put(s, "TicStopValue", V(c.TicStopValue() / Vistrel::kDegToRad));
            f.Put(s, "TicStyle", V(c.TicStyle()));
            f.Put(s, "TicWidth", V(c.TicWidth()));
            f.Put(s, "TicNormal", V(c.TicNormal()));
            f.Put(s, "TicFactor", V(c.TicFactor()));
            f.Put(s, "TicOffset", V(c.TicOffset()));
            f.Put(s, "TicLabelOffset", V(c.TicLabelOffset()));
            f.Put(s, "TicLabelColor", V(c.TicLabelColor()));
            f.Put(s, "TicLabelBackColor", V(c.TicLabelBackColor()));
            f.Put(s, "TicLabelInvert", V(c.TicLabelInvert()));
            f.Put(s, "TicDecimals", V(c.TicDecimals()));
            int16_t labels = c.TicLabels();
            f.Put(s, "TicLabels", V(labels));
            for (int16_t j = 0; j < labels; ++j)
                f.Put(s, "LabelValue" + std::to_string(j), V(c.LabelValue(V(j))));
        }
    }

    void ResetSelectors() {
        c.AnnularID(0);
        c.CaptionID(0);
        c.HubID(0);
        c.NeedleID(0);
        c.TicID(0);
        c.BugID(0);
        c.IconID(0);
    }
};

}  // namespace

namespace {

// Drops the reader's cached copy of a file just replaced behind its back.
void ForgetCachedCopy(const std::string& path) {
    win32::WritePrivateProfileString(std::nullopt, std::nullopt, std::nullopt, path);
}

// Runs the writer on a copy of the file's text; stores it once when it changed. False when a
// key was refused or the file could not be written; the file is then as it was.
template <typename WriteFn>
bool Save(UserVistrel& c, GaugeText& text, const std::string& path, const std::string& native,
          bool readable, bool wholeFile, WriteFn write) {
    {
        FlagKeeper keep(c);
        Writer w{c, text, wholeFile};
        struct Reset {
            Writer& w;
            ~Reset() { w.ResetSelectors(); }
        } reset{w};
        write(w);
    }
    if (text.Failed()) return false;
    if (!text.Changed()) return true;
    // A file that is there but cannot be read is never written over as if it were empty.
    if (!readable) return false;
    bool stored = text.Document().Store(native);
    ForgetCachedCopy(path);
    return stored;
}

}  // namespace

namespace {

void WriteGroup(Writer& w, const std::string& section) {
    if (section == "Meta")
        w.Meta();
    else if (section == "Panel")
        w.Panel();
    else if (section == "Annulars")
        w.Annulars();
    else if (section == "Back")
        w.Back();
    else if (section == "Bugs")
        w.Bugs();
    else if (section == "Captions")
        w.Captions();
    else if (section == "Fonts")
        w.Fonts();
    else if (section == "Frame")
        w.Frame();
    else if (section == "Hubs")
        w.Hubs();
    else if (section == "Icons")
        w.Icons();
    else if (section == "Needles") {
        w.Needles();
        w.Outline();
    } else if (section == "Scales")
        w.Scales();
    else if (section == "Tics")
        w.Tics();
}

}  // namespace

void UserVistrel::WriteIniSection(const std::string& section, const std::string& iniFile) {
    std::string native = win32::Path::Native(iniFile);
    GaugeText text;
    IniDocument doc;
    bool readable = IniDocument::Load(native, doc);
    text.Start(std::move(doc));
    bool saved = Save(*this, text, iniFile, native, readable, false,
                      [&](Writer& w) { WriteGroup(w, section); });
    if (!saved) Fail(vb::err::PathFileAccessError);
}

std::string UserVistrel::IniSectionText(const std::vector<std::string>& groups) {
    int16_t* const selectors[] = {&annularID_, &bugID_,    &captionID_, &fontID_, &hubID_,
                                  &iconID_,    &needleID_, &scaleID_,   &ticID_};
    int16_t kept[std::size(selectors)];
    for (size_t i = 0; i < std::size(selectors); ++i) kept[i] = *selectors[i];
    GaugeText text;
    {
        FlagKeeper keep(*this);
        Writer w{*this, text, false};
        for (const std::string& g : groups) WriteGroup(w, g);
    }
    for (size_t i = 0; i < std::size(selectors); ++i) *selectors[i] = kept[i];
    return text.Document().Text();
}

bool UserVistrel::WriteIniFile(const std::string& file, bool killFile) {
    std::string path = GaugeFilePath(file);
    std::string native = win32::Path::Native(path);
    if (native.empty()) return false;
    // The gauge is written whole into a scratch file beside the old one, which is replaced only
    // once every key is in: a failure on the way leaves the old file as it was.
    IniDocument old;
    bool readable = IniDocument::Load(native, old);
    GaugeText text;
    if (killFile) {
        // What the panel program keeps for itself survives a fresh save.
        text.Start(IniDocument());
        std::vector<std::string> priv = old.SectionBody("Private");
        if (!priv.empty()) text.Document().PutSection("Private", priv);
    } else {
        if (!readable) return false;
        text.Start(std::move(old));
    }
    return Save(*this, text, path, native, true, true, [](Writer& w) {
        w.Meta();
        w.Panel();
        w.Annulars();
        w.Back();
        w.Bugs();
        w.Captions();
        w.Fonts();
        w.Frame();
        w.Hubs();
        w.Icons();
        w.Needles();
        w.Outline();
        w.Scales();
        w.Tics();
    });
}
