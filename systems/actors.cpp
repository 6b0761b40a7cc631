/*
 * Runs the life of pooled actors, from taking a slot through updating and drawing to destruction.
 * Creation takes a cleared slot, lets the kind's create fill it and then links it by layer.
 * Destruction clears the slot's impl at once but leaves it on the list, so that a walk in progress
 * can still step past it; the update pass reclaims such slots at its end. A generation number per
 * slot lets an ActorRef tell its own actor from a later occupant.
 */
#include "systems/actors.h"

#include "korri/modules.h"

namespace systems::actors {

using drune::systems::System;

constinit ActorsState state;

namespace {

bool isDead(const Actor& a) { return a.impl == nullptr; }

}  // namespace

void linkActor(Actor* actor) {
    // prev trails the walk and starts at the list's head entry, so an actor can also go in front
    // of all others. With layers 50, 100, 100, 150 a new 100 lands right after the 50.
    int prev = ActorPool::kActiveHead;
    for (int8_t i = pool.next[prev]; i != drune::lib::pools::kActiveEnd; i = pool.next[i]) {
        if (pool.slots[i].layer >= actor->layer) break;
        prev = i;
    }
    pool.insertAfter(prev, pool.index(actor));
}

Actor* takeSlot(const ActorImpl* kind) {
    const int i = pool.take();
    if (i < 0) return nullptr;
    // Makes every ActorRef to the slot's former occupant stale. It is not touched when the pool is
    // full.
    ++state.generations[i];
    Actor* actor = &pool.slots[i];
    *actor = Actor{.impl = kind, .layer = kDefaultLayer};
    return actor;
}

ActorRef::ActorRef(const Actor* actor) {
    if (!actor) return;
    index = static_cast<int8_t>(pool.index(actor));
    generation = state.generations[index];
}

// Two separate tests: the generation catches a slot that was taken again, and impl catches an
// actor destroyed but not yet replaced, whose generation is still the same.
Actor* ActorRef::get() const {
    if (index < 0 || state.generations[index] != generation) return nullptr;
    Actor* actor = &pool.slots[index];
    return actor->impl ? actor : nullptr;
}

namespace {

// The destruction steps without the reclaim mark.
void unhook(Actor* actor) {
    // Runs while impl is still set, because dataOf checks the kind in checked builds and destroy
    // procedures may read their record.
    actor->impl->destroy(actor);
    actor->impl = nullptr;
    // Clears the outside variable that points here, so its owner does not keep a pointer into a
    // slot about to be reused.
    if (actor->backRef) {
        *actor->backRef = nullptr;
        actor->backRef = nullptr;
    }
}

void update(System*) {
    for (Actor* a = firstActor(); a; a = nextActor(a))
        if (a->impl) a->impl->update(a);
    // Waits until the walk is over, since the walk reads the next link from each slot, including
    // those destroyed on the way.
    pool.reclaim(isDead);
}

void draw(System*) {
    for (Actor* a = firstActor(); a; a = nextActor(a))
        if (a->impl && !(a->flags & afNoDraw)) a->impl->draw(a);
}

void suspend(System*) {
    // suspend and resume are optional in the kind's table, hence the test; update and draw are
    // required and need none.
    for (Actor* a = firstActor(); a; a = nextActor(a))
        if (a->impl && a->impl->suspend) a->impl->suspend(a);
}

void resume(System*) {
    for (Actor* a = firstActor(); a; a = nextActor(a))
        if (a->impl && a->impl->resume) a->impl->resume(a);
}

void close(System* sys) {
    // A destroy procedure may create actors (ahead of the walk too): walk
    // again until no live actor is left, so that none outlives the system.
    for (bool destroyedAny = true; destroyedAny;) {
        destroyedAny = false;
        for (Actor* a = firstActor(); a; a = nextActor(a)) {
            if (!a->impl) continue;
            unhook(a);
            destroyedAny = true;
        }
    }
    // unhook does not leave the reclaim mark, so it is set here before the last reclaim.
    pool.deletePending = true;
    pool.reclaim(isDead);
    sys->procs = nullptr;
    actorSys = nullptr;
}

const char* getName() { return "actorSys"; }

}  // namespace

constexpr drune::systems::SystemProcs actorSys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

Actor* createImpl(const ActorImpl* kind, uint32_t param) {
    Actor* actor = takeSlot(kind);
    if (!actor) return nullptr;
    // Comes before linking so that a layer chosen by create decides the place in the list.
    kind->create(actor, param);
    linkActor(actor);
    return actor;
}

Actor* createImpl(const ActorImpl* kind, drune::types::Vec2f position, uint32_t param) {
    Actor* actor = takeSlot(kind);
    if (!actor) return nullptr;
    actor->body.x = position.x;
    actor->body.y = position.y;
    kind->create(actor, param);
    linkActor(actor);
    return actor;
}

Actor* createImpl(const ActorImpl* kind, drune::types::Vec2f position, uint8_t layer, uint32_t param) {
    Actor* actor = takeSlot(kind);
    if (!actor) return nullptr;
    actor->body.x = position.x;
    actor->body.y = position.y;
    kind->create(actor, param);
    // Written after create, so it overrides a layer the kind set there.
    actor->layer = layer;
    linkActor(actor);
    return actor;
}

void destroyActor(Actor* actor) {
    if (!actor->impl) return;  // already destroyed: its kind must not be told twice
    unhook(actor);
    pool.deletePending = true;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(330, systems_actors, moduleInit)
WENDLE_MODULE_STATE(systems_actors, state)

}  // namespace systems::actors

void openActorSys() {
    using namespace drune::systems;
    System* sys = newSystem<System>(&systems::actors::actorSys_Procs);
    sys->order = 100;
    sys->flags = sfSuspendable | sfPausable;
    systems::actors::actorSys = sys;
    addSystem(sys);
}
