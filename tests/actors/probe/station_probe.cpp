// The game's own train station (level 15), at the purple platform by door
// B, once the station's trains run: the purple train stands there with its
// doors open as the level starts.
#include "savedata.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 15,
    .levelPoint = 208,
    .beforeLevel = [] { savedata::sav.echelonFlags |= 1u << 5; },
};
