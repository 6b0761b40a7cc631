// The frogs' corner of the water's fixture level (the test build's level
// 53): the player on the bank west of the frogs' pool (point 573), a frog
// swimming in the pool and one on the floor beyond it.
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 53,
    .levelPoint = 573,
};
