// The player's record operations that work on any player's state: the single
// player's and each of the two-player records (actors/multiplayer), which
// share the single player's fields.
#pragma once

#include <cstdint>

#include "systems/player.h"

namespace systems::player {

// The shield and the animation set of an ability set (PlayerState); `small`
// picks the small form's shield animations, `gunGone` is told when the gun
// is taken away.
void setState(State& p, uint8_t abilitySet, bool small, void (*gunGone)(State&));
uint8_t getState(const State& p);
// The shield's break animation at its end: the shield is down.
void shieldAtBreakEnd(State& p, bool small);

// The animation of a kind in the record's set; the frame index stays when
// the new animation has it, the timer stays.
void setAnim(State& p, uint8_t kind);
void setAnimSet(State& p, uint8_t set);
// Frame 0, timer = its duration + 1.
void restartAnim(State& p, uint8_t kind);
bool animEnded(const State& p);

// Screen top-left (pixels) of the record's 32 x 32 sprite: centred on the
// body across, 18 pixels above its centre (the dead body's own place when dead).
Vec2i screenPosition(const State& p);
// The record's sprite: its place on screen, whether it lies on screen and
// was put into the sprite table (not while hidden, blinking or off screen),
// in the palette bank lent for a fade (-1: its own), the current frame
// copied from the sheet `sheetGraphic` into its tiles.
void drawSprite(State& p, int fadeBank, uint16_t sheetGraphic);

}  // namespace systems::player
