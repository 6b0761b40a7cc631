#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "actors/zootel/zoo_fish.h"
#include "actors/zootel/zoo_piranha.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "zoo_fixture.h"

namespace zooaquariumtest {
namespace {

using namespace zootest;
namespace zf = actors::zoo_fish;
namespace zp = actors::zoo_piranha;
namespace gfx = korri::graphics;
using zf::ZooFishImpl;
using zp::ZooPiranhaImpl;
using zp::ZoowaterImpl;

class Aquarium : public ZooTest {
protected:
    static zf::ZooFishData& fish(Actor* a) { return zf::dataOf(a); }
    static zp::ZooPiranhaData& piranha(Actor* a) { return zp::dataOf(a); }
    Actor* aFish(uint32_t kind, int64_t x = 200, int64_t y = 100) {
        openZoo(400);
        return make(&ZooFishImpl, x, y, kind << 10);
    }
    // A fish swimming toward a target with the given speeds, facing right.
    static void swimming(Actor* a, int64_t tx, int64_t ty, drune::types::Vec2f vel = {}) {
        zf::ZooFishData& f = fish(a);
        f.lingering = 0;
        f.newTarget = 0;
        f.turning = 0;
        f.target = {px(tx), px(ty)};
        f.vel = vel;
        f.words.attr1 &= ~prop::kHFlip;
    }
};

// Arrival is decided on x alone (within 8 px), the fish then lingers 60
// frames with its speeds decaying by 51; top speed is 1 px a frame on each
// axis, reached by steps of 25.
TEST_F(Aquarium, FishSwimsAndArrivesOnX) {
    struct Case {
        const char* name;
        int64_t tx, ty;
        bool arrives;
    };
    const Case cases[] = {
        {"far to the right", 400, 100, false},
        {"8 px to the right, far below", 208, 300, true},
        {"9 px to the right", 209, 100, false},
        {"right above", 200, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        Actor* a = aFish(1);
        swimming(a, c.tx, c.ty, {0, 0});
        a->body = {px(200), px(100), 0, 0};
        frame();
        EXPECT_EQ(fish(a).lingering, c.arrives);
        if (c.arrives) {
            EXPECT_EQ(fish(a).timer, zf::kLingerTime);
        }
    }
    nextCase();
    Actor* a = aFish(1);
    swimming(a, 900, 900);
    a->body = {px(200), px(100), 0, 0};
    std::vector<int32_t> vx;
    for (int f = 0; f < 15; ++f) {
        frame();
        vx.push_back(fish(a).vel.x);
        EXPECT_EQ(fish(a).vel.x, fish(a).vel.y) << "both axes alike";
    }
    EXPECT_EQ(vx[0], 25);
    EXPECT_EQ(vx[9], 250);
    EXPECT_EQ(vx[10], zf::kTopSpeed);
    EXPECT_EQ(vx[14], zf::kTopSpeed);
    // Lingering: the speeds decay by 51 and it waits 60 frames before the next target.
    fish(a).lingering = 1;
    fish(a).timer = zf::kLingerTime;
    frame();
    EXPECT_EQ(fish(a).vel.x, zf::kTopSpeed - 51);
    int waited = 1;
    for (; fish(a).lingering && waited < 100; ++waited) frame();
    EXPECT_EQ(waited, 60);
    EXPECT_EQ(fish(a).newTarget, 1);
    const drune::types::Vec2f t = fish(a).target, o = fish(a).origin;
    EXPECT_GE(t.x - o.x, 128 * 256);
    EXPECT_LE(t.x - o.x, 896 * 256);
    EXPECT_GE(t.y - o.y, 96 * 256);
    EXPECT_LE(t.y - o.y, 416 * 256);
}

// A new target behind it turns it: the turn, the flip, the turn back, the
// swim. A target exactly at its own x turns a fish facing left, not one
// facing right.
TEST_F(Aquarium, FishTurnsTowardANewTarget) {
    struct Case {
        const char* name;
        bool facingLeft;
        int64_t tx;
        bool turns;
    };
    const Case cases[] = {
        {"facing right, target to the left", false, 100, true},
        {"facing right, target ahead", false, 300, false},
        {"facing right, target at its x", false, 200, false},
        {"facing left, target at its x", true, 200, true},
        {"facing left, target to the left", true, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        Actor* a = aFish(4);
        swimming(a, c.tx, 100);
        a->body = {px(200), px(100), 0, 0};
        if (c.facingLeft) fish(a).words.attr1 |= prop::kHFlip;
        fish(a).newTarget = 1;
        frame();
        EXPECT_EQ(fish(a).turning, c.turns);
        if (!c.turns) continue;
        EXPECT_EQ(prop::animId(fish(a).anim), gfx::animFishTurn);
        std::vector<uint16_t> seen;
        for (int f = 0; f < 40 && fish(a).turning; ++f) {
            frame();
            if (seen.empty() || seen.back() != prop::animId(fish(a).anim)) seen.push_back(prop::animId(fish(a).anim));
        }
        EXPECT_EQ(seen, (std::vector<uint16_t>{gfx::animFishTurn, gfx::animFishTurnBack, gfx::animFishSwim}));
        EXPECT_EQ((fish(a).words.attr1 & prop::kHFlip) != 0, !c.facingLeft) << "flipped once";
    }
}

// Each kind draws its own graphic at its sprite offset, with as many tiles
// as a frame holds; a 64 x 32 fish is culled by its 64-px width; after a
// resume the frame is copied at the next draw even mid-frame.
TEST_F(Aquarium, FishSpritesByKind) {
    namespace fishing = minigames::fishinggame;
    for (uint32_t kind = 0; kind < 12; ++kind) {
        SCOPED_TRACE(kind);
        nextCase();
        Actor* a = aFish(kind);
        const uint16_t graphic = fishing::fishKindGraphics[kind];
        const gfx::GfxData& g = gfx::staticGfxData[graphic];
        EXPECT_EQ(g.imageSize / g.frameSize, 15u);  // swimming, turning, biting, hooked
        EXPECT_EQ(g.width / 2, fishing::fishKindSpriteOffsets[kind].x);
        EXPECT_EQ(g.height / 2, fishing::fishKindSpriteOffsets[kind].y);
        EXPECT_EQ(prop::tileOf(fish(a).words) % (g.frameSize / 8), 0) << "aligned to its own count";
        auto& cam = drune::systems::camera::cameraOffset;
        struct At {
            int32_t sx;  // the sprite's left on screen
            bool drawn;
        };
        const int32_t gw = g.width;
        for (const At at : {At{100, true}, At{-gw, true}, At{-gw - 1, false}, At{319, true}, At{320, false}}) {
            a->body.x = px(cam.x + at.sx + fishing::fishKindSpriteOffsets[kind].x);
            a->body.y = px(cam.y + 60);
            drune::objs::objNum = 128;
            a->impl->draw(a);
            EXPECT_EQ(drune::objs::objNum, at.drawn ? 127 : 128) << at.sx;
        }
    }
    nextCase();
    Actor* a = aFish(6);
    frames(2);
    drune::systems::suspendSystems();
    drune::systems::resumeSystems();
    EXPECT_EQ(fish(a).repaint, 1);
    a->impl->draw(a);
    EXPECT_EQ(fish(a).repaint, 0);
    const gfx::GfxData& g = gfx::staticGfxData[273];
    EXPECT_EQ(std::memcmp(korri::kit::obj_tile_manager::objTileMem(prop::tileOf(fish(a).words)),
                          gfx::frameWords(g, prop::graphicFrame(fish(a).anim)), g.frameSize * 4),
              0);
}

// The wrap moves the target and the swim rectangle with the world.
TEST_F(Aquarium, FishWrap) {
    Actor* a = aFish(0);
    const drune::types::Vec2f t = fish(a).target, o = fish(a).origin;
    a->impl->wrap(a, -1024, 16);
    EXPECT_EQ(fish(a).target.x, t.x - 1024 * 256);
    EXPECT_EQ(fish(a).origin.y, o.y + 16 * 256);
}

// The piranha: under water 20 frames after creation, a leap straight up at
// 4.5 px a frame turning its flip on at the top, upright (angle 0) under
// water; the dive 11 px above home when it is back within about 8 px of it.
TEST_F(Aquarium, PiranhaLeapsStraightUp) {
    openZoo(400);
    Actor* a = make(&ZooPiranhaImpl, 200, 150);
    zp::ZooPiranhaData& p = piranha(a);
    EXPECT_EQ(a->layer, 255);
    EXPECT_TRUE(a->flags & af::afNotObstacle);
    EXPECT_EQ(p.home.y, px(140));
    EXPECT_EQ(a->body.w, 30);
    EXPECT_EQ(centreXOf(a), 200);
    effects();
    int under = 0;
    for (; p.state == zp::zpUnderWater && under < 50; ++under) {
        frame();
        EXPECT_EQ(p.angle, 0);
    }
    EXPECT_EQ(under, 20);
    EXPECT_EQ(p.vel.y, -1152) << "4.5 px a frame";
    EXPECT_FALSE(a->flags & af::afNotObstacle);
    EXPECT_TRUE(played(62));
    bool flippedFalling = true, flippedRising = false;
    int air = 0;
    for (; p.state == zp::zpLeaping && air < 200; ++air) {
        frame();
        if (p.state != zp::zpLeaping) break;
        const bool flip = p.words.attr1 & prop::kHFlip;
        if (p.vel.y > 0) flippedFalling &= flip;
        if (p.vel.y <= 0) flippedRising |= flip;
        EXPECT_NE(p.angle == 0 && p.vel.y != 0, true);
    }
    EXPECT_TRUE(flippedFalling);
    EXPECT_FALSE(flippedRising);
    EXPECT_EQ(p.state, zp::zpUnderWater);
    EXPECT_EQ(p.timer, 40);
    EXPECT_TRUE(a->flags & af::afNotObstacle);
    EXPECT_EQ(centreYOf(a), 140) << "back on home after the reset";
}

// Arcs: from 44 px left of home (parameter bit 0 clear) the first leap
// goes right and lands 44 px right of home, from where the next goes left.
TEST_F(Aquarium, PiranhaArcsToAndFro) {
    openZoo(400);
    Actor* a = make(&ZooPiranhaImpl, 200, 150, 1 << 2);
    zp::ZooPiranhaData& p = piranha(a);
    EXPECT_EQ(centreXOf(a), 200 - zp::kArcSide);
    for (int f = 0; f < 25 && p.state == zp::zpUnderWater; ++f) frame();
    EXPECT_EQ(p.vel.x, 384);
    for (int f = 0; f < 200 && p.state == zp::zpLeaping; ++f) frame();
    EXPECT_EQ(centreXOf(a), 200 + zp::kArcSide);
    for (int f = 0; f < 50 && p.state == zp::zpUnderWater; ++f) frame();
    EXPECT_EQ(p.vel.x, -384);
    Actor* b = make(&ZooPiranhaImpl, 200, 150, 1 << 2 | 1);
    EXPECT_EQ(centreXOf(b), 200 + zp::kArcSide) << "bit 0 set: the first arc from the right";
}

// Drawn turned along its flight, mirrored upside down while flipped; not
// at all once every affine matrix of the frame is taken.
TEST_F(Aquarium, PiranhaAffineSprite) {
    openZoo(400);
    Actor* a = make(&ZooPiranhaImpl, 200, 150);
    auto& cam = drune::systems::camera::cameraOffset;
    cam = {100, 50};
    struct Case {
        int64_t taken;  // matrices already used this frame
        bool drawn;
    };
    for (const Case c : {Case{0, true}, Case{57, true}, Case{58, false}}) {
        SCOPED_TRACE(c.taken);
        drune::objs::objNum = 128;
        drune::objs::objAffCount = c.taken;
        a->impl->draw(a);
        EXPECT_EQ(drune::objs::objNum, c.drawn ? 127 : 128);
        if (!c.drawn) continue;
        const OBJ_ATTR& e = korri::kit::oamMem()[127];
        EXPECT_EQ(e.attr0 & 0x300u, 0x100u) << "affine";
        EXPECT_EQ(static_cast<int16_t>(e.attr1 >> 16), 200 - 100 - 16);
        EXPECT_EQ((e.attr1 >> 8) & 0x3F, static_cast<uint32_t>(c.taken));
    }
    drune::objs::objAffCount = 0;
}

// Three water tiles side by side show the same picture, the world clock's,
// changing every 4 frames; the parameter's bit 0 mirrors a tile.
TEST_F(Aquarium, WaterInLockstep) {
    openZoo(400);
    std::vector<Actor*> tiles;
    for (int i = 0; i < 3; ++i) tiles.push_back(make(&ZoowaterImpl, 336 + 64 * i, 150, i == 1 ? 1 : 0));
    EXPECT_EQ(tiles[0]->body.w, 64);
    EXPECT_EQ(tiles[0]->body.y >> 8, 134);
    const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxZooWater];
    ASSERT_EQ(g.imageSize / g.frameSize, 8u);
    for (int f = 0; f < 12; ++f) {
        frame();
        const uint16_t picture = static_cast<uint16_t>((systems::world::state.globalTimer >> 2) & 7);
        for (Actor* t : tiles) {
            const auto* words = reinterpret_cast<const prop::SpriteWords*>(t->data);
            EXPECT_EQ(std::memcmp(korri::kit::obj_tile_manager::objTileMem(prop::tileOf(*words)), gfx::frameWords(g, picture),
                                  g.frameSize * 4),
                      0)
                << "frame " << f;
        }
    }
    EXPECT_EQ(std::string(tiles[0]->impl->getName()), "Zoowater");
}

}  // namespace
}  // namespace zooaquariumtest
