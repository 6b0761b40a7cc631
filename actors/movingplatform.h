// The moving platform: a rideable slab that travels along one of the level's
// polylines. Continuous kinds (0-2) travel all the time, back and forth on an
// open path and in circles on a closed one; contact kinds (3-5) travel only
// because of a rider, and a start-on-ride contact platform, once ridden, runs
// to the far end and comes back by itself. A platform carries the players
// who ride it by its whole-pixel moves and lands and carries the actors that
// stand on platforms.
//
// The continuous kinds share one animated set of sprite tiles per kind through
// the moving platform system (order 110), which a level's show opens before
// the spawner makes any platform; every contact platform holds tiles of its
// own.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "systems/actors.h"

namespace actors::movingplatform {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl MovingPlatformImpl;

inline constexpr int kKinds = 6;
inline constexpr int kContinuousKinds = 3;

// Bits of a platform's state.
enum PlatformState : uint8_t {
    psWaiting = 0x01,
    psRidden = 0x04,        // the rider state last acted on
    psCarriesRide = 0x08,   // an actor it carries is what a player rides
    psStartOnRide = 0x10,
    psActivated = 0x20,     // a start-on-ride platform that has been ridden
    psReturning = 0x40,     // an activated contact platform going back to its start
    psTwoPlayerWait = 0x80, // one of two players aboard (shown by frame 4)
};

// The shared system's own fields (zeroed by the open, then set).
struct MovingPlatformSys : drune::systems::System {
    int64_t animTimer;   // 2, 1, 0
    int64_t frame;       // 0..2, the frame every continuous platform shows
    int8_t users[kContinuousKinds];
    uint32_t tileWords[kContinuousKinds];  // palette bank in bits 0-5, first tile in bits 6-16
    bool held[kContinuousKinds];           // the kind's tiles and palette are taken
    int8_t shown[kContinuousKinds];        // the frame in the kind's tiles
};

struct State {
    MovingPlatformSys* movingPlatformSys = nullptr;
    // While set no platform moves or changes state (a ridden start-on-ride
    // platform still becomes activated); riders are carried by zero.
    bool stopMovingPlatforms = false;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& stopMovingPlatforms = state.stopMovingPlatforms;

// Contact kinds travel only because of a rider.
constexpr bool isKindContact(int kind) { return kind >= kContinuousKinds; }

// The graphics of the kinds, in one-player and in two-player levels.
extern const uint16_t MovingPlatformGraphics[kKinds];
extern const uint16_t MPMovingPlatformGraphics[kKinds];

// The shared tiles of a continuous kind: the first user takes them (and the
// palette), the last gives them back. Returns the tile-and-palette word.
uint32_t acquireMovingPlatform(int kind);
void releaseMovingPlatform(int kind);

// The polyline the platform follows and its progress; what tests read.
struct Run {
    int32_t remaining;  // 24.8
    int16_t dirX, dirY;
    int16_t from, to;
    int16_t speed, maxSpeed, accel;
    int16_t waitCounter;
    int8_t debounce;
    uint8_t state;
    uint8_t kind;
    int32_t velX, velY;
};
Run runOf(Actor* platform);
// The first sprite tile the platform draws with.
int spriteTile(Actor* platform);
// The frame a contact platform shows now (its own tiles), or the shared one.
uint16_t shownFrame(Actor* platform);

void moduleInit();

}  // namespace actors::movingplatform

void openMovingPlatformSys();
