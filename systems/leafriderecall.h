// The leaf ride recall: while a leaf ride is on, a rider who has been seen
// on the leaf and is on it no longer has wiped out. Player input is locked,
// and once the rider has stood on the floor for a moment (or a longer wait
// has run out) the screen fades to black and the rider (or both riders) go
// back to the ride's recall point. A rider who dies is left to its own
// respawn. The ride's start triggers open it, the end triggers close it.
#pragma once

#include <cstdint>

#include "drune/systems.h"

namespace systems::leafriderecall {

struct RecallSys : drune::systems::System {
    uint32_t point;        // level point to return to (player 1's in two-player mode)
    uint32_t secondPoint;  // player 2's, 0 in one-player rides
    bool riding;           // the rider has been seen on the leaf
    bool recalling;        // the fade back has begun
    int64_t groundTimer;
    int64_t waitTimer;
    uint64_t rider;  // two-player mode: the player last seen on a leaf
};

inline constexpr int64_t kGroundFrames = 30;
inline constexpr int64_t kWaitFrames = 120;
inline constexpr int32_t kFadeSpeed = 25;

struct State {
    RecallSys* leafRideRecallSys = nullptr;
    // The ride has been lost: set at the wipeout, cleared at opening and by
    // the recalled scripts of the level the rider comes back to.
    bool LeafRideWipeout = false;
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr auto& leafRideRecallSys = state.leafRideRecallSys;
inline constexpr auto& LeafRideWipeout = state.LeafRideWipeout;

// Closes the open recall, if any.
void close();

void moduleInit();

}  // namespace systems::leafriderecall

// Opens the recall for a ride; the ride's openers call it only while none is open.
void openLeafRideRecallSys(uint32_t point, uint32_t secondPoint);
