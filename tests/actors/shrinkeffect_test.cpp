/*
 * Checks the effect that turns a big creature into its small form, by stepping the effect's update
 * and draw by hand instead of running whole frames. A spawner record holds the effect first and
 * then the small form that takes its place, so the tests follow who sits in that record from
 * creation to handover. The small form here is a stub that reports through one shared global what
 * it was given and when it ran. Drawing is checked against the raw sprite and matrix memory, and
 * the last test fills the actor pool to see both ways the effect can fall short.
 */
#include "actors/shrinkeffect.h"

#include <gtest/gtest.h>

#include <vector>

#include "actors/example/lantern.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "rides_fixture.h"

namespace shrinkeffecttest {
namespace {

using namespace ridetest;
namespace fx = actors::shrinkeffect;
namespace camera = drune::systems::camera;
namespace sp = systems::spawners;
using fx::ShrinkEffect;

// The small form: what it was made with and when it ran.
struct Seen {
    uint32_t param = 0;
    int creates = 0;
    int updates = 0;
    bool linkedAtFirstUpdate = false;
    bool recordHeldItAtCreate = false;
    drune::types::Vec2f at = {};
};
// Global because the stub's callbacks are lambdas without captures; SetUp clears it, so no count
// carries over from an earlier test.
Seen seen;
sp::Spawner* watched = nullptr;

// Walks the live actor list, since an actor can exist and be running before it is linked there.
bool linked(const Actor* a) {
    for (Actor* x = systems::actors::firstActor(); x; x = systems::actors::nextActor(x))
        if (x == a) return true;
    return false;
}

constexpr ActorImpl SmallImpl = {
    .getName = [] { return "Small"; },
    .create =
        [](Actor* a, uint32_t param) {
            ++seen.creates;
            seen.param = param;
            seen.at = {a->body.x, a->body.y};
            // Stays false unless a test sets watched before the handover. It is read inside
            // create, so it proves the record already points at the new actor by then.
            seen.recordHeldItAtCreate = watched && watched->actor == a;
        },
    .destroy = [](Actor*) {},
    .update =
        [](Actor* a) {
            if (++seen.updates == 1) seen.linkedAtFirstUpdate = linked(a);
        },
    .draw = [](Actor*) {},
};

constexpr fx::Shrinking kShrink = {.bigGraphic = 96, .smallGraphic = 93, .smallFrame = 2, .smallKind = &SmallImpl};

class ShrinkEffects : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        seen = {};
        watched = nullptr;
        open(40);
        // Cleared after the level opens, so a value found later comes from the effect.
        camera::freezeTimer = 0;
        drune::systems::nextPauseVal = 0;
    }
    // A record whose actor (a lantern standing in for the creature) has just gone.
    sp::Spawner* emptyRecord() {
        levels::SpawnInfo& info = add(0, 120, 100);
        sp::Spawner* s = sp::createSpawner(&info, &actors::example::LanternImpl);
        s->disabledCount = 1;  // the spawner itself makes nothing here
        return s;
    }
    static Actor* effect() { return nthOf(&fx::ShrinkEffectImpl, 0); }
    static ShrinkEffect& of(Actor* a) { return systems::actors::dataOf<ShrinkEffect>(a); }
    static int whiteUsers() { return korri::graphics::palUsers(korri::graphics::palUsages[1]); }
};

// Four updates of waiting, sixteen of the big silhouette shrinking by
// 16/256; on the twentieth the small form takes the record and runs once.
TEST_F(ShrinkEffects, TheSmallFormComesOutAfterTwentyUpdatesInTheSameRecord) {
    sp::Spawner* s = emptyRecord();
    watched = s;
    const Vec2f centre = {px(160), px(100)};
    fx::createShrinkEffect(kShrink, centre, 4, 1, s);
    Actor* a = effect();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(s->actor, a);
    EXPECT_EQ(a->backRef, &s->actor);
    // The centre less half of 32: 160 - 16 = 144 and 100 - 16 = 84.
    EXPECT_EQ(a->body, (drune::types::Body{px(144), px(84), 32, 32}));
    EXPECT_EQ(camera::freezeTimer, 6);
    EXPECT_EQ(camera::shakeAmount, 768);
    EXPECT_EQ(whiteUsers(), 2);
    EXPECT_TRUE(of(a).big.attr1 & actors::prop::kHFlip);
    EXPECT_TRUE(of(a).small.attr1 & actors::prop::kHFlip);
    EXPECT_EQ(of(a).small.attr1 & 0xC000, 0x4000u) << "16 x 16";
    std::vector<std::pair<int64_t, uint32_t>> trace;
    // Stops at 19 because the next update ends the effect, after which its delay and scale can no
    // longer be read.
    for (int i = 0; i < 19; ++i) {
        fx::ShrinkEffectImpl.update(a);
        trace.emplace_back(of(a).delay, of(a).bigScale);
    }
    for (int i = 0; i < 19; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(trace[i].first, i < 4 ? 3 - i : 0);
        // The delay reads 3, 2, 1, 0 while the scale stays 256. Then i = 4 gives 240 and i = 18
        // gives 16, so the twentieth update has nothing left to shrink.
        EXPECT_EQ(trace[i].second, i < 4 ? 256u : static_cast<uint32_t>(256 - 16 * (i - 3)));
    }
    EXPECT_EQ(seen.creates, 0);
    fx::ShrinkEffectImpl.update(a);
    EXPECT_EQ(a->impl, nullptr);
    ASSERT_EQ(seen.creates, 1);
    EXPECT_EQ(seen.param, 1u);
    EXPECT_EQ(seen.at, centre);
    EXPECT_TRUE(seen.recordHeldItAtCreate);
    EXPECT_EQ(seen.updates, 1);
    EXPECT_FALSE(seen.linkedAtFirstUpdate) << "its update runs before it joins the list";
    ASSERT_NE(s->actor, nullptr);
    EXPECT_EQ(s->actor->impl, &SmallImpl);
    EXPECT_EQ(s->actor->backRef, &s->actor);
    EXPECT_TRUE(linked(s->actor));
    // Both silhouettes gave back their use of the white palette, two at creation.
    EXPECT_EQ(whiteUsers(), 0);
}

// The big silhouette shrinks by an affine matrix; the small one stays its
// size, centred on the body, in front (the lower entry).
TEST_F(ShrinkEffects, BothSilhouettesAreDrawnTheSmallInFront) {
    const auto cam = camera::cameraOffset;
    fx::createShrinkEffect(kShrink, {px(cam.x + 100), px(cam.y + 80)}, 0, 0, nullptr);
    Actor* a = effect();
    // Four updates pass in waiting and two shrink: 256 - 2 * 16 = 224.
    for (int i = 0; i < 6; ++i) fx::ShrinkEffectImpl.update(a);  // scale 224
    drune::objs::objNum = 256;
    drune::objs::objAffCount = 0;
    fx::ShrinkEffectImpl.draw(a);
    ASSERT_EQ(drune::objs::objNum, 254);
    // Entries are taken from 256 downwards, so the first one drawn, the big one, gets 255 and the
    // small one 254.
    const OBJ_ATTR& big = korri::kit::oamMem()[255];
    const OBJ_ATTR& small = korri::kit::oamMem()[254];
    EXPECT_EQ(big.attr0 & 0x300, 0x100u);
    EXPECT_EQ(static_cast<int16_t>(big.attr1 >> 16), 84);
    // The matrix maps screen to picture, so it holds the inverse scale: 65536 / 224 is 292, above
    // the 256 that means full size.
    EXPECT_EQ(korri::kit::affineMem()[0].pa, 65536 / 224);
    EXPECT_EQ(small.attr0 & 0x300, 0u) << "drawn as it is";
    // The 16 x 16 sprite is centred on (100, 80), so its corner is at (92, 72).
    EXPECT_EQ(static_cast<int16_t>(small.attr0 >> 16), 72);
    EXPECT_EQ(static_cast<int16_t>(small.attr1 >> 16), 92);

    drune::objs::objNum = 256;
    drune::objs::objAffCount = drune::objs::kFreeAffines;
    fx::ShrinkEffectImpl.draw(a);
    EXPECT_EQ(drune::objs::objNum, 255) << "no matrix: only the small one";
    drune::objs::objNum = 0;
    drune::objs::objAffCount = 0;
    fx::ShrinkEffectImpl.draw(a);
    // With no sprite entry free, no matrix may be used up either.
    EXPECT_EQ(drune::objs::objAffCount, 0) << "no entry: nothing at all";
}

TEST_F(ShrinkEffects, AFullPoolLeavesNoEffectOrAnEmptyRecord) {
    // No slot for the effect: the creature is simply gone.
    std::vector<Actor*> fillers;
    while (Actor* f = make(&actors::example::LanternImpl, 10, 10)) fillers.push_back(f);
    sp::Spawner* s = emptyRecord();
    fx::createShrinkEffect(kShrink, {px(160), px(100)}, 0, 0, s);
    EXPECT_EQ(effect(), nullptr);
    EXPECT_EQ(s->actor, nullptr);
    EXPECT_EQ(camera::freezeTimer, 0);
    EXPECT_EQ(whiteUsers(), 0);

    // No slot for the small form when it is due: the record holds nothing.
    systems::actors::destroyActor(fillers.back());
    frame();  // the slot comes back at the end of the pass
    fx::createShrinkEffect(kShrink, {px(160), px(100)}, 0, 0, s);
    Actor* a = effect();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(s->actor, a);
    for (int i = 0; i < 19; ++i) fx::ShrinkEffectImpl.update(a);
    // The effect sits in the only slot that was freed. No frame runs after its last update, so
    // that slot is not back in time for the small form.
    ASSERT_EQ(systems::actors::freeSlots(), 0);
    fx::ShrinkEffectImpl.update(a);
    EXPECT_EQ(a->impl, nullptr);
    EXPECT_EQ(seen.creates, 0);
    EXPECT_EQ(s->actor, nullptr);
}

}  // namespace
}  // namespace shrinkeffecttest
