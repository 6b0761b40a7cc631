#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/zootel/zoo_chiggy.h"
#include "actors/zootel/zoo_frog.h"
#include "actors/zootel/zoo_yaomo.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "zoo_fixture.h"

namespace zoochargerstest {
namespace {

using namespace zootest;
namespace zc = actors::zoo_chiggy;
namespace zf = actors::zoo_frog;
namespace zy = actors::zoo_yaomo;
namespace gfx = korri::graphics;
namespace dazefx = systems::dazefx;
using systems::actors::HitInfo;
using zc::ZooChiggyImpl;
using zf::ZooFrogImpl;
using zy::ZooYaomoAlphaImpl;
using zy::ZooYaomoImpl;

constexpr uint8_t kZooWall = 125, kSteepSlope = 19, kLiquid = 4;

// A creature in a charge's way: other creatures' attacks reach it (0x20),
// it answers every hit with the case's answer and records it.
extern const ActorImpl TargetImpl;
struct Target {
    static constexpr const ActorImpl* kind = &TargetImpl;
    uint8_t unused = 0;
};
uint32_t targetAnswer = 0;
std::vector<HitInfo> targetHits;
const char* targetName() { return "Target"; }
void targetCreate(Actor* a, uint32_t) {
    af::startData<Target>(a);
    a->body.w = a->body.h = 16;
    a->flags = af::afHitByContact;
}
void nothing(Actor*) {}
uint32_t targetHit(Actor*, const HitInfo* hit) {
    targetHits.push_back(*hit);
    return targetAnswer;
}
constexpr ActorImpl TargetImpl = {.getName = targetName, .create = targetCreate, .destroy = nothing,
                                  .update = nothing, .draw = nothing, .hit = targetHit};

class ZooChargers : public ZooTest {
protected:
    void SetUp() override {
        ZooTest::SetUp();
        targetAnswer = 0;
        targetHits.clear();
    }
    static zy::ZooYaomoData& yaomo(Actor* a) { return zy::dataOf(a); }
    static zc::ZooChiggyData& chiggy(Actor* a) { return zc::dataOf(a); }
    static zf::ZooFrogData& frog(Actor* a) { return zf::dataOf(a); }
    static bool facingRight(const actors::creature::Creature& c) { return actors::creature::flipped(c); }
    // A yaomo on the floor (body 36 x 22), facing left as it is made.
    static Actor* yaomoAt(const ActorImpl* kind, int64_t x) { return make(kind, x, kFloorY - 11); }
    static void charge(Actor* a) {
        zy::ZooYaomoData& y = yaomo(a);
        y.state = zy::zyCharge;
        y.chargeAfterTurn = true;
        prop::startAnim(y.anim, gfx::animYaomoCharge);
        y.vel.x = -640;
    }
};

// ---- the yaomos

// A charge into a zoo wall: the crash, with a hop up on its first picture's
// last frame, the bounce back on the second's, the stars on the third's;
// the stars over its head while the dazed timer runs 180 frames, blinking
// under 80 and gone at 21; the recovery, then idle with a turn next.
TEST_F(ZooChargers, YaomoDazeSequence) {
    for (const ActorImpl* kind : {&ZooYaomoImpl, &ZooYaomoAlphaImpl}) {
        SCOPED_TRACE(kind->getName());
        nextCase();
        map.fill(8, 0, 8, 11, kZooWall);  // a zoo wall whose right side is at 144
        openZoo(480, true);
        standAt(0, 480, kFloorY);
        Actor* a = yaomoAt(kind, 200);
        frames(2);
        charge(a);
        for (int f = 0; f < 60 && yaomo(a).state == zy::zyCharge; ++f) frame();
        zy::ZooYaomoData& y = yaomo(a);
        ASSERT_EQ(y.state, zy::zyDazed);
        EXPECT_TRUE(played(12));
        EXPECT_TRUE(y.turnNext);
        EXPECT_FALSE(y.chargeAfterTurn);
        EXPECT_LE(a->body.x >> 8, 146) << "against the wall";
        struct Seen {
            uint16_t anim;
            int64_t frame, timer;
            int32_t vx, vy;
            bool stars;
            uint8_t starState;
        };
        std::vector<Seen> seen;
        while (y.state == zy::zyDazed && seen.size() < 400) {
            const uint16_t anim = prop::animId(y.anim);
            const int64_t entry = y.anim.frame;
            frame();
            seen.push_back({anim, entry, y.timer, y.vel.x, y.vel.y, y.daze != nullptr, y.daze ? y.daze->state : uint8_t{0}});
        }
        ASSERT_EQ(y.state, zy::zyIdle);
        EXPECT_TRUE(y.turnNext);
        EXPECT_EQ(y.timer, 10);
        // The crash's pictures: 6 + 4 + 4 + 4 + 4 frames; the dazed 180; the recovery 3 x 3.
        EXPECT_EQ(seen.size(), 22u + 180u + 9u);
        int hop = -1, bounce = -1, stars = -1;
        for (size_t i = 0; i < seen.size(); ++i) {
            if (hop < 0 && seen[i].vy < -100) hop = static_cast<int>(i);
            if (bounce < 0 && seen[i].vx > 200) bounce = static_cast<int>(i);
            if (stars < 0 && seen[i].stars) stars = static_cast<int>(i);
        }
        ASSERT_GE(hop, 0);
        ASSERT_GE(bounce, 0);
        ASSERT_GE(stars, 0);
        EXPECT_EQ(seen[static_cast<size_t>(hop)].frame, 1) << "the hop on the crash's second picture";
        EXPECT_EQ(seen[static_cast<size_t>(bounce)].frame, 2) << "the bounce on its third";
        EXPECT_EQ(seen[static_cast<size_t>(stars)].frame, 3) << "the stars on its fourth";
        EXPECT_LT(hop, bounce);
        EXPECT_LT(bounce, stars);
        for (const Seen& s : seen) {
            if (s.anim != gfx::animYaomoDazed || !s.stars) continue;
            EXPECT_GT(s.timer, 21);
            EXPECT_EQ(s.starState, s.timer < 80 ? dazefx::dsBlinking : dazefx::dsShown) << "timer " << s.timer;
        }
        EXPECT_FALSE(y.daze);
    }
}

// A creature in the charge's way (other creatures' attacks reach it) takes
// a hit of kind 6 from the yaomo, 30 damage (the alpha's 42). How its
// answer reads: a hit procedure answers 0 for a hit taken, bit 0 (1) for one
// it ignores, bit 2 (4) for one that bounces off, and 2 on a killing blow;
// bit 1 (0x2) is the one that means the hit went through, so an obstructive
// creature stops the charge unless its answer has that bit.
TEST_F(ZooChargers, YaomoChargeHitsCreaturesInItsWay) {
    struct Case {
        const ActorImpl* kind;
        bool obstructive;
        uint32_t answer;
        int64_t damage;
        bool goesOn;
    };
    const Case cases[] = {
        {&ZooYaomoImpl, false, 0, 30, true},      {&ZooYaomoImpl, true, 0, 30, false},
        {&ZooYaomoImpl, true, 2, 30, true},       {&ZooYaomoImpl, true, 1, 30, false},
        {&ZooYaomoImpl, true, 4, 30, false},      {&ZooYaomoAlphaImpl, false, 0, 42, true},
        {&ZooYaomoAlphaImpl, true, 0, 42, false}, {&ZooYaomoAlphaImpl, true, 6, 42, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind->getName()) + (c.obstructive ? " obstructive" : "") + " answer " + std::to_string(c.answer));
        nextCase();
        openZoo(480, true);
        standAt(0, 480, kFloorY);
        Actor* a = yaomoAt(c.kind, 300);
        Actor* t = make(&TargetImpl, 0, 0);
        t->body = {px(250), px(kFloorY - 16), 16, 16};
        if (c.obstructive) t->flags |= af::afObstructive;
        targetAnswer = c.answer;
        frames(2);
        charge(a);
        for (int f = 0; f < 40 && targetHits.empty(); ++f) frame();
        ASSERT_FALSE(targetHits.empty());
        EXPECT_EQ(targetHits[0].kind, 6);
        EXPECT_EQ(targetHits[0].source, a);
        EXPECT_EQ(targetHits[0].damage, c.damage);
        EXPECT_EQ(targetHits[0].player, 0);
        EXPECT_EQ(yaomo(a).state == zy::zyCharge, c.goesOn);
    }
}

// A walking yaomo whose walk time has run out stops only on a planted foot
// (walk pictures 2 and 10).
TEST_F(ZooChargers, YaomoStopsOnAPlantedFoot) {
    for (const int64_t from : {0, 3, 11}) {
        SCOPED_TRACE(from);
        nextCase();
        openZoo(480, true);
        standAt(0, 480, kFloorY);
        Actor* a = yaomoAt(&ZooYaomoImpl, 300);
        zy::ZooYaomoData& y = yaomo(a);
        frames(2);
        y.state = zy::zyWalk;
        prop::startAnim(y.anim, gfx::animYaomoWalk);
        y.anim.frame = from;
        y.timer = 1;
        int64_t last = -1;
        for (int f = 0; f < 100 && y.state == zy::zyWalk; ++f) {
            last = y.anim.frame;
            frame();
        }
        ASSERT_EQ(y.state, zy::zyIdle);
        EXPECT_EQ(last, from < 2 ? 2 : from < 10 ? 10 : 2);
        EXPECT_GE(y.timer, 30);
        EXPECT_LE(y.timer, 90);
    }
}

// The plain yaomo does not see the player in the mini form; the alpha
// charges at him in any form.
TEST_F(ZooChargers, MiniFormSeenByTheAlphaOnly) {
    struct Case {
        const ActorImpl* kind;
        bool shrunk, spots;
    };
    const Case cases[] = {{&ZooYaomoImpl, false, true}, {&ZooYaomoImpl, true, false},
                          {&ZooYaomoAlphaImpl, false, true}, {&ZooYaomoAlphaImpl, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind->getName()) + (c.shrunk ? " shrunk" : ""));
        nextCase();
        openZoo(480, true);
        standAt(0, 240, kFloorY);  // in front of it, on its floor
        if (c.shrunk) tp::setShrunk(0, true);
        Actor* a = yaomoAt(c.kind, 300);
        frame();
        EXPECT_EQ(yaomo(a).state == zy::zySpot, c.spots);
        EXPECT_EQ(played(11), c.spots);
        tp::setShrunk(0, false);
    }
}

// ---- the chiggy

// The rolling chiggy, a frame at a time: the speed it rolls toward and how
// fast it gets there (flat ground: 1024 by 16; a steep slope under its
// front: 768; on a slope 48), and the bounce by a wall ahead, ignored where
// the front stands over a steep slope.
TEST_F(ZooChargers, ChiggyRolls) {
    struct Case {
        const char* name;
        bool steepFloor;   // steep slope cells under its front
        bool wallAhead;
        int32_t vx;        // before the frame, rolling right
        int32_t expectVx;  // after it (or the bounce's)
        bool bounces;
    };
    const Case cases[] = {
        {"flat, from rest", false, false, 0, 16, false},
        {"flat, near the top", false, false, 1020, 1024, false},
        {"flat, at the top", false, false, 1024, 1024, false},
        {"steep, from rest", true, false, 0, 48, false},
        {"steep, past its top", true, false, 1024, 976, false},
        {"a wall ahead", false, true, 600, -563, true},
        {"a wall ahead over a steep slope", true, true, 600, 648, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        if (c.steepFloor) map.fill(10, 12, 16, 12, kSteepSlope);
        if (c.wallAhead) map.fill(14, 0, 14, 11, kZooWall);
        openZoo(40, true);
        standAt(0, 40, kFloorY);
        Actor* a = make(&ZooChiggyImpl, 200, kFloorY - 17);  // body 188..211 x 175..197 before it settles
        frames(3);
        zc::ZooChiggyData& ch = chiggy(a);
        ch.words.attr1 |= prop::kHFlip;  // facing right
        ch.state = zc::zcRoll;
        prop::startAnim(ch.anim, gfx::animChiggyBall);
        ch.vel.x = c.vx;
        if (c.wallAhead) a->body.x = px(224 - 24);  // touching the wall
        const Body below = {a->body.x + 256, a->body.y + 2 * 256, a->body.w, a->body.h};
        if (c.steepFloor) {
            ASSERT_TRUE(world::collide(below) & world::cfSteepSlope) << "the test's floor";
        }
        if (c.wallAhead) {
            const Body above = {a->body.x + 256, a->body.y - 2 * 256, a->body.w, a->body.h};
            ASSERT_TRUE(world::collide(above) & 0x800000) << "the test's wall";
        }
        frame();
        EXPECT_EQ(ch.state == zc::zcBounce, c.bounces);
        if (c.bounces) {
            EXPECT_EQ(ch.vel.x, c.expectVx);
        } else {
            // The move may stop it against a slope's rise; its speed is
            // what the roll set unless that happened.
            EXPECT_TRUE(ch.vel.x == c.expectVx || ch.vel.x == 0) << ch.vel.x;
        }
    }
}

// Rolling off the top of a slope faster than 512 launches it at -919 with
// no gravity on that frame and the 4 after; slower, or from flat ground,
// it just rolls on.
TEST_F(ZooChargers, ChiggyLaunchesOffASlopeTop) {
    for (const int32_t vx : {600, 400}) {
        SCOPED_TRACE(vx);
        nextCase();
        openZoo(40, true);
        standAt(0, 40, kFloorY);
        Actor* a = make(&ZooChiggyImpl, 200, kFloorY - 17);
        frames(3);
        zc::ZooChiggyData& ch = chiggy(a);
        ch.words.attr1 |= prop::kHFlip;
        ch.state = zc::zcRoll;
        prop::startAnim(ch.anim, gfx::animChiggyBall);
        ch.vel.x = vx;
        ch.lastCellFlags = world::cfSlope;  // it was on a slope a frame ago
        std::vector<int32_t> vys;
        for (int f = 0; f < 7; ++f) {
            frame();
            vys.push_back(ch.vel.y);
        }
        if (vx == 600) {
            EXPECT_EQ(std::vector<int32_t>(vys.begin(), vys.begin() + 5), std::vector<int32_t>(5, -919));
            EXPECT_EQ(vys[5], -919 + 76);
        } else {
            EXPECT_EQ(vys[0], 0) << "not faster than 512 off the top: no launch";
        }
    }
}

// An obstructive actor in the roll's way bounces it back unless the hit went
// through (answer bit 0x2, as for the yaomos' charge).
TEST_F(ZooChargers, ChiggyBouncesOffObstructionsByTheirAnswer) {
    struct Case {
        bool obstructive;
        uint32_t answer;
        bool bounces;
    };
    const Case cases[] = {{false, 0, false}, {true, 0, true}, {true, 2, false}, {true, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.obstructive) + " " + std::to_string(c.answer));
        nextCase();
        openZoo(40, true);
        standAt(0, 40, kFloorY);
        Actor* a = make(&ZooChiggyImpl, 200, kFloorY - 17);
        Actor* t = make(&TargetImpl, 0, 0);
        t->body = {px(205), px(kFloorY - 16), 16, 16};
        if (c.obstructive) t->flags |= af::afObstructive;
        targetAnswer = c.answer;
        frames(3);
        zc::ZooChiggyData& ch = chiggy(a);
        ch.words.attr1 |= prop::kHFlip;
        ch.state = zc::zcRoll;
        prop::startAnim(ch.anim, gfx::animChiggyBall);
        ch.vel.x = 256;
        frame();
        ASSERT_FALSE(targetHits.empty());
        EXPECT_EQ(targetHits[0].kind, zc::kHitKind);
        EXPECT_EQ(targetHits[0].damage, zc::kHitDamage);
        EXPECT_EQ(ch.state == zc::zcBounce, c.bounces);
    }
}

// A landing faster than 304 thuds (sound 82 at rate 1280); one at 304 is silent.
TEST_F(ZooChargers, ChiggyLandingThud) {
    for (const auto& [vy, thud] : std::vector<std::pair<int32_t, bool>>{{305 - 76, true}, {304 - 76, false}, {800, true}}) {
        SCOPED_TRACE(vy);
        nextCase();
        openZoo(40, true);
        standAt(0, 40, kFloorY);
        Actor* a = make(&ZooChiggyImpl, 200, kFloorY - 17);
        frames(3);
        effects();
        a->body.y = px(kFloorY - 23) - 1;  // a fraction above the floor
        chiggy(a).vel.y = vy;
        frame();
        EXPECT_EQ(chiggy(a).vel.y, 0) << "landed";
        EXPECT_EQ(played(82), thud);
    }
}

// With all 58 free affine matrices taken this frame the rolling ball is not
// drawn; with one left it is.
TEST_F(ZooChargers, ChiggyBallNeedsAMatrix) {
    openZoo(200, true);
    standAt(0, 40, kFloorY);
    Actor* a = make(&ZooChiggyImpl, 200, kFloorY - 17);
    frames(3);
    prop::startAnim(chiggy(a).anim, gfx::animChiggyBall);
    drune::systems::camera::cameraOffset = {200 - 160, kFloorY - 120};
    for (const int64_t taken : {57, 58}) {
        drune::objs::objNum = 128;
        drune::objs::objAffCount = taken;
        const int64_t before = drune::objs::objNum;
        ZooChiggyImpl.draw(a);
        EXPECT_EQ(drune::objs::objNum < before, taken < 58) << taken;
    }
}

// Noticing: the player in front is seen from idle and from a walk; in the
// mini form only while it walks; the eye line rises to 22 px over its feet
// when he stands on a floor more than 7 px above its feet.
TEST_F(ZooChargers, ChiggyNotices) {
    struct Case {
        const char* name;
        uint8_t state;
        bool shrunk;
        bool windsUp;
    };
    const Case cases[] = {
        {"idle", zc::zcIdle, false, true},
        {"idle, the mini form", zc::zcIdle, true, false},
        {"walking", zc::zcWalk, false, true},
        {"walking, the mini form", zc::zcWalk, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openZoo(40, true);
        standAt(0, 40, kFloorY);
        Actor* a = make(&ZooChiggyImpl, 200, kFloorY - 17);
        frames(3);
        zc::ZooChiggyData& ch = chiggy(a);
        ch.words.attr1 |= prop::kHFlip;
        ch.state = c.state;
        ch.timer = 100;
        standAt(0, 250, kFloorY);
        if (c.shrunk) tp::setShrunk(0, true);
        frame();
        EXPECT_EQ(ch.state == zc::zcWindUp, c.windsUp);
        if (c.windsUp) {
            EXPECT_TRUE(a->flags & af::afNeverDespawn);
            EXPECT_EQ(ch.keepAlive, zc::kKeepAlive);
        }
        tp::setShrunk(0, false);
    }
    // The eye line by his footing.
    nextCase();
    openZoo(40, true);
    Actor* a = make(&ZooChiggyImpl, 200, kFloorY - 17);
    frames(3);
    const int64_t bottom = (a->body.y >> 8) + a->body.h;
    struct Footing {
        int64_t feet;
        bool onFloor;
        int64_t eye;
    };
    for (const Footing& f : {Footing{bottom, true, bottom - 6}, Footing{bottom - 7, true, bottom - 6},
                             Footing{bottom - 8, true, bottom - 22}, Footing{bottom - 8, false, bottom - 6}}) {
        standAt(0, 250, f.feet);
        tp::rec(0).onFloor = f.onFloor;
        EXPECT_EQ(zc::eyeLine(a), f.eye) << f.feet << (f.onFloor ? " on a floor" : " in the air");
    }
}

// ---- the frog

// On land it hops toward the player only when he is more than 45 px away.
TEST_F(ZooChargers, FrogHopsOnlyBeyond45) {
    for (const auto& [d, hops] : std::vector<std::pair<int64_t, bool>>{{30, false}, {45, false}, {46, true}, {120, true}}) {
        SCOPED_TRACE(d);
        nextCase();
        openZoo(40, true);
        standAt(0, 200 + d, kFloorY);
        Actor* a = make(&ZooFrogImpl, 200, kFloorY - 12);
        frames(3);
        zf::ZooFrogData& f = frog(a);
        ASSERT_TRUE(facingRight(f));
        f.state = zf::zfResting;
        f.timer = 0;
        frame();
        EXPECT_EQ(f.state == zf::zfHopping, hops);
    }
}

// The hop rhythm: pauses of 8 frames after the first two hops, then a long
// one of 20 to 40, then one to three short ones before each long one.
TEST_F(ZooChargers, FrogHopRhythm) {
    map.fill(0, 0, 0, 11, kZooWall).fill(31, 0, 31, 11, kZooWall);
    openZoo(40, true);
    Actor* a = make(&ZooFrogImpl, 60, kFloorY - 12);
    std::vector<int64_t> pauses;
    for (int f = 0; f < 3000 && pauses.size() < 12; ++f) {
        // Keep him far ahead of it, so that it keeps hopping.
        const int64_t cx = (a->body.x >> 8) + 14;
        standAt(0, cx < 250 ? cx + 200 : cx - 200, kFloorY);
        const uint8_t before = frog(a).state;
        frame();
        if (before == zf::zfHopping && frog(a).state == zf::zfLanding) pauses.push_back(frog(a).timer);
    }
    ASSERT_GE(pauses.size(), 8u);
    EXPECT_EQ(pauses[0], 8);
    EXPECT_EQ(pauses[1], 8);
    EXPECT_GE(pauses[2], 20);
    int shorts = 0;
    for (size_t i = 3; i < pauses.size(); ++i) {
        if (pauses[i] == 8) {
            ++shorts;
            continue;
        }
        EXPECT_GE(pauses[i], 20);
        EXPECT_LE(pauses[i], 40);
        EXPECT_GE(shorts, 1);
        EXPECT_LE(shorts, 3);
        shorts = 0;
    }
}

// Afloat it settles with its top 14 px above the water line and bobs with
// the world clock, drawn over the water (which the level's layer draws); a
// far displacement is halved each frame. With the water gone from under it,
// it deletes itself.
TEST_F(ZooChargers, FrogFloats) {
    map.fill(12, 12, 27, 15, 0).fill(12, 13, 27, 13, kLiquid);
    const int64_t waterLine = 13 * 16 + 11 - 1;
    openZoo(40, true);
    standAt(0, 320, 100);
    Actor* a = make(&ZooFrogImpl, 320, 150);
    frames(120);
    zf::ZooFrogData& f = frog(a);
    ASSERT_EQ(f.water, zf::zwIn);
    EXPECT_EQ(a->body.h, zf::kWaterHeight);
    EXPECT_EQ(f.waterLine, waterLine);
    EXPECT_EQ(f.words.attr2 & prop::kPriorityMask, prop::priorityBits(2)) << "afloat, over the level's water";
    int64_t lo = 9999, hi = -9999;
    for (int i = 0; i < 72; ++i) {
        frame();
        const int64_t top = a->body.y >> 8;
        EXPECT_NEAR(top, waterLine - 14, 2);
        lo = std::min(lo, top);
        hi = std::max(hi, top);
    }
    EXPECT_GT(hi, lo) << "it bobs";
    // Far out of place: the displacement is halved a frame.
    a->body.y = px(waterLine - 14 - 60);
    f.vel.y = 0;
    frame();
    EXPECT_EQ(f.vel.y, (((waterLine - 14) * 256 - px(waterLine - 14 - 60)) * 21 / 256) * 128 / 256);
    const af::ActorRef ref(a);
    map.fill(12, 13, 27, 13, 0);
    world::loadCells(&map.level);
    frames(3);
    EXPECT_EQ(ref.get(), nullptr);
}

// Zoo walls stop it across; a hop rises on through a zoo-wall ledge over it.
TEST_F(ZooChargers, FrogAndZooWalls) {
    map.fill(14, 0, 14, 11, kZooWall).fill(4, 9, 6, 9, kZooWall);  // a wall at 224; a ledge 144..159 over 64..111
    openZoo(480, true);
    standAt(0, 480, kFloorY);
    Actor* across = make(&ZooFrogImpl, 200, kFloorY - 12);  // body 186..213
    Actor* up = make(&ZooFrogImpl, 88, kFloorY - 12);       // body 74..101 x 169..191, under the ledge
    frog(across).words.attr1 |= prop::kHFlip;
    frog(up).state = zf::zfHopping;
    frog(up).vel = {0, -512};
    int64_t highest = 999;
    for (int f = 0; f < 200; ++f) {
        frame();
        if (f < 20) highest = std::min<int64_t>(highest, up->body.y >> 8);
    }
    EXPECT_LE((across->body.x >> 8) + across->body.w, 224);
    EXPECT_GT((across->body.x >> 8) + across->body.w, 200) << "it went up to the wall";
    EXPECT_LT(highest, 160) << "its top rose into the ledge";
}

// The rows of the sprite below the water line are cleared; without water
// the whole frame shows.
TEST_F(ZooChargers, FrogCutAtTheWaterLine) {
    openZoo(200, true);
    standAt(0, 40, kFloorY);
    Actor* a = make(&ZooFrogImpl, 200, kFloorY - 12);
    frames(3);
    zf::ZooFrogData& f = frog(a);
    const int64_t spriteTop = (a->body.y >> 8) - 9;
    const auto rowsWithInk = [&] {
        const uint8_t* tiles = reinterpret_cast<const uint8_t*>(korri::kit::obj_tile_manager::objTileMem(prop::tileOf(f.words)));
        std::vector<bool> ink(32, false);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; x += 2)
                if (tiles[((y / 8) * 4 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2]) ink[y] = true;
        return ink;
    };
    f.waterLine = zf::kNoWater;
    ZooFrogImpl.draw(a);
    const std::vector<bool> whole = rowsWithInk();
    f.waterLine = spriteTop + 24;
    ZooFrogImpl.draw(a);
    const std::vector<bool> cut = rowsWithInk();
    bool inkBelow = false;
    for (int y = 24; y < 32; ++y) {
        EXPECT_FALSE(cut[y]) << "row " << y;
        inkBelow |= whole[y];
    }
    EXPECT_TRUE(inkBelow) << "the frog has pixels there when not cut";
    for (int y = 0; y < 24; ++y) EXPECT_EQ(cut[y], whole[y]) << "row " << y;
}

}  // namespace
}  // namespace zoochargerstest
