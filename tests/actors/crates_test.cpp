#include "actors/crates.h"

#include <gtest/gtest.h>

#include "actors/multiplayer/mplayer_frame.h"
#include "actors/xraymachine.h"
#include "drune/systems/camera.h"
#include "rides_fixture.h"

namespace ridetest {
namespace {

namespace crates = actors::crates;
using crates::CrateImpl;
using crates::CrateSpawnerImpl;

constexpr uint16_t kCrateKind = 60, kSpawnerKind = 61, kXrayKind = 68;
constexpr int64_t kCrateX = 160, kCrateY = kFloorY - 11;  // a crate resting on the floor
constexpr int64_t kCrateTop = kFloorY - 21;
constexpr int kSfxRefused = 73, kSfxOut = 130, kSfxIn = 133, kSfxSmash = 101;

// Spawner parameter: direction, interval in units of 8 frames, own cap.
uint32_t spawnerParam(uint32_t dir, uint32_t units, uint32_t cap) { return dir << 2 | units << 5 | cap << 14; }

class Crates : public RideTest {
protected:
    // The level with a crate on the floor (entity 0) and the player beside it.
    Actor* openWithCrate() {
        add(kCrateKind, kCrateX, kCrateY);
        open(60);
        frames(3);
        return actorOf(0);
    }
    // The player stands on the crate and is inside it after holding Down.
    void climbIn(Actor* crate) {
        standPlayer(kCrateX, top(crate));
        frames(2);
        ASSERT_EQ(p().ride.get(), crate);
        frame(kDown);
        ASSERT_EQ(p().mode, player::pmEnteringCrate);
        for (int i = 0; i < 60 && p().mode == player::pmEnteringCrate; ++i) frame(kDown);
        ASSERT_EQ(p().mode, player::pmInCrate);
        for (int i = 0; i < 60 && crates::crateState(crate) == crates::csEntering; ++i) frame();
        ASSERT_EQ(crates::crateState(crate), crates::csOccupied);
    }
};

TEST_F(Crates, ThePlayerClimbsInWalksAboutAndClimbsOut) {
    Actor* crate = openWithCrate();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(top(crate), kCrateTop);
    EXPECT_EQ(crates::crateState(crate), crates::csIdle);

    standPlayer(kCrateX + 6, top(crate));
    frames(2);
    ASSERT_EQ(p().ride.get(), crate);
    effects();
    frame(kDown);
    ASSERT_EQ(p().mode, player::pmEnteringCrate);
    // Drawn by the crate from the first tick of the entry's 15th picture; the
    // player moves to the crate's middle meanwhile, 2 pixels a frame.
    int entering = 0;
    while (p().mode == player::pmEnteringCrate && entering < 60) {
        EXPECT_FALSE(p().flags & player::pfHidden);
        frame();
        ++entering;
    }
    EXPECT_EQ(p().mode, player::pmInCrate);
    EXPECT_TRUE(p().flags & player::pfHidden);
    EXPECT_TRUE(played(kSfxIn));
    EXPECT_EQ((p().body.x >> 8) + p().body.w / 2, kCrateX);
    EXPECT_EQ(crates::crateState(crate), crates::csEntering);
    EXPECT_FALSE(crates::playerCanEnter(crate));
    for (int i = 0; i < 60 && crates::crateState(crate) == crates::csEntering; ++i) frame();
    ASSERT_EQ(crates::crateState(crate), crates::csOccupied);

    // Still: the walk waits 12 frames after the last release.
    frames(3);
    const int64_t x0 = left(crate);
    for (int i = 0; i < 12; ++i) {
        frame(kRight);
        EXPECT_EQ(left(crate), x0) << "frame " << i;
    }
    frames(8, kRight);
    EXPECT_GT(left(crate), x0);
    // The player inside goes along, hidden.
    EXPECT_EQ((p().body.x >> 8) + p().body.w / 2, left(crate) + 14);

    // Walking to the left starts the walk at its fifth picture.
    frames(2);
    frame(kLeft);
    EXPECT_EQ(actors::prop::animId(crates::crateAnim(crate)), 823);
    EXPECT_EQ(crates::crateAnim(crate).frame, 4);

    // Out with Up: above the crate, rising, seen again.
    frames(3);
    effects();
    frame(kUp);
    EXPECT_EQ(p().mode, player::pmNormal);
    EXPECT_FALSE(p().flags & player::pfHidden);
    EXPECT_LT(p().vel.y, 0);
    EXPECT_EQ(feet(), top(crate) - 2);
    EXPECT_TRUE(played(kSfxOut));
    EXPECT_EQ(crates::crateState(crate), crates::csIdle);
    EXPECT_EQ(actors::prop::animId(crates::crateAnim(crate)), 816);
}

// Leaving is refused (a thud and a shake) under a low ceiling or in front
// of an x-ray machine; a crate that sinks through the floor pushes the player
// out whatever is above.
TEST_F(Crates, LeavingIsRefusedUnderALowCeilingAndInAnXrayMachineUnlessTheCrateSinks) {
    struct Case {
        const char* name;
        bool ceiling;
        bool xray;
        bool sinks;
        bool leaves;
    };
    const Case cases[] = {
        {"open sky", false, false, false, true},
        {"a low ceiling", true, false, false, false},
        {"in an x-ray machine", false, true, false, false},
        {"sinking under a low ceiling", true, false, true, true},
        {"sinking in an x-ray machine", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ceiling spares the strip just over the crate (where it would duck).
        if (c.ceiling) map.fill(8, 8, 11, 8, 1);
        add(kCrateKind, kCrateX, kCrateY);
        if (c.xray) add(kXrayKind, kCrateX - 4, kFloorY - 32);  // its narrow body over the crate
        open(60);
        frames(3);
        Actor* crate = actorOf(0);
        ASSERT_NO_FATAL_FAILURE(climbIn(crate));
        if (c.sinks) world::cellRef(9, 12) = world::cellRef(10, 12) = 130;  // crate removal cells
        drune::systems::camera::shakeAmount = 0;
        effects();
        frame(kUp);
        if (c.sinks) frames(2);
        EXPECT_EQ(p().mode == player::pmNormal, c.leaves);
        EXPECT_EQ(bool(p().flags & player::pfHidden), !c.leaves);
        if (!c.leaves) {
            EXPECT_TRUE(played(kSfxRefused));
            // A shake of 384 falling by 32 a frame, once already by the camera.
            EXPECT_EQ(drune::systems::camera::shakeDecay, 32);
            EXPECT_EQ(drune::systems::camera::shakeAmount, 384 - 32);
        }
        if (c.sinks) {
            EXPECT_EQ(crates::crateState(crate), crates::csLeaving);
            // A pixel a frame down, 31 frames in all.
            const systems::actors::ActorRef sinking(crate);
            const int64_t y = top(crate);
            frames(29);
            ASSERT_NE(sinking.get(), nullptr);
            EXPECT_EQ(top(crate), y + 29);
            frames(2);
            EXPECT_EQ(sinking.get(), nullptr) << "gone through the floor";
        }
        nextCase();
    }
}

// Player 1 of two in a crate, by its own keys and frames: Up under a low
// ceiling is refused with a thud and keeps it in; a crate sinking through
// the floor pushes it out whatever is above.
TEST_F(Crates, TheSecondPlayerLeavesItsCrateWhereThereIsRoomOrWhenPushedOut) {
    namespace mpl = actors::multiplayer::mplayer;
    for (bool sinks : {false, true}) {
        SCOPED_TRACE(sinks ? "the crate sinks" : "a low ceiling");
        map.fill(8, 8, 11, 8, 1);
        add(kCrateKind, kCrateX, kCrateY);
        open(60, true);
        frames(3);
        Actor* crate = actorOf(0);
        mpl::MPlayer& p = tp::rec(1);
        // Player 1's frame after the game's, with its keys held.
        auto step = [&p](uint32_t keys) {
            gameinput::controls[1].keysNow = keys;
            frame();
            mpl::frame::update(p);
        };
        p.body = {px(kCrateX - 7), px(top(crate) - player::kBodyHeight), player::kBodyWidth, player::kBodyHeight};
        p.oldPos = {p.body.x, p.body.y};
        step(0);
        step(0);
        ASSERT_EQ(p.ride.get(), crate);
        step(kDown);
        ASSERT_EQ(p.mode, player::pmEnteringCrate);
        for (int i = 0; i < 60 && p.mode == player::pmEnteringCrate; ++i) step(kDown);
        ASSERT_EQ(p.mode, player::pmInCrate);
        EXPECT_TRUE(p.flags & player::pfHidden);
        for (int i = 0; i < 60 && crates::crateState(crate) == crates::csEntering; ++i) step(0);
        ASSERT_EQ(crates::crateState(crate), crates::csOccupied);
        EXPECT_EQ(player::state.mode, player::pmNormal) << "the single player's state is not the one in it";
        if (sinks) world::cellRef(9, 12) = world::cellRef(10, 12) = 130;
        effects();
        step(kUp);
        if (sinks) step(0), step(0);
        EXPECT_EQ(p.mode == player::pmNormal, sinks);
        EXPECT_EQ(bool(p.flags & player::pfHidden), !sinks);
        EXPECT_EQ(played(kSfxRefused), !sinks);
        gameinput::controls[1].keysNow = 0;
        nextCase();
    }
}

TEST_F(Crates, SpawnersKeepToTheLevelsCapAndTheirOwn) {
    struct Case {
        const char* name;
        int cratesBefore;
        uint32_t cap;
        int intervals;
        int made;
    };
    const Case cases[] = {
        {"six crates: none more", 6, 0, 3, 0},
        {"five crates: one more", 5, 0, 3, 1},
        {"its own cap of two", 0, 2, 4, 2},
        {"no cap of its own: up to the level's", 0, 0, 8, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map.fill(0, 0, 31, 11, 0);
        add(kSpawnerKind, 420, 40, spawnerParam(1, 2, c.cap));  // every 16 frames, to the right
        open(250);
        for (int i = 0; i < c.cratesBefore; ++i) make(&CrateImpl, 40 + 30 * i, kCrateY);
        frames(16 * c.intervals + 1);
        EXPECT_EQ(liveOf(&CrateImpl), c.cratesBefore + c.made);
        nextCase();
    }
}

TEST_F(Crates, ASpawnerMakesItsCrateOutOfItsPlaceAndCountsItAfterComingBack) {
    // The direction field has room for eight values, its table four: 5 is 1.
    for (uint32_t dir : {5u, 1u}) {
        SCOPED_TRACE(dir);
        add(kSpawnerKind, 300, 100, spawnerParam(dir, 1, 1));  // every 8 frames, to the right, one at a time
        open(200);
        frames(8);
        ASSERT_EQ(liveOf(&CrateImpl), 1);
        Actor* crate = nullptr;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &CrateImpl) crate = a;
        EXPECT_EQ(crates::crateState(crate), crates::csEmerging);
        EXPECT_EQ(crates::spawnerId(crate), 0);
        const int64_t x0 = left(crate), y0 = top(crate);
        frames(30);
        EXPECT_EQ(left(crate), x0 + 30) << "a pixel a frame out of its place";
        EXPECT_EQ(top(crate), y0);
        frames(2);
        EXPECT_EQ(crates::crateState(crate), crates::csIdle);
        if (dir == 5) nextCase();
    }
    Actor* crate = nullptr;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &CrateImpl) crate = a;

    // The spawner goes and comes back: it still counts the crate it made.
    systems::spawners::doDespawn(&systems::spawners::spawners[0]);
    frames(1);
    systems::spawners::doSpawn(&systems::spawners::spawners[0], {0, 0});
    frames(40);
    EXPECT_EQ(liveOf(&CrateImpl), 1);
    // Its crate smashed, it makes the next one.
    const systems::actors::HitInfo kills{.kind = systems::actors::hkKills};
    crate->impl->hit(crate, &kills);
    frames(9);
    EXPECT_EQ(liveOf(&CrateImpl), 1);
}

TEST_F(Crates, AFullPoolMakesTheSpawnerWaitForItsNextTurn) {
    add(kSpawnerKind, 300, 100, spawnerParam(0, 2, 0));  // every 16 frames
    open(200);
    std::vector<Actor*> fillers;
    while (Actor* a = make(&actors::xraymachine::XrayMachineImpl, 20, 20)) fillers.push_back(a);
    frames(16);
    EXPECT_EQ(liveOf(&CrateImpl), 0);
    systems::actors::destroyActor(fillers.back());
    frames(15);
    EXPECT_EQ(liveOf(&CrateImpl), 0) << "not before its next turn";
    frame();
    EXPECT_EQ(liveOf(&CrateImpl), 1);
}

// A crate that lands on another rides along with it (a conveyor moves the
// lower one); the player standing on the top one goes along too.
TEST_F(Crates, CratesStackAndCarryWhatStandsOnThem) {
    map.fill(0, 12, 31, 12, 38);  // a conveyor to the right along the floor
    add(kCrateKind, 100, kCrateY);
    add(kCrateKind, 104, kCrateY - 40);
    open(260);
    world::state.conveyorMode = 1;
    Actor* lower = actorOf(0);
    Actor* upper = actorOf(1);
    frames(40);
    ASSERT_EQ(top(upper) + upper->body.h, top(lower)) << "the upper crate stands on the lower";
    EXPECT_EQ(crates::crateCarrier(upper), lower);
    standPlayer(left(upper) + 14, top(upper));
    frames(2);
    ASSERT_EQ(p().ride.get(), upper);
    const int64_t apart = left(upper) - left(lower);
    const int64_t x0 = left(lower);
    const int64_t playerApart = (p().body.x >> 8) - left(upper);
    frames(30);
    EXPECT_GT(left(lower), x0 + 20);
    EXPECT_EQ(left(upper) - left(lower), apart);
    EXPECT_EQ(top(upper) + upper->body.h, top(lower));
    EXPECT_EQ((p().body.x >> 8) - left(upper), playerApart);
    EXPECT_EQ(feet(), top(upper));
}

// A crate dropped onto the very pixel of another: the one that moved there
// updates first and is gone; a crate a player rides keeps both.
TEST_F(Crates, TwoCratesOnOnePixelLeaveOneUnlessAPlayerRidesEither) {
    for (bool ridden : {false, true}) {
        SCOPED_TRACE(ridden ? "ridden" : "alone");
        add(kCrateKind, kCrateX, kCrateY);
        open(60);
        frames(3);
        Actor* resting = actorOf(0);
        if (ridden) {
            standPlayer(kCrateX, top(resting));
            frames(2);
            ASSERT_EQ(p().ride.get(), resting);
        }
        Actor* falling = make(&CrateImpl, kCrateX, kCrateY - 1);
        frames(10);
        EXPECT_EQ(resting->impl, &CrateImpl);
        EXPECT_EQ(falling->impl != nullptr, ridden);
        nextCase();
    }
}

TEST_F(Crates, OnlyAHitThatKillsOutrightSmashesACrate) {
    add(kCrateKind, kCrateX, kCrateY);
    open(60);
    frames(3);
    Actor* crate = actorOf(0);
    for (uint8_t kind : {systems::actors::hkShot, systems::actors::hkSlash, systems::actors::hkDrill,
                         systems::actors::hkHurts, systems::actors::hkHurtsAndThrows, systems::actors::hkOwnerlessShot}) {
        const systems::actors::HitInfo h{.kind = kind};
        EXPECT_EQ(crate->impl->hit(crate, &h), 0u) << int(kind);
        EXPECT_EQ(crate->impl, &CrateImpl);
    }
    effects();
    const systems::actors::HitInfo kills{.kind = systems::actors::hkKills};
    EXPECT_EQ(crate->impl->hit(crate, &kills), 2u);
    EXPECT_EQ(crate->impl, nullptr);
    EXPECT_TRUE(played(kSfxSmash));
    EXPECT_EQ(crates::state.numCrates, 0);
    EXPECT_EQ(crates::state.crateArrowUsers, 0);
}

// The pose on slopes: a gentle slope either way leans the crate by its
// angle, one foot on it by half; the steep one by the most.
TEST_F(Crates, ACrateLeansWithTheSlopeItRestsOn) {
    struct Case {
        const char* name;
        uint8_t left, right;  // cell kinds under the crate's two halves
        uint8_t tilt;
    };
    const Case cases[] = {
        {"level", 1, 1, 3},
        {"gentle, rising right", 16, 17, 5},
        {"gentle, rising left", 22, 21, 1},
        {"steep, rising right", 19, 19, 6},
        {"steep, rising left", 24, 24, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map.set(9, 12, c.left).set(10, 12, c.right);
        add(kCrateKind, 160, 150);
        open(60);
        frames(40);
        EXPECT_EQ(crates::crateTilt(actorOf(0)), c.tilt);
        nextCase();
    }
}

}  // namespace
}  // namespace ridetest
