// What hurts a two-player player and what follows: the hurt kinds against
// the shield and invulnerability, the restart of the level for both after
// each death's fade (and none while the partner rides a leaf), the spikes
// the shield soaks by difficulty and the feet that count, and the liquids.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actors/multiplayer/mchargeshot.h"
#include "actors/multiplayer/mplayer.h"
#include "drune/scenes.h"
#include "drune/systems/transition.h"
#include "output/scenes/levelscenes.h"
#include "savedata.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/player/anyplayer.h"
#include "systems/player/links.h"
#include "systems/world.h"
#include "tests/actors/multiplayer/two_player_fixture.h"
#include "tests/support/two_players.h"

namespace {

namespace mp = actors::multiplayer::mplayer;
namespace player = systems::player;
namespace world = systems::world;
namespace tr = drune::systems::transition;
using namespace twoplayertest;
using systems::actors::HitInfo;
using worldtest::px;

class MDamageTest : public TwoPlayerTest {
protected:
    void SetUp() override {
        TwoPlayerTest::SetUp();
        testsupport::two_players::reset();
        player::links::tally::reset();
    }
    // Both standing, the shield up and nobody invulnerable.
    void stand() {
        open(100, 200, 192);
        settle();
        for (int i = 0; i < 2; ++i) {
            player::restoreShield(rec(i), false);
            rec(i).shieldRegenTimer = rec(i).invulnTimer = 0;
        }
    }
    static bool fading() { return tr::transitionSys && tr::transitionSys->closing; }
    // Frames until player i has been dead for t frames (hit-stops hold it
    // now and then).
    static void untilDeadFor(int i, int64_t t) {
        for (int f = 0; f < 600 && rec(i).deadTimer < t; ++f) frame();
        ASSERT_EQ(rec(i).deadTimer, t);
    }
    // A cell kind with all of `with` and none of `without`.
    static uint8_t cellKind(uint32_t with, uint32_t without) {
        for (int k = 1; k < 256; ++k)
            if ((world::cellFlags[k] & with) == with && !(world::cellFlags[k] & without)) return static_cast<uint8_t>(k);
        return 0;
    }
};

// ---------------------------------------------------------------- hurts

TEST_F(MDamageTest, TheShieldTakesAHurtButNotAKillAndInvulnerabilityHoldsOnlyHurts) {
    struct Case {
        const char* name;
        uint8_t hit;
        bool shield;
        int64_t invulnerable;
        bool direct;  // die called by a hazard, not a hit
        bool dies;
        uint8_t kind;  // the death's
    };
    const Case cases[] = {
        {"kind 8 kills through the shield", systems::actors::hkKills, true, 0, false, true, player::dkPlain},
        {"kind 6 costs the shield", systems::actors::hkHurts, true, 0, false, false, 0},
        {"kind 7 costs the shield", systems::actors::hkHurtsAndThrows, true, 0, false, false, 0},
        {"kind 6 without the shield", systems::actors::hkHurts, false, 0, false, true, player::dkPlain},
        {"kind 7 throws away from the source", systems::actors::hkHurtsAndThrows, false, 0, false, true,
         player::dkThrown},
        {"a hurt while invulnerable", systems::actors::hkHurts, false, 30, false, false, 0},
        {"die is not held off", 0, false, 30, true, true, player::dkFlattened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        savedata::opts.difficulty = 1;
        stand();
        mp::MPlayer& p = rec(1);
        if (!c.shield) mp::setStateNoShield(p);
        p.invulnTimer = c.invulnerable;
        // The source stands right of player 1.
        systems::actors::Actor* source = systems::actors::createImpl(&kStillActor, {p.body.x + px(40), p.body.y}, 0);
        if (c.direct)
            mp::die(p, player::dkFlattened, source);
        else
            mp::hit(p, HitInfo{c.hit, source, 1, 1});
        EXPECT_EQ(p.mode == player::pmDead, c.dies);
        EXPECT_NE(rec(0).mode, player::pmDead);
        if (c.dies) {
            EXPECT_EQ(p.deathKind, c.kind);
            EXPECT_TRUE(host.logged("Player 1 died."));
            if (c.kind == player::dkThrown) {
                EXPECT_EQ(p.deadVel.x, -512) << "away from the source";
            }
        } else if (c.shield) {
            EXPECT_EQ(p.invulnTimer, 60);
            EXPECT_EQ(p.shieldRegenTimer, 130);
        } else {
            EXPECT_EQ(p.invulnTimer, c.invulnerable) << "nothing happened";
        }
        nextCase();
    }
}

// ---------------------------------------------------------------- the restart

TEST_F(MDamageTest, EachDeathFadesOnItsFrameAndTheLevelRestartsForBoth) {
    struct Case {
        const char* name;
        uint8_t kind;
        int64_t fadeAfter;
        const char* achievement;
    };
    const Case cases[] = {
        {"plain", player::dkPlain, 60, nullptr},
        {"thrown", player::dkThrown, 60, nullptr},
        {"flattened", player::dkFlattened, 110, "ACH_DEATH_FLATTENED"},
        {"dissolved", player::dkAcid, 100, "ACH_DEATH_ACID"},
        {"sunk", player::dkSinking, 40, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stand();
        host.storefront.clear();
        mp::die(rec(0), c.kind, nullptr);
        ASSERT_EQ(rec(0).mode, player::pmDead);
        ASSERT_NO_FATAL_FAILURE(untilDeadFor(0, c.fadeAfter - 1));
        EXPECT_FALSE(fading());
        frame();
        EXPECT_TRUE(fading());
        EXPECT_EQ(host.storefront, c.achievement ? std::vector<std::string>{c.achievement} : std::vector<std::string>{});
        ASSERT_NO_FATAL_FAILURE(untilDeadFor(0, c.fadeAfter + 59));
        EXPECT_NE(drune::scenes::nextScene, output::scenes::scenesByLevelId[rec(0).spawnLevel]);
        frame();
        EXPECT_EQ(drune::scenes::nextScene, output::scenes::scenesByLevelId[rec(0).spawnLevel]);
        nextCase();
    }
}

// A shrunk player's death is the shrunk form's (kind 5): 70 frames to the fade.
TEST_F(MDamageTest, AShrunkPlayerDiesAsItsShrunkFormAndFadesAfter70) {
    stand();
    mp::mplayer_minimise(rec(1));
    ASSERT_TRUE(rec(1).mdodarov);
    frames(40);
    mp::die(rec(1), player::dkAcid, nullptr);
    EXPECT_EQ(rec(1).deathKind, player::dkMiniForm);
    ASSERT_NO_FATAL_FAILURE(untilDeadFor(1, 69));
    EXPECT_FALSE(fading());
    frame();
    EXPECT_TRUE(fading());
}

// While the partner rides a leaf the dead player waits for the race's end:
// no fade, no restart.
TEST_F(MDamageTest, NoRestartWhileThePartnerRidesALeaf) {
    stand();
    mp::die(rec(0), player::dkPlain, nullptr);
    rec(1).mode = player::pmRidingLeaf;
    for (int f = 0; f < 200; ++f) {
        mp::updateDeath(rec(0));
        ASSERT_FALSE(fading());
    }
    EXPECT_TRUE(rec(0).diedInLeafRace);
    EXPECT_EQ(drune::scenes::nextScene, &drune::scenes::NilScene);
}

// A death with the drill out lets the drill fall beside the player.
TEST_F(MDamageTest, TheDrillFallsFromAPlainDeath) {
    for (bool drill : {false, true}) {
        SCOPED_TRACE(drill ? "drill out" : "drill away");
        stand();
        rec(0).gun.drill.active = drill;
        mp::die(rec(0), player::dkPlain, nullptr);
        EXPECT_EQ(player::links::tally::effects.drills, drill ? 1 : 0);
        EXPECT_FALSE(rec(0).gun.drill.active);
        player::links::tally::reset();
        nextCase();
    }
}

// ---------------------------------------------------------------- spikes

// Landing on spikes: which feet count, and the shield soaking them on the
// easier difficulties while the player stood there already.
TEST_F(MDamageTest, SpikesUnderTheFeetCountAndSoakByDifficulty) {
    constexpr uint32_t kSpike = world::cfHurtsBelowFeet, kSolid = world::cfSolid;
    struct Case {
        const char* name;
        uint8_t difficulty;
        uint32_t left, right;  // the foot probes
        bool counts;
        bool soaks;
    };
    const Case cases[] = {
        {"both on spikes, hard", 2, kSpike, kSpike, true, false},
        {"one on ground, one on a spike, hard", 2, kSolid, kSpike, true, false},
        {"one over air, hard", 2, 0, kSpike, false, false},
        {"both on spikes, normal", 1, kSpike, kSpike, true, true},
        {"both on spikes, easy", 0, kSpike | kSolid, kSpike | kSolid, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        savedata::opts.difficulty = c.difficulty;
        stand();
        mp::MPlayer& p = rec(0);
        p.collideDownLeft = c.left;
        p.collideDownRight = c.right;
        p.hitFeetOnSpikes = true;
        p.wasOnFloor2 = true;
        p.canJumpTimer = 0;
        mp::checkSpikes(p);
        EXPECT_FALSE(p.hitFeetOnSpikes);
        EXPECT_EQ(p.spikeStandingTimer, c.counts ? 1 : 0);
        const bool hurt = p.invulnTimer == 60;
        EXPECT_EQ(hurt, c.counts && !c.soaks);
        EXPECT_EQ(p.shieldFuzzTimer, c.soaks ? 19 : 20);
        nextCase();
    }
}

// Standing on a spike row through whole frames: no shield, and the player dies.
TEST_F(MDamageTest, StandingOnSpikesWithoutTheShieldKills) {
    const uint8_t spikes = cellKind(world::cfHurtsBelowFeet | world::cfSolid, world::cfLiquid);
    ASSERT_NE(spikes, 0);
    map.fill(4, 12, 9, 12, spikes);
    open(100, 300, 192, player::psNoShield);
    int diedAfter = -1;
    for (int f = 1; f <= 120 && diedAfter < 0; ++f) {
        frame();
        if (rec(0).mode == player::pmDead) diedAfter = f;
    }
    EXPECT_GT(diedAfter, 0);
    EXPECT_EQ(rec(0).deathKind, player::dkPlain);
    EXPECT_NE(rec(1).mode, player::pmDead);
}

// ---------------------------------------------------------------- liquids

TEST_F(MDamageTest, ALiquidUnderBothFeetDissolvesOrSubmerges) {
    struct Case {
        const char* name;
        int64_t polyline;
        const char* line;
        bool dies;
    };
    const Case cases[] = {
        {"no geyser: dissolved", -1, "Player 0 fell in. Polyline = -1", true},
        {"a geyser's liquid", 3, "Player 0 fell in. Polyline = 3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stand();
        mp::MPlayer& p = rec(0);
        p.geyserPolylines[0] = c.polyline;
        p.collideDownLeft = p.collideDownRight = world::cfLiquid;
        mp::checkWaterAndAcid(p);
        EXPECT_TRUE(host.logged(c.line));
        EXPECT_EQ(p.mode, c.dies ? player::pmDead : player::pmSubmerged);
        if (c.dies) {
            EXPECT_EQ(p.deathKind, player::dkAcid);
            EXPECT_TRUE(mp::isDrowning(p));
        } else {
            EXPECT_EQ(p.storedGeyserPolyline, 3);
            EXPECT_TRUE(p.polyWait) << "the partner is not under";
        }
        nextCase();
    }
}

// Only both feet in the liquid count.
TEST_F(MDamageTest, OneFootInALiquidDoesNothing) {
    stand();
    rec(0).collideDownLeft = world::cfLiquid;
    rec(0).collideDownRight = world::cfSolid;
    mp::checkWaterAndAcid(rec(0));
    EXPECT_EQ(rec(0).mode, player::pmNormal);
    EXPECT_FALSE(host.loggedContaining("fell in"));
}

}  // namespace
