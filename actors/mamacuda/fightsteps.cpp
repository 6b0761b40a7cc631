/*
 * Script helpers for the submarine fight: one blocks a script until the boss has finished her
 * action, the other collects tower goons in stacking order. The sort takes whole numbers, so actor
 * pointers travel through it as int64_t and are turned back for each comparison and for the
 * output.
 */
#include "actors/mamacuda/fightsteps.h"

#include <algorithm>

#include "actors/mamacuda/mamacuda.h"
#include "actors/npcs/goon.h"
#include "drune/utils.h"
#include "systems/cutscene.h"

namespace actors::mamacuda::fightsteps {

namespace {

namespace goon = actors::npcs::goon;
using systems::actors::ActorRef;

// World y grows downwards, so at equal x the lower goon has the smaller key and sorts first.
// Widening to 64 bits keeps the subtraction from overflowing.
int64_t key(const Actor* a) { return int64_t{a->body.x} - a->body.y; }

// The sort works on whole numbers: the actors' addresses.
int compareAddresses(int64_t a, int64_t b) {
    return towerOrder(reinterpret_cast<const Actor*>(a), reinterpret_cast<const Actor*>(b));
}

}  // namespace

bool waitUntilIdle(Actor* boss) {
    const ActorRef ref(boss);
    for (int n = 0;; ++n) {
        // Looked up again after each yield, since she may be gone by the time the script resumes.
        Actor* m = ref.get();
        if (!m || m->impl != &MamacudaImpl) return false;
        if (idleActionComplete(m)) return true;
        if (n >= kIdleWaitFrames) return false;
        systems::cutscene::yieldSafe();
    }
}

int towerOrder(const Actor* a, const Actor* b) {
    const int64_t d = key(a) - key(b);
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

int gatherTowerGoons(std::span<Actor*> out) {
    int64_t found[16];
    int64_t n = 0;
    const int64_t capacity = std::min<int64_t>(static_cast<int64_t>(out.size()), 16);
    // The walk stops once the buffer is full, so goons beyond capacity are dropped in pool order,
    // before sorting.
    for (Actor* a = systems::actors::firstActor(); a && n < capacity; a = systems::actors::nextActor(a)) {
        if (a->impl != &goon::GoonImpl) continue;
        const uint8_t mode = goon::of(a).mode;
        if (mode == goon::gmWalkStay || mode == goon::gmStandOn) found[n++] = reinterpret_cast<int64_t>(a);
    }
    drune::utils::insertionSort(found, n, compareAddresses);
    for (int64_t i = 0; i < n; ++i) out[i] = reinterpret_cast<Actor*>(found[i]);
    return static_cast<int>(n);
}

}  // namespace actors::mamacuda::fightsteps
