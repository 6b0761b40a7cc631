// The player's record operations that work on any player's state: the single
// player's and each of the two-player records (actors/multiplayer), which
// share the single player's fields.
#pragma once

#include <cstdint>

#include "systems/player.h"

namespace systems::player {

struct FadeFields;  // systems/player/scripted.h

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

// ---- damage and death on any record

// The first part of a hurt: nothing while invulnerable, or the shield up
// takes it (rumble, sound 118, broken with 60 invulnerable frames and 130
// to grow back); true in both cases, false when the hurt kills.
bool shieldTakesHurt(State& p, bool small);
// Spikes under the feet, overhead and at the sides, the shield soaking
// the ones under the feet on the easier difficulties; `hurt` hurts the
// record's player (kind 6, no source).
void checkSpikes(State& p, void (*hurt)(State&));
// How far (24.8) the body sinks into the liquid under it: its feet end 11
// pixels below the top of their cell row.
int32_t settleDepth(const State& p);
// Mode 2 in a death of `kind` (the form's choice made): where the dead
// body starts and how it leaves, with the drill dropped when drillWasDrawn.
void beginDeath(State& p, uint8_t kind, actors::Actor* source);
// The drill falls from the player's hand as debris.
void makeDroppedDrillDebris(const State& p);
// A frame of the dead body by its kind (the forms play their own) and of
// its animation; `camera` keeps the record's camera point on it.
void moveDeadBody(State& p, void (*camera)(State&));
// The dying rumble lets go.
void settleDeathRumble(State& p);
// The fade `fadeAfter` frames after death (with the achievements of the
// flattened and the dissolved) and the restart of the spawn level's scene
// 60 frames later (true on that frame).
bool fadeOrRestart(const State& p);
// The scene of a level id set again; a level id out of range is logged.
void restartLevelScene(int32_t level);

// ---- rides and the modes a ride or the ground puts a record in

// The ride check on the record.
void updateRide(State& p);
// The ride is a crate that takes the player in now.
bool rideIsCrateToEnter(const State& p);
// Climbing into the crate stood on (mode 9): the shield put away (`small`:
// the small form's animations), the drill hidden by `hideDrill`.
void beginEnteringCrate(State& p, bool small, void (*hideDrill)(State&));
// Mode 9's frame: the crate is told `player` went in.
void updateEnteringCrate(State& p, int64_t player);
// Mode 10's frame, out on a press of `input`'s Up or Jump.
void updateInsideCrate(State& p, int input);
// Riding the leaf stood on (mode 11), told that `player` rides it.
void beginRidingOnLeaf(State& p, int64_t player);
// What mode 11's frame asks of the rider.
struct LeafRider {
    int input;           // whose keys
    int forcedAim;       // -1 none
    bool drillSelected;  // aims down are not taken
    bool affectable;     // spikes overhead may hurt
};
void updateRidingOnLeaf(State& p, const LeafRider& rider);
// Rolling (mode 12): the body 4 pixels shorter while it lasts; the roll's
// rumble on `rumblePlayer` (-1: as the single player's).
void beginRolling(State& p);
void endRolling(State& p);
void updateRolling(State& p, int rumblePlayer);

// ---- scripted steps on any record

// Mode 16's frame: the animation, its pat sound, mode 0 at its end.
void updatePatPat(State& p);
// Mode 3's frame: counted down from 16, the body centred 2 pixels below
// teleportDestination at 12 (true on that frame), the white gone, the gun
// empty and reloading at 2, mode 0 at 0.
bool updateTeleport(State& p, const FadeFields& fade);
// Up held: the record's talk arrow (of `player`) fills, then its
// interactor's interact runs (`interactorPlayerId`, when given, set to
// `player` just before); false when no interaction can start.
bool advanceTalkInteraction(State& p, int player, int64_t* interactorPlayerId);
// Up let go: `player`'s arrow stops filling.
void cancelTalkInteraction(int player);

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
