// The probes of the props' fixture rooms (tests/actors/levels): the level
// probe's body (tests/support/level_probe.h). The rooms' procedures are
// built into every such probe; they do nothing here, but for the switches'
// room's trigger, which turns the group of the spikes behind it on, and the
// chiggies' ground's two triggers, which keep or let go its mini chiggies.
#pragma once

#include "actors/creatures/chiggy.h"
#include "drune/lib/lcoro.h"
#include "systems/world.h"
#include "tests/support/level_probe.h"

bool fixtureLockOpen() { return false; }
void fixtureTalk(drune::lib::lcoro::Coro&) {}
void fixtureShot() {}
void fixtureTrigger() { systems::world::setSwitch(5, true); }
void forbidMiniChiggyDespawn() { actors::chiggy::forbidMiniChiggyDespawn(); }
void allowMiniChiggyDespawn() { actors::chiggy::allowMiniChiggyDespawn(); }
