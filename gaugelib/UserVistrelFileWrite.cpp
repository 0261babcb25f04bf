// Gauge definition files, the writing half: WriteIniFile and WriteIniSection. Every key is read
// through the control's own members, so the file holds the value a host would read.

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

std::string GroupName(const char* kind, int i) {
    return std::string(kind) + std::to_string(i);
}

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
            std::string s = GroupName("Annular", i);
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
            std::string s = GroupName("Bug", i);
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
            std::string s = GroupName("Caption", i);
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
            std::string s = GroupName("Font", i);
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
            std::string s = GroupName("Hub", i);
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
            std::string s = GroupName("Icon", i);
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
            std::string s = GroupName("Needle", i);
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
            std::string s = GroupName("Scale", i);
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
            std::string s = GroupName("Tic", i);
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
