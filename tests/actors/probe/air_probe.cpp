// The air's fixture level (the test build's level 4): a fan blowing east
// over the player's start, a shaft with an updraught at its foot, a second
// fan blowing west, a crate and a pool of acid.
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {.level = 4};
