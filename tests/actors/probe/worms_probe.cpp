// The worms' fixture level (the test build's level 48): the giant worm's
// pit west of the start, a worm nest on the road east of it leading to a
// second nest at the road's east end, a uvula over a gated shaft between
// them. Select shrinks the player, small enough for a nest's mouth.
#include "systems/player/links.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 48,
    .onSelect = [] { systems::player::links::minimiseInstantly(); },
};
