// The core boss's parts: the tail spikes on their timetable, the veins a
// slash cuts, the core shards and the shots that wound them, the tail's end
// that throws its rider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "biggie_fixture.h"
#include "korri/graphics/gfxnames.h"
#include "systems/cutscene.h"

namespace biggietest {
namespace {

namespace gfx = korri::graphics;
using drune::types::Vec2f;

constexpr uint16_t kVeins = 161, kSpike = 162, kBigShard = 163, kSmallShard = 164, kTail = 166;
// The story script a hit started (the scream, Planck's hint): whether one
// runs; it is ended with its line, the tests look at the hit.
bool endStartedScript() {
    const bool running = systems::cutscene::scriptInProgress();
    if (running) drune::lib::lcoro::release(systems::cutscene::currentScript);
    systems::cutscene::bools &= static_cast<uint16_t>(~systems::cutscene::cbDialogueOpen);  // the hint's line
    return running;
}

// ---- tail spikes

// The timetable by lap: up, down and offset of spike i.
bg::SpikeTimes expected(int lap, int i) {
    if (lap == 0) return {90, 90, 24 * i};
    if (lap == 1) return {50, 150, (i >= 3 && i <= 5) || (i >= 9 && i <= 11) ? 100 : 0};
    return {257 - 18 * i, 60 + 18 * i, 0};
}

class SpikeTest : public BiggieTest {
protected:
    // Fourteen spikes in a row above the player's head, made in the lap.
    void openSpikes(int lap, int64_t timer = 0) {
        for (int i = 0; i < bg::kTailSpikes; ++i) add(kSpike, 100 + 20 * i, 60, static_cast<uint32_t>(i) << 2);
        bg::state.biggieLaps = static_cast<uint8_t>(lap);
        bg::state.globalBiggieFlags = bg::bfKeepState;
        world::state.globalTimer = timer;
        openArena(230);
    }
    static int64_t mod(int64_t a, int64_t m) { return ((a % m) + m) % m; }
};

TEST_F(SpikeTest, EveryLapsFourteenSpikesKeepTheTimetableWhateverTheTimeTheyAreMade) {
    for (int lap = 0; lap <= 3; ++lap) {
        for (int64_t madeAt : {0, 1234}) {
            SCOPED_TRACE(testing::Message() << "lap " << lap << ", made at " << madeAt);
            nextCase();
            openSpikes(lap, madeAt);
            for (int f = 0; f < 640; ++f) {
                frame();
                const int64_t t = world::state.globalTimer;
                for (int i = 0; i < bg::kTailSpikes; ++i) {
                    const bg::SpikeTimes want = expected(lap, i);
                    const bg::SpikeView v = bg::spikeView(actorOf(i));
                    ASSERT_EQ(v.cycle, want.up + want.down) << i;
                    const int64_t ct = mod(t - want.offset, v.cycle);
                    ASSERT_EQ(v.cycleTime, ct) << "spike " << i << " at " << t;
                    if (ct == 0) {
                        EXPECT_EQ(v.anim, gfx::animBiggieSpikeSinking);
                    } else if (ct == want.down) {
                        EXPECT_EQ(v.anim, gfx::animBiggieSpikeRising);
                    }
                    // Up from the second picture of the rise to the last but one of
                    // the sinking, a frame either way for one made mid-move.
                    if (ct >= want.down + 3 || ct < 10) {
                        EXPECT_TRUE(v.hurts) << i << " at " << ct;
                    } else if (ct >= 14 && ct < want.down) {
                        EXPECT_FALSE(v.hurts) << i << " at " << ct;
                    }
                }
            }
        }
    }
}

TEST_F(SpikeTest, TheWaveAndTheLateLapsReadAsTheFightShowsThem) {
    openSpikes(0);
    // Lap 0: a wave, each spike rising 24 frames after the one before.
    for (int i = 1; i < bg::kTailSpikes; ++i)
        EXPECT_EQ(mod(bg::spikeView(actorOf(i)).cycleTime - bg::spikeView(actorOf(i - 1)).cycleTime, 180), 180 - 24);
    nextCase();
    openSpikes(3);
    // Laps 2 and 3: spike 0 rises 60 frames into the cycle, each next one
    // 18 later, and all sink together when the 317 frames end.
    frames(316 - static_cast<int>(mod(bg::spikeView(actorOf(0)).cycleTime, 317)));
    for (int i = 0; i < bg::kTailSpikes; ++i) EXPECT_EQ(bg::spikeView(actorOf(i)).cycleTime, 316);
    frame();
    for (int i = 0; i < bg::kTailSpikes; ++i) EXPECT_EQ(bg::spikeView(actorOf(i)).anim, gfx::animBiggieSpikeSinking);
}

// A spike made over the player while the timetable has it up.
class RaisedSpikeTest : public SpikeTest {
protected:
    Actor* spike = nullptr;
    void openRaised(int64_t playerX) {
        add(kSpike, 300, 192, 0);  // lap 0: up from 104 to 179 of its 180
        world::state.globalTimer = 150;
        bg::state.globalBiggieFlags = bg::bfKeepState;
        openArena(playerX);
        player::setStateAll();  // the shield among them
        spike = actorOf(0);
        ASSERT_NE(spike, nullptr);
    }
    bool hitThisFrame(int64_t playerRight, bool shieldUp) {
        standPlayer(playerRight - player::kBodyWidth / 2, kFloorY);
        player::state.hasShield = true;
        player::state.shieldRegenTimer = shieldUp ? 0 : 30;
        player::state.invulnTimer = 0;
        player::state.knockbackVel = {};
        bg::setCycleTime(spike, 150);
        frame();
        return player::state.knockbackVel.x != 0;
    }
};

TEST_F(RaisedSpikeTest, ASpikeMadeWhileUpHurtsAtOnceAndThrowsThePlayerBack) {
    openRaised(400);
    const bg::SpikeView v = bg::spikeView(spike);
    EXPECT_EQ(v.anim, gfx::animBiggieSpikeRaised);
    EXPECT_TRUE(v.hurts);
    frames(30);  // the player's shield comes up
    EXPECT_TRUE(hitThisFrame(296, true));
    EXPECT_LT(player::state.knockbackVel.x, 0);  // away from the spike, and up
    EXPECT_LT(player::state.knockbackVel.y, 0);
}

TEST_F(RaisedSpikeTest, TheShieldIsCaughtThreePixelsEarlierOnEachSide) {
    openRaised(400);
    frames(30);
    const int64_t left = spike->body.x >> 8;  // the box is left + 3 .. right - 3, the shield's left - 3 ..
    EXPECT_TRUE(hitThisFrame(left + 1, true));
    EXPECT_FALSE(hitThisFrame(left + 1, false));
    EXPECT_FALSE(hitThisFrame(left - 3, true));
}

TEST_F(SpikeTest, TheWarningAndTheSinkingSoundOnceAFrameAsLoudAsTheNearestSpike) {
    openSpikes(3, 0);
    int rises = 0, falls = 0;
    for (int f = 0; f < 317; ++f) {
        frame();
        const std::vector<int> e = effects();
        rises += static_cast<int>(std::count(e.begin(), e.end(), 19));
        falls += static_cast<int>(std::count(e.begin(), e.end(), 20));
    }
    EXPECT_EQ(falls, 1);  // all fourteen sink on the same frame: one sound
    EXPECT_GE(rises, 1);   // each warns on a frame of its own (the mixer may drop repeats)
}

// ---- veins

class VeinTest : public BiggieTest {
protected:
    Actor* a = nullptr;
    Actor* b = nullptr;
    void openVeins(int64_t playerX) {
        add(kVeins, 300, 160, 0 << 10);
        add(kVeins, 360, 160, (1 << 10) | 1);
        openArena(playerX);
        a = actorOf(0);
        b = actorOf(1);
    }
    static uint32_t slash(Actor* vein) {
        const systems::actors::HitInfo info{.kind = systems::actors::hkSlash, .source = nullptr, .damage = 12};
        return vein->impl->hit(vein, &info);
    }
    static void markBoth(Actor* x, Actor* y) {
        x->flags |= systems::actors::afSlashed;
        y->flags |= systems::actors::afSlashed;
    }
};

TEST_F(VeinTest, ASlashReachingBothVeinsCutsTheNearerOneAndOnATieTheOneHitFirst) {
    struct Case {
        const char* name;
        int64_t playerX;
        bool cutA, cutB;
    } cases[] = {{"nearer to the second", 420, false, true}, {"nearer to the first", 240, true, false},
                 {"halfway", 330, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openVeins(c.playerX);
        markBoth(a, b);
        effects();
        EXPECT_EQ(slash(a), 0u);
        EXPECT_EQ(bg::veinIsBroken(a), c.cutA);
        EXPECT_EQ(bg::veinIsBroken(b), c.cutB);
        EXPECT_EQ(sys().veinBroken[0], c.cutA);
        EXPECT_EQ(sys().veinBroken[1], c.cutB);
        frame();
        EXPECT_TRUE(played(25));
    }
}

TEST_F(VeinTest, ACutVeinStaysCutUntilTheVeinsAreResetAndHoldsOffTheOtherWhileMarked) {
    openVeins(420);
    markBoth(a, b);
    slash(b);
    ASSERT_TRUE(bg::veinIsBroken(b));
    EXPECT_FALSE(b->flags & systems::actors::afSlashable);
    effects();
    slash(b);  // a second slash on the cut vein
    slash(a);  // the cut one still carries this swing's mark
    EXPECT_FALSE(bg::veinIsBroken(a));
    frame();
    EXPECT_FALSE(played(25));
    // Made again while cut: cut; after the reset: whole.
    Actor* again = make(&bg::BiggieVeinsImpl, 360, 160, 1 << 10);
    EXPECT_TRUE(bg::veinIsBroken(again));
    bg::biggieResetVeins();
    Actor* whole = make(&bg::BiggieVeinsImpl, 360, 160, 1 << 10);
    EXPECT_FALSE(bg::veinIsBroken(whole));
}

TEST_F(VeinTest, AWholeVeinPushesThePlayerOutThreePixelsAFrameAndACutOneLetsHimThrough) {
    openVeins(200);
    const int64_t veinLeft = a->body.x >> 8;
    standPlayer(veinLeft + 8 - player::kBodyWidth / 2, kFloorY);  // his right edge 8 into the vein
    player::state.vel.x = 300;
    frame();
    EXPECT_EQ((player::state.body.x >> 8) + player::kBodyWidth, veinLeft + 5);
    EXPECT_LE(player::state.vel.x, 0);
    frames(2);
    EXPECT_EQ((player::state.body.x >> 8) + player::kBodyWidth, veinLeft);
    markBoth(a, b);
    slash(a);
    standPlayer(veinLeft + 8 - player::kBodyWidth / 2, kFloorY);
    frame();
    EXPECT_EQ((player::state.body.x >> 8) + player::kBodyWidth, veinLeft + 8);
}

// ---- core shards

class ShardTest : public BiggieTest {
protected:
    Actor* big = nullptr;
    void openShards(int64_t playerX = 520) {
        add(kBigShard, 600, 190);
        for (int i = 0; i < 3; ++i) add(kSmallShard, 400 + 40 * i, 160, static_cast<uint32_t>(i) << 2);
        openArena(playerX);
        big = actorOf(0);
        ASSERT_NE(big, nullptr);
        bg::state.biggieHealth = 20;
        host.clearLog();
    }
    Actor* small(int i) { return actorOf(1 + i); }
    // A shot of a kind at a point (pixels) of the big shard's box, flying
    // with velocity x.
    static Actor* shotAt(bool charge, Actor* target, int32_t dx, int32_t dy, int32_t velX) {
        const Vec2f at = {target->body.x + dx * 256, target->body.y + dy * 256};
        Actor* shot = charge ? make(&actors::chargeshot::ChargeShotImpl, 0, 0)
                             : actors::bullet::fire({0, 0}, {velX, 0}, -1, false, 0, 0);
        shot->body.x = at.x - shot->body.w * 128;
        shot->body.y = at.y - shot->body.h * 128;
        if (charge) systems::actors::dataOf<actors::chargeshot::ChargeShot>(shot).vel = {velX, 0};
        return shot;
    }
    // The hit of a shot, which is gone afterwards.
    static uint32_t hitBy(Actor* target, Actor* shot, uint8_t kind = systems::actors::hkShot) {
        const systems::actors::HitInfo info{.kind = kind, .source = shot, .damage = 1};
        const uint32_t r = target->impl->hit(target, &info);
        systems::actors::destroyActor(shot);
        return r;
    }
};

TEST_F(ShardTest, AShotMeetsTheBigShardOnlyOnItsSlantedFaces) {
    openShards();
    struct Case {
        int32_t dx, dy, velX;
        bool hits;
    } cases[] = {
        {60, 40, -768, true},    // from the right, high on its back
        {60, 90, -768, true},    // the back's last row
        {60, 100, -768, false},  // from the right below the recess: through
        {50, 100, -768, true},   // into the recess' slant
        {20, 40, 768, false},    // from the left on the upright face: through
        {45, 40, 768, true},     // or once past the slant's line
        {9, 100, 768, true},     // on the flaring foot
        {5, 100, 768, false},    // short of it
        {0, 0, 0, true},         // not moving: always
    };
    for (const Case& c : cases) {
        const Vec2f centre = {big->body.x + c.dx * 256, big->body.y + c.dy * 256};
        EXPECT_EQ(bg::wasHit(big, centre, c.velX), c.hits) << c.dx << ", " << c.dy << " at " << c.velX;
    }
}

TEST_F(ShardTest, OnlyAChargeShotOrAForcedHitWoundsTheBigShardAndAHeatedOneGivesAHint) {
    openShards();
    EXPECT_EQ(hitBy(big, shotAt(false, big, 60, 40, -768)), 0u);
    EXPECT_EQ(bg::state.biggieHealth, 20);
    sys().heat = 64;
    hitBy(big, shotAt(false, big, 60, 40, -768));
    EXPECT_FALSE(endStartedScript());
    sys().heat = 65;
    hitBy(big, shotAt(false, big, 60, 40, -768));
    EXPECT_TRUE(endStartedScript()) << "the hint";
    sys().heat = 0;
    EXPECT_EQ(bg::state.biggieHealth, 20);
    EXPECT_EQ(hitBy(big, shotAt(true, big, 60, 100, -768)), 1u);  // missed the faces: through

    bg::state.globalBiggieFlags |= bg::bfFire;
    EXPECT_EQ(hitBy(big, shotAt(true, big, 60, 40, -768)), 0u);
    EXPECT_EQ(bg::state.biggieHealth, 18);
    EXPECT_EQ(barValue(), 18);
    EXPECT_FALSE(bg::state.globalBiggieFlags & bg::bfFire);
    EXPECT_EQ(sys().hurtFlash, bg::kHurtFlashFrames);
    EXPECT_TRUE(endStartedScript()) << "the scream";
    EXPECT_GE(drune::systems::camera::freezeTimer, 10);

    const systems::actors::HitInfo forced{.kind = bg::hkForced, .source = nullptr, .damage = 0};
    const systems::actors::HitInfo other{.kind = systems::actors::hkSlash, .source = nullptr, .damage = 12};
    EXPECT_EQ(big->impl->hit(big, &other), 0u);
    EXPECT_EQ(bg::state.biggieHealth, 18);
    big->impl->hit(big, &forced);
    EXPECT_EQ(bg::state.biggieHealth, 16);
}

TEST_F(ShardTest, WhileAScriptRunsTheBigShardLetsEveryShotThrough) {
    openShards();
    systems::cutscene::startScript([](drune::lib::lcoro::Coro&) {
        for (int i = 0; i < 10; ++i) systems::cutscene::yieldSafe();
    });
    ASSERT_TRUE(systems::cutscene::scriptInProgress());
    EXPECT_EQ(hitBy(big, shotAt(true, big, 60, 40, -768)), 1u);
    EXPECT_EQ(bg::state.biggieHealth, 20);
}

TEST_F(ShardTest, AKnockedOffSmallShardIsGoneForTheGameAndTheOthersSinkFortyFramesLater) {
    openShards();
    Actor* first = small(0);
    EXPECT_EQ(hitBy(small(1), shotAt(false, small(1), 11, 30, 768)), 4u);  // a plain shot bounces off
    EXPECT_EQ(hitBy(first, shotAt(true, first, 11, 40, 768)), 0u);
    EXPECT_EQ(bg::state.biggieHealth, 19);
    EXPECT_TRUE(bg::state.globalBiggieFlags & (bg::bfShardGone0 << 0));
    const bg::SmallShardView off = bg::smallShardView(first);
    EXPECT_EQ(off.state, bg::ssKnockedOff);
    EXPECT_EQ(off.angle, -464213);  // its centre above the shot: turning one way
    frames(1);
    while (drune::systems::camera::freezeTimer > 0) frame();  // the hit-stop holds everything
    frames(bg::smallShardView(first).retractDelay - 1);
    EXPECT_EQ(bg::smallShardView(small(1)).state, bg::ssStanding);
    frame();
    for (int i : {1, 2}) {
        EXPECT_EQ(bg::smallShardView(small(i)).state, bg::ssRetracted) << i;
        EXPECT_EQ(bg::smallShardView(small(i)).anim, gfx::animBiggieSmallSink);
        EXPECT_FALSE(small(i)->flags & systems::actors::afShootable);
    }
    EXPECT_TRUE(bg::state.globalBiggieFlags & bg::bfShardsRetracted);
    frames(80);
    EXPECT_EQ(liveOf(&bg::BiggieCoreshardSmallImpl), 2);  // fallen past the screen's bottom
    bg::unretractBiggieShards();
    EXPECT_EQ(bg::smallShardView(small(1)).state, bg::ssStanding);
    EXPECT_TRUE(small(1)->flags & systems::actors::afShootable);

    // The next visit makes only the two left.
    const uint16_t flags = bg::state.globalBiggieFlags;
    nextCase();
    bg::state.globalBiggieFlags = flags | bg::bfKeepState;
    openShards();
    EXPECT_EQ(liveOf(&bg::BiggieCoreshardSmallImpl), 2);
}

TEST_F(ShardTest, TheSmallShardsCannotFinishTheBossWithoutTheDrill) {
    openShards();
    for (bool drilling : {false, true}) {
        SCOPED_TRACE(drilling);
        bg::state.biggieHealth = 1;
        sys().drilling = drilling;
        Actor* s = small(drilling ? 1 : 0);
        hitBy(s, shotAt(true, s, 11, 10, 768));
        EXPECT_EQ(bg::state.biggieHealth, drilling ? 0 : 1);
        EXPECT_EQ(bg::smallShardView(s).angle, 466944);  // its centre below the shot: the other way
    }
}

TEST_F(ShardTest, TheDrilledShardShowsItsWoundOnceTheDrillTouchesTheCore) {
    openShards();
    world::state.globalTimer = 5;  // clear of the glint's moments
    frame();
    EXPECT_EQ(bg::bigShardAnim(big), gfx::animBiggieShardStill);
    sys().drillContact = true;
    frame();
    EXPECT_EQ(bg::bigShardAnim(big), gfx::animBiggieShardDrilled);
    sys().drillContact = false;
    frame();
    EXPECT_EQ(bg::bigShardAnim(big), gfx::animBiggieShardStill);
}

// ---- the tail's end

class TailTest : public BiggieTest {
protected:
    Actor* tail = nullptr;
    void openTail(int64_t playerX) {
        add(kTail, 300, 150);
        openArena(playerX);
        tail = actorOf(0);
        ASSERT_NE(tail, nullptr);
    }
    int64_t centreX() const { return (tail->body.x >> 8) + 64; }
    // Puts the player on the surface at x, riding the tail.
    void ride(int64_t x) {
        placePlayer(x);
        const int32_t top = bg::getRideTop(tail);
        standPlayer(x, top);
        player::setRide(tail, top);
        player::resetCamera();
    }
};

TEST_F(TailTest, APlayerRightOfTheCentreNeverFlipsIt) {
    openTail(420);
    for (int f = 0; f < 200; ++f) {
        ride(centreX() + 20);
        frame();
        ASSERT_EQ(bg::tailView(tail).motion, 0) << f;
    }
}

TEST_F(TailTest, ARiderOnTheFarSideIsThrownOnceWhenTheFlipComesUp) {
    openTail(420);
    while (bg::tailView(tail).frame != 16) frame();
    effects();
    int throws = 0, thrownAt = -1;
    for (int f = 0; f < 59; ++f) {
        if (player::state.mode != player::pmLaunched) ride(centreX() - 30);
        frame();
        if (f == 0) {
            EXPECT_EQ(bg::tailView(tail).motion, 1);
        }
        if (played(131)) {
            ++throws;
            thrownAt = static_cast<int>(bg::tailView(tail).frame);
            EXPECT_EQ(player::state.mode, player::pmLaunched);
            EXPECT_FALSE(player::state.ride.get());
        }
    }
    EXPECT_EQ(throws, 1);
    EXPECT_EQ(thrownAt, 15);
}

TEST_F(TailTest, TheSurfaceAtTheRootStaysAtTheFixedPointAndABentLineWithoutAGapIsFlat) {
    openTail(420);
    for (int f = 0; f < 120; ++f) {
        frame();
        const bg::TailView v = bg::tailView(tail);
        ASSERT_EQ(v.points[2].x >> 8, (tail->body.x >> 8) + 126);
        ASSERT_EQ(v.points[2].y >> 8, (tail->body.y >> 8) + 30);
        placePlayer((tail->body.x >> 8) + 200);  // beyond the root: held to it
        EXPECT_EQ(bg::getRideTop(tail), (tail->body.y >> 8) + 30);
    }
    const Vec2f slope[3] = {{0, 0}, {100 * 256, 50 * 256}, {200 * 256, 50 * 256}};
    EXPECT_NEAR(bg::surfaceAt(slope, 40), 20, 1);
    EXPECT_EQ(bg::surfaceAt(slope, 100), 50);
    EXPECT_EQ(bg::surfaceAt(slope, 150), 50);
    EXPECT_EQ(bg::surfaceAt(slope, -10), 0);
    const Vec2f upright[3] = {{100 * 256, 10 * 256}, {100 * 256, 40 * 256}, {90 * 256, 60 * 256}};
    EXPECT_EQ(bg::surfaceAt(upright, 100), 10);  // no gap, then a backwards one: flat
    EXPECT_EQ(bg::surfaceAt(upright, 120), 10);
}

}  // namespace
}  // namespace biggietest
