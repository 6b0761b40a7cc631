// The chiggy and the mini chiggy.
#include "actors/creatures/chiggy.h"

#include <gtest/gtest.h>

#include <string>

#include "../rides_fixture.h"
#include "actors/chargeshot.h"
#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "systems/capture.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/splatfx.h"
#include "wendle/accolades.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace chiggytest {
namespace {

using namespace ridetest;
namespace chiggy = actors::chiggy;
namespace mp = systems::multiplayer;
namespace sa = systems::actors;
namespace gfx = korri::graphics;
using chiggy::ChiggyData;
using systems::actors::HitInfo;

constexpr int64_t kPointY = kFloorY - 17;      // a chiggy's entity point on the floor (6 px below its top)
constexpr int64_t kMiniPointY = kFloorY - 5;   // a mini chiggy's

class Chiggy : public RideTest {
protected:
    void openTwo() {
        open(600, true);
        openCaptureSys();
        openSplatFxSys();
        openDebrisSys();
        openDustfxSys();
        openShardSys(kLevel);
        tp::reset();
        accolades::state = {};
        park(0);
        park(1);
        effects();
    }
    static void park(int p) { tp::rec(p).body = {px(440 + 30 * p), px(20), 14, 27}; }
    static void stand(int p, int64_t centreX, int64_t feet, int32_t w = 14, int32_t h = 27) {
        tp::rec(p).body = {px(centreX - w / 2), px(feet - h), w, h};
        tp::rec(p).onFloor = true;
    }
    static ChiggyData& of(Actor* a) { return chiggy::dataOf(a); }
    static uint16_t anim(Actor* a) { return actors::prop::animId(of(a).anim); }
    static void face(Actor* a, bool right) {
        if (right)
            of(a).words.attr1 |= actors::prop::kHFlip;
        else
            of(a).words.attr1 &= ~actors::prop::kHFlip;
    }
    static HitInfo hit(uint8_t kind, int64_t damage, Actor* source = nullptr) {
        return {.kind = kind, .source = source, .damage = damage, .player = 0};
    }
    static int debris() {
        int n = 0;
        for (const auto& d : systems::debris::debris) n += d.life > 0;
        return n;
    }
    static void breakShell(Actor* a) {
        const HitInfo h = hit(sa::hkDrill, (chiggy::kHealth - chiggy::kShellHealth) / 3);  // three times over
        chiggy::ChiggyImpl.hit(a, &h);
        ASSERT_FALSE(chiggy::armoured(a));
    }
};

// Its shell by hit kind: bullets (and a shrink or warp shot) glance off,
// a charge shot in its charge mode takes health, the drill takes three
// times its damage, the beam and a crush kill. Broken, every hit counts.
TEST_F(Chiggy, ItsShellByHitKind) {
    struct Case {
        const char* name;
        bool broken;
        uint8_t kind;
        int shotMode;  // -1: no charge shot
        int64_t damage;
        uint32_t answer;
        int64_t health;
    };
    const int64_t full = chiggy::kHealth;
    const Case cases[] = {
        {"a bullet", false, sa::hkShot, -1, 6, chiggy::kDeflected, full},
        {"a slash", false, sa::hkSlash, -1, 12, chiggy::kDeflected, full},
        {"a shrink shot", false, sa::hkShot, actors::chargeshot::cmShrinkRay, 15, chiggy::kDeflected, full},
        {"a charge shot", false, sa::hkShot, actors::chargeshot::cmPowerShot, 10, 0, full - 10},
        {"the drill", false, sa::hkDrill, -1, 4, 0, full - 12},
        {"the beam", false, sa::hkHyperBeam, -1, 12, 2, 0},
        {"a crush", false, sa::hkKills, -1, 1, 2, 0},
        {"broken, a bullet", true, sa::hkShot, -1, 6, 0, chiggy::kShellHealth - 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openTwo();
        Actor* a = make(&chiggy::ChiggyImpl, 160, kPointY);
        if (c.broken) breakShell(a);
        Actor* shot = nullptr;
        if (c.shotMode >= 0) {
            shot = make(&actors::chargeshot::ChargeShotImpl, 100, 100);
            sa::dataOf<actors::chargeshot::ChargeShot>(shot).mode = static_cast<uint8_t>(c.shotMode);
        }
        const HitInfo h = hit(c.kind, c.damage, shot);
        EXPECT_EQ(chiggy::ChiggyImpl.hit(a, &h), c.answer);
        if (c.answer == 2)
            EXPECT_EQ(a->impl, nullptr);
        else
            EXPECT_EQ(of(a).health, c.health);
    }
}

// The hit that takes it to 24 or below breaks the shell: sound 101, six
// pieces of debris, the shake, at least 5 frames of hit-stop and a flash,
// and no hurt reaction. The next hit hurts it; it is rideable, shrinkable
// and takes contact attacks from then on.
TEST_F(Chiggy, TheShellBreaksOnTheHitThatCrossesItsThreshold) {
    openTwo();
    Actor* a = make(&chiggy::ChiggyImpl, 160, kPointY);
    of(a).state = chiggy::csWalk;
    actors::prop::startAnim(of(a).anim, gfx::animChiggyWalk);
    frames(3);
    const HitInfo first = hit(sa::hkSlash, 29);
    a->flags &= ~sa::afArmoured;  // let the slash through once: 54 -> 25, still whole
    EXPECT_EQ(chiggy::ChiggyImpl.hit(a, &first), 0u);
    EXPECT_EQ(of(a).health, 25);
    a->flags |= sa::afArmoured;
    effects();
    const int pieces = debris();
    const HitInfo shot = hit(sa::hkDrill, 1);  // three times 1: 25 -> 22
    EXPECT_EQ(chiggy::ChiggyImpl.hit(a, &shot), 0u);
    EXPECT_EQ(of(a).health, 22);
    EXPECT_TRUE(played(101));
    EXPECT_EQ(debris() - pieces, 6);
    EXPECT_GE(drune::systems::camera::freezeTimer, 5);
    EXPECT_EQ(drune::systems::camera::shakeAmount, 768);
    EXPECT_EQ(of(a).state, chiggy::csWalk) << "no hurt reaction";
    EXPECT_EQ(anim(a), gfx::animChiggyWalkBroken);
    EXPECT_EQ(a->flags & 0x6060u, 0x4060u) << "rideable, shrinkable, reached by contact, no longer armoured";
    const HitInfo next = hit(sa::hkShot, 6);
    EXPECT_EQ(chiggy::ChiggyImpl.hit(a, &next), 0u);
    EXPECT_EQ(of(a).state, chiggy::csHurt);
}

// The watched band: a few cells of ground ahead, ended by a wall; a shrunk
// player is never seen, nor one above its height.
TEST_F(Chiggy, ItSeesAPlayerOnTheGroundAhead) {
    struct Case {
        const char* name;
        int64_t wall;
        int64_t player;
        bool shrunk;
        bool seen;
    };
    // Facing left, its body is x 148..172 (cells 9..10); the watched row is 11.
    const Case cases[] = {{"ahead", -1, 100, false, true},
                          {"too far", -1, 40, false, false},
                          {"behind a wall", 7, 100, false, false},
                          {"shrunk", -1, 100, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        if (c.wall >= 0) map.fill(static_cast<int>(c.wall), 11, static_cast<int>(c.wall), 11, 1);
        openTwo();
        Actor* a = make(&chiggy::ChiggyImpl, 160, kPointY);
        face(a, false);
        tp::setShrunk(0, c.shrunk);
        stand(0, c.player, kFloorY, c.shrunk ? 8 : 14, c.shrunk ? 10 : 27);
        EXPECT_EQ(chiggy::checkSeenPlayer(a, true), c.seen);
    }
}

// Seen: it winds up for 4 frames, curls and hops, lands and revs for 50
// frames, rolls at the player and bounces off the wall behind him; a player
// it cannot hurt caught between it and the wall dies.
TEST_F(Chiggy, ItCurlsRevsRollsAndBounces) {
    map.fill(2, 0, 3, 11, 1);
    openTwo();
    Actor* a = make(&chiggy::ChiggyImpl, 220, kPointY);
    face(a, false);
    stand(0, 150, kFloorY);
    std::string trace;
    char last = 0;
    int run = 0;
    for (int f = 0; f < 200 && of(a).state != chiggy::csBounced; ++f) {
        frame();
        if (of(a).state == chiggy::csRev) park(0);
        const char s = static_cast<char>('0' + of(a).state);
        if (s != last && last) {
            trace += std::string(1, last) + "x" + std::to_string(run) + " ";
            run = 0;
        }
        last = s;
        ++run;
    }
    EXPECT_EQ(trace.substr(0, 4), "3x4 ") << trace;
    EXPECT_NE(trace.find("5x50 6x"), std::string::npos) << trace;
    EXPECT_EQ(of(a).state, chiggy::csBounced);
    EXPECT_EQ(of(a).vel.y, -1280 + 76);
    EXPECT_GT(of(a).vel.x, 0) << "back off the wall";
    EXPECT_TRUE(a->flags & sa::afNeverDespawn) << "kept alive after a sighting";

    // A player it cannot hurt, squeezed against the wall by the rolling ball.
    nextCase();
    map.fill(2, 0, 3, 11, 1);
    open(72, false);
    openSplatFxSys();
    openDebrisSys();
    openDustfxSys();
    a = make(&chiggy::ChiggyImpl, 110, kPointY);
    face(a, false);
    of(a).state = chiggy::csRoll;
    of(a).vel.x = -700;
    actors::prop::startAnim(of(a).anim, gfx::animChiggyBall);
    for (int f = 0; f < 30 && player::state.mode != player::pmDead; ++f) {
        player::state.invulnTimer = 10;  // blinking after a hit: not hurt, still squeezed
        frame();
    }
    EXPECT_EQ(player::state.mode, player::pmDead);
    EXPECT_EQ(player::state.deathKind, player::dkPlain);
}

// Broken, it is a trampoline: held on frame 2 of the squash, launched at
// -1459 on frame 5 (a shrunk rider less high), resting after it.
TEST_F(Chiggy, ItsTrampoline) {
    for (const bool shrunk : {false, true}) {
        SCOPED_TRACE(shrunk ? "shrunk" : "full-size");
        nextCase();
        openTwo();
        Actor* a = make(&chiggy::ChiggyImpl, 160, kPointY);
        frames(2);
        breakShell(a);
        while (drune::systems::camera::freezeTimer > 0) frame();  // the break's hit-stop
        of(a).state = chiggy::csIdle;
        tp::setShrunk(0, shrunk);
        tp::rec(0).ride = sa::ActorRef(a);
        stand(0, 160, chiggy::getRideTop(a), 14, shrunk ? 10 : 27);
        effects();
        int heldAt = -1, launchedAt = -1;
        for (int f = 1; f < 30 && launchedAt < 0; ++f) {
            frame();
            if (heldAt < 0 && tp::rec(0).mode == systems::player::pmHeld) heldAt = f;
            if (tp::rec(0).mode == systems::player::pmLaunched) launchedAt = f;
        }
        EXPECT_EQ(heldAt, 6) << "held as frame 2 of the squash begins";
        EXPECT_EQ(launchedAt, 10) << "launched as frame 5 begins";
        EXPECT_EQ(tp::rec(0).vel.y, shrunk ? -1459 * 192 / 256 : -1459);
        EXPECT_EQ(tp::rec(0).ride.get(), nullptr);
        const std::vector<int> sounds = effects();
        EXPECT_EQ(sounds, (std::vector<int>{133, 83, 131}));
    }
}

// ---- the mini chiggy

// A full-size player on it holds it 3 frames, sinks with it 7 and it is
// gone on the 11th: no shards, no kill. A shrunk one bounces on it.
TEST_F(Chiggy, TheMiniChiggyUnderItsRiders) {
    openTwo();
    Actor* m = make(&chiggy::MiniChiggyImpl, 160, kMiniPointY, 1);
    EXPECT_TRUE(of(m).words.attr1 & actors::prop::kHFlip) << "parameter bit 0: faces right";
    frames(2);
    tp::rec(0).ride = sa::ActorRef(m);
    stand(0, 160, chiggy::getMiniRideTop(m));
    const int64_t feet = (tp::rec(0).body.y >> 8) + 27;
    const int shards = liveOf(&actors::shard::DroppedShardImpl);
    int updates = 0;
    while (m->impl && updates < 30) {
        frame();
        ++updates;
    }
    EXPECT_EQ(updates, 11);
    EXPECT_EQ((tp::rec(0).body.y >> 8) + 27 - feet, 7);
    EXPECT_EQ(liveOf(&actors::shard::DroppedShardImpl), shards);
    EXPECT_EQ(accolades::accoladeStats[0].kills, 0);

    nextCase();
    openTwo();
    m = make(&chiggy::MiniChiggyImpl, 160, kMiniPointY);
    frames(2);
    tp::setShrunk(0, true);
    tp::rec(0).ride = sa::ActorRef(m);
    stand(0, 160, chiggy::getMiniRideTop(m), 8, 10);
    frame();
    EXPECT_EQ(of(m).state, chiggy::mcSquashed);
    for (int f = 0; f < 20 && tp::rec(0).mode != systems::player::pmLaunched; ++f) frame();
    EXPECT_EQ(tp::rec(0).vel.y, -1459 * 192 / 256);

    // Shot dead: a kill, no shards.
    nextCase();
    openTwo();
    m = make(&chiggy::MiniChiggyImpl, 160, kMiniPointY);
    const HitInfo h = hit(sa::hkShot, 6);
    EXPECT_EQ(chiggy::MiniChiggyImpl.hit(m, &h), 2u);
    EXPECT_EQ(accolades::accoladeStats[0].kills, 1);
}

// The two entity procedures keep every mini chiggy alive beyond the far
// bounds, and let them go again.
TEST_F(Chiggy, TheDespawnProceduresKeepOrLetGoMiniChiggies) {
    openTwo();
    Actor* m1 = make(&chiggy::MiniChiggyImpl, 100, kMiniPointY);
    Actor* m2 = make(&chiggy::MiniChiggyImpl, 200, kMiniPointY);
    Actor* big = make(&chiggy::ChiggyImpl, 300, kPointY);
    const uint32_t bigFlags = big->flags;
    chiggy::forbidMiniChiggyDespawn();
    EXPECT_TRUE(m1->flags & sa::afNeverDespawn);
    EXPECT_TRUE(m2->flags & sa::afNeverDespawn);
    EXPECT_EQ(big->flags, bigFlags);
    chiggy::allowMiniChiggyDespawn();
    EXPECT_FALSE(m1->flags & sa::afNeverDespawn);
    EXPECT_FALSE(m2->flags & sa::afNeverDespawn);
}

}  // namespace
}  // namespace chiggytest
