// The rotating block: a 32 x 32 block of 2 x 2 cells with a sloped corner
// that turns a quarter turn when its switch group comes on, and again while
// the group stays on once its cooldown has run out. It turns clockwise, or
// counter-clockwise while the group 16 above its own is on (groups 0-15
// only). Its cells change to the new orientation once the turn is over and
// no player stands inside the block.
//
// Spawn parameter: bits 2-9 start angle in 256ths of a turn (bit 2 also
// chooses the spawn path: set, an ordinary spawner record; clear, made once
// when the level opens), bits 11-15 group.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::rotblock {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl RotblockImpl;

// The four pieces' places by quarter turn: piece numbers in bits 0-3 (top
// left), 4-7 (top right), 8-11 (bottom left) and 12-15 (bottom right).
extern const uint16_t orders[4];
// By block set, the row of `rotations` of each piece.
extern const uint8_t blocks[1][4];
// By row and quarter turn, the cell kind a piece is.
extern const uint8_t rotations[5][4];

// The nearest quarter turn of an angle (0x10000 a turn), 0..3 for any angle.
int64_t toQuadAngle(int64_t angle);
// Writes the four cells under the block for its quarter turn.
void applyRotCells(Actor* actor);

// What tests read of a block.
struct View {
    int64_t angle, target, speed, cooldown;
    bool cellsPending;
};
View viewOf(Actor* actor);

}  // namespace actors::rotblock
