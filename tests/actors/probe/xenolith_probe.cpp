// The dark planet itself (the game's own level 49), from the level point
// beside Petrias' lamps: he is a friend already, so the level's show lights
// his three lamps (switch group 9). Flashes are allowed; Select calls a big
// lightning strike, as the arena's script will.
#include "savedata.h"
#include "systems/visuals/vis_xenolith.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {
constexpr int kBesideTheLamps = 537;  // (560, 1440)
constexpr unsigned kPetrias = 59;
}  // namespace

const probe::Fixture probe::fixture = {
    .level = 49,
    .levelPoint = kBesideTheLamps,
    .beforeLevel =
        [] {
            savedata::setBit(savedata::sav.friendBits, kPetrias);
            savedata::sav.xenolithStage = 1;
            savedata::opts.flashing = 1;
        },
    .onSelect = [] { systems::visuals::vis_xenolith::setXenoBigLightningStrike(); },
};
