// Per-player accessors: what actors, effects and props ask of "player i".
// In single-player mode they answer for the single player (its state in
// systems/player) and ignore i; in two-player mode for record i of the two
// players (actors/multiplayer/mplayer.h).
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actor.h"
#include "systems/actors.h"
#include "systems/hitinfo.h"
#include "systems/player.h"

namespace systems::multiplayer {

drune::types::Body mplayerBody(int player);
// Player i's id (0 for the single player).
int64_t mplayerId(int player);
// Player i's body for a caller that moves the player (doors, scripts).
drune::types::Body& mplayerBodyRef(int player);
systems::actors::Actor* mplayerInteractor(int player);
// Makes the actor (none: nothing) player i's interactor.
void mplayerSetInteractor(int player, systems::actors::Actor* actor);
// Player i is in its mini form.
bool mplayerIsDodaRovwell(int player);
// Player i faces left.
bool mplayerHFlip(int player);
// Top-left of player i's sprite on screen, pixels.
drune::types::Vec2i mplayerScreenPos(int player);
// Where the gun is in player i's sprite, pixels.
drune::types::Vec2i mplayerGunOffset(int player);
// A copy of player i's 16-column aim offset row.
void mplayerAimOffset(int player, int32_t out[16]);
// Player i's velocity (24.8 per frame).
drune::types::Vec2f mplayerVel(int player);
bool mplayerIsDead(int player);
// Player i is dead and dissolving in a liquid.
bool mplayerIsDrowning(int player);
// Player i's aim (systems::player::State::aim: 0 forward, 1 up, 2 down, ...).
uint8_t mplayerAim(int player);
// A hostile bullet against the players: every player it touches is hurt
// (kind 6 from the bullet) and true is returned with the bullet's
// separation (24.8) from the last one hit. Players out of reach (dead,
// invulnerable, in a crate or a door and the like) let it pass.
bool mplayerBulletCheck(systems::actors::Actor* bullet, drune::types::Vec2i* separation);
void mplayerSetGeyserPolyline(int player, int64_t index);
// Player i's body centre to a destination (24.8) through its teleport.
void mplayerTeleport(int player, drune::types::Vec2f destination);
// The graphic whose palette player i's charge shots use: the charge glow's
// in single-player mode, else player 0's or player 1's own.
uint16_t mplayerGetChargeShotPalGraphic(int player);
// Two-player forms of the charge shot's shrinking of a player (the player
// `spared` excepted; true when one was shrunk) and of its impact burst,
// shown by the shooter's gun (a shooter that is neither player: the single
// player's charge shot).
bool mchargeshotCheckShrinkPlayer(systems::actors::Actor* shot, int64_t spared);
void mchargeshotDoImpact(int64_t player, drune::types::Vec2i at, bool mirrored, int32_t affine);

// ---- rides, traps and leaves

// 2 in two-player mode, else 1: the players i = 0 .. count - 1 exist.
int mplayerCount();
// The fields a ride reads and writes of player i: the single player's own
// in one-player mode, player i's record in two-player mode.
struct PlayerFields {
    drune::types::Body& body;
    systems::actors::ActorRef& ride;
    systems::player::PlayerMode& mode;
    bool& onFloor;
    bool& canJump;
    int64_t& jumpInputBuffer;
    drune::types::Vec2f& vel;
    drune::types::Vec2f& knockbackVel;
    drune::types::Vec2f& camDisplacement;  // what a ride adds to the camera's focus
};
PlayerFields mplayerFields(int player);
// Player i's flags byte (systems::player::PlayerFlags): the single player's
// own in one-player mode.
uint8_t& mplayerFlags(int player);
// Where player i's camera aims, away from the player (24.8), with the
// camera's update asked for at once.
void mplayerSetCamCenterDisplacement(int player, drune::types::Vec2f displacement);
// The player operations in their per-player forms.
void mplayerMoveBy(int player, drune::types::Vec2f offset);
void mplayerSetRide(int player, systems::actors::Actor* ride, int32_t top);
void mplayerDie(int player, uint8_t kind, systems::actors::Actor* source);
void mplayerHit(int player, const systems::actors::HitInfo& hit);
bool mplayerIsAffectable(int player);
bool mplayerIsDamageable(int player);
void mplayerEndRidingOnLeaf(int player);
bool mplayerIsRidingOnLeaf(int player);
// Player i pats a creature (mode 16).
void mplayerBeginPatpat(int player);
// The player whose ride the actor is, or -1.
int mplayerRiding(const systems::actors::Actor* ride);

}  // namespace systems::multiplayer
