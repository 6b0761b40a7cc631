// The submarine's patterns played out by its own update in its arenas: the
// cells of the warehouse's loading floor (level 52) and of the temple's
// treasure pit (level 43), without their entities, the player standing
// where a case puts him and unable to die.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actors/mamacuda/mamacuda.h"
#include "savedata.h"
#include "systems/bosshealthbar.h"
#include "systems/dustfx.h"
#include "systems/explosions.h"
#include "systems/gunfx.h"
#include "tests/actors/rides_fixture.h"

namespace {

using namespace ridetest;
namespace mamacuda = actors::mamacuda;

std::vector<int> codes;
void record(Actor*, uint8_t code) { codes.push_back(code); }

class SubmarineArena : public RideTest {
protected:
    void TearDown() override {
        mamacuda::actionObserver = nullptr;
        RideTest::TearDown();
    }
    // The arena of a combat style with the player's feet at (x, feet).
    void openArena(uint8_t style, int64_t x, int64_t feet) {
        const systems::levels::LevelData* level = systems::levels::levelList[style == 1 ? 43 : 52];
        map = worldtest::Map(level->width, level->height);
        std::copy_n(level->cells, level->width * level->height, map.cells.begin());
        open(x);
        standPlayer(x, feet);
        player::resetCamera();
        openDebrisSys();
        openExplosionSys();
        openDustfxSys();
        openGunFxSys();
        openBossHealthbarSys();
        frames(5);
        standPlayer(x, feet);
        mamacuda::state.mamacudaCombatStyle = style;
        savedata::opts.difficulty = 1;
        codes.clear();
        mamacuda::actionObserver = record;
    }
};

// Pattern 1 in the warehouse: to the middle, face the player, over him, a
// jump, the nose out, the ram into the floor's west wall, the nose back, a
// wait and a turn; then pattern 11 (healthy, little damage taken).
TEST_F(SubmarineArena, TheWarehousesFirstPatternRunsToItsEndAgainstTheWall) {
    openArena(0, 700, 976);
    Actor* boss = make(&mamacuda::MamacudaImpl, 1040, 940);
    ASSERT_NE(boss, nullptr);
    mamacuda::setHflip(boss, true);
    mamacuda::setActive(boss, true);
    mamacuda::setBossState(boss, mamacuda::bsFighting);
    int32_t leftmost = boss->body.x;
    mamacuda::Mamacuda& m = mamacuda::bossOf(boss);
    codes.clear();
    mamacuda::setPattern(boss, 1);
    int n = 0;
    for (; n < 2000 && m.pattern == 1; ++n) {
        player::state.invincibilityLock = 1;
        frame();
        if (m.action == 26 || m.action == 15) leftmost = std::min(leftmost, boss->body.x);
    }
    EXPECT_LT(n, 2000);
    EXPECT_EQ(m.pattern, 11);
    EXPECT_EQ(codes, (std::vector<int>{10, 23, 11, 13, 36, 23, 14, 26, 15, 16, 35, 22, 10}));
    EXPECT_EQ(leftmost >> 8, 640) << "the ram ends at the wall";
    EXPECT_EQ(mamacuda::noseOf(m.nose.get()).state, mamacuda::nsAttached);
}

// The treasure pit's patterns 4 and 5 fire the nose from a side of the pit
// at a player in front of it, three times; the jump lands on the pit's floor.
TEST_F(SubmarineArena, TheTreasurePitsSidePatternsFireTheNoseThreeTimes) {
    for (uint8_t pattern : {uint8_t{4}, uint8_t{5}}) {
        SCOPED_TRACE(int(pattern));
        nextCase();
        openArena(1, pattern == 4 ? 680 : 880, 1104);
        Actor* boss = make(&mamacuda::MamacudaImpl, 776, 1060);
        mamacuda::setBossState(boss, mamacuda::bsFighting);
        mamacuda::Mamacuda& m = mamacuda::bossOf(boss);
        mamacuda::setPattern(boss, pattern);
        int n = 0, charges = 0;
        uint8_t nose = 0;
        for (; n < 3000 && m.pattern == pattern; ++n) {
            player::state.invincibilityLock = 1;
            frame();
            const uint8_t s = mamacuda::noseOf(m.nose.get()).state;
            if (s == mamacuda::nsCharge && nose != s) ++charges;
            nose = s;
        }
        EXPECT_LT(n, 3000);
        EXPECT_EQ(charges, 3);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 39), 3);
        EXPECT_EQ(m.pattern, 11) << "healthy: the middle pattern next";
    }
}

}  // namespace
