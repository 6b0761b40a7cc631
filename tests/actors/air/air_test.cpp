#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "actors/air/updraught.h"
#include "actors/air/ventilationfan.h"
#include "actors/playerrudodir.h"
#include "drune/objs.h"
#include "korri/kit/oam.h"
#include "../rides_fixture.h"
#include "systems/player/links.h"

namespace airtest {
namespace {

using namespace ridetest;
namespace up = actors::updraught;
namespace fan = actors::ventilation_fan;
using fan::VentilationFanImpl;
using up::UpdraughtImpl;

constexpr uint16_t kUpdraughtKind = 43;
constexpr int kRange = 128;     // pixels
constexpr int kStrength = 512;  // 2 px a frame
constexpr uint32_t kStrengthUnits = kStrength / 64;
constexpr uint32_t kAccelUnits = 64;  // 256
constexpr int kFanX = 280, kFanY = 176;  // the fan's centre: standing on the floor

class Air : public RideTest {
protected:
    static up::ParticleSys* sys() { return up::state.updraughtParticleSys; }
    static int alive() {
        if (!sys()) return 0;
        return static_cast<int>(std::count_if(std::begin(sys()->particles), std::end(sys()->particles),
                                               [](const up::Particle& p) { return p.alive != 0; }));
    }
    // Puts the player's centre at x, feet on the floor, with its own speed.
    static void placeCentre(int64_t x, int32_t vx = 0) {
        standPlayer(x, kFloorY);
        player::state.vel.x = vx;
    }
    // One update of the fan alone (no player update between), the blown flag
    // cleared first as the player update clears it.
    static void blow(Actor* f, int times = 1) {
        for (int i = 0; i < times; ++i) {
            player::state.flags &= ~player::pfFanPushed;
            f->impl->update(f);
        }
    }
    static int32_t kb() { return player::state.knockbackVel.x; }
};

// An updraught is a rectangle centred on its point; every 4th frame a
// particle rises from its bottom edge at 2 to 4 px a frame, lives 20 to 60
// frames, and the ring of 20 gives a new particle the oldest one's slot.
TEST_F(Air, AnUpdraughtReleasesRisingParticlesIntoTheRing) {
    add(kUpdraughtKind, 160, 120, 64 | 16u << 16);
    open(60);
    Actor* u = actorOf(0);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(left(u), 128);
    EXPECT_EQ(top(u), 112);
    EXPECT_EQ(u->body.w, 64);
    EXPECT_EQ(u->body.h, 16);
    EXPECT_EQ(u->layer, 200);
    EXPECT_EQ(u->flags, systems::actors::afNotObstacle);
    ASSERT_NE(sys(), nullptr);
    EXPECT_EQ(sys()->references, 1);
    EXPECT_EQ(sys()->order, 130);

    int made = 0;
    for (int i = 0; i < 80; ++i) {
        const int64_t next = sys()->next;
        const bool due = world::state.globalTimer % 4 == 0;  // the world counts the frame after the actors run
        frame();
        if (!due) {
            EXPECT_EQ(sys()->next, next) << i;
            continue;
        }
        ++made;
        ASSERT_EQ(sys()->next, (next + 1) % up::kParticles) << i;
        const up::Particle& p = sys()->particles[next];
        EXPECT_EQ(p.direction, up::dirUp);
        EXPECT_EQ(p.vx, 0);
        EXPECT_TRUE(p.vy <= -512 && p.vy >= -1024) << p.vy;
        EXPECT_TRUE(p.life >= 19 && p.life <= 59) << p.life;  // the system ran once after it was made
        EXPECT_TRUE(p.x >= px(128) && p.x <= px(192)) << (p.x >> 8);
        EXPECT_EQ(p.y, px(128) + p.vy) << "from the bottom edge";
    }
    EXPECT_EQ(made, 20);
    EXPECT_GE(alive(), 10);
    EXPECT_LE(alive(), 15) << "one every 4 frames, each for at most 60";
}

// The system lives while an updraught or a fan holds it; its particles flicker:
// each slot is drawn in every other frame, half the ring in each frame; with
// the ring full a new particle takes slot next whatever its age.
TEST_F(Air, TheSharedRingIsHeldByItsUsersAndFlickers) {
    open(60);
    Actor* u = make(&UpdraughtImpl, 160, 120, 64 | 16u << 16);
    Actor* f = make(&VentilationFanImpl, kFanX, kFanY, fan::fanParam(true, kRange, 1, 1));
    ASSERT_NE(sys(), nullptr);
    EXPECT_EQ(sys()->references, 2);
    for (int i = 0; i < up::kParticles; ++i) up::createParticle({px(150 + i), px(100)}, up::dirDown);
    EXPECT_EQ(alive(), up::kParticles);
    EXPECT_EQ(sys()->next, 0);
    up::createParticle({px(10), px(20)}, up::dirLeft);
    EXPECT_EQ(sys()->next, 1);
    EXPECT_EQ(sys()->particles[0].x, px(10)) << "the oldest slot reused";
    EXPECT_LT(sys()->particles[0].vx, 0);

    // Count the particle sprites (the system's one tile) drawn in two frames.
    const uint32_t tile = sys()->attr2 & 0x7FF;
    auto drawn = [&] {
        drune::objs::objNum = drune::objs::kObjCount;
        sys()->procs->draw(sys());
        int n = 0;
        for (int64_t e = drune::objs::objNum; e < drune::objs::kObjCount; ++e)
            n += (korri::kit::oamMem()[e].attr2 & 0x7FF) == tile;
        return n;
    };
    drune::systems::camera::cameraOffset = {0, 0};
    for (up::Particle& p : sys()->particles) {
        p.x = px(160);
        p.y = px(90);
        p.alive = 1;
    }
    const int first = drawn();
    ++world::state.globalTimer;
    const int second = drawn();
    EXPECT_EQ(first, 10);
    EXPECT_EQ(second, 10);

    systems::actors::destroyActor(u);
    EXPECT_EQ(sys()->references, 1);
    systems::actors::destroyActor(f);
    EXPECT_EQ(sys(), nullptr) << "the last release closes it";
    up::createParticle({0, 0}, up::dirUp);  // nothing while shut
}

// The ramped push's target falls linearly from the full strength at the face
// to 0 at the end of the range, or stays at the strength with the constant
// bit; a still player's knockback is brought to it and no further.
TEST_F(Air, TheTargetSpeedFallsWithTheDistance) {
    struct Case {
        bool right, constant;
        int distance;  // px from 2 px inside the face to the player's centre
        int32_t target;
    };
    const Case cases[] = {
        {true, false, 0, 512},  {true, false, 64, 256},  {true, false, 96, 128},
        {false, false, 64, -256}, {true, true, 0, 512}, {true, true, 96, 512},
        {false, true, 96, -512},
    };
    open(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "right " << c.right << " constant " << c.constant << " at " << c.distance);
        Actor* f = make(&VentilationFanImpl, kFanX, kFanY, fan::fanParam(c.right, kRange, kStrengthUnits, kAccelUnits, c.constant));
        EXPECT_EQ(fan::facingLeft(f), !c.right);
        const int64_t face = c.right ? kFanX + 16 - 2 : kFanX - 16 + 2;
        placeCentre(c.right ? face + c.distance : face - c.distance);
        ASSERT_TRUE(fan::playerIsInRange(f, 0));
        blow(f, 40);
        EXPECT_EQ(kb(), c.target);
        EXPECT_EQ(fan::streamOf(f).blend[0], 256);
        systems::actors::destroyActor(f);
    }
}

// The blend ramps in by 25 a frame in the stream and out by 51 outside it;
// each push is a step of blend x acceleration / 256: one a frame for a player
// standing still, two for one running with the stream. A fan that has blown
// the player this frame leaves it to no other fan, and a player behind the
// face (overlapping the fan) is not pushed.
TEST_F(Air, BlendStepsAndTheBlownFlag) {
    open(60);
    Actor* f = make(&VentilationFanImpl, kFanX, kFanY, fan::fanParam(true, kRange, 64, kAccelUnits));  // target 16 px/frame
    placeCentre(kFanX + 40);
    blow(f);
    EXPECT_EQ(fan::streamOf(f).blend[0], 25);
    EXPECT_EQ(kb(), 25);
    EXPECT_TRUE(player::state.flags & player::pfFanPushed);
    blow(f);
    EXPECT_EQ(fan::streamOf(f).blend[0], 50);
    EXPECT_EQ(kb(), 75);

    // Running with the stream: two steps.
    player::state.vel.x = 256;
    blow(f);
    EXPECT_EQ(kb(), 75 + 2 * 75);
    blow(f, 10);
    EXPECT_EQ(fan::streamOf(f).blend[0], 256);

    // Already blown this frame: a second fan, its blend full, adds nothing.
    Actor* other = make(&VentilationFanImpl, kFanX, kFanY, fan::fanParam(true, kRange, 64, kAccelUnits));
    blow(other, 11);
    ASSERT_EQ(fan::streamOf(other).blend[0], 256);
    player::state.knockbackVel.x = 0;
    player::state.vel.x = 0;
    blow(f);
    EXPECT_EQ(kb(), 256);
    other->impl->update(other);
    EXPECT_EQ(kb(), 256);
    systems::actors::destroyActor(other);

    // Out of the stream the blend falls by 51 a frame.
    placeCentre(kFanX + kRange + 60);
    EXPECT_FALSE(fan::playerIsInRange(f, 0));
    blow(f);
    EXPECT_EQ(fan::streamOf(f).blend[0], 205);
    blow(f, 4);
    EXPECT_EQ(fan::streamOf(f).blend[0], 1);
    blow(f);
    EXPECT_EQ(fan::streamOf(f).blend[0], 0);

    // Behind the face, inside the fan's own body: in range but not pushed.
    placeCentre(kFanX + 10);
    player::state.flags = 0;
    blow(f, 5);
    EXPECT_EQ(kb(), 0);
    EXPECT_FALSE(player::state.flags & player::pfFanPushed);
}

// The simple rule: no push against the face, the full strength at the
// range, nothing again at twice the range; the knockback is held within
// 9 px a frame and the blend is never used.
TEST_F(Air, TheSimpleRulePeaksAtTheRange) {
    struct Case {
        bool right;
        int distance;  // from the face to the player's centre
        int32_t push;
    };
    const Case cases[] = {{true, 0, 0}, {true, 64, 256}, {true, kRange, 512}, {true, 192, 256}, {false, kRange, -512},
                          {false, 2 * kRange - 1, -4}};
    open(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "right " << c.right << " at " << c.distance);
        Actor* f = make(&VentilationFanImpl, kFanX, kFanY,
                        fan::fanParam(c.right, kRange, kStrengthUnits, kAccelUnits, false, true));
        placeCentre(c.right ? kFanX + 16 + c.distance : kFanX - 16 - c.distance);
        ASSERT_TRUE(fan::playerIsInRange(f, 0));
        blow(f);
        EXPECT_EQ(kb(), c.push);
        EXPECT_EQ(fan::streamOf(f).blend[0], 0);
        player::state.knockbackVel.x = 2300;
        blow(f);
        EXPECT_EQ(kb(), c.push >= 0 ? std::min(2300 + c.push, 2304) : 2300 + c.push);
        systems::actors::destroyActor(f);
    }
}

// The second form is pushed within the target's size either way, and a
// knockback still against the stream after the push lets the form's own
// decay act on it.
TEST_F(Air, TheSecondFormIsPushedGently) {
    open(60);
    player::links::rudodirise();
    Actor* form = actors::playerrudodir::current();
    ASSERT_NE(form, nullptr);
    Actor* f = make(&VentilationFanImpl, kFanX, kFanY, fan::fanParam(true, kRange, kStrengthUnits, 127, true));
    placeCentre(kFanX + 40);
    blow(f, 12);
    EXPECT_EQ(kb(), kStrength) << "held at the target";
    player::state.knockbackVel.x = -2000;
    actors::playerrudodir::setBlowReduceKnockback(form, false);
    blow(f);
    EXPECT_EQ(kb(), -2000) << "outside the bounds and the step does not bring it in";
    EXPECT_TRUE(actors::playerrudodir::blowReduceKnockback(form));
    player::state.knockbackVel.x = -300;
    blow(f);
    EXPECT_EQ(kb(), -300 + 508);
}

// A fan of range 0 pushes nothing (and divides by nothing), but still blows
// its particles; the fan spins through frames 0, 1, 2, one frame each.
TEST_F(Air, ARangeZeroFanOnlyBlowsParticles) {
    open(60);
    Actor* f = make(&VentilationFanImpl, kFanX, kFanY, fan::fanParam(false, 0, kStrengthUnits, kAccelUnits));
    placeCentre(kFanX - 20);
    const int before = alive();
    frames(8);
    EXPECT_EQ(kb(), 0);
    EXPECT_EQ(fan::streamOf(f).falloff, 0);
    EXPECT_EQ(alive(), before + 2);
    for (const up::Particle& p : sys()->particles) {
        if (!p.alive) continue;
        EXPECT_EQ(p.direction, up::dirLeft);
        EXPECT_LT(p.vx, 0);
    }
}

}  // namespace
}  // namespace airtest
