// The springs' fixture level (the test build's level 40) entered at its east
// hall: a spiky ball on a block in the air and a hidden snapper of sixteen
// segments further on.
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {.level = 40, .levelPoint = 416};
