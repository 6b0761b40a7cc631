// The core boss's arena for the tests: a level of 128 x 64 cells (the size
// of the boss's own, so its blockade cells are where they belong) with a
// floor from row 12, the fight's state at module start, and the boss's
// system and health bar opened as the face opens them.
#pragma once

#include "actors/biggie/biggie.h"
#include "actors/biggie/parts.h"
#include "../rides_fixture.h"
#include "systems/bosshealthbar.h"

namespace biggietest {

using namespace ridetest;
namespace bg = actors::biggie;

class BiggieTest : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        map = worldtest::Map(128, 64);
        map.fill(0, 12, 127, 15, 1);
    }
    // The level with the player at x on the floor, then the boss's system
    // and bar: the face's create does the same.
    void openArena(int64_t x = 64) {
        open(x);
        openBossHealthbarSys();
        systems::bosshealthbar::show(bg::kFullHealth);
        openBiggieSys();
    }
    static bg::BiggieSys& sys() { return *bg::state.biggieSys; }
    static int64_t barValue() { return systems::bosshealthbar::state.bossHealthbarSys->bars[0].value; }
};

}  // namespace biggietest
