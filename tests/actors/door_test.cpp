/*
 * Plays doors and passages in small test rooms, frame by frame, and checks on which frame the
 * stages of entering come. An entity's parameter and destination procedure decide what door is
 * made and whether it can be used; an interact then runs a fixed sequence that ends with
 * goToTargetDoorDest as the deferred scene function and the destination in targetDoorDest. Rooms
 * are described with add() before open(), and loops that begin afresh call restartModules() and
 * empty the entity list first. Passages do their work through a cutscene script that outlives the
 * room.
 */
#include "actors/door.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "actors/multiplayer/maltars.h"
#include "actors/prop_links.h"
#include "drune/audio/songs.h"
#include "drune/systems.h"
#include "drune/systems/transition.h"
#include "korri/graphics/gfxdata.h"
#include "prop_fixture.h"
#include "savedata.h"
#include "systems/cutscene_links.h"
#include "systems/player/scripted.h"
#include "systems/resultstransition.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace proptest {
namespace {

namespace door = actors::door;
using door::Door;
using door::DoorImpl;

constexpr uint16_t kDoorKind = 16;
constexpr uint16_t kPassageKind = 71;
constexpr int64_t kDoorX = 200, kDoorY = kFloorY - 16;  // standing on the floor
// The doors treat a destination of 0 as leading nowhere and stay shut, so this has to be nonzero.
constexpr uint32_t kLeadsTo = 281;

// The door type sits in the parameter from bit 2 up, well clear of bit 30, which asks for the hold
// label.
uint32_t typeParam(int type) { return static_cast<uint32_t>(type) << 2; }

// Destination procedures: always 281; 281 while gOpen holds; never anywhere.
bool gOpen = false;
int gCalls = 0;
void leadsOn(bool*, uint32_t* d) {
    ++gCalls;
    *d = kLeadsTo;
}
void leadsWhenOpen(bool*, uint32_t* d) { *d = gOpen ? kLeadsTo : 0; }
void leadsNowhere(bool*, uint32_t* d) { *d = 0; }
// Gives a destination as well as clearing ok, so a missing door can be put down to ok alone.
void refuses(bool* ok, uint32_t* d) {
    *ok = false;
    *d = kLeadsTo;
}

class DoorTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        // gOpen is a global that outlives a test, so a door left open by one test would start
        // unlocked in the next.
        gOpen = false;
        gCalls = 0;
    }
    // Returns the actor of the room's first entity, so the entity list has to be empty beforehand;
    // the result is null when the procedure refused the door.
    Actor* openAtDoor(int type, levels::EntityProc p, int64_t playerX = kDoorX) {
        add(kDoorKind, kDoorX, kDoorY, typeParam(type), p);
        open(playerX);
        return actorOf(0);
    }
    static Door& d(Actor* a) { return systems::actors::dataOf<Door>(a); }
    static uint16_t anim(Actor* a) { return actors::prop::animId(d(a).anim); }
    // Frames until the door's animation is `id` (at most `limit`); -1 when it never is.
    static int framesUntilAnim(Actor* a, uint16_t id, int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (anim(a) == id) return i;
        }
        return -1;
    }
    static void interact(Actor* a, int player = 0) {
        // interact() takes no player, so who is entering has to be put here first.
        systems::cutscene::links::interactorPlayerId() = player;
        DoorImpl.interact(a);
    }
};

// For six frames a new door takes no notice of a player who is standing at it; on the seventh it
// shows the arrow, starts opening and sounds 49. Sound 48 belongs to the closing.
TEST_F(DoorTest, OpensForAPlayerFromItsSeventhFrameAndClosesOnceTheyWalkAway) {
    Actor* a = openAtDoor(0, proc(leadsOn));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(d(a).doorState, door::dsUsable);
    EXPECT_EQ(d(a).destination, kLeadsTo);
    for (int i = 1; i <= 6; ++i) {
        frame();
        EXPECT_EQ(actors::prop::interactorOf(0), nullptr) << "frame " << i;
        EXPECT_EQ(anim(a), door::daClosedStill) << "frame " << i;
    }
    effects();
    frame();
    EXPECT_EQ(actors::prop::interactorOf(0), a);
    EXPECT_EQ(anim(a), door::daOpening);
    EXPECT_EQ(effects(), std::vector<int>{49});

    placePlayer(kDoorX + 60);
    frame();
    EXPECT_EQ(actors::prop::interactorOf(0), nullptr);
    EXPECT_EQ(anim(a), door::daOpening);  // the opening plays to its end first
    // The closing has to wait for the opening to finish, so the frame on which it comes is not
    // fixed here, just that it comes within 200 frames.
    const int closing = framesUntilAnim(a, door::daClosing);
    EXPECT_GT(closing, 0);
    const std::vector<int> heard = effects();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), 48), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), 49), 0);
}

TEST_F(DoorTest, HoldingUpUnderTheArrowEntersAndTravelsOnTheGivenFrames) {
    Actor* a = openAtDoor(0, proc(leadsOn));
    frames(7);
    ASSERT_EQ(actors::prop::interactorOf(0), a);
    int held = 0;
    while (d(a).doorState != door::dsEntering && held < 40) {
        frame(key(gameinput::gkUp));
        ++held;
    }
    EXPECT_EQ(held, 20);  // the arrow fills in 19 frames, read on the 20th
    EXPECT_EQ(systems::playerinput::inputLock, 1);
    EXPECT_EQ(player::state.mode, player::pmEnteringDoor);
    EXPECT_EQ(actors::prop::interactorOf(0), nullptr);

    // Frame by frame after the interact: 2 settling frames, then 90 going in.
    int enterAnim = -1, closing = -1, fading = -1, travel = -1;
    std::vector<std::pair<int, int>> heard;  // (frame, sound)
    effects();
    // Frames are counted from 1 after the interact, and each variable keeps the first frame on
    // which its event was seen. The loop ends with the travel.
    for (int i = 1; i <= 100 && travel < 0; ++i) {
        frame();
        for (int sound : effects())
            if (sound == 48 || sound == 49 || sound == 165) heard.emplace_back(i, sound);  // not the walk-in's steps
        if (enterAnim < 0 && player::state.animKind == player::akEnterDoor) enterAnim = i;
        if (closing < 0 && anim(a) == door::daClosing) closing = i;
        if (fading < 0 && drune::systems::transition::transitionSys) fading = i;
        if (drune::scenes::deferredFn == door::goToTargetDoorDest) travel = i;
    }
    // The two settling frames pass first, so the walk in starts on frame 3 with 90 frames to go.
    // The door closes at 20 left (frame 73), the fade starts at 10 left (83), and the travel comes
    // at 0 (93).
    EXPECT_EQ(enterAnim, 3);
    EXPECT_EQ(closing, 3 + 70);
    EXPECT_EQ(fading, 3 + 80);
    EXPECT_EQ(travel, 3 + 90);
    // The player's enter-door sound as it goes in, the door's closing sound.
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{3, 165}, {3 + 70, 48}}));
    EXPECT_EQ(door::targetDoorDest, kLeadsTo);
    EXPECT_EQ(d(a).doorState, door::dsShut);
    EXPECT_EQ(systems::playerinput::inputLock, 0);
}

TEST_F(DoorTest, EnteringFromEitherSideCentresThePlayerAsItCame) {
    struct Case {
        int64_t startX;
        int32_t endX;  // the player's centre once it is inside
    };
    // From the left the player ends on the door's centre, from the right
    // 1 px right of it. A player run in from afar slides past the centre in
    // the frame its run stops; the rule then leaves it on the centre.
    const Case cases[] = {
        {kDoorX - 40, kDoorX}, {kDoorX - 2, kDoorX}, {kDoorX, kDoorX},
        {kDoorX + 1, kDoorX + 1}, {kDoorX + 3, kDoorX + 1}, {kDoorX + 40, kDoorX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        restartModules();
        entities.clear();
        Actor* a = openAtDoor(0, proc(leadsOn), c.startX);
        frames(2);
        interact(a);
        // The player first has to reach the door, which from 40 px off takes some frames. Ten more
        // follow so that the position checked is the one kept while going in.
        for (int i = 0; i < 60 && player::state.animKind != player::akEnterDoor; ++i) frame();
        frames(10);
        EXPECT_EQ(player::state.animKind, player::akEnterDoor);
        EXPECT_EQ(playerCentreX(), c.endX);
    }
}

// Two doors side by side, 32 px apart as a lift's up and down doors stand:
// a hero within reach of both has the one nearest his centre, whichever of
// them the level lists first: its arrow shows (it is his interactor) and it
// alone opens, and Up takes him through it.
void leadsElsewhere(bool*, uint32_t* d) { *d = kLeadsTo + 1; }

TEST_F(DoorTest, OfTwoDoorsWithinReachTheOneNearestTheHerosCentreIsHis) {
    constexpr int64_t kLeft = kDoorX, kRight = kDoorX + 32;
    struct Case {
        int64_t heroX;  // his centre
        int nearest;    // 0 the left door, 1 the right one, -1 neither within reach
    };
    // The middle between the doors is x 216. At 215 the hero is 15 px from the left door and 17
    // from the right, at 217 the other way round; the tie at 216 is left out. 28 px beyond the
    // right door is still within reach, 30 px is not.
    const Case cases[] = {
        {kLeft - 10, 0}, {kLeft, 0},
        {kLeft + 8, 0},  {kLeft + 15, 0},  {kLeft + 17, 1}, {kRight - 8, 1},  // within reach of both
        {kRight, 1},     {kRight + 28, 1}, {kRight + 30, -1},
    };
    for (const bool leftListedFirst : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (leftListedFirst ? "left listed first, " : "right listed first, ")
                                            << "hero at " << c.heroX);
            restartModules();
            entities.clear();
            // The destinations swap along with the order, so the left door leads to 281 and the
            // right one to 282 in both rounds, and the actors are looked up by their place in the
            // list.
            const int64_t firstX = leftListedFirst ? kLeft : kRight, secondX = leftListedFirst ? kRight : kLeft;
            add(kDoorKind, firstX, kDoorY, typeParam(0), proc(leftListedFirst ? leadsOn : leadsElsewhere));
            add(kDoorKind, secondX, kDoorY, typeParam(0), proc(leftListedFirst ? leadsElsewhere : leadsOn));
            open(c.heroX);
            Actor* left = actorOf(leftListedFirst ? 0 : 1);
            Actor* right = actorOf(leftListedFirst ? 1 : 0);
            ASSERT_TRUE(left && right);
            frames(8);
            Actor* const expected = c.nearest < 0 ? nullptr : (c.nearest == 0 ? left : right);
            EXPECT_EQ(actors::prop::interactorOf(0), expected)
                << "left " << left << ", right " << right << ", none " << static_cast<Actor*>(nullptr);
            // Both sides are true or false together: the door that is his must have left its
            // closed picture and the other must still show it. With no door expected, neither may
            // open.
            EXPECT_EQ(anim(left) != door::daClosedStill, expected == left) << "the left door opens";
            EXPECT_EQ(anim(right) != door::daClosedStill, expected == right) << "the right door opens";
            if (!expected) continue;

            for (int held = 0; held < 40 && d(left).doorState != door::dsEntering &&
                               d(right).doorState != door::dsEntering;
                 ++held)
                frame(key(gameinput::gkUp));
            EXPECT_EQ(d(expected).doorState, door::dsEntering) << "Up takes him through it";
            EXPECT_NE(d(expected == left ? right : left).doorState, door::dsEntering);
            for (int i = 0; i < 120 && drune::scenes::deferredFn != door::goToTargetDoorDest; ++i) frame();
            EXPECT_EQ(door::targetDoorDest, expected == left ? kLeadsTo : kLeadsTo + 1) << "and on where it leads";
        }
    }
}

TEST_F(DoorTest, ALockableDoorUnlocksAndLocksWithRefreshDoors) {
    // The procedure answers 0 while gOpen is false, so the door starts shut and, being of type 1,
    // shows its locked picture where type 0 shows the closed one.
    Actor* a = openAtDoor(1, proc(leadsWhenOpen));
    EXPECT_EQ(d(a).doorState, door::dsShut);
    EXPECT_EQ(anim(a), door::daLockedStill);
    frames(30);
    EXPECT_EQ(actors::prop::interactorOf(0), nullptr);
    gOpen = true;
    frames(10);  // nobody asked the door again yet
    EXPECT_EQ(d(a).doorState, door::dsShut);

    // refreshDoors() just marks the work: the count of doors still to ask goes from 1 back to 0
    // when the door has its next frame, and there it takes up the procedure's new answer.
    door::refreshDoors();
    EXPECT_EQ(door::doorsToRefresh, 1);
    effects();
    frame();
    EXPECT_EQ(door::doorsToRefresh, 0);
    EXPECT_EQ(d(a).doorState, door::dsUsable);
    EXPECT_EQ(anim(a), door::daUnlocking);
    // Unlocking makes no sound; the 49 comes later, with the opening that follows because the
    // player is still at the door.
    EXPECT_TRUE(effects().empty());
    EXPECT_GT(framesUntilAnim(a, door::daOpening), 0);  // the player stands there
    EXPECT_EQ(actors::prop::interactorOf(0), a);
    EXPECT_EQ(effects(), std::vector<int>{49});

    // Locked again while the player stands at it: the arrow goes with it.
    gOpen = false;
    door::refreshDoors();
    frame();
    EXPECT_EQ(d(a).doorState, door::dsShut);
    EXPECT_EQ(anim(a), door::daLocking);
    EXPECT_EQ(actors::prop::interactorOf(0), nullptr);
}

TEST_F(DoorTest, ADoorThatLeadsNowhereStaysShut) {
    for (auto p : {proc(leadsNowhere), levels::EntityProc{}}) {
        restartModules();
        entities.clear();
        Actor* a = openAtDoor(0, p);
        EXPECT_EQ(d(a).doorState, door::dsShut);
        frames(40, key(gameinput::gkUp));
        EXPECT_EQ(actors::prop::interactorOf(0), nullptr);
        EXPECT_EQ(anim(a), door::daClosedStill);
        EXPECT_EQ(player::state.mode, player::pmNormal);
        const std::vector<int> heard = effects();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), 49), 0);
    }
}

TEST_F(DoorTest, TypesGiveTheGraphicBoxAndAnimationAndBadTypesAreNotMade) {
    struct Case {
        int type;
        uint16_t graphic;
        int32_t h;
        uint16_t firstAnim;
    };
    // Type 1 shows the closed picture here because leadsOn gives it a destination, unlike the
    // locked start in the lockable door's test. Type 2 has graphic 0 and animation 0.
    const Case cases[] = {
        {0, 237, 32, door::daClosedStill}, {1, 236, 32, door::daClosedStill}, {2, 0, 32, 0},
        {3, 230, 64, door::daClosedStill}, {4, 240, 32, door::daClosedStill}, {5, 240, 32, door::daClosedStill},
        {6, 239, 32, door::daClosedStill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        restartModules();
        entities.clear();
        Actor* a = openAtDoor(c.type, proc(leadsOn));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(d(a).graphic, c.graphic);
        EXPECT_EQ(a->layer, 40);
        EXPECT_EQ(a->body.w, 32);
        EXPECT_EQ(a->body.h, c.h);
        EXPECT_EQ(a->body.x, px(kDoorX - 16));
        // The entity's position is the middle of the box. Type 3 is 64 px high, so its top is 32
        // px above kDoorY and its bottom 16 px below the floor line.
        EXPECT_EQ(a->body.y, px(kDoorY - c.h / 2));
        EXPECT_EQ(anim(a), c.firstAnim);
        EXPECT_EQ(door::doorCount, 1);
    }
    // Past the table: refused with a log line, nothing made.
    for (int type : {7, 31}) {
        restartModules();
        entities.clear();
        host.clearLog();
        add(kDoorKind, kDoorX, kDoorY, typeParam(type), proc(leadsOn));
        open(kDoorX);
        EXPECT_EQ(actorOf(0), nullptr);
        EXPECT_EQ(door::doorCount, 0);
        EXPECT_TRUE(host.loggedContaining("doors are of types 0 to 6"));
    }
    // A procedure that clears ok keeps its door away.
    restartModules();
    entities.clear();
    EXPECT_EQ(openAtDoor(0, proc(refuses)), nullptr);
}

TEST_F(DoorTest, TheHoldLabelFollowsBit30ExceptOnTheOutpostPlateauEarlyInTheStory) {
    struct Case {
        int level;
        uint8_t outpostStage;
        bool bit30;
        bool label;
    };
    // On level 34 the stage decides and bit 30 is ignored: stage 1 shows the label without the
    // bit, stage 2 hides it despite the bit. On level 5 the label follows the bit.
    const Case cases[] = {
        {5, 0, false, false}, {5, 0, true, true}, {34, 1, false, true}, {34, 2, true, false}, {34, 5, false, false},
    };
    for (const Case& c : cases) {
        // Packs the case into one number, for example 3421 for level 34, stage 2 and the bit set.
        SCOPED_TRACE(c.level * 100 + c.outpostStage * 10 + c.bit30);
        restartModules();
        entities.clear();
        // Stage and level have to be in place before open(), as the door settles showHoldText when
        // it is made.
        savedata::sav.outpostStage = c.outpostStage;
        add(kDoorKind, kDoorX, kDoorY, c.bit30 ? 1u << 30 : 0, proc(leadsOn));
        levelId = c.level;
        open(kDoorX);
        EXPECT_EQ(d(actorOf(0)).showHoldText, c.label);
        frames(7);
        EXPECT_EQ(world::arrowFor(0)->holdTextShown, c.label);
        levelId = kLevel;
    }
}

TEST_F(DoorTest, TwoPlayersAtOneDoorTravelWhenTheLastHasGoneIn) {
    add(kDoorKind, kDoorX, kDoorY, typeParam(0), proc(leadsOn));
    open(kDoorX, true);
    auto bodies = [](int p) -> drune::types::Body& { return tp::rec(p).body; };
    // Both bodies are 14 px wide and 27 high with their feet on the floor; the centres are at 200
    // and 201, so both stand at the door.
    for (int p = 0; p < 2; ++p) bodies(p) = {px(kDoorX - 7 + p), px(kFloorY - 27), 14, 27};
    Actor* a = actorOf(0);
    ASSERT_NE(a, nullptr);
    frames(7);
    interact(a, 0);
    // Player 1 starts 30 frames after player 0, which is well inside player 0's 93, so both are
    // going in at the same time.
    frames(30);
    interact(a, 1);
    EXPECT_EQ(systems::playerinput::mpInputLocks[0], 1);
    EXPECT_EQ(systems::playerinput::mpInputLocks[1], 1);
    int closing = -1, fading = -1, travel = -1, travels = 0;
    for (int i = 1; i <= 130; ++i) {
        frame();
        if (closing < 0 && anim(a) == door::daClosing) closing = i;
        if (fading < 0 && drune::systems::transition::transitionSys) fading = i;
        if (drune::scenes::deferredFn == door::goToTargetDoorDest) {
            if (travel < 0) travel = i;
            ++travels;
            drune::scenes::deferredFn = nullptr;
        }
    }
    // Player 0 went in 30 frames earlier and leaves the door to player 1.
    EXPECT_EQ(closing, 3 + 70);
    EXPECT_EQ(fading, 3 + 80);
    // Counted from player 1's interact. Had player 0's own timing been used, the travel would have
    // come 30 frames earlier, on frame 63.
    EXPECT_EQ(travel, 3 + 90);
    EXPECT_EQ(travels, 1);
    EXPECT_EQ(tp::rec(0).mode, systems::player::pmEnteringDoor);
    EXPECT_EQ(tp::rec(1).mode, systems::player::pmEnteringDoor);
    EXPECT_EQ(tp::rec(1).animKind, systems::player::akEnterDoor) << "player 1 walks in";
    EXPECT_EQ(tp::rec(1).doorExtraHeightTarget, 0) << "a plain door lifts nobody";
    // Player 1 had given its item at an altar: the door gives it back.
    actors::multiplayer::maltars::state.itemsTaken = 2;
    actors::multiplayer::mplayer::setStateNoGun(tp::rec(1));
    // Run by hand, because the loop above took the deferred function away before a scene change
    // could call it.
    door::goToTargetDoorDest();
    EXPECT_EQ(actors::multiplayer::maltars::itemsTaken, 0);
    EXPECT_EQ(actors::multiplayer::mplayer::mplayer_getState(tp::rec(1)), systems::player::psAll);
    EXPECT_TRUE(drune::scenes::cancelSfxOnSceneChange);
}

TEST_F(DoorTest, TheGoalDoorStopsTheClockAloneAndEndsTheMissionInTwoPlayerPlay) {
    // One player: the play-time counter stops 20 frames before the travel.
    Actor* a = openAtDoor(6, proc(leadsOn));
    savedata::resumePlaytime();
    frames(7);
    interact(a);
    int paused = -1, travel = -1;
    for (int i = 1; i <= 100 && travel < 0; ++i) {
        frame();
        if (paused < 0 && savedata::state.playtimePaused) paused = i;
        if (drune::scenes::deferredFn == door::goToTargetDoorDest) travel = i;
    }
    EXPECT_EQ(paused, 3 + 70);
    EXPECT_EQ(travel, 3 + 90);

    // Two players: the song stops at 60 frames left, the results come at 10, no travel.
    restartModules();
    entities.clear();
    add(kDoorKind, kDoorX, kDoorY, typeParam(6), proc(leadsOn));
    open(kDoorX, true);
    tp::rec(0).body = {px(kDoorX - 7), px(kFloorY - 27), 14, 27};
    a = actorOf(0);
    frames(7);
    interact(a, 0);
    int results = -1, opened = 0;
    // The loop runs its full 200 frames, far past frame 93, since a travel on any of them would be
    // wrong.
    for (int i = 1; i <= 200; ++i) {
        frame();
        if (systems::resultstransition::state.resultsTransitionSys && results < 0) {
            results = i;
            // Walks the list of open systems once, on the frame the results appear, and counts how
            // often the transition is linked in.
            for (drune::systems::System* s = drune::systems::head; s; s = s->next)
                opened += s == systems::resultstransition::state.resultsTransitionSys;
        }
        EXPECT_NE(drune::scenes::deferredFn, door::goToTargetDoorDest);
    }
    EXPECT_EQ(results, 3 + 80);
    EXPECT_EQ(opened, 1) << "the backdrop's transition among the open systems";
    EXPECT_EQ(d(a).enterStep[0], door::esGoingIn);
}

TEST_F(DoorTest, DestroyingADoorTakesItsArrowLabelAndCountAway) {
    Actor* a = openAtDoor(0, proc(leadsOn));
    frames(7);
    ASSERT_EQ(actors::prop::interactorOf(0), a);
    systems::actors::destroyActor(a);
    EXPECT_EQ(actors::prop::interactorOf(0), nullptr);
    EXPECT_EQ(door::doorCount, 0);
}

// ---- passages

class PassageTest : public PropTest {
protected:
    // A 32 x 48 passage whose centre is at (x, y).
    void addPassage(int64_t x, int64_t y, levels::EntityProc p) { add(kPassageKind, x, y, 32 | 48u << 16, p); }
};

TEST_F(PassageTest, ItsBoxIsCentredAndItStartsNothingWithoutADestinationOrDuringAScript) {
    addPassage(300, 168, proc(leadsNowhere));
    addPassage(100, 168, nullptr);
    open(300);
    Actor* a = actorOf(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->body, (drune::types::Body{px(284), px(144), 32, 48}));
    EXPECT_EQ(a->flags & systems::actors::afNotObstacle, systems::actors::afNotObstacle);
    frames(5);
    // The second passage has no procedure at all. A script started by either would still be
    // running at the check, as one takes about 72 frames to the travel.
    placePlayer(100);
    frames(5);
    EXPECT_FALSE(systems::cutscene::scriptInProgress());
    EXPECT_EQ(systems::playerinput::inputLock, 0);
}

TEST_F(PassageTest, EnteredSidewaysItRunsThePlayerOutAndOnAfterTheTravel) {
    for (bool fromRight : {false, true}) {
        SCOPED_TRACE(fromRight);
        restartModules();
        entities.clear();
        addPassage(300, 168, proc(leadsOn));
        open(fromRight ? 330 : 270);
        frames(3);
        placePlayer(fromRight ? 310 : 290);  // overlapping from that side
        frame();
        ASSERT_TRUE(systems::cutscene::scriptInProgress());
        EXPECT_EQ(door::passageWalkingLeft, fromRight);
        EXPECT_EQ(door::targetDoorDest, kLeadsTo);
        EXPECT_EQ(systems::playerinput::inputLock, 1);
        EXPECT_EQ(systems::player::scripted.forceRunInf, fromRight ? -1 : 1);
        int sound = -1, circle = -1, travel = -1;
        for (int i = 1; i <= 90 && travel < 0; ++i) {
            frame();
            const std::vector<int> heard = effects();
            if (sound < 0 && std::count(heard.begin(), heard.end(), 165)) sound = i;
            if (circle < 0 && drune::systems::transition::transitionSys) circle = i;
            if (drune::scenes::deferredFn == door::goToTargetDoorDest) travel = i;
        }
        // The script's waits of 8 and 2 frames, then 60; a wait of n ends on
        // the cutscene system's (n + 1)th update, the first counted in the
        // frame the passage was touched.
        EXPECT_EQ(sound, 8 + 3);
        EXPECT_EQ(circle, 8 + 3);
        EXPECT_EQ(drune::systems::transition::transitionKind, drune::systems::transition::tkCircle);
        // 11 frames for the two short waits and then 61 for the wait of 60, so the travel is on
        // frame 72.
        EXPECT_EQ(travel, 8 + 3 + 61);
        EXPECT_EQ(systems::playerinput::inputLock, 0);

        // The next room: the script goes on running the player that way for 15 frames.
        drune::scenes::deferredFn = nullptr;
        // The room is closed by hand and a new one opened without restartModules(), because the
        // script has to carry on across the change.
        drune::systems::closeLocalSystems();
        entities.clear();
        open(200);
        EXPECT_TRUE(systems::cutscene::scriptInProgress());
        const int32_t start = playerCentreX();
        frame();
        EXPECT_EQ(systems::playerinput::inputLock, 1);
        EXPECT_EQ(systems::player::scripted.forceRunInf, fromRight ? -1 : 1);
        // With the frame before them these make 16 locked frames; the lock and the forced run end
        // together on the 17th.
        frames(15);
        EXPECT_EQ(systems::playerinput::inputLock, 1);
        frame();
        EXPECT_EQ(systems::playerinput::inputLock, 0);
        EXPECT_EQ(systems::player::scripted.forceRunInf, 0);
        EXPECT_FALSE(systems::cutscene::scriptInProgress());
        EXPECT_EQ(playerCentreX() > start, !fromRight);
        // Needed besides the check above, which a player who stood still would pass when coming
        // from the right.
        EXPECT_NE(playerCentreX(), start);
    }
}

TEST_F(PassageTest, EnteredFromAboveItTravelsOnceTheCircleHasClosedAndRunsNoOne) {
    addPassage(200, 200, proc(leadsOn));
    open(100);
    frames(3);
    placePlayer(200);
    // The passage's top is at 200 - 24 = 176. A body 27 px high whose y is 153 has its feet at
    // 180.
    player::state.body.y = px(200 - 24 - 27 + 4);  // its feet 4 px into the top
    frame();
    ASSERT_TRUE(systems::cutscene::scriptInProgress());
    // Coming from above gives no side to run to, so the script leaves the forced run at 0.
    EXPECT_EQ(systems::player::scripted.forceRunInf, 0);
    int travel = -1;
    for (int i = 1; i <= 120 && travel < 0; ++i) {
        frame();
        if (drune::scenes::deferredFn == door::goToTargetDoorDest) travel = i;
    }
    EXPECT_GT(travel, 7);
    EXPECT_EQ(drune::systems::transition::transitionSys, nullptr);
    EXPECT_EQ(systems::playerinput::inputLock, 0);
}

}  // namespace
}  // namespace proptest
