// The xeno: its speeds and pounce, the lights it shies from and the actors
// that block it, the target it walks to, the script-made one that leaves
// with the camera, and the acid that takes it, where alone it can be caught.
#include "actors/creatures/xeno.h"

#include <gtest/gtest.h>

#include <vector>

#include "../rides_fixture.h"
#include "actors/captureeffect.h"
#include "actors/chargeshot.h"
#include "actors/xenolight.h"
#include "drune/audio/groups.h"
#include "drune/audio/music.h"
#include "drune/audio/songs.h"
#include "korri/graphics/gfxnames.h"
#include "savedata.h"
#include "systems/capture.h"
#include "systems/debris.h"
#include "systems/splatfx.h"

namespace xenotest {
namespace {

using namespace ridetest;
namespace xeno = actors::xeno;
namespace light = actors::xenolight;
namespace sa = systems::actors;
namespace gfx = korri::graphics;
using systems::actors::HitInfo;

constexpr int64_t kEntityY = kFloorY - 32;  // the entity point of a xeno standing on the floor
constexpr int kSfxSink = 113;

class Xenos : public RideTest {
protected:
    void openLevel(int64_t playerX) {
        open(playerX);
        openCaptureSys();
        openSplatFxSys();
        openDebrisSys();
        effects();
    }
    // A xeno made as a script makes it, on the floor at pixel column x.
    static Actor* xenoAt(int64_t x, uint8_t pattern, bool left = false) {
        Actor* a = make(&xeno::XenoImpl, x, kEntityY, xeno::param(pattern, left));
        a->flags |= sa::afNeverDespawn;
        return a;
    }
    static xeno::View v(Actor* a) { return xeno::viewOf(a); }
    static int64_t centre(const Actor* a) { return (int64_t{a->body.x} + a->body.w * 128) >> 8; }
    // Frames until the xeno's pattern is p, at most n; the frames run.
    static int untilPattern(Actor* a, uint8_t p, int n) {
        for (int i = 0; i < n; ++i) {
            if (a->impl && v(a).pattern == p) return i;
            frame();
        }
        return n;
    }
    static void armCaptureShot() {
        openChargeshotSys();
        savedata::setBit(savedata::sav.pickupHave, 9);
        savedata::sav.upgradeBits = 0x3;
        savedata::sav.chargeShotMode = actors::chargeshot::cmWarpBolt;
    }
};

// Its body, flags and layer as made; the running speed by the difficulty;
// a pounce at a player on a ledge always leaves at 896.
TEST_F(Xenos, RunsAtTheDifficultysSpeedAndPouncesAtAPlayerAbove) {
    struct Case {
        uint8_t difficulty;
        int32_t speed;
    };
    for (const Case c : {Case{0, 576}, Case{1, 640}, Case{2, 640}}) {
        SCOPED_TRACE(int(c.difficulty));
        nextCase();
        savedata::opts.difficulty = c.difficulty;
        openLevel(40);
        Actor* a = xenoAt(200, xeno::xpPatrol);
        EXPECT_EQ(a->body, (drune::types::Body{px(200 - 17), px(kEntityY - 8), 34, 40}));
        EXPECT_EQ(a->flags & 0xFFFF, 0x1814u);
        EXPECT_EQ(a->layer, 99);
        frames(20);
        EXPECT_EQ(v(a).vel.x, c.speed);
    }

    // The player on a ledge 32 px above the floor, ahead and within reach.
    nextCase();
    map.fill(20, 10, 31, 11, 1);
    openLevel(40);
    placePlayer(340);
    player::state.body.y = px(kFloorY - 32 - player::kBodyHeight);
    frames(3);
    Actor* a = xenoAt(200, xeno::xpChase);
    std::vector<int32_t> vx;
    int pounceAt = -1;
    for (int i = 0; i < 40 && pounceAt < 0; ++i) {
        frame();
        if (v(a).vel.y < -1000) pounceAt = i;
    }
    ASSERT_GE(pounceAt, 0) << "it pounced";
    EXPECT_EQ(v(a).vel.x, 896);
    EXPECT_EQ(v(a).anim, gfx::animXenoJump);
    EXPECT_FALSE(v(a).flags & xeno::xfOnFloor);
}

// A chasing xeno that meets a lit light ahead turns and flees; a light that
// comes after an obstructing actor in the list goes unseen in that frame.
TEST_F(Xenos, ALitLightTurnsAChaseIntoAFlightUnlessAnActorBlocksFirst) {
    openLevel(40);
    world::state.switchCurr = world::state.switchNext = 1u << 2;
    Actor* lamp = make(&light::XenoLightImpl, 330, kFloorY - 16, 2u << 11 | light::glowParam(256));
    ASSERT_TRUE(light::isLit(lamp));
    Actor* a = xenoAt(250, xeno::xpChase);
    placePlayer(470);
    frames(3);  // it lands (made over the floor, not yet on it), then chases
    EXPECT_TRUE(v(a).flags & xeno::xfOnFloor) << v(a).flags;
    EXPECT_EQ(v(a).lightDirection, 1);
    EXPECT_TRUE(v(a).flags & xeno::xfInLightNear);
    EXPECT_EQ(v(a).lightDirection, 1);
    EXPECT_EQ(v(a).pattern, xeno::xpFleeLight);
    EXPECT_TRUE(v(a).facingLeft);

    // The same with a second xeno overlapping ahead of it: obstructed, the
    // light (later in the list: layer 100 after the xenos' 99) unseen.
    nextCase();
    openLevel(40);
    world::state.switchCurr = world::state.switchNext = 1u << 2;
    make(&light::XenoLightImpl, 330, kFloorY - 16, 2u << 11 | light::glowParam(256));
    Actor* first = xenoAt(250, xeno::xpChase);
    Actor* ahead = xenoAt(270, xeno::xpStand);
    placePlayer(470);
    frames(3);
    EXPECT_TRUE(v(first).flags & xeno::xfObstructed);
    EXPECT_FALSE(v(first).flags & xeno::xfInLightNear);
    EXPECT_EQ(v(ahead).pattern, xeno::xpFleeLight) << "nothing was ahead of the other one when it saw the light";
}

// Two chasing xenos facing each other, overlapping, each turn away.
TEST_F(Xenos, TwoXenosFacingEachOtherBlockAndTurnAway) {
    openLevel(40);
    placePlayer(480);
    Actor* a = xenoAt(240, xeno::xpChase);
    Actor* b = xenoAt(260, xeno::xpChase, true);
    frames(3);  // landed, then blocked
    EXPECT_TRUE(v(a).flags & xeno::xfObstructed);
    EXPECT_TRUE(v(b).flags & xeno::xfObstructed);
    EXPECT_TRUE(v(a).facingLeft);
    EXPECT_FALSE(v(b).facingLeft);
    EXPECT_EQ(v(a).anim, gfx::animXenoTurn);
    EXPECT_EQ(v(a).turnTimer, 50);
}

// Pattern 0 walks to its target and stops within 10 px; a new target sends
// it on; with despawn-at-target it is gone in the frame it arrives.
TEST_F(Xenos, PatternZeroReachesItsTargetStopsDespawnsOrWalksOnToANewOne) {
    openLevel(40);
    Actor* a = xenoAt(120, xeno::xpGoToTarget);
    xeno::setTarget(a, {px(300), px(kFloorY)});
    int n = 0;
    while (!xeno::atTarget(a) && n < 200) {
        frame();
        ++n;
    }
    ASSERT_TRUE(xeno::atTarget(a));
    EXPECT_LE(std::abs(centre(a) - 300), 10 + 3);
    frames(30);
    EXPECT_EQ(v(a).vel.x, 0) << "it brakes and stands";
    xeno::setTarget(a, {px(100), px(kFloorY)});
    EXPECT_FALSE(xeno::atTarget(a));
    frames(3);
    EXPECT_TRUE(v(a).facingLeft) << "it turns toward the new target";
    frames(20);
    EXPECT_LT(v(a).vel.x, 0);

    nextCase();
    openLevel(40);
    Actor* b = xenoAt(120, xeno::xpGoToTarget);
    const sa::ActorRef ref(b);
    xeno::setTarget(b, {px(200), px(kFloorY)});
    xeno::setDespawnAtTarget(b, true);
    for (int i = 0; i < 200 && ref.get(); ++i) frame();
    EXPECT_EQ(ref.get(), nullptr);
}

// A script-made xeno without keep-alive leaves once its centre is beyond
// the spawner's far bounds widened by 24 px; with keep-alive it stays.
TEST_F(Xenos, AScriptMadeXenoOutsideTheWidenedBoundsIsRemovedUnlessKeptAlive) {
    openLevel(40);
    Actor* far = make(&xeno::XenoImpl, 2000, kEntityY, xeno::param(xeno::xpStand));
    Actor* kept = xenoAt(2000, xeno::xpStand);
    Actor* near = make(&xeno::XenoImpl, 120, kEntityY, xeno::param(xeno::xpStand));
    const sa::ActorRef f(far), k(kept), n(near);
    frame();
    EXPECT_EQ(f.get(), nullptr);
    EXPECT_NE(k.get(), nullptr);
    EXPECT_NE(n.get(), nullptr);
}

// Shots glance off; a charge shot coming down on a xeno standing over acid
// (64 px below its feet) passes through.
TEST_F(Xenos, ShotsGlanceOffButAFallingChargeShotOverAcidPasses) {
    // A ledge (top y 112) over a pool whose acid lies 64 px below that top.
    map.fill(10, 7, 15, 7, 1).fill(10, 11, 15, 11, 4);
    openLevel(40);
    Actor* a = make(&xeno::XenoImpl, 200, 112 - 32, xeno::param(xeno::xpStand));
    a->flags |= sa::afNeverDespawn;
    frames(2);
    ASSERT_EQ((a->body.y >> 8) + a->body.h, 112);
    Actor* shot = make(&actors::chargeshot::ChargeShotImpl, 200, 20);
    struct Case {
        const char* name;
        Actor* source;
        int32_t vy;
        uint32_t answer;
    };
    const Case cases[] = {{"a bullet", nullptr, 0, 4}, {"a charge shot flying level", shot, 0, 4},
                          {"a charge shot rising", shot, -512, 4}, {"a charge shot falling", shot, 512, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.source) sa::setOwnVelocityY(c.source, c.vy);
        const HitInfo h{.kind = sa::hkShot, .source = c.source, .damage = 6, .player = 0};
        EXPECT_EQ(a->impl->hit(a, &h), c.answer);
    }
}

// Into acid from a chase: the sinking pattern, its sound and jingle; only
// then may the warp bolt mark it, and caught it leaves the wide capture
// effect and records species 18. A chasing xeno is never marked.
TEST_F(Xenos, AcidStartsTheSinkingWhereAloneItCanBeCaptured) {
    map.fill(14, 12, 19, 15, 0).fill(14, 14, 19, 15, 4);
    openLevel(40);
    armCaptureShot();
    placePlayer(440);
    frames(3);
    ASSERT_TRUE(systems::capture::captureShotReady());
    Actor* a = xenoAt(120, xeno::xpChase);
    const sa::ActorRef ref(a);
    std::vector<uint8_t> seen;
    for (int i = 0; i < 200 && ref.get() && v(a).pattern != xeno::xpSinking; ++i) {
        EXPECT_EQ(systems::capture::curCapturable(), nullptr);
        frame();
    }
    ASSERT_TRUE(ref.get());
    ASSERT_EQ(v(a).pattern, xeno::xpSinking);
    EXPECT_EQ(v(a).anim, gfx::animXenoSinkingA);
    EXPECT_EQ(v(a).waitTimer, 300);
    EXPECT_TRUE(played(kSfxSink));
    EXPECT_TRUE(drune::audio::jingleSource &&
                drune::audio::currentJingleId ==
                    drune::audio::getData(drune::audio::bgmDrowningEnsis, drune::audio::musicStyleId).module);
    int marked = -1;
    for (int i = 0; i < 250 && ref.get() && marked < 0; ++i) {
        frame();
        if (systems::capture::curCapturable() == a) marked = i;
    }
    ASSERT_GE(marked, 0) << "made capturable while sinking";
    EXPECT_NE(v(a).surfaceLine, xeno::kNoSurface);
    EXPECT_EQ(a->impl->capture(a), 0u);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(savedata::sav.capturedSpecies & (1u << xeno::kSpecies));
    Actor* e = nthOf(&actors::captureeffect::CaptureEffectImpl, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(systems::actors::dataOf<actors::captureeffect::CaptureEffect>(e).graphic, gfx::gfxXeno);
}

// Left sinking, it goes under and is removed.
TEST_F(Xenos, ASinkingXenoIsRemovedWhenItHasGoneUnder) {
    map.fill(14, 12, 19, 15, 0).fill(14, 14, 19, 15, 4);
    openLevel(40);
    Actor* a = xenoAt(280, xeno::xpPatrol, true);
    const sa::ActorRef ref(a);
    ASSERT_LT(untilPattern(a, xeno::xpSinking, 200), 200);
    int n = 0;
    while (ref.get() && n < 400) {
        frame();
        ++n;
    }
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_LE(n, 301);
}

}  // namespace
}  // namespace xenotest
