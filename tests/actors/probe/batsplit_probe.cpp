// The air's fixture level (the test build's level 4) entered in the bawas'
// hall below it, under its low ceiling: a medium moss bat hangs ahead.
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {.level = 4, .levelPoint = 58};
