// The cell-rewriting props' fixture level (the test build's level 26): a
// corridor shut by a wall of breakable blocks, a hall with bamboo, a second
// hall with falling platforms, a bridge, dry ground and trapdoors. The first
// Select hands the player the laser blade and puts the gun away, so that B
// slashes; the next ones stand in for the level's switches and story cue:
// the bridge's group (2) on, the dry ground's crumbling, the trapdoors'
// group (1) on. The level's scene is a cell's, which opens no block system;
// the probe opens it as the scenes of the block levels do.
#include "actors/mech/breakable.h"
#include "actors/mech/dryground.h"
#include "savedata.h"
#include "systems/player.h"
#include "systems/world.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {
constexpr uint16_t kLaserBlade = 1u << 8;  // of the save's upgrade bits
int selects = 0;
}

const probe::Fixture probe::fixture = {
    .level = 26,
    .onSelect =
        [] {
            switch (selects++) {
                case 0:
                    savedata::sav.upgradeBits |= kLaserBlade;
                    systems::player::setState(systems::player::psNoGun);
                    break;
                case 1:
                    systems::world::setSwitch(2, true);
                    break;
                case 2:
                    actors::dryground::forceCrumble = 1;
                    break;
                default:
                    systems::world::setSwitch(1, true);
                    break;
            }
        },
    .afterFrame =
        [] {
            if (!actors::breakable::state.breakableSys) openBreakableSys();
        },
};
