// The creatures' fixture level (the test build's level 31): three flowers
// buried in the floor of one hall, a wall and a pool. The warp bolt is owned
// and selected, so a charged shot is a capture-mode shot.
#include "savedata.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 31,
    .beforeLevel =
        [] {
            savedata::setBit(savedata::sav.pickupHave, 9);  // the warp bolt
            savedata::sav.upgradeBits |= 0x3;
            savedata::sav.chargeShotMode = 1;
        },
};
