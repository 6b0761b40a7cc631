// The figures scripts move: Planck in both forms, the bear duo outside their
// fight and their ending picture, and the council members in their room.
#include <gtest/gtest.h>

#include <cstring>

#include "actors/npcs/bearduo.h"
#include "actors/npcs/councilnpc.h"
#include "actors/npcs/planck.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "npc_fixture.h"
#include "scripts/steps.h"
#include "systems/cutscene.h"
#include "systems/overlay/dialogue.h"
#include "systems/dustfx.h"
#include "systems/hitinfo.h"
#include "systems/sprite_glitcher.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace npctest {
namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using namespace actors::npcs;

constexpr int64_t kPlayerTop = kFloorY - systems::player::kBodyHeight;

// ---------------------------------------------------------------- Planck

class Planck : public NpcTest {
protected:
    // An injured Planck resting on the floor, away from the player.
    Actor* injured() {
        open(40);
        frames(3);
        return systems::actors::createImpl(&PlanckInjuredImpl, {px(200), px(kFloorY - 16)}, 0);
    }
};

// Losing a speed of 1000 in exactly 250 frames is a loss of 4 a frame on average. The limit of
// 1000 frames makes a figure that keeps sliding fail the count instead of hanging the test.
TEST_F(Planck, SlidesToAStopWhenNothingStopsHim) {
    Actor* p = injured();
    planckOf(p).vx = 1000;
    int frames = 0;
    while (planckOf(p).vx != 0 && frames < 1000) {
        update(p);
        ++frames;
    }
    EXPECT_EQ(frames, 250);
    EXPECT_EQ(planckOf(p).vy, 0);
}

// Speeds are in 1/256 pixel a frame, so the cap of 2048 is 8 pixels. Gravity 300 gives 1800 after
// six frames; the seventh would give 2100 and is held to 2048.
TEST_F(Planck, FallsNoFasterThanEightPixelsAFrameAndLandsWithAThud) {
    Actor* p = injured();
    p->body.y = px(-2000);
    auto& f = planckOf(p);
    f.gravity = 300;
    actors::prop::startAnim(f.anim, gfx::animNpcPlanckFalling);
    effects();
    int fastest = 0;
    // vy is 0 before the first step as well as after the landing: the check on fastest lets the
    // loop begin, and the break ends it on the update that lands him.
    while (f.vy != 0 || fastest == 0) {
        update(p);
        fastest = std::max(fastest, f.vy);
        if (f.vy == 0) break;
    }
    EXPECT_EQ(fastest, 2048);
    EXPECT_EQ(actors::prop::animId(f.anim), gfx::animNpcPlanckLanded);
    EXPECT_EQ(effects(), std::vector<int>{82});
}

// The thud belongs to the falling animation, not to touching the floor. At gravity 64 the 40
// pixels take about 18 frames, so 120 leave time to settle.
TEST_F(Planck, LandingAnyOtherWayMakesNoSoundOrDust) {
    Actor* p = injured();
    p->body.y -= px(40);
    auto& f = planckOf(p);
    f.gravity = 64;
    actors::prop::startAnim(f.anim, gfx::animNpcPlanckLyingBack);
    effects();
    for (int i = 0; i < 120; ++i) update(p);
    EXPECT_EQ(p->body.y >> 8, kFloorY - 32) << "landed";
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(actors::prop::animId(f.anim), gfx::animNpcPlanckLyingBack);
}

// The player stands right at the standing Planck, where a talker would claim him. The variant sits
// above the two lowest bits, so 1 << 2 is variant one.
TEST_F(Planck, NeverClaimsATalkAndVariantOneRolls) {
    open(200);
    frames(3);
    Actor* standing = systems::actors::createImpl(&PlanckImpl, {px(200), px(kFloorY - 16)}, 0);
    Actor* rolling = systems::actors::createImpl(&PlanckInjuredImpl, {px(240), px(kFloorY - 16)}, 1 << 2);
    putPlayer(200, kPlayerTop);
    update(standing);
    update(rolling);
    EXPECT_EQ(actors::prop::interactorOf(0), nullptr);
    EXPECT_EQ(actors::prop::animId(planckOf(rolling).anim), gfx::animNpcPlanckRolling);
    EXPECT_EQ(actors::prop::animId(planckOf(standing).anim), gfx::animNpcPlanck);
}

// Scaled or turned, he is culled by where his centre is, not by his
// double-size sprite; the glitch is for his plain sprite only.
TEST_F(Planck, InAffineModeIsCulledByHisRegularRulesAndNeverGlitched) {
    open(40);
    Actor* p = systems::actors::createImpl(&PlanckImpl, {px(200), px(100)}, 0);
    auto& f = planckOf(p);
    f.glitch = true;
    auto& camera = drune::systems::camera::cameraOffset;
    // The centres lie on both sides of each limit: drawn from -16 to 335, which for the plain
    // sprite is a left edge from -32 to 319.
    struct Case {
        int32_t centreX;  // on screen
        bool drawn;
    };
    for (bool affine : {false, true}) {
        f.obj.attr0 = affine ? (f.obj.attr0 | 0x300) : (f.obj.attr0 & ~0x300u);
        for (const Case c : {Case{-16, true}, Case{-17, false}, Case{335, true}, Case{336, false}}) {
            SCOPED_TRACE(testing::Message() << affine << " " << c.centreX);
            camera.x = 200 - c.centreX;
            camera.y = 0;
            // Restarts the object list, so objNum is back at 256. Entries are handed out from the
            // top down, so one drawn sprite takes entry 255 and leaves objNum at 255.
            drune::objs::oamUpdate();
            systems::sprite_glitcher::glitchObjId = 0;
            p->impl->draw(p);
            EXPECT_EQ(drune::objs::objNum, c.drawn ? 255 : 256);
            EXPECT_EQ(drune::objs::objAffCount, affine && c.drawn ? 1 : 0);
            if (c.drawn) {
                const OBJ_ATTR& e = korri::kit::oamMem()[255];
                // The double-size box is 64 pixels wide instead of 32, so it begins 32 left of the
                // centre: for centre 335 that is 303, against 319 for the plain sprite.
                EXPECT_EQ(static_cast<int16_t>(e.attr1 >> 16), c.centreX - (affine ? 32 : 16));
                EXPECT_EQ(systems::sprite_glitcher::glitchObjId, affine ? 0 : 255);
            }
        }
    }
}

// ---------------------------------------------------------------- the bears

class Bears : public NpcTest {
protected:
    Actor* bear(const ActorImpl* kind, int64_t x, int64_t y, uint32_t param = 0) {
        return systems::actors::createImpl(kind, {px(x), px(y)}, param);
    }
    // The first sprite drawn after oamUpdate takes the last entry, so this is the bear's only when
    // he is drawn first.
    static const OBJ_ATTR* top() { return &korri::kit::oamMem()[255]; }
};

TEST_F(Bears, FacingLeftSitsNinePixelsFurtherLeft) {
    open(40);
    frames(3);
    int32_t x[2];
    for (uint32_t flip : {0u, 1u}) {
        Actor* b = bear(&DravikImpl, 200, 100, flip);
        drune::objs::oamUpdate();
        b->impl->draw(b);
        x[flip] = static_cast<int16_t>(top()->attr1 >> 16);
        systems::actors::destroyActor(b);
    }
    EXPECT_EQ(x[1] - x[0], 9);
}

TEST_F(Bears, FallAtMostEightPixelsAFrameAndKeepTheirPushAgainstAWall) {
    map.fill(20, 0, 20, 11, 1);  // a wall from x 320
    open(40);
    frames(3);
    Actor* b = bear(&KestrinImpl, 200, 20);
    b->flags |= systems::actors::afNeverDespawn;
    bearOf(b).vy = 1900;
    int fastest = 0;
    for (int i = 0; i < 200; ++i) {
        update(b);
        fastest = std::max(fastest, bearOf(b).vy);
    }
    EXPECT_EQ(fastest, 2048);
    EXPECT_EQ(b->body.y >> 8, kFloorY - 31) << "on the floor";
    // 600 is about 2.3 pixels a frame, 281 pixels in 120 frames, far more than the way to the
    // wall. For the rest he presses against it: his right edge stays at 320 and vx is not zeroed.
    bearOf(b).vx = 600;
    for (int i = 0; i < 120; ++i) update(b);
    EXPECT_EQ(bearOf(b).vx, 600);
    EXPECT_EQ((b->body.x >> 8) + b->body.w, 320);
}

TEST_F(Bears, TalkToTheSinglePlayerOnlyAndLeaveWhenOutOfReach) {
    for (bool two : {false, true}) {
        SCOPED_TRACE(two);
        // Without a fresh start the script begun by the first pass's talk would carry over into
        // the second.
        restartModules();
        entities.clear();
        open(40, two);
        frames(3);
        Actor* b = bear(&DravikImpl, 200, kFloorY - 16);
        b->flags |= systems::actors::afNeverDespawn;
        // Puts the first player's record over the bear too, so that in two-player mode its empty
        // interactor comes from the rule and not from distance.
        tp::rec(0).body = {px(195), px(kPlayerTop), 14, 27};
        putPlayer(195, kPlayerTop);
        update(b);
        EXPECT_EQ(systems::player::state.interactor.get(), b);
        if (two) {
            EXPECT_EQ(tp::rec(0).interactor.get(), nullptr);
        }
        b->impl->interact(b);
        // The test script: the hero's line, up to its first wait.
        EXPECT_TRUE(systems::cutscene::scriptInProgress());
        EXPECT_EQ(systems::overlay::dialogue::state.speaker, scripts::steps::kDeduver);
    }
    Actor* far = bear(&KestrinImpl, 3000, 100);
    update(far);
    EXPECT_EQ(far->impl, nullptr) << "made by a script, out of the spawner's reach: gone";
}

TEST_F(Bears, ABearCulledShowsNoArrowThoughItIsHeld) {
    open(40);
    frames(3);
    Actor* b = bear(&DravikImpl, 200, kFloorY - 16);
    systems::player::state.interactor = systems::actors::ActorRef(b);
    drawOnly();
    EXPECT_TRUE(arrowOnScreen().has_value());
    // The sprite begins 36 pixels left of the bear's point: 164 on the map less a camera of 229 is
    // -65.
    drune::systems::camera::cameraOffset.x = 200 - 36 + 65;  // the sprite's left edge at -65
    drawOnly();
    EXPECT_FALSE(arrowOnScreen().has_value());
    drune::systems::camera::cameraOffset.x -= 1;
    drawOnly();
    EXPECT_TRUE(arrowOnScreen().has_value()) << "at -64 it is drawn";
}

TEST_F(Bears, TheEndingPictureIsCopiedOnlyWhenItChanges) {
    open(40);
    Actor* e = bear(&OstrovanEndingImpl, 200, 100);
    EXPECT_EQ(e->layer, 90);
    EXPECT_EQ(e->flags, 0u);
    int copies = 0;
    uint8_t* mem = tiles::objTileMem(actors::prop::tileOf(npc(e).obj));
    for (int i = 0; i < 48; ++i) {
        std::memset(mem, 0xEE, 64 * 32);
        drawOnly();
        // Comparing the block with itself one byte on gives zero only when its bytes are all
        // equal; with the first byte still 0xEE, that means nothing was copied over the fill.
        copies += mem[0] != 0xEE || std::memcmp(mem, mem + 1, 64 * 32 - 1) != 0;
        update(e);
    }
    EXPECT_EQ(copies, 4) << "one cycle of four pictures";
}

// ---------------------------------------------------------------- the council

class Council : public NpcTest {};

TEST_F(Council, EachMemberTrailsItsOwnCentreAndAWrapCarriesIt) {
    open(40);
    Actor* m[3];
    for (int i = 0; i < 3; ++i) m[i] = systems::actors::createImpl(&CouncilNpcImpl, {px(100 + 60 * i), px(100)}, i << 2);
    Actor* flipped = systems::actors::createImpl(&CouncilNpcImpl, {px(400), px(100)}, 9);
    EXPECT_EQ(councilMemberOf(flipped).member, 2);
    EXPECT_TRUE(councilMemberOf(flipped).figure.head.attr1 & 0x1000);
    EXPECT_TRUE(councilMemberOf(flipped).figure.body.attr1 & 0x1000);
    // He is member 2 like m[2], and prevCenters has one slot per member, so he must be gone before
    // the updates.
    systems::actors::destroyActor(flipped);
    for (int i = 0; i < 3; ++i) councilMemberOf(m[i]).vel = {256 * (i + 1), 0};
    for (int i = 0; i < 3; ++i) {
        const auto before = m[i]->body;
        update(m[i]);
        // The stored centre is the one before the move: 22 is half the body's width of 44, and
        // this frame's step shows only in body.x.
        EXPECT_EQ(councilNpcState.prevCenters[i].x, before.x + 22 * 256) << i;
        EXPECT_EQ(m[i]->body.x, before.x + 256 * (i + 1));
    }
    const auto trail = councilNpcState.prevCenters[1];
    // wrap takes whole pixels while the trail is kept in 1/256 pixel, hence 512 * 256. A trail
    // left unshifted would lie 512 pixels away from its member.
    m[1]->impl->wrap(m[1], -512, 0);
    EXPECT_EQ(councilNpcState.prevCenters[1].x, trail.x - 512 * 256);
    EXPECT_EQ(councilNpcState.prevCenters[1].y, trail.y);
}

// The body reaches from 34 pixels above the point to 2 below it and is centred on it sideways.
TEST_F(Council, ShotsGlanceOff) {
    open(40);
    Actor* m = systems::actors::createImpl(&CouncilNpcImpl, {px(200), px(100)}, 0);
    const systems::actors::HitInfo shot{};
    EXPECT_EQ(m->impl->hit(m, &shot), 4u);
    EXPECT_EQ(m->flags, 0x3014u);
    EXPECT_EQ(m->body.w, 44);
    EXPECT_EQ(m->body.h, 36);
    EXPECT_EQ(m->body.x, px(200 - 22));
    EXPECT_EQ(m->body.y, px(100 - 34));
}

}  // namespace
}  // namespace npctest
