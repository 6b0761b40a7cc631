// The outpost's basement with the Professor following the player (the part
// of the story where the storyroom's trigger sets him following): the
// player arrives at the room where he waits, and he is set following as the
// script does, kept alive outside the spawner's reach. The storeroom's ensis
// are cleared away and the player kept unhurt: the run is about him, not a
// fight.
#include "actors/npcs/astronomer.h"
#include "savedata.h"
#include "systems/player.h"
#include "systems/spawnkinds.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kBasementPoint = 316;  // the storeroom above the shaft to the gates

constexpr int kEnsisKind = 3;

void clearEnsis() {
    for (auto* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == systems::spawnkinds::kindImpls[kEnsisKind]) systems::actors::destroyActor(a);
}

void followOnce() {
    clearEnsis();
    systems::player::state.invulnTimer = 10;
    systems::player::state.invincibilityLock = 10;
    static bool set = false;
    if (set) return;
    for (auto* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::npcs::AstronomerImpl) {
            actors::npcs::astronomer::setMode(a, 7);
            a->flags |= systems::actors::afNeverDespawn;
            set = true;
        }
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 32,
    .levelPoint = kBasementPoint,
    .beforeLevel = [] { savedata::sav.outpostStage = 6; },
    .afterFrame = followOnce,
};
