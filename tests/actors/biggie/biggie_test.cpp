// The core boss's fight state and system: what the level's entry restores,
// the blockades, the song, the palette effects on the colour buffer, the
// health under the drill and its floors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "biggie_fixture.h"
#include "drune/systems/fader.h"
#include "korri/graphics/gfxdata.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/video.h"
#include "output/levelprocs/links.h"
#include "output/scenes/level_hooks.h"
#include "savedata.h"

namespace biggietest {
namespace {

namespace pal = korri::kit::pal_manager;

// Runs one of the player's setters and reads the ability bits back. The player is left in that
// state.
uint8_t abilitiesAfter(void (*set)()) {
    set();
    return player::getState();
}

struct Entry {
    const char* name;
    uint8_t phase, laps;
    int16_t health;
    uint16_t flags;
    bool backedUp;  // a checkpoint was taken of (2, 1, 12, bit 3)
    uint8_t wantPhase;
    int16_t wantHealth;
    uint16_t wantFlags;
    int wantShield;  // 1 all abilities, 0 all but the shield, -1 left as they were
};

// The keep flag wins over the checkpoint: the second row leaves with health 9 and enters with 9,
// though 12 was backed up. Without it, phase 2, the mark or the bears bring the checkpoint back,
// while phase 1 with neither flag, or no checkpoint at all, means phase 0 and health 30.
TEST_F(BiggieTest, TheLevelsEntryKeepsRestoresOrStartsTheFightAfresh) {
    const uint8_t all = abilitiesAfter(player::setStateAll);
    const uint8_t noShield = abilitiesAfter(player::setStateNoShield);
    const Entry cases[] = {
        {"fresh", 0, 0, 0, 0, false, 0, 30, 0, true},
        {"kept for a scene change", 2, 1, 9, bg::bfKeepState | bg::bfMark4, true, 2, 9, bg::bfMark4, -1},
        {"dying in phase 2", 2, 1, 5, 0, true, 2, 12, bg::bfMark3, true},
        {"dying in phase 1 after the mark", 1, 0, 20, bg::bfMark3, true, 2, 12, bg::bfMark3, true},
        {"dying in phase 1 before it", 1, 0, 20, 0, true, 0, 30, 0, true},
        {"dying while the bears interfere", 1, 0, 20, bg::bfBears, true, 2, 12, bg::bfMark3, false},
        {"no checkpoint ever taken", 3, 2, 4, bg::bfMark3, false, 0, 30, 0, true},
    };
    for (const Entry& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        // The checkpoint is taken from the live fight state, so this must come before the row's
        // own values overwrite that state.
        if (c.backedUp) {
            bg::state.biggiePhase = 2;
            bg::state.biggieLaps = 1;
            bg::state.biggieHealth = 12;
            bg::state.globalBiggieFlags = bg::bfMark3 | bg::bfKeepState;
            bg::backupBiggieState();
        }
        bg::state.biggiePhase = c.phase;
        bg::state.biggieLaps = c.laps;
        bg::state.biggieHealth = c.health;
        bg::state.globalBiggieFlags = c.flags;
        openArena();
        EXPECT_EQ(bg::state.biggiePhase, c.wantPhase);
        EXPECT_EQ(bg::state.biggieHealth, c.wantHealth);
        EXPECT_EQ(bg::state.globalBiggieFlags, c.wantFlags);
        if (c.wantShield >= 0) {
            EXPECT_EQ(player::getState(), c.wantShield ? all : noShield);
        }
    }
}

TEST_F(BiggieTest, TheOpenSetsTheZoneSwitchesKeptFromTheBearsAndDropsTheFire) {
    bg::state.biggieOstrovanZoneSwitchStates = 0b101;
    // bfKeepState carries the flags through the entry, so losing bfFire here is the open's own
    // doing and not a fresh start's.
    bg::state.globalBiggieFlags = bg::bfKeepState | bg::bfFire;
    openArena();
    EXPECT_EQ(world::state.switchNext & 7u, 0b101u);
    EXPECT_FALSE(bg::state.globalBiggieFlags & bg::bfFire);
    bg::biggieStartFire();
    EXPECT_EQ(bg::state.biggiePhase, 1);
    EXPECT_TRUE(bg::state.globalBiggieFlags & bg::bfFire);
    bg::biggieStopFire();
    EXPECT_FALSE(bg::state.globalBiggieFlags & bg::bfFire);
}

// The phase is set by hand, so the blockades must be set up again before the cells are read. From
// phase 3 on, the 2 x 2 block closes with the floor's cell value and the four cells of row 49
// open.
TEST_F(BiggieTest, TheBlockadesTheSongAndTheGuardsFollowThePhase) {
    openArena();
    for (uint8_t phase : {0, 2, 3, 5}) {
        SCOPED_TRACE(phase);
        bg::state.biggiePhase = phase;
        // 90 differs from the 81 expected early, so the check tells the stored song from the fixed
        // one.
        bg::state.biggieMusic = 90;
        bg::setupBiggieBlockades();
        const bool late = phase >= 3;
        for (int cy : {54, 55})
            for (int cx : {90, 91}) EXPECT_EQ(world::cellAt(cx, cy), late ? 1 : 0);
        for (int cx = 104; cx <= 107; ++cx) EXPECT_EQ(world::cellAt(cx, 49), late ? 0 : 2);
        EXPECT_EQ(output::scenes::hooks::chooseBiggieMusic(), late ? 90 : 81);
        EXPECT_EQ(bg::biggieBlockadesActive(), late);
        EXPECT_EQ(levelprocs::links::biggiePhase(), phase);
    }
}

// The flesh's bank in the colour buffer against the palette data blended as
// the game blends it.
class FleshTest : public BiggieTest {
protected:
    // Offsets are in bytes and a colour takes two, so offset 32 is colour 16, one bank further on.
    static const uint16_t* colours(int offset) { return korriGfxPalData + offset / 2; }
    static std::vector<uint16_t> bank(int64_t b) {
        const uint16_t* c = pal::colorBuf + pal::kObjPalBase + b * 16;
        return {c, c + 16};
    }
    static std::vector<uint16_t> blend(const uint16_t* a, const uint16_t* b, uint32_t alpha) {
        std::vector<uint16_t> out(16);
        korri::video::clrBlend(a, b, out.data(), 16, alpha);
        return out;
    }
    static std::vector<uint16_t> of(int offset) { return {colours(offset), colours(offset) + 16}; }
};

TEST_F(FleshTest, TheLaserGlowBlendsTheFleshTowardsItsHotColoursAndTheBackgroundBankFollows) {
    openArena();
    sys().laserGlow = 128;
    frame();
    // A glow of 128 gives blend strength 16, one eighth of it, just as full heat of 256 gives the
    // shards 32.
    const std::vector<uint16_t> want = blend(colours(bg::kFleshColours), colours(bg::kFleshHotColours), 16);
    EXPECT_EQ(bank(sys().fleshBank), want);
    EXPECT_EQ(std::vector<uint16_t>(pal::colorBuf + 16, pal::colorBuf + 32), want);
    sys().laserGlow = 0;
    frame();
    EXPECT_EQ(bank(sys().fleshBank), of(bg::kFleshColours));
}

TEST_F(FleshTest, AHurtFlickersHardWithFlashesOnAndPulsesSoftlyWithThemOff) {
    for (uint8_t flashing : {1, 0}) {
        SCOPED_TRACE(flashing);
        nextCase();
        savedata::opts.flashing = flashing;
        openArena();
        sys().hurtFlash = bg::kHurtFlashFrames;
        int hard = 0;
        // The first frame already shows t = 47, not 48, as the count drops before the bank is
        // coloured. With flashes on, 47 to 44 have the 4 bit set and flash, and 43 to 40 are
        // plain.
        for (int t = bg::kHurtFlashFrames - 1; t >= 0; --t) {
            frame();
            const std::vector<uint16_t> now = bank(sys().fleshBank);
            if (flashing) {
                EXPECT_EQ(now, (t & 4) ? of(bg::kFleshFlashColours) : of(bg::kFleshColours)) << t;
                hard += now == of(bg::kFleshFlashColours);
            } else {
                // The soft pulse steps backwards through alphas, going round three times from t =
                // 47 to 12, and the last twelve frames hold strength 24.
                const uint32_t alpha = t > 11 ? bg::alphas[t % 12] : 24;
                EXPECT_EQ(now, blend(colours(bg::kFleshColours), colours(bg::kFleshPaleColours), alpha)) << t;
            }
        }
        if (flashing) {
            EXPECT_EQ(hard, 24);  // four frames on, four off, for 48
        }
        frame();
        EXPECT_EQ(bank(sys().fleshBank), of(bg::kFleshColours));
    }
}

TEST_F(FleshTest, TheDrillHeatsTheShardsAndTheyCoolSlowerOnceTheLaserIsCancelled) {
    openArena();
    sys().drilling = true;
    // Heat rises by 8 a frame: 31 frames give 248, and the next five would pass 256 but stop
    // there.
    frames(31);
    EXPECT_EQ(sys().heat, 248);
    frames(5);
    EXPECT_EQ(sys().heat, 256);
    sys().stayHeated = true;  // full heat without the pulse
    sys().drilling = false;
    frame();
    EXPECT_EQ(bank(sys().shardBank), blend(colours(bg::kShardColours), colours(bg::kShardHotColours), 32));
    // With stayHeated off the shards cool by 8 a frame, 256 to 248; after the cancel only by 4,
    // 248 to 244.
    sys().stayHeated = false;
    frame();
    EXPECT_EQ(sys().heat, 248);
    bg::forceCancelLaserDrill();
    frame();
    EXPECT_EQ(sys().heat, 244);
    // The limit lies between 60 and 65. No frame runs before the checks, since it would change the
    // heat.
    sys().heat = 60;
    EXPECT_FALSE(bg::biggieCoreShardVulnerable());
    sys().heat = 65;
    EXPECT_TRUE(bg::biggieCoreShardVulnerable());
}

TEST_F(FleshTest, TheBackgroundsComeBackThirtyFramesAfterATheftAndTheLayersTwentyLater) {
    openArena();
    bg::excludeDarkenedLayers();
    EXPECT_EQ(drune::systems::fader::fadeExclusions & 0xFF, 0xFFu);
    // One timer does both waits by running on below zero: after 49 frames it is at -19 and the
    // layers are still excluded, and the fiftieth releases them at -20, where it stays.
    sys().darkenTimer = 30;
    frames(49);
    EXPECT_EQ(sys().darkenTimer, -19);
    EXPECT_EQ(drune::systems::fader::fadeExclusions & 0xFF, 0xFFu);
    frame();
    EXPECT_EQ(sys().darkenTimer, -20);
    EXPECT_EQ(drune::systems::fader::fadeExclusions & 0xFF, 0u);
    frames(3);
    EXPECT_EQ(sys().darkenTimer, -20);
}

TEST_F(BiggieTest, UnderTheDrillTheHealthDrainsEveryFourthFrameAndGrowsBackEveryEighthUpToFifteen) {
    openArena();
    sys().drillContact = true;
    bg::state.biggieHealth = 1;
    world::state.globalTimer = 0;  // the world adds one before the system reads it
    // 112 frames hold 14 multiples of 8, so health goes from 1 to 15; the next 40 would add five
    // but for the cap.
    frames(112);
    EXPECT_EQ(bg::state.biggieHealth, 15);
    EXPECT_EQ(barValue(), 15);
    frames(40);
    EXPECT_EQ(bg::state.biggieHealth, 15);
    sys().drilling = true;
    // Sixteen frames hold four multiples of 4, so 15 drops to 11; the hundred after them would
    // take 25 more.
    frames(16);
    EXPECT_EQ(bg::state.biggieHealth, 11);
    frames(100);
    EXPECT_EQ(bg::state.biggieHealth, 1);  // the drain stops at 1
    EXPECT_EQ(barValue(), 1);
}

// Health reaches zero only while drilling: 3 - 5 gives 1 without it and 0 with it. The rows share
// one arena and set the health without touching the bar, so the fourth row, starting with the bar
// at 0, shows that even a hit stopped at 1 rewrites the bar.
TEST_F(BiggieTest, TakingHealthStopsAtOneUnlessTheDrillIsDrilling) {
    openArena();
    struct Case {
        int16_t health, amount;
        bool drilling;
        int16_t want;
    } cases[] = {{10, 2, false, 8}, {3, 5, false, 1}, {3, 5, true, 0}, {1, 1, false, 1}, {0, 2, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.health << " - " << c.amount << (c.drilling ? " drilling" : ""));
        bg::state.biggieHealth = c.health;
        sys().drilling = c.drilling;
        bg::takeBiggieHealth(c.amount);
        EXPECT_EQ(bg::state.biggieHealth, c.want);
        if (c.health > 0) {
            EXPECT_EQ(barValue(), c.want);
        }
    }
}

}  // namespace
}  // namespace biggietest
