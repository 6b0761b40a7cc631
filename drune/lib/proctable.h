// Building blocks of procedure tables (scene, system and actor tables): a
// slot that must be filled, and a leading marker that makes a table written
// without designators fail to compile. Neither changes the table's layout:
// a Required<F> is one function pointer, the marker takes no room.
//
//     constexpr ActorImpl ExampleImpl = {
//         .getName = getName,
//         .create = create,
//         ...
//     };
//
// Designators must follow the slots' order, so a swapped pair does not build;
// a required slot left out or set to nullptr does not build either.
#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>

namespace drune::lib {

template <class F>
struct Required {
    F fn;
    // From a procedure, or a lambda without captures.
    template <class G>
        requires std::convertible_to<G, F>
    constexpr Required(G g) : fn(g) {}
    Required(std::nullptr_t) = delete;
    constexpr operator F() const { return fn; }
};

template <class>
inline constexpr bool kWrittenByPosition = false;

// First member of a table: a positional initialiser would have to start
// with it, and what it would put there stops the build with the message below.
struct Designated {
    constexpr Designated() = default;
    template <class T>
        requires(!std::same_as<std::remove_cvref_t<T>, Designated>)
    constexpr Designated(T&&) {
        static_assert(kWrittenByPosition<T>,
                      "procedure table written by position: name every slot, in slot order, as in "
                      "{.show = show, .hide = hide, .update = update, .draw = draw} (drune/lib/proctable.h)");
    }
};

}  // namespace drune::lib
