// The outpost's basement with the Professor following the player (the part
// of the story where the storyroom's trigger sets him following): the
// player arrives at the room where he waits, and he is set following as the
// script does, kept alive outside the spawner's reach.
#include "actors/npcs/astronomer.h"
#include "savedata.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kBasementPoint = 316;  // the storeroom above the shaft to the gates

void followOnce() {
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
