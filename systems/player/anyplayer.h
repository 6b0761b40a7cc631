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

// ---- the shield on any record (`small`: the small form's animations and
// one sprite instead of four)

// Regeneration, invulnerability and its flashing, the animation following
// the form, the wear under spikes (a white fade of `fadeExtra` on the
// sprite) and a frame of the animation.
void updateShield(State& p, bool small, uint16_t& fadeColor, int32_t& fadeExtra);
void drawShield(State& p, bool small);
void breakShield(State& p, bool small, int64_t invuln, int64_t regen, bool withSound);
void restoreShield(State& p, bool small);

// ---- the camera point of a record's player (the single player hands it to
// the engine's camera; each two-player player's point is weighed into it)

// camPos and camTargetPos for this frame, looking with `input`'s gkLook;
// false when a teleport's glide waits for the camera freeze (nothing moved).
bool positionCamera(State& p, int input);
// Where the record's camera point is: camPos lowered by the look-ahead.
Vec2f cameraFinalPoint(const State& p);
// The camera straight onto the record's player.
void resetCamera(State& p);
void initCamPoly(State& p, int64_t polyline);
// What moves polyline `polyline`'s points into the copy of a wrapping
// level nearest the record's body (24.8).
Vec2f polylineOffset(const State& p, int64_t polyline);
// One frame along the record's polyline, its points moved by `offset` (nil:
// each point into the copy nearest the body).
void cameraFollowPolyline(State& p, const Vec2f* offset);
bool finishedFollowingPolyline(const State& p);
// The ride's vertical speed (24.8 per frame), 0 without one.
int32_t rideVelY(const State& p);

// ---- the world wrap

// The shift (whole pixels, one level width or height or 0 on each axis)
// that brings a body that left the level's bounds back into them.
Vec2i wrapShift(const Body& b);
// Everything but the players by (dx, dy) pixels: the camera's secondary
// focus and accumulated wrap, the effects, the tiles' old scroll and every
// actor (with its wrap slot).
void shiftWorld(int64_t dx, int64_t dy);
// A player's body and camera points by (dx, dy) pixels.
void shiftCamera(State& p, int64_t dx, int64_t dy);

}  // namespace systems::player
