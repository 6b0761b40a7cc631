#include "actors/mech/fallingplatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../rides_fixture.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"

namespace ridetest {
namespace {

namespace fp = actors::fallingplatform;
using systems::actors::HitInfo;

constexpr uint16_t kFallingKind = 85;
constexpr int kSfxLanded = 82;
constexpr uint8_t kLiquid = 4;  // solid with a liquid surface

constexpr uint32_t param(uint32_t size, uint32_t look = 0, uint32_t left = 0, uint32_t right = 0) {
    return size << 2 | look << 6 | left << 11 | right << 16;
}

// A kind of the test's own that falling platforms hit: it stands still and
// counts the hits it takes; it answers with `answer`.
struct Victim {
    static inline int hits = 0;
    static inline uint8_t kind = 0xFF, damage = 0;
    static inline uint32_t answer = 1;
};
const char* victimName() { return "TestVictim"; }
void victimCreate(Actor* a, uint32_t) {
    a->body.w = 16;
    a->body.h = 16;
    a->flags = systems::actors::afHitByFallingPlatforms;
}
void victimNothing(Actor*) {}
uint32_t victimHit(Actor*, const HitInfo* info) {
    ++Victim::hits;
    Victim::kind = info->kind;
    Victim::damage = info->damage;
    return Victim::answer;
}
constexpr ActorImpl VictimImpl = {.getName = victimName,
                                  .create = victimCreate,
                                  .destroy = victimNothing,
                                  .update = victimNothing,
                                  .draw = victimNothing,
                                  .hit = victimHit};

// A carriable kind: falls by its own gravity and clears its carried flag.
const char* crateName() { return "TestCrate"; }
void crateCreate(Actor* a, uint32_t) {
    a->body.w = 12;
    a->body.h = 12;
    a->flags = systems::actors::afCarriable;
}
void crateUpdate(Actor* a) {
    a->flags &= ~systems::actors::afCarried;
    const int32_t vy = std::min(systems::actors::ownVelocityY(a) + 51, 1024);
    systems::actors::setOwnVelocityY(a, vy);
    world::moveY(a->body, vy, world::cfSolid | world::cfOneWay);
}
constexpr ActorImpl CrateImpl = {
    .getName = crateName, .create = crateCreate, .destroy = victimNothing, .update = crateUpdate, .draw = victimNothing};

class FallingPlatforms : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        Victim::hits = 0;
        Victim::answer = 1;
    }
    Actor* openWith(uint32_t p, int64_t x, int64_t y, int64_t playerX = 40) {
        add(kFallingKind, x, y, p);
        openDebrisSys();
        open(playerX);
        return actorOf(static_cast<int>(entities.size()) - 1);
    }
    static fp::View view(Actor* a) { return fp::viewOf(a); }
    static int64_t debrisMade(int64_t before) { return (systems::debris::debrisNext - before + 48) % 48; }
    static void hitIt(Actor* a) {
        const HitInfo info{.kind = systems::actors::hkShot, .source = nullptr, .damage = 12, .player = 0};
        fp::FallingPlatformImpl.hit(a, &info);
    }
    // Runs frames while the platform is in `state`; the count.
    static int whileIn(Actor* a, uint8_t state, int limit = 1000) {
        int n = 0;
        while (view(a).state == state && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
};

// A shot platform of each size: the short shake (37 frames, the box still,
// only the picture wobbling), the fall under gravity, landing with rocks by
// size and sound 82, away at home for 200 frames, 15 frames growing in, then
// standing with its flags again.
TEST_F(FallingPlatforms, AShotPlatformShakesFallsLandsAndGrowsBack) {
    struct Case {
        uint32_t size;
        int32_t w;
        uint16_t graphic;
        int rocks;
    };
    const Case cases[] = {{0, 48, 336, 3}, {1, 32, 337, 2}, {2, 16, 338, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        nextCase();
        Actor* a = openWith(param(c.size), 200, 100);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->body.w, c.w);
        EXPECT_EQ(a->body.h, 8);
        EXPECT_EQ(left(a), 200 - c.w / 2);
        EXPECT_EQ(top(a), 92);
        EXPECT_EQ(view(a).graphic, c.graphic);
        EXPECT_EQ(a->flags, 0x200040u);
        const int32_t homeX = a->body.x, homeY = a->body.y;

        hitIt(a);
        ASSERT_EQ(view(a).state, fp::fsShaking);
        int32_t widest = 0;
        int shaking = 0;
        while (view(a).state == fp::fsShaking) {
            frame();
            ++shaking;
            EXPECT_EQ(a->body.y, homeY);
            widest = std::max(widest, std::abs(view(a).shakeOffset));
        }
        EXPECT_EQ(shaking, 37);
        EXPECT_GT(widest, 128);
        EXPECT_LE(widest, 512);
        hitIt(a);  // a hit while falling does nothing
        EXPECT_EQ(view(a).state, fp::fsFalling);

        const int64_t before = systems::debris::debrisNext;
        int32_t lastVel = view(a).velY, lastY = a->body.y;
        effects();
        while (view(a).state == fp::fsFalling) {
            frame();
            if (view(a).state != fp::fsFalling) break;
            EXPECT_EQ(view(a).velY, lastVel + 32);
            EXPECT_GT(a->body.y, lastY);
            EXPECT_LE(top(a) + 8, kFloorY);
            lastVel = view(a).velY;
            lastY = a->body.y;
        }
        EXPECT_EQ(view(a).state, fp::fsGone);
        EXPECT_EQ(debrisMade(before), c.rocks);
        EXPECT_EQ(std::ranges::count(effects(), kSfxLanded), 1);
        EXPECT_EQ(a->body.x, homeX);
        EXPECT_EQ(a->body.y, homeY);
        EXPECT_EQ(a->flags, 0x3u);

        EXPECT_EQ(whileIn(a, fp::fsGone), 200);
        EXPECT_EQ(view(a).state, fp::fsReappearing);
        EXPECT_EQ(a->flags & systems::actors::afNoDraw, 0u);
        EXPECT_EQ(whileIn(a, fp::fsReappearing), 15);
        EXPECT_EQ(view(a).state, fp::fsStanding);
        EXPECT_EQ(a->flags, 0x200040u);
    }
}

// The player standing on a platform: the long shake (49 frames), the player
// carried down frame by frame, then let go when the platform lands.
TEST_F(FallingPlatforms, TheRiderShakesNotAndFallsWithThePlatform) {
    Actor* a = openWith(param(0), 200, 150);
    ASSERT_NE(a, nullptr);
    frames(3);
    standPlayer(200, top(a));
    frame();
    ASSERT_EQ(p().ride.get(), a);
    frame();  // the platform sees its rider on its next update
    ASSERT_EQ(view(a).state, fp::fsShaking);
    const int64_t feetBefore = feet();
    int shaking = 0;  // shake steps: the update that saw the rider made none
    while (view(a).state == fp::fsShaking) {
        frame();
        ++shaking;
        EXPECT_EQ(feet(), feetBefore);
    }
    EXPECT_EQ(shaking, 49);
    int falling = 0;
    while (view(a).state == fp::fsFalling) {
        EXPECT_EQ(feet(), top(a)) << falling;
        frame();
        ++falling;
    }
    EXPECT_GT(falling, 10);
    EXPECT_EQ(view(a).state, fp::fsGone);
    EXPECT_EQ(p().ride.get(), nullptr);
    EXPECT_GT(feet(), feetBefore + 30);
}

// In liquid the platform sinks without rocks or sound, 110 frames, then goes
// home.
TEST_F(FallingPlatforms, InLiquidItSinksSilently) {
    map.fill(8, 10, 20, 11, kLiquid);  // a pool's surface at y 160
    Actor* a = openWith(param(1), 200, 120);
    ASSERT_NE(a, nullptr);
    const int32_t homeY = a->body.y;
    hitIt(a);
    whileIn(a, fp::fsShaking);
    const int64_t before = systems::debris::debrisNext;
    effects();
    whileIn(a, fp::fsFalling);
    ASSERT_EQ(view(a).state, fp::fsSinking);
    EXPECT_EQ(view(a).priority, 3);
    int32_t lastY = a->body.y;
    int sinking = 0;
    while (view(a).state == fp::fsSinking) {
        frame();
        ++sinking;
        if (view(a).state == fp::fsSinking) {
            EXPECT_GT(a->body.y, lastY);
            EXPECT_LE(view(a).velY, 256);
        }
        lastY = a->body.y;
    }
    EXPECT_EQ(sinking, 110);
    EXPECT_EQ(view(a).state, fp::fsGone);
    EXPECT_EQ(a->body.y, homeY);
    EXPECT_EQ(debrisMade(before), 0);
    EXPECT_EQ(std::ranges::count(effects(), kSfxLanded), 0);
}

// What lies under the slab is hit with kind 6 and damage 30; a hit that is
// refused stops the slab there as if it had landed.
TEST_F(FallingPlatforms, ItCrushesWhatLiesBelowAndStopsWhereRefused) {
    for (uint32_t answer : {1u, 0u}) {
        SCOPED_TRACE(answer);
        nextCase();
        Victim::hits = 0;
        Victim::answer = answer;
        Actor* a = openWith(param(0), 200, 100);
        ASSERT_NE(a, nullptr);
        Actor* v = make(&VictimImpl, 192, kFloorY - 16);
        Actor* aside = make(&VictimImpl, 300, kFloorY - 16);
        ASSERT_NE(v, nullptr);
        ASSERT_NE(aside, nullptr);
        hitIt(a);
        whileIn(a, fp::fsShaking);
        const int64_t before = systems::debris::debrisNext;
        whileIn(a, fp::fsFalling);
        EXPECT_EQ(view(a).state, fp::fsGone);
        EXPECT_EQ(Victim::kind, systems::actors::hkHurts);
        EXPECT_EQ(Victim::damage, 30);
        EXPECT_EQ(debrisMade(before), 3);
        if (answer) EXPECT_GT(Victim::hits, 1);  // hit every frame it overlaps, down to the floor
        else EXPECT_EQ(Victim::hits, 1);
    }
}

// A prop that stands on the platform sets it off and is carried down.
TEST_F(FallingPlatforms, ACarriedPropSetsItOffAndRidesDown) {
    Actor* a = openWith(param(0), 200, 120);
    ASSERT_NE(a, nullptr);
    Actor* crate = make(&CrateImpl, 200, 100);
    ASSERT_NE(crate, nullptr);
    int waited = whileIn(a, fp::fsStanding, 60);
    EXPECT_LT(waited, 60);
    EXPECT_EQ(view(a).state, fp::fsShaking);
    whileIn(a, fp::fsShaking);
    while (view(a).state == fp::fsFalling) {
        frame();
        if (view(a).state == fp::fsFalling) {
            EXPECT_EQ((crate->body.y >> 8) + 12, top(a));
        }
    }
}

// The boss's procedures: fall-and-deactivate on a growing platform makes it
// fall now and stay away; deactivate takes it away; activate brings it back
// through the growing; the undespawnable flag lasts through its times away.
TEST_F(FallingPlatforms, TheBossProceduresSendItAwayAndBringItBack) {
    Actor* a = openWith(param(2), 200, 100);
    ASSERT_NE(a, nullptr);
    fp::setUndespawnable(a, true);
    EXPECT_TRUE(a->flags & systems::actors::afNeverDespawn);
    fp::deactivate(a);
    EXPECT_EQ(view(a).state, fp::fsInactive);
    EXPECT_EQ(a->flags, 0x1003u);
    frames(300);
    EXPECT_EQ(view(a).state, fp::fsInactive);

    fp::activate(a);
    EXPECT_EQ(view(a).state, fp::fsReappearing);
    frames(3);
    fp::fallAndDeactivate(a);  // while growing back: falls now
    EXPECT_EQ(view(a).state, fp::fsFalling);
    whileIn(a, fp::fsFalling);
    EXPECT_EQ(view(a).state, fp::fsInactive);
    EXPECT_EQ(a->flags, 0x1003u);
    frames(300);
    EXPECT_EQ(view(a).state, fp::fsInactive);

    fp::fallAndDeactivate(a);  // already away: stays so
    EXPECT_EQ(view(a).state, fp::fsInactive);
    fp::activate(a);
    whileIn(a, fp::fsReappearing);
    EXPECT_EQ(view(a).state, fp::fsStanding);
    EXPECT_EQ(a->flags, 0x201040u);
    fp::setUndespawnable(a, false);
    EXPECT_EQ(a->flags, 0x200040u);
    EXPECT_EQ(fp::getRideTop(a), 92);
}

// The ride box takes the extra widths only while the platform stands or shakes.
TEST_F(FallingPlatforms, TheRideMarginsCountWhileItStandsOrShakes) {
    Actor* a = openWith(param(1, 1, 5, 7), 200, 100);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(view(a).graphic, 341);  // the second look
    int64_t box[5];
    fp::FallingPlatformImpl.getRideHitbox(a, box);
    EXPECT_EQ(box[0], 184 - 5);
    EXPECT_EQ(box[2], 216 + 7);
    EXPECT_EQ(box[1], 92);
    EXPECT_EQ(box[3], 100);
    hitIt(a);
    frame();
    fp::FallingPlatformImpl.getRideHitbox(a, box);
    EXPECT_EQ(box[0], 179);
    whileIn(a, fp::fsShaking);
    frame();
    fp::FallingPlatformImpl.getRideHitbox(a, box);
    EXPECT_EQ(box[0], 184);
    EXPECT_EQ(box[2], 216);
}

// A size past 2 is refused at the spawner and removed when made directly.
TEST_F(FallingPlatforms, ASizePastTwoIsRefused) {
    add(kFallingKind, 200, 100, param(3));
    Actor* ok = openWith(param(2), 240, 100);
    EXPECT_NE(ok, nullptr);
    EXPECT_EQ(actorOf(0), nullptr);
    EXPECT_EQ(liveOf(&fp::FallingPlatformImpl), 1);
    make(&fp::FallingPlatformImpl, 300, 100, param(7));
    frame();
    EXPECT_EQ(liveOf(&fp::FallingPlatformImpl), 1);
}

}  // namespace
}  // namespace ridetest
