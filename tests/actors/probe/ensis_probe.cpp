// The ensis family's fixture level (the test build's level 47): an ensis
// ahead of the player's start and two eggs beyond it in one hall, a pool
// and a low ledge. The warp bolt is owned, the charge shot in its capture mode.
#include "savedata.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 47,
    .beforeLevel =
        [] {
            savedata::setBit(savedata::sav.pickupHave, 9);  // the warp bolt
            savedata::sav.upgradeBits |= 0x3;
            savedata::sav.chargeShotMode = 1;
        },
};
