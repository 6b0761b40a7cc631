// The open systems: one list ordered by an order byte, updated after the
// scene's update and drawn after the scene's draw; local systems close with
// their scene, global ones stay; a subscene sets the suspendable ones aside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "drune/lib/proctable.h"

namespace drune::systems {

struct System;

// One read-only table per kind of system, written with designators
// (drune/lib/proctable.h); close and getName must be filled.
struct SystemProcs {
    [[no_unique_address]] lib::Designated designated = {};
    void (*draw)(System*);
    void (*update)(System*);
    lib::Required<void (*)(System*)> close;  // sets procs to none
    void (*suspend)(System*);
    void (*resume)(System*);
    lib::Required<const char* (*)()> getName;
};
static_assert(sizeof(SystemProcs) == 6 * sizeof(void*), "six slots, nothing else");

enum SystemFlags : uint8_t {
    sfSuspendable = 1,
    sfSuspended = 2,
    sfGlobal = 4,
    sfParentScene = 8,
    sfPausable = 16,
};

// The common head of every system record; a system's own fields follow it
// in a larger record (a struct deriving from System).
struct System {
    const SystemProcs* procs;  // none: closed, unlinked at the next pass
    System* next;
    uint8_t order;
    uint8_t flags;
};

struct SystemsState {
    System* head = nullptr;           // running systems in update order
    System* suspendedHead = nullptr;  // systems of the scene under a suspending one
    int16_t nextPauseVal = 0;
    int16_t nextSuspendedPauseVal = 0;
    int16_t pauseVal = 0;
    bool operator==(const SystemsState&) const = default;
};
extern SystemsState state;

inline constexpr auto& head = state.head;
inline constexpr auto& suspendedHead = state.suspendedHead;
inline constexpr auto& nextPauseVal = state.nextPauseVal;
inline constexpr auto& nextSuspendedPauseVal = state.nextSuspendedPauseVal;
inline constexpr auto& pauseVal = state.pauseVal;

// A zeroed record of `size` bytes (freed by the unlink pass).
System* allocSystem(size_t size);

// Allocates a zeroed record of type T with the usual defaults (order 100,
// suspendable and pausable), ready for the system's own set-up and addSystem.
template <class T>
T* newSystem(const SystemProcs* procs) {
    static_assert(std::is_trivially_destructible_v<T> && std::is_trivially_default_constructible_v<T>);
    void* mem = allocSystem(sizeof(T));
    T* sys = new (mem) T{};
    sys->procs = procs;
    sys->order = 100;
    sys->flags = sfSuspendable | sfPausable;
    return sys;
}

void addSystem(System* sys);
void pause();
void unpause();
void updateSystems();
void drawSystems();
void closeLocalSystems();
void suspendSystems();
void resumeSystems();
// True while a subscene holds suspended systems.
inline bool subsceneRunning() { return suspendedHead != nullptr; }

// Frees every record of both lists and clears the counts (module start).
void moduleInit();

}  // namespace drune::systems
