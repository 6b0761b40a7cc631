/*
 * Keeps no state of its own: a box is only a body with flags, and walkers find it by going through
 * the live actors.
 */
#include "actors/npcnowalk.h"

#include "actors/prop.h"

namespace actors::npcnowalk {

namespace {

using systems::actors::Actor;

void create(Actor* a, uint32_t param) {
    a->flags = systems::actors::afObstructive | systems::actors::afNotObstacle;
    prop::centreBody(a, prop::paramWidth(param), prop::paramHeight(param));
}

const char* getName() { return "NpcNoWalk"; }
void nothing(Actor*) {}

// The width is in pixels and x in 1/256 pixel, so half of 32 pixels is 32 * 128 = 4096.
int64_t centreX(const Actor* a) { return a->body.x + a->body.w * 128; }

}  // namespace

constexpr systems::actors::ActorImpl NpcNoWalkImpl = {
    .getName = getName,
    .create = create,
    .destroy = nothing,
    .update = nothing,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
};

bool blocksAhead(const Actor* walker, int dir) {
    if (dir == 0) return false;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (a->impl != &NpcNoWalkImpl || !prop::overlapsExactly(a->body, walker->body)) continue;
        const int64_t ahead = centreX(a) - centreX(walker);
        // Equal centres block neither way, and a walker past the centre can still walk out.
        if (dir > 0 ? ahead > 0 : ahead < 0) return true;
    }
    return false;
}

}  // namespace actors::npcnowalk
