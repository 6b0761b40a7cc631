// The air's fixture level (the test build's level 4) entered in the bawas'
// hall below it, at its west end: a bawa patrols over the floor ahead and a
// second one hovers in a pit beyond it, its back just below the floor's top.
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {.level = 4, .levelPoint = 54};
