// The air's fixture level (the test build's level 4) entered at its east
// end, beyond the acid: a large and a medium moss bat hang from the ceiling
// over the player's way.
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {.level = 4, .levelPoint = 57};
