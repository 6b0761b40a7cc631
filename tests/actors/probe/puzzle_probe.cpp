// The temple puzzle's fixture level (the test build's level 42): the
// level's own scene opens the totem puzzle, and the door's spawn hook
// registers the solution.
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {.level = 42};
