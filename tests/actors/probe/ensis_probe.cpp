// The ensis family's fixture level (the test build's level 47): a docile
// ensis that stays put and two eggs beyond it in one hall, a pool
// and a low ledge. The warp bolt and the shrink ray are owned, the charge
// shot in its shrink mode.
#include "savedata.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 47,
    .beforeLevel =
        [] {
            savedata::setBit(savedata::sav.pickupHave, 9);  // the warp bolt
            savedata::sav.upgradeBits |= 0x7;
            savedata::sav.chargeShotMode = 2;  // the shrink ray
        },
};
