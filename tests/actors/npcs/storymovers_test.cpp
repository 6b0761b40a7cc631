// The characters the story moves: Alby and his ship, the ghost mother and
// her babies, the cherubs and the riding inmates, the posers (Fennor,
// Tootie, Harpon, Bughero) and the two that appear and hide (Chopo, Precise).
#include <gtest/gtest.h>

#include "actors/npcs/aelia.h"
#include "actors/npcs/alby.h"
#include "actors/npcs/appearhide.h"
#include "actors/npcs/movers.h"
#include "actors/npcs/posers.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "npc_fixture.h"
#include "output/levelprocs/links.h"
#include "systems/dustfx.h"
#include "wendle/savedata.h"
#include "korri/utils.h"
#include "scripts/echelonindustrialscripts.h"

namespace npctest {
namespace {

namespace gfx = korri::graphics;
namespace camera = drune::systems::camera;
using namespace actors::npcs;
using drune::types::Vec2f;
using savedata::sav;

// The y of the player's body when the feet are on the floor, in pixels.
constexpr int64_t kPlayerTop = kFloorY - systems::player::kBodyHeight;

Actor* make(const ActorImpl* kind, int64_t x, int64_t y, uint32_t param = 0) {
    return systems::actors::createImpl(kind, {px(x), px(y)}, param);
}
uint16_t animOf(const Actor* a) { return actors::prop::animId(npcFieldsOf(a).anim); }
bool flipped(const Actor* a) { return (npcFieldsOf(a).obj.attr1 & actors::prop::kHFlip) != 0; }
// Sizes are in pixels and positions in 1/256 pixels, so half a width is w * 128: a 32 pixel body
// has its centre 4096 units, or 16 pixels, from its left edge.
Vec2f centre(const drune::types::Body& b) { return {b.x + b.w * 128, b.y + b.h * 128}; }
Vec2f centre(const Actor* a) { return centre(a->body); }
// Slot 0 is the first player's: the actor found there is the one that player would talk to.
bool holds(const Actor* a) { return actors::prop::interactorOf(0) == a; }
// Searches every line logged so far in the test for a part of the text, so it tells that something
// was said, not when or how often.
bool logged(const test::FakeHost& host, const std::string& text) {
    return std::any_of(host.logs.begin(), host.logs.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// ---------------------------------------------------------------- Alby

class Alby : public NpcTest {};

TEST_F(Alby, HeAndHisShipSpawnOnlyOnThePlanetOfTheVisitCount) {
    struct Case {
        uint8_t visits;
        int planet;  // the one planet of the count
    };
    // Counts 0 to 7 each have their planet, and 8 is back on 2, as is 200, which lies past the
    // table and uses its last entry.
    const Case cases[] = {{0, 2}, {1, 4}, {2, 5}, {3, 3}, {4, 9}, {5, 6}, {6, 7}, {7, 12}, {8, 2}, {200, 2}};
    for (const Case c : cases) {
        sav.albyVisits = c.visits;
        for (int planet = 0; planet < 20; ++planet) {
            SCOPED_TRACE(testing::Message() << int{c.visits} << " visits, planet " << planet);
            systems::world::state.currentPlanet = static_cast<uint8_t>(planet);
            const bool here = planet == c.planet;
            // A null spawn info has to be accepted and means there is no further condition.
            EXPECT_EQ(AlbyImpl.canSpawn(nullptr), here);
            EXPECT_EQ(AlbyShipImpl.canSpawn(nullptr), here);
            EXPECT_EQ(alby::onCurrentPlanet(), here);
        }
    }
    // The count past the table reads as the last visit, said once.
    EXPECT_EQ(std::count_if(host.logs.begin(), host.logs.end(),
                            [](const std::string& l) { return l.find("past his table") != std::string::npos; }),
              1);
}

TEST_F(Alby, AGuardThatSaysNoKeepsBothAwayOnHisPlanet) {
    sav.albyVisits = 0;
    // Planet 2 is right for a count of zero, so the guard alone decides the answer.
    systems::world::state.currentPlanet = 2;
    for (bool guard : {true, false}) {
        SCOPED_TRACE(guard);
        // The unary plus turns each lambda without captures into a plain function pointer.
        systems::levels::SpawnInfo info = {.spawnProc = guard ? proc(+[] { return true; }) : proc(+[] { return false; })};
        EXPECT_EQ(AlbyImpl.canSpawn(&info), guard);
        EXPECT_EQ(AlbyShipImpl.canSpawn(&info), guard);
    }
}

TEST_F(Alby, TurnsWithASoundAndIdlesAgainOnceTheTurnPictureRunsOut) {
    open(40);
    Actor* a = make(&AlbyImpl, 200, kFloorY - 16);
    // Reading the effects also empties the record, so the next check covers just the calls after
    // this one.
    effects();
    alby::faceRight(a);  // already facing right: nothing
    EXPECT_TRUE(effects().empty());
    EXPECT_TRUE(alby::facingRight(a));
    alby::faceLeft(a);
    EXPECT_EQ(effects(), std::vector<int>{165});
    EXPECT_TRUE(alby::facingLeft(a));
    EXPECT_EQ(animOf(a), gfx::animNpcAlbyTurn);
    int updates = 0;
    // The limit of 20 keeps a turn that never ends from hanging the test; it would then fail on
    // the count.
    while (animOf(a) == gfx::animNpcAlbyTurn && updates < 20) {
        update(a);
        ++updates;
    }
    EXPECT_EQ(updates, 4) << "the turn picture shows for its duration + 1";
    // The idle picture must start from its first frame and not carry on from the turn's position.
    EXPECT_EQ(npcFieldsOf(a).anim.frame, 0);
    // After his travels the idle look is his last one.
    sav.albyVisits = 8;
    alby::setToIdle(a);
    EXPECT_EQ(animOf(a), gfx::animNpcAlbyHome);
}

TEST_F(Alby, TheShockedHopRisesTenUpdatesAndEndsWithTheTwentiethEachTime) {
    open(40);
    Actor* a = make(&AlbyImpl, 200, kFloorY - 16);
    effects();
    const int32_t body = a->body.y;
    // The second hop must match the first, which shows that landing resets the speed and the
    // offset completely.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Without this the sound's repeat guard could swallow the second round's sound, as no
        // frames pass between the rounds.
        drune::audio::soundState.soundCooldown = 0;
        alby::setToShocked(a);
        EXPECT_EQ(effects(), std::vector<int>{11});
        EXPECT_EQ(alby::fieldsOf(a).vy, -512);
        int32_t top = 0, risingFor = 0, prev = 0;
        int updates = 0;
        // The offset is 0 before the first update too, so the condition can only be tested after
        // one has run.
        do {
            update(a);
            ++updates;
            const int32_t h = alby::fieldsOf(a).hopOffset;
            // Up is negative, so an update counts as rising when the offset has become smaller
            // than before.
            if (h < prev) ++risingFor;
            top = std::min(top, h);
            prev = h;
        } while (alby::fieldsOf(a).hopOffset != 0 && updates < 40);
        EXPECT_EQ(updates, 20);
        EXPECT_EQ(risingFor, 10);
        // The figures fit a pull of 51 added to the speed before each move: ten moves from -512
        // give -5120 + 51 * 55 = -2315, a little over 9 pixels. The eleventh speed is +49, so he
        // falls from there, and the twentieth move would pass the start and ends at 0.
        EXPECT_EQ(top, -2315);
        EXPECT_EQ(a->body.y, body) << "only the sprite hops";
        EXPECT_EQ(animOf(a), gfx::animNpcAlbyShocked) << "the shocked look stays";
    }
}

TEST_F(Alby, TheShipCopiesItsPictureOnceAfterCreateAndResumeEvenOffScreen) {
    open(40);
    Actor* s = make(&AlbyShipImpl, 2000, kFloorY - 32);  // far off the screen
    auto& ship = npcFieldsOf(s);
    // The flag asks for the picture to be copied on the next draw. Creation and resume both set
    // it, and the draw must clear it even when the ship is too far away to be seen, or the picture
    // would be missing when it comes into view.
    EXPECT_TRUE(ship.framePending);
    s->impl->draw(s);
    EXPECT_FALSE(ship.framePending) << "copied although off screen";
    s->impl->suspend(s);
    s->impl->resume(s);
    EXPECT_TRUE(ship.framePending);
    s->impl->draw(s);
    EXPECT_FALSE(ship.framePending);
    EXPECT_EQ(s->impl->interact, nullptr) << "no talk";
}

// ---------------------------------------------------------------- the ghosts

class Ghosts : public NpcTest {
protected:
    void SetUp() override {
        NpcTest::SetUp();
        open(40);
        frames(3);
    }
    // A following baby whose centre is (dx, dy) pixels from the player's.
    Actor* babyAt(int32_t dx, int32_t dy) {
        // The centre is already in 1/256 pixels, so the actor is created directly; the make above
        // would scale it a second time.
        const Vec2f p = centre(systems::player::state.body);
        Actor* b = systems::actors::createImpl(&AeliaBabyImpl, {p.x + px(dx), p.y + px(dy)}, 0);
        aelia::startFollowing(b);
        return b;
    }
};

TEST_F(Ghosts, AFollowingBabyIsPulledBeyondSixtyPixelsAndPushedWithinThirty) {
    struct Case {
        int32_t dx;
        int sign;  // of the x speed after one update: +1 towards the player's right
    };
    // dx is the baby's offset from the player; pulled means moving towards -dx.
    const Case cases[] = {{61, -1}, {60, 0}, {45, 0}, {30, 0}, {29, 1}, {-61, 1}, {-29, -1}};
    // Both limits belong to the quiet band: at exactly 30 and 60 pixels the speed stays 0. At 29
    // the baby is on the player's right and is pushed further right, hence +1, while at 61 it is
    // drawn back, hence -1.
    for (const Case c : cases) {
        SCOPED_TRACE(c.dx);
        Actor* b = babyAt(c.dx, 0);
        update(b);
        const int32_t vx = aelia::babyOf(b).vx;
        // This gives -1, 0 or +1, so the test fixes the direction and leaves the strength free.
        EXPECT_EQ((vx > 0) - (vx < 0), c.sign);
        EXPECT_EQ(flipped(b), vx > 0) << "faces the way it floats";
        // Removed before the next case, because babies close together push each other and would
        // spoil the speed.
        systems::actors::destroyActor(b);
    }
}

TEST_F(Ghosts, BabiesNeverFloatFasterThanTwoPixelsSidewaysOrFourUpAndDown) {
    // Far enough away on both axes for the pull to reach the limits. The checks ask for equality,
    // so the caps must really be reached: 512 is 2 pixels a frame and 1024 is 4.
    Actor* b = babyAt(1000, 1000);
    int32_t fastX = 0, fastY = 0;
    for (int i = 0; i < 200; ++i) {
        update(b);
        fastX = std::max(fastX, std::abs(aelia::babyOf(b).vx));
        fastY = std::max(fastY, std::abs(aelia::babyOf(b).vy));
    }
    EXPECT_EQ(fastX, 512);
    EXPECT_EQ(fastY, 1024);
}

TEST_F(Ghosts, SiblingsTwelvePixelsApartPushEachOtherAndThirteenDoNot) {
    for (int apart : {12, 13}) {
        SCOPED_TRACE(apart);
        // At 45 pixels the player neither pulls nor pushes, so any speed comes from the sibling.
        Actor* a = babyAt(45, 0);
        Actor* b = babyAt(45 + apart, apart);
        // Only the first baby is updated, yet both must get a speed: one update pushes the pair
        // apart by equal amounts. Twelve pixels are 3072 units, and 3072 * 4 >> 8 gives 48 for one
        // and -48 for the other.
        update(a);
        const bool pushed = aelia::babyOf(b).vx != 0;
        EXPECT_EQ(pushed, apart == 12);
        if (pushed) {
            EXPECT_EQ(aelia::babyOf(b).vx, (px(apart) * 4) >> 8);
            EXPECT_EQ(aelia::babyOf(a).vx, -((px(apart) * 4) >> 8));
        }
        systems::actors::destroyActor(a);
        systems::actors::destroyActor(b);
    }
}

TEST_F(Ghosts, TheMotherTakesFollowersIntoHerSpotsInOrderAndNoFifth) {
    Actor* mother = make(&AeliaImpl, 200, kFloorY - 32);
    aelia::receiveBabies(mother);
    EXPECT_EQ(aelia::fieldsOf(mother).babyCount, 0) << "nobody follows yet";
    Actor* waiting = babyAt(100, 0);
    // Put back to waiting, so it stands near the mother's call without following anyone and must
    // be passed over.
    aelia::babyOf(waiting).state = bsWaiting;
    Actor* first = babyAt(40, 0);
    Actor* second = babyAt(-40, 0);
    aelia::receiveBabies(mother);
    ASSERT_EQ(aelia::fieldsOf(mother).babyCount, 2);
    // Taken in active-list order: the later one is listed first.
    EXPECT_EQ(aelia::fieldsOf(mother).babies[0].get(), second);
    EXPECT_EQ(aelia::fieldsOf(mother).babies[1].get(), first);
    const Vec2f c = centre(mother);
    EXPECT_EQ(aelia::babyOf(second).target, (Vec2f{c.x - px(30), c.y - px(30)}));
    EXPECT_EQ(aelia::babyOf(first).target, (Vec2f{c.x + px(30), c.y - px(30)}));
    EXPECT_EQ(aelia::babyOf(waiting).state, bsWaiting);
    // Once taken, a baby must not be removed for being off screen, since she keeps it in her list.
    EXPECT_TRUE(first->flags & systems::actors::afNeverDespawn);
    // Two more fill the spots; a fifth keeps following (logged).
    babyAt(10, 0), babyAt(20, 0);
    aelia::receiveBabies(mother);
    Actor* fifth = babyAt(30, 0);
    // All four spots are taken by now, so the call must leave the count, the newcomer's state and
    // her list alone.
    aelia::receiveBabies(mother);
    EXPECT_EQ(aelia::fieldsOf(mother).babyCount, 4);
    EXPECT_EQ(aelia::babyOf(fifth).state, bsFollowing);
    EXPECT_TRUE(logged(host, "a fifth baby is left as it is"));
}

TEST_F(Ghosts, SheRemakesDeliveredBabiesAndTakesOnlyHersWhenSheGoes) {
    // Two delivered babies, bits 5 and 7. They are set before she is made because she rebuilds her
    // babies at creation.
    sav.croxcoFlags = (1 << 5) | (1 << 7);
    Actor* mother = make(&AeliaImpl, 200, kFloorY - 32);
    ASSERT_EQ(aelia::fieldsOf(mother).babyCount, 2);
    // Taken out now, because her fields are not to be read once she has been destroyed.
    Actor* mine[2] = {aelia::fieldsOf(mother).babies[0].get(), aelia::fieldsOf(mother).babies[1].get()};
    const Vec2f c = centre(mother);
    EXPECT_EQ(centre(mine[0]), c) << "made at her centre";
    EXPECT_EQ(aelia::babyOf(mine[0]).target, (Vec2f{c.x - px(30), c.y - px(30)}));
    EXPECT_EQ(aelia::babyOf(mine[1]).target, (Vec2f{c.x + px(30), c.y - px(30)}));
    Actor* stranger = babyAt(80, 0);
    systems::actors::destroyActor(mother);
    // The babies leave in their own update after she has gone, so each gets one. The stranger gets
    // one as well, to show that it stays.
    for (Actor* b : {mine[0], mine[1], stranger}) update(b);
    int babies = 0;
    for (Actor* o = systems::actors::firstActor(); o; o = systems::actors::nextActor(o)) babies += o->impl == &AeliaBabyImpl;
    EXPECT_EQ(babies, 1) << "only the stranger stays";
}

// ---------------------------------------------------------------- cherubs and inmates

class Movers : public NpcTest {
protected:
    void SetUp() override {
        NpcTest::SetUp();
        open(40);
        frames(3);
    }
};

TEST_F(Movers, ACherubArrivesWithinTwoPixelsAndGlidesNoFasterThanItsCap) {
    Actor* c = make(&CherubSweetImpl, 200, 100);
    const int32_t x = c->body.x;
    // Two pixels are 512 units, and the test is strict: 511 away on either side has arrived, 512
    // has not.
    for (const auto& [offset, arrived] : {std::pair{511, true}, std::pair{512, false}, std::pair{-511, true}}) {
        cherub::setTarget(c, {x + offset, c->body.y});
        EXPECT_EQ(cherub::atTarget(c), arrived) << offset;
    }
    cherub::setTarget(c, {x + px(400), c->body.y - px(400)});
    int32_t fastest = 0;
    for (int i = 0; i < 600; ++i) {
        const int32_t before = c->body.x;
        update(c);
        fastest = std::max(fastest, c->body.x - before);
    }
    // That is 89500 >> 8 = 349 units, about 1.36 pixels a frame. At this speed 400 pixels take
    // some 290 updates, so 600 are ample for the arrival checked next.
    EXPECT_EQ(fastest, (358 * 250) >> 8);
    EXPECT_TRUE(cherub::atTarget(c));
}

TEST_F(Movers, TheCherubsTalkFollowsTheGateFlagsAndReachesBelowThem) {
    struct Case {
        uint32_t flags;
        bool talks;
    };
    Actor* c = make(&CherubSourImpl, 200, kFloorY - 70);  // hovering: its body ends 54 px above the floor
    // Bit 8 alone silences the cherub and bit 9 lifts that again; bit 9 on its own changes
    // nothing. One cherub goes through all the cases, so it must let go of the player in the
    // second and claim them again in the third.
    for (const Case k : {Case{0, true}, Case{1u << 8, false}, Case{(1u << 8) | (1u << 9), true}, Case{1u << 9, true}}) {
        SCOPED_TRACE(k.flags);
        sav.echelonFlags = k.flags;
        // The body is 32 pixels high, so the player's top is 20 pixels under its bottom edge. The
        // bodies do not touch, and the talk zone has to reach down to the player.
        putPlayer(200, (c->body.y >> 8) + 32 + 20);  // 20 px below its body
        update(c);
        EXPECT_EQ(holds(c), k.talks);
    }
}

TEST_F(Movers, InmatesTalkOnlyInThePenAndTheUpperCity) {
    struct Case {
        uint8_t planet;
        const char* klik;
    };
    // In the upper city he says the friends' line the shared generator draws next.
    korri::utils::prngState = 1;
    // The expected line is worked out with the game's own function from the same seed. The seed is
    // set again before each interaction, so his draw is the same one.
    const std::string upperLine = "says " + std::to_string(scripts::echelonindustrialscripts::detail::friendMiscLine(korri::utils::prngStep()));
    const Case cases[] = {{10, "says 2175"}, {15, upperLine.c_str()}, {4, nullptr}};
    Actor* k = make(&KlikImpl, 200, kFloorY - 16);
    for (const Case c : cases) {
        systems::world::state.currentPlanet = c.planet;
        korri::utils::prngState = 1;
        // Empties the record, so the check below holds this interaction's talk alone, or nothing
        // on planet 4.
        talks();
        k->impl->interact(k);
        EXPECT_EQ(talks(), c.klik ? std::vector<std::string>{c.klik} : std::vector<std::string>{}) << int{c.planet};
    }
}

TEST_F(Movers, ARidingInmateSettlesAtHalfAPixelAFrameAndLeavesAGoneRide) {
    Actor* sub = make(&AlbyShipImpl, 300, kFloorY - 32);
    Actor* k = make(&SpatchiImpl, 200, kFloorY - 16);
    const int32_t startX = k->body.x;
    // The seat is given relative to the ridden actor, so this one comes out 100 pixels to the
    // right of where he stands. At half a pixel a frame 40 updates cover about 20 of them, so he
    // is still under way when the last step is measured.
    inmate::ride(k, sub, {startX + px(100) - sub->body.x, 0});
    int32_t last = 0;
    for (int i = 0; i < 40; ++i) {
        const int32_t before = k->body.x;
        update(k);
        last = k->body.x - before;
    }
    EXPECT_EQ(last, 128) << "0.5 px a frame once the speed settles";
    EXPECT_EQ(k->body.y, sub->body.y) << "sits at the ridden actor's height";
    // The ridden actor goes: the ride ends and he stays where he is (logged).
    systems::actors::destroyActor(sub);
    const drune::types::Body at = k->body;
    // The ride ends in his next update, not at the moment the ridden actor is destroyed. He must
    // notice that it has gone before using its position.
    update(k);
    EXPECT_FALSE(inmate::fieldsOf(k).riding);
    EXPECT_EQ(k->body.x, at.x);
    EXPECT_TRUE(logged(host, "Spatchi: the ridden actor is gone, the ride ends"));
}

// ---------------------------------------------------------------- posers

class Posers : public NpcTest {
protected:
    void SetUp() override {
        NpcTest::SetUp();
        open(40);
        frames(3);
        // Discards the sounds made while the level opened, so the tests below can compare the
        // whole record.
        effects();
    }
};

TEST_F(Posers, FennorPosesFlipsPosesAgainAndIdles) {
    Actor* f = make(&FennorImpl, 200, kFloorY - 32);
    fennor::faceLeft(f);  // facing left already: nothing
    EXPECT_TRUE(effects().empty());
    fennor::faceRight(f);
    EXPECT_EQ(effects(), std::vector<int>{165});
    std::vector<std::pair<int, bool>> changes;  // update, flipped
    bool was = flipped(f);
    // He turns in two halves: the old side through update 5, the flip on update 6, then the pose
    // on the new side until the idle look on update 11. Recording the changes shows that he flips
    // once and does not flip back.
    for (int i = 1; i <= 12; ++i) {
        update(f);
        if (flipped(f) != was) changes.push_back({i, flipped(f)});
        was = flipped(f);
        if (i == 10) {
            EXPECT_EQ(animOf(f), gfx::animNpcFennorTurn);
        }
        if (i == 11) {
            EXPECT_EQ(animOf(f), gfx::animNpcFennorIdle);
        }
    }
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{6, true}}));
    // A second turn in the middle of the first restarts the pose, still turning.
    fennor::turn(f);
    update(f);
    fennor::turn(f);
    EXPECT_TRUE(fennor::fieldsOf(f).turning);
    EXPECT_EQ(npcFieldsOf(f).anim.frame, 0);
}

TEST_F(Posers, TootieIdlesByHerselfAfterHerAppearance) {
    Actor* t = make(&TootieImpl, 200, kFloorY - 16);
    tootie::appear(t);
    int updates = 0;
    while (animOf(t) == gfx::animNpcTootieAppear && updates < 200) {
        update(t);
        ++updates;
    }
    // 49 updates in all: 35 + 13, and one more in which the finished timer is noticed.
    EXPECT_EQ(updates, 7 * 5 + 13 + 1) << "the update after the last picture's timer ran down";
    EXPECT_EQ(animOf(t), gfx::animNpcTootieIdle);
}

TEST_F(Posers, ATallHarponShowsHisTopAboveABodyJustOffTheScreen) {
    Actor* h = make(&HarponImpl, 200, kFloorY - 16);
    harpon::setTall(h, true);
    auto& cam = camera::cameraOffset;
    struct Case {
        int32_t bottomOnScreen;  // the body's bottom, screen rows
        bool body, top;
    };
    // The middle case is the one that matters: the body is no longer drawn while the part above it
    // still is, so the top needs its own visibility check.
    for (const Case c : {Case{150, true, true}, Case{211, false, true}, Case{227, false, false}}) {
        SCOPED_TRACE(c.bottomOnScreen);
        cam.x = static_cast<int32_t>(h->body.x >> 8) - 100;
        // Solved backwards from the row wanted: the camera's y is the body's bottom on the map
        // minus its row on the screen.
        cam.y = static_cast<int32_t>((h->body.y >> 8) + h->body.h) - c.bottomOnScreen;
        drune::objs::oamUpdate();
        h->impl->draw(h);
        // Sprites are handed out from 256 downwards after oamUpdate, so the difference is the
        // number drawn.
        EXPECT_EQ(256 - drune::objs::objNum, (c.body ? 1 : 0) + (c.top ? 1 : 0));
    }
    const auto& fields = harpon::fieldsOf(h);
    EXPECT_EQ(actors::prop::bankOf(fields.obj), actors::prop::bankOf(fields.top.obj)) << "one palette bank";
}

TEST_F(Posers, BughersTeleportSetsTheShakePuffsFreezesAndFlashesEachTime) {
    Actor* b = make(&BugheroImpl, 200, kFloorY - 16);
    camera::freezeTimer = 0;
    // He is already hidden in the second round, and the effects must come again all the same. The
    // shake would read 1536 if it were added up.
    for (int i = 0; i < 2; ++i) {
        drune::audio::soundState.soundCooldown = 0;
        bughero::teleportOut(b);
        EXPECT_TRUE(b->flags & systems::actors::afNoDraw);
        EXPECT_EQ(camera::shakeAmount, 768) << "set, not added";
        EXPECT_GE(camera::freezeTimer, 8);
    }
    EXPECT_EQ(effects(), (std::vector<int>{102, 102}));
    bughero::teleportIn(b);
    EXPECT_FALSE(b->flags & systems::actors::afNoDraw);
    bughero::setToPose(b);
    EXPECT_EQ(npcFieldsOf(b).obj.attr2 & actors::prop::kPriorityMask, 0x800u);
    bughero::setToNormal(b);
    EXPECT_EQ(npcFieldsOf(b).obj.attr2 & actors::prop::kPriorityMask, 0x1000u);
}

TEST_F(Posers, BugherosSparksComeOnTheNextUpdateThenEveryTenFrames) {
    Actor* b = make(&BugheroImpl, 200, kFloorY - 16);
    bughero::setSparks(b, true);
    std::vector<int> sparkAt;
    for (int i = 1; i <= 25; ++i) {
        update(b);
        // The timer is back at 10 right after a spark and counts down in between, so this value
        // marks the updates that made one.
        if (bughero::fieldsOf(b).sparkTimer == 10) sparkAt.push_back(i);
    }
    EXPECT_EQ(sparkAt, (std::vector<int>{1, 11, 21}));
}

// ---------------------------------------------------------------- appear and hide

class Poppers : public NpcTest {
protected:
    void SetUp() override {
        NpcTest::SetUp();
        open(40);
        frames(3);
    }
};

TEST_F(Poppers, ChopoRisesStandsSinksAndHidesWithTalkOnlyWhileStanding) {
    systems::dustfx::open();
    // Place 1 sits from bit 2 up in his parameter.
    Actor* c = make(&ChopoImpl, 150, kFloorY - 32, 1 << 2);
    EXPECT_TRUE(c->flags & systems::actors::afNoDraw) << "a new Chopo is hidden";
    putPlayer(150, kPlayerTop);
    chopo::setState(c, chRising);
    EXPECT_FALSE(c->flags & systems::actors::afNoDraw);
    int updates = 0;
    while (chopo::fieldsOf(c).state == chRising && updates < 100) {
        update(c);
        // The player has been within reach since before he rose, so it is his state that keeps the
        // talk away.
        EXPECT_FALSE(holds(c));
        ++updates;
    }
    EXPECT_EQ(updates, 8 * 4 + 1) << "standing the update after the rise's last picture ran out";
    // Standing does not claim the player by itself. The claim is made in the next update, whereas
    // sinking gives it up at once.
    update(c);
    EXPECT_TRUE(holds(c));
    chopo::setState(c, chSinking);
    EXPECT_FALSE(holds(c)) << "the arrow goes in the same call";
    while (chopo::fieldsOf(c).state == chSinking && updates < 200) update(c), ++updates;
    EXPECT_EQ(chopo::fieldsOf(c).state, chHidden);
    EXPECT_TRUE(c->flags & systems::actors::afNoDraw);
    EXPECT_EQ(levelprocs::links::placeOf(c), 1) << "his place byte is his post";
}

TEST_F(Poppers, PreciseStartsInHerParameterStateAndTalksOnlyStanding) {
    // Parameter 5 carries both her starting state and the mirrored look.
    Actor* p = make(&PreciseImpl, 150, kFloorY - 20, 5);
    EXPECT_EQ(precise::fieldsOf(p).state, prHidden);
    EXPECT_TRUE(flipped(p));
    EXPECT_TRUE(p->flags & systems::actors::afNoDraw);
    precise::setState(p, prAppearing);
    int updates = 0;
    while (precise::fieldsOf(p).state == prAppearing && updates < 200) update(p), ++updates;
    EXPECT_EQ(precise::fieldsOf(p).state, prStanding);
    putPlayer(150, kPlayerTop);
    update(p);
    EXPECT_TRUE(holds(p));
    // A state above 3: only the byte changes; no talk, the slot given up.
    const auto anim = npcFieldsOf(p).anim;
    // The unknown state must leave her picture as it was and not hide her. Her next update lets go
    // of the player, as she is no longer standing.
    precise::setState(p, 7);
    update(p);
    EXPECT_FALSE(holds(p));
    EXPECT_EQ(npcFieldsOf(p).anim.anim, anim.anim);
    EXPECT_FALSE(p->flags & systems::actors::afNoDraw);
}

}  // namespace
}  // namespace npctest
