// The springs' and saw blades' fixture level (the test build's level 40): a
// green and a red mushroom spring and a saw blade running along a track in
// the floor of one hall. The room stands in for the second trial, which is
// taken as solved before, so that its completion (the story's) stays away.
#include "savedata.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 40,
    .beforeLevel = [] { savedata::sav.totummyFlags |= 1u << 2; },
};
