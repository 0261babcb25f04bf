// Gauge definition files, the writing half: WriteIniFile and WriteIniSection, one loop over the
// keys of GaugeFileKeys.h. Every key is read through the control's own members, so the file holds
// the value a host would read.

#include <charconv>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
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

std::string GroupName(const char* kind, int i) {
    return std::string(kind) + std::to_string(i);
}

// Whether a name is the prefix's name of an index at or past n (as GroupName spells one; the
// prefix in any case, as the file's names match).
bool NamesIndexPast(std::string_view name, std::string_view prefix, int n) {
    if (name.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    const std::string_view digits = name.substr(prefix.size());
    int index = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    return parsed.ec == std::errc() && parsed.ptr == digits.data() + digits.size() &&
           digits == std::to_string(index) && index >= n;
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
using gaugefile::Key;
using gaugefile::Kind;

struct Writer {
    UserVistrel& c;
    GaugeText& f;
    bool wholeFile;

    // The reader gives an empty caption one blank; a file that holds it empty keeps it so.
    std::string SavedCaption(const std::string& s) {
        std::string text = c.Caption();
        if (text == " ") {
            const std::string* stored = f.Document().Value(s, "Caption");
            const std::string* length = f.Document().Value(s, "CaptionLength");
            if (stored && stored->empty() && length && *length == "0") text.clear();
        }
        return text;
    }

    // Writes one key from the control's member, as the type of the key's kind.
    void Put(const std::string& s, const Key& k, int16_t index) {
        using namespace gaugefile;
        if ((k.how & kReadOnly) || ((k.how & kWholeFile) && !wholeFile)) return;
        if (((k.how & kWithMap) && !c.HasNavMap()) || ((k.how & kWithCurve) && !c.NeedleHasSens()))
            return;
        if (k.how & kUnused) return f.Put(s, k.name, V(std::string(k.extra)));
        switch (k.kind) {
            case Kind::Index:
                return f.Put(s, k.name, V(index));
            case Kind::Picture:
            case Kind::FramePicture:
                return f.Put(s, k.name, V(modPublic::FileNameOfPath(vb::CStr(c.Get(k.Source())))));
            case Kind::Caption:
                return f.Put(s, k.name, V(SavedCaption(s)));
            case Kind::CaptionLength:
                return f.Put(s, k.name, V(static_cast<int32_t>(SavedCaption(s).size())));
            case Kind::Labels: {
                const int16_t labels = c.TicLabels();
                f.Put(s, k.name, V(labels));
                for (int16_t j = 0; j < labels; ++j)
                    f.Put(s, "LabelValue" + std::to_string(j), V(c.LabelValue(V(j))));
                if (wholeFile) DropPast(s, "LabelValue", labels);
                return;
            }
            default:
                break;
        }
        const V v = c.Get(k.Source());
        switch (k.kind) {
            case Kind::Bool:
            case Kind::Curve:
                return f.Put(s, k.name, V(vb::CBool(v)));
            case Kind::BoolNumber:
                return f.Put(s, k.name, V(vb::CInt(vb::CBool(v))));
            case Kind::Int:
            case Kind::Count:
            case Kind::WholeSingle:
                return f.Put(s, k.name, V(vb::CInt(v)));
            case Kind::Long:
                return f.Put(s, k.name, V(vb::CLng(v)));
            case Kind::Single:
                return f.Put(s, k.name, V(vb::CSng(v)));
            case Kind::Double:
                return f.Put(
                    s, k.name,
                    V((k.how & kDegrees) ? vb::CDbl(v) / Vistrel::kDegToRad : vb::CDbl(v)));
            default:
                return f.Put(s, k.name, V(vb::CStr(v)));
        }
    }

    void Group(const gaugefile::Group& g) {
        if (!g.Elements()) {
            for (const Key& k : g.keys) Put(g.section, k, 0);
            return;
        }
        const int16_t n = vb::CInt(c.Get(g.count));
        for (int16_t i = 0; i < n; ++i) {
            c.Let(g.selector, V(i));
            const std::string s = GroupName(g.section, i);
            for (const Key& k : g.keys) Put(s, k, i);
        }
        if (wholeFile) DropPast(std::nullopt, g.section, n);
    }

    // The whole gauge is in the file: what its counts no longer hold (the sections of elements
    // removed since the file was written, a ring's label texts past its count) is dropped, so
    // a removed element leaves nothing behind. The section saves of the panel program change
    // no count and keep the file's other sections as they are.
    void DropPast(const std::optional<std::string>& section, const char* prefix, int n) {
        IniDocument& doc = f.Document();
        const std::vector<std::string> names =
            section ? doc.KeyNames(*section) : doc.SectionNames();
        for (const std::string& name : names) {
            if (!NamesIndexPast(name, prefix, n)) continue;
            // The first of a name is the one read: each later one would become it in turn.
            while (section ? doc.DeleteKey(*section, name) : doc.DeleteSection(name)) {
            }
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

// A section save: the groups of that name ("Needles" writes the outline after them).
void WriteGroup(Writer& w, const std::string& name) {
    for (const gaugefile::Group& g : gaugefile::Groups())
        if (g.name && name == g.name) w.Group(g);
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
        for (const gaugefile::Group& g : gaugefile::Groups()) w.Group(g);
    });
}
