// The springs' fixture level (the test build's level 40) entered at its east
// hall: a spiky ball on a block in the air and a hidden snapper of sixteen
// segments further on. The room stands in for the second trial, taken as
// solved before, so that its completion (the story's) stays away.
#include "savedata.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 40,
    .levelPoint = 416,
    .beforeLevel = [] { savedata::sav.totummyFlags |= 1u << 2; },
};
