/*
 * Checks the capture effect by calling its update, draw, suspend and resume functions directly on
 * one actor, so a test counts exact updates instead of running whole frames. An effect is made
 * through createCaptureEffect or createWideCaptureEffect, fetched back from the actor list and
 * read through its data. The freeze timer, pause count, camera shake and sprite counters are
 * shared globals, so tests set them before the call they measure. The user count of the white
 * palette shows whether an effect has taken and given back its share.
 */
#include "actors/captureeffect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "actors/example/lantern.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "rides_fixture.h"
#include "systems/debris.h"

namespace captureeffecttest {
namespace {

using namespace ridetest;
namespace fx = actors::captureeffect;
namespace camera = drune::systems::camera;
using fx::CaptureEffect;

constexpr uint16_t kFlowerGraphic = 96;  // 32 x 32
constexpr uint16_t kTallGraphic = 311;   // 32 x 64

class CaptureEffects : public RideTest {
protected:
    // The freeze timer and pause count outlive a test, so both are zeroed; a leftover freeze would
    // change what creating an effect adds. The debris system must be open before sparkles can be
    // counted.
    void SetUp() override {
        RideTest::SetUp();
        open(40);
        openDebrisSys();
        camera::freezeTimer = 0;
        drune::systems::nextPauseVal = 0;
    }
    // Gives null when there is no such effect, which the full pool test relies on.
    static Actor* effect(int i = 0) { return nthOf(&fx::CaptureEffectImpl, i); }
    static CaptureEffect& of(Actor* a) { return systems::actors::dataOf<CaptureEffect>(a); }
    // Live pieces are told by life above 0, since the array also holds free slots.
    static int sparkles() {
        int n = 0;
        for (const auto& d : systems::debris::debris) n += d.life > 0 && d.graphic == 43;
        return n;
    }
    static int whiteUsers() { return korri::graphics::palUsers(korri::graphics::palUsages[1]); }
};

// Six updates in place, then each update rises faster (0.5, 1, 1.5 px ...)
// and shrinks by 21/256; gone after the 19th.
TEST_F(CaptureEffects, ItWaitsThenRisesAndShrinksUpdateByUpdate) {
    const Vec2f centre = {px(160), px(100)};
    fx::createCaptureEffect(kFlowerGraphic, centre, 5, false);
    Actor* a = effect();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->body, (drune::types::Body{px(144), px(84), 32, 32}));
    EXPECT_EQ(a->flags, systems::actors::afNotObstacle);
    // What the effect should hold after one update. The body is kept in 1/256 pixel, so the
    // half-pixel steps compare exactly.
    struct Step {
        int64_t delay;
        uint32_t scale;
        int32_t y;  // body top, 24.8
    };
    std::vector<Step> expected;
    int32_t y = px(84), vy = 0;
    // The first update already leaves 5 in delay, and the update that leaves 0 still doesn't move:
    // six entries in all.
    for (int64_t d = 5; d >= 0; --d) expected.push_back({d, 256, y});
    // Speed changes before position, so the first moving update already rises 128/256 = 0.5 px.
    // After 12 the scale is 256 - 252 = 4 and the body has risen 39 px; one more step of 21 would
    // take the scale below zero.
    for (int k = 1; k <= 12; ++k) {
        vy -= 128;
        y += vy;
        expected.push_back({0, static_cast<uint32_t>(256 - 21 * k), y});
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        fx::CaptureEffectImpl.update(a);
        EXPECT_EQ(of(a).delay, expected[i].delay);
        EXPECT_EQ(of(a).scale, expected[i].scale);
        EXPECT_EQ(a->body.y, expected[i].y);
    }
    fx::CaptureEffectImpl.update(a);
    EXPECT_EQ(a->impl, nullptr) << "the 19th update takes it away";
    EXPECT_EQ(whiteUsers(), 0);
}

TEST_F(CaptureEffects, ItFreezesPlayAndShakesTheCamera) {
    struct Case {
        int64_t freezeBefore;
        int64_t freezeAfter;
        int pausesAdded;
    };
    // The freeze is raised to at least 6 and a longer one is kept: 3 becomes 6, 10 stays 10. A
    // pause is added only when no freeze was running, so pauses don't pile up.
    const Case cases[] = {{0, 6, 1}, {3, 6, 0}, {10, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freezeBefore);
        camera::freezeTimer = c.freezeBefore;
        // A running freeze is set up with the one pause it would already hold.
        drune::systems::nextPauseVal = c.freezeBefore > 0 ? 1 : 0;
        const int16_t pauses = drune::systems::nextPauseVal;
        camera::shakeAmount = camera::shakeDecay = 0;
        // Nonzero values, so that the zeros expected below prove a reset.
        camera::shakeRepeats = camera::shakeTimer = 9;
        camera::shakeTarget = 9;
        fx::createCaptureEffect(kFlowerGraphic, {px(160), px(100)}, 0, false);
        EXPECT_EQ(camera::freezeTimer, c.freezeAfter);
        EXPECT_EQ(drune::systems::nextPauseVal, pauses + c.pausesAdded);
        EXPECT_EQ(camera::shakeAmount, 768);
        EXPECT_EQ(camera::shakeDecay, 128);
        EXPECT_EQ(camera::shakeRepeats, 0);
        EXPECT_EQ(camera::shakeTimer, 0);
        EXPECT_EQ(camera::shakeTarget, 0);
    }
}

// A sparkle flies off on every even world frame, from the first update on,
// in a band round the centre, rising a pixel a frame.
TEST_F(CaptureEffects, SparklesFlyOffOnEvenFrames) {
    fx::createCaptureEffect(kFlowerGraphic, {px(160), px(100)}, 0, false);
    Actor* a = effect();
    for (int i = 0; i < 4; ++i) {
        // The world timer is set by hand because no whole frame runs to advance it.
        systems::world::state.globalTimer = i;
        const int before = sparkles();
        fx::CaptureEffectImpl.update(a);
        EXPECT_EQ(sparkles() - before, i % 2 == 0 ? 1 : 0) << i;
    }
    for (const auto& d : systems::debris::debris) {
        if (d.life == 0 || d.graphic != 43) continue;
        EXPECT_EQ(d.vel.y, -256);
        const int32_t x = d.pos.x >> 8, y = d.pos.y >> 8;
        // The band runs from x = 146 to 174 in steps of 4, and from 12 px above the centre down to
        // it.
        EXPECT_GE(x, 160 - 14);
        EXPECT_LE(x, 160 - 14 + 28);
        EXPECT_EQ((x - (160 - 14)) % 4, 0);
        EXPECT_GE(y, 100 - 12);
        EXPECT_LE(y, 100);
    }
}

// The silhouette is the creature's frame in white, affine, at scale/256 of
// its size (mirrored for a flipped creature); each effect its own matrix.
TEST_F(CaptureEffects, ItDrawsAWhiteScaledSilhouette) {
    // Positions are given relative to the camera, so the expected screen coordinates hold wherever
    // it stands.
    const auto cam = camera::cameraOffset;
    fx::createCaptureEffect(kFlowerGraphic, {px(cam.x + 100), px(cam.y + 80)}, 3, false);
    fx::createCaptureEffect(kTallGraphic, {px(cam.x + 200), px(cam.y + 80)}, 7, true);
    Actor* plain = effect(0);
    Actor* tall = effect(1);
    EXPECT_EQ(tall->body.w, 32);
    EXPECT_EQ(tall->body.h, 64);
    EXPECT_EQ(whiteUsers(), 2);
    const int bank = korri::graphics::palBank(korri::graphics::palUsages[1]);
    EXPECT_EQ(actors::prop::bankOf(of(plain).words), bank);
    // Six updates wait and four shrink, leaving scale 172. The tall effect isn't updated and stays
    // at 256.
    for (int i = 0; i < 10; ++i) fx::CaptureEffectImpl.update(plain);  // scale 256 - 4 x 21
    // Sprites are taken from the top down: the plain effect gets entry 255 and the tall one 254.
    // Matrices count up from 0.
    drune::objs::objNum = 256;
    drune::objs::objAffCount = 0;
    fx::CaptureEffectImpl.draw(plain);
    fx::CaptureEffectImpl.draw(tall);
    ASSERT_EQ(drune::objs::objNum, 254);
    EXPECT_EQ(drune::objs::objAffCount, 2);
    const OBJ_ATTR* oam = korri::kit::oamMem();
    const OBJ_AFFINE* aff = korri::kit::affineMem();
    const OBJ_ATTR& p = oam[255];
    EXPECT_EQ(p.attr0 & 0x3FF, 0x100u) << "affine, not double size";
    EXPECT_EQ((plain->body.y >> 8) - cam.y, 80 - 16 - 5) << "risen 0.5 + 1 + 1.5 + 2 px";
    EXPECT_EQ(static_cast<int16_t>(p.attr0 >> 16), 80 - 16 - 5);
    // The left edge stays put while the picture shrinks, because the matrix scales about the
    // middle of the sprite's box.
    EXPECT_EQ(static_cast<int16_t>(p.attr1 >> 16), 100 - 16);
    EXPECT_EQ(p.attr1 >> 8 & 63, 0u);
    EXPECT_EQ(p.attr1 & 0xC000, 0x8000u);
    // The matrix maps screen to picture, so it holds the inverse scale in 1/256: 65536 / 172 =
    // 381, about 1.49 picture pixels for one on screen.
    EXPECT_EQ(aff[0].pa, 65536 / (256 - 4 * 21));
    EXPECT_EQ(aff[0].pd, 65536 / (256 - 4 * 21));
    EXPECT_EQ(aff[0].pb, 0);
    const OBJ_ATTR& t = oam[254];
    EXPECT_EQ(t.attr0 & 0xC000, 0x8000u) << "tall";
    EXPECT_EQ(t.attr1 >> 8 & 63, 1u);
    EXPECT_EQ(aff[1].pa, -256) << "mirrored";
    EXPECT_EQ(aff[1].pd, 256);

    // With the matrix count at its limit, draw must return before it takes a sprite entry.
    drune::objs::objAffCount = drune::objs::kFreeAffines;
    drune::objs::objNum = 256;
    fx::CaptureEffectImpl.draw(plain);
    EXPECT_EQ(drune::objs::objNum, 256) << "no matrix left: not drawn";
}

// The wide form: two sprites of graphics 863 and 864 that close in on the
// middle of the picture as it shrinks; a flip swaps their sides.
TEST_F(CaptureEffects, TheWideFormDrawsTwoSpritesThatCloseIn) {
    const auto cam = camera::cameraOffset;
    for (const bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        fx::createWideCaptureEffect({px(cam.x + 160), px(cam.y + 90)}, 2, flip);
        Actor* a = effect();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->body, (drune::types::Body{px(cam.x + 112), px(cam.y + 58), 96, 64}));
        EXPECT_GE(of(a).secondTile, 0);
        // A 32 x 64 picture fills 32 tiles and a 64 x 64 one 64, and each must start on a multiple
        // of its own size.
        EXPECT_EQ(of(a).secondTile % 32, 0);
        EXPECT_EQ(actors::prop::tileOf(of(a).words) % 64, 0);
        for (int i = 0; i < 10; ++i) fx::CaptureEffectImpl.update(a);  // scale 172: s = 84
        const int32_t xs = (a->body.x >> 8) - cam.x;
        drune::objs::objNum = 256;
        drune::objs::objAffCount = 0;
        fx::CaptureEffectImpl.draw(a);
        ASSERT_EQ(drune::objs::objNum, 254);
        // The 32 x 64 sprite takes its entry before the 64 x 64 one, so the second part is at 255.
        const OBJ_ATTR& first = korri::kit::oamMem()[254];
        const OBJ_ATTR& second = korri::kit::oamMem()[255];
        EXPECT_EQ(first.attr0 & 0xC3FF, 0x100u) << "64 x 64";
        EXPECT_EQ(first.attr1 & 0xC000, 0xC000u);
        EXPECT_EQ(second.attr0 & 0xC3FF, 0x8100u) << "32 x 64";
        EXPECT_EQ(second.attr1 & 0xC000, 0xC000u);
        EXPECT_EQ(second.attr2 & 0x7FF, static_cast<uint32_t>(of(a).secondTile));
        const int32_t s = 84;
        // The 64 px part's centre lies 16 px from the middle of the 96 px picture and the 32 px
        // part's lies 32 px away, so they move in by 16 x 84 / 256 = 5 and 32 x 84 / 256 = 10. The
        // narrow part also sits 1 px further in. Unflipped that gives xs + 5 and xs + 53, flipped
        // xs + 27 and xs + 11.
        const int32_t x1 = flip ? xs + 32 - ((16 * s) >> 8) : xs + ((16 * s) >> 8);
        const int32_t x2 = flip ? xs + 1 + ((32 * s) >> 8) : xs + 64 - 1 - ((32 * s) >> 8);
        EXPECT_EQ(static_cast<int16_t>(first.attr1 >> 16), x1);
        EXPECT_EQ(static_cast<int16_t>(second.attr1 >> 16), x2);
        // Removed here so that effect() finds the new actor on the next pass and the palette count
        // can return to zero.
        systems::actors::destroyActor(a);
    }
    EXPECT_EQ(whiteUsers(), 0);
}

TEST_F(CaptureEffects, SuspendGivesBackAndResumeCopiesTheFrameAgain) {
    fx::createCaptureEffect(kTallGraphic, {px(160), px(100)}, 9, true);
    Actor* a = effect();
    fx::CaptureEffectImpl.suspend(a);
    EXPECT_EQ(whiteUsers(), 0);
    fx::CaptureEffectImpl.resume(a);
    EXPECT_EQ(whiteUsers(), 1);
    const auto& g = korri::graphics::staticGfxData[kTallGraphic];
    EXPECT_EQ(actors::prop::tileOf(of(a).words) % 32, 0);
    // The tile is read again after resume, since the copy may land elsewhere. The frame is stored
    // unmirrored although the effect is flipped, as the matrix does the mirroring; frameSize
    // counts 4-byte words.
    EXPECT_EQ(std::memcmp(korri::kit::obj_tile_manager::objTileMem(actors::prop::tileOf(of(a).words)),
                          korri::graphics::frameWords(g, 9), g.frameSize * 4),
              0);
}

TEST_F(CaptureEffects, AFullPoolMeansNoEffectNoFreezeAndNoShake) {
    // Fills the pool until make returns null, so both creating calls below find no free actor.
    while (make(&actors::example::LanternImpl, 10, 10)) {
    }
    // SetUp doesn't clear the shake, so it is zeroed here for the check below.
    camera::shakeAmount = 0;
    fx::createCaptureEffect(kFlowerGraphic, {px(160), px(100)}, 0, false);
    fx::createWideCaptureEffect({px(160), px(100)}, 0, false);
    EXPECT_EQ(effect(), nullptr);
    EXPECT_EQ(camera::freezeTimer, 0);
    EXPECT_EQ(camera::shakeAmount, 0);
    EXPECT_EQ(whiteUsers(), 0);
}

}  // namespace
}  // namespace captureeffecttest
