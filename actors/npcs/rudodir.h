// Rudodir, the player's companion, as a character of the levels. His mode
// says what he does: 0 stands, 1 stands behind the other sprites (kept in
// the repeat of a wrapping map nearest the player), 2 follows the player and
// 3 walks to his walkTarget (the follow brain, actors/npcs/follow.h), 4
// stands to be talked to (no script), 5 as 4 until the player comes near
// with no obsidian blocks about (then 0), 6 rides another actor, 7, 8 and 9
// stand and talk (the pen, the upper city, the planet of his crash). Scripts
// set his cloak (below 16 he shimmers, translucent) and play his special
// animations; at most one lives at a time (curRudodir).
//
// RudodirParachuteImpl is the way a script drops him from the sky: the
// opening canopy over him, falling slowly; where it lands it leaves a
// standing Rudodir facing as it did and a discarded canopy.
//
// His sheet is the second playable form's (facing right; the flip bit faces
// him left) with its animations.
#pragma once

#include <cstdint>

#include "actors/npcs/follow.h"
#include "actors/npcs/npc.h"
#include "actors/npcs/rider.h"

namespace actors::npcs {

// How he follows: his jumps, and how far behind he is put back.
inline constexpr follow::Rule rudodirFollow = {
    .stepJump = 768, .wallJump = 1024, .highJump = 1280, .catchUpX = 400, .catchUpY = 350, .holdsSlopes = false,
    .landsFacingTarget = true, .hangsBackInAir = true, .facesHisWay = true, .jumpsAsCooldownEnds = true};

extern const ActorImpl RudodirImpl;
extern const ActorImpl RudodirParachuteImpl;

struct RudodirFields : Npc {
    static constexpr const ActorImpl* kind = &RudodirImpl;
    follow::Follower walk{};
    int32_t cloak = 16;            // 16 opaque; below, translucent
    uint8_t mode = 0;
    bool gravityOverride = false;  // fall by `gravity` instead of the mode's
    int32_t gravity = 0;           // 24.8 per frame, each frame
    drune::types::Vec2i walkTarget{};  // pixels, mode 3
    Ride ride{};                   // mode 6
};

// The live Rudodir, or nil.
Actor* curRudodir();
RudodirFields& rudodirOf(Actor* rudodir);

// Pixels added to his sprite's position (the hop of his last special animation).
struct RudodirState {
    systems::actors::ActorRef cur;
    drune::types::Vec2i drawOffset{};
    bool operator==(const RudodirState&) const = default;
};
extern RudodirState rudodirState;

namespace rudodir {
// The mode, his sprite's priority (behind the others in mode 1) and no
// player holding him as the one to talk to.
void setMode(Actor* rudodir, uint8_t mode);
// Mode 6 on `ridden`, at `offset` (24.8) from its position.
void ride(Actor* rudodir, Actor* ridden, drune::types::Vec2f offset);
// The falling parachute's speed (24.8 per frame; it starts at (0, 128)).
void setParachuteSpeed(Actor* parachute, int32_t vx, int32_t vy);
}  // namespace rudodir

}  // namespace actors::npcs
