// The camera focus the player hands the engine's camera, the world wrap,
// the rooms the player enters, and the animation the frame chooses.
#include <cstdlib>

#include "drune/systems/tileengine.h"
#include "savedata.h"
#include "tests/systems/player/player_fixture.h"

namespace playertest {
namespace {

using PlayerCamera = PlayerTest;
namespace cam = drune::systems::camera;

// Looking up while standing: the wanted slide moves 3072 a frame, 48
// pixels in four frames, and the view follows it smoothly to 48 pixels up.
TEST_F(PlayerCamera, LookingUpMovesTheView48PixelsIn4Frames) {
    open(160, 192);
    settle();
    frames(30);
    for (int k = 1; k <= 6; ++k) {
        frame(kLook | kUp);
        EXPECT_EQ(p().camSlide.y, -3072 * std::min(k, 4)) << "frame " << k;
    }
    int32_t last = cam::primaryFocus.y;
    for (int k = 0; k < 60; ++k) {
        frame(kLook | kUp);
        EXPECT_LE(cam::primaryFocus.y, last);  // never back down: a smooth glide
        last = cam::primaryFocus.y;
    }
    // The view's centre is 48 pixels above the focus point that looking keeps.
    EXPECT_EQ(p().camSlideLerp.y, -12288);
    EXPECT_EQ(cam::primaryFocus.y, p().camPos.y - 48 * 256);
    EXPECT_EQ(cam::cameraCenter.y, (p().camPos.y >> 8) - 48);
    // Let go: it glides back to the focus point.
    frames(60);
    EXPECT_EQ(cam::primaryFocus.y, p().camPos.y);
}

// A floor step of 16 pixels moves the view by 4 pixels in each of the next
// four frames: here the cell the player stands in turns solid and lifts it.
TEST_F(PlayerCamera, A16PixelStepIsSpreadOverFourFrames) {
    open(160, 192);
    settle();
    frames(30);
    world::applyCells({144, 176, 176, 192}, 1);
    int32_t focus = cam::primaryFocus.y;
    const int32_t feetBefore = feet();
    frame();
    EXPECT_EQ(feetBefore - feet(), 16);
    for (int k = 0; k < 6; ++k) {
        if (k > 0) frame();
        EXPECT_EQ(cam::primaryFocus.y - focus, k < 4 ? -1024 : 0) << "frame " << k;
        focus = cam::primaryFocus.y;
    }
}

// In the air the vertical target holds while the body stays within the
// dead zone: up to 20 pixels above the target, which sits 8 pixels below
// the body's focus point, so a hop of up to 12 pixels leaves the view still.
TEST_F(PlayerCamera, SmallJumpsLeaveTheViewStill) {
    struct Case {
        int releaseAt;  // frames of Jump held (0: held throughout)
        bool still;
    };
    const Case cases[] = {{1, true}, {2, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "release at " << c.releaseAt);
        open(160, 192, player::psNoJet);
        settle();
        frames(30);
        const int32_t startY = cam::primaryFocus.y;
        const int32_t takeOff = feet();
        int32_t apex = takeOff;
        bool moved = false;
        for (int f = 0; f < 60; ++f) {
            frame(c.releaseAt == 0 || f < c.releaseAt ? kJump : 0);
            apex = std::min(apex, feet());
            if (!p().onFloor && cam::primaryFocus.y != startY) moved = true;
            if (p().onFloor && f > 2) break;
        }
        EXPECT_EQ(!moved, c.still) << "apex " << takeOff - apex << " pixels";
        if (c.still) {
            EXPECT_LE(takeOff - apex, 12);
        }
        nextCase();
    }
}

// While a scripted look-at holds the view the focus is not moved, only
// handed over again.
TEST_F(PlayerCamera, ScriptedLookAtOnlyHandsTheFocusOver) {
    open(160, 192);
    settle();
    cam::instantLookAt({400 * 256, 100 * 256});
    const drune::types::Vec2f held = p().camPos;
    for (int f = 0; f < 20; ++f) {
        frame(kRight);
        EXPECT_EQ(p().camPos, held);
        EXPECT_EQ(cam::primaryFocus, (drune::types::Vec2f{held.x, held.y + p().camSlideLerp.y}));
    }
    EXPECT_EQ(cam::cameraCenter.x, 400);
}

// In free-fall the fall speed steers toward 1152 (Up), 2432 (Down) or 1792,
// and the camera's vertical slide leads toward the way it goes.
TEST_F(PlayerCamera, FreeFallSpeedsAndTheirCamera) {
    struct Case {
        uint32_t keys;
        int32_t target, step, slide;
    };
    const Case cases[] = {{0, 1792, 32, 0}, {kUp, 1152, 42, 12800}, {kDown, 2432, 42, -12800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        map.fill(0, 0, 31, 15, 0);
        open(160, 40);
        player::state.flags |= player::pfFreeFall;
        player::state.vel.y = 1500;
        for (int k = 1; k <= 40; ++k) {
            frame(c.keys);
            const int32_t want = c.target > 1500 ? std::min(1500 + c.step * k, c.target) : std::max(1500 - c.step * k, c.target);
            ASSERT_EQ(p().vel.y, want) << "frame " << k;
            ASSERT_EQ(p().camSlide.y, c.slide > 0 ? std::min(384 * k, c.slide) : std::max(-384 * k, c.slide));
        }
        // The focus is the body's point with the slide's smoothed part added.
        EXPECT_EQ(cam::primaryFocus.y, p().camPos.y + p().camSlideLerp.y);
        nextCase();
    }
}

// Following a camera polyline: 5 pixels a frame along each segment from
// the body to the last node, which the camera then settles on.
TEST_F(PlayerCamera, CameraPolylineRunsItsNodes) {
    // Within half the map's height of the body: the nodes are taken on the
    // repeat of the map nearest to it.
    const systems::levels::Polypoint nodes[] = {{160, 100}, {160, 60}, {260, 60}};
    const systems::levels::Polyline line = {nodes, 3};
    map.level.polylines = &line;
    map.level.polylineCount = 1;
    open(160, 192);
    settle();
    player::initCamPoly(0);
    EXPECT_EQ(p().polyLastNodePos, (drune::types::Vec2f{p().body.x + 7 * 256, p().body.y + 27 * 128}));
    int frames = 0;
    while (!player::finishedFollowingPolyline() && frames < 400) {
        player::cameraFollowPolyline();
        ++frames;
    }
    EXPECT_EQ(p().polyTargetIndex, 2);
    EXPECT_EQ(p().polyProgress, 16384);
    EXPECT_EQ(p().camTargetPos, (drune::types::Vec2f{px(260), px(60)}));
    // About 78 + 40 + 100 pixels of line at 5 a frame, then the settling.
    EXPECT_GE(frames, 43);
    EXPECT_LT(frames, 150);
    EXPECT_LT(std::abs(p().camPos.x - px(260)) + std::abs(p().camPos.y - px(60)), 1152);
}

// An actor that notes its wrap calls.
struct Marker {
    int64_t dx = 0, dy = 0;
    int calls = 0;
};
Marker gMarker;
const char* markerName() { return "Marker"; }
void markerCreate(systems::actors::Actor* a, uint32_t) { a->body.w = a->body.h = 8; }
void markerNothing(systems::actors::Actor*) {}
void markerWrap(systems::actors::Actor*, int64_t dx, int64_t dy) {
    gMarker.dx += dx;
    gMarker.dy += dy;
    ++gMarker.calls;
}
constexpr systems::actors::ActorImpl kMarker = {
    .getName = markerName,
    .create = markerCreate,
    .destroy = markerNothing,
    .update = markerNothing,
    .draw = markerNothing,
    .wrap = markerWrap,
};

// Running past the level's width continues near 0, and every actor, the
// effects, the camera and the streamed map's scroll move by the same width,
// so nothing on screen jumps.
TEST_F(PlayerCamera, WrapMovesEverythingByTheWidth) {
    struct Case {
        uint32_t keys;
        int64_t startX;
        int64_t shift;  // pixels
    };
    const Case cases[] = {{kRight, 500, -512}, {kLeft, 12, 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        gMarker = {};
        open(c.startX, 192);
        settle();
        systems::actors::Actor* a = systems::actors::createImpl(&kMarker, {px(c.startX - 40), px(150)}, 0);
        ASSERT_NE(a, nullptr);
        const drune::types::Vec2i scroll = drune::systems::tileengine::oldTileScroll;
        bool wrapped = false;
        for (int f = 0; f < 40 && !wrapped; ++f) {
            const int32_t x = p().body.x;
            const drune::types::Vec2f camBefore = p().camPos;
            const int32_t actorX = a->body.x;
            frame(c.keys);
            if (std::abs(p().body.x - x) > px(100)) {
                wrapped = true;
                EXPECT_EQ(p().body.x - x, px(c.shift) + p().vel.x);
                EXPECT_EQ(a->body.x - actorX, px(c.shift));
                EXPECT_EQ(p().camPos.x - camBefore.x, px(c.shift) + (p().camPos.x - camBefore.x - px(c.shift)));
                EXPECT_LT(std::abs(p().camPos.x - camBefore.x - px(c.shift)), px(8));  // only the run's own step
            }
        }
        ASSERT_TRUE(wrapped);
        EXPECT_GE(p().body.x, 0);
        EXPECT_LE(p().body.x, px(512));
        EXPECT_EQ(gMarker.calls, 1);
        EXPECT_EQ(gMarker.dx, c.shift);
        EXPECT_EQ(gMarker.dy, 0);
        EXPECT_EQ(links::tally::effects.wraps, 1);
        EXPECT_EQ(links::tally::effects.wrapDx, c.shift);
        EXPECT_EQ(drune::systems::tileengine::oldTileScroll.x - scroll.x, c.shift / 8);
        EXPECT_EQ(cam::cameraAccumulatedWrap.x, -c.shift);
        nextCase();
    }
}

// Entering a room marks it in the save record.
TEST_F(PlayerCamera, RoomsAreDiscoveredWhereTheCentreGoes) {
    std::vector<uint8_t> rooms(32 * 16);
    for (size_t i = 0; i < rooms.size(); ++i) rooms[i] = static_cast<uint8_t>((i % 32) / 8 + 3);  // rooms 3..6 across
    map.level.rooms = rooms.data();
    map.level.roomCount = 7;
    systems::levels::levelList[0] = &map.level;
    open(40, 192);
    settle();
    EXPECT_EQ(savedata::sav.roomsDiscovered[0], 1u << 3);
    for (int f = 0; f < 60; ++f) frame(kRight);  // 120 pixels on: into the room of columns 8-15
    EXPECT_EQ(savedata::sav.roomsDiscovered[0], 1u << 3 | 1u << 4);
    systems::levels::levelList[0] = nullptr;
}

// The frame's animation: standing, running, the turn, rising into the
// held rise, falling into the fall loop, a landing, aiming up, teetering
// at a ledge with the edge in front or behind.
TEST_F(PlayerCamera, AnimationChoice) {
    map.fill(16, 12, 31, 15, 0);  // a ledge at x = 256
    open(200, 192);
    settle();
    frames(10);
    EXPECT_EQ(p().animKind, player::akStand);
    frame(kRight);
    EXPECT_EQ(p().animKind, player::akRun);
    frame(kLeft);
    EXPECT_EQ(p().animKind, player::akTurn);
    frames(10, kLeft);
    EXPECT_EQ(p().animKind, player::akRun);
    frames(10);
    frame(kUp);
    EXPECT_EQ(p().animKind, player::akAimUp);
    frames(10);
    frame(kJump);  // still on the floor in the frame of the jump
    frame(kJump);
    EXPECT_EQ(p().animKind, player::akRise);
    frames(10, kJump);
    EXPECT_EQ(p().animKind, player::akRiseHold);
    int f = 0;
    while (p().vel.y <= 0 && f++ < 60) frame(kJump);
    EXPECT_EQ(p().animKind, player::akFall);
    frames(12);
    EXPECT_EQ(p().animKind, player::akFallLoop);
    while (!p().onFloor && f++ < 200) frame();
    EXPECT_EQ(p().animKind, player::akLand);
    frames(30);
    EXPECT_EQ(p().animKind, player::akStand);
    // To the ledge, facing it: the edge is in front.
    for (f = 0; f < 60 && centreX() < 253; ++f) frame(kRight);
    frames(20);
    EXPECT_EQ(p().animKind, player::akTeeterFront) << "centre at " << centreX();
    // Facing away from it: the edge is behind.
    frame(kLook | kLeft);
    frames(20);
    EXPECT_EQ(p().animKind, player::akTeeterBehind);
}

}  // namespace
}  // namespace playertest
