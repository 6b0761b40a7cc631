/*
 * Walks the actor list once, giving the hit to each overlapping actor open to contact and noting
 * whether an obstructive one still stands.
 */
#include "actors/creatures/ram.h"

#include "actors/prop.h"

namespace actors::ram {

namespace {
namespace sa = systems::actors;
constexpr uint32_t kDefeated = 2;  // the hit answer of an actor gone by it
}  // namespace

bool into(sa::Actor* runner, const sa::HitInfo& hit) {
    bool blocked = false;
    for (sa::Actor* o = sa::firstActor(); o; o = sa::nextActor(o)) {
        if (o == runner || !o->impl || !prop::overlaps(runner->body, o->body)) continue;
        // Read before the hit, which may change the flags or remove the actor.
        const bool obstructive = (o->flags & sa::afObstructive) != 0;
        if ((o->flags & sa::afHitByContact) && o->impl->hit) {
            const uint32_t answer = o->impl->hit(o, &hit);
            blocked |= obstructive && !(answer & kDefeated);
        } else {
            blocked |= obstructive;
        }
    }
    return blocked;
}

}  // namespace actors::ram
