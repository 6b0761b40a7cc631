// The frog, its jet and hearts, and the mini frog.
#include "actors/creatures/frog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../rides_fixture.h"
#include "actors/creatures/minifrog.h"
#include "actors/shard/shard.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace frogtest {
namespace {

using namespace ridetest;
namespace frog = actors::frog;
namespace minifrog = actors::minifrog;
namespace mp = systems::multiplayer;
namespace sa = systems::actors;
namespace gfx = korri::graphics;
using drune::types::Body;
using frog::FrogData;
using frog::GeyserData;
using systems::actors::HitInfo;

constexpr uint16_t kFrogKind = 111;
constexpr int64_t kPoolTop = 13 * 16 + 11;  // the liquid cell's surface row
constexpr int64_t kWaterLine = kPoolTop - 1;

// A shot flying sideways and down: what a hit's knockback reads of its source.
const char* shotName() { return "Shot"; }
void shotCreate(Actor* a, uint32_t) {
    a->body.w = a->body.h = 4;
    const drune::types::Vec2i vel = {512, 512};
    std::memcpy(a->data, &vel, sizeof vel);
}
void nothing(Actor*) {}
constexpr ActorImpl ShotImpl = {
    .getName = shotName, .create = shotCreate, .destroy = nothing, .update = nothing, .draw = nothing};

class Frog : public RideTest {
protected:
    void openLevel(int64_t playerX, bool twoPlayers = false) {
        open(playerX, twoPlayers);
        openCreatureSystems();
        effects();
    }
    // Two players parked far off and still: a case puts player 0 where it
    // needs him.
    void openTwo() {
        openLevel(600, true);
        park(0);
        park(1);
    }
    // A pool from column 12 to 27 (pixels 192..447), its surface in row 13.
    void pool() { map.fill(12, 12, 27, 15, 0).fill(12, 13, 27, 13, 4); }
    static void park(int p) { tp::rec(p).body = {px(480 + 20 * p), px(20), 14, 27}; }
    static void stand(int p, int64_t centreX, int64_t feet, int32_t w = 14, int32_t h = 27) {
        tp::rec(p).body = {px(centreX - w / 2), px(feet - h), w, h};
    }
    static Actor* frogAt(int64_t x, int64_t feet = kFloorY) { return make(&frog::FrogImpl, x, feet - 12); }
    static Actor* miniAt(int64_t x, int64_t feet = kFloorY) { return make(&minifrog::MiniFrogImpl, x, feet - 6); }
    static FrogData& of(Actor* a) { return frog::dataOf(a); }
    static uint16_t anim(Actor* a) { return actors::prop::animId(of(a).anim); }
    static bool facesRight(Actor* a) { return of(a).words.attr1 & actors::prop::kHFlip; }
    static void face(Actor* a, bool right) {
        if (right)
            of(a).words.attr1 |= actors::prop::kHFlip;
        else
            of(a).words.attr1 &= ~actors::prop::kHFlip;
    }
    static int64_t bottom(const Actor* a) { return (a->body.y >> 8) + a->body.h; }
    // Frames until the actor is in `state` or gone (at most `limit`).
    static int until(Actor* a, uint8_t state, int limit = 600) {
        int n = 0;
        while (a->impl && of(a).state != state && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
    // Lets a frog settle on the floor, idle.
    static void settle(Actor* a) {
        for (int i = 0; i < 40 && !(of(a).state == frog::fsIdle && bottom(a) == kFloorY); ++i) frame();
    }
    // A player in the water: he would drown; he rides.
    static void rideTwo(int p, Actor* a) {
        tp::rec(p).ride = sa::ActorRef(a);
        stand(p, (actors::creature::centreX(a->body) >> 8), a->body.y >> 8);
    }
};

// ---- the frog on land

// It hops after the nearest player while he is more than 45 px off, and
// turns to one more than 10 px behind it. Two quick hops, then a long
// pause; both pauses count from the landing.
TEST_F(Frog, ItHopsAfterThePlayerByHisDistance) {
    struct Case {
        const char* name;
        int64_t playerX;  // the frog stands at 100, facing right
        uint8_t after;    // its state once its first wait is over
    };
    const Case cases[] = {
        {"near, ahead", 140, frog::fsIdle},
        {"far ahead", 250, frog::fsJump},
        {"just behind", 95, frog::fsIdle},
        {"behind", 80, frog::fsTurnStart},
    };
    for (const Case& c : cases) {
        nextCase();
        openTwo();
        stand(0, c.playerX, kFloorY);
        Actor* a = frogAt(100);
        face(a, true);
        of(a).timer = 2;
        int n = 0;
        while (of(a).state == frog::fsIdle && n < 40) {
            frame();
            ++n;
        }
        EXPECT_EQ(of(a).state, c.after) << c.name;
    }

    // Far ahead and staying there: the landings' pauses run 8, 8, then
    // 20..40, and the next hops follow.
    nextCase();
    openTwo();
    stand(0, 900, kFloorY);
    Actor* a = frogAt(100);
    face(a, true);
    std::vector<int64_t> pauses;
    for (int f = 0; f < 600 && pauses.size() < 4; ++f) {
        const uint8_t before = of(a).state;
        frame();
        if (before == frog::fsJump && of(a).state == frog::fsLand) pauses.push_back(of(a).timer);
    }
    ASSERT_EQ(pauses.size(), 4u);
    EXPECT_EQ(pauses[0], 8);
    EXPECT_EQ(pauses[1], 8);
    EXPECT_GE(pauses[2], 20);
    EXPECT_LE(pauses[2], 40);
    EXPECT_GT(a->body.x >> 8, 160) << "it has hopped towards him";
}

// A full-size player standing on it squashes it, the sound once; the mini
// form does not. Off it again, it idles for 30 frames.
TEST_F(Frog, AFullSizeRiderSquashesIt) {
    for (const bool mini : {false, true}) {
        nextCase();
        openTwo();
        Actor* a = frogAt(100);
        settle(a);
        tp::setShrunk(0, mini);
        rideTwo(0, a);
        effects();
        frames(5);
        const std::vector<int> sounds = effects();
        const int squashes = static_cast<int>(std::count(sounds.begin(), sounds.end(), 133));
        if (mini) {
            EXPECT_NE(of(a).state, frog::fsSquashed);
            EXPECT_EQ(squashes, 0);
            continue;
        }
        EXPECT_EQ(of(a).state, frog::fsSquashed);
        EXPECT_EQ(anim(a), gfx::animFrogSquashed);
        EXPECT_EQ(squashes, 1);
        tp::rec(0).ride = {};
        frame();
        EXPECT_EQ(of(a).state, frog::fsIdle);
        EXPECT_EQ(of(a).timer, 30);
    }
}

// ---- the frog in the water

// In the water it floats with its body's top 14 px above the water line,
// bobbing a little; with the water gone from under it, it is gone (its
// record gets no respawn delay).
TEST_F(Frog, ItFloatsAtTheWaterLineAndGoesWithTheWater) {
    pool();
    levels::SpawnInfo& entity = add(kFrogKind, 320, 150);
    entity.nearRect = entity.farRect = {-300, -300, 500, 250};  // near the stand-ins' camera at the origin
    openTwo();
    stand(0, 320, 100);  // over it: it stays in the pool
    Actor* a = actorOf(0);
    ASSERT_NE(a, nullptr);
    const sa::ActorRef first(a);
    frames(120);
    EXPECT_EQ(of(a).waterMode, frog::wmSwimming);
    EXPECT_EQ(a->body.h, 4);
    EXPECT_EQ(of(a).waterLine, kWaterLine);
    int64_t sum = 0;
    for (int f = 0; f < 72; ++f) {  // two bobs
        frame();
        EXPECT_NEAR(a->body.y >> 8, kWaterLine - 14, 2) << "frame " << f;
        sum += a->body.y >> 8;
    }
    EXPECT_NEAR(static_cast<double>(sum) / 72, kWaterLine - 14, 1.0);
    map.fill(12, 13, 27, 13, 0);
    world::loadCells(&map.level);
    frames(3);
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(systems::spawners::spawners[0].respawnDelay, 0);
}

// Ridden in the water it swims the way its rider faces, up to 1 px a
// frame; a rider facing the other way for 11 frames turns it.
TEST_F(Frog, ItsRiderSteersItAcrossTheWater) {
    pool();
    openTwo();
    stand(0, 310, 100);  // over it: alone it stays in the pool
    Actor* a = frogAt(300, kPoolTop);
    frames(90);
    ASSERT_EQ(of(a).waterMode, frog::wmSwimming);
    face(a, true);
    rideTwo(0, a);
    tp::rec(0).hflip = tp::rec(1).hflip = false;
    const int32_t x0 = a->body.x;
    frames(30);
    EXPECT_EQ(of(a).vel.x, 256);
    EXPECT_GT(a->body.x - x0, px(16));
    EXPECT_EQ((tp::rec(0).body.x >> 8) + 7, (actors::creature::centreX(a->body) >> 8)) << "carried along";

    tp::rec(0).hflip = tp::rec(1).hflip = true;
    EXPECT_EQ(until(a, frog::fsTurnStart, 30), 11);
    until(a, frog::fsIdle, 60);
    EXPECT_FALSE(facesRight(a));
}

// ---- the pat-pat

// Petted, it sets the achievement (every time), shows a heart at 8 and at
// 16 frames of petting, hops back once the petting stops, lands and spouts
// with a heart every 16 frames.
TEST_F(Frog, PettedItShowsHeartsHopsBackAndSpouts) {
    openTwo();
    stand(0, 205, kFloorY);
    Actor* a = frogAt(200);
    settle(a);
    face(a, true);
    for (int time = 0; time < 2; ++time) {
        host.storefront.clear();
        tp::rec(0).interactor = systems::actors::ActorRef(a);
        frog::FrogImpl.interact(a);
        EXPECT_EQ(host.storefront, std::vector<std::string>{"ACH_MISC_PETKAPPA"}) << "petting " << time;
        EXPECT_EQ(of(a).state, frog::fsPetted);
        EXPECT_EQ(tp::rec(0).mode, systems::player::pmPatPat);
        int hearts = 0;
        for (int f = 0; f < 24; ++f) {
            const int before = liveOf(&frog::PatPatHeartImpl);
            frame();
            hearts += liveOf(&frog::PatPatHeartImpl) > before;
        }
        EXPECT_EQ(hearts, 2);
        tp::rec(0).mode = systems::player::pmNormal;
        const int32_t x0 = a->body.x;
        frame();
        EXPECT_EQ(of(a).state, frog::fsHappyHop);
        EXPECT_EQ(of(a).vel.y, -768) << "no gravity on the frame it leaves the ground";
        until(a, frog::fsHappySpout, 120);
        EXPECT_LT(a->body.x, x0) << "backwards";
        ASSERT_NE(of(a).geyser.get(), nullptr);
        int spoutHearts = 0;
        for (int f = 0; f < 64; ++f) {
            const int before = liveOf(&frog::PatPatHeartImpl);
            frame();
            spoutHearts += liveOf(&frog::PatPatHeartImpl) > before;
        }
        EXPECT_EQ(spoutHearts, 4);
        until(a, frog::fsIdle, 400);
        EXPECT_EQ(of(a).state, frog::fsIdle);
        EXPECT_EQ(of(a).geyser.get(), nullptr);
        frames(60);
    }
}

// ---- the jet

class Jet : public Frog {
protected:
    Actor* jetAt(int64_t x, int64_t y, const ActorImpl* kind = &frog::FrogGeyserImpl) { return make(kind, x, y); }
    static GeyserData& jetOf(Actor* j) { return frog::geyserOf(j); }
    static int32_t rideVel() { return tp::rec(0).vel.y; }
};

// The phases: a wait, a spurt, the rise to 48 px above the frog's top, a
// hold of 110 frames, the sink back. A player in it is carried up at
// 3 px a frame and 1/16 px faster each frame, thrown at -1587 once his feet
// reach its top, or at only -819 when he is still on it 16 frames into its
// sink once it has sunk within 40 px of its start.
TEST_F(Jet, ItCarriesAndLaunchesItsRiders) {
    openTwo();
    Actor* j = jetAt(200, kFloorY - 4);
    EXPECT_EQ(jetOf(j).baseLine, kFloorY - 8 + 8);
    EXPECT_EQ(jetOf(j).targetTop, px(kFloorY - 4 - 59));
    frames(30);
    EXPECT_EQ(jetOf(j).phase, frog::gpWait);
    frame();
    EXPECT_EQ(jetOf(j).phase, frog::gpSpurt);
    stand(0, 200, kFloorY);
    for (int f = 0; f < 40 && !jetOf(j).riding[0]; ++f) frame();
    ASSERT_EQ(jetOf(j).riding[0], 1) << "taken in once the column stands";
    EXPECT_EQ(tp::rec(0).mode, systems::player::pmInGeyser);
    while (jetOf(j).phase == frog::gpSpurt) frame();
    // Rising: carried at 3 px a frame and 1/16 px faster each frame, or
    // to the top when that is nearer.
    for (int f = 0; f < 6; ++f) {
        const Body pb = tp::rec(0).body;
        const int32_t expected = std::max(-768 - 16 * static_cast<int32_t>(jetOf(j).rideCounter[0]),
                                          j->body.y - (pb.y + pb.h * 256));
        frame();
        EXPECT_EQ(rideVel(), expected) << "frame " << f;
    }
    int guard = 0;
    while (jetOf(j).riding[0] && guard++ < 300) frame();
    EXPECT_EQ(tp::rec(0).mode, systems::player::pmLaunched);
    EXPECT_EQ(rideVel(), frog::kLaunchHigh);
    EXPECT_NE(jetOf(j).phase, frog::gpSink);

    // A late rider: standing in it as it sinks, thrown low.
    park(0);
    tp::rec(0).mode = systems::player::pmNormal;
    while (jetOf(j).phase != frog::gpSink) frame();
    stand(0, 200, (j->body.y >> 8) + 8);
    frame();
    ASSERT_EQ(jetOf(j).riding[0], 1);
    guard = 0;
    while (jetOf(j).riding[0] && guard++ < 200) {
        stand(0, 200, (j->body.y >> 8) + 8);  // he keeps standing in it
        frame();
    }
    EXPECT_EQ(rideVel(), frog::kLaunchLow);
    EXPECT_GE(jetOf(j).sinkFrames, 16);
    EXPECT_LE(jetOf(j).startTop - j->body.y, 10239 + 1024);
}

// While it spouts a hit changes nothing; when its jet goes, its riders go
// back to plain play; with every actor slot taken it makes no jet and is
// idle again at its next step.
TEST_F(Jet, TheFrogsJetFromHitToEnd) {
    openTwo();
    Actor* a = frogAt(200);
    settle(a);
    const HitInfo shot = {.kind = sa::hkShot, .source = nullptr, .damage = 6, .player = 0};
    EXPECT_EQ(frog::FrogImpl.hit(a, &shot), 0u);
    EXPECT_EQ(of(a).state, frog::fsHurt);
    until(a, frog::fsSpout, 60);
    Actor* j = of(a).geyser.get();
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(a->flags & sa::afArmoured);
    const int64_t health = of(a).health;
    EXPECT_EQ(frog::FrogImpl.hit(a, &shot), 0u);
    EXPECT_EQ(of(a).health, health);
    EXPECT_EQ(of(a).state, frog::fsSpout);
    // The jet keeps at its back.
    EXPECT_EQ(j->body.x, a->body.x + px(6));
    EXPECT_EQ(jetOf(j).baseLine, (a->body.y >> 8) + 15);

    // Killed while a player rides its jet: the jet goes, the rider is free.
    while (jetOf(j).phase < frog::gpRise) frame();
    stand(0, (j->body.x >> 8) + 7, (j->body.y >> 8) + 10);
    frame();
    ASSERT_EQ(jetOf(j).riding[0], 1);
    const sa::ActorRef jet(j);
    sa::destroyActor(a);
    frame();
    EXPECT_EQ(jet.get(), nullptr);
    EXPECT_EQ(tp::rec(0).mode, systems::player::pmNormal);

    // The pool full: no jet, idle with its pause at the next step.
    nextCase();
    openTwo();
    a = frogAt(200);
    settle(a);
    std::vector<Actor*> filler;
    while (Actor* x = make(&frog::PatPatHeartImpl, 20, 20)) filler.push_back(x);
    frog::setState(a, frog::fsSpout);
    EXPECT_EQ(of(a).geyser.get(), nullptr);
    for (Actor* x : filler) sa::destroyActor(x);
    frame();
    EXPECT_EQ(of(a).state, frog::fsIdle);
    EXPECT_EQ(of(a).timer, 40);
    EXPECT_FALSE(a->flags & sa::afArmoured);
}

// ---- the water cut

// The sprite's rows from the water line down are cleared when the line
// crosses it; a line at its top row or below its bottom cuts nothing.
TEST_F(Frog, ItsSpriteIsCutAtTheWaterLine) {
    openTwo();
    Actor* a = frogAt(160);
    settle(a);
    FrogData& f = of(a);
    const uint8_t* tiles = korri::kit::obj_tile_manager::objTileMem(actors::prop::tileOf(f.words));
    const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxFrog];
    const int64_t spriteTop = (a->body.y >> 8) - 8;
    for (const int64_t r : {int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{12}, int64_t{22}, int64_t{31}, int64_t{32}}) {
        f.waterLine = r < 0 ? actors::cutline::kNone : spriteTop + r;
        frog::FrogImpl.draw(a);
        const auto* source = reinterpret_cast<const uint8_t*>(gfx::frameWords(g, actors::creature::frameOf(f)));
        const int cut = (r >= 1 && r <= 31) ? static_cast<int>(r) : 32;
        for (int row = 0; row < 32; ++row)
            for (int col = 0; col < 4; ++col)
                for (int b = 0; b < 4; ++b) {
                    const int at = ((row >> 3) * 4 + col) * 32 + (row & 7) * 4 + b;
                    ASSERT_EQ(tiles[at], row < cut ? source[at] : 0) << "line " << r << " row " << row;
                }
    }
}

// While a player drowns (dead in a liquid) both frogs drop to sprite
// priority 1 and keep it; in two-player mode either player counts.
TEST_F(Frog, ADrowningPlayerSendsBothFrogsBehindTheLiquid) {
    namespace pl = systems::player;
    struct Case {
        bool twoPlayers;
        int drowning;  // the drowning player, -1 none
    };
    const Case cases[] = {{false, -1}, {false, 0}, {true, -1}, {true, 0}, {true, 1}};
    const uint16_t one = actors::prop::priorityBits(1);
    for (const Case& c : cases) {
        for (const bool mini : {false, true}) {
            nextCase();
            if (c.twoPlayers) {
                openTwo();
                tp::holdStill();
            } else {
                openLevel(600);
            }
            Actor* a = mini ? miniAt(100) : frogAt(100);
            settle(a);
            pl::State& who = !c.twoPlayers ? pl::state : tp::rec(std::max(c.drowning, 0));
            if (c.drowning >= 0) {
                who.mode = pl::pmDead;
                who.deathKind = pl::dkAcid;
            }
            frame();
            const auto priority = [&] { return of(a).words.attr2 & actors::prop::kPriorityMask; };
            const std::string what = std::string(mini ? "mini " : "frog ") + (c.twoPlayers ? "two " : "one ") +
                                     std::to_string(c.drowning);
            EXPECT_EQ(priority() == one, c.drowning >= 0) << what;
            if (c.drowning < 0) continue;
            who.mode = pl::pmNormal;
            frame();
            EXPECT_EQ(priority(), one) << what << ": kept after the drowning";
        }
    }
}

// ---- the mini frog

// The mini form's ride top lies 2 px into its body, 1 px while crushed;
// a full-size player's at its top.
TEST_F(Frog, TheMiniFrogsRideTops) {
    struct Case {
        uint8_t state;
        bool miniPlayer;
        int64_t below;
    };
    const Case cases[] = {{frog::fsIdle, true, 2}, {frog::fsSpout, true, 2}, {frog::fsCrushed, true, 1},
                          {frog::fsIdle, false, 0}};
    for (const Case& c : cases) {
        nextCase();
        openTwo();
        tp::setShrunk(0, c.miniPlayer);
        Actor* a = miniAt(100);
        of(a).state = c.state;
        EXPECT_EQ(minifrog::getRideTop(a), (a->body.y >> 8) + c.below) << int{c.state} << " " << c.miniPlayer;
    }
}

// A full-size player standing on it crushes it flat in 12 frames, going
// down with it a pixel a frame; its record waits 600 frames, no shards.
TEST_F(Frog, AFullSizePlayerCrushesTheMiniFrog) {
    add(kFrogKind, 100, kFloorY - 12);
    openTwo();
    Actor* big = actorOf(0);
    ASSERT_NE(big, nullptr);
    settle(big);
    ASSERT_EQ(frog::FrogImpl.shrink(big), 0u);
    Actor* mini = nullptr;
    for (int f = 0; f < 120 && !mini; ++f) {
        frame();
        mini = nthOf(&minifrog::MiniFrogImpl, 0);
    }
    ASSERT_NE(mini, nullptr);
    settle(mini);
    const int shards = liveOf(&actors::shard::DroppedShardImpl);
    rideTwo(0, mini);
    frame();
    ASSERT_EQ(of(mini).state, frog::fsCrushed);
    const int32_t riderY = tp::rec(0).body.y;
    int n = 0;
    while (mini->impl && n < 30) {
        frame();
        ++n;
    }
    EXPECT_EQ(n, 12);
    EXPECT_EQ(tp::rec(0).body.y - riderY, px(12));
    EXPECT_EQ(liveOf(&actors::shard::DroppedShardImpl), shards);
    EXPECT_EQ(systems::spawners::spawners[0].respawnDelay, 600);
}

// A sideways shot moving down pushes the mini frog down (its whole
// vertical speed less 1 px) where it lifts the frog (a quarter of it).
TEST_F(Frog, AHitsLiftBySize) {
    struct Case {
        const ActorImpl* kind;
        int32_t vy;
    };
    for (const Case c : {Case{&frog::FrogImpl, 512 / 4 - 256}, Case{&minifrog::MiniFrogImpl, 512 - 256}}) {
        nextCase();
        openTwo();
        Actor* a = c.kind == &frog::FrogImpl ? frogAt(100) : miniAt(100);
        settle(a);
        Actor* s = make(&ShotImpl, 60, 100);
        const HitInfo h = {.kind = sa::hkShot, .source = s, .damage = 1, .player = 0};
        of(a).vel = {};
        c.kind->hit(a, &h);
        EXPECT_EQ(of(a).vel.y, c.vy) << c.kind->getName();
        EXPECT_EQ(of(a).vel.x, 512);
    }
}

// The mini jet's target is 57 px above where it was made (51 above the mini
// frog's top); it passes it and stops some way beyond, as the frog's does.
TEST_F(Jet, TheMiniJet) {
    openTwo();
    Actor* a = miniAt(200);
    settle(a);
    const int64_t top = a->body.y >> 8;
    frog::setState(a, frog::fsSpout);
    Actor* j = frog::dataOf(a).geyser.get();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->impl, &frog::MiniFrogGeyserImpl);
    EXPECT_EQ(jetOf(j).targetTop >> 8, top + 6 - 57);
    int64_t highest = 1 << 20;
    for (int f = 0; f < 200 && j->impl; ++f) {
        frame();
        if (j->impl) highest = std::min<int64_t>(highest, j->body.y >> 8);
    }
    EXPECT_LE(highest, top - 51);
    EXPECT_GE(highest, top - 51 - 24) << "it overshoots as it stops";
}

}  // namespace
}  // namespace frogtest
