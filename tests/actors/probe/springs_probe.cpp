// The springs' and saw blades' fixture level (the test build's level 40): a
// green and a red mushroom spring and a saw blade running along a track in
// the floor of one hall.
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 40,
};
