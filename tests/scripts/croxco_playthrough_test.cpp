// Croxco played through in the booted game with the handheld's keys, from
// the ship with the four goods Crox wants (found on the other planets): up
// to Crox and two talks by the Up key, the gloves first and then the rest
// with the drill's hole;
// right along the plain past Deduver's line into the hole and down into the
// hill; off the entry ledge into Planck's arrival; the fight skipped by the
// debug switch to the last floor (the fight itself is the boss's own
// tests'); down the shaft to the bottom, the beast and Crox's rescue; back
// in the junkyard into Crox's thanks, the new planets and the Jump Drive
// fitted. Every line and popup is confirmed as it waits; each leg checks
// the level and the story bytes it ends with.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "croxco_fixture.h"
#include "gameinput.h"
#include "savedata.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/world.h"

namespace {

using test::Croxco;
namespace player = systems::player;
namespace cs = systems::cutscene;

constexpr int kHill = 5, kJunkyard = 6;
constexpr int32_t kShipPoint = 64;
constexpr uint32_t kNewPlanets = 0x41A0;
constexpr int kNone = -1;  // no game key held

class CroxcoPlaythrough : public Croxco {
protected:
    static int level() { return systems::world::state.currentLevelId; }
    static int x() { return player::state.center.x; }
};

TEST_F(CroxcoPlaythrough, FromCroxsTradesToTheNewPlanets) {
    enterAt(kShipPoint, [] { hold({kGloves, kJacket, kBeamUnit, kGrip}); });
    ASSERT_EQ(level(), kJunkyard);

    // Up to Crox: the first talk takes the gloves only, the next one the
    // rest, and the drill comes out.
    ASSERT_TRUE(holdKeys(gameinput::gkRight, [] { return x() >= 372; })) << x();
    for (int talk = 1; talk <= 2; ++talk) {
        SCOPED_TRACE("talk " + std::to_string(talk));
        ASSERT_TRUE(holdKeys(gameinput::gkUp, [] { return scriptRunning(); }, 60)) << "no talk at " << x();
        ASSERT_TRUE(settleScripts());
        EXPECT_EQ(used(kJacket), talk == 2);
    }
    EXPECT_EQ(savedata::sav.laserDrillStage, 1);
    EXPECT_TRUE(used(kGloves) && used(kJacket) && used(kBeamUnit) && used(kGrip));
    EXPECT_TRUE(held(kJumpDrive));
    EXPECT_TRUE(holeOpen());

    // Along the plain to the hole: Deduver's line at its edge, then down.
    ASSERT_TRUE(holdKeys(gameinput::gkRight, [] { return level() == kHill; }, 3000)) << "stuck at " << x();
    settle();
    EXPECT_TRUE(scripts::croxcoscripts::state.alreadyWarnedToGoToHill);

    // Off the entry ledge: Planck and his bears, then the fight, which the
    // debug switch skips to the last floor.
    systems::world::state.quickBossFights = true;
    ASSERT_TRUE(holdKeys(gameinput::gkRight, [] { return scriptRunning(); }, 600)) << "no drop at " << x();
    ASSERT_TRUE(holdKeys(kNone, [] { return player::state.center.y > 3400 && !scriptRunning(); }, 6000));
    systems::world::state.quickBossFights = false;
    settle();
    EXPECT_EQ(savedata::sav.laserDrillStage, 2);
    EXPECT_EQ(savedata::sav.savePoint, kHillEntry);

    // Down the last shaft to the bottom: the beast, Crox's rescue, the
    // Laserblade, and back to the junkyard.
    ASSERT_TRUE(holdKeys(gameinput::gkRight, [] { return scriptRunning(); }, 900)) << "no bottom at " << x();
    ASSERT_TRUE(holdKeys(kNone, [] { return level() == kJunkyard; }, 6000));
    settle();
    EXPECT_EQ(savedata::sav.laserDrillStage, 3);
    EXPECT_TRUE(held(4));
    EXPECT_TRUE(savedata::sav.upgradeBits & 1u << 8);

    // Into Crox's thanks: the new planets and the Jump Drive fitted.
    ASSERT_TRUE(holdKeys(gameinput::gkRight, [] { return scriptRunning(); }, 600)) << "no thanks at " << x();
    ASSERT_TRUE(settleScripts());
    EXPECT_EQ(savedata::sav.laserDrillStage, 4);
    EXPECT_EQ(savedata::sav.unlockedLocations & kNewPlanets, kNewPlanets);
    EXPECT_TRUE(used(kJumpDrive));
}

}  // namespace
