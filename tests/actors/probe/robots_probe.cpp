// The robots' fixture level (the test build's level 8): two scan bots on the
// left. Select travels to point 118, before the maintenance bot on the right.
// Played on the easy difficulty.
#include "savedata.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 8,
    .beforeLevel = [] { savedata::opts.difficulty = 0; },  // easy: a scan bot takes five shots
    .onSelect = [] { goToLevelPoint(118); },
};
