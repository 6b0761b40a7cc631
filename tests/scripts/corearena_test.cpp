// The artificial core's arrival and arena, in the booted game: the first
// fall (the stage, the broken shield, the bounce) and the later look
// around, the core floor's two triggers, the hatch's switch and Planck's
// hint once, the backup trigger's forced hit, the quake's three flag sets,
// the drill's chips and hull.
#include <gtest/gtest.h>

#include "actors/biggie/lasers.h"
#include "actors/biggie/parts.h"
#include "actors/mech/trapdoor.h"
#include "core_fixture.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/utils.h"
#include "scripts/biggiescripts_internal.h"
#include "systems/cutscene.h"
#include "systems/spawners.h"

namespace {

using test::CoreTest;
namespace biggie = actors::biggie;
namespace cam = drune::systems::camera;
namespace debris = systems::debris;
namespace player = systems::player;
namespace core = scripts::biggiescripts;
using drune::types::Vec2i;

// Adds nothing to the fixture and just gives these tests a suite name of their own. Each test runs
// on a fresh fixture, whose SetUp also clears the scripts' own state, so a hint used up in one
// test is unused in the next.
class CoreArena : public CoreTest {};

TEST_F(CoreArena, TheFirstFallBreaksTheShieldAndBouncesOnTheLanding) {
    // Goes past enterCore on purpose: that helper sets the stage to 2, the value this fall is
    // expected to reach from 1.
    enterLevelPoint(kLanding, [] { savedata::sav.coreStage = 1; });
    // The landing trigger started the fall as the level opened.
    EXPECT_EQ(savedata::sav.coreStage, 2);
    ASSERT_TRUE(settleScripts());
    EXPECT_EQ(cam::bounceAmount, (Vec2i{0, 2}));

    // Once more from the top of the fall.
    savedata::sav.coreStage = 1;
    // Puts him at rest as well as in place, since putPlayer clears his velocity and knockback.
    putPlayer(1216, 224);
    // The first fall left (0, 2) here; without the clearing, the check after the second fall could
    // pass on that old value.
    cam::bounceAmount = {};
    start("runDeduverEnterArtificialCore");
    EXPECT_GT(inputLock(), 0);
    // Read before the test steps a frame itself, while the timer still has its full count.
    EXPECT_EQ(player::state.shieldRegenTimer, 90) << "the shield broken, back in 90 frames";
    EXPECT_EQ(player::state.invulnTimer, 0);
    ASSERT_TRUE(settleScripts());
    EXPECT_EQ(cam::bounceAmount, (Vec2i{0, 2}));
    EXPECT_EQ(boss().biggieHealth, biggie::kFullHealth);
}

TEST_F(CoreArena, QuickFightsLeaveTheBeastAlmostWornDownAfterTheFall) {
    enterLevelPoint(kLanding, [] {
        savedata::sav.coreStage = 1;
        // Set together with the stage before the level opens, because the landing trigger runs the
        // fall during the opening and a later change would miss it.
        systems::world::state.quickBossFights = true;
    });
    ASSERT_TRUE(settleScripts());
    EXPECT_EQ(boss().biggieHealth, 28);
}

TEST_F(CoreArena, LaterVisitsOnlyLookAroundWithoutLockOrTumble) {
    enterCore(kByTheShard);
    // Turned the wrong way first, so that facing right afterwards must be the script's doing.
    player::state.hflip = true;
    start("runDeduverEnterArtificialCore");
    EXPECT_EQ(inputLock(), 0);
    EXPECT_FALSE(player::state.hflip) << "he faces right";
    EXPECT_EQ(cam::cameraCenter, (Vec2i{1216, 284}));
    int frames = 0;
    // The lock is checked before every frame, not just at the ends. The cap of 100 keeps a script
    // that never finishes from hanging the test; it would then fail the exact count below.
    while (scriptRunning() && frames < 100) {
        EXPECT_EQ(inputLock(), 0);
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 21);
    EXPECT_NE(player::state.shieldRegenTimer, 90);
    EXPECT_EQ(savedata::sav.coreStage, 2);
}

TEST_F(CoreArena, TheFloorTriggersOpenAndCloseTheCoreFloorAndTheResetRearmsTheEggs) {
    enterCore(kByTheShard);
    // Reads 13 cells of row 30: the 11 floor cells, 53 to 63, and one neighbour on either side.
    auto floorKinds = [] {
        std::vector<int> kinds;
        for (int cx = 52; cx <= 64; ++cx) kinds.push_back(systems::world::cellAt(cx, 30));
        return kinds;
    };
    // The neighbours are read before a script runs and put into both expected rows, so a script
    // that writes one cell too far to either side and changes it fails the comparison. In the rows
    // 1 is closed and 2 is open.
    const int edgeL = systems::world::cellAt(52, 30), edgeR = systems::world::cellAt(64, 30);
    const std::vector<int> closed = {edgeL, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, edgeR};
    const std::vector<int> open = {edgeL, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, edgeR};

    int eggs = 0;
    for (int64_t i = 0; i < systems::spawners::spawnerCount(); ++i) {
        auto& s = systems::spawners::spawners[i];
        if (s.spawnInfo && s.spawnInfo->kind == 5) {
            // Any count but 0 would do: it makes the reset to 0 visible.
            s.disabledCount = 3;
            ++eggs;
        }
    }
    // Without this count the loop after the reset could pass by finding no egg spawners at all.
    EXPECT_EQ(eggs, 4);
    boss().globalBiggieFlags |= biggie::bfShardsRetracted;

    // This script closes the floor, and the one named a floor reset further down opens it. Both
    // end within their start, so no frames are needed before the checks.
    start("runResetVeinsShardsAndEggs");
    EXPECT_FALSE(scriptRunning());
    EXPECT_EQ(floorKinds(), closed);
    EXPECT_FALSE(boss().globalBiggieFlags & biggie::bfShardsRetracted);
    for (int64_t i = 0; i < systems::spawners::spawnerCount(); ++i) {
        const auto& s = systems::spawners::spawners[i];
        if (s.spawnInfo && s.spawnInfo->kind == 5) {
            EXPECT_EQ(s.disabledCount, 0);
        }
    }

    start("runBiggieCoreFloorReset");
    EXPECT_FALSE(scriptRunning());
    EXPECT_EQ(floorKinds(), open);
}

TEST_F(CoreArena, TheHatchSwitchLowersTheLookAndPlanckHintsOnlyOnce) {
    enterCore(kByTheShard);
    auto& td = actors::trapdoor::state;
    start("runBiggieTrapdoorButtonPressed");
    EXPECT_EQ(td.trapdoorCameraOffset, (Vec2i{0, 12800}));
    EXPECT_TRUE(td.trapdoorNoBigShake);
    ASSERT_NE(td.scriptToRunOnLastTrapdoorOpen, nullptr);

    EXPECT_EQ(run("runBiggie_CoreShardTrapDoorOpened"), (Ids{2570}));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{13}));
    EXPECT_EQ(run("runBiggie_CoreShardTrapDoorOpened"), (Ids{}));
    EXPECT_EQ(run("runBiggie_Phase3_ShotWithRegularShot"), (Ids{2571}));
}

TEST_F(CoreArena, TheBackupTriggerForcesAHitOnTheBigShardWhenThereIsOne) {
    enterCore(kByTheShard);
    // An assertion and not an expectation, because the list's first element is taken further down.
    ASSERT_EQ(all(&biggie::BiggieCoreshardBigImpl).size(), 1u);
    boss().biggieHealth = 20;
    start("runBiggieBackupBulletTrigger");
    // The hit costs 2 (20 to 18) and lands within the start, before the scream has played out.
    EXPECT_EQ(boss().biggieHealth, 18);
    EXPECT_TRUE(scriptRunning()) << "the scream";
    ASSERT_TRUE(settleScripts());

    // Gone for good (its record retired): the trigger does nothing.
    auto* shard = all(&biggie::BiggieCoreshardBigImpl)[0];
    // The count goes up while the shard still exists, since its spawner is looked up through the
    // actor; after the destroy that pointer must not be used.
    ++systems::spawners::spawnerOf(shard)->disabledCount;
    systems::actors::destroyActor(shard);
    ASSERT_TRUE(settleScripts());
    start("runBiggieBackupBulletTrigger");
    EXPECT_EQ(boss().biggieHealth, 18);
    EXPECT_FALSE(scriptRunning());
}

// The quake draws three numbers at each of its 16 places whatever its
// flags (a chunk's own life draws more); a chunk falls where the third
// number is odd (large, flag 4) or even (small, flag 2).
TEST_F(CoreArena, TheQuakesFlagsChooseTheSoundAndWhichChunksFall) {
    enterCore(kByTheShard);
    // The graphics are taken from pieces really made, so the test holds no graphic numbers. This
    // comes before the seeding below, as it empties the ring and makes pieces of its own.
    const uint16_t small = graphicOf(debris::createSmallTrueCoreDebris);
    const uint16_t large = graphicOf(debris::createTrueCoreDebris);
    ASSERT_NE(small, large);
    struct Case {
        uint8_t flags;
        bool sound;
    };
    // 0 holds neither chunk flag, 3 holds flag 2 without flag 4, and 7 (4 + 2 + 1) holds both.
    for (const Case c : {Case{0, false}, Case{3, true}, Case{7, true}}) {
        SCOPED_TRACE(int{c.flags});
        clearDebris();
        korri::utils::prngState = 0x1234567;
        // Steps 48 times, 3 numbers at 16 places, to learn where a quake without chunks must leave
        // the generator; the seed is then put back for the quake itself.
        for (int i = 0; i < 48; ++i) korri::utils::prngStep();
        const uint32_t after48 = korri::utils::prngState;
        korri::utils::prngState = 0x1234567;
        // Cleared for each case, or the sound of case 3 would still be there to satisfy case 7.
        drune::audio::soundState.soundCooldown = 0;
        drune::audio::soundState.lastSound = 0;
        core::detail::bigQuake(c.flags);
        const int smalls = liveDebris(small), larges = liveDebris(large);
        switch (c.flags) {
            case 0:
                EXPECT_EQ(korri::utils::prngState, after48);
                EXPECT_EQ(smalls + larges, 0);
                break;
            case 3:
                EXPECT_GT(smalls, 0);
                // Fewer than 16, because the places with an odd third number stay empty when flag
                // 4 is off. The fixed seed makes the split the same on every run.
                EXPECT_LT(smalls, 16);
                EXPECT_EQ(larges, 0);
                break;
            default:
                EXPECT_GT(larges, 0);
                EXPECT_EQ(smalls + larges, 16) << "one chunk at every place";
        }
        EXPECT_EQ(cam::shakeAmount, 1024);
        EXPECT_EQ(cam::shakeRepeats, 1);
        EXPECT_EQ(drune::audio::soundState.lastSound == 59, c.sound);
    }
}

TEST_F(CoreArena, TheDrillsChipsAndHullComeFromTheScripts) {
    enterCore(kByTheShard);
    // Also sets the ring's next slot back to 0, which is what makes index 3 below the fourth chip.
    clearDebris();
    core::biggieMakeDebrisWhenTheDrillHits();
    int made = 0;
    for (const auto& d : debris::debris) made += d.life > 0;
    EXPECT_EQ(made, 7);
    const debris::Debris& fourth = debris::debris[3];
    // Up and a little to the left, ten times as fast upward as sideways.
    EXPECT_EQ(fourth.vel, (debris::Vec2s{-64, -640}));
    // Compares the chip's centre and not its corner: positions are in 256ths of a pixel, so half a
    // size in pixels is size * 128. A chip 16 px wide would add 2048, which is 8 px.
    EXPECT_EQ(fourth.pos.x + fourth.size.x * 128, 1070 * 256);
    EXPECT_EQ(fourth.pos.y + fourth.size.y * 128, 496 * 256);

    // None may exist beforehand, so the one found afterwards comes from the call.
    ASSERT_TRUE(all(&biggie::LaserDrillSimpleHullImpl).empty());
    core::spawnBiggieLaserDrillHull();
    EXPECT_EQ(all(&biggie::LaserDrillSimpleHullImpl).size(), 1u);
}

}  // namespace
