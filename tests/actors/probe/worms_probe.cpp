// The worms' fixture level (the test build's level 48): the giant worm's
// pit west of the start, a worm nest on the road east of it leading to a
// second nest at the road's east end, a uvula over a gated shaft between
// them. Select shrinks the player, small enough for a nest's mouth. Built
// with WORMS_PAST_THE_NEST, the player starts past the first nest (level
// point 502), facing the uvula.
#include "systems/player/links.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 48,
#ifdef WORMS_PAST_THE_NEST
    .levelPoint = 502,
#endif
    .onSelect = [] { systems::player::links::minimiseInstantly(); },
};
