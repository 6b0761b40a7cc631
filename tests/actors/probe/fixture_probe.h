// The probes of the props' fixture rooms (tests/actors/levels): the level
// probe's body (tests/support/level_probe.h). The rooms' procedures are
// built into every such probe; they do nothing here.
#pragma once

#include "drune/lib/lcoro.h"
#include "tests/support/level_probe.h"

bool fixtureLockOpen() { return false; }
void fixtureTalk(drune::lib::lcoro::Coro&) {}
void fixtureShot() {}
