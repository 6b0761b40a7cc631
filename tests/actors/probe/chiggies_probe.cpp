// The chiggies' ground in the yaomos' fixture level (the test build's level
// 52), entered from the west: a chiggy on the floor ahead, a hill and a
// crate beyond it. The power shot is owned and in its charge mode.
#include "savedata.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 52,
    .levelPoint = 562,
    .beforeLevel =
        [] {
            savedata::sav.upgradeBits |= 1u;  // the power shot
            savedata::sav.chargeShotMode = 0;
        },
};
