// The axe thrower's stand-in in the creatures' fixture level (the test
// build's level 31), from the hall's east end: nothing places her, so the
// probe makes her once the level runs, standing on the floor 80 px west of
// the player.
#include "actors/creatures/vuvirevurtest.h"
#include "systems/actors.h"
#include "systems/world.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kHall = 31;
constexpr int kEastEnd = 312;                  // the player at 960, facing west
constexpr int32_t kAtX = 880, kAtY = 896 - 23;  // her point: her body's top 17 px above it, 40 tall
bool made = false;

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kHall,
    .levelPoint = kEastEnd,
    .afterFrame =
        [] {
            if (made || !systems::actors::actorSys || systems::world::state.currentLevelId != kHall) return;
            made = systems::actors::createImpl(&actors::vuvirevurtest::VuvirevurTestImpl, {kAtX * 256, kAtY * 256},
                                               0) != nullptr;
        },
};
