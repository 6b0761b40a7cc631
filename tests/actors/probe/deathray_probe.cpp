// The robots' fixture level (the test build's level 8). Select travels to
// point 119, on the ledge under the two laser emitters.
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 8,
    .onSelect = [] { goToLevelPoint(119); },
};
