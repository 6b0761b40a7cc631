// The shooter's run in-process through the game's own frame on the fake
// host: the swoop, launch and play; the sections the spawner lays out; the
// pruning of what falls behind; scoring and its cap; grazes and crashes;
// the level's bounds and label; the break-up; the best score, the
// scorecard and the payout; and the score bar when sprite entries run short.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "actors/shard/counter.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "minigames/dozidozivo/dozidozivo_entities.h"
#include "minigames/dozidozivo/dozidozivo_scorebar.h"
#include "minigames/dozidozivo/dozidozivo_shards.h"
#include "minigames/dozidozivo/mode7.h"
#include "savedata.h"
#include "scenes/lilac_force_game.h"
#include "scenes/lilac_force_title.h"
#include "shooter_scene_test.h"
#include "systems/overlay.h"
#include "systems/overlay/scorecard.h"

namespace {

namespace game = scenes::lilac_force_game;
namespace ent = minigames::dozidozivo::dozidozivo_entities;
namespace m7 = minigames::dozidozivo::mode7;
namespace payout = minigames::dozidozivo::dozidozivo_shards;
namespace card = systems::overlay::scorecard;
using game::LilacEntity;

constexpr int32_t kConfirm = 'z';
// The miss sound serves both a missed target and a graze.
constexpr int kMissSound = 118, kCrashSound = 59;

// The tests drive the real scene, either a whole frame at a time or by calling a single handler
// directly, so that distance score and movement stay out of the result.
class ShooterGame : public shooter_test::ShooterSceneTest {
protected:
    void enter() {
        drune::scenes::setScene(&game::DozidOzivoGame);
        frame();
        ASSERT_NE(game::vars, nullptr);
    }
    // Good only while the run's scene is up. A later run may have other vars, so references taken
    // from here must not be kept across a change of scene.
    static game::DozidOzivoGameVars& v() { return *game::vars; }
    // Frames until the state changes (at most `limit`); the count.
    int untilStateLeaves(uint8_t state, int limit) {
        // Returns 0 if the state is already another one, and the limit if it never changed, so
        // callers check the state afterwards.
        int n = 0;
        while (v().gameState == state && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
    void toPlay() {
        enter();
        // The limits are generous. They only keep a run that is stuck from hanging the test.
        untilStateLeaves(game::gsIntro, 600);
        untilStateLeaves(game::gsLaunch, 200);
        ASSERT_EQ(v().gameState, game::gsPlay);
    }
    // Nothing ahead: the spawner idle and the list empty, so a test's own
    // entities are the only ones.
    static void clearAhead() {
        game::despawnEverything();
        v().spawnerState = game::spIdle;
        // Forward is towards negative z, so this lies about four million pixels ahead, further
        // than a test flies.
        v().pillarZ = -0x40000000;
    }
    static LilacEntity& add(uint8_t kind, m7::Vec3i at) {
        LilacEntity e;
        ent::createEntity(at, kind, &e);
        v().entities.push_back(e);
        // The list holds its own copy, so callers must work on this reference and not on the local
        // entity.
        return v().entities.back();
    }
    static int count(uint8_t kind) {
        return static_cast<int>(std::count_if(v().entities.begin(), v().entities.end(),
                                              [kind](const LilacEntity& e) { return e.kind == kind; }));
    }
};

// ---------------------------------------------------------------- states

TEST_F(ShooterGame, TheSwoopLandsIntoTheLaunchWhichPlaysAfterNinetyFrames) {
    enter();
    EXPECT_EQ(v().gameState, game::gsIntro);
    EXPECT_FALSE(v().ship.controlsOn);
    EXPECT_EQ(v().level, 1);
    EXPECT_STREQ(v().scoreBar.levelText, "X1");
    EXPECT_STREQ(v().scoreBar.scoreText, "0");
    const int swoop = untilStateLeaves(game::gsIntro, 600);
    ASSERT_EQ(v().gameState, game::gsLaunch) << "after " << swoop << " frames";
    // Guards against a swoop that is cut short and still ends in the right state.
    EXPECT_GT(swoop, 20);
    // It lands at play's pitch and height, facing ahead.
    EXPECT_EQ(m7::camera3d.yaw, 0);
    EXPECT_EQ(m7::camera3d.pitch, 2560);
    EXPECT_FALSE(v().ship.controlsOn);
    EXPECT_EQ(untilStateLeaves(game::gsLaunch, 200), 90);
    EXPECT_EQ(v().gameState, game::gsPlay);
    EXPECT_TRUE(v().ship.controlsOn);
    // The way flown before play has earned nothing.
    EXPECT_EQ(v().score, 0);
}

// The sections as the spawner starts them while the camera flies on.
TEST_F(ShooterGame, AfterLaunchATargetThenThreePatternsBetweenGapsAndFunnelsLeadIntoSlaloms) {
    toPlay();
    game::DozidOzivoGameVars& g = v();
    // The launch's gap ended at once: the first section of play is a target.
    ASSERT_EQ(g.spawnerState, game::spTarget);
    EXPECT_EQ(g.patternsLeft, 3);
    std::vector<uint8_t> sections = {g.spawnerState};
    for (int i = 0; i < 40000 && sections.size() < 150; ++i) {
        // The camera advances 16 px a step and the spawner is called alone, without frames, so no
        // collision can end the run and no missed target can change the level.
        m7::camera3d.z -= 4096;
        game::updateSpawner();
        // Only changes are recorded, so a section that lasts many steps appears once.
        if (g.spawnerState != sections.back()) sections.push_back(g.spawnerState);
        // Outside the frame nothing prunes what was passed, so the list is emptied now and then to
        // keep it short.
        if (i % 64 == 0) game::despawnEverything();
    }
    ASSERT_GE(sections.size(), 150u);
    std::string seen;
    // The last section is left out because its successor is not known yet.
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
        const uint8_t s = sections[i], next = sections[i + 1];
        seen += static_cast<char>('0' + s);
        if (s == game::spFunnel) {
            EXPECT_EQ(next, game::spSlalom) << "after section " << i;
        }
        if (s == game::spTarget) {
            EXPECT_EQ(next, game::spGap) << "after section " << i;
        }
    }
    // Between two targets: three patterns, each after a gap (a funnel's slalom
    // rides along with it).
    size_t at = seen.find('7');
    // Walks from one target to the next. A stretch reading 1213416 would hold three gaps, and
    // dropping 1 and 4 leaves the patterns 2, 3 and 6. What follows the last target is incomplete
    // and is not checked.
    while (true) {
        const size_t next = seen.find('7', at + 1);
        if (next == std::string::npos) break;
        std::string between = seen.substr(at + 1, next - at - 1);
        std::string patterns;
        for (size_t k = 0; k < between.size(); ++k)
            if (between[k] != '1' && between[k] != '4') patterns += between[k];
        EXPECT_EQ(patterns.size(), 3u) << between;
        EXPECT_EQ(std::count(between.begin(), between.end(), '1'), 3) << between;
        EXPECT_EQ(between[0], '1') << between;
        at = next;
    }
    for (char c : seen) EXPECT_TRUE(std::string("123467").find(c) != std::string::npos) << seen;
}

TEST_F(ShooterGame, WhatFallsBehindTheCameraGoesOnlyInPlayAndAMissedTargetCostsTwoLevels) {
    toPlay();
    clearAhead();
    // About 78 px behind the camera, which is far enough to be pruned on the next frame.
    const int32_t behind = m7::camera3d.z + 20000;
    v().level = 4;
    add(ent::ekTarget, {0, 8192, behind});
    add(ent::ekObstacle, {40000, 0, behind});
    // Empties the list of sounds played so far, so that the count below covers this one frame.
    audio->takeEffects();
    frame();
    EXPECT_EQ(count(ent::ekTarget), 0);
    EXPECT_EQ(count(ent::ekObstacle), 0);
    EXPECT_EQ(v().level, 2);
    EXPECT_STREQ(v().scoreBar.levelText, "X2");
    // One sound for two entities: the obstacle goes silently and costs no level.
    EXPECT_EQ(effects(kMissSound), 1);
    // Two missed at level 2 leave level 1.
    add(ent::ekTarget, {0, 8192, m7::camera3d.z + 20000});
    // Two levels off 2 would give 0, so this shows the lower bound.
    frame();
    EXPECT_EQ(v().level, 1);
    EXPECT_STREQ(v().scoreBar.levelText, "X1");

    // Crashed: the camera circles the wreck and what lies behind it stays.
    game::setGameState(game::gsCrashed);
    // These frames outlast the freeze of 2 that a crash begins with.
    frames(3);
    game::despawnEverything();
    // Twice as far behind as the entities pruned above, and still kept.
    add(ent::ekObstacle, {0, 0, m7::camera3d.z + 40000});
    frames(3);
    EXPECT_EQ(count(ent::ekObstacle), 1);
}

// ---------------------------------------------------------------- scoring and collisions

TEST_F(ShooterGame, DistanceScoresByLevelAndNothingPassesTheCap) {
    toPlay();
    clearAhead();
    game::DozidOzivoGameVars& g = v();
    struct Case {
        int64_t level;
        int32_t dz;
        // The score grows by (distance >> 10) x (level + 1), with the distance taken without its
        // sign: -3072 at level 2 gives 3 x 3 = 9. At level 5, 60000 gives 58 x 6 = 348, which the
        // cap cuts to the 9 points that were left.
        int64_t before, after;
    } cases[] = {
        {1, 1024, 0, 2},                 // (1024 >> 10) x 2
        {3, 5000, 100, 100 + 4 * 4},     // 5000 >> 10 = 4
        {5, 1023, 7, 7},                 // less than 1024 scores nothing
        {2, -3072, 0, 9},                // backwards counts the same
        {5, 60000, 9999990, 9999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dz);
        g.level = c.level;
        g.score = c.before;
        g.ship.obj.z = -100000;
        // The score comes from the difference to the last z. With speed and vz at 0 the ship adds
        // no way of its own, so the frame sees exactly dz.
        g.lastShipZ = g.ship.obj.z + c.dz;
        g.ship.speed = 0;
        g.ship.vz = 0;
        frame();
        EXPECT_EQ(g.score, c.after);
        EXPECT_EQ(std::string(g.scoreBar.scoreText), std::to_string(c.after));
    }
}

TEST_F(ShooterGame, AGemScoresLevelTimesTwoHundredUnderTheCapAndBreaksIntoShards) {
    toPlay();
    clearAhead();
    game::DozidOzivoGameVars& g = v();
    struct Case {
        int64_t level, before, after;
    } cases[] = {{1, 0, 200}, {4, 1000, 1800}, {5, 9999500, 9999999}, {5, 9999999, 9999999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        g.level = c.level;
        g.score = c.before;
        LilacEntity& gem = add(ent::ekGem, {g.ship.obj.x, g.ship.obj.y, g.ship.obj.z});
        game::Hitbox3d box;
        ent::hitbox(&gem, &box);
        // The handler is called without a frame, so the gem's points are the only ones added.
        EXPECT_FALSE(game::handleCollisionGem(&gem, box));
        EXPECT_EQ(g.score, c.after);
        game::despawnEverything();
    }
    // The shards: two a gem, never more than three kept.
    for (int i = 0; i < 3; ++i) {
        LilacEntity& gem = add(ent::ekGem, {g.ship.obj.x, g.ship.obj.y, g.ship.obj.z});
        game::Hitbox3d box;
        ent::hitbox(&gem, &box);
        game::handleCollisionGem(&gem, box);
        // The counts run 2, 3, 3: the second gem has room for only one more shard.
        EXPECT_EQ(count(ent::ekDebris), std::min(2 * (i + 1), 3));
    }
}

// A post beside the ship, overlapping its side by `overlap` pixels.
TEST_F(ShooterGame, AGrazeOfThirteenPixelsPushesAndCostsALevelAndFourteenCrashes) {
    toPlay();
    clearAhead();
    game::DozidOzivoGameVars& g = v();
    struct Case {
        int overlap;
        bool fromLeft;
        bool crash;
    } cases[] = {{1, true, false}, {13, true, false}, {14, true, true},
                 {13, false, false}, {14, false, true}, {30, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.overlap) + (c.fromLeft ? " left" : " right"));
        game::setGameState(game::gsPlay);
        // The case before may have ended in a crash, which leaves the ship exploded with its
        // controls off, so both are put back by hand.
        g.ship.state = minigames::dozidozivo::ship::ssFlying;
        g.ship.controlsOn = true;
        g.ship.vx = 0;
        g.level = 3;
        game::Hitbox3d shipBox;
        minigames::dozidozivo::ship::hitbox(&g.ship, &shipBox);
        // The post's box is 20 px wide about its x.
        const int64_t postX = c.fromLeft ? shipBox.left + c.overlap - 10 : shipBox.right - c.overlap + 10;
        // With the ship at x 0 its left side is at -30. An overlap of 13 puts the post at -27, so
        // it spans -37 to -17 and covers 13 px of the ship. The factor 256 turns pixels back into
        // position units.
        LilacEntity& post = add(ent::ekObstacle, {static_cast<int32_t>(postX * 256), 0, g.ship.obj.z});
        game::Hitbox3d box;
        ent::hitbox(&post, &box);
        audio->takeEffects();
        drune::audio::soundState.soundCooldown = 0;  // the cases share a frame: no repeat guard between them
        EXPECT_TRUE(game::handleCollisionObstacle(&post, box));
        if (c.crash) {
            EXPECT_EQ(g.gameState, game::gsCrashed);
            EXPECT_EQ(effects(kCrashSound), 1);
            // A crash ends the run without also taking the level that a graze costs.
            EXPECT_EQ(g.level, 3);
        } else {
            EXPECT_EQ(g.gameState, game::gsPlay);
            // The push leads away from the post: to the right when it stands on the left.
            EXPECT_EQ(g.ship.vx, c.fromLeft ? 1024 : -1024);
            EXPECT_EQ(g.level, 2);
            EXPECT_STREQ(g.scoreBar.levelText, "X2");
            EXPECT_EQ(g.ship.blinkFrames, 60);
            EXPECT_EQ(effects(kMissSound), 1);
        }
        // Takes away the post and the pieces of a wreck before the next case.
        game::despawnEverything();
    }
}

TEST_F(ShooterGame, TheLevelStaysWithinOneAndFiveOutsideTheHiddenModeAndTheLabelFollows) {
    toPlay();
    clearAhead();
    game::DozidOzivoGameVars& g = v();
    auto target = [&] {
        // Placed at the ship's own x and z, 32 px up. Each target hit raises the level by one.
        LilacEntity& t = add(ent::ekTarget, {g.ship.obj.x, 8192, g.ship.obj.z});
        game::Hitbox3d box;
        ent::hitbox(&t, &box);
        EXPECT_FALSE(game::handleCollisionTarget(&t, box));
        game::despawnEverything();
    };
    auto graze = [&] {
        game::Hitbox3d shipBox;
        minigames::dozidozivo::ship::hitbox(&g.ship, &shipBox);
        // The post's right edge lies 2 px inside the ship (-8 + 10), well under the 14 that crash.
        LilacEntity& post = add(ent::ekObstacle, {static_cast<int32_t>((shipBox.left - 8) * 256), 0, g.ship.obj.z});
        game::Hitbox3d box;
        ent::hitbox(&post, &box);
        game::handleCollisionObstacle(&post, box);
        game::despawnEverything();
    };
    // Seven hits from level 1 would reach 8, so the bound of 5 is what stops them.
    for (int i = 0; i < 7; ++i) target();
    EXPECT_EQ(g.level, 5);
    EXPECT_STREQ(g.scoreBar.levelText, "X5");
    EXPECT_EQ(g.ship.speed, (5 + 7) * 256);
    // Seven grazes are more than the four levels there are to lose, and at level 1 a further one
    // neither lowers the level nor ends the run.
    for (int i = 0; i < 7; ++i) graze();
    EXPECT_EQ(g.level, 1);
    EXPECT_STREQ(g.scoreBar.levelText, "X1");
    EXPECT_EQ(g.gameState, game::gsPlay);

    // The mode is switched on during the run and counts at once, because the bound is looked up
    // when a target is hit. The same seven hits now go from 1 to 8.
    game::maxModeActive = true;
    for (int i = 0; i < 7; ++i) target();
    EXPECT_EQ(g.level, 8);
    EXPECT_STREQ(g.scoreBar.levelText, "X8");
}

TEST_F(ShooterGame, ACrashBreaksTheShipIntoFivePiecesButNotInTheHiddenMode) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        // Set before the run starts, since the ship's graphic depends on the mode, as checked
        // below.
        game::maxModeActive = hidden;
        toPlay();
        clearAhead();
        // Two old shards that the crash clears away.
        LilacEntity& gem = add(ent::ekGem, {v().ship.obj.x, v().ship.obj.y, v().ship.obj.z});
        game::Hitbox3d box;
        ent::hitbox(&gem, &box);
        game::handleCollisionGem(&gem, box);
        game::despawnEverything();
        // The first gem's shards were just despawned, so this one leaves exactly two behind for
        // the crash to deal with.
        game::handleCollisionGem(&add(ent::ekGem, {0, 0, 0}), box);
        game::setGameState(game::gsCrashed);
        // Outside the hidden mode the old shards make way for the five pieces. In the hidden mode
        // no pieces appear, and the two old shards are still there.
        EXPECT_EQ(count(ent::ekDebris), hidden ? 2 : 5);
        EXPECT_EQ(v().freezeFrames, 2);
        EXPECT_EQ(v().ship.state, minigames::dozidozivo::ship::ssExploded);
        EXPECT_EQ(v().ship.graphic, hidden ? korri::graphics::gfxShooterShipHidden : korri::graphics::gfxShooterShip);
        // Going to the title ends this run, so the next pass starts a new one with its own
        // graphic.
        drune::scenes::setScene(&scenes::lilac_force_title::DozidOzivoTitle);
        frame();
    }
}

// ---------------------------------------------------------------- results and payout

class ShooterResults : public ShooterGame {
protected:
    // A run of `score` points that crashes, closes and shows its card.
    void runTo(int64_t score) {
        toPlay();
        clearAhead();
        // Set in play, with the crash following before another frame runs, so no distance is added
        // and the card shows exactly this score.
        v().score = score;
        game::setGameState(game::gsCrashed);
        // Lets the crash's freeze of 2 frames pass before the key is pressed.
        frames(4);
        frame({kConfirm});
        // A frame with the key up, so that the press does not carry over into the closing.
        frame();
        untilStateLeaves(game::gsClosing, 400);
        frames(2);
        ASSERT_EQ(v().gameState, game::gsResults);
    }
    void closeCard() {
        for (int i = 0; i < 200 && !card::isShowing(); ++i) frame();
        frame({kConfirm});
        // The scene may change during this wait and take its vars with it, so the pointer is
        // tested before the state is read.
        for (int i = 0; i < 200 && game::vars && v().gameState == game::gsResults; ++i) frame();
    }
};

TEST_F(ShooterResults, TheBestIsReplacedOnlyByAGreaterScoreAndTheRecordFlagNeedsMoreThan99999) {
    struct Case {
        uint32_t best;
        int64_t score;
        uint32_t bestAfter;
        // The flag needs both a new best and a score above 99999: 99999 over 99998 is saved
        // without it, and 150000 under a best of 200000 gets neither.
        bool record;
    } cases[] = {{50000, 50000, 50000, false}, {50000, 50001, 50001, false}, {99998, 99999, 99999, false},
                 {99999, 100000, 100000, true}, {200000, 150000, 200000, false}, {0, 9999999, 9999999, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        savedata::sav.dozidOzivoBestScore = c.best;
        runTo(c.score);
        EXPECT_EQ(savedata::sav.dozidOzivoBestScore, c.bestAfter);
        EXPECT_EQ(card::state.isHighScore, c.record);
        EXPECT_EQ(card::state.popupMinigame, 8);
        drune::scenes::setScene(&scenes::lilac_force_title::DozidOzivoTitle);
        frames(2);
    }
}

TEST_F(ShooterResults, TheCardRanksTheRunsRealScoreUpToMax) {
    struct Case {
        int64_t score;
        int rank;
        const char* line;
    } cases[] = {{390463, 11, "390463"}, {390464, 12, "390464"}, {8388608, 12, "8388608"}, {9999999, 13, "9999999"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        runTo(c.score);
        for (int i = 0; i < 10; ++i) frame();
        EXPECT_EQ(card::state.rank, c.rank);
        EXPECT_STREQ(card::state.scoreText, c.line);
        drune::scenes::setScene(&scenes::lilac_force_title::DozidOzivoTitle);
        frames(2);
    }
}

// The shards paid, then back to the attract screen with the counter up.
TEST_F(ShooterResults, RunsPayOneShardPer250PointsAbove20000) {
    struct Case {
        int64_t score;
        uint32_t paid;
    } cases[] = {{0, 0}, {20249, 0}, {20250, 1}, {23000, 12}, {45000, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Starting from 7 shows that the payout adds to the shards already saved.
        savedata::sav.shards = 7;
        runTo(c.score);
        // The payout is opened even when nothing is due, so that waiting for it to finish works
        // for any score.
        ASSERT_NE(payout::dozidOzivoPayoutSys, nullptr);
        for (int i = 0; i < 2000 && !payout::payoutIsFinished(); ++i) frame();
        EXPECT_TRUE(payout::payoutIsFinished());
        EXPECT_EQ(savedata::sav.shards, 7 + c.paid);
        // The counter stays up through the change of scene.
        ASSERT_NE(actors::shard::hud.shardSys, nullptr);
        EXPECT_EQ(actors::shard::hud.shardSys->flags, drune::systems::sfGlobal);
        closeCard();
        for (int i = 0; i < 5 && game::vars; ++i) frame();
        EXPECT_EQ(drune::scenes::currentScene, &scenes::lilac_force_title::DozidOzivoTitle);
        EXPECT_EQ(game::vars, nullptr);
    }
}

// These tests open payouts of their own during play, with the saved shards at 0, so that the total
// equals what has arrived.
class ShooterPayout : public ShooterGame {
protected:
    void SetUp() override {
        ShooterGame::SetUp();
        toPlay();
        savedata::sav.shards = 0;
    }
    // Frames with the run held still, so that only the payout moves.
    void still(int n) {
        for (int i = 0; i < n; ++i) {
            // Renewed before each frame so that it never runs out. The payout does not heed the
            // freeze and keeps moving.
            v().freezeFrames = 1000;
            frame();
        }
    }
};

TEST_F(ShooterPayout, TwelveFlyAsFiveFiveAndTwoOneGroupEverySecondFrame) {
    openDozidOzivoPayoutSys({40960, 23040}, {0, 0}, 12);
    const auto* s = payout::dozidOzivoPayoutSys;
    std::vector<std::pair<int, int64_t>> launches;  // frame, shards
    // Read before the first frame, so that a launch in that frame is noticed too.
    int64_t remaining = s->remaining;
    for (int f = 0; f < 60 && !payout::payoutIsFinished(); ++f) {
        still(1);
        // remaining counts shards not yet launched, so a drop marks a launch and its size is the
        // group's.
        if (s->remaining != remaining) launches.push_back({f, remaining - s->remaining});
        remaining = s->remaining;
    }
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_EQ(launches[0].second, 5);
    EXPECT_EQ(launches[1].second, 5);
    EXPECT_EQ(launches[2].second, 2);
    EXPECT_EQ(launches[1].first - launches[0].first, 2);
    EXPECT_EQ(launches[2].first - launches[1].first, 2);
    EXPECT_TRUE(payout::payoutIsFinished());
    EXPECT_EQ(savedata::sav.shards, 12u);
}

TEST_F(ShooterPayout, WithTwentyFiveInFlightItWaitsForAFreeSlot) {
    openDozidOzivoPayoutSys({40960, 23040}, {0, 0}, 1000);
    auto* s = payout::dozidOzivoPayoutSys;
    // Held on the way: none arrives.
    for (int f = 0; f < 120; ++f) {
        still(1);
        // Setting t back each frame keeps every group on its way, so the slots fill up and stay
        // full.
        for (int64_t k = 0; k < s->count; ++k) s->shards[k].t = 0;
        ASSERT_LE(s->count, payout::kMaxInFlight);
    }
    EXPECT_EQ(s->count, payout::kMaxInFlight);
    // Each slot carries a group of 5, so 25 slots hold 125 shards and 875 are still waiting.
    EXPECT_EQ(s->remaining, 1000 - 5 * payout::kMaxInFlight);
    // Shards are credited on arrival, not at launch.
    EXPECT_EQ(savedata::sav.shards, 0u);
    // With t left alone the groups arrive and free their slots, and the other 875 follow without a
    // shard lost.
    for (int f = 0; f < 2000 && !payout::payoutIsFinished(); ++f) still(1);
    EXPECT_TRUE(payout::payoutIsFinished());
    EXPECT_EQ(savedata::sav.shards, 1000u);
}

TEST_F(ShooterPayout, NothingToPayIsFinishedAtOnce) {
    for (int64_t amount : {0, -5}) {
        openDozidOzivoPayoutSys({40960, 23040}, {0, 0}, amount);
        EXPECT_TRUE(payout::payoutIsFinished());
        still(1);
        // No group is launched, and a negative amount takes nothing away from the saved shards.
        EXPECT_EQ(payout::dozidOzivoPayoutSys->count, 0);
        EXPECT_EQ(savedata::sav.shards, 0u);
    }
}

// ---------------------------------------------------------------- the score bar

TEST_F(ShooterGame, WithFewerThanSixFreeEntriesTheBarsLeftPartIsSkipped) {
    toPlay();
    namespace bar = minigames::dozidozivo::dozidozivo_scorebar;
    // Entries are taken from the top down: the left plates, the score's
    // label (10 sprites), the right plates, the level's label (10).
    struct Case {
        int64_t free;
        int64_t used;
        // With 256 free, the left plates take 255 to 250, the score's label 249 to 240, the right
        // plates 239 and 238, and the level's label the next ten: 28 in all. With 5 the left part
        // does not fit, the right plates take 4 and 3, and the 3 left over cannot hold a label of
        // 10, so it is dropped whole.
        std::vector<std::pair<int64_t, int32_t>> plates;  // entry, x
    } cases[] = {
        {256, 28, {{255, 0}, {254, 16}, {253, 32}, {252, 48}, {251, 64}, {250, 80}, {239, 304}, {238, 288}}},
        {18, 18, {{17, 0}, {12, 80}, {1, 304}, {0, 288}}},  // the level's plates but not its label
        {5, 2, {{4, 304}, {3, 288}}},
        {2, 2, {{1, 304}, {0, 288}}},
        {1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free);
        // Moving the counter by hand makes it look as if the entries above had already been used
        // this frame.
        drune::objs::objNum = c.free;
        bar::draw(&v().scoreBar);
        EXPECT_EQ(c.free - drune::objs::objNum, c.used);
        // The plates are checked by entry number as well as by place, so a change in the order of
        // drawing fails here even if the total stays the same.
        for (const auto& [entry, x] : c.plates)
            EXPECT_EQ(static_cast<int32_t>(korri::kit::oamMem()[entry].attr1 >> 16), x) << entry;
    }
}

}  // namespace
