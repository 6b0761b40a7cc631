// The rocks' fixture level (the test build's level 34). Before the level
// opens the player owns every mode of the charged gun and has the drill
// chosen, so that holding Shoot bores into the rocks.
#include "savedata.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {
constexpr uint16_t kAllChargeModes = 0x1F;
constexpr uint8_t kDrillMode = 3;
}  // namespace

const probe::Fixture probe::fixture = {
    .level = 34,
    .beforeLevel =
        [] {
            savedata::sav.upgradeBits |= kAllChargeModes;
            savedata::sav.chargeShotMode = kDrillMode;
        },
};
