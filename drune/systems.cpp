/*
 * Keeps the running systems in a list sorted by order, and those set aside for a subscene in a
 * second list. A system is removed by clearing its procs; the record stays linked until unlinkPass
 * frees it, so a walk in progress can still follow its next.
 */
#include "drune/systems.h"

#include <cstdlib>
#include <new>

#include "korri/modules.h"

namespace drune::systems {

constinit SystemsState state;

namespace {

void unlinkPass() {
    // Pointing at the link rather than the record lets the head be removed like any other.
    System** link = &head;
    while (System* sys = *link) {
        if (sys->procs == nullptr) {
            *link = sys->next;
            std::free(sys);
        } else {
            link = &sys->next;
        }
    }
}

void freeList(System*& list) {
    while (System* sys = list) {
        list = sys->next;
        std::free(sys);
    }
}

// The records live as long as the module: when the runner unloads it (a soft
// reset or the end of the game) they go with it.
struct ReleaseAtUnload {
    ~ReleaseAtUnload() {
        freeList(head);
        freeList(suspendedHead);
    }
} gReleaseAtUnload;

}  // namespace

// The record comes zeroed and is later released with free, so no destructor runs. Its procs must
// be set before the next unlinkPass, which would free it otherwise.
System* allocSystem(size_t size) {
    void* mem = std::calloc(1, size);
    if (!mem) throw std::bad_alloc();
    return static_cast<System*>(mem);
}

void addSystem(System* sys) {
    // Stops at the first equal order, so a new system goes ahead of its equals.
    System** link = &head;
    while (*link && (*link)->order < sys->order) link = &(*link)->next;
    sys->next = *link;
    *link = sys;
}

// While systems are suspended a separate count is used, which leaves the parent's pauses
// untouched.
void pause() {
    if (suspendedHead)
        ++nextSuspendedPauseVal;
    else
        ++nextPauseVal;
}

void unpause() {
    if (suspendedHead)
        --nextSuspendedPauseVal;
    else
        --nextPauseVal;
}

void updateSystems() {
    // Fixed for the whole pass: a pause made by a system's update counts from the next pass.
    pauseVal = suspendedHead ? nextSuspendedPauseVal : nextPauseVal;
    for (System* sys = head; sys; sys = sys->next) {
        const SystemProcs* procs = sys->procs;
        if (!procs || !procs->update) continue;
        if (pauseVal > 0 && (sys->flags & sfPausable)) continue;
        procs->update(sys);
    }
    unlinkPass();
}

void drawSystems() {
    for (System* sys = head; sys; sys = sys->next)
        if (sys->procs && sys->procs->draw) sys->procs->draw(sys);
}

void closeLocalSystems() {
    for (System* sys = head; sys; sys = sys->next) {
        if (!sys->procs || (sys->flags & (sfGlobal | sfParentScene))) continue;
        // close must not free the record, as procs and next are still used afterwards.
        sys->procs->close(sys);
        sys->procs = nullptr;
    }
    unlinkPass();
}

void suspendSystems() {
    System** link = &head;
    while (System* sys = *link) {
        if (!(sys->flags & sfSuspendable)) {
            // This system keeps running under the subscene; the flag stops closeLocalSystems from
            // closing it with the subscene's own.
            sys->flags |= sfParentScene;
            link = &sys->next;
            continue;
        }
        if (sys->procs && sys->procs->suspend) sys->procs->suspend(sys);
        sys->flags |= sfSuspended;
        *link = sys->next;
        // Pushing at the front reverses the list. resumeSystems takes from the front and addSystem
        // inserts ahead of equals, so A, B of equal order come back as A, B.
        sys->next = suspendedHead;
        suspendedHead = sys;
    }
}

void resumeSystems() {
    for (System* sys = head; sys; sys = sys->next) sys->flags &= static_cast<uint8_t>(~sfParentScene);
    while (System* sys = suspendedHead) {
        suspendedHead = sys->next;
        if (sys->procs && sys->procs->resume) sys->procs->resume(sys);
        sys->flags &= static_cast<uint8_t>(~sfSuspended);
        addSystem(sys);
    }
    nextSuspendedPauseVal = 0;
}

void moduleInit() {
    // Freed before the reset, which would lose the only pointers to the records; close is not
    // called.
    freeList(head);
    freeList(suspendedHead);
    state = {};
}
WENDLE_MODULE(210, drune_systems, moduleInit)
WENDLE_MODULE_STATE(drune_systems, state)

}  // namespace drune::systems
