// Deb, the temple's little clay runner: she cannot be talked to; story
// scripts move her by her target speed, her acceleration towards it and her
// vertical speed (a jump), and she walks, falls and lands on the level's
// cells by herself, her animation following her motion.
#pragma once

#include <cstdint>

#include "actors/npcs/npc.h"

namespace actors::npcs {

extern const ActorImpl DebImpl;

struct DebFields : Npc {
    static constexpr const ActorImpl* kind = &DebImpl;
    int32_t vx = 0, vy = 0;        // 24.8 per frame; scripts set vy to jump (-384: 1.5 pixels a frame up)
    int32_t targetSpeed = 0;       // the horizontal speed she moves towards (24.8 per frame)
    int32_t acceleration = 32;     // the step towards it, each frame
    bool onFloor = false;          // standing on a cell after the last update
    int64_t idleCounter = 0;       // frames since she began standing, from a random start
};

DebFields& debOf(Actor* deb);

namespace deb {
// Turns her to face right (her sheet faces left).
void faceRight(Actor* deb);
}  // namespace deb

}  // namespace actors::npcs
