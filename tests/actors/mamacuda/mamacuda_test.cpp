// The submarine's companions on the props' small level, carried by a body
// double: the nose's armour, contact and volley, the chain's links, the
// pilot's damage and the bomb spawner's stages and its need for two slots.
#include "actors/mamacuda/mamacuda.h"

#include <gtest/gtest.h>

#include "actors/bullet.h"
#include "actors/goonzbomb.h"
#include "actors/npcs/goon.h"
#include "actors/shadebeam.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "systems/explosions.h"
#include "tests/actors/mamacuda/body_double.h"
#include "tests/actors/rides_fixture.h"

namespace {

using namespace ridetest;
namespace mamacuda = actors::mamacuda;
namespace gfx = korri::graphics;
using bodydouble::BodyDoubleImpl;

// Effect ids the spawner tests look up through played(): 92 is expected as soon as a homing
// spawner is made, 91 by the time a static bomb's spawner has reached its hold.
constexpr int kSfxBeam = 92, kSfxDrop = 91;

// The base SetUp runs first, and the debris, explosion, bullet and beam systems are opened on top
// of it. A test must call makeBody() before nose(), pilot() or n(), because those three read
// through body, which starts out null.
class Submarine : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        open(40);
        openDebrisSys();
        openExplosionSys();
        openBulletSys();
        actors::shadebeam::openShadeBeams();
    }
    // The body double centred at pixel (x, y) and its nose.
    Actor* makeBody(int64_t x, int64_t y) {
        body = make(&BodyDoubleImpl, x, y);
        return body;
    }
    // Both companions are looked up afresh through the double's references on each call, so a test
    // never keeps its own copy of the pointers.
    Actor* nose() const { return bodydouble::of(body).nose.get(); }
    Actor* pilot() const { return bodydouble::of(body).pilot.get(); }
    mamacuda::MamacudaNose& n() const { return mamacuda::noseOf(nose()); }
    // Steps this one actor and nothing else, so a loop around it counts that actor's own updates
    // and whatever it spawns stays where it was made. Tests that need the whole level to run, or
    // destroyed actors to leave the pool, call frame() instead.
    static void update(Actor* a) { a->impl->update(a); }
    // The player's body with its top-left at pixel (x, y), shield as given;
    // invulnerable for a while, so that a blow leaves him standing.
    static void putPlayer(int64_t x, int64_t y, bool shield = true) {
        // The player is global state shared by all the actors, so everything a blow or an earlier
        // case may have changed is put back here. Clearing knockbackVel matters most, since hurt()
        // reads the last blow from it.
        player::State& p = player::state;
        p.body.x = px(x);
        p.body.y = px(y);
        p.vel = p.knockbackVel = {};
        p.invulnTimer = 30;
        p.hasShield = shield;
        p.shieldRegenTimer = 0;
        p.mode = player::pmNormal;
    }
    // A blow is recognised by its upward kick: -768 is 3 pixels in the 1/256 pixel units of
    // positions and speeds. The answer is only meaningful if putPlayer() cleared the kick
    // beforehand.
    static bool hurt() { return player::state.knockbackVel.y == -768; }
    // Fills the pool up to `free` free slots with inert actors (chains of no nose).
    static void fillPool(int64_t free) {
        while (systems::actors::freeSlots() > free) make(&mamacuda::MamacudaTetherImpl, 0, 0);
    }
    Actor* body = nullptr;
};

// Only the exposed nose takes damage; a hit that uses up the armour snaps it back.
TEST_F(Submarine, TheNoseTakesDamageOnlyInItsArmouredStates) {
    makeBody(100, 100);
    for (uint8_t s = 0; s <= mamacuda::nsReturn; ++s) {
        // Going through nsExtend refills the armour to 18, so each state starts from the same
        // amount and the loss from one case does not carry into the next.
        mamacuda::setState(nose(), mamacuda::nsExtend);  // armour 18
        mamacuda::setState(nose(), s);
        const systems::actors::HitInfo shot{.kind = systems::actors::hkShot, .source = pilot(), .damage = 6, .player = 0};
        const uint32_t result = nose()->impl->hit(nose(), &shot);
        const bool armoured = s == mamacuda::nsExposed || s == mamacuda::nsRamOut;
        // A result of 1 lets the shot pass and 0 stops it. Only the attached nose is passed
        // through; the other unarmoured states stop the shot yet keep all 18 points.
        EXPECT_EQ(result, s == mamacuda::nsAttached ? 1u : 0u) << int(s);
        // A hit of 6 leaves 18 - 6 = 12 where the armour counts.
        EXPECT_EQ(n().armour, armoured ? 12 : 18) << int(s);
        if (armoured) {
            EXPECT_EQ(actors::prop::animId(n().anim), gfx::animNoseFlash);
        }
    }
    for (uint8_t s : {mamacuda::nsExposed, mamacuda::nsRamOut}) {
        mamacuda::setState(nose(), mamacuda::nsExtend);
        mamacuda::setState(nose(), s);
        // Damage of exactly 18 brings the armour to zero and no further, which checks the boundary
        // itself: nothing left must already mean a snap back.
        const systems::actors::HitInfo big{.kind = systems::actors::hkShot, .source = pilot(), .damage = 18, .player = 0};
        nose()->impl->hit(nose(), &big);
        EXPECT_EQ(n().state, mamacuda::nsSnapBack) << "snaps back at the armour's end, from " << int(s);
    }
    // Its own shots pass through it.
    Actor* shot = actors::bullet::fire({px(100), px(100)}, {1536, 0}, -1, true, -1, 0);
    // In this state the pilot's hit above gave 0, so a 1 here can only come from the shot being
    // recognised as the nose's own.
    mamacuda::setState(nose(), mamacuda::nsExposed);
    const systems::actors::HitInfo own{.kind = systems::actors::hkShot, .source = shot, .damage = 6, .player = 0};
    EXPECT_EQ(nose()->impl->hit(nose(), &own), 1u);
}

TEST_F(Submarine, TheFlashEndsBackOnTheExposedPicture) {
    makeBody(100, 100);
    mamacuda::setState(nose(), mamacuda::nsExtend);  // armour 18
    mamacuda::setState(nose(), mamacuda::nsExposed);
    // One point of damage leaves 17 of 18, so the nose flashes but stays exposed and has a picture
    // to go back to.
    const systems::actors::HitInfo shot{.kind = systems::actors::hkShot, .source = pilot(), .damage = 1, .player = 0};
    nose()->impl->hit(nose(), &shot);
    // The local n hides the fixture's n(), hence this->n() in this test. The limit of 20 ends the
    // loop if the flash never does, and the last check then reports it.
    int n = 0;
    for (; actors::prop::animId(this->n().anim) == gfx::animNoseFlash && n < 20; ++n) update(nose());
    EXPECT_EQ(actors::prop::animId(this->n().anim), gfx::animNoseExposed);
    EXPECT_LT(n, 20);
}

// Rammed into the player: the ram ends in that update and the blow hurts.
TEST_F(Submarine, ARamThatReachesThePlayerSnapsBackAndHurts) {
    makeBody(100, 189);  // the nose's rows 156..191, the player's 165..191
    putPlayer(200, kFloorY - 27);
    mamacuda::setState(nose(), mamacuda::nsRamOut);
    EXPECT_TRUE(n().dangerous);
    // Taken before the first update, while the nose is still in place, to compare with the home
    // the ram remembers and with where the nose finally stops.
    const int32_t home = nose()->body.x;
    int updates = 0;
    while (n().state == mamacuda::nsRamOut && updates < 200) {
        update(nose());
        ++updates;
    }
    EXPECT_EQ(n().state, mamacuda::nsSnapBack);
    EXPECT_TRUE(hurt());
    EXPECT_EQ(n().homeX, home);
    // Back home along the chain.
    mamacuda::setState(nose(), mamacuda::nsPullHome);
    // The count runs on from the ram, so 400 limits both trips together.
    while (!n().done && updates < 400) {
        update(nose());
        ++updates;
    }
    // The return must be exact to the 1/256 pixel and leave no speed behind; otherwise the nose
    // would creep away from its mount with each ram.
    EXPECT_EQ(nose()->body.x, home);
    EXPECT_EQ(n().vx, 0);
}

TEST_F(Submarine, ARamStopsAtAWall) {
    // Column 20 of 16 pixel cells begins at x 320, and the twelve rows cover the 192 pixels down
    // to the floor, so the nose cannot pass over or under.
    for (int row = 0; row < 12; ++row) world::cellRef(20, row) = 1;  // a wall at x 320
    makeBody(150, 150);
    // The player stands to the left, behind the ram, so only the wall can end it.
    putPlayer(20, kFloorY - 27);
    mamacuda::setState(nose(), mamacuda::nsRamOut);
    int updates = 0;
    while (n().state == mamacuda::nsRamOut && updates < 300) {
        update(nose());
        ++updates;
    }
    EXPECT_EQ(n().state, mamacuda::nsSnapBack);
    // The shift drops the 8 fraction bits. Adding the width gives the nose's right edge, which
    // must touch the wall without entering it or stopping short.
    EXPECT_EQ((nose()->body.x >> 8) + nose()->body.w, 320);
    EXPECT_FALSE(hurt());
}

// Touching the nose: the ram and the snap's first five frames hurt (so
// does any contact against a raised shield); afterwards it is a block.
TEST_F(Submarine, ContactHurtsInItsWindowAndPushesAfterwards) {
    struct Case {
        uint8_t state;
        int64_t frame;  // the animation's frame index
        bool shield;
        bool hurts;
    };
    // Frames 4 and 5 of the snap are the two sides of the hurting window. The two nsCharge rows
    // differ only in the shield, so the shield alone turns a push into a blow.
    const Case cases[] = {
        {mamacuda::nsSnapBack, 0, false, true},  {mamacuda::nsSnapBack, 4, false, true},
        {mamacuda::nsSnapBack, 5, false, false}, {mamacuda::nsRecoil, 0, false, false},
        {mamacuda::nsCharge, 0, false, false},   {mamacuda::nsCharge, 0, true, true},
        {mamacuda::nsRestOut, 0, true, false},   // not dangerous: nothing at all
    };
    makeBody(100, 150);
    for (const Case& c : cases) {
        mamacuda::setState(nose(), c.state);
        // Set after setState(), so that the wanted frame stands whatever the state change does to
        // the animation.
        n().anim.frame = c.frame;
        n().anim.timer = 5;
        n().vx = 0;
        // Nose and player are placed anew for each case, as the update moves at least one of them
        // in some cases. At 36 pixels high, the nose rests with its lower edge on the floor.
        nose()->body.x = px(150);
        nose()->body.y = px(kFloorY - 36);
        putPlayer(160, kFloorY - 27, c.shield);  // inside the nose's right half
        const int32_t before = player::state.body.x;
        update(nose());
        EXPECT_EQ(hurt(), c.hurts) << int(c.state) << " frame " << c.frame;
        if (!c.hurts && n().dangerous) {
            EXPECT_GT(player::state.body.x, before) << "pushed out to the right";
        }
        if (!n().dangerous) {
            EXPECT_EQ(player::state.body.x, before);
        }
    }
}

TEST_F(Submarine, TheVolleyFiresSixShots) {
    makeBody(100, 100);
    // Far off and high up, so that contact with the player does not disturb the volley.
    putPlayer(400, 20);
    mamacuda::setState(nose(), mamacuda::nsCharge);
    int updates = 0;
    while (n().state == mamacuda::nsCharge && updates < 100) {
        update(nose());
        ++updates;
    }
    EXPECT_EQ(updates, 51) << "50 frames of charge, then the fire";
    // The count continues from the 51 updates of the charge, so 200 limits the charge and the fire
    // together.
    while (n().state == mamacuda::nsFire && updates < 200) {
        update(nose());
        ++updates;
    }
    EXPECT_EQ(n().state, mamacuda::nsRecoil);
    int shots = 0;
    // Only the nose was updated, so the bullets have neither flown off nor struck anything and the
    // whole volley can be counted at the end.
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (a->impl != &actors::bullet::BulletImpl) continue;
        ++shots;
        EXPECT_TRUE(systems::actors::dataOf<actors::bullet::Bullet>(a).hostile);
        EXPECT_EQ(systems::actors::dataOf<actors::bullet::Bullet>(a).vel.x, 1536);
    }
    EXPECT_EQ(shots, 6);
}

TEST_F(Submarine, TheChainHasALinkPerSixteenPixelsAndOneMore) {
    makeBody(100, 100);
    Actor* t = n().tether.get();
    ASSERT_NE(t, nullptr);
    mamacuda::MamacudaTether& c = mamacuda::tetherOf(t);
    const struct {
        int32_t distance;  // pixels between the nose and its home
        int64_t links;
    } cases[] = {{0, 1}, {15, 1}, {16, 2}, {100, 7}, {-100, 7}};
    // A fixed camera keeps the number of links drawn from depending on where an earlier test left
    // the view.
    drune::systems::camera::cameraOffset = {0, 0};
    for (const auto& k : cases) {
        c.visible = true;
        c.home = {px(60), px(100)};
        c.position = {px(60 + k.distance), px(100)};
        c.facingLeft = k.distance < 0;
        c.startX = 160;
        c.startY = 60;
        // Links are the whole sixteens in the distance plus one, whatever the direction: 15 / 16
        // gives 0 and one link, 100 / 16 gives 6 and seven links. tetherSegments() returns the
        // count without the extra one.
        EXPECT_EQ(mamacuda::tetherSegments(t) + 1, k.links);
        // objNum counts down as sprites are added, so the number drawn is the value before minus
        // the value after.
        const int before = drune::objs::objNum;
        t->impl->draw(t);
        EXPECT_EQ(before - drune::objs::objNum, k.links) << k.distance;
    }
    // The chain still spans the 100 pixels of the last case, so drawing nothing is due to the flag
    // alone.
    c.visible = false;
    const int before = drune::objs::objNum;
    t->impl->draw(t);
    EXPECT_EQ(drune::objs::objNum, before);
}

TEST_F(Submarine, TheChainGoesWithItsNose) {
    makeBody(100, 100);
    // Fetched first, because the way to the chain leads through the nose's data.
    Actor* t = n().tether.get();
    systems::actors::destroyActor(nose());
    // Destroying the nose only marks the chain at once. The chain itself leaves in the next frame,
    // when its null impl shows the slot as free.
    EXPECT_TRUE(mamacuda::tetherOf(t).noseGone);
    frame();
    EXPECT_EQ(t->impl, nullptr);
}

// The deviation: a nose made when the pool had no room for its chain.
TEST_F(Submarine, ANoseWithoutAChainRunsWithoutIt) {
    // The single free slot goes to the nose itself, which leaves none for the chain.
    fillPool(1);
    Actor* lone = make(&mamacuda::MamacudaNoseImpl, 100, 100);
    ASSERT_NE(lone, nullptr);
    EXPECT_FALSE(mamacuda::noseOf(lone).tether.get());
    mamacuda::setState(lone, mamacuda::nsRamOut);
    for (int i = 0; i < 30; ++i) update(lone);
    mamacuda::setState(lone, mamacuda::nsAttached);
    update(lone);
    EXPECT_TRUE(mamacuda::noseOf(lone).done);
}

TEST_F(Submarine, ThePilotTakesHitsOnlyWhileActiveAndFromSomething) {
    makeBody(100, 100);
    mamacuda::MamacudaPilot& p = mamacuda::pilotOf(pilot());
    const struct {
        bool active, source;
        // The pilot answers 4 to a hit she refuses and 0 to one she takes; a hit without a source
        // is refused even while she is active.
        uint32_t result;
    } cases[] = {{false, true, 4}, {true, false, 4}, {false, false, 4}, {true, true, 0}, {true, true, 0}};
    // Stored damage adds up over the hits taken, 6 and then 12, and refused hits leave it alone.
    // lastDamage holds just the latest, so it ends at 6.
    int64_t stored = 0;
    for (const auto& c : cases) {
        p.active = c.active;
        p.hit = false;
        const systems::actors::HitInfo info{.kind = systems::actors::hkShot, .source = c.source ? body : nullptr, .damage = 6,
                                            .player = 0};
        EXPECT_EQ(pilot()->impl->hit(pilot(), &info), c.result);
        EXPECT_EQ(p.hit, c.result == 0);
        if (c.result == 0) stored += 6;
        EXPECT_EQ(p.storedDamage, stored);
    }
    EXPECT_EQ(p.lastDamage, 6);
}

TEST_F(Submarine, TheBodyCarriesThePilotAndDrawsHer) {
    makeBody(100, 100);
    // A speed of one pixel per frame, so that a pilot placed from the body's old position would
    // show up as a pixel behind.
    bodydouble::of(body).vx = 256;
    drune::systems::camera::cameraOffset = {0, 0};
    frame();
    EXPECT_EQ(pilot()->body.x, bodydouble::cornerX(body) + px(19));
    EXPECT_EQ(pilot()->body.y, bodydouble::cornerY(body));
    EXPECT_EQ(pilot()->layer, 110);
    EXPECT_EQ(nose()->layer, 109);
}

// A homing bomb: 30 frames aiming, 10 widening (a beam starts 16 wide and
// widens by 25), 30 holding, 11 fading.
TEST_F(Submarine, TheSpawnerGoesThroughItsStagesOnTime) {
    putPlayer(100, 20);  // left of both arenas
    for (uint8_t style : {0, 1}) {
        // Set before the spawn, as homingAimX() takes no arena argument and its result has to
        // follow this style.
        mamacuda::state.mamacudaCombatStyle = style;
        effects();
        mamacuda::spawnHomingBomb(true, 5);
        Actor* s = nullptr;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &mamacuda::GoonzbombSpawnerImpl) s = a;
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(played(kSfxBeam));
        Actor* beam = mamacuda::spawnerOf(s).beam.get();
        ASSERT_NE(beam, nullptr);
        EXPECT_EQ(actors::shadebeam::view(beam).bottomY, mamacuda::getArenaBottom(style));
        EXPECT_EQ(s->body.y, px(mamacuda::getArenaTop(style) - (style == 1 ? 90 : 0)));
        int stageLength[4] = {};
        Actor* dropped = nullptr;
        int updates = 0;
        while (s->impl == &mamacuda::GoonzbombSpawnerImpl && updates < 300) {
            // Each update is counted for the stage it starts in, so the four lengths add up to the
            // spawner's whole life: 30 + 10 + 30 + 11 = 81 updates, well inside the limit of 300.
            ++stageLength[mamacuda::spawnerOf(s).stage];
            update(s);
            ++updates;
            // The bomb is noted when it first appears and is never updated itself, so the checks
            // below see the position and speed it was dropped with.
            if (!dropped)
                for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
                    if (a->impl == &actors::goonzbomb::GoonzBombImpl) dropped = a;
        }
        EXPECT_EQ(stageLength[0], 30);
        EXPECT_EQ(stageLength[1], 10);
        EXPECT_EQ(stageLength[2], 30);
        EXPECT_EQ(stageLength[3], 11);
        EXPECT_EQ(beam->impl, nullptr) << "the beam goes with it";
        ASSERT_NE(dropped, nullptr);
        const actors::goonzbomb::GoonzBomb& b = actors::goonzbomb::of(dropped);
        EXPECT_TRUE(b.flame);
        EXPECT_EQ(b.passThrough, 5);
        EXPECT_EQ(b.vy, style == 1 ? 512 : 0);
        EXPECT_EQ(dropped->body.x + px(10), mamacuda::homingAimX());
        // The bomb's aiming point lies 10 pixels right of and 26 below its corner. It starts 64
        // pixels above the arena's top, or 64 + 150 = 214 above it in style 1.
        EXPECT_EQ(dropped->body.y + px(26), px(mamacuda::getArenaTop(style) - 64 - (style == 1 ? 150 : 0)));
        EXPECT_EQ(mamacuda::homingAimX(), px(mamacuda::getArenaLeft(style) + 20)) << "the player's x kept inside";
        // Destroyed and flushed with a frame, so that the second style's search cannot pick up
        // this bomb.
        systems::actors::destroyActor(dropped);
        frame();
    }
}

TEST_F(Submarine, AStaticBombStartsLightingAtOnce) {
    mamacuda::spawnStaticBomb(px(900), false, 0);
    Actor* s = nullptr;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &mamacuda::GoonzbombSpawnerImpl) s = a;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(mamacuda::spawnerOf(s).stage, mamacuda::ssLight);
    EXPECT_EQ(s->body.x, px(900));
    // Ten updates are the whole widening stage, the same length as for a homing bomb, so the
    // spawner has just entered its hold.
    for (int i = 0; i < 10; ++i) update(s);
    EXPECT_EQ(mamacuda::spawnerOf(s).stage, mamacuda::ssHold);
    EXPECT_TRUE(played(kSfxDrop));
}

TEST_F(Submarine, SpawnersNeedTwoFreeSlots) {
    const auto spawners = [] {
        int n = 0;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            n += a->impl == &mamacuda::GoonzbombSpawnerImpl;
        return n;
    };
    fillPool(1);
    // Takes the last slot and keeps a pointer to it, so that exactly one can be given back later.
    Actor* last = make(&mamacuda::MamacudaTetherImpl, 0, 0);
    mamacuda::spawnStaticBomb(px(900), false, 0);
    mamacuda::spawnHomingBomb(false, 0);
    EXPECT_EQ(spawners(), 0);
    EXPECT_EQ(systems::actors::freeSlots(), 0);
    systems::actors::destroyActor(last);
    // A destroyed actor's slot is counted as free only after a frame has passed.
    frame();
    ASSERT_EQ(systems::actors::freeSlots(), 1);
    mamacuda::spawnStaticBomb(px(900), false, 0);
    mamacuda::spawnHomingBomb(false, 0);
    EXPECT_EQ(spawners(), 0) << "one slot is not enough";
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &mamacuda::MamacudaTetherImpl) {
            systems::actors::destroyActor(a);
            break;
        }
    frame();
    ASSERT_EQ(systems::actors::freeSlots(), 2);
    mamacuda::spawnHomingBomb(false, 0);
    EXPECT_EQ(spawners(), 1);
    // The spawner and its beam have used up both slots.
    EXPECT_EQ(systems::actors::freeSlots(), 0);
}

TEST_F(Submarine, TheArenasAndTheirCentres) {
    // Arena bounds and centres are whole pixels; callers convert them with px() before comparing
    // them with body positions.
    EXPECT_EQ(mamacuda::getArenaCenter(0), (drune::types::Vec2i{952, 918}));
    EXPECT_EQ(mamacuda::getArenaCenter(1), (drune::types::Vec2i{776, 1048}));
    EXPECT_EQ(mamacuda::getArenaLeft(1), 640);
    EXPECT_EQ(mamacuda::getArenaRight(0), 1084);
}

// Goons told to follow the submarine ride at its centre.
TEST_F(Submarine, AFollowingGoonRidesAtTheSubmarinesCentre) {
    // This is the real submarine, not the double, so nose() and pilot() must not be used in this
    // test.
    body = make(&mamacuda::MamacudaImpl, 200, 100);
    Actor* g = make(&actors::npcs::goon::GoonImpl, 150, 100);
    actors::npcs::goon::of(g).leader = systems::actors::ActorRef(body);
    actors::npcs::goon::of(g).mode = actors::npcs::goon::gmFollow;
    update(g);
    EXPECT_EQ(g->body.x + px(8), body->body.x + px(24));
    // The submarine's centre is 18.5 pixels below its corner, the added 128 being the half pixel,
    // while the goon's is 8 below its own. Only the goon is updated, so the submarine has not
    // moved in between.
    EXPECT_EQ(g->body.y + px(8), body->body.y + px(18) + 128);
}

}  // namespace
