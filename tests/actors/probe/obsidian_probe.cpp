// The robots' fixture level (the test build's level 8) with the power shot
// owned and selected. The first Select travels to point 120, before the wall
// of obsidian blocks; the next drops a boss block from the ceiling onto the
// arena behind the player, which slides at him once it has rested half a
// second, and pushes him to the wall. The level's scene opens no obsidian system; the probe opens it as
// the scenes of the obsidian levels do.
#include "actors/obsidian/obsidian.h"
#include "savedata.h"
#include "systems/actors.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {
namespace ob = actors::obsidian;
int selects = 0;
systems::actors::ActorRef dropped;
}  // namespace

const probe::Fixture probe::fixture = {
    .level = 8,
    .beforeLevel =
        [] {
            savedata::sav.upgradeBits |= 1u;  // the power shot
            savedata::sav.chargeShotMode = 0;
        },
    .onSelect =
        [] {
            if (selects++ == 0) {
                goToLevelPoint(120);
                return;
            }
            systems::actors::Actor* b = ob::createBossObsidian({198 * 256, 16 * 256});
            ob::setFallThroughHeight(b, 64);  // through the ceiling
            dropped = systems::actors::ActorRef(b);
        },
    .afterFrame =
        [] {
            if (!ob::state.obsidianSys) openObsidianSys();
            systems::actors::Actor* b = dropped.get();
            if (b && ob::bossView(b).state == ob::bsResting && ob::bossView(b).groundFrames > 30) ob::startSliding(b);
        },
};
