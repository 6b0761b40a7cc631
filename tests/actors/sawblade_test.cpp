#include "actors/sawblade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "actors/creatures/ensis.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "drune/objs.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "rides_fixture.h"

namespace ridetest {
namespace {

namespace saw = actors::sawblade;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace mp = systems::multiplayer;
using saw::SawbladeImpl;
namespace prop = actors::prop;

constexpr uint32_t onTrack(uint32_t track, uint32_t speed) { return track << 2 | 1u << 11 | speed << 12; }

class Sawblades : public RideTest {
protected:
    systems::levels::Polypoint track[2] = {{100, 160}, {200, 160}};
    systems::levels::Polyline lines[1] = {{track, 2}};
    void SetUp() override {
        RideTest::SetUp();
        map.level.polylines = lines;
        map.level.polylineCount = 1;
    }
    // The graphic frame in a piece's tiles, by its words.
    static int frameIn(const prop::SpriteWords& w, uint16_t graphic) {
        const gfx::GfxData& g = gfx::staticGfxData[graphic];
        const uint8_t* mem = tiles::objTileMem(prop::tileOf(w));
        for (int f = 0; f < g.frameCount; ++f)
            if (std::memcmp(mem, gfx::frameWords(g, f), g.frameSize * 4u) == 0) return f;
        return -1;
    }
};

// Three blades hold one sprite object: the spin advances once a frame, a new
// picture every 3 frames, whatever their number; the last one gone frees it.
TEST_F(Sawblades, EveryBladeShowsTheSameFrame) {
    open(40);
    Actor* blades[3] = {make(&SawbladeImpl, 120, 150), make(&SawbladeImpl, 180, 150, 1),
                        make(&SawbladeImpl, 240, 150, 2)};
    EXPECT_EQ(saw::shared.refs, 3);
    for (int i = 1; i <= 18; ++i) {
        frame();
        EXPECT_EQ(saw::shared.frame, (i - 1) / 3 % saw::kFrames) << "frame " << i;
        EXPECT_EQ(frameIn(saw::shared.middle, gfx::gfxSawbladeMiddle), saw::shared.frame);
        EXPECT_EQ(frameIn(saw::shared.top, gfx::gfxSawbladeTop), saw::shared.frame);
        EXPECT_EQ(frameIn(saw::shared.side, gfx::gfxSawbladeSide), saw::shared.frame);
    }
    for (Actor* a : blades) systems::actors::destroyActor(a);
    frame();
    EXPECT_EQ(saw::shared, saw::Shared{});
}

// Its three pieces: the top above, or below when upside down; the side mount
// right, or left when flipped; each piece's entry carries the flips.
TEST_F(Sawblades, ThePiecesByFlip) {
    struct Case {
        uint32_t param;
        int topY, sideX;
        uint32_t flips;
    } cases[] = {{0, -8, 32, 0}, {1, -8, -8, 0x1000}, {2, 16, 32, 0x2000}, {3, 16, -8, 0x3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        open(40);
        saw::init();
        saw::update();
        const int64_t free = drune::objs::objNum;
        saw::draw(100, 100, c.param & 1, c.param & 2);
        const int64_t first = drune::objs::objNum;
        const OBJ_ATTR* oam = korri::kit::oamMem();
        int found = 0;
        for (int64_t i = first; i < free; ++i) {
            const uint32_t tile = oam[i].attr2 & 0x7FF;
            const int x = static_cast<int16_t>(oam[i].attr1 >> 16), y = static_cast<int16_t>(oam[i].attr0 >> 16);
            if (tile == static_cast<uint32_t>(prop::tileOf(saw::shared.top))) {
                EXPECT_EQ(y, 100 + c.topY);
                ++found;
            } else if (tile == static_cast<uint32_t>(prop::tileOf(saw::shared.side))) {
                EXPECT_EQ(x, 100 + c.sideX);
                ++found;
            } else if (tile != static_cast<uint32_t>(prop::tileOf(saw::shared.middle))) {
                continue;
            } else {
                ++found;
            }
            EXPECT_EQ(oam[i].attr1 & 0x3000, c.flips);
        }
        EXPECT_EQ(found, 3);
        drune::objs::oamUpdate();
        saw::release();
        nextCase();
    }
}

TEST_F(Sawblades, OnATrackItRunsBackAndForthAtItsSpeed) {
    open(40);
    Actor* a = make(&SawbladeImpl, 116, 168, onTrack(0, 640));
    const int32_t offset = a->body.x - 100 * 256;
    int turnedAt = -1;
    for (int i = 1; i <= 80; ++i) {
        frame();
        const int32_t x = saw::bladeOf(a).trackX;
        if (i <= 40) {
            EXPECT_EQ(x, std::min(100 * 256 + 640 * i, 200 * 256)) << i;
        }
        if (turnedAt < 0 && saw::bladeOf(a).nextPoint == 0) turnedAt = i;
        EXPECT_EQ(a->body.x, x + offset);
        EXPECT_EQ(a->body.y, (168 - 8) * 256);
    }
    EXPECT_EQ(turnedAt, 40) << "100 px at 2.5 px a frame";
    EXPECT_EQ(saw::bladeOf(a).trackX, 200 * 256 - 640 * 40);

    // A track the level lacks: it stays where it was put.
    Actor* b = make(&SawbladeImpl, 60, 168, onTrack(5, 640));
    frames(5);
    EXPECT_FALSE(saw::bladeOf(b).onTrack);
    EXPECT_EQ(b->body.x, (60 - 16) * 256);
}

// A touch is a hit: the shield down, the player dies of it; up, it breaks.
// Either way the player is thrown 3 px a frame away from the blade's centre;
// an invulnerable player is left alone.
TEST_F(Sawblades, ATouchHurtsAndThrowsThePlayerAwayUnlessInvulnerable) {
    struct Case {
        const char* what;
        bool shield;
        int64_t invuln;
        int64_t centreX;
        int32_t knock;
    } cases[] = {
        {"shield down, left of the centre", false, 0, 150, -768},
        {"shield up, right of the centre", true, 0, 172, 768},
        {"invulnerable", false, 30, 150, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(40);
        Actor* a = make(&SawbladeImpl, 160, 186);
        frames(2);
        player::state.hasShield = c.shield;
        player::state.shieldRegenTimer = 0;
        player::state.invulnTimer = c.invuln;
        standPlayer(c.centreX, 190);
        a->impl->update(a);
        EXPECT_EQ(player::state.knockbackVel.x, c.knock);
        EXPECT_EQ(player::state.mode == player::pmDead, !c.shield && c.invuln == 0);
        if (c.shield) {
            EXPECT_GT(player::state.invulnTimer, 0) << "the shield broke";
        }
        nextCase();
    }
}

// An ensis walking into a blade is cut on each frame of contact (18 damage:
// its own hit decides what follows); an upside-down blade lifts it 10 px for
// the cut and puts it back unless the cut ended it.
TEST_F(Sawblades, AnEnsisIsCutOnEachFrameOfContact) {
    open(40);
    Actor* blade = make(&SawbladeImpl, 160, 200);
    Actor* e = make(&actors::ensis::EnsisImpl, 140, kFloorY - 13);
    actors::ensis::EnsisData& d = actors::ensis::dataOf(e);
    d.health = 999;
    const int64_t before = d.health;
    blade->impl->update(blade);
    EXPECT_EQ(d.health, before - saw::kSawDamage);
    blade->impl->update(blade);
    EXPECT_EQ(d.health, before - 2 * saw::kSawDamage);
    e->body.x = blade->body.x + (blade->body.w + 1) * 256;
    blade->impl->update(blade);
    EXPECT_EQ(d.health, before - 2 * saw::kSawDamage) << "out of reach";

    Actor* flipped = make(&SawbladeImpl, 300, 200, 2);
    e->body.x = flipped->body.x;
    const int32_t y = e->body.y;
    d.health = 999;
    flipped->impl->update(flipped);
    EXPECT_EQ(d.health, 999 - saw::kSawDamage);
    EXPECT_EQ(e->body.y, y) << "put back after the cut";
    d.health = 10;
    flipped->impl->update(flipped);
    EXPECT_EQ(liveOf(&actors::ensis::EnsisImpl), 0) << "cut in two";
}

}  // namespace
}  // namespace ridetest
