// The brain of the characters who follow the player through a level, or walk
// to a point, on their own legs (the astronomer, Rudodir). Each frame it
// picks a way to go, speeds up or brakes, feels ahead for steps and walls
// and jumps them by their height, turns at walls it cannot climb, stops at
// no-walk boxes, and puts the character back on its target, blinking, when
// it has fallen too far behind. Gravity and the moves are the character's.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"

namespace actors::npcs::follow {

// What differs between the characters who use the brain.
struct Rule {
    int32_t stepJump;       // over a one-cell step (24.8 per frame)
    int32_t wallJump;       // up a wall whose top is below the high probe
    int32_t highJump;       // up a wall with a clear top or a one-way ledge
    int64_t catchUpX;       // farther than this from the target (pixels) ...
    int64_t catchUpY;       // ... or this, he is put on the target
    bool holdsSlopes;       // pressed down onto slopes he runs down
    bool landsFacingTarget; // landing well above the target always turns him to it
    bool hangsBackInAir;    // falling from well above a far player, he stops running
    bool facesHisWay;       // faces the way he runs at once (else by his speed, later)
    bool jumpsAsCooldownEnds; // may jump in the frame the cooldown reaches 0
};

// The brain's part of a character's record.
struct Follower {
    int32_t vx = 0, vy = 0;  // 24.8 per frame
    bool onFloor = true, wasOnFloor = true;
    bool facesLeft = false;  // the facing shown
    bool wantsLeft = false;  // the facing wanted; the character turns to it
    uint8_t jumpCooldown = 0, turnCooldown = 0;
    int8_t stuckDir = 0;     // the way forced after a wall too high to climb
    uint8_t blink = 0;       // frames of blinking after a catch-up
    bool operator==(const Follower&) const = default;
};

// Whom he goes to: the player (following) or a point of his own.
enum class Goal : uint8_t { player, point };

// Constants of the brain, shared by the rules.
inline constexpr int32_t kRunAccel = 32, kRunBrake = 64, kTopSpeed = 512;
inline constexpr int64_t kWaitFrom = 22, kWaitTo = 40;  // pixels from the player where he waits
inline constexpr int64_t kFarAbove = 48;                // pixels: well above the target
inline constexpr uint8_t kJumpCooldown = 30, kTurnCooldown = 12, kBlinkFrames = 128;

struct Step {
    int dir = 0;          // -1, 0, +1: the way he went
    bool turned = false;  // he turned about at a wall
};

// One frame of the brain for `a` (its body) going to `target` (pixels:
// the player's centre, or the point). `stickClose` sends him following
// back to a player he faces away from (the astronomer's level switch).
Step step(systems::actors::Actor* a, Follower& f, const Rule& rule, Goal goal, drune::types::Vec2i target,
          bool stickClose);

// Hidden this frame by the blinking after a catch-up.
inline bool blinkedOut(const Follower& f) { return (f.blink & 2) != 0; }

}  // namespace actors::npcs::follow
