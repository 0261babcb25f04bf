// The program's wiring is one list (apps/ProgramServices.h): after it, no hook through which a
// lower folder reaches one above it is left unset, the link's, the FMS's and the shell's reach
// into the panel included (each struct of hooks read member by member, so none is left out); and
// a hook used while unset ends a run of the test build, naming it, wherever it is used.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "apps/ProgramServices.h"
#include "fms/FmsHost.h"
#include "panel/FrameIntake.h"
#include "panel/PanelServices.h"
#include "panel/frmPanel.h"
#include "shell/PanelWindowServices.h"
#include "simlink/modSkyrend.h"

namespace {

// The hooks of one of the wiring's structs, read off the struct itself, so that a hook added to
// it is checked without a word here: each member that is a std::function, by its name, and the
// members of a member struct of hooks in turn (panel::Svc().Fms ...). Aggregates only, of at
// most 20 members.
namespace hooks {

// Converts to any member's type: T{Any, Any, ...} compiles for as many as T has members.
struct Any {
    template <class U>
    operator U() const;
};
template <class T, size_t... I>
constexpr bool Takes(std::index_sequence<I...>) {
    return requires { T{(void(I), Any{})...}; };
}
template <class T, size_t N = 0>
constexpr size_t Count() {
    if constexpr (Takes<T>(std::make_index_sequence<N + 1>{}))
        return Count<T, N + 1>();
    else
        return N;
}

#define SKYREND_FIELDS(n, ...)        \
    else if constexpr (N == n) {      \
        auto& [__VA_ARGS__] = t;      \
        return std::tie(__VA_ARGS__); \
    }
// The members of t, as references.
template <size_t N, class T>
constexpr auto Fields(T& t) {
    static_assert(N <= 20, "a struct of more members than Fields takes");
    if constexpr (N == 0) return std::tie();
    SKYREND_FIELDS(1, a)
    SKYREND_FIELDS(2, a, b)
    SKYREND_FIELDS(3, a, b, c)
    SKYREND_FIELDS(4, a, b, c, d)
    SKYREND_FIELDS(5, a, b, c, d, e)
    SKYREND_FIELDS(6, a, b, c, d, e, f)
    SKYREND_FIELDS(7, a, b, c, d, e, f, g)
    SKYREND_FIELDS(8, a, b, c, d, e, f, g, h)
    SKYREND_FIELDS(9, a, b, c, d, e, f, g, h, i)
    SKYREND_FIELDS(10, a, b, c, d, e, f, g, h, i, j)
    SKYREND_FIELDS(11, a, b, c, d, e, f, g, h, i, j, k)
    SKYREND_FIELDS(12, a, b, c, d, e, f, g, h, i, j, k, l)
    SKYREND_FIELDS(13, a, b, c, d, e, f, g, h, i, j, k, l, m)
    SKYREND_FIELDS(14, a, b, c, d, e, f, g, h, i, j, k, l, m, n)
    SKYREND_FIELDS(15, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o)
    SKYREND_FIELDS(16, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p)
    SKYREND_FIELDS(17, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q)
    SKYREND_FIELDS(18, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r)
    SKYREND_FIELDS(19, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s)
    SKYREND_FIELDS(20, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, u)
}
#undef SKYREND_FIELDS

// Never defined: only the names of its members are taken.
template <class T>
extern T kNoObject;
template <auto P>
consteval std::string_view Spelled() {
    return __PRETTY_FUNCTION__;
}
// The name of member I, from how the compiler spells a pointer to it ("...::Name)").
template <class T, size_t I>
consteval std::string_view Name() {
    constexpr std::string_view spelled = Spelled<&std::get<I>(Fields<Count<T>()>(kNoObject<T>))>();
    constexpr size_t end = spelled.find(')', spelled.find("P = "));
    constexpr size_t start = spelled.rfind("::", end) + 2;
    return spelled.substr(start, end - start);
}

template <class M>
constexpr bool kIsHook = false;
template <class R, class... A>
constexpr bool kIsHook<std::function<R(A...)>> = true;

using Visit = std::function<void(const std::string& name, bool set)>;

template <class T>
void ForEach(const T& t, const std::string& prefix, const Visit& visit);

template <class T, size_t I, class M>
void One(const M& member, const std::string& prefix, const Visit& visit) {
    const std::string name = prefix + std::string(Name<T, I>());
    if constexpr (kIsHook<M>) {
        visit(name, static_cast<bool>(member));
    } else if constexpr (std::is_aggregate_v<M> && std::is_class_v<M>) {
        ForEach(member, name + ".", visit);
    }
}

template <class T>
void ForEach(const T& t, const std::string& prefix, const Visit& visit) {
    const auto fields = Fields<Count<T>()>(t);
    [&]<size_t... I>(std::index_sequence<I...>) {
        (One<T, I>(std::get<I>(fields), prefix, visit), ...);
    }(std::make_index_sequence<Count<T>()>{});
}

}  // namespace hooks

// The hook's name as a death test's pattern: its dots and brackets as themselves.
std::string Literally(const std::string& text) {
    std::string pattern;
    for (char c : text) {
        if (c == '.' || c == '(' || c == ')') pattern += '\\';
        pattern += c;
    }
    return pattern;
}

TEST(ProgramWiring, LeavesNoHookOfTheLinkThePanelOrTheFmsUnset) {
    simlink::Host() = simlink::SimLinkHost{};
    fms::Host() = fms::FmsHostServices{};
    panel::ResetServices();
    program::InstallProgramServices(program::HeadlessServices());

    std::set<std::string> found;
    const hooks::Visit expectSet = [&](const std::string& name, bool set) {
        EXPECT_TRUE(set) << name;
        found.insert(name);
    };
    hooks::ForEach(simlink::Host(), "simlink::Host().", expectSet);
    hooks::ForEach(fms::Host(), "fms::Host().", expectSet);
    hooks::ForEach(panel::Svc(), "panel::Svc().", expectSet);
    hooks::ForEach(shell::Panel(), "shell::Panel().", expectSet);
    expectSet("frmPanel::StartSimLinkHook()", static_cast<bool>(frmPanel::StartSimLinkHook()));
    // What the structs hold is found, by name, down to the families of the panel's services.
    for (const char* hook : {"simlink::Host().End", "fms::Host().Today",
                             "panel::Svc().Fms.FollowMaster", "panel::Svc().Display.DisplayCntls",
                             "shell::Panel().Window", "shell::Panel().EnableSetupEngines"})
        EXPECT_EQ(found.count(hook), 1u) << hook;
}

TEST(ProgramWiringDeathTest, AHookUsedWhileUnsetEndsTheRunNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* hook;
        std::function<void()> use;
    };
    const Case cases[] = {
        {"simlink::Host().WriteLog", [] { simlink::WriteLog("a line"); }},
        {"simlink::Host().MainWindowVisible", [] { (void)simlink::MainWindowVisible(); }},
        {"panel::Svc().Glass.SwitchMode",
         [] {
             panel::FrameIntakeActions actions;
             actions.SwitchMode("2");
         }},
        {"panel::Svc().Fms.LnavCriteria",
         [] {
             panel::FrameIntakeActions actions;
             actions.FmsLnavCriteria(1);
         }},
    };
    for (const Case& c : cases) {
        simlink::Host() = simlink::SimLinkHost{};
        panel::ResetServices();
        EXPECT_DEATH(c.use(), Literally(c.hook) + ": used while unset") << c.hook;
    }
    simlink::Host() = simlink::HeadlessHost();
}

}  // namespace
