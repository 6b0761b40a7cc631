// The cell-rewriting props' fixture level (the test build's level 26): a
// corridor shut by a wall of breakable blocks, a hall with bamboo. Select hands
// the player the laser blade and puts the gun away, so that B slashes. The
// level's scene is a cell's, which opens no block system; the probe opens it as
// the scenes of the block levels do.
#include "actors/mech/breakable.h"
#include "savedata.h"
#include "systems/player.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {
constexpr uint16_t kLaserBlade = 1u << 8;  // of the save's upgrade bits
}

const probe::Fixture probe::fixture = {
    .level = 26,
    .onSelect =
        [] {
            savedata::sav.upgradeBits |= kLaserBlade;
            systems::player::setState(systems::player::psNoGun);
        },
    .afterFrame =
        [] {
            if (!actors::breakable::state.breakableSys) openBreakableSys();
        },
};
