// The slide blocks' fixture level (the test build's level 51), as the game
// opens it.
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 51,
};
