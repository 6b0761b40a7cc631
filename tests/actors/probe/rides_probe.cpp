// The rides' fixture level (the test build's level 25): the left room with a
// crate, an x-ray machine and a spin trap. Select travels to point 275, the
// ledge at the top of the leaf's slide in the right room. The level's scene is
// a cell's, which opens no spin trap system; the probe opens it as the scenes
// of the trap levels do.
#include "actors/spintrap.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 25,
    .onSelect = [] { goToLevelPoint(275); },
    .afterFrame =
        [] {
            if (!actors::spintrap::state.spintrapSys) openSpintrapSys();
        },
};
