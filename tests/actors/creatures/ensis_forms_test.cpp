// The ensis family's other forms: the small forms the shrink shot makes,
// the zoo's practice dummy and the giant of the story.
#include <gtest/gtest.h>

#include "../rides_fixture.h"
#include "actors/chargeshot.h"
#include "actors/creatures/ensis.h"
#include "actors/creatures/fakeensis.h"
#include "actors/creatures/giantensis.h"
#include "actors/creatures/miniensis.h"
#include "actors/pickup.h"
#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "actors/shrinkeffect.h"
#include "drune/audio/songs.h"
#include "drune/systems/camera.h"
#include "systems/capture.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "scripts/zootelscripts.h"
#include "systems/splatfx.h"
#include "wendle/accolades.h"
#include "wendle/savedata.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace ensisformstest {
namespace {

using namespace ridetest;
namespace mini = actors::miniensis;
namespace mp = systems::multiplayer;
using systems::actors::HitInfo;

constexpr uint16_t kEnsisKind = 3;
constexpr int64_t kFeetY = kFloorY - 13;      // an ensis's entity point on the floor
constexpr int64_t kMiniFeetY = kFloorY - 6;   // a small form's

class EnsisForms : public RideTest {
protected:
    void openLevel(int64_t playerX, bool twoPlayers = false) {
        open(playerX, twoPlayers);
        openCaptureSys();
        openSplatFxSys();
        openDebrisSys();
        openDustfxSys();
        openShardSys(kLevel);
        tp::reset();
        host.clearLog();
    }
    static HitInfo hit(uint8_t kind, int64_t damage, Actor* source = nullptr) {
        return {.kind = kind, .source = source, .damage = damage, .player = 0};
    }
    // The lesson's script of that name is the last one started (forgetScript
    // before the hit).
    static bool started(const char* script) {
        namespace zs = scripts::zootelscripts;
        struct Row {
            const char* name;
            drune::lib::lcoro::CoroProc proc;
        };
        static const Row kRows[] = {{"Zookeeper_remindAboutWarpBolt", zs::Zookeeper_remindAboutWarpBolt},
                                    {"ZootelTutorialFailTooMuchHP", zs::ZootelTutorialFailTooMuchHP},
                                    {"ZootelTutorialFailDestroyed", zs::ZootelTutorialFailDestroyed},
                                    {"ZootelTutorialSuccess", zs::ZootelTutorialSuccess}};
        for (const Row& r : kRows)
            if (std::string(script) == r.name) return systems::cutscene::currentScript.proc == r.proc;
        return false;
    }
    static void forgetScript() { systems::cutscene::currentScript.proc = nullptr; }
};

// ---- the small forms

// Shrunk, an ensis from the level becomes the mini ensis in its record;
// killed, the record brings the ensis back after its delay, and no kill is
// counted for a small form drowned in liquid.
TEST_F(EnsisForms, AShrunkEnsisComesBackBigAfterItsSmallFormDies) {
    add(kEnsisKind, 200, kFeetY);
    openLevel(320);
    Actor* big = actorOf(0);
    ASSERT_NE(big, nullptr);
    ASSERT_NE(big->impl->shrink, nullptr);
    big->impl->shrink(big);
    Actor* small = nullptr;
    for (int f = 0; f < 40 && !(small = actorOf(0), small && small->impl == &mini::MiniEnsisImpl); ++f) frame();
    ASSERT_NE(small, nullptr);
    ASSERT_EQ(small->impl, &mini::MiniEnsisImpl);
    EXPECT_EQ(small->body.w, 14);
    EXPECT_EQ(small->body.h, 12);
    accolades::state = {};
    mini::die(small);
    EXPECT_EQ(systems::spawners::spawners[0].respawnDelay, 600);
    EXPECT_EQ(accolades::accoladeStats[0].kills, 0);
}

// A full-size player standing on a mini ensis presses it flat in 12 frames,
// going down with it, and it dies; a shrunk one rides it.
TEST_F(EnsisForms, AFullSizeRiderSquashesAMiniAShrunkOneRidesIt) {
    struct Case {
        const char* name;
        bool shrunk;
    };
    for (const Case& c : {Case{"full-size", false}, Case{"shrunk", true}}) {
        SCOPED_TRACE(c.name);
        nextCase();
        openLevel(400, true);
        Actor* m = make(&mini::MiniEnsisImpl, 160, kMiniFeetY);
        frames(2);
        tp::setShrunk(0, c.shrunk);
        tp::rec(0).ride = systems::actors::ActorRef(m);
        tp::rec(0).body = {m->body.x, px(mini::getRideTop(m) - 27), 14, 27};
        tp::rec(1).body = {px(420), px(kFloorY - 27), 14, 27};
        const int32_t riderTop = tp::rec(0).body.y;
        effects();
        frame();
        EXPECT_TRUE(played(133)) << "stepped on";
        if (c.shrunk) {
            EXPECT_EQ(mini::dataOf(m).state, mini::msRidden);
            frames(20);
            EXPECT_NE(m->impl, nullptr);
            continue;
        }
        EXPECT_EQ(mini::dataOf(m).state, mini::msSquashed);
        int flat = 1;
        while (m->impl && flat < 30) {
            frame();
            ++flat;
        }
        EXPECT_EQ(flat, 12) << "flat 12 frames after the landing";
        EXPECT_EQ(m->impl, nullptr);
        EXPECT_GT(tp::rec(0).body.y, riderTop);
        EXPECT_EQ(tp::rec(0).body.y + px(27), px(kFloorY)) << "carried down with it to the floor";
    }
}

// Only a shrunk player is hurt by a small form, with a weaker knockback;
// the full-size player walks into it unharmed.
TEST_F(EnsisForms, OnlyAShrunkPlayerIsHurtBySmallForms) {
    for (const ActorImpl* kind : {&mini::MiniEnsisImpl, &mini::MiniEnsisAlphaImpl}) {
        for (bool shrunk : {false, true}) {
            SCOPED_TRACE(std::string(kind->getName()) + (shrunk ? " shrunk" : " full-size"));
            nextCase();
            openLevel(400, true);
            Actor* m = make(kind, 160, kMiniFeetY);
            frames(2);
            tp::setShrunk(0, shrunk);
            tp::rec(0).body = {m->body.x + px(8), px(kFloorY - 10), 8, 10};
            tp::rec(1).body = {px(420), px(kFloorY - 27), 14, 27};
            frame();
            EXPECT_EQ(tp::tally().hurts[0], shrunk ? 1 : 0);
            if (shrunk) { EXPECT_EQ(tp::rec(0).knockbackVel.x, 384) << "1.5 px a frame away"; }
        }
    }
}

// A shrunk player may stand on a mini ensis but not on a mini alpha, which
// offers its ride box only while its nearest player is full-size.
TEST_F(EnsisForms, TheMiniAlphaCarriesNoShrunkPlayer) {
    openLevel(400, true);
    Actor* m = make(&mini::MiniEnsisAlphaImpl, 160, kMiniFeetY);
    tp::rec(0).body = {m->body.x, px(kFloorY - 40), 8, 10};
    tp::rec(1).body = {px(420), px(kFloorY - 27), 14, 27};
    tp::setShrunk(0, true);
    frame();
    EXPECT_FALSE(m->flags & systems::actors::afRideable);
    tp::setShrunk(0, false);
    frame();
    EXPECT_TRUE(m->flags & systems::actors::afRideable);
}

// ---- the practice dummy

// Each way the capture lesson ends starts its script, not while another
// runs; a capture always does.
TEST_F(EnsisForms, TheDummyStartsTheLessonsScripts) {
    struct Case {
        const char* name;
        bool warpBolt;      // the capture shot is ready
        bool chargeShot;    // the hit came from a charge shot
        int64_t damage;
        bool scripted;      // a script runs already
        const char* script; // nullptr: none
    };
    const Case cases[] = {
        {"a plain shot before the warp bolt", false, false, 6, false, "Zookeeper_remindAboutWarpBolt"},
        {"the same while a script runs", false, false, 6, true, nullptr},
        {"a charge shot leaving 7 or more", true, true, 15, false, "ZootelTutorialFailTooMuchHP"},
        {"a plain shot leaving 7 or more", true, false, 6, false, nullptr},
        {"destroyed", true, false, 24, false, "ZootelTutorialFailDestroyed"},
        {"destroyed while a script runs", true, false, 24, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openLevel(400);
        if (c.warpBolt) {
            savedata::setBit(savedata::sav.pickupHave, 9);
            savedata::sav.chargeShotMode = 1;
        }
        Actor* dummy = make(&actors::fake_ensis::FakeEnsisImpl, 200, kFeetY);
        frames(3);
        if (c.warpBolt) { ASSERT_TRUE(systems::capture::captureShotReady()); }
        if (c.scripted) systems::cutscene::startScript(waitForever);
        Actor* shot = c.chargeShot ? make(&actors::chargeshot::ChargeShotImpl, 150, kFeetY) : nullptr;
        forgetScript();
        const HitInfo h = hit(0, c.damage, shot);
        actors::fake_ensis::FakeEnsisImpl.hit(dummy, &h);
        for (const char* s : {"Zookeeper_remindAboutWarpBolt", "ZootelTutorialFailTooMuchHP",
                              "ZootelTutorialFailDestroyed", "ZootelTutorialSuccess"})
            EXPECT_EQ(started(s), c.script && std::string(c.script) == s) << s;
    }
}

// Weakened to 6 or less with the warp bolt ready it flashes, and caught it
// passes the lesson even while a script runs, recording no species.
TEST_F(EnsisForms, TheDummyCaughtPassesTheLesson) {
    openLevel(400);
    savedata::setBit(savedata::sav.pickupHave, 9);
    savedata::sav.chargeShotMode = 1;
    Actor* dummy = make(&actors::fake_ensis::FakeEnsisImpl, 200, kFeetY);
    frames(3);
    const HitInfo h = hit(0, 18);
    actors::fake_ensis::FakeEnsisImpl.hit(dummy, &h);
    EXPECT_EQ(systems::capture::curCapturable(), dummy);
    systems::cutscene::startScript(waitForever);
    const uint32_t species = savedata::sav.capturedSpecies;
    forgetScript();
    actors::fake_ensis::FakeEnsisImpl.capture(dummy);
    EXPECT_EQ(dummy->impl, nullptr);
    EXPECT_TRUE(started("ZootelTutorialSuccess"));
    EXPECT_EQ(savedata::sav.capturedSpecies, species);
}

// Knocked against a wall it bounces back at the same speed.
TEST_F(EnsisForms, TheDummyBouncesOffWalls) {
    map.fill(12, 10, 12, 11, 1);
    openLevel(400);
    Actor* dummy = make(&actors::fake_ensis::FakeEnsisImpl, 180, kFeetY);
    auto& f = systems::actors::dataOf<actors::fake_ensis::FakeEnsis>(dummy);
    frames(30);
    EXPECT_TRUE(f.landed);
    f.vel.x = 1024;
    int32_t before = 0;
    for (int i = 0; i < 20 && f.vel.x > 0; ++i) {
        before = f.vel.x;
        frame();
    }
    EXPECT_EQ(f.vel.x, -(before - 76)) << "turned back at the wall";
}

// ---- the giant

class Giant : public EnsisForms {
protected:
    Actor* arrive(int64_t x) {
        Actor* g = make(&actors::giant_ensis::GiantEnsisImpl, x, kFloorY - 26);
        for (int i = 0; i < 80 && giant(g).state != actors::giant_ensis::gsIdle; ++i) frame();
        return g;
    }
    static actors::giant_ensis::GiantEnsis& giant(Actor* a) {
        return systems::actors::dataOf<actors::giant_ensis::GiantEnsis>(a);
    }
};

// Only the hyperbeam and a crush beat it at once and the drill wears it
// down; shots and blades glance off. Beaten, it leaves the reward and hands
// over to its script.
TEST_F(Giant, ItsHitResultsByKind) {
    struct Case {
        const char* name;
        uint8_t kind;
        int64_t damage;
        uint32_t result;
        int64_t health;  // after, when it lives
    };
    const Case cases[] = {
        {"shot", systems::actors::hkShot, 30, 4, 300},
        {"slash", systems::actors::hkSlash, 12, 4, 300},
        {"drill", systems::actors::hkDrill, 4, 0, 296},
        {"hyperbeam", systems::actors::hkHyperBeam, 12, 2, 0},
        {"crush", systems::actors::hkKills, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openLevel(400);
        Actor* g = arrive(200);
        host.clearLog();
        const HitInfo h = hit(c.kind, c.damage);
        EXPECT_EQ(g->impl->hit(g, &h), c.result);
        if (c.result == 2) {
            EXPECT_EQ(g->impl, nullptr);
            EXPECT_TRUE(systems::cutscene::scriptInProgress()) << "its script eases the camera back";
            EXPECT_EQ(liveOf(&actors::pickup::PickupItemImpl), 1) << "the reward";
            EXPECT_TRUE(savedata::sav.wytchbergFlags & 4);
        } else {
            EXPECT_EQ(giant(g).health, c.health);
        }
        if (c.kind == systems::actors::hkDrill) { EXPECT_EQ(player::state.knockbackVel.y, -512) << "thrown back up"; }
    }
}

// While it lives the camera looks halfway between it and the player; a
// player far to its right makes it slide after him in its crouch.
TEST_F(Giant, TheCameraLooksHalfwayAndItSlidesAfterAFarPlayer) {
    openLevel(480);
    Actor* g = arrive(160);
    frame();
    g->impl->wrap(g, 0, 0);  // the focus again, as after the world wraps
    const auto& p = player::state.body;
    const auto& f = drune::systems::camera::customFocus;
    EXPECT_EQ(f.x, (g->body.x + g->body.w * 128 + p.x + p.w * 128) / 2);
    EXPECT_EQ(f.y, (g->body.y + g->body.h * 128 + p.y + p.h * 128) / 2);

    auto& d = giant(g);
    d.state = actors::giant_ensis::gsCrouch;
    d.timer = 10;
    d.vel.x = 0;
    const int32_t x = g->body.x;
    frame();
    EXPECT_EQ(g->body.x - x, 768) << "3 px toward the player 320 px away";
}

// In liquid it sinks and starts its script on the first frame, unless a
// script runs; it is gone 171 frames later.
TEST_F(Giant, ItSinksInLiquid) {
    for (bool scripted : {false, true}) {
        SCOPED_TRACE(scripted ? "a script runs" : "no script");
        nextCase();
        map.fill(8, 12, 16, 12, 4);
        openLevel(400);
        if (scripted) systems::cutscene::startScript(waitForever);
        host.clearLog();
        Actor* g = make(&actors::giant_ensis::GiantEnsisImpl, 200, kFloorY - 60);
        int f = 0;
        while (g->impl && giant(g).state != actors::giant_ensis::gsSinking && f < 80) {
            frame();
            ++f;
        }
        ASSERT_EQ(giant(g).state, actors::giant_ensis::gsSinking);
        // Its script plays the drowning song at once.
        EXPECT_EQ(static_cast<int>(drune::audio::getCurrentMusic()) == 37, !scripted);
        const HitInfo h = hit(systems::actors::hkHyperBeam, 12);
        EXPECT_EQ(g->impl->hit(g, &h), 0u) << "a hit while it sinks does nothing more";
        int sinking = 0;
        while (g->impl && sinking < 200) {
            frame();
            ++sinking;
        }
        EXPECT_EQ(sinking, 171);
    }
}

}  // namespace
}  // namespace ensisformstest
