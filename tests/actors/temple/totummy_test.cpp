// The temple puzzle's props: the door's lock by destination and codes with
// its lights, the refresh after a turn, its first frames, a door shown open
// but locked, the walk in and the two-player schedule; the padlock's fall;
// the hand's journey with its rider; the components' frames and colours.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../prop_fixture.h"
#include "actors/door.h"
#include "actors/prop.h"
#include "actors/prop_links.h"
#include "actors/temple/totummycomponent.h"
#include "actors/temple/totummydoor.h"
#include "actors/temple/totummyhand.h"
#include "actors/temple/totummypadlock.h"
#include "drune/systems/transition.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "systems/cutscene_links.h"
#include "systems/totummy.h"
#include "tests/support/two_players.h"

namespace proptest {
namespace {

namespace td = actors::totummydoor;
namespace tc = actors::totummycomponent;
namespace th = actors::totummyhand;
namespace tp = actors::totummypadlock;
namespace t = systems::totummy;
namespace gfx = korri::graphics;
using td::TotummyDoor;

constexpr uint16_t kComponentKind = 97, kDoorKind = 98, kHandKind = 99;
// The spawn point is the middle of the door's 64 px square box, so 32 px above the floor puts its
// bottom edge on the floor.
constexpr int64_t kDoorX = 200, kDoorY = kFloorY - 32;  // standing on the floor
constexpr uint32_t kLeadsTo = 417;
constexpr uint32_t kPadlock = 1u << 7, kUsesA = 1u << 10, kUsesB = 1u << 11;
// A code packs one quarter turn per component, two bits each, with the base lowest: component c
// sits at bits 2c and 2c + 1. The flag is separate from the code because 0 is a real code, all
// three parts at turn 0. codeA(0b100111) is 0x400 | 39 << 12 = 0x27400.
constexpr uint32_t codeA(uint32_t c) { return kUsesA | c << 12; }
constexpr uint32_t codeB(uint32_t c) { return kUsesB | c << 18; }
// A component entity: its index, set and starting quarter turn.
constexpr uint32_t part(uint32_t c, uint32_t set, uint32_t turn) { return c << 10 | set << 12 | turn << 14; }

// Target procedures as a door entity carries them: both outputs must be written, and the number in
// *d becomes the door's destination.
void leadsOn(bool* ok, uint32_t* d) {
    *ok = true;
    *d = kLeadsTo;
}
// Succeeds but gives 0, which counts as no destination: a door with this target stays locked even
// when its code matches.
void leadsNowhere(bool* ok, uint32_t* d) {
    *ok = true;
    *d = 0;
}

class Temple : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        // The hook opens the puzzle ahead of the spawner, so doors and components find it running
        // when they are made. A test that replaces the hook has to open the puzzle itself, as the
        // components' test below does.
        beforeSpawner = [this] { openTotummySys(levelId); };
    }
    // The components of a set far off in the rock: the puzzle reads their turns.
    void setCode(uint32_t set, uint32_t code) {
        // Unpacks the code two bits at a time: 0b100111 gives the base 3, the middle 1 and the
        // head 2. The three entities are appended, so tests that look doors up by index add their
        // doors first.
        for (uint32_t c = 0; c < 3; ++c) add(kComponentKind, 1800, 40 * c, part(c, set, code >> (2 * c) & 3));
    }
    static Actor* live(const ActorImpl* kind, int n = 0) {
        // n falls only on actors of the wanted kind, because && skips the decrement for the
        // others; n = 1 therefore gives the second match. Null when there are too few.
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == kind && n-- == 0) return a;
        return nullptr;
    }
    static TotummyDoor& d(Actor* a) { return systems::actors::dataOf<TotummyDoor>(a); }
    static uint16_t anim(Actor* a) { return actors::prop::animId(d(a).anim); }
    // The lights drawn, top to bottom of each panel: true for a lit one.
    static std::vector<bool> lights() {
        // A lit light uses the tile right after the unlit one, so the two tile numbers are enough
        // to pick the lights out of everything else drawn.
        const uint32_t off = td::state.light.attr2 & 0x7FF;
        std::vector<bool> lit;
        // Slots are filled from the end of the table downwards, so counting down to objNumPrev
        // gives the order of drawing, which the expected lists rely on.
        for (int64_t i = kObjCount() - 1; i >= drune::objs::objNumPrev; --i) {
            const uint32_t tile = korri::kit::oamMem()[i].attr2 & 0x7FF;
            if (tile == off || tile == off + 1) lit.push_back(tile == off + 1);
        }
        return lit;
    }
    static int64_t kObjCount() { return drune::objs::kObjCount; }
};

// The lights and the lock are judged apart: the lights compare digits only, so a door without a
// destination can show three lit ones and still be locked. Code 0b100011 against turns 0b100111
// differs in the middle digit alone, hence lit, unlit, lit.
TEST_F(Temple, TheDoorIsLockedWithoutADestinationOrWithACodeUnmatchedAndShowsALightPerDigit) {
    // Set A shows 0b10'01'11 (head 2, middle 1, base 3), set B 0b00'00'01.
    struct Case {
        const char* name;
        uint32_t param;
        void (*target)(bool*, uint32_t*);
        uint8_t state;
        std::vector<bool> lit;  // set A's lights top to bottom, then set B's
    } cases[] = {
        {"no target", codeA(0b100111), nullptr, td::tsLocked, {true, true, true}},
        {"leads nowhere", codeA(0b100111), leadsNowhere, td::tsLocked, {true, true, true}},
        {"depends on nothing", 0, leadsOn, td::tsUsable, {}},
        {"set A matched", codeA(0b100111), leadsOn, td::tsUsable, {true, true, true}},
        {"set A: head and base right", codeA(0b100011), leadsOn, td::tsLocked, {true, false, true}},
        {"set A: nothing right", codeA(0b011000), leadsOn, td::tsLocked, {false, false, false}},
        {"both matched", codeA(0b100111) | codeB(0b000001), leadsOn, td::tsUsable,
         {true, true, true, true, true, true}},
        {"set B's base wrong", codeA(0b100111) | codeB(0b000010), leadsOn, td::tsLocked,
         {true, true, true, true, true, false}},
        {"set B alone, matched", codeB(0b000001), leadsOn, td::tsUsable, {true, true, true}},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh modules and an empty entity list; otherwise actorOf(0) would
        // be the first case's door.
        SCOPED_TRACE(c.name);
        restartModules();
        entities.clear();
        add(kDoorKind, kDoorX, kDoorY, c.param, c.target ? proc(c.target) : nullptr);
        setCode(0, 0b100111);
        setCode(1, 0b000001);
        open(40);
        Actor* a = actorOf(0);
        ASSERT_NE(a, nullptr);
        // The state is settled as soon as the level is open, but the lights exist only once a
        // frame has been drawn, hence the frame() before they are read.
        EXPECT_EQ(d(a).state, c.state);
        EXPECT_EQ(d(a).destination, c.target == leadsOn ? kLeadsTo : 0u);
        frame();
        EXPECT_EQ(lights(), c.lit);
    }
}

TEST_F(Temple, PanelsStandAtTheDoorsEdgesSetBsMirrored) {
    // No components are added: a set without any reads as turn 0 throughout, so code 0 matches and
    // every light is expected lit.
    add(kDoorKind, kDoorX, kDoorY, codeA(0) | codeB(0), proc(leadsOn));
    open(40);
    frame();
    const auto& cam = drune::systems::camera::cameraOffset;
    // The door's top left corner on the screen. Set B's panel starts at x + 48 because it is 16 px
    // wide and ends at the box's right edge, 64.
    const int32_t x = kDoorX - 32 - cam.x, y = kDoorY - 32 - cam.y;
    struct Spot {
        uint32_t tile;
        int32_t x, y;
        bool flipped;
    };
    std::vector<Spot> drawn;
    for (int64_t i = drune::objs::kObjCount - 1; i >= drune::objs::objNumPrev; --i) {
        const OBJ_ATTR& e = korri::kit::oamMem()[i];
        // The position is in the upper half of each attribute word; the cast to int16_t keeps
        // places left of or above the screen negative.
        drawn.push_back({e.attr2 & 0x7FF, static_cast<int16_t>(e.attr1 >> 16), static_cast<int16_t>(e.attr0 >> 16),
                         (e.attr1 & actors::prop::kHFlip) != 0});
    }
    // Looks for an exact match anywhere among the drawn objects, so the order of drawing doesn't
    // matter here.
    auto at = [&](uint32_t tile, int32_t sx, int32_t sy, bool flipped) {
        for (const Spot& s : drawn)
            if (s.tile == tile && s.x == sx && s.y == sy && s.flipped == flipped) return true;
        return false;
    };
    const uint32_t panel = td::state.panel.attr2 & 0x7FF, foot = td::state.foot.attr2 & 0x7FF;
    const uint32_t light = td::state.light.attr2 & 0x7FF;
    EXPECT_TRUE(at(panel, x, y + 16, false));
    EXPECT_TRUE(at(foot, x + 5, y + 48, false));
    EXPECT_TRUE(at(panel, x + 48, y + 16, true));
    EXPECT_TRUE(at(foot, x + 51, y + 48, true));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(at(light + 1, x + 3, y + 20 + 8 * i, false)) << i;
        EXPECT_TRUE(at(light + 1, x + 54, y + 20 + 8 * i, false)) << i;
    }
}

// Every door is counted for a refresh, even the third, which uses no code, and each takes itself
// off the count in its update. The base goes from 0 to 1, which matches, then to 2, which locks
// the two coded doors again. The doors go by the new turn at once and don't wait for the turning
// pictures.
TEST_F(Temple, TurningAComponentReResolvesEveryDoorByTheNextUpdate) {
    add(kDoorKind, kDoorX, kDoorY, codeA(0b000001), proc(leadsOn));
    add(kDoorKind, kDoorX + 100, kDoorY, codeA(0b000001), proc(leadsOn));
    add(kDoorKind, kDoorX - 100, kDoorY, 0, proc(leadsOn));
    setCode(0, 0);
    open(kDoorX + 50);
    for (int i = 0; i < 3; ++i) ASSERT_NE(actorOf(i), nullptr) << i;
    frame();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(d(actorOf(i)).state, td::tsLocked) << i;
    t::totummyTurnRight(0, 0, 0);
    EXPECT_EQ(td::state.doorsToRefresh, 3);
    frame();
    EXPECT_EQ(td::state.doorsToRefresh, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d(actorOf(i)).state, td::tsUsable) << i;
    t::totummyTurnRight(0, 0, 0);
    frame();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(d(actorOf(i)).state, td::tsLocked) << i;
}

TEST_F(Temple, AYoungDoorIgnoresThePlayerForItsFirstSixFrames) {
    add(kDoorKind, kDoorX, kDoorY, 0, proc(leadsOn));
    open(kDoorX);
    Actor* a = actorOf(0);
    for (int i = 1; i <= 6; ++i) {
        frame();
        EXPECT_EQ(actors::prop::interactorOf(0), nullptr) << i;
        EXPECT_EQ(anim(a), td::tdClosed) << i;
    }
    // Empties the list of sounds, so that the check below sees only those of the seventh frame.
    effects();
    frame();
    EXPECT_EQ(actors::prop::interactorOf(0), a);
    EXPECT_EQ(anim(a), td::tdOpening);
    EXPECT_EQ(effects(), std::vector<int>{161});
    frames(12);
    EXPECT_EQ(anim(a), td::tdOpening);
    EXPECT_TRUE(actors::prop::animFinished(d(a).anim)) << "it stands open on the opening's last picture";
    // Walking away closes it.
    placePlayer(kDoorX - 120);
    frame();
    EXPECT_EQ(actors::prop::interactorOf(0), nullptr);
    EXPECT_EQ(anim(a), td::tdClosing);
    EXPECT_EQ(effects(), std::vector<int>{160});
}

// Forcing moves the picture only: the state stays locked, so the player standing in front is never
// taken as an interactor. Once the force is lifted the door shuts, although the player hasn't
// moved.
TEST_F(Temple, AForcedOpenLockedDoorOpensButOffersNoWayIn) {
    add(kDoorKind, kDoorX, kDoorY, kPadlock, proc(leadsNowhere));
    open(kDoorX);
    Actor* a = actorOf(0);
    td::setForceOpen(a, true);
    frames(12);
    EXPECT_EQ(d(a).state, td::tsLocked);
    EXPECT_EQ(anim(a), td::tdOpening);
    EXPECT_TRUE(actors::prop::animFinished(d(a).anim));
    EXPECT_EQ(actors::prop::interactorOf(0), nullptr);
    td::setForceOpen(a, false);
    frame();
    EXPECT_EQ(anim(a), td::tdClosing);
}

// All times count from the player's arrival at the centre: the door shuts with its sound 70 frames
// later, the fade starts at 80 and the travel is asked for at 90. By then the input lock is given
// back and the door is locked.
TEST_F(Temple, EnteringWalksThePlayerInShutsFadesAndTravels) {
    add(kDoorKind, kDoorX, kDoorY, 0, proc(leadsOn));
    open(kDoorX + 20);
    Actor* a = actorOf(0);
    frames(7);
    ASSERT_EQ(actors::prop::interactorOf(0), a);
    td::TotummyDoorImpl.interact(a);
    EXPECT_EQ(d(a).state, td::tsEntering);
    EXPECT_EQ(systems::playerinput::inputLock, 1);
    EXPECT_EQ(player::state.mode, player::pmEnteringDoor);
    int arrived = -1, closing = -1, fading = -1, travel = -1;
    effects();
    std::vector<int> heard;
    for (int i = 1; i <= 200 && travel < 0; ++i) {
        frame();
        for (int sound : effects())
            if (sound == 48) heard.push_back(i);
        // Each of these keeps the first frame on which its condition holds; the loop ends with the
        // travel request, and 200 frames bound it should one never come.
        if (arrived < 0 && d(a).enterPhase[0] == actors::door::esGoingIn) arrived = i;
        if (closing < 0 && anim(a) == actors::door::daClosing) closing = i;
        if (fading < 0 && drune::systems::transition::transitionSys) fading = i;
        if (drune::scenes::deferredFn == actors::door::goToTargetDoorDest) travel = i;
    }
    ASSERT_GT(arrived, 1);  // it walked from 20 px right of the centre
    EXPECT_LE(std::abs(playerCentreX() - kDoorX), 1);
    EXPECT_EQ(closing, arrived + 70);
    EXPECT_EQ(heard, std::vector<int>{arrived + 70});
    EXPECT_EQ(fading, arrived + 80);
    EXPECT_EQ(travel, arrived + 90);
    EXPECT_EQ(actors::door::targetDoorDest, kLeadsTo);
    EXPECT_EQ(d(a).state, td::tsLocked);
    EXPECT_EQ(systems::playerinput::inputLock, 0);
}

TEST_F(Temple, TwoPlayersGoInOnTheScheduleOfTheLastOne) {
    add(kDoorKind, kDoorX, kDoorY, 0, proc(leadsOn));
    open(kDoorX, true);
    // The return type must be spelled as a reference: a deduced one would be a copy, and the
    // assignment below would be lost without an error.
    auto bodies = [](int p) -> drune::types::Body& { return testsupport::two_players::rec(p).body; };
    for (int p = 0; p < 2; ++p) bodies(p) = {px(kDoorX - 7 + p), px(kFloorY - 27), 14, 27};
    Actor* a = actorOf(0);
    frames(7);
    // interact() takes only the door, so the player who acts is named through this link before
    // each call.
    systems::cutscene::links::interactorPlayerId() = 0;
    td::TotummyDoorImpl.interact(a);
    frames(30);
    systems::cutscene::links::interactorPlayerId() = 1;
    td::TotummyDoorImpl.interact(a);
    int closing = -1, travel = -1, travels = 0;
    // Counted from the second player's entry: that player arrives on frame 3, so the door shuts at
    // 73 and travel comes at 93. On the first player's schedule both would come some 30 frames
    // sooner. Running on to 130 would show a second request.
    for (int i = 1; i <= 130; ++i) {
        frame();
        if (closing < 0 && anim(a) == actors::door::daClosing) closing = i;
        if (drune::scenes::deferredFn == actors::door::goToTargetDoorDest) {
            if (travel < 0) travel = i;
            ++travels;
            // Cleared after each sighting, so one request isn't counted again on the following
            // frames.
            drune::scenes::deferredFn = nullptr;
        }
    }
    EXPECT_EQ(closing, 3 + 70);
    EXPECT_EQ(travel, 3 + 90);
    EXPECT_EQ(travels, 1);
    EXPECT_EQ(d(a).enterPhase[0], actors::door::esDone);
    EXPECT_EQ(d(a).enterPhase[1], actors::door::esDone);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(testsupport::two_players::rec(i).animKind, systems::player::akEnterDoor) << "player " << i;
}

TEST_F(Temple, APadlockHangsOnADoorThatLeadsNowhereFallsWhenKnockedOffAndGoesWithItsDoor) {
    add(kDoorKind, kDoorX, kDoorY, kPadlock, proc(leadsNowhere));
    add(kDoorKind, kDoorX + 100, kDoorY, kPadlock, proc(leadsOn));
    open(kDoorX - 100);
    Actor* a = actorOf(0);
    ASSERT_NE(actorOf(1), nullptr);
    EXPECT_EQ(td::padlockOf(actorOf(1)), nullptr);  // it leads somewhere
    Actor* lock = td::padlockOf(a);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->body.x + 8 * 256, a->body.x + 32 * 256);
    EXPECT_EQ(lock->body.y + 16 * 256, a->body.y + (64 - 22) * 256);
    const int32_t y0 = lock->body.y;
    tp::detach(lock);
    std::vector<int64_t> steps;
    for (int i = 0; i < 4; ++i) {
        frame();
        steps.push_back(tp::padlockOf(lock).detachStep);
    }
    EXPECT_EQ(steps, (std::vector<int64_t>{2, 3, 4, 5}));
    // Thrown up at 4 px a frame less gravity, drifting right, spinning.
    const tp::Padlock p = tp::padlockOf(lock);
    // One falling frame has passed: gravity is added before the move, so the padlock rises by 992,
    // not 1024, which is 3.875 px.
    EXPECT_EQ(p.vy, -1024 + 32);
    EXPECT_EQ(p.vx, 384 - 2);
    EXPECT_EQ(p.angle, 3822);
    EXPECT_EQ(lock->body.y, y0 - 1024 + 32);
    EXPECT_EQ(p.pa, p.pd);
    EXPECT_EQ(p.pb, -p.pc);
    // At 32 a frame, gravity brings the padlock back to its starting height after 63 falling
    // frames, so 80 more are enough.
    frames(80);
    EXPECT_GT(lock->body.y, y0);  // fallen past where it hung by now
    systems::actors::destroyActor(a);
    frame();
    EXPECT_EQ(lock->impl, nullptr);
}

TEST_F(Temple, AFallingPadlockGoesOnceFarBelowRatherThanFallForever) {
    add(kDoorKind, kDoorX, kDoorY, kPadlock, proc(leadsNowhere));
    open(40);
    Actor* lock = td::padlockOf(actorOf(0));
    ASSERT_NE(lock, nullptr);
    tp::detach(lock);
    int count = 0;
    // The bound makes a padlock that never goes fail the count below instead of hanging the run.
    while (lock->impl && count < 1000) {
        frame();
        ++count;
    }
    // Three frames about to fall, 289 falling (32 px a frame by then), gone in the next.
    EXPECT_EQ(count, 3 + 289 + 1);
    EXPECT_NE(actorOf(0), nullptr);
}

TEST_F(Temple, TheHandCrossesToItsCountersPointInSixteenFramesCarryingItsRider) {
    // A polyline of three points along the floor; the hand starts on point 0.
    static const systems::levels::Polypoint kPoints[] = {{100, kFloorY - 40}, {180, kFloorY - 40}, {340, kFloorY - 72}};
    // Static because the level keeps only a pointer to the line, and the fixture still holds the
    // level after the test's body has ended.
    static const systems::levels::Polyline kLine[] = {{kPoints, 3}};
    map.level.polylines = kLine;
    map.level.polylineCount = 1;
    add(kHandKind, 100, kFloorY - 40, 0 << 2 | 2u << 11);
    open(40);
    Actor* hand = live(&th::TotummyHandImpl);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->body.x, px(100 - 14));
    EXPECT_EQ(hand->body.y, px(kFloorY - 40 - 5));
    frames(20);  // the counter's first refresh sends it to point 0, where it is
    EXPECT_FALSE(th::handOf(hand).moving);
    // The rider on the palm.
    player::state.body.x = px(100 - 7);
    player::state.body.y = px(kFloorY - 45 - 27);
    frames(3);
    ASSERT_EQ(player::state.ride.get(), hand);
    const int32_t riderX = player::state.body.x, riderY = player::state.body.y;
    // From point 0 to point 2 is 240 px across and 32 up, on average 15 and 2 px a frame over the
    // 16 frames.
    t::totummyAuxControl(2, 2);  // two points on
    int count = 0;
    // The hand isn't moving until its next update has seen the counter, so the body has to run
    // once before the condition is tested.
    do {
        frame();
        ++count;
    } while (th::handOf(hand).moving && count < 40);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(hand->body.x, px(340 - 14));
    EXPECT_EQ(hand->body.y, px(kFloorY - 72 - 5));
    EXPECT_EQ(player::state.body.x - riderX, px(240));
    EXPECT_EQ(player::state.body.y - riderY, px(-32));
    EXPECT_EQ(player::state.ride.get(), hand);
    // It turned to face right, a picture every 2 frames.
    EXPECT_EQ(th::handOf(hand).targetFrame, 8);
    frames(16);
    EXPECT_EQ(th::handOf(hand).frame, 8);
}

TEST_F(Temple, AHandOnAPolylineTheLevelLacksIsNotMade) {
    // Polyline index 3, in a level that was given no polylines.
    add(kHandKind, 100, kFloorY - 40, 3u << 2);
    open(40);
    EXPECT_EQ(live(&th::TotummyHandImpl), nullptr);
}

TEST_F(Temple, ComponentsShowTheirTurningFrameAndTakeTheSolvedColoursOnTarget) {
    add(kComponentKind, 160, kFloorY - 16, part(0, 0, 0));
    add(kComponentKind, 160, kFloorY - 64, part(1, 0, 0));
    add(kComponentKind, 160, kFloorY - 128, part(2, 0, 0));
    beforeSpawner = [this] {
        openTotummySys(levelId);
        // The solution is set before the components are made, so their first picture already has
        // the right colours: the base at turn 0 is off its target of 1, the head at 0 is on it.
        t::setPuzzleSolution(true, false, 0b000001, 0);  // the base's target is 1, the others 0
    };
    open(40);
    frame();
    Actor* base = actorOf(0);
    Actor* head = actorOf(2);
    ASSERT_NE(base, nullptr);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(base->body.w, 128);
    EXPECT_EQ(base->body.h, 32);
    EXPECT_EQ(head->body.w, 64);
    EXPECT_FALSE(tc::objRightActive(2));
    // Copies from before the turn. Reading the pictures through b0's tile number works because
    // each new one is uploaded over the same tiles; the colours after the turn have to be read
    // afresh.
    const tc::Component b0 = tc::componentOf(base), h0 = tc::componentOf(head);
    EXPECT_EQ(b0.rightGraphic, gfx::gfxTotemBaseRight);
    EXPECT_EQ(h0.rightGraphic, 0);
    EXPECT_NE(b0.normalBank, b0.solvedBank);
    EXPECT_EQ(b0.leftWord >> 16 & 31, static_cast<uint32_t>(b0.normalBank));  // off target
    EXPECT_EQ(h0.leftWord >> 16 & 31, static_cast<uint32_t>(h0.solvedBank));  // on target
    // A quarter turn: frames 1, 2, 3, then 4 at rest, each uploaded as it comes.
    const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxTotemBaseLeft];
    auto shows = [&](int frameIndex) {
        const uint8_t* tiles = korri::kit::obj_tile_manager::objTileMem(static_cast<int>(b0.leftWord & 0x7FF));
        return std::memcmp(tiles, gfx::frameWords(g, frameIndex), g.frameSize * 4) == 0;
    };
    EXPECT_TRUE(shows(0));
    t::totummyTurnRight(0, 0, 0);
    std::vector<int> seen;
    // A picture is noted only when it differs from the last one noted, so one held for several
    // frames counts once. Sixteen pictures make a full turn, four to a quarter.
    for (int i = 0; i < 16; ++i) {
        frame();
        for (int f = 0; f < 16; ++f)
            if (shows(f) && (seen.empty() || seen.back() != f)) seen.push_back(f);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(tc::componentOf(base).leftWord >> 16 & 31, static_cast<uint32_t>(b0.solvedBank));
    EXPECT_EQ(tc::componentOf(base).rightWord >> 16 & 31, static_cast<uint32_t>(b0.solvedBank));
    // Both palettes are held once per component, and given back with it.
    systems::actors::destroyActor(base);
    systems::actors::destroyActor(actorOf(1));
    systems::actors::destroyActor(head);
    // The counts reach 0 only after all three components are gone, since each holds both palettes
    // whichever one it is showing.
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[221]), 0);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[103]), 0);
}

}  // namespace
}  // namespace proptest
