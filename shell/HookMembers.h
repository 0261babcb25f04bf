#pragma once
// The hooks of one of the wiring's structs, read off the struct itself, so that a hook added to
// it is seen wherever the struct's hooks are gone over (the program's wiring test, the panel's
// fill for runs without some families) without a word there: each member that is a
// std::function, by its name, and the members of a member struct of hooks in turn
// (panel::Svc().Fms ...). Aggregates only, of at most 20 members; the names as GCC spells a
// pointer to a member.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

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

template <class T, class Visit>
void ForEach(T& t, const std::string& prefix, Visit&& visit);

template <class T, size_t I, class M, class Visit>
void One(M& member, const std::string& prefix, Visit&& visit) {
    using Plain = std::remove_const_t<M>;
    const std::string name = prefix + std::string(Name<T, I>());
    if constexpr (kIsHook<Plain>) {
        visit(name, member);
    } else if constexpr (std::is_aggregate_v<Plain> && std::is_class_v<Plain>) {
        ForEach(member, name + ".", visit);
    }
}

// Calls visit(name, hook) for every hook of t, named after prefix ("panel::Svc()."), the hook
// as t gives it (const for a const t).
template <class T, class Visit>
void ForEach(T& t, const std::string& prefix, Visit&& visit) {
    using Plain = std::remove_const_t<T>;
    auto fields = Fields<Count<Plain>()>(t);
    [&]<size_t... I>(std::index_sequence<I...>) {
        (One<Plain, I>(std::get<I>(fields), prefix, visit), ...);
    }(std::make_index_sequence<Count<Plain>()>{});
}

}  // namespace shell::hooks
