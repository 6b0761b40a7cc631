// The train station's doors: the shared door the station's visual drives,
// the talk arrow once the trains run, the interaction refused until the
// doors stand open, the boarding script's timeline and the place it holds
// the player, its fallback when the door cannot be reached, and one livery
// for every door.
#include "actors/trainstationdoor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "actors/door.h"
#include "actors/prop.h"
#include "drune/systems/transition.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "korri/kit/pal_manager.h"
#include "prop_fixture.h"
#include "savedata.h"

namespace proptest {
namespace {

namespace tsd = actors::trainstationdoor;
namespace gfx = korri::graphics;

// Opens a small level with one or two doors, then drives the door system both through the calls a
// station makes and through a door's own interact hook, counting frames to check the timing. The
// doors read one shared system, so a single open, close or recolour call is expected to show on
// both. That system is null until a level with a door is opened, so the helpers that read it need
// openAt or open first. Tests that loop over cases restart the modules and clear the entities
// before each one.
constexpr uint16_t kTrainDoorKind = 191;
constexpr int64_t kDoorX = 200, kDoorY = kFloorY - 32;
constexpr uint32_t kLeadsTo = 158;
constexpr uint32_t kTrainsRun = 1u << 5;

// Stands in for the procedure level data gives a door: it writes the destination and leaves the
// bool as the caller set it. Boarding is recognised later by this number in targetDoorDest.
void leadsOn(bool*, uint32_t* d) { *d = kLeadsTo; }

class TrainDoors : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        savedata::sav.echelonFlags = kTrainsRun;
    }
    // The door has to be added before the level opens, and as the first entity, because the actor
    // is looked up by index 0.
    Actor* openAt(int64_t playerX, uint32_t param = 0) {
        add(kTrainDoorKind, kDoorX, kDoorY, param, proc(leadsOn));
        open(playerX);
        return actorOf(0);
    }
    static tsd::TrainStationDoorSys* sys() { return tsd::state.trainStationDoorSys; }
    static uint16_t anim() { return actors::prop::animId(sys()->anim); }
    // The doors stand open, as the visual leaves them at a stopped train.
    static void standOpen() {
        tsd::trainDoorOpenImmediate();
        frame();
    }
    // Positions are 24.8 fixed point and widths whole pixels, so half a width is w * 256 / 2. A
    // width of 14 adds 1792, which is 7 pixels.
    static int32_t centre(const Actor* a) { return a->body.x + a->body.w * 128; }
    static int32_t playerCentre() { return player::state.body.x + player::state.body.w * 128; }
};

TEST_F(TrainDoors, TheFirstDoorOpensTheSharedDoorClosedAndItsOperationsFollowTheAnimations) {
    Actor* a = openAt(40);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(sys(), nullptr);
    EXPECT_EQ(a->body.x, px(kDoorX - 32));
    EXPECT_EQ(a->layer, 40);
    EXPECT_EQ(anim(), tsd::taClosed);
    EXPECT_TRUE(tsd::trainDoorCloseComplete());
    // Drops the sounds heard so far, so that the exact comparison after opening sees only the
    // opening's own.
    effects();
    tsd::trainDoorOpen();
    EXPECT_EQ(effects(), std::vector<int>{163});
    int opening = 0;
    // The limit turns a door that never finishes opening into a failed count instead of an endless
    // loop.
    while (!tsd::trainDoorOpenComplete() && opening < 100) {
        frame();
        ++opening;
    }
    EXPECT_EQ(opening, 10 * 5) << "ten pictures of five frames";
    frames(30);
    EXPECT_TRUE(tsd::trainDoorOpenComplete()) << "it stays open";
    tsd::trainDoorClose();
    const std::vector<int> heard = effects();
    EXPECT_NE(std::find(heard.begin(), heard.end(), 48), heard.end());
    EXPECT_FALSE(tsd::trainDoorCloseComplete());
    frames(7 * 5);
    EXPECT_TRUE(tsd::trainDoorCloseComplete());
    frame();
    EXPECT_EQ(anim(), tsd::taClosed);
    // The flag the boarding sets is read once.
    sys()->manuallyClosed = true;
    EXPECT_TRUE(tsd::trainDoorIsManuallyClosed());
    EXPECT_FALSE(tsd::trainDoorIsManuallyClosed());
}

TEST_F(TrainDoors, WithoutTheSystemTheStationsCallsDoNothingAndAnswerFalse) {
    tsd::trainDoorOpen();
    tsd::trainDoorOpenImmediate();
    tsd::trainDoorClose();
    tsd::trainDoor_setToGreen();
    EXPECT_FALSE(tsd::trainDoorOpenComplete());
    EXPECT_FALSE(tsd::trainDoorCloseComplete());
    EXPECT_FALSE(tsd::trainDoorIsManuallyClosed());
    EXPECT_FALSE(tsd::trainDoorSystemOpen());
    openAt(40);
    tsd::closeTrainStationDoorSys();
    EXPECT_EQ(sys(), nullptr);
    tsd::closeTrainStationDoorSys();  // twice: nothing
}

TEST_F(TrainDoors, ADoorOffersItselfOnlyOnceTheTrainsRunAndIsUsableOnlyWhileTheDoorsStandOpen) {
    struct Case {
        const char* name;
        uint32_t flags;
        bool open;
        // The two answers are independent: the save flag decides the offer, the doors' state the
        // use. With flags 0 and open doors the door is usable yet not offered.
        bool interactor, usable;
    } cases[] = {
        {"before the trains run", 0, true, false, true},
        {"trains run, doors shut", kTrainsRun, false, true, false},
        {"trains run, doors open", kTrainsRun, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        entities.clear();
        savedata::sav.echelonFlags = c.flags;
        // The player starts at the door itself, so distance cannot be why it is not offered.
        Actor* a = openAt(kDoorX);
        if (c.open) tsd::trainDoorOpenImmediate();
        frames(5);  // the player has landed
        EXPECT_EQ(actors::prop::interactorOf(0) == a, c.interactor);
        EXPECT_EQ((a->flags & systems::actors::afNoInteract) == 0, c.usable);
    }
}

TEST_F(TrainDoors, TheTalkArrowAndTheSpriteShowTheSharedDoorWithTheDoorsOwnFlip) {
    add(kTrainDoorKind, kDoorX, kDoorY, 1, proc(leadsOn));
    add(kTrainDoorKind, kDoorX + 100, kDoorY, 0, proc(leadsOn));
    open(kDoorX);
    frames(3);
    const auto& cam = drune::systems::camera::cameraOffset;
    std::vector<OBJ_ATTR> doors;
    for (int64_t i = drune::objs::objNumPrev; i < drune::objs::kObjCount; ++i) {
        const OBJ_ATTR& e = korri::kit::oamMem()[i];
        // Matches on the low 11 bits alone, so a sprite with wrong higher bits is still found and
        // then fails the full comparison below.
        if ((e.attr2 & 0x7FF) == (sys()->tileWord & 0x7FF)) doors.push_back(e);
    }
    ASSERT_EQ(doors.size(), 2u);
    for (const OBJ_ATTR& e : doors) {
        // The position sits in the upper half of the attribute; the signed cast keeps a sprite
        // left of the screen negative.
        const int32_t x = static_cast<int16_t>(e.attr1 >> 16);
        EXPECT_EQ(e.attr2, sys()->tileWord);
        EXPECT_EQ(static_cast<int16_t>(e.attr0 >> 16), kDoorY - 32 - cam.y);
        // Only the first door was added with param 1, so only the sprite at 200 - 32 = 168, less
        // the camera, may be flipped.
        EXPECT_EQ((e.attr1 & actors::prop::kHFlip) != 0, x == kDoorX - 32 - cam.x) << x;
    }
}

TEST_F(TrainDoors, OneLiveryRecoloursEveryDoor) {
    add(kTrainDoorKind, kDoorX, kDoorY, 0, proc(leadsOn));
    add(kTrainDoorKind, kDoorX + 100, kDoorY, 0, proc(leadsOn));
    open(40);
    // Sprite colours follow the first 256 entries, 16 to a bank, so bank 3 would start at 304.
    // Both doors draw with the same tile word, hence one bank covers them.
    const uint16_t* bank = korri::kit::pal_manager::colorBuf + 256 + 16 * actors::prop::bankOf({0, 0, sys()->tileWord});
    using Paint = void (*)();
    for (auto [paint, graphic] : {std::pair<Paint, uint16_t>{tsd::trainDoor_setToGreen, gfx::gfxLiveryGreen},
                                  std::pair<Paint, uint16_t>{tsd::trainDoor_setToPurple, gfx::gfxLiveryPurple}}) {
        paint();
        // 32 bytes are the bank's 16 colours of two bytes each.
        EXPECT_EQ(std::memcmp(bank, gfx::paletteColours(gfx::staticGfxData[graphic]), 32), 0);
    }
}

TEST_F(TrainDoors, BoardingWalksInHoldsThePlayerClosesTheDoorsFadesAndTravels) {
    struct Case {
        const char* name;
        int64_t from;
        // 256 is one pixel: a player coming from the right is held one pixel right of the door's
        // centre.
        int32_t heldAt;  // the player's centre from the door's, 24.8
    } cases[] = {
        {"from the left", kDoorX - 40, 0},
        {"from the right", kDoorX + 40, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        entities.clear();
        Actor* a = openAt(c.from);
        standOpen();
        // Put back at the start, since frames have run since the level opened.
        placePlayer(c.from);
        frames(2);
        tsd::TrainStationDoorImpl.interact(a);
        EXPECT_EQ(systems::playerinput::inputLock, 1);
        EXPECT_EQ(actors::door::targetDoorDest, kLeadsTo);
        int reached = -1, closed = -1, faded = -1, travel = -1;
        for (int i = 1; i <= 400 && travel < 0; ++i) {
            frame();
            if (reached < 0 && player::state.animKind == player::akEnterDoor) reached = i;
            if (faded < 0 && drune::systems::transition::transitionSys) faded = i;
            // Covers the frames from reached to reached + 89, 90 in all; the next one may move the
            // player.
            if (reached > 0 && i < reached + 90) {
                EXPECT_EQ(playerCentre() - centre(a), c.heldAt) << i;
            }
            if (drune::scenes::deferredFn == actors::door::goToTargetDoorDest) travel = i;
            // What the station's visual reads each frame.
            if (closed < 0 && tsd::trainDoorIsManuallyClosed()) closed = i;
        }
        // Held 90 frames; then waits of 60 and 64, each resuming on the frame after.
        ASSERT_GT(reached, 0);
        // With reached at 30, the doors close at 120, the fade starts at 181 and the travel is
        // requested at 246.
        EXPECT_EQ(closed, reached + 90);
        EXPECT_EQ(faded, closed + 60 + 1);
        EXPECT_EQ(travel, faded + 64 + 1);
        EXPECT_EQ(systems::playerinput::inputLock, 0);
    }
}

TEST_F(TrainDoors, ADoorThatCannotBeReachedStartsTheDoorAnimationWhereThePlayerStoodAfter200Frames) {
    map.fill(10, 10, 10, 11, 1);  // a wall between the player and the door
    Actor* a = openAt(kDoorX - 60);
    standOpen();
    tsd::TrainStationDoorImpl.interact(a);
    int reached = -1;
    // Keeps the last distance before the door animation starts, because the hold moves the player
    // to the centre in that same frame.
    int32_t gap = 0;
    for (int i = 1; i <= 300 && reached < 0; ++i) {
        frame();
        if (player::state.animKind == player::akEnterDoor)
            reached = i;
        else
            gap = centre(a) - playerCentre();
    }
    // Frame 201 lies inside the loop's 300, so a script that never gives up leaves -1 here.
    EXPECT_EQ(reached, 1 + 200);
    EXPECT_GT(gap, 8 * 256) << "stopped at the wall until then";
    // The hold then puts it on the door's centre, as it does a player that came.
    EXPECT_EQ(playerCentre(), centre(a));
}

TEST_F(TrainDoors, InteractingWhileAScriptRunsDoesNothing) {
    Actor* a = openAt(kDoorX);
    standOpen();
    tsd::TrainStationDoorImpl.interact(a);
    EXPECT_EQ(actors::door::targetDoorDest, kLeadsTo);
    // Cleared so that a second write would show. No frame runs between the two calls, so the first
    // script is still in progress.
    actors::door::targetDoorDest = 0;
    tsd::TrainStationDoorImpl.interact(a);
    EXPECT_EQ(actors::door::targetDoorDest, 0u);
    // The refused call neither adds to the lock nor releases it.
    EXPECT_EQ(systems::playerinput::inputLock, 1);
}

}  // namespace
}  // namespace proptest
