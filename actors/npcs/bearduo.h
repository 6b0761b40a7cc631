// The two guard bears, Dravik and Kestrin, outside their fight: figures that
// cutscene scripts make with systems::actors::createImpl and move about (a
// small body that falls under gravity, drawn scaled or turned on request),
// that leave by themselves once they drift out of the spawner's range, and
// that a player can talk to. OstrovanEndingImpl is the pair as one picture in
// the game's ending.
#pragma once

#include <cstdint>

#include "actors/npcs/npc.h"

namespace actors::npcs {

extern const ActorImpl DravikImpl;
extern const ActorImpl KestrinImpl;
extern const ActorImpl OstrovanEndingImpl;

// What scripts set on a bear.
struct BearFields : Npc {
    bool gravityOn = true;
    int32_t affine[4] = {256, 0, 0, 256};  // pa, pb, pc, pd (8.8), used while attr0 bits 8-9 are 3
    int32_t vx = 0, vy = 0;                // 24.8 per frame
};

BearFields& bearOf(Actor* bear);

}  // namespace actors::npcs
