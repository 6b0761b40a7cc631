// The toots' fixture level (the test build's level 35): the speakers at the
// tower's foot, the tower point, a one-cell gap with two sleeping blue toots
// beyond it and a zoo wall with a third behind it. No toot has been found.
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {.level = 35};
