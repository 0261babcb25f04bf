#pragma once
// The hooks of one of the wiring's structs, read off the struct itself, so that a hook added to
// it is seen wherever the struct's hooks are gone over (the program's wiring test, the panel's
// fill for runs without some families) without a word there. Each hook is declared with its
// name (SKYREND_HOOK), and each member struct of hooks too (SKYREND_HOOKS: panel::Svc().Fms
// ...), so that no compiler's spelling of a member is read; the members are gone over as a
// structured binding gives them (aggregates only, of at most 20 members). A std::function
// member declared without its name does not compile where the struct is gone over.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace shell::hooks {

// A name as a template argument.
template <size_t N>
struct Name {
    char text[N];
    consteval Name(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view View() const { return {text, N - 1}; }
};

// Whether a run of the program without the family that fills a hook may leave it empty, with
// a meaning of its own that its declaration says (the panel's fill leaves it so).
enum class Empty { IsAFault, HasAMeaning };

// A hook of the wiring: a std::function that knows its name.
template <Name N, class Signature, Empty E = Empty::IsAFault>
struct Hook : std::function<Signature> {
    using std::function<Signature>::function;
    using std::function<Signature>::operator=;
    static constexpr std::string_view kName = N.View();
    static constexpr bool kMayStayEmpty = E == Empty::HasAMeaning;
};

// A member struct of hooks, named.
template <Name N, class Hooks>
struct Group : Hooks {
    using Members = Hooks;
    using Hooks::operator=;
    static constexpr std::string_view kName = N.View();
};

}  // namespace shell::hooks

// A hook of the wiring named as declared: SKYREND_HOOK(WriteLog, void(const std::string&)).
#define SKYREND_HOOK(name, ...) ::shell::hooks::Hook<#name, __VA_ARGS__> name
// One whose emptiness means something, said where it is declared.
#define SKYREND_HOOK_EMPTY_HAS_MEANING(name, ...) \
    ::shell::hooks::Hook<#name, __VA_ARGS__, ::shell::hooks::Empty::HasAMeaning> name
// A member struct of hooks: SKYREND_HOOKS(Fms, FmsServices).
#define SKYREND_HOOKS(name, ...) ::shell::hooks::Group<#name, __VA_ARGS__> name

namespace shell::hooks {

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


template <class M>
constexpr bool kIsHook = false;
template <Name N, class S, Empty E>
constexpr bool kIsHook<Hook<N, S, E>> = true;
template <class M>
constexpr bool kIsGroup = false;
template <Name N, class H>
constexpr bool kIsGroup<Group<N, H>> = true;
template <class M>
constexpr bool kIsFunction = false;
template <class S>
constexpr bool kIsFunction<std::function<S>> = true;

template <class T, class Visit>
void ForEach(T& t, const std::string& prefix, Visit&& visit);

template <class M, class Visit>
void One(M& member, const std::string& prefix, Visit&& visit) {
    using Plain = std::remove_const_t<M>;
    static_assert(!kIsFunction<Plain>, "a hook declared without its name (SKYREND_HOOK)");
    if constexpr (kIsHook<Plain>) {
        visit(prefix + std::string(Plain::kName), member);
    } else if constexpr (kIsGroup<Plain>) {
        using Members = typename Plain::Members;
        using Hooks = std::conditional_t<std::is_const_v<M>, const Members, Members>;
        ForEach(static_cast<Hooks&>(member), prefix + std::string(Plain::kName) + ".", visit);
    }
}

// Calls visit(name, hook) for every hook of t, named after prefix ("panel::Svc()."), the hook
// as t gives it (const for a const t; its type tells Hook::kMayStayEmpty).
template <class T, class Visit>
void ForEach(T& t, const std::string& prefix, Visit&& visit) {
    using Plain = std::remove_const_t<T>;
    auto fields = Fields<Count<Plain>()>(t);
    [&]<size_t... I>(std::index_sequence<I...>) {
        (One(std::get<I>(fields), prefix, visit), ...);
    }(std::make_index_sequence<Count<Plain>()>{});
}

}  // namespace shell::hooks
