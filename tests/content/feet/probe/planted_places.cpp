// The census's own plants: places whose characters the list would make or
// place itself, outside a step, each in a way a look at the list's source
// would miss; the ledger (probe/ledger.h) must name each.
#include <array>

#include "actors/huntdowngang/gang.h"
#include "actors/npcs/goon.h"
#include "scripts/places.h"
#include "systems/actors.h"
#include "tests/content/feet/probe/ledger.h"
#include "tests/content/feet/probe/script_places.h"

namespace output::scenes {
extern const drune::scenes::SceneObj Elevator, RudodirLevel13;
}

namespace feetprobe {

namespace {

namespace ac = systems::actors;
namespace pl = scripts::places;
using ac::Actor;
using drune::types::Vec2f;
using drune::types::Vec2i;

Vec2f fixed(Vec2i at) { return {at.x * 256, at.y * 256}; }

// The first goon at the window, made inline at its step's point.
Actor* goonMadeInline(int32_t) {
    return ac::createImpl(&actors::npcs::goon::GoonImpl, fixed(pl::kGoonsAtTheWindow[0]), 1);
}

// Made by a helper in another file (probe/planted_helper.cpp).
Actor* goonMadeByAHelper(int32_t) { return plantedGoonAt(pl::kGoonsAtTheWindow[0]); }

// A slot taken by hand, the kind's create run on it and the slot linked.
Actor* goonInASlotTakenByHand(int32_t) {
    const ac::ActorImpl& kind = actors::npcs::goon::GoonImpl;
    Actor* a = ac::takeSlot(&kind);
    if (!a) return nullptr;
    a->body.x = pl::kGoonsAtTheWindow[0].x * 256;
    a->body.y = pl::kGoonsAtTheWindow[0].y * 256;
    kind.create(a, 1);
    ac::linkActor(a);
    return a;
}

// Made by its step, then teleported in where it arrives, by the list.
Actor* gangMemberTeleportedIn(int32_t) {
    Actor* m = ledger::step<pl::gangMemberComes>(0);
    if (m)
        actors::huntdowngang::teleportIn(m, fixed({pl::kGangArrivals[0], pl::kHuntdownLiftTop - m->body.h}),
                                         actors::huntdowngang::gsPuppet);
    return m;
}

// Made by its step, then moved by an act the census calls its own.
void nudgeDown(Actor* a) { a->body.y += 5 * 256; }
Actor* goonNudgedByAnOwnAct(int32_t) {
    Actor* g = ledger::step<pl::goonAtTheWindow>(0);
    if (g) ledger::own<nudgeDown>("a plant: an own act that moves its character", g);
    return g;
}

constexpr const drune::scenes::SceneObj* kLab = &output::scenes::RudodirLevel13;
constexpr const ac::ActorImpl* kGoon = &actors::npcs::goon::GoonImpl;

constexpr ScriptPlace kPlanted[] = {
    {kLab, kGoon, "at the window, made inline", goonMadeInline},
    {kLab, kGoon, "at the window, made by a helper in another file", goonMadeByAHelper},
    {kLab, kGoon, "at the window, in a slot taken by hand", goonInASlotTakenByHand},
    {&output::scenes::Elevator, &actors::huntdowngang::VuviRevurImpl, "made by its step, teleported in by the list",
     gangMemberTeleportedIn},
    {kLab, kGoon, "at the window, nudged by an act of the census's own", goonNudgedByAnOwnAct},
};

}  // namespace

std::span<const ScriptPlace> plantedPlaces() { return kPlanted; }

}  // namespace feetprobe
