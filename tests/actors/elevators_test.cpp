#include "actors/elevators.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "rides_fixture.h"

namespace ridetest {
namespace {

namespace elev = actors::elevators;
using elev::ElevatorBottomImpl;
using elev::ElevatorImpl;
using elev::ElevatorTopImpl;

constexpr uint16_t kBottomKind = 31, kTopKind = 30;
constexpr int64_t kFootX = 60;  // the foot's entity point; its body starts 16 px left of it

// An actor that stands on platforms and does nothing by itself.
const char* loadName() { return "TestLoad"; }
void loadCreate(Actor* a, uint32_t) {
    a->body.w = 16;
    a->body.h = 16;
    a->flags = systems::actors::afCarriable;
}
void loadUpdate(Actor* a) { a->flags &= ~systems::actors::afCarried; }
void loadNothing(Actor*) {}
constexpr ActorImpl LoadImpl = {
    .getName = loadName, .create = loadCreate, .destroy = loadNothing, .update = loadUpdate, .draw = loadNothing};

class Elevators : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        openElevatorSys();
    }
    // A shaft of `length` 16-pixel units with its foot on the floor.
    Actor* openWithFoot(uint32_t length) {
        add(kBottomKind, kFootX, kFloorY - 8, length << 2);
        open(kFootX);
        return actorOf(0);
    }
    static int cars() { return liveOf(&ElevatorImpl); }
    static Actor* newestCar() {
        Actor* found = nullptr;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &ElevatorImpl) found = a;
        return found;
    }
    static elev::ElevatorSys& sys() { return *elev::state.elevatorSys; }
};

// A car every 80 frames while the player is within 400 px of the foot; it
// starts 1 px below the foot, rises 1 px a frame and lives length x 16 + 1.
TEST_F(Elevators, CarsComeOnTheirIntervalWhileThePlayerIsInRange) {
    struct Case {
        int64_t dx;
        bool comes;
    };
    for (const Case c : {Case{0, true}, Case{400, true}, Case{-400, true}, Case{401, false}, Case{-401, false}}) {
        SCOPED_TRACE(c.dx);
        nextCase();
        openElevatorSys();
        Actor* foot = openWithFoot(4);
        ASSERT_NE(foot, nullptr);
        EXPECT_TRUE(foot->flags & systems::actors::afNeverDespawn);
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &ElevatorImpl) systems::actors::destroyActor(a);
        while (elev::sendTimer(foot) != 1) frame();
        player::state.body.x = foot->body.x + px(c.dx);
        player::state.oldPos.x = player::state.body.x;
        frame();
        ASSERT_EQ(cars(), c.comes ? 1 : 0);
        EXPECT_EQ(elev::sendTimer(foot), 80);
        if (!c.comes) continue;
        Actor* car = newestCar();
        EXPECT_EQ(left(car), left(foot));
        // Made in the foot's update, it has had its own update of that frame.
        EXPECT_EQ(elev::carLifetime(car), 4 * 16 + 1 - 1);
        const int64_t y0 = top(car);
        frames(10);
        EXPECT_EQ(top(car), y0 - 10);
    }
}

TEST_F(Elevators, NoCarsWhileDisabledAndTheFirstFortyFramesAfter) {
    Actor* foot = openWithFoot(4);
    ASSERT_NE(foot, nullptr);
    elev::elevatorsDisabled = 1;
    frames(100);
    EXPECT_EQ(cars(), 0);
    EXPECT_EQ(elev::sendTimer(foot), 40);
    elev::elevatorsDisabled = 0;
    frames(39);
    EXPECT_EQ(cars(), 0);
    frame();
    EXPECT_EQ(cars(), 1);
}

// A car lives its frames; with the player aboard one frame longer, then it
// is gone and the ride with it.
TEST_F(Elevators, ARiddenCarStaysAFrameLongerAndLeavesNoRide) {
    open(200);
    Actor* alone = elev::createElevator({px(300), px(150)}, 5);
    Actor* ridden = elev::createElevator({px(184), px(150)}, 20);
    ASSERT_TRUE(alone && ridden);
    frames(4);
    EXPECT_EQ(alone->impl, &ElevatorImpl);
    frame();
    EXPECT_EQ(alone->impl, nullptr);

    standPlayer(200, top(ridden));
    frame();
    ASSERT_EQ(p().ride.get(), ridden);
    const int64_t left = elev::carLifetime(ridden);
    for (int64_t i = 0; i < left; ++i) {
        frame();
        ASSERT_EQ(p().ride.get(), ridden) << i;
        EXPECT_EQ(feet(), top(ridden)) << i;
    }
    EXPECT_EQ(elev::carLifetime(ridden), 0);
    EXPECT_EQ(ridden->impl, &ElevatorImpl);
    frame();
    EXPECT_EQ(ridden->impl, nullptr);
    EXPECT_EQ(p().ride.get(), nullptr);
}

TEST_F(Elevators, ACarLiftsActorsThatStandOnPlatforms) {
    open(400);
    Actor* car = elev::createElevator({px(100), px(150)}, 100);
    Actor* load = make(&LoadImpl, 108, 150 - 16);
    ASSERT_TRUE(car && load);
    for (int i = 0; i < 30; ++i) {
        frame();
        EXPECT_EQ(top(load) + load->body.h, top(car)) << i;
    }
}

// Every car shows the same frame from the shared tiles, which move on every
// third frame while cars exist; the last car gives the tiles back and the
// next takes them again with the current frame in them.
TEST_F(Elevators, CarsShareTheirTilesAndFrame) {
    open(400);
    Actor* a = elev::createElevator({px(100), px(150)}, 200);
    Actor* b = elev::createElevator({px(200), px(120)}, 200);
    add(kTopKind, 0, 0);  // not near: not made
    ASSERT_TRUE(a && b);
    EXPECT_EQ(sys().users[elev::kCar], 2);
    const int64_t tile = sys().tiles[elev::kCar];
    EXPECT_GE(tile, 0);
    std::vector<int64_t> shown;
    for (int i = 0; i < 12; ++i) {
        frame();
        shown.push_back(sys().carFrame);
    }
    for (int i = 0; i + 3 < 12; ++i) EXPECT_EQ(shown[i + 3], (shown[i] + 1) % 3) << i;
    systems::actors::destroyActor(a);
    EXPECT_EQ(sys().tiles[elev::kCar], tile);
    systems::actors::destroyActor(b);
    EXPECT_EQ(sys().tiles[elev::kCar], -1);
    EXPECT_EQ(sys().users[elev::kCar], 0);
    Actor* c = elev::createElevator({px(100), px(150)}, 200);
    ASSERT_NE(c, nullptr);
    EXPECT_GE(sys().tiles[elev::kCar], 0);
    const auto& g = korri::graphics::staticGfxData[korri::graphics::gfxElevatorCar];
    EXPECT_EQ(0, std::memcmp(korri::kit::obj_tile_manager::objTileMem(static_cast<int>(sys().tiles[elev::kCar])),
                             korri::graphics::frameWords(g, static_cast<uint16_t>(sys().carFrame)), g.frameSize * 4));
}

TEST_F(Elevators, NoCarWhenThePoolIsFull) {
    open(400);
    int made = 0;
    while (elev::createElevator({px(100), px(150)}, 200)) ++made;
    EXPECT_EQ(systems::actors::freeSlots(), 0);
    EXPECT_GT(made, 50);
    EXPECT_EQ(sys().users[elev::kCar], made);
}

TEST_F(Elevators, TheHeadIsAPictureOnly) {
    add(kTopKind, 100, 100);
    open(100);
    Actor* top = actorOf(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->layer, 160);
    EXPECT_EQ(left(top), 84);
    EXPECT_EQ(ridetest::RideTest::top(top), 84);
    EXPECT_EQ(sys().users[elev::kTop], 1);
    frame();
    EXPECT_EQ(sys().dirty[elev::kTop], 0);
    systems::actors::destroyActor(top);
    EXPECT_EQ(sys().tiles[elev::kTop], -1);
}

}  // namespace
}  // namespace ridetest
