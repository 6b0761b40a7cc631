// The raft: a floating platform the players ride across water. It drifts
// toward the side its riders stand on (faster while it still moves the
// other way), coasts to a stop when they stand near its middle, bobs on a
// spring when someone lands on it, bounces back off solid cells and off
// raft walls at 40 % of its speed, and carries the players and the
// carriable actors standing on it. A drill straight down bounces off it; a
// drill any other way passes through. Only one raft exists at a time.
//
// Raft walls are invisible upright bars at the ends of the raft's stretch
// of water; each decides once on which side of the raft it stands and
// keeps the raft on its own side. Spawn parameter of a wall: bits 0-10
// width, 16-27 height (pixels, centred on the entity point).
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/anims.h"
#include "systems/actors.h"

namespace actors::raft {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl RaftImpl;
extern const ActorImpl RaftWallImpl;

inline constexpr int32_t kWidth = 100;
inline constexpr int32_t kHeight = 16;
inline constexpr uint32_t kFlags = 0x401C0;
inline constexpr int32_t kMaxSpeed = 512;
inline constexpr int32_t kSideOffset = 4608;  // a rider beyond 18 px of the middle pulls it

struct State {
    systems::actors::ActorRef curRaft = {};
    bool operator==(const State&) const = default;
};
extern State state;

// What tests and walls read and write of the raft.
struct RaftData {
    drune::types::Vec2f vel = {};
    uint8_t uploadPending = 1;
    prop::SpriteWords hull = {}, strip = {}, pennant = {};
    int64_t previousTop = 0;  // whole pixels, before the latest move
    int32_t restY = 0;
    int32_t floatY = 0;
    int32_t bobVel = 0;
    drune::anims::AnimState anim = {};
};
RaftData& dataOf(Actor* raft);

void moduleInit();

}  // namespace actors::raft
