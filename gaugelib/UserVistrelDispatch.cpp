// The control's automation layer: the member table generated from UserVistrelMembers.h, the
// dispatch ids it gives every member, and calls by name or id with Variant arguments, all
// reaching the typed members.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <unordered_map>

#include "gaugelib/UserVistrel.h"
#include "gaugelib/VistrelNumerics.h"

namespace {

using Args = std::vector<vb::Variant>;
using Getter = vb::Variant (*)(UserVistrel&, Args&);
using Letter = void (*)(UserVistrel&, Args&);
using Caller = vb::Variant (*)(UserVistrel&, Args&);

// Calls by name or id meet in one table of function pointers, built from the member list on first
// use and shared by every control. A name goes through a lower-case hash map, an id through an
// index array for properties or one for methods, and InvokeEntry then picks the entry's getter,
// letter or caller. That function checks the argument count, converts the Variants to the typed
// parameters and calls the member on the control passed in. This constant is the error raised when
// the count is wrong.
constexpr int kWrongArguments = 450;

// Runs before an argument is read or the control is touched, so the a[0], a[1] accesses that
// follow stay within the vector.
void Require(const Args& a, size_t n) {
    if (a.size() != n) vb::Raise(kWrongArguments);
}

// Optional trailing arguments: at least min and at most max.
void RequireBetween(const Args& a, size_t min, size_t max) {
    if (a.size() < min || a.size() > max) vb::Raise(kWrongArguments);
}

// A method entry has only call set, a property entry only get and let. A null get or let marks the
// side a write-only or read-only property lacks.
struct Entry {
    MemberInfo info;
    Getter get;
    Letter let;
    Caller call;
};

// Both the table keys and the names looked up pass through here, which is what makes lookup ignore
// case. The cast to unsigned char is needed because tolower is undefined for negative char values.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Method calls by Variant arguments; arrays travel only through the typed interface.
struct VistrelDispatch {
    // Raises before looking at the arguments, so SetLines with no arguments fails with a type
    // mismatch, not with 450. Being noreturn, it lets the wrappers that call it end without a
    // return statement.
    [[noreturn]] static vb::Variant NeedsArrays(UserVistrel&, Args&) {
        vb::Raise(vb::err::TypeMismatch);
    }
    // The method entry macro builds the name Call_ plus the member name, so a method in the member
    // list needs a wrapper spelled exactly that way or the table does not compile.
    static vb::Variant Call_Initialise(UserVistrel& c, Args& a) {
        Require(a, 0);
        return vb::Variant(c.Initialise());
    }
    static vb::Variant Call_InitData(UserVistrel& c, Args& a) {
        Require(a, 0);
        c.InitData();
        return {};
    }
    static vb::Variant Call_InitScale(UserVistrel& c, Args& a) {
        Require(a, 0);
        c.InitScale();
        return {};
    }
    static vb::Variant Call_Render(UserVistrel& c, Args& a) {
        Require(a, 0);
        c.Render();
        return {};
    }
    static vb::Variant Call_DrawGauge(UserVistrel& c, Args& a) {
        Require(a, 1);
        c.DrawGauge(vb::CInt(a[0]));
        return {};
    }
    static vb::Variant Call_Transform3D(UserVistrel& c, Args& a) {
        Require(a, 10);
        c.Transform3D(vb::CSng(a[0]), vb::CSng(a[1]), vb::CSng(a[2]), vb::CSng(a[3]),
                      vb::CSng(a[4]), vb::CSng(a[5]), vb::CSng(a[6]), vb::CSng(a[7]),
                      vb::CSng(a[8]), vb::CSng(a[9]));
        return {};
    }
    static vb::Variant Call_Transform3DZRaw(UserVistrel& c, Args& a) {
        Require(a, 1);
        c.Transform3DZRaw(vb::CSng(a[0]));
        return {};
    }
    static vb::Variant Call_TransLate3DRaw(UserVistrel& c, Args& a) {
        Require(a, 3);
        c.TransLate3DRaw(vb::CSng(a[0]), vb::CSng(a[1]), vb::CSng(a[2]));
        return {};
    }
    static vb::Variant Call_ReadIniFile(UserVistrel& c, Args& a) {
        Require(a, 1);
        return vb::Variant(c.ReadIniFile(vb::CStr(a[0])));
    }
    static vb::Variant Call_WriteIniSection(UserVistrel& c, Args& a) {
        Require(a, 2);
        c.WriteIniSection(vb::CStr(a[0]), vb::CStr(a[1]));
        return {};
    }
    static vb::Variant Call_WriteIniFile(UserVistrel& c, Args& a) {
        RequireBetween(a, 1, 2);
        // A missing second argument and an Empty one both mean false, the same default the typed
        // member has.
        bool kill = a.size() > 1 && !a[1].IsEmpty() ? vb::CBool(a[1]) : false;
        return vb::Variant(c.WriteIniFile(vb::CStr(a[0]), kill));
    }
    static vb::Variant Call_SetSymbols(UserVistrel& c, Args& a) { NeedsArrays(c, a); }
    static vb::Variant Call_SetSymbols_6(UserVistrel& c, Args& a) { NeedsArrays(c, a); }
    static vb::Variant Call_SetLines(UserVistrel& c, Args& a) { NeedsArrays(c, a); }
    static vb::Variant Call_SetLines_6(UserVistrel& c, Args& a) { NeedsArrays(c, a); }
    static vb::Variant Call_SetMapLabels(UserVistrel& c, Args& a) { NeedsArrays(c, a); }
    static vb::Variant Call_ClearLines(UserVistrel& c, Args& a) {
        Require(a, 0);
        c.ClearLines();
        return {};
    }
    static vb::Variant Call_ClearSymbols(UserVistrel& c, Args& a) {
        Require(a, 0);
        c.ClearSymbols();
        return {};
    }
    static vb::Variant Call_ClearMapLabels(UserVistrel& c, Args& a) {
        Require(a, 0);
        c.ClearMapLabels();
        return {};
    }
    static vb::Variant Call_SymbolFromLib(UserVistrel& c, Args& a) {
        Require(a, 1);
        // The typed member takes a std::string by reference, so it works on a local copy that is
        // then put back into the caller's argument. A number passed in thus comes back as text,
        // and if the call throws, the argument keeps its old value.
        std::string navType = vb::CStr(a[0]);
        vb::Variant r = c.SymbolFromLib(navType);
        a[0] = vb::Variant(navType);
        return r;
    }
    static vb::Variant Call_SetMapTransformationXYR(UserVistrel& c, Args& a) {
        Require(a, 3);
        return vb::Variant(
            c.SetMapTransformationXYR(vb::CSng(a[0]), vb::CSng(a[1]), vb::CSng(a[2])));
    }
    static vb::Variant Call_DoSensitivityPositive(UserVistrel& c, Args& a) {
        Require(a, 2);
        c.DoSensitivityPositive(vb::CInt(a[0]), vb::CSng(a[1]));
        return {};
    }
    static vb::Variant Call_DoSensitivity(UserVistrel& c, Args& a) {
        Require(a, 3);
        c.DoSensitivity(vb::CInt(a[0]), vb::CInt(a[1]), vb::CSng(a[2]));
        return {};
    }
    static vb::Variant Call_writeparameters(UserVistrel& c, Args& a) {
        Require(a, 0);
        c.writeparameters();
        return {};
    }
// The Variant is handed on unconverted because the adders themselves decide what a non-numeric or
// Empty value means.
#define VISTREL_ADDER(Name)                                   \
    static vb::Variant Call_##Name(UserVistrel& c, Args& a) { \
        Require(a, 1);                                        \
        c.Name(a[0]);                                         \
        return {};                                            \
    }
    VISTREL_ADDER(AddCaption)
    VISTREL_ADDER(AddScale)
    VISTREL_ADDER(AddTic)
    VISTREL_ADDER(AddAnnular)
    VISTREL_ADDER(AddNeedle)
    VISTREL_ADDER(AddBug)
    VISTREL_ADDER(AddFont)
    VISTREL_ADDER(AddHub)
    VISTREL_ADDER(AddIcon)
#undef VISTREL_ADDER
};

namespace {

#define VISTREL_FROM_B(v) vb::CBool(v)
#define VISTREL_FROM_I(v) vb::CInt(v)
#define VISTREL_FROM_L(v) vb::CLng(v)
#define VISTREL_FROM_S(v) vb::CSng(v)
#define VISTREL_FROM_D(v) vb::CDbl(v)
#define VISTREL_FROM_T(v) vb::CStr(v)

// Getter and setter share one name, so the argument count in c.N() selects the overload. The
// lambdas capture nothing, which lets them convert to the plain function pointers in Entry.
#define VISTREL_GET_RW(N, T)                     \
    [](UserVistrel& c, Args& a) -> vb::Variant { \
        Require(a, 0);                           \
        return vb::Variant(c.N());               \
    }
#define VISTREL_GET_RO(N, T) VISTREL_GET_RW(N, T)
// InvokeEntry turns this null into the unsupported-member error.
#define VISTREL_GET_WO(N, T) nullptr
// An indexed property takes its index as a raw Variant: one argument for a get, two for a let with
// the value last.
#define VISTREL_GET_RWX(N, T)                    \
    [](UserVistrel& c, Args& a) -> vb::Variant { \
        Require(a, 1);                           \
        return vb::Variant(c.N(a[0]));           \
    }
#define VISTREL_LET_RW(N, T)         \
    [](UserVistrel& c, Args& a) {    \
        Require(a, 1);               \
        c.N(VISTREL_FROM_##T(a[0])); \
    }
#define VISTREL_LET_WO(N, T) VISTREL_LET_RW(N, T)
#define VISTREL_LET_RO(N, T) nullptr
#define VISTREL_LET_RWX(N, T)              \
    [](UserVistrel& c, Args& a) {          \
        Require(a, 2);                     \
        c.N(a[0], VISTREL_FROM_##T(a[1])); \
    }
#define VISTREL_ACCESS_RW MemberAccess::ReadWrite
#define VISTREL_ACCESS_RO MemberAccess::ReadOnly
#define VISTREL_ACCESS_WO MemberAccess::WriteOnly
#define VISTREL_ACCESS_RWX MemberAccess::Indexed

// The first character of the stringized type letter becomes MemberInfo::type, so T gives 'T'. The
// trailing comma separates the entries in the initializer list.
#define VISTREL_PROPERTY_ENTRY(N, T, A, ID, IMPL)                                 \
    Entry{MemberInfo{#N, ID, VISTREL_ACCESS_##A, (#T)[0]}, VISTREL_GET_##A(N, T), \
          VISTREL_LET_##A(N, T), nullptr},
#define VISTREL_METHOD_ENTRY(N, ID)                                      \
    Entry{MemberInfo{#N, ID, MemberAccess::Method, 0}, nullptr, nullptr, \
          &VistrelDispatch::Call_##N},

// The high half of an id tells property from method and the low half is the member's number, so a
// property and a method may share a number: 5 gives 0x68030005 for one and 0x60030005 for the
// other.
constexpr int32_t kPropertyBase = 0x68030000;
constexpr int32_t kMethodBase = 0x60030000;

// The name map and both index arrays hold positions in entries, and members follows the same
// order. Member numbers must stay below 0x200, the size of the index arrays.
struct Table {
    std::vector<Entry> entries;
    std::vector<MemberInfo> members;
    std::unordered_map<std::string, size_t> byName;
    std::array<int16_t, 0x200> propertyIndex{};
    std::array<int16_t, 0x200> methodIndex{};

    Table() {
        entries = {USERVISTREL_MEMBERS(VISTREL_PROPERTY_ENTRY, VISTREL_METHOD_ENTRY)};
        // The arrays start zeroed, and 0 is a valid position, so unused numbers must be set to -1
        // before the loop fills in the real ones.
        propertyIndex.fill(-1);
        methodIndex.fill(-1);
        // Properties without a number of their own count down from 0x121 in interface order.
        int32_t next = 0x121;
        for (size_t i = 0; i < entries.size(); ++i) {
            MemberInfo& m = entries[i].info;
            int32_t n = m.dispId;
            if (m.access == MemberAccess::Method) {
                methodIndex[static_cast<size_t>(n)] = static_cast<int16_t>(i);
                m.dispId = kMethodBase | n;
            } else {
                // The first unnumbered property gets 0x121 and id 0x68030121, the next 0x120.
                // Inserting one earlier in the list shifts the ids of the unnumbered ones after
                // it, and a number given explicitly must not fall among those counted down.
                if (n < 0) n = next--;
                propertyIndex[static_cast<size_t>(n)] = static_cast<int16_t>(i);
                m.dispId = kPropertyBase | n;
            }
            // Copied only after the full id is in place, so Members() lists the ids that Invoke
            // accepts.
            members.push_back(m);
            // emplace keeps the first entry if two names differ only in case.
            byName.emplace(Lower(m.name), i);
        }
    }

    // For 0x68030121 the low half is 0x121 and the rest matches the property base, so
    // propertyIndex is read. Another high half, a number of 0x200 or more, or an unused number
    // gives null.
    const Entry* Find(int32_t dispId) const {
        int32_t n = dispId & 0xFFFF;
        if (n < 0 || n >= 0x200) return nullptr;
        int16_t i = -1;
        if ((dispId & ~0xFFFF) == kPropertyBase) i = propertyIndex[static_cast<size_t>(n)];
        if ((dispId & ~0xFFFF) == kMethodBase) i = methodIndex[static_cast<size_t>(n)];
        return i < 0 ? nullptr : &entries[static_cast<size_t>(i)];
    }
};

// The static local is built once, on the first call, and never changes afterwards, so pointers and
// references into it stay valid.
const Table& TheTable() {
    static const Table table;
    return table;
}

const std::vector<EventInfo> kEvents = {
#define VISTREL_EVENT_ENTRY(ID, N) EventInfo{ID, #N},
    USERVISTREL_EVENTS(VISTREL_EVENT_ENTRY)
#undef VISTREL_EVENT_ENTRY
};

// A method runs whatever the kind says, so a Get on a method's name calls it. For a property, Let
// writes, while Get and Call both read.
vb::Variant InvokeEntry(UserVistrel& control, const Entry* e, InvokeKind kind, Args& args) {
    // Both lookups pass null for an unknown member, so a bad name and a bad id fail alike.
    if (!e) vb::Raise(vb::err::ObjectDoesNotSupport);
    if (e->call) return e->call(control, args);
    if (kind == InvokeKind::Let) {
        if (!e->let) vb::Raise(vb::err::ObjectDoesNotSupport);
        e->let(control, args);
        return {};
    }
    if (!e->get) vb::Raise(vb::err::ObjectDoesNotSupport);
    return e->get(control, args);
}

}  // namespace

const std::vector<MemberInfo>& UserVistrel::Members() {
    return TheTable().members;
}

const std::vector<EventInfo>& UserVistrel::Events() {
    return kEvents;
}

// An unknown name gives an empty result here, whereas Invoke raises an error for it.
std::optional<int32_t> UserVistrel::DispIdOfName(std::string_view name) {
    const Table& t = TheTable();
    auto it = t.byName.find(Lower(name));
    if (it == t.byName.end()) return std::nullopt;
    return t.entries[it->second].info.dispId;
}

const MemberInfo* UserVistrel::MemberOfDispId(int32_t dispId) {
    const Entry* e = TheTable().Find(dispId);
    return e ? &e->info : nullptr;
}

vb::Variant UserVistrel::Invoke(int32_t dispId, InvokeKind kind, std::vector<vb::Variant>& args) {
    return InvokeEntry(*this, TheTable().Find(dispId), kind, args);
}

// Goes from the name straight to the entry, without a detour through the id.
vb::Variant UserVistrel::Invoke(std::string_view name, InvokeKind kind,
                                std::vector<vb::Variant>& args) {
    const Table& t = TheTable();
    auto it = t.byName.find(Lower(name));
    const Entry* e = it == t.byName.end() ? nullptr : &t.entries[it->second];
    return InvokeEntry(*this, e, kind, args);
}

// Passes no arguments, so an indexed property such as LabelValue fails with 450 here and has to be
// read through Invoke.
vb::Variant UserVistrel::Get(std::string_view name) {
    std::vector<vb::Variant> none;
    return Invoke(name, InvokeKind::Get, none);
}

// The value travels in a local vector, so anything a member writes back into its argument is lost.
// On a method the value becomes its argument: Let("AddTic", 1) adds a tic ring.
void UserVistrel::Let(std::string_view name, const vb::Variant& value) {
    std::vector<vb::Variant> args{value};
    Invoke(name, InvokeKind::Let, args);
}
