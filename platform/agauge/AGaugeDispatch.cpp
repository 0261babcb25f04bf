// The control's automation layer: one table of members with their dispatch ids, reaching the
// typed members through Variant arguments.

#include <cctype>
#include <string>
#include <unordered_map>

#include "platform/agauge/AGauge.h"
#include "platform/vb/Error.h"

namespace agauge {

namespace {

using Args = std::vector<vb::Variant>;
using Getter = vb::Variant (*)(AGauge&);
using Letter = void (*)(AGauge&, const vb::Variant&);
using Caller = vb::Variant (*)(AGauge&, Args&);

// Raised for a wrong number of arguments, both by Dispatch and by the handlers that count their
// own.
constexpr int kWrongArguments = 450;

// One row of the member table. A null pointer means the member doesn't support that kind of
// access, and Dispatch tests for it before calling. The handlers are plain function pointers, so
// the lambdas in the table can't capture anything; the gauge comes in as an argument.
struct Entry {
    MemberInfo info;
    Getter get;
    Letter let;
    Caller call;
};

// Used both for the keys of the name index and for the names looked up in it, which is what makes
// member names case-insensitive.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Accessor shorthands: a property of type T read and written through the typed members.
#define AG_RW(NAME, ID, GETEXPR, LETEXPR)                                                     \
    Entry {                                                                                   \
        {#NAME, ID, MemberAccess::ReadWrite}, [](AGauge& g) { return vb::Variant(GETEXPR); }, \
            [](AGauge& g, const vb::Variant& v) { LETEXPR; }, nullptr                         \
    }
// The null setter is what makes a member read-only: Dispatch raises an error on Let before it
// looks at the arguments. The access value beside it only describes this to users of Members.
#define AG_RO(NAME, ID, GETEXPR)                                                             \
    Entry {                                                                                  \
        {#NAME, ID, MemberAccess::ReadOnly}, [](AGauge& g) { return vb::Variant(GETEXPR); }, \
            nullptr, nullptr                                                                 \
    }
// These rely on each typed member being a pair of overloads, g.NAME() to read and g.NAME(x) to
// write. The letters g and v are the lambda parameters in AG_RW, so expressions passed to it must
// use those names. Conversion comes before the setter, so a Variant that can't be converted never
// reaches the member.
#define AG_I(NAME, ID) AG_RW(NAME, ID, g.NAME(), g.NAME(vb::CInt(v)))
#define AG_L(NAME, ID) AG_RW(NAME, ID, g.NAME(), g.NAME(vb::CLng(v)))
#define AG_S(NAME, ID) AG_RW(NAME, ID, g.NAME(), g.NAME(vb::CSng(v)))
#define AG_B(NAME, ID) AG_RW(NAME, ID, g.NAME(), g.NAME(vb::CBool(v)))
// The getter builds a std::string first, so the Variant is made from a string whatever text type
// the member returns.
#define AG_T(NAME, ID) AG_RW(NAME, ID, std::string(g.NAME()), g.NAME(vb::CStr(v)))

// Built once on first use and not changed afterwards. Both indexes keep pointers into this vector,
// so it must not grow or be reordered once they exist. Ids and lower-case names must be unique:
// with a duplicate, the later row would replace the earlier one in the index.
const std::vector<Entry>& Table() {
    static const std::vector<Entry> table = {
        // container properties, in panel pixels
        AG_RW(Top, 200, g.PixelTop(), g.SetPixelTop(vb::CSng(v))),
        AG_RW(Left, 201, g.PixelLeft(), g.SetPixelLeft(vb::CSng(v))),
        AG_RW(Height, 202, g.PixelHeight(), g.SetPixelHeight(vb::CSng(v))),
        AG_RW(Width, 203, g.PixelWidth(), g.SetPixelWidth(vb::CSng(v))),
        AG_RO(Name, 204, g.Name()),
        AG_RO(Index, 205, g.Index()),
        AG_RW(Enabled, 206, g.Enabled(), g.SetEnabled(vb::CBool(v))),
        AG_RW(Visible, 207, g.Visible(), g.SetVisible(vb::CBool(v))),
        AG_RW(Tag, 208, g.Tag(), g.SetTag(vb::CStr(v))),
        AG_RW(ToolTipText, 209, g.ToolTipText(), g.SetToolTipText(vb::CStr(v))),
        AG_RW(BackColor, 210, g.BackColor(), g.SetBackColor(vb::CLng(v))),
        // whole control
        AG_B(Outline, 5),
        AG_L(OutlineColor, 7),
        AG_L(FrameColor, 12),
        AG_T(FrameShape, 100),
        AG_I(FrameStyle, 101),
        AG_S(BorderWidth, 102),
        AG_I(BevelOuter, 103),
        AG_S(BevelWidth, 104),
        AG_T(OutlineTitle, 105),
        AG_T(BackPicture, 106),
        AG_I(RenderBlank, 107),
        // counts
        AG_I(Tics, 110),
        AG_I(Captions, 111),
        AG_I(Needles, 112),
        AG_I(Scales, 113),
        AG_I(Hubs, 114),
        AG_I(Fonts, 115),
        AG_I(Pointers, 116),
        AG_RO(LastTic, 43, g.LastTic()),
        AG_RO(LastNeedle, 65, g.LastNeedle()),
        // selectors
        AG_I(TicID, 44),
        AG_I(CaptionID, 46),
        AG_I(NeedleID, 66),
        AG_I(HubID, 61),
        AG_I(PointerID, 20),
        AG_I(ScaleID, 120),
        AG_I(FontID, 121),
        // tics
        AG_L(TicColor, 30),
        AG_S(TicInnerRadius, 33),
        AG_S(TicOuterRadius, 37),
        AG_S(TicWidth, 130),
        AG_S(TicFloatOffset, 131),
        AG_I(TicScaleID, 132),
        AG_I(TicStyle, 133),
        AG_B(TicLabel, 134),
        AG_S(TicStartValue, 135),
        AG_S(TicStopValue, 136),
        // captions; a call with one argument sets the selected caption's text too
        Entry{{"Caption", -518, MemberAccess::ReadWrite},
              [](AGauge& g) { return g.Caption(); },
              [](AGauge& g, const vb::Variant& v) { g.Caption(v); },
              [](AGauge& g, Args& a) {
                  // Because this row has a call handler, Dispatch doesn't fall back to reading:
                  // Caption called without an argument is an error, unlike the other readable
                  // properties.
                  if (a.size() != 1) vb::Raise(kWrongArguments);
                  g.Caption(a[0]);
                  // An empty Variant stands for a call without a result.
                  return vb::Variant();
              }},
        AG_L(CaptionColor, 47),
        AG_S(CaptionX, 49),
        AG_S(CaptionY, 50),
        AG_I(CaptionFontID, 140),
        AG_I(CaptionAlign, 141),
        // needles
        Entry{{"NeedleValue", 77, MemberAccess::ReadWrite},
              [](AGauge& g) { return g.NeedleValue(); },
              [](AGauge& g, const vb::Variant& v) { g.NeedleValue(v); },
              nullptr},
        AG_I(NeedleLevel, 69),
        AG_L(NeedleColor, 150),
        AG_L(NeedleDigitalColor, 151),
        AG_S(NeedleDigitalX, 152),
        AG_S(NeedleDigitalY, 153),
        AG_I(NeedleDigitalFontID, 154),
        AG_T(NeedleFormat, 155),
        // scales
        AG_S(ScaleOriginX, 160),
        AG_S(ScaleOriginY, 161),
        AG_S(ScaleStartAngle, 162),
        AG_S(ScaleStopAngle, 163),
        // hubs
        AG_L(HubColor, 62),
        AG_S(HubX, 170),
        AG_S(HubY, 171),
        AG_S(HubRadius, 172),
        // fonts
        AG_RW(Font, 180, g.FontName(), g.FontName(vb::CStr(v))),
        AG_S(FontSize, 181),
        AG_B(FontBold, 182),
        AG_B(FontItalic, 183),
        AG_B(FontStrikethru, 184),
        AG_B(FontUnderline, 185),
        // pointers
        AG_S(PointerPosition, 25),
        AG_RW(PointerTics, 190, g.PointerTics(), g.PointerTics(vb::CStr(v))),
        AG_RW(PointerCaptions, 191, g.PointerCaptions(), g.PointerCaptions(vb::CStr(v))),
        // methods
        Entry{{"ZOrder", 300, MemberAccess::Method},
              nullptr,
              nullptr,
              [](AGauge& g, Args& a) {
                  // Zero or one argument is accepted, and the typed method is called without it.
                  if (a.size() > 1) vb::Raise(kWrongArguments);
                  g.ZOrder();
                  return vb::Variant();
              }},
    };
    return table;
}

#undef AG_RW
#undef AG_RO
#undef AG_I
#undef AG_L
#undef AG_S
#undef AG_B
#undef AG_T

// The index is filled on the first lookup, which also builds the table. An unknown id gives null,
// which Dispatch turns into an error.
const Entry* ById(int32_t id) {
    static const std::unordered_map<int32_t, const Entry*> index = [] {
        std::unordered_map<int32_t, const Entry*> m;
        for (const Entry& e : Table()) m[e.info.dispId] = &e;
        return m;
    }();
    auto it = index.find(id);
    return it == index.end() ? nullptr : it->second;
}

// Keys are stored in lower case, so "TicColor" and "TICCOLOR" find the same row.
const Entry* ByName(std::string_view name) {
    static const std::unordered_map<std::string, const Entry*> index = [] {
        std::unordered_map<std::string, const Entry*> m;
        for (const Entry& e : Table()) m[Lower(e.info.name)] = &e;
        return m;
    }();
    auto it = index.find(Lower(name));
    return it == index.end() ? nullptr : it->second;
}

// The one place where access rules are enforced, shared by lookups by name and by id. Support for
// the access kind is tested before the argument count, so setting a read-only member reports the
// missing support even when the count is wrong too.
vb::Variant Dispatch(AGauge& g, const Entry* e, InvokeKind kind, Args& args) {
    if (!e) vb::Raise(vb::err::ObjectDoesNotSupport);
    switch (kind) {
        case InvokeKind::Get:
            if (!e->get) vb::Raise(vb::err::ObjectDoesNotSupport);
            if (!args.empty()) vb::Raise(kWrongArguments);
            return e->get(g);
        case InvokeKind::Let:
            if (!e->let) vb::Raise(vb::err::ObjectDoesNotSupport);
            // Exactly one value is required, which also guards the args[0] below.
            if (args.size() != 1) vb::Raise(kWrongArguments);
            e->let(g, args[0]);
            return {};
        case InvokeKind::Call:
            // A member's own call handler comes first and checks its own arguments. With no such
            // handler, a readable property called with arguments ends in the error below.
            if (e->call) return e->call(g, args);
            // A property called with no argument reads it.
            if (e->get && args.empty()) return e->get(g);
            vb::Raise(vb::err::ObjectDoesNotSupport);
    }
    return {};
}

}  // namespace

// Copies the public part of each row in table order, once. The returned reference stays valid
// because the list is static.
const std::vector<MemberInfo>& AGauge::Members() {
    static const std::vector<MemberInfo> members = [] {
        std::vector<MemberInfo> m;
        for (const Entry& e : Table()) m.push_back(e.info);
        return m;
    }();
    return members;
}

// An unknown name gives nothing here, whereas Invoke raises an error for it, so a caller can probe
// for a member without handling an exception.
std::optional<int32_t> AGauge::DispIdOfName(std::string_view name) {
    const Entry* e = ByName(name);
    if (!e) return std::nullopt;
    return e->info.dispId;
}

// The arguments travel by reference down to the handler, so a call handler could change the
// caller's vector; those in the table only read it.
vb::Variant AGauge::Invoke(int32_t dispId, InvokeKind kind, std::vector<vb::Variant>& args) {
    return Dispatch(*this, ById(dispId), kind, args);
}

// Each call lowers the name and looks it up again; a caller that keeps the id from DispIdOfName
// avoids that work.
vb::Variant AGauge::Invoke(std::string_view name, InvokeKind kind, std::vector<vb::Variant>& args) {
    return Dispatch(*this, ByName(name), kind, args);
}

// Invoke takes a non-const reference, so a named empty vector is needed even though a read has no
// arguments.
vb::Variant AGauge::Get(std::string_view name) {
    Args none;
    return Invoke(name, InvokeKind::Get, none);
}

// Wraps a copy of the value as the single argument that Let demands. Design loading comes in here,
// so its unknown or read-only names fail just as they do for automation.
void AGauge::Let(std::string_view name, const vb::Variant& value) {
    Args args{value};
    Invoke(name, InvokeKind::Let, args);
}

vb::Variant AGauge::Get(int32_t dispId) {
    Args none;
    return Invoke(dispId, InvokeKind::Get, none);
}

// Same as the named form, but an id not in the table is what fails.
void AGauge::Let(int32_t dispId, const vb::Variant& value) {
    Args args{value};
    Invoke(dispId, InvokeKind::Let, args);
}

}  // namespace agauge
