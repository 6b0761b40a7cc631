// Bullets in flight on a small map of the tests' own: reflecting blocks and
// their stall, walls, what a struck actor answers (taken, ignored, deflected,
// armoured), the graze margin, expiry, swallowing, the bullet's own hit, the
// sprite and the system's tiles and palette.
#include "actors/bullet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "game_test.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "systems/gunfx.h"
#include "tests/support/world_map.h"

namespace {

namespace bullet = actors::bullet;
namespace gfx = korri::graphics;
namespace gunfx = systems::gunfx;
namespace cam = drune::systems::camera;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::HitInfo;

constexpr int32_t px(int64_t p) { return static_cast<int32_t>(p * 256); }
constexpr Vec2f at(int64_t x, int64_t y) { return {px(x), px(y)}; }

// A target the tests place: it answers a hit with what the test asks, may
// set the bullet's course itself, and keeps what it was told.
struct TargetLog {
    uint32_t answer = 0;
    bool steers = false;  // sets the bullet's velocity to (0, -256)
    int hits = 0;
    HitInfo last = {};
};
TargetLog target;

const char* targetName() { return "Target"; }
void targetCreate(Actor* a, uint32_t) { a->body.w = a->body.h = 16; }
void nothing(Actor*) {}
uint32_t targetHit(Actor*, const HitInfo* h) {
    ++target.hits;
    target.last = *h;
    if (target.steers) systems::actors::dataOf<bullet::Bullet>(h->source).vel = {0, -256};
    return target.answer;
}
constexpr systems::actors::ActorImpl TargetImpl = {
    .getName = targetName, .create = targetCreate, .destroy = nothing, .update = nothing, .draw = nothing,
    .hit = targetHit};

class Bullets : public test::GameTest {
protected:
    worldtest::Map map{32, 16};

    void SetUp() override {
        GameTest::SetUp();
        target = {};
    }
    void open() {
        systems::world::openWorldSys(&map.level, 0, false);
        openCameraSys();
        cam::cameraBounds = {};
        openActorSys();
        openBulletSys();
        openGunFxSys();
    }
    static void frame() {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        drune::objs::oamUpdate();
    }
    static bullet::Bullet& of(Actor* a) { return systems::actors::dataOf<bullet::Bullet>(a); }
    static bool alive(Actor* a) { return a->impl == &bullet::BulletImpl; }
    static Vec2i centre(Actor* a) { return {(a->body.x >> 8) + 2, (a->body.y >> 8) + 2}; }
    static Actor* placeTarget(int64_t x, int64_t y, uint32_t flags) {
        Actor* t = systems::actors::createImpl(&TargetImpl, at(x, y), 0);
        t->flags = flags;
        return t;
    }
    // The live blasts of the gun effects.
    static std::vector<const gunfx::Blast*> blasts() {
        std::vector<const gunfx::Blast*> out;
        for (const gunfx::Blast& b : gunfx::state.gunFxSys->blasts)
            if (b.active) out.push_back(&b);
        return out;
    }
};

constexpr uint32_t kShootable = systems::actors::afShootable;
constexpr uint32_t kArmoured = systems::actors::afArmoured;

// Fired up into a reflecting block: it turns back down, stands still for 4
// frames and then flies down out of the block; the block does not turn it
// again while it is still inside. Within its cooldown a bullet passes into a
// reflector, and turns once the cooldown has run out.
TEST_F(Bullets, ReflectingBlocksTurnABulletBackAfterItsStall) {
    map.fill(0, 0, 31, 2, 11);  // reflectors up to pixel row 48
    open();
    Actor* a = bullet::fire(at(100, 100), {0, -1536}, -1, false, 0, 0);
    int turnedAt = -1;
    std::vector<int32_t> ys;
    for (int f = 1; f <= 30 && alive(a); ++f) {
        frame();
        ys.push_back(centre(a).y);
        if (turnedAt < 0 && of(a).vel.y > 0) turnedAt = f;
    }
    // Centre 100 - 6k: the body's top passes 48 on the 9th frame.
    ASSERT_EQ(turnedAt, 9);
    EXPECT_EQ(of(a).vel, (Vec2f{0, 1536}));
    for (int f = 10; f <= 13; ++f) EXPECT_EQ(ys[f - 1], ys[8]) << "stalled on frame " << f;
    EXPECT_EQ(ys[13], ys[8] + 6);
    for (size_t f = 13; f < ys.size(); ++f) EXPECT_GT(ys[f], ys[f - 1]) << "frame " << f + 1;
    EXPECT_EQ(of(a).life, 120 - (30 - 9));

    restartModules();
    open();
    Actor* late = bullet::fire(at(100, 100), {0, -1536}, -1, false, 0, 10);
    for (int f = 1; f <= 9; ++f) frame();
    EXPECT_LT(of(late).vel.y, 0) << "still in its cooldown: on into the block";
    EXPECT_LT(centre(late).y, 48);
    frame();
    EXPECT_GT(of(late).vel.y, 0) << "the cooldown has run out inside the block";
}

// A 45-degree mirror swaps the axes; its two facing bits say whether the
// course is also turned round. The bullet is set on the mirror's centre.
TEST_F(Bullets, MirrorsSwapTheAxes) {
    struct Case {
        uint8_t kind;
        Vec2f vel, turned;
    };
    const Case cases[] = {
        {12, {1536, 0}, {0, -1536}},  // neither bit: swapped and turned round
        {13, {1536, 0}, {0, 1536}},   // mirrored: swapped
        {14, {1536, 0}, {0, -1536}},  // both bits
        {15, {0, 1536}, {1536, 0}},   // the ceiling bit alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        map.fill(0, 0, 31, 15, 0).set(10, 6, c.kind);
        open();
        Actor* a = c.vel.x ? bullet::fire(at(120, 104), c.vel, -1, false, 0, 0)
                           : bullet::fire(at(168, 60), c.vel, -1, false, 0, 0);
        for (int f = 0; f < 12 && of(a).vel == c.vel; ++f) frame();
        EXPECT_EQ(of(a).vel, c.turned);
        EXPECT_EQ(centre(a), (Vec2i{168, 104}));
        restartModules();
    }
}

// Walls burst the bullet against the face it struck, 1 pixel back from it;
// the burst sits 14 pixels back along the path, flat (mirrored going left)
// or turned down or up.
TEST_F(Bullets, WallsBurstItOnTheFaceItStruck) {
    struct Case {
        const char* name;
        Vec2i from;
        Vec2f vel;
        Vec2i burst;     // centre of the impact
        int32_t matrix;  // -1: flat
        bool mirrored;
    };
    // Faces: the wall's left at 160, the other wall's right at 208, the
    // floor at 128, the ceiling's underside at 48.
    const Case cases[] = {
        {"right into a wall", {100, 100}, {1536, 0}, {159 - 14, 100}, -1, false},
        {"left into a wall", {220, 100}, {-1536, 0}, {209 + 14, 100}, -1, true},
        {"down onto the floor", {100, 100}, {0, 1536}, {100, 127 - 14}, 59, false},
        {"up into a ceiling", {100, 100}, {0, -1536}, {100, 48 + 14}, 62, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map.fill(0, 0, 31, 15, 0).fill(10, 0, 10, 6, 1).fill(0, 8, 31, 8, 1).fill(0, 2, 9, 2, 1);
        map.fill(11, 0, 11, 6, 0).fill(12, 0, 12, 7, 1);  // a wall at x 192 for the leftward shot
        if (c.vel.x < 0) map.fill(10, 0, 10, 6, 0);
        open();
        Actor* a = bullet::fire(at(c.from.x, c.from.y), c.vel, -1, false, 0, 0);
        for (int f = 0; f < 40 && alive(a); ++f) frame();
        EXPECT_FALSE(alive(a));
        const auto bs = blasts();
        ASSERT_EQ(bs.size(), 1u);
        EXPECT_EQ(bs[0]->x + 16, c.burst.x);
        EXPECT_EQ(bs[0]->y + 16, c.burst.y);
        if (c.matrix >= 0) {
            EXPECT_EQ(bs[0]->attr0 & 0x300, 0x100u);
            EXPECT_EQ(static_cast<int32_t>(bs[0]->attr1 >> 8 & 63), c.matrix);
        } else {
            EXPECT_EQ(bs[0]->attr0 & 0x300, 0u);
            EXPECT_EQ((bs[0]->attr1 & 0x1000) != 0, c.mirrored);
        }
        EXPECT_EQ(bs[0]->anim.anim, &zudoAnimData[gfx::animBulletImpact]);
        restartModules();
    }
}

// What a struck actor answers decides the bullet's fate: taken (spent with a
// burst), ignored (on it flies), deflected by the answer or by armour (a
// steep shot flips vertically, a flat one comes back kicked upward unless the
// answer keeps its vertical speed), or steered by the target itself.
TEST_F(Bullets, TheTargetsAnswerDecides) {
    struct Case {
        const char* name;
        uint32_t answer, flags;
        bool steers;
        Vec2f vel;
        bool spent;
        bool kicked;     // a random upward speed of 1 to 5 pixels
        Vec2f course;    // else the expected course
    };
    const Case cases[] = {
        {"taken", 0, kShootable, false, {1536, 0}, true, false, {}},
        {"ignored", 1, kShootable, false, {1536, 0}, false, false, {1536, 0}},
        {"deflected", 4, kShootable, false, {1536, 256}, false, true, {}},
        {"deflected keeping its height", 4 | 8, kShootable, false, {1536, 256}, false, false, {-1536, 256}},
        {"armour always deflects", 0, kShootable | kArmoured, false, {1536, 0}, false, true, {}},
        {"a steep shot flips vertically", 4, kShootable, false, {256, 1536}, false, false, {256, -1536}},
        {"the target steers it", 4, kShootable, true, {1536, 0}, false, false, {0, -256}},
        {"not a target of shots", 0, 0, false, {1536, 0}, false, false, {1536, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        target = {.answer = c.answer, .steers = c.steers};
        placeTarget(120, 92, c.flags);
        const Vec2f from = c.vel.y > c.vel.x ? at(128, 60) : at(100, 100);
        Actor* a = bullet::fire(from, c.vel, -1, false, 0, 0);
        int f = 0;
        while (f < 12 && target.hits == 0) ++f, frame();
        if (!(c.flags & kShootable)) {
            EXPECT_EQ(target.hits, 0);
            EXPECT_TRUE(alive(a));
            restartModules();
            continue;
        }
        ASSERT_EQ(target.hits, 1);
        EXPECT_EQ(target.last.kind, systems::actors::hkShot);
        EXPECT_EQ(target.last.damage, 6);
        EXPECT_EQ(target.last.player, 0);
        EXPECT_EQ(target.last.source, a);
        EXPECT_EQ(alive(a), !c.spent);
        if (c.spent) {
            EXPECT_EQ(blasts().size(), 1u);
        } else if (c.kicked) {
            EXPECT_EQ(of(a).vel.x, -c.vel.x);
            EXPECT_GE(of(a).vel.y, -5 * 256);
            EXPECT_LE(of(a).vel.y, -256);
            EXPECT_EQ(of(a).vel.y % 256, 0);
        } else {
            EXPECT_EQ(of(a).vel, c.course);
        }
        const bool deflected = !c.spent && c.answer != 1;
        if (!c.spent) { EXPECT_EQ(of(a).cooldown, deflected ? 5 : 0); }
        if (deflected) { EXPECT_GT(cam::freezeTimer, 0) << "a hit-stop"; }
        restartModules();
    }
}

// A bullet hits an actor whose box, grown by 2 pixels all round, holds its
// centre: passing 2 pixels off the box it hits, 3 pixels off it does not.
TEST_F(Bullets, AGrazeWithinTwoPixelsHits) {
    struct Case {
        int64_t x;  // the falling bullet's centre column
        bool hits;
    };
    // The target covers columns 120..135.
    const Case cases[] = {{117, false}, {118, true}, {120, true}, {135, true}, {137, true}, {138, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        open();
        placeTarget(120, 100, kShootable);
        Actor* a = bullet::fire(at(c.x, 40), {0, 1536}, -1, false, -1, 0);
        for (int f = 0; f < 20; ++f) frame();
        EXPECT_EQ(target.hits, c.hits ? 1 : 0);
        EXPECT_EQ(alive(a), !c.hits);
        if (c.hits) { EXPECT_EQ(target.last.kind, systems::actors::hkOwnerlessShot); }
        target = {};
        restartModules();
    }
}

// A bullet that meets nothing goes after 120 frames, without a burst.
TEST_F(Bullets, ExpiresWithoutABurst) {
    open();
    Actor* a = bullet::fire(at(100, 100), {256, 0}, -1, false, 0, 0);
    for (int f = 1; f < 120; ++f) frame();
    EXPECT_TRUE(alive(a));
    frame();
    EXPECT_FALSE(alive(a));
    EXPECT_TRUE(blasts().empty());
}

// Swallowed, a bullet waits 40 frames where it is, then comes back out the
// other way and cannot be swallowed again for a while.
TEST_F(Bullets, SwallowedAndSpatOut) {
    open();
    Actor* a = bullet::fire(at(100, 100), {1536, 0}, -1, true, -1, 0);
    ASSERT_TRUE(bullet::isEdible(a));
    bullet::setEaten(a);
    EXPECT_FALSE(bullet::isEdible(a));
    const Vec2i held = centre(a);
    for (int f = 0; f < 40; ++f) frame();
    EXPECT_EQ(centre(a), held);
    EXPECT_TRUE(of(a).eaten);
    frame();
    EXPECT_FALSE(of(a).eaten);
    EXPECT_EQ(of(a).vel, (Vec2f{-1536, 0}));
    EXPECT_EQ(of(a).cooldown, 7);
    frame();
    EXPECT_EQ(centre(a).x, held.x - 6);
}

// A creature that moves into a bullet calls the bullet's hit with itself as
// the source: the source is struck as a target would be, and the bullet is
// spent (answer 2) unless the source is out of reach or turns it.
TEST_F(Bullets, MeetingAnActorThatMovesIntoIt) {
    open();
    Actor* t = placeTarget(120, 92, kShootable);
    Actor* a = bullet::fire(at(118, 100), {0, 0}, -1, false, 0, 0);
    const HitInfo meets = {bullet::hkBulletMeets, t, 0, 0};
    const HitInfo other = {systems::actors::hkSlash, t, 0, 0};
    EXPECT_EQ(bullet::BulletImpl.hit(a, &other), 0u);
    EXPECT_EQ(target.hits, 0);
    target.answer = 4;
    EXPECT_EQ(bullet::BulletImpl.hit(a, &meets), 0u);
    EXPECT_TRUE(alive(a));
    EXPECT_EQ(of(a).cooldown, 5);
    EXPECT_EQ(bullet::BulletImpl.hit(a, &meets), 0u) << "in its cooldown it is out of reach";
    of(a).cooldown = 0;
    target.answer = 0;
    EXPECT_EQ(bullet::BulletImpl.hit(a, &meets), 2u);
    EXPECT_FALSE(alive(a));
    EXPECT_EQ(target.hits, 2);
    EXPECT_EQ(blasts().size(), 1u);
}

// The sprite: 8 x 8 at the body less 2 pixels, the frame's tile (an enemy's
// frames after the player's), turned by the matrix fire was given; the
// frames step every 4 game frames; off the screen it is not drawn.
TEST_F(Bullets, SpriteFramesAndPlace) {
    open();
    Actor* mine = bullet::fire(at(50, 60), {0, 0}, 63, false, 0, 0);
    Actor* theirs = bullet::fire(at(80, 60), {0, 0}, -1, true, -1, 0);
    frame();
    // The newer actor comes first in the list, so its sprite is taken first.
    const OBJ_ATTR* oam = korri::kit::oamMem();
    const OBJ_ATTR& e0 = oam[254];
    const OBJ_ATTR& e1 = oam[255];
    const Vec2i cam0 = cam::cameraOffset;
    EXPECT_EQ(static_cast<int16_t>(e0.attr0 >> 16), 56 - cam0.y);
    EXPECT_EQ(static_cast<int16_t>(e0.attr1 >> 16), 46 - cam0.x);
    EXPECT_EQ(e0.attr0 & 0x300, 0x100u);
    EXPECT_EQ((e0.attr1 >> 8) & 63, 63u);
    EXPECT_EQ(e0.attr2 & 0x7FF, static_cast<uint32_t>(bullet::state.tid));
    EXPECT_EQ(e1.attr2 & 0x7FF, static_cast<uint32_t>(bullet::state.tid + 4));
    EXPECT_EQ((e1.attr2 >> 16) & 31, static_cast<uint32_t>(gfx::palBank(gfx::palUsages[gfx::palEffects])));
    std::vector<int64_t> frames;
    for (int f = 0; f < 16; ++f) {
        frames.push_back(of(mine).frame);
        frame();
    }
    EXPECT_EQ(frames, (std::vector<int64_t>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}));
    (void)theirs;
    cam::cameraOffset = {400, 0};
    const int64_t before = drune::objs::objNum;
    drune::systems::drawSystems();
    EXPECT_EQ(drune::objs::objNum, before);
}

// The system holds the 8 tiles of the frames and one user of the effects
// palette while it is open, copies the frames again on resume, and gives
// both back when it closes.
TEST_F(Bullets, TheSystemHoldsTheTilesAndPalette) {
    namespace tiles = korri::kit::obj_tile_manager;
    auto usedTiles = [] {
        int n = 0;
        for (uint8_t mark : tiles::objTiles) n += mark != tiles::tileFree;
        return n;
    };
    const int before = usedTiles();
    const int users = gfx::palUsers(gfx::palUsages[gfx::palEffects]);
    openBulletSys();
    EXPECT_EQ(usedTiles(), before + 8);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[gfx::palEffects]), users + 1);
    const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxBullet];
    EXPECT_EQ(std::memcmp(tiles::objTileMem(bullet::state.tid + 5), gfx::frameWords(g, 5), 32), 0);
    std::memset(tiles::objTileMem(bullet::state.tid), 0, 32 * 8);
    bullet::state.bulletSys->procs->resume(bullet::state.bulletSys);
    EXPECT_EQ(std::memcmp(tiles::objTileMem(bullet::state.tid), gfx::frameWords(g, 0), 32), 0);
    bullet::state.bulletSys->procs->close(bullet::state.bulletSys);
    EXPECT_EQ(usedTiles(), before);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[gfx::palEffects]), users);
    EXPECT_EQ(bullet::state.bulletSys, nullptr);
}

}  // namespace
