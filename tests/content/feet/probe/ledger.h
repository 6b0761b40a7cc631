// What the list of script places does to the game's actors, read off the
// actor pool. Every call the list makes into the game that may make or place
// a character goes through `step`, which looks at the pool before and after
// it: an actor made or changed inside the call is the step's own. Only a step
// of scripts/places.h (or the maker places.h names for the Professor) or the
// level's own spawner may be called so. Between those calls the list may
// look, and destroy what it is done with; an actor made there (by a helper of
// its own, whatever file it is in, or a slot taken by hand) or one changed
// (moved, turned, given a parameter, teleported in) is a fault, named. The
// census reads them back with each place it measures.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace feetprobe::ledger {

// The list's code starts (a place's character made, or its way on asked),
// and ends: what it did to the pool since the last step is looked at.
void open(std::string_view what);
void close();
// The faults since the last reset, one after another; empty: none.
const std::string& faults();
void reset();

namespace detail {

void before(std::string_view step);
void after();
// The census's own act on an actor that it then measures: it may change the
// actor's own fields (keep it in sight), not make, move or remove one.
void afterOwn(std::string_view why);

// The name the compiler gives the function `F`.
template <auto F>
consteval std::string_view nameOf() {
    const std::string_view s = __PRETTY_FUNCTION__;
    const size_t from = s.find("F = ") + 4;
    return s.substr(from, s.find_first_of(";]", from) - from);
}

consteval bool isAStep(std::string_view name) {
    constexpr std::string_view kMakers[] = {"scripts::places::", "scripts::outpostscripts::links::createAstronomer",
                                            "systems::spawners::place"};
    for (const std::string_view m : kMakers)
        if (name.find(m) != std::string_view::npos) return true;
    return false;
}

template <auto F, class... A>
decltype(auto) call(A&&... a) {
    if constexpr (std::is_void_v<decltype(F(std::forward<A>(a)...))>) {
        F(std::forward<A>(a)...);
        after();
    } else {
        decltype(auto) r = F(std::forward<A>(a)...);
        after();
        return r;
    }
}

}  // namespace detail

// A step of scripts/places.h (or the level's own spawner) called by the
// list: what it makes or changes in the pool is its own.
template <auto Step, class... A>
decltype(auto) step(A&&... a) {
    constexpr std::string_view name = detail::nameOf<Step>();
    static_assert(detail::isAStep(name), "the list calls only the steps of scripts/places.h and the level's spawner");
    detail::before(name);
    return detail::call<Step>(std::forward<A>(a)...);
}

// The census's own act on a character it measures, and why: it changes no
// body and makes no actor.
template <auto Act, class... A>
void own(std::string_view why, A&&... a) {
    detail::before(detail::nameOf<Act>());
    Act(std::forward<A>(a)...);
    detail::afterOwn(why);
}

}  // namespace feetprobe::ledger
