// The yaomos' fixture level (the test build's level 52) from its start: the
// player on a step, a yaomo beyond it, a pool further east.
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {.level = 52};
