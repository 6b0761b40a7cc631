#include "actors/movingplatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "drune/objs.h"
#include "korri/kit/obj_tile_manager.h"
#include "rides_fixture.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace ridetest {
namespace {

namespace plat = actors::movingplatform;
using plat::MovingPlatformImpl;
using systems::levels::Polyline;
using systems::levels::Polypoint;

constexpr uint16_t kPlatformKind = 100;

// The spawn parameter: platform kind, polyline, maximum speed / 4,
// acceleration code ((code + 1) * 16), start on ride, flip.
uint32_t param(uint32_t kind, uint32_t poly, uint32_t maxQuarter, uint32_t accelCode, bool startOnRide = false,
               bool hflip = false) {
    return (hflip ? 1u : 0u) | poly << 2 | (startOnRide ? 1u : 0u) << 14 | kind << 15 | maxQuarter << 18 |
           accelCode << 28;
}

// A kind of the test's own that stands on platforms: it falls by its own
// gravity and clears its carried flag in its update, as carried kinds do.
const char* blockName() { return "TestBlock"; }
void blockCreate(Actor* a, uint32_t) {
    a->body.w = 16;
    a->body.h = 12;
    a->flags = systems::actors::afCarriable;
}
void blockNothing(Actor*) {}
void blockUpdate(Actor* a) {
    a->flags &= ~systems::actors::afCarried;
    const int32_t vy = std::min(systems::actors::ownVelocityY(a) + 51, 1024);
    systems::actors::setOwnVelocityY(a, vy);
    world::moveY(a->body, vy, world::cfSolid | world::cfOneWay);
}
constexpr ActorImpl BlockImpl = {
    .getName = blockName, .create = blockCreate, .destroy = blockNothing, .update = blockUpdate, .draw = blockNothing};

class Platforms : public RideTest {
protected:
    std::vector<std::vector<Polypoint>> points;
    std::vector<Polyline> lines;

    void SetUp() override {
        RideTest::SetUp();
        openMovingPlatformSys();
    }
    int addLine(std::vector<Polypoint> pts) {
        points.push_back(std::move(pts));
        lines.clear();
        for (auto& p : points) lines.push_back({p.data(), static_cast<int64_t>(p.size())});
        map.level.polylines = lines.data();
        map.level.polylineCount = static_cast<int64_t>(lines.size());
        return static_cast<int>(points.size()) - 1;
    }
    // A platform entity at its path's first point; the level opens with the
    // player at x.
    Actor* openWith(uint32_t p, int64_t x, int64_t y, int64_t playerX = 40, bool twoPlayers = false) {
        add(kPlatformKind, x, y, p);
        open(playerX, twoPlayers);
        return actorOf(static_cast<int>(entities.size()) - 1);
    }
    static plat::Run run(Actor* a) { return plat::runOf(a); }
    // Stands the player on the platform, lets the ride check take it.
    void board(Actor* a) {
        standPlayer(left(a) + a->body.w / 2, top(a));
        frame();
        ASSERT_EQ(p().ride.get(), a);
    }
    // Takes the player off the platform, onto the floor far away.
    void leave() {
        standPlayer(400, kFloorY);
        player::state.ride = {};
    }
};

TEST_F(Platforms, EachKindHasItsBodyOffsetAndStartingState) {
    struct Case {
        uint32_t kind;
        int32_t w, h, offX, offY;
        uint8_t state;
    };
    const Case cases[] = {
        {0, 32, 16, -16, -8, 0},
        {1, 48, 16, -24, -16, 0},
        {2, 64, 16, -32, -16, 0},
        {3, 32, 16, -16, -8, plat::psWaiting},
        {4, 48, 16, -24, -16, plat::psWaiting},
        {5, 64, 16, -32, -16, plat::psWaiting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        nextCase();
        openMovingPlatformSys();
        const int line = addLine({{200, 100}, {260, 100}});
        Actor* a = openWith(param(c.kind, static_cast<uint32_t>(line), 64, 0, true), 200, 100);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->body.w, c.w);
        EXPECT_EQ(a->body.h, c.h);
        EXPECT_EQ(left(a), 200 + c.offX);
        EXPECT_EQ(top(a), 100 + c.offY);
        EXPECT_EQ(a->layer, 85);
        EXPECT_TRUE(a->flags & systems::actors::afRideable);
        const plat::Run r = run(a);
        EXPECT_EQ(r.state, c.state | plat::psStartOnRide);
        EXPECT_EQ(r.maxSpeed, 256);
        EXPECT_EQ(r.accel, 16);
        EXPECT_EQ(r.from, 0);
        EXPECT_EQ(r.to, 1);
        EXPECT_EQ(r.remaining, 60 * 256);
        EXPECT_EQ(r.dirX, 256);
        EXPECT_EQ(r.dirY, 0);
    }
}

TEST_F(Platforms, UndefinedKindsAndMissingPolylinesAreNotMade) {
    const int line = addLine({{200, 100}, {260, 100}});
    add(kPlatformKind, 200, 100, param(6, static_cast<uint32_t>(line), 64, 0));
    add(kPlatformKind, 220, 100, param(7, static_cast<uint32_t>(line), 64, 0));
    add(kPlatformKind, 240, 100, param(0, 1, 64, 0));  // the level has one polyline
    add(kPlatformKind, 230, 100, param(0, static_cast<uint32_t>(line), 64, 0));
    open(40);
    EXPECT_EQ(actorOf(0), nullptr);
    EXPECT_EQ(actorOf(1), nullptr);
    EXPECT_EQ(actorOf(2), nullptr);
    EXPECT_NE(actorOf(3), nullptr);
    EXPECT_EQ(liveOf(&MovingPlatformImpl), 1);
    // Made directly with an undefined kind, it goes at once.
    Actor* direct = make(&MovingPlatformImpl, 100, 100, param(6, 0, 64, 0));
    EXPECT_EQ(direct->impl, nullptr);
}

// A 64-pixel open path, 1 px/frame at most, 64 added a frame: 64, 128, 192,
// then 256 until 16 px remain; braking 64 a frame down to the floor of 128;
// arrival on frame 81 a quarter pixel past the end; 10 frames still; back.
TEST_F(Platforms, AContinuousPlatformBrakesPausesAndTurnsBack) {
    const int line = addLine({{200, 100}, {264, 100}});
    Actor* a = openWith(param(0, static_cast<uint32_t>(line), 64, 3), 200, 100);
    ASSERT_NE(a, nullptr);
    const int32_t x0 = a->body.x;
    std::vector<int16_t> speeds;
    for (int f = 1; f <= 81; ++f) {
        frame();
        speeds.push_back(run(a).speed);
        EXPECT_EQ(run(a).velX, run(a).speed) << f;
        if (f < 81) {
            EXPECT_EQ(run(a).to, 1) << f;
        }
    }
    EXPECT_EQ(speeds[0], 64);
    EXPECT_EQ(speeds[1], 128);
    EXPECT_EQ(speeds[2], 192);
    for (int f = 4; f <= 50; ++f) EXPECT_EQ(speeds[f - 1], 256) << f;
    EXPECT_EQ(speeds[50], 192);
    for (int f = 52; f <= 81; ++f) EXPECT_EQ(speeds[f - 1], 128) << f;
    // Arrived: the overshoot stays, the target is the point before the end.
    EXPECT_EQ(a->body.x - x0, 64 * 256 + 64);
    plat::Run r = run(a);
    EXPECT_EQ(r.from, 1);
    EXPECT_EQ(r.to, 0);
    EXPECT_TRUE(r.state & plat::psWaiting);
    const int32_t held = a->body.x;
    for (int f = 82; f <= 91; ++f) {
        frame();
        EXPECT_EQ(a->body.x, held) << f;
    }
    EXPECT_FALSE(run(a).state & plat::psWaiting);
    // Frame 92: back, accelerating from the speed it had. The quarter pixel
    // past the end makes the way back 64.25 px: direction -16448 / 64 = -257.
    frame();
    EXPECT_EQ(run(a).speed, 192);
    EXPECT_EQ(run(a).dirX, -257);
    EXPECT_EQ(a->body.x, held + ((-257 * 192) >> 8));
    // It turns again at point 0 after braking there too.
    int waited = 0;
    for (int f = 0; f < 200; ++f) {
        frame();
        EXPECT_GE(run(a).speed, 128);
        waited += (run(a).state & plat::psWaiting) != 0;
    }
    EXPECT_GT(waited, 0);
}

// A closed square: after the point before the repeated last one the target
// is point 0, and the platform never waits or brakes.
TEST_F(Platforms, AClosedPolylineLoops) {
    const int line = addLine({{200, 60}, {264, 60}, {264, 124}, {200, 124}, {200, 60}});
    Actor* a = openWith(param(2, static_cast<uint32_t>(line), 128, 15), 200, 60);
    ASSERT_NE(a, nullptr);
    std::vector<int16_t> targets;
    for (int f = 0; f < 400; ++f) {
        frame();
        const plat::Run r = run(a);
        EXPECT_FALSE(r.state & plat::psWaiting) << f;
        if (f > 2) {
            EXPECT_EQ(r.speed, 512) << f;
        }
        if (targets.empty() || targets.back() != r.to) targets.push_back(r.to);
    }
    const std::vector<int16_t> expected = {1, 2, 3, 0, 1, 2, 3, 0, 1};
    ASSERT_GE(targets.size(), expected.size());
    EXPECT_EQ(std::vector<int16_t>(targets.begin(), targets.begin() + 9), expected);
}

// A contact platform waits at point 0; a rider starts it (after the 2-frame
// debounce), it waits at the end while ridden and goes back once left.
TEST_F(Platforms, AContactPlatformCarriesItsRiderAndReturns) {
    const int line = addLine({{200, 120}, {200, 60}});
    Actor* a = openWith(param(3, static_cast<uint32_t>(line), 64, 15), 200, 120);
    ASSERT_NE(a, nullptr);
    const int32_t y0 = a->body.y;
    frames(5);
    EXPECT_EQ(a->body.y, y0);
    EXPECT_EQ(plat::shownFrame(a), 0);

    board(a);
    frame();  // the platform sees its rider: the ridden bit, debounce 2
    EXPECT_TRUE(run(a).state & plat::psRidden);
    EXPECT_FALSE(run(a).state & plat::psWaiting);
    EXPECT_EQ(a->body.y, y0);
    frame();
    EXPECT_LT(a->body.y, y0);
    EXPECT_GE(plat::shownFrame(a), 1);
    for (int i = 0; i < 120 && !(run(a).state & plat::psWaiting); ++i) {
        frame();
        ASSERT_EQ(p().ride.get(), a) << i;
        EXPECT_EQ(feet(), top(a)) << i;
    }
    ASSERT_TRUE(run(a).state & plat::psWaiting);
    EXPECT_LE(top(a), 60 - 8 + 1);
    const int32_t high = a->body.y;
    frames(30);  // waiting at the far end while ridden
    EXPECT_EQ(a->body.y, high);

    leave();
    for (int i = 0; i < 200 && a->body.y < y0 - 256; ++i) frame();
    EXPECT_GE(a->body.y, y0 - 256);
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_TRUE(run(a).state & plat::psWaiting);
    EXPECT_EQ(run(a).from, 0);
    EXPECT_EQ(plat::shownFrame(a), 0);
}

TEST_F(Platforms, ARiderLeavingMidwayTurnsAContactPlatformBack) {
    const int line = addLine({{200, 120}, {200, 40}});
    Actor* a = openWith(param(3, static_cast<uint32_t>(line), 64, 15), 200, 120);
    ASSERT_NE(a, nullptr);
    board(a);
    frames(20);
    EXPECT_LT(run(a).velY, 0);
    const int32_t midway = a->body.y;
    leave();
    frame();  // the rider's leaving is acted on at once: the journey reverses
    EXPECT_EQ(run(a).to, 0);
    EXPECT_EQ(run(a).from, 1);
    EXPECT_EQ(run(a).debounce, 2);
    frames(4);
    EXPECT_GT(run(a).velY, 0);  // coming back down
    EXPECT_GT(a->body.y, midway);

    // A rider who boards and leaves within the debounce: the platform at
    // point 0 sets off, and turns back only once the 2 frames are over.
    for (int i = 0; i < 200 && !(run(a).state & plat::psWaiting); ++i) frame();
    ASSERT_EQ(run(a).from, 0);
    board(a);
    frame();  // seen: the ridden bit, debounce 2
    leave();
    frame();  // debounce 1: not acted on, it goes on up
    EXPECT_EQ(run(a).to, 1);
    frame();  // debounce 0: the change is acted on
    EXPECT_EQ(run(a).to, 0);
}

// Start on ride: once ridden it goes to the end whether or not the rider
// stays, waits 10 frames after the rider left, returns and waits at point 0.
TEST_F(Platforms, AStartOnRidePlatformRunsItsJourneyAlone) {
    const int line = addLine({{200, 100}, {300, 100}});
    Actor* a = openWith(param(5, static_cast<uint32_t>(line), 128, 15, true), 200, 100);
    ASSERT_NE(a, nullptr);
    const int32_t x0 = a->body.x;
    board(a);
    frame();
    EXPECT_TRUE(run(a).state & plat::psActivated);
    leave();
    for (int i = 0; i < 200 && !(run(a).state & plat::psWaiting); ++i) frame();
    ASSERT_TRUE(run(a).state & plat::psWaiting);
    EXPECT_GE(a->body.x, x0 + 99 * 256);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(run(a).state & plat::psReturning) << i;
        frame();
    }
    EXPECT_TRUE(run(a).state & plat::psReturning);
    for (int i = 0; i < 200 && !(run(a).state & plat::psWaiting); ++i) frame();
    EXPECT_TRUE(run(a).state & plat::psWaiting);
    EXPECT_LE(a->body.x, x0 + 256);
    frames(30);
    EXPECT_LE(a->body.x, x0 + 256);  // parked until the next rider
}

// In two-player play a plain contact platform with one player aboard brakes
// to a standstill and shows its waiting frame; with both it travels.
TEST_F(Platforms, TwoPlayersAContactPlatformWaitsForTheSecond) {
    const int line = addLine({{200, 120}, {320, 120}});
    Actor* a = openWith(param(4, static_cast<uint32_t>(line), 64, 3), 200, 120, 40, true);
    ASSERT_NE(a, nullptr);
    namespace mp = systems::multiplayer;
    auto ride = [&](bool first, bool second) {
        tp::rec(0).ride = first ? systems::actors::ActorRef(a) : systems::actors::ActorRef();
        tp::rec(1).ride = second ? systems::actors::ActorRef(a) : systems::actors::ActorRef();
    };
    ride(true, true);
    frames(10);
    EXPECT_GT(run(a).speed, 0);
    const int32_t x = a->body.x;
    ride(true, false);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(run(a).speed, 0);
    EXPECT_TRUE(run(a).state & plat::psTwoPlayerWait);
    EXPECT_EQ(plat::shownFrame(a), 4);
    EXPECT_GT(a->body.x, x);
    const int32_t stopped = a->body.x;
    frame();
    EXPECT_EQ(a->body.x, stopped);
    ride(true, true);
    frames(3);
    EXPECT_FALSE(run(a).state & plat::psTwoPlayerWait);
    EXPECT_GT(a->body.x, stopped);
}

// A thousand frames round a closed diagonal loop at a speed with a sub-pixel
// part: the rider keeps its place on the platform exactly.
TEST_F(Platforms, ARiderMovesByWholePixelsWithoutDrift) {
    const int line = addLine({{160, 60}, {240, 100}, {200, 140}, {120, 110}, {160, 60}});
    Actor* a = openWith(param(2, static_cast<uint32_t>(line), 45, 1), 160, 60);
    ASSERT_NE(a, nullptr);
    board(a);
    frames(2);
    const int64_t riderDx = (p().body.x >> 8) - left(a);
    for (int f = 0; f < 1000; ++f) {
        const int64_t before = left(a), riderBefore = p().body.x >> 8;
        frame();
        ASSERT_EQ(p().ride.get(), a) << f;
        EXPECT_EQ((p().body.x >> 8) - riderBefore, left(a) - before) << f;
        EXPECT_EQ((p().body.x >> 8) - left(a), riderDx) << f;
        EXPECT_EQ(feet(), top(a)) << f;
    }
}

// An actor that stands on platforms, round a closed rectangle: carried by
// the platform's pixel deltas across and up; going down it is not pulled
// but falls after the platform and is landed again, a few pixels at most
// above it. The platform is never despawned while it carries.
TEST_F(Platforms, ACarriedActorRidesALoopWithoutDrift) {
    const int line = addLine({{160, 60}, {260, 60}, {260, 140}, {160, 140}, {160, 60}});
    Actor* a = openWith(param(2, static_cast<uint32_t>(line), 45, 1), 160, 60);
    ASSERT_NE(a, nullptr);
    Actor* block = make(&BlockImpl, left(a) + 20, top(a) - 12);
    frames(2);
    const int64_t blockDx = left(block) - left(a);
    int landed = 0;
    for (int f = 0; f < 1000; ++f) {
        frame();
        EXPECT_EQ(left(block) - left(a), blockDx) << f;
        const int64_t gap = top(a) - (top(block) + block->body.h);
        EXPECT_GE(gap, 0) << f;
        EXPECT_LE(gap, 3) << f;
        landed += (a->flags & systems::actors::afNeverDespawn) != 0;
    }
    EXPECT_GT(landed, 700);
}

TEST_F(Platforms, StoppedPlatformsHoldTheirRiders) {
    const int line = addLine({{200, 100}, {300, 100}});
    Actor* a = openWith(param(0, static_cast<uint32_t>(line), 64, 15), 200, 100);
    ASSERT_NE(a, nullptr);
    board(a);
    frames(5);
    plat::stopMovingPlatforms = true;
    const int32_t x = a->body.x;
    const plat::Run before = run(a);
    frames(30);
    EXPECT_EQ(a->body.x, x);
    EXPECT_EQ(run(a).remaining, before.remaining);
    EXPECT_EQ(p().ride.get(), a);
    EXPECT_EQ(feet(), top(a));
    plat::stopMovingPlatforms = false;
    frame();
    EXPECT_GT(a->body.x, x);
}

TEST_F(Platforms, APlatformDestroyedUnderItsRiderLeavesNoRide) {
    const int line = addLine({{200, 100}, {300, 100}});
    Actor* a = openWith(param(0, static_cast<uint32_t>(line), 64, 15), 200, 100);
    ASSERT_NE(a, nullptr);
    board(a);
    systems::actors::destroyActor(a);
    EXPECT_EQ(p().ride.get(), nullptr);
}

// A polyline of one point, or a segment longer than 181 px (whose squares
// overflow 32 bits), is handled: the first holds still, the second keeps
// its length.
TEST_F(Platforms, ShortAndLongPolylines) {
    const int one = addLine({{200, 100}});
    const int longLine = addLine({{40, 150}, {440, 150}});
    add(kPlatformKind, 200, 100, param(0, static_cast<uint32_t>(one), 64, 15));
    add(kPlatformKind, 40, 150, param(0, static_cast<uint32_t>(longLine), 64, 15));
    open(40);
    Actor* still = actorOf(0);
    Actor* far = actorOf(1);
    ASSERT_NE(still, nullptr);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(run(far).remaining, 400 * 256);
    EXPECT_EQ(run(far).dirX, 256);
    const int32_t x = still->body.x, y = still->body.y;
    frames(20);
    EXPECT_EQ(still->body.x, x);
    EXPECT_EQ(still->body.y, y);
}

// The continuous kinds share their tiles; the shared frame changes every
// three frames; after a suspend and resume every kind shows the frame it
// showed.
TEST_F(Platforms, SharedTilesAndTheSameFrameAfterSuspendAndResume) {
    const int line = addLine({{200, 100}, {300, 100}});
    add(kPlatformKind, 200, 80, param(0, static_cast<uint32_t>(line), 64, 15));
    add(kPlatformKind, 200, 100, param(0, static_cast<uint32_t>(line), 64, 15));
    add(kPlatformKind, 200, 120, param(4, static_cast<uint32_t>(line), 64, 15));
    open(40);
    Actor* a = actorOf(0);
    Actor* b = actorOf(1);
    Actor* c = actorOf(2);
    ASSERT_TRUE(a && b && c);
    ASSERT_NE(plat::state.movingPlatformSys, nullptr);
    EXPECT_EQ(plat::state.movingPlatformSys->users[0], 2);
    std::vector<int64_t> shared;
    for (int i = 0; i < 9; ++i) {
        frame();
        shared.push_back(plat::state.movingPlatformSys->frame);
    }
    for (int i = 0; i + 3 < 9; ++i) EXPECT_EQ(shared[i + 3], (shared[i] + 1) % 3) << i;

    board(c);
    frames(4);
    ASSERT_GE(plat::shownFrame(c), 1);
    // The frame in each platform's tiles, as the draw left it.
    auto picture = [](Actor* x) {
        const uint32_t* t = reinterpret_cast<const uint32_t*>(korri::kit::obj_tile_manager::objTileMem(plat::spriteTile(x)));
        return std::vector<uint32_t>(t, t + 8 * (x->body.w > 32 ? 32 : 8));
    };
    const std::vector<uint32_t> pa = picture(a), pc = picture(c);
    const uint16_t frameC = plat::shownFrame(c);
    drune::systems::suspendSystems();
    EXPECT_EQ(plat::state.movingPlatformSys->held[0], false);
    drune::systems::resumeSystems();
    drune::systems::drawSystems();
    drune::objs::oamUpdate();
    EXPECT_EQ(plat::shownFrame(c), frameC);
    EXPECT_EQ(picture(a), pa);
    EXPECT_EQ(picture(c), pc);
    EXPECT_EQ(plat::spriteTile(a), plat::spriteTile(b)) << "one set of tiles for the continuous kind";
    systems::actors::destroyActor(a);
    systems::actors::destroyActor(b);
    EXPECT_EQ(plat::state.movingPlatformSys->users[0], 0);
    EXPECT_FALSE(plat::state.movingPlatformSys->held[0]);
}

}  // namespace
}  // namespace ridetest
