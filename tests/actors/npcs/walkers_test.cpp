// The characters scripts send about on their own legs: Deb, who walks and
// jumps by the speeds a script sets, and Vorore, who turns, hops, plays his
// detonator and rides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/npcs/deb.h"
#include "actors/npcs/vorore.h"
#include "actors/npcnowalk.h"
#include "korri/graphics/gfxnames.h"
#include "npc_fixture.h"
#include "output/levelprocs/links.h"
#include "systems/cutscene.h"
#include "systems/dustfx.h"
#include "systems/world.h"
#include "korri/utils.h"
#include "scripts/echelonindustrialscripts.h"

namespace npctest {
namespace {

namespace gfx = korri::graphics;
using namespace actors::npcs;
using actors::prop::animId;
using actors::prop::interactorOf;

constexpr int64_t kPlayerTop = kFloorY - systems::player::kBodyHeight;

// Puffs started since the last call (the dust system opened on first use).
int takeDust() {
    if (!systems::dustfx::state.dustfxSys) {
        openDustfxSys();
        return 0;
    }
    int n = 0;
    for (auto& e : systems::dustfx::state.dustfxSys->entries) {
        n += e.active != 0;
        e.active = 0;
    }
    return n;
}

// ---------------------------------------------------------------- Deb

class Deb : public NpcTest {
protected:
    // Deb standing on the floor at x (her body's bottom on it), settled.
    Actor* make(int64_t x = 200, int64_t above = 0) {
        open(40);
        frames(3);
        Actor* d = systems::actors::createImpl(&DebImpl, {px(x), px(kFloorY - 12 - above)}, 0);
        update(d);
        effects();
        takeDust();
        return d;
    }
};

TEST_F(Deb, RampsToHerTargetSpeedAndWalksFromTheFirstStep) {
    Actor* d = make();
    DebFields& f = debOf(d);
    EXPECT_EQ(animId(f.anim), gfx::animNpcDebStand);
    f.targetSpeed = -256;
    update(d);
    EXPECT_EQ(f.vx, -32);
    EXPECT_EQ(animId(f.anim), gfx::animNpcDebWalk) << "faster than 25 on the floor";
    for (int i = 1; i < 8; ++i) update(d);
    EXPECT_EQ(f.vx, -256);
    update(d);
    EXPECT_EQ(f.vx, -256) << "held at the target";
    f.targetSpeed = 0;
    f.acceleration = 100;
    for (int i = 0; i < 3; ++i) update(d);
    EXPECT_EQ(f.vx, 0) << "down by 100 a frame, not past the target";
    EXPECT_EQ(animId(f.anim), gfx::animNpcDebStand);
}

// Standing, she fidgets 41 to 201 frames after she began, by the random
// start of her wait, and then stands again with a new start.
TEST_F(Deb, FidgetsAfterHerRandomWaitAndStandsAgain) {
    Actor* d = make();
    DebFields& f = debOf(d);
    // From create her wait starts at 0: the first fidget comes after 201 frames.
    int64_t start = f.idleCounter - 1;
    int waited = 1;
    for (int cycle = 0; cycle < 6; ++cycle) {
        while (animId(f.anim) == gfx::animNpcDebStand) {
            update(d);
            ++waited;
        }
        ASSERT_EQ(animId(f.anim), gfx::animNpcDebFidget);
        EXPECT_EQ(waited, 201 - start) << "cycle " << cycle;
        while (animId(f.anim) == gfx::animNpcDebFidget) update(d);
        ASSERT_EQ(animId(f.anim), gfx::animNpcDebStand);
        start = f.idleCounter;
        EXPECT_TRUE(start == 0 || start == 40 || start == 80 || start == 160) << start;
        waited = 0;
    }
}

TEST_F(Deb, JumpsAndLandsWithOneThudAndOnePuff) {
    Actor* d = make();
    DebFields& f = debOf(d);
    f.vy = -640;  // high enough that her fall picture comes before she lands
    update(d);
    EXPECT_EQ(animId(f.anim), gfx::animNpcDebRise);
    EXPECT_EQ(effects(), std::vector<int>{130});
    std::vector<uint16_t> seen;
    for (int i = 0; i < 80; ++i) {
        update(d);
        if (seen.empty() || seen.back() != animId(f.anim)) seen.push_back(animId(f.anim));
    }
    EXPECT_EQ(seen, (std::vector<uint16_t>{gfx::animNpcDebRise, gfx::animNpcDebFallStart, gfx::animNpcDebFall,
                                            gfx::animNpcDebLand, gfx::animNpcDebStand}));
    EXPECT_EQ(effects(), std::vector<int>{83});
    EXPECT_EQ(takeDust(), 1);
}

TEST_F(Deb, AShortDropLandsStraightIntoStandingWithoutAThud) {
    Actor* d = make(200, 3);  // three pixels above the floor: down before her first fall picture is over
    DebFields& f = debOf(d);
    for (int i = 0; i < 30; ++i) update(d);
    EXPECT_TRUE(f.onFloor);
    EXPECT_EQ(animId(f.anim), gfx::animNpcDebStand);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(takeDust(), 0);
}

TEST_F(Deb, StandsAgainstAWallWhileHerTargetPushesOn) {
    map.fill(16, 0, 16, 11, 1);  // a wall from x 256
    Actor* d = make(230);
    DebFields& f = debOf(d);
    f.targetSpeed = 256;
    for (int i = 0; i < 60; ++i) update(d);
    EXPECT_EQ((d->body.x >> 8) + d->body.w, 256);
    for (int i = 0; i < 10; ++i) {
        update(d);
        EXPECT_EQ(f.vx, 0);
        EXPECT_EQ(animId(f.anim), gfx::animNpcDebStand);
    }
    EXPECT_EQ(f.targetSpeed, 256);
}

// ---------------------------------------------------------------- Vorore

class Vorore : public NpcTest {
protected:
    Actor* make(int64_t x = 200, int64_t above = 0, uint32_t param = 0) {
        open(40);
        frames(3);
        Actor* v = systems::actors::createImpl(&VororeImpl, {px(x), px(kFloorY - 16 - above)}, param);
        v->flags |= systems::actors::afNeverDespawn;
        update(v);
        effects();
        takeDust();
        return v;
    }
    int dust = 0;  // puffs started in the frames run
    // One game frame (the same sound twice in a row needs the game's pause
    // between); its puffs counted.
    void step() {
        frame();
        dust += takeDust();
    }
    // His hop sounds since the last call (the level's own left out).
    std::vector<int> hopSounds() {
        std::vector<int> out;
        for (int e : effects())
            if (e == 130 || e == 83) out.push_back(e);
        return out;
    }
    // The animations he goes through in n game frames, each once in a row.
    std::vector<uint16_t> run(Actor* v, int n) {
        std::vector<uint16_t> seen;
        for (int i = 0; i < n; ++i) {
            step();
            const uint16_t a = animId(vororeOf(v).anim);
            if (seen.empty() || seen.back() != a) seen.push_back(a);
        }
        return seen;
    }
};

TEST_F(Vorore, TurnsToFaceTheWayAskedOnceTheTurnIsOver) {
    Actor* v = make();
    ASSERT_TRUE(vorore::facingLeft(v));
    vorore::faceRight(v);
    // The call's own frame and twelve more: the turn's three pictures.
    for (int i = 0; i < 12; ++i) update(v);
    EXPECT_FALSE(vorore::facingRight(v)) << "still turning";
    update(v);
    EXPECT_TRUE(vorore::facingRight(v));
    EXPECT_EQ(animId(vororeOf(v).anim), gfx::animNpcVororeIdle);

    vorore::faceLeft(v);
    EXPECT_FALSE(vorore::facingLeft(v)) << "shown from the other side while he turns";
    for (int i = 0; i < 13; ++i) update(v);
    EXPECT_TRUE(vorore::facingLeft(v));

    vorore::turn(v);
    for (int i = 0; i < 13; ++i) update(v);
    EXPECT_TRUE(vorore::facingRight(v)) << "turned about";
}

TEST_F(Vorore, HopsTwiceWithTheirSoundsAndLandsWithDust) {
    Actor* v = make();
    vorore::doJumps(v);
    EXPECT_EQ(effects(), std::vector<int>{130});
    int rose = 0;
    std::vector<uint16_t> seen = {animId(vororeOf(v).anim)};
    for (int i = 0; i < 80; ++i) {
        step();
        rose = std::min(rose, vororeOf(v).yOffset);
        if (seen.back() != animId(vororeOf(v).anim)) seen.push_back(animId(vororeOf(v).anim));
    }
    EXPECT_EQ(seen, (std::vector<uint16_t>{gfx::animNpcVororeHop, gfx::animNpcVororeHop2, gfx::animNpcVororeLand,
                                            gfx::animNpcVororeIdle}));
    EXPECT_EQ(rose, -14) << "the sprite rises, the body stays";
    EXPECT_EQ(v->body.y >> 8, kFloorY - 31);
    EXPECT_EQ(hopSounds(), (std::vector<int>{130, 83}));
    EXPECT_EQ(dust, 2);
}

TEST_F(Vorore, AHopThatEndsInTheAirLandsWhenHeTouchesGround) {
    Actor* v = make(200, 100);
    vorore::doJump1(v);
    effects();
    const auto seen = run(v, 30);
    EXPECT_EQ(seen, std::vector<uint16_t>{gfx::animNpcVororeHop});
    EXPECT_TRUE(vororeOf(v).landPending);
    EXPECT_EQ(run(v, 60), (std::vector<uint16_t>{gfx::animNpcVororeHop, gfx::animNpcVororeLand,
                                                  gfx::animNpcVororeIdle}));
    EXPECT_FALSE(vororeOf(v).landPending);
    EXPECT_EQ(hopSounds(), std::vector<int>{83});
    EXPECT_EQ(dust, 1);
}

TEST_F(Vorore, TalksByPlanetAndShowsHisArrowEverywhere) {
    struct Case {
        uint8_t planet;
        const char* said;  // the line said at once (the pen's walk-up comes before his line)
        bool written;      // a written script: it runs
    };
    // In the upper city he says the friends' line the shared generator draws next.
    korri::utils::prngState = 1;
    const std::string upperLine = "says " + std::to_string(scripts::echelonindustrialscripts::detail::friendMiscLine(korri::utils::prngStep()));
    for (const Case c :
         {Case{3, nullptr, false}, Case{10, nullptr, true}, Case{15, upperLine.c_str(), true}}) {
        SCOPED_TRACE(c.planet);
        Actor* v = make();
        putPlayer(200, kPlayerTop);
        update(v);
        EXPECT_EQ(interactorOf(0), v);
        systems::world::state.currentPlanet = c.planet;
        korri::utils::prngState = 1;
        talks();
        v->impl->interact(v);
        EXPECT_EQ(talks(), c.said ? std::vector<std::string>{c.said} : std::vector<std::string>{});
        EXPECT_EQ(systems::cutscene::scriptInProgress(), c.written);
        systems::actors::destroyActor(v);
    }
}

TEST_F(Vorore, OnlyOneLivesAndTheLevelKnowsHeIsThere) {
    add(48, 200, kFloorY - 16);
    add(48, 260, kFloorY - 16);
    EXPECT_FALSE(levelprocs::links::hasCompanion());
    open(200);
    frames(3);
    ASSERT_NE(actorOf(0), nullptr);
    EXPECT_EQ(actorOf(1), nullptr) << "a second one does not spawn";
    EXPECT_EQ(curVorore(), actorOf(0));
    EXPECT_TRUE(levelprocs::links::hasCompanion());
    systems::actors::destroyActor(actorOf(0));
    EXPECT_FALSE(levelprocs::links::hasCompanion());
}

TEST_F(Vorore, RidesEasingAlongAndLeavesTheRideWhenItIsGone) {
    Actor* v = make(200, 60);
    Actor* cart = systems::actors::createImpl(&DebImpl, {px(300), px(kFloorY - 12)}, 0);
    vorore::ride(v, cart, {px(0), px(-20)});
    const int32_t x0 = v->body.x;
    update(v);
    EXPECT_EQ(v->body.x - x0, 51) << "eased: the speed grows by 51 towards 128";
    for (int i = 0; i < 300; ++i) update(v);
    EXPECT_EQ(v->body.x, cart->body.x);
    EXPECT_EQ(v->body.y, cart->body.y - px(20)) << "snapped onto its place";
    systems::actors::destroyActor(cart);
    update(v);
    EXPECT_FALSE(vororeOf(v).riding);
    bool logged = false;
    for (const std::string& line : host.logs) logged |= line.find("the ride ends") != std::string::npos;
    EXPECT_TRUE(logged);
}

// ---------------------------------------------------------------- the no-walk box

TEST_F(Deb, ANoWalkBoxBlocksOnlyAWalkerHeadingIntoIt) {
    using actors::npcnowalk::blocksAhead;
    Actor* walker = make(200);  // body 192..208
    // 17 x 64 from its parameter, centred on its point (the odd pixel dropped).
    Actor* box = systems::actors::createImpl(&actors::npcnowalk::NpcNoWalkImpl, {px(212), px(kFloorY - 20)},
                                             17u | 64u << 16);
    EXPECT_EQ(box->body, (drune::types::Body{px(204), px(kFloorY - 52), 17, 64}));
    EXPECT_EQ(box->flags, systems::actors::afObstructive | systems::actors::afNotObstacle);
    EXPECT_TRUE(blocksAhead(walker, +1)) << "its centre is ahead";
    EXPECT_FALSE(blocksAhead(walker, -1)) << "behind him";
    EXPECT_FALSE(blocksAhead(walker, 0)) << "standing still has no ahead";
    walker->body.x = px(204 - 16);  // touching its left edge: no overlap
    EXPECT_FALSE(blocksAhead(walker, +1));
    walker->body.x = px(214);  // past its centre, still over it
    EXPECT_TRUE(blocksAhead(walker, -1));
    EXPECT_FALSE(blocksAhead(walker, +1));
}

}  // namespace
}  // namespace npctest
