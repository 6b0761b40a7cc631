// The xenos' fixture level (the test build's level 49) from its start: the
// player on the step at the west end of the dark hall, a lamp on group 3
// that comes on in the first frame, a shootable lamp on group 2, a pool of
// acid and a xeno beyond it. The warp bolt is owned and selected, so a
// charged shot is a capture-mode shot; Select calls a big lightning strike.
#include "savedata.h"
#include "systems/visuals/vis_xenolith.h"
#include "systems/world.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 49,
    .beforeLevel =
        [] {
            savedata::setBit(savedata::sav.pickupHave, 9);  // the warp bolt
            savedata::sav.upgradeBits |= 0x3;
            savedata::sav.chargeShotMode = 1;
            savedata::opts.flashing = 1;
        },
    .onSelect = [] { systems::visuals::vis_xenolith::setXenoBigLightningStrike(); },
    .afterFrame = [] { systems::world::setSwitch(3, true); },
};
