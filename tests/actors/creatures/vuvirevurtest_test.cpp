// The axe thrower's stand-in for looking at her pictures: made facing the
// player with her body and face graphics held, turning to him, falling onto
// the floor, a random one of her animations after each that ends, her face
// laid over her mirrored body at the gang's offsets, and shot down.
#include "actors/creatures/vuvirevurtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "../rides_fixture.h"
#include "actors/bullet.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"
#include "tests/support/sprite_table.h"

namespace vuvirevurtesttest {
namespace {

using namespace ridetest;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace vt = actors::vuvirevurtest;
using systems::actors::HitInfo;
using vt::VuvirevurTestImpl;

constexpr int64_t kStandY = kFloorY - 40 + 17;  // a point 17 px below the top of a body standing on the floor
constexpr uint16_t kFirstAnim = 702, kLastAnim = 715;

// Where her face goes over her mirrored body, by picture: the offsets the
// face pictures are drawn for ((-1, -1): none).
struct Offset {
    int x, y;
};
Offset faceOffset(int picture) {
    struct Run {
        int first, last;
        Offset at;
    };
    constexpr Run runs[] = {{0, 4, {24, 24}},   {5, 11, {19, 22}},  {12, 14, {24, 29}}, {15, 20, {17, 21}},
                            {21, 21, {-1, -1}}, {22, 23, {24, 27}}, {24, 30, {26, 24}}, {31, 32, {18, 21}},
                            {33, 35, {19, 21}}, {36, 47, {24, 24}}, {48, 51, {27, 23}}};
    for (const Run& r : runs)
        if (picture >= r.first && picture <= r.last) return r.at;
    ADD_FAILURE() << "no picture " << picture;
    return {-1, -1};
}

class TestCreature : public RideTest {
protected:
    static vt::VuvirevurTest& of(Actor* a) { return vt::dataOf(a); }
    static uint16_t anim(Actor* a) { return actors::prop::animId(of(a).anim); }
    static bool flipped(Actor* a) { return actors::creature::flipped(of(a)); }
    static int64_t centreX(const Actor* a) { return (a->body.x >> 8) + a->body.w / 2; }
    static int64_t bottom(const Actor* a) { return (a->body.y >> 8) + a->body.h; }
    static const gfx::GfxData& body() { return gfx::staticGfxData[gfx::gfxGangVuviRevur]; }
    static const gfx::GfxData& face() { return gfx::staticGfxData[gfx::gfxGangVuviRevurFace]; }
    static int paletteUsers() { return gfx::palUsers(gfx::palUsages[body().paletteId]); }
    // The sprite tiles hold picture k of each graphic.
    static bool tilesShow(Actor* a, int k) {
        const vt::VuvirevurTest& t = of(a);
        return std::memcmp(tiles::objTileMem(actors::prop::tileOf(t.words)), gfx::frameWords(body(), k),
                           body().frameSize * 4) == 0 &&
               std::memcmp(tiles::objTileMem(actors::prop::tileOf(t.face)), gfx::frameWords(face(), k),
                           face().frameSize * 4) == 0;
    }
    // Only her draw, into a sprite table emptied first.
    static std::vector<test::Sprite> drawAlone(Actor* a) {
        drune::objs::oamUpdate();
        a->impl->draw(a);
        return test::drawnSoFar();
    }
};

TEST_F(TestCreature, ItIsMadeFacingThePlayerHoldingBothGraphicsWhileResumed) {
    for (const bool playerRight : {false, true}) {
        SCOPED_TRACE(playerRight ? "the player to her right" : "the player to her left");
        nextCase();
        open(playerRight ? 260 : 60);
        const int users = paletteUsers();
        Actor* a = make(&VuvirevurTestImpl, 160, kStandY);
        ASSERT_NE(a, nullptr);
        EXPECT_STREQ(VuvirevurTestImpl.getName(), "VuvirevurTest");
        EXPECT_EQ(a->body, (drune::types::Body{px(151), px(kStandY - 17), 18, 40}));
        EXPECT_EQ(a->flags, systems::actors::afShootable | systems::actors::afSlashable);
        EXPECT_EQ(of(a).health, 18);
        EXPECT_GE(of(a).timer, 60);
        EXPECT_LE(of(a).timer, 300);
        EXPECT_EQ(anim(a), kFirstAnim);
        EXPECT_EQ(flipped(a), playerRight);
        EXPECT_EQ(of(a).words.attr1, playerRight ? 0xD000u : 0xC000u);
        EXPECT_EQ(of(a).face.attr1, 0x4000u);
        EXPECT_EQ(actors::prop::tileOf(of(a).words) % 64, 0) << "64 tiles at a boundary of 64";
        EXPECT_EQ(actors::prop::bankOf(of(a).face), actors::prop::bankOf(of(a).words));
        EXPECT_EQ(paletteUsers(), users + 2);

        frames(3);
        VuvirevurTestImpl.suspend(a);
        EXPECT_EQ(paletteUsers(), users);
        std::memset(tiles::objTileMem(0), 0x55, 32 * 128);
        VuvirevurTestImpl.resume(a);
        EXPECT_EQ(paletteUsers(), users + 2);
        EXPECT_TRUE(tilesShow(a, actors::creature::frameOf(of(a)))) << "the current picture, copied at once";
        systems::actors::destroyActor(a);
        EXPECT_EQ(paletteUsers(), users);
    }
}

// Made in the air it falls 51 more each frame and stops on the floor; a
// sideways speed brakes by 51 a frame; it turns whenever the player passes
// her centre.
TEST_F(TestCreature, ItFallsOntoTheFloorBrakesAndTurnsToThePlayer) {
    open(60);
    Actor* a = make(&VuvirevurTestImpl, 160, kStandY - 40);
    of(a).vel.x = 130;
    for (int n = 1; n <= 3; ++n) {
        frame();
        EXPECT_EQ(of(a).vel.y, 51 * n);
        EXPECT_EQ(of(a).vel.x, std::max(0, 130 - 51 * n));
    }
    for (int n = 0; n < 120 && of(a).vel.y != 0; ++n) frame();
    EXPECT_EQ(bottom(a), kFloorY);
    EXPECT_EQ(of(a).vel.y, 0);
    frames(5);
    EXPECT_EQ(bottom(a), kFloorY) << "it stays standing";

    struct Step {
        int64_t playerX;
        bool flipped;
    };
    const int64_t c = centreX(a);
    for (const Step& s : {Step{c + 40, true}, Step{c - 40, false}, Step{c + 1, true}, Step{c, false}}) {
        placePlayer(s.playerX);
        VuvirevurTestImpl.update(a);
        EXPECT_EQ(flipped(a), s.flipped) << "player at " << s.playerX << ", she at " << c;
    }
}

// Each animation plays to its end and then one of her fourteen starts from
// its first picture, the one a random value below 14 picks; until then no
// random value is drawn.
TEST_F(TestCreature, EachAnimationEndsInARandomOneOfHers) {
    open(60);
    Actor* a = make(&VuvirevurTestImpl, 160, kStandY);
    std::set<uint16_t> started;
    int ends = 0;
    for (int n = 0; n < 4000 && ends < 40; ++n) {
        const bool ending = actors::prop::animFinished(of(a).anim);
        const uint16_t before = anim(a);
        const uint32_t seed = korri::utils::prngState;
        const int pick = korri::utils::randomBelow(14);
        korri::utils::prngState = seed;
        VuvirevurTestImpl.update(a);
        if (!ending) {
            EXPECT_EQ(anim(a), before);
            EXPECT_EQ(korri::utils::prngState, seed);
            continue;
        }
        ++ends;
        EXPECT_EQ(anim(a), kFirstAnim + pick);
        EXPECT_EQ(of(a).anim.frame, 0);
        started.insert(anim(a));
    }
    EXPECT_EQ(ends, 40);
    EXPECT_GE(started.size(), 8u) << "many of them";
    EXPECT_GE(*started.begin(), kFirstAnim);
    EXPECT_LE(*started.rbegin(), kLastAnim);
}

// Every picture her animations step through: the body 32 px left of her
// centre and 42 px above it, mirrored while she faces right; facing right
// her face lies over it at the picture's offset, unmirrored, in its own
// tiles (none on the picture facing us); facing left there is no face.
TEST_F(TestCreature, HerFaceLiesOverHerMirroredBodyAtEachPicturesOffset) {
    open(60);
    Actor* a = make(&VuvirevurTestImpl, 160, kStandY);
    frames(2);
    const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
    const int32_t left = static_cast<int32_t>(centreX(a) - 32 - cam.x);
    const int32_t top = static_cast<int32_t>((a->body.y >> 8) + 20 - 42 - cam.y);
    std::set<int> pictures;
    for (uint16_t id = kFirstAnim; id <= kLastAnim; ++id) {
        actors::prop::startAnim(of(a).anim, id);
        for (int64_t e = 0; e < of(a).anim.anim->count; ++e) {
            drune::anims::AnimState& s = of(a).anim;
            s.frame = e;
            s.timer = drune::anims::duration(drune::anims::currentEntry(s));  // the entry begins
            const int k = actors::creature::frameOf(of(a));
            pictures.insert(k);
            for (const bool right : {true, false}) {
                SCOPED_TRACE(testing::Message() << "animation " << id << " picture " << k << (right ? " right" : " left"));
                of(a).words.attr1 = right ? 0xD000 : 0xC000;
                const std::vector<test::Sprite> drawn = drawAlone(a);
                EXPECT_TRUE(tilesShow(a, k));
                ASSERT_GE(drawn.size(), 1u);
                EXPECT_EQ(drawn[0].x, left);
                EXPECT_EQ(drawn[0].y, top);
                EXPECT_EQ(drawn[0].hflip, right);
                EXPECT_EQ(drawn[0].tile, actors::prop::tileOf(of(a).words));
                EXPECT_EQ(drawn[0].priority, 2);
                const Offset o = faceOffset(k);
                if (!right || o.x < 0) {
                    EXPECT_EQ(drawn.size(), 1u) << "no face";
                    continue;
                }
                ASSERT_EQ(drawn.size(), 2u);
                EXPECT_EQ(drawn[1].x, left + o.x);
                EXPECT_EQ(drawn[1].y, top + o.y);
                EXPECT_FALSE(drawn[1].hflip);
                EXPECT_EQ(drawn[1].tile, actors::prop::tileOf(of(a).face));
                EXPECT_EQ(drawn[1].attr1 & 0xC000u, 0x4000u) << "16 x 16";
            }
        }
    }
    EXPECT_TRUE(pictures.count(12) && pictures.count(13) && pictures.count(21));
}

// Drawn while her centre lies from -32 to 351 across the screen and from -22
// to 221 down it.
TEST_F(TestCreature, SheIsDrawnOnlyWhileHerCentreIsNearTheScreen) {
    open(60);
    Actor* a = make(&VuvirevurTestImpl, 160, kStandY);
    frames(2);
    struct Case {
        int32_t x, y;  // her centre on screen
        bool drawn;
    };
    const Case cases[] = {{-33, 90, false}, {-32, 90, true},   {351, 90, true},  {352, 90, false},
                          {160, -23, false}, {160, -22, true}, {160, 221, true}, {160, 222, false}};
    for (const Case& c : cases) {
        const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
        a->body.x = px(cam.x + c.x - 9);
        a->body.y = px(cam.y + c.y - 20);
        EXPECT_EQ(!drawAlone(a).empty(), c.drawn) << c.x << ", " << c.y;
    }
}

// Hits take their damage off her 18; the one that brings her to 0 or below
// ends her at once, without an effect, and gives her graphics back. The
// player's bullets reach her.
TEST_F(TestCreature, ShotsBringHerDown) {
    open(60);
    const int users = paletteUsers();
    Actor* a = make(&VuvirevurTestImpl, 160, kStandY);
    struct Hit {
        uint8_t kind;
        int64_t damage;
        int64_t health;  // after it
        uint32_t answer;
    };
    for (const Hit& h : {Hit{systems::actors::hkShot, 6, 12, 0}, Hit{systems::actors::hkSlash, 11, 1, 0},
                         Hit{systems::actors::hkShot, 1, 0, 2}}) {
        const HitInfo info{.kind = h.kind, .damage = h.damage};
        EXPECT_EQ(VuvirevurTestImpl.hit(a, &info), h.answer);
        if (h.answer == 0) {
            EXPECT_EQ(of(a).health, h.health);
        }
    }
    EXPECT_EQ(a->impl, nullptr);
    EXPECT_EQ(paletteUsers(), users);

    Actor* b = make(&VuvirevurTestImpl, 160, kStandY);
    frames(3);
    actors::bullet::fire({px(100), b->body.y + px(20)}, {1536, 0}, -1, false, 0, 0);
    for (int n = 0; n < 30 && of(b).health == 18; ++n) frame();
    EXPECT_EQ(of(b).health, 12) << "a bullet's 6";
}

}  // namespace
}  // namespace vuvirevurtesttest
