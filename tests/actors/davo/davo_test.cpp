#include "actors/davo/davo.h"

#include <gtest/gtest.h>

#include <vector>

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "korri/kit/oam.h"
#include "systems/debris.h"
#include "tests/actors/rides_fixture.h"
#include "wendle/main.h"

namespace ridetest {
namespace {

namespace davo = actors::davo;
using davo::DavoButtImpl;
using davo::DavoImpl;
using davo::DavoMiddleImpl;

constexpr int64_t kHeadX = 296;
constexpr int32_t kRest = 784;

class GiantWorms : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        open(40);
        openCreatureSystems();
    }
    static davo::Davo& d(Actor* head) { return systems::actors::dataOf<davo::Davo>(head); }
    static davo::DavoButt& tail(Actor* t) { return systems::actors::dataOf<davo::DavoButt>(t); }
    // A head at rest, its rest timer long, the player with its bottom at
    // `bottom` and its centre `dx` px right of the head's centre.
    static Actor* restingHead() {
        Actor* head = make(&DavoImpl, 0, 0);
        davo::setState(head, davo::dsResting);
        return head;
    }
    static void putPlayer(int64_t dx, int64_t bottom) {
        standPlayer(kHeadX + dx, bottom);
        player::state.center = player::bodyCenter(player::state.body);
    }
    // Only the head's own frames, the player kept where the case put it.
    static void heads(Actor* head, int n) {
        for (int i = 0; i < n; ++i) DavoImpl.update(head);
    }
    static uint16_t matchLine() { return static_cast<uint16_t>(korri::reg16(hw::reg::DISPSTAT) >> 8); }
    static void drawAt(Actor* head, int32_t cameraY) {
        drune::systems::camera::cameraOffset = {static_cast<int32_t>(kHeadX) - 160, cameraY};
        drune::objs::objNum = drune::objs::kObjCount;
        drune::objs::objAffCount = 0;
        DavoImpl.draw(head);
    }
};

TEST_F(GiantWorms, TheHeadStartsItsOneRiseAtItsPlaceWithItsHandlersInstalled) {
    Actor* head = make(&DavoImpl, 12, 34);
    EXPECT_EQ(d(head).pos, (Vec2f{px(kHeadX), px(kRest)}));
    EXPECT_EQ(d(head).state, davo::dsRising);
    EXPECT_EQ(head->layer, 99);
    EXPECT_EQ(customVBlank, &davo::davoOnVBlank);
    EXPECT_EQ(matchLine(), 180);
    EXPECT_GE(d(head).rumble, 0);
    systems::actors::destroyActor(head);
    EXPECT_EQ(customVBlank, nullptr);
    // With the handler gone the line-match interrupt runs nothing.
    davo::state.activeDavoDrawn = true;
    korri::irq::dispatch(korri::irq::iiVCount);
    EXPECT_TRUE(davo::state.activeDavoDrawn);
}

// Where the player stands (relative to the head's centre, and its bottom)
// and whether that wakes the resting head: only a player above the ground
// line, below y 640 and less than 44 px to either side.
TEST_F(GiantWorms, TheRestingHeadWakesOnlyForAPlayerAboveItWithinItsBand) {
    const struct {
        int64_t dx, bottom;
        bool wakes;
    } cases[] = {
        {0, 760, true},   {43, 760, true},   {-43, 760, true},  {44, 760, false}, {-44, 760, false},
        {0, 927, true},   {0, 928, false},   {0, 641, true},    {0, 640, false},  {0, 500, false},
        {20, 900, true},  {-60, 900, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.bottom);
        Actor* head = restingHead();
        putPlayer(c.dx, c.bottom);
        effects();
        heads(head, 1);
        EXPECT_EQ(d(head).state, c.wakes ? davo::dsRising : davo::dsResting);
        EXPECT_EQ(played(55), c.wakes);
        systems::actors::destroyActor(head);
    }
    // Out of reach of harm (dead, in a door ...): no rise.
    Actor* head = restingHead();
    putPlayer(0, 760);
    player::state.mode = player::pmDead;
    heads(head, 1);
    EXPECT_EQ(d(head).state, davo::dsResting);
}

TEST_F(GiantWorms, ItRisesToThePlayersFeetOpensAndKillsAFullSizePlayer) {
    Actor* head = restingHead();
    putPlayer(10, 700);
    effects();
    heads(head, 1);
    ASSERT_EQ(d(head).state, davo::dsRising);
    int guard = 0;
    while (d(head).state == davo::dsRising && guard++ < 100) heads(head, 1);
    ASSERT_EQ(d(head).state, davo::dsTop);
    EXPECT_LT(d(head).pos.y, px(700) + 1280);
    EXPECT_TRUE(d(head).playerWasClose);
    EXPECT_TRUE(played(62));
    EXPECT_EQ(d(head).mouthTarget, 2);
    // The mouth opens in two steps 4 frames apart; the bite comes in the
    // first frame that finds it open.
    while (d(head).mouthFrame != 2 && guard++ < 100) heads(head, 1);
    EXPECT_NE(player::state.mode, player::pmDead);
    heads(head, 1);
    EXPECT_EQ(player::state.mode, player::pmDead);
    EXPECT_FALSE(d(head).swallowed);
    // 30 frames open at the top, then back down to the rest line, and rest.
    heads(head, 28);
    EXPECT_EQ(d(head).state, davo::dsTop);
    heads(head, 1);
    EXPECT_EQ(d(head).state, davo::dsSinking);
    while (d(head).state == davo::dsSinking && guard++ < 400) heads(head, 1);
    EXPECT_EQ(d(head).state, davo::dsResting);
    EXPECT_EQ(d(head).pos.y, px(kRest));
    EXPECT_EQ(d(head).speed, 0);
    EXPECT_EQ(d(head).timer, 200);
    EXPECT_EQ(d(head).mouthTarget, 0);
}

TEST_F(GiantWorms, AShrunkPlayerIsSwallowedNotKilledAndHeldInTheThroat) {
    player::links::minimiseInstantly();
    ASSERT_TRUE(player::isDodaRovwell());
    Actor* head = restingHead();
    putPlayer(-30, 760);
    int guard = 0;
    while (!d(head).swallowed && guard++ < 200) heads(head, 1);
    ASSERT_TRUE(d(head).swallowed);
    EXPECT_NE(player::state.mode, player::pmDead);
    // Pulled toward the middle by 2 px a frame while over 36 px from it, and
    // never above the head's top.
    putPlayer(-60, d(head).pos.y / 256 + 4);
    const int32_t x0 = player::state.body.x;
    heads(head, 1);
    EXPECT_EQ(player::state.body.x, x0 + 512);
    player::state.body.y = d(head).pos.y - px(20);
    heads(head, 1);
    EXPECT_GE(player::state.body.y, d(head).pos.y);
    putPlayer(-30, d(head).pos.y / 256 + 4);
    const int32_t x1 = player::state.body.x;
    heads(head, 1);
    EXPECT_EQ(player::state.body.x, x1);
}

TEST_F(GiantWorms, APlayerBesideTheRaisedHeadIsPushedOff) {
    // Beside it (44 .. 59 px out) with its feet below the head's top and
    // above the ground line: pushed away, or toward the middle once caught.
    const struct {
        int64_t dx;
        bool close;
        int32_t push;
    } cases[] = {{50, false, 512}, {-50, false, -512}, {50, true, -512}, {44, false, 0}, {59, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        Actor* head = restingHead();
        d(head).state = davo::dsTop;
        d(head).mouthFrame = d(head).mouthTarget = 0;
        d(head).playerWasClose = c.close;
        putPlayer(c.dx, kRest + 40);
        player::state.vel = {100, 100};
        heads(head, 1);
        EXPECT_EQ(player::state.knockbackVel.x, c.push);
        if (c.push != 0) {
            EXPECT_EQ(player::state.knockbackVel.y, -512);
        }
        systems::actors::destroyActor(head);
    }
}

TEST_F(GiantWorms, FastMovesShakeTheCameraAndSetTheMovingSoundsVolume) {
    Actor* head = restingHead();
    davo::setState(head, davo::dsRising);
    heads(head, 3);  // 102, 204, 306 a frame
    EXPECT_EQ(d(head).speed, -306);
    EXPECT_EQ(drune::systems::camera::shakeAmount, 153);
    EXPECT_EQ(drune::systems::camera::shakeDecay, 25);
    EXPECT_EQ(davo::soundVolume(head), (306 * 85) >> 8);
}

// The column of body rings down to the ground line (y 927), and the line
// from which the line-match interrupt hides every sprite the head drew, for
// the ground line above, inside and below the screen.
TEST_F(GiantWorms, TheHeadsSpritesHideFromTheGroundLineUntilTheNextVerticalBlank) {
    Actor* head = make(&DavoImpl, 0, 0);
    const struct {
        int32_t cameraY;
        uint16_t line;
        bool due;
        int sprites;  // the head's six and two a ring
    } cases[] = {
        {kRest - 60, 179, false, 6 + 2},  // the ground line 203 px down, below the screen
        {kRest - 20, 163, true, 6 + 4},   // on the screen's line 163
        {950, 0, false, 2},               // 23 px above the screen: only the last ring's foot shows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cameraY);
        drawAt(head, c.cameraY);
        EXPECT_EQ(matchLine(), c.line);
        EXPECT_EQ(davo::state.activeDavoDrawn, c.due);
        EXPECT_EQ(davo::state.activeDavoFirstSpriteIndex - davo::state.activeDavoLastSpriteIndex + 1, c.sprites);
        OBJ_ATTR* oam = korri::kit::oamMem();
        korri::irq::dispatch(korri::irq::iiVCount);
        for (int64_t i = davo::state.activeDavoLastSpriteIndex; i <= davo::state.activeDavoFirstSpriteIndex; ++i)
            EXPECT_EQ(oam[i].attr0 & 0x300, c.due ? 0x200u : 0u) << i;
        EXPECT_EQ(davo::state.activeDavoVcounted, c.due);
        customVBlank();
        for (int64_t i = davo::state.activeDavoLastSpriteIndex; i <= davo::state.activeDavoFirstSpriteIndex; ++i)
            EXPECT_EQ(oam[i].attr0 & 0x300, 0u) << i;
        EXPECT_FALSE(davo::state.activeDavoVcounted);
    }
}

TEST_F(GiantWorms, TheMouthStepsEveryFourFramesAndUploadsEachFrame) {
    Actor* head = restingHead();
    putPlayer(-300, 500);
    d(head).mouthTarget = 2;
    d(head).timer = 500;
    std::vector<int> steps;
    for (int f = 1; f <= 12; ++f) {
        d(head).upload = false;
        heads(head, 1);
        if (d(head).upload) steps.push_back(f);
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 5}));
    EXPECT_EQ(d(head).mouthFrame, 2);
}

// The scene's scripted mode: no player test; held at 804 px it opens its
// mouth and rests there; sent up it stops past its rise limit, opens and
// sinks back to 804 px.
TEST_F(GiantWorms, TheScriptedHeadRisesToItsLimitAndRestsLower) {
    Actor* head = make(&DavoImpl, 0, 0);
    davo::Davo& h = d(head);
    h.scripted = 1;
    davo::setState(head, davo::dsResting);
    h.pos.y = px(800);
    putPlayer(0, 760);  // where a level's head would wake
    heads(head, 1);
    EXPECT_EQ(h.state, davo::dsResting);
    EXPECT_EQ(h.pos.y, px(801));  // settling toward 804 px by a pixel a frame
    heads(head, 3);
    EXPECT_EQ(h.pos.y, px(804));
    davo::setState(head, davo::dsRising);
    h.riseLimit = px(770);
    int guard = 0;
    while (h.state == davo::dsRising && guard++ < 100) heads(head, 1);
    EXPECT_EQ(h.state, davo::dsTop);
    EXPECT_LT(h.pos.y, px(770));
    while (h.state != davo::dsResting && guard++ < 400) heads(head, 1);
    EXPECT_EQ(h.pos.y, px(804));
    EXPECT_NE(player::state.mode, player::pmDead);
}

TEST_F(GiantWorms, TheMiddleAndTheTailTakeTheirBodiesAndAShotAtTheTailPuffsOnlyWhenItsCooldownIsZero) {
    Actor* middle = make(&DavoMiddleImpl, 200, 100);
    EXPECT_EQ(middle->body, (drune::types::Body{px(136), px(68), 128, 64}));
    Actor* t = make(&DavoButtImpl, 200, 100);
    EXPECT_EQ(t->body, (drune::types::Body{px(180), px(84), 40, 32}));
    EXPECT_EQ(t->flags, systems::actors::afShootable);
    EXPECT_EQ(tail(t).cooldown, -1);
    const systems::actors::HitInfo shot{.kind = systems::actors::hkShot, .damage = 6};
    // The cooldown before the shot, and whether a puff comes of it.
    const struct {
        int64_t cooldown;
        bool puffs;
    } cases[] = {{-1, false}, {12, false}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cooldown);
        tail(t).cooldown = c.cooldown;
        effects();
        EXPECT_EQ(DavoButtImpl.hit(t, &shot), 0u);
        EXPECT_EQ(played(105), c.puffs);
        EXPECT_EQ(tail(t).cooldown, c.puffs ? 30 : c.cooldown);
    }
}

// The tail hanging over the player's path: a shrunk player dropping out of
// it gets the one puff of the armed tail; a full-size player disarms it.
TEST_F(GiantWorms, TheShrunkPlayerLeavingTheTailIsPuffedOutOnce) {
    Actor* t = make(&DavoButtImpl, 200, 100);  // x 180..219, y 84..115
    player::links::minimiseInstantly();
    drune::types::Body& b = player::state.body;
    b.x = px(195);
    b.y = px(100) - b.h * 256 + px(4);  // inside: its bottom below the tail's top
    player::state.vel.y = 600;
    effects();
    DavoButtImpl.update(t);
    EXPECT_TRUE(tail(t).inside);
    EXPECT_EQ(player::state.vel.y, 128);
    EXPECT_FALSE(played(105));
    b.x = px(300);  // out
    DavoButtImpl.update(t);
    EXPECT_TRUE(played(105));
    EXPECT_FALSE(tail(t).inside);
    EXPECT_EQ(tail(t).cooldown, 30);
    // In and out again: the cooldown runs, no puff.
    b.x = px(195);
    DavoButtImpl.update(t);
    b.x = px(300);
    DavoButtImpl.update(t);
    EXPECT_FALSE(played(105));
}

TEST_F(GiantWorms, AFullSizePlayerDisarmsTheTail) {
    Actor* t = make(&DavoButtImpl, 200, 100);
    standPlayer(400, kFloorY);
    DavoButtImpl.update(t);
    EXPECT_EQ(tail(t).cooldown, 0);
    EXPECT_FALSE(tail(t).inside);
}

}  // namespace
}  // namespace ridetest
