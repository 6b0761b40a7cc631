// The chiggy: an armoured creature that walks back and forth watching the
// ground ahead of it; seeing a player there it curls into a ball, hops,
// revs on the spot and rolls at him, speeding down slopes, jumping off
// their ends, hurting creatures in its way and bouncing off walls and
// obstacles. Its shell turns ordinary shots; charge shots, the drill, the
// beam and crushing props get through, and once its health is down to 24
// the shell breaks: it no longer rolls or hurts, takes every shot, can be
// ridden (a trampoline that bounces its rider up high), shrunk into the
// mini chiggy and captured (species 6).
//
// The mini chiggy walks and turns like a broken chiggy, never rolls or
// hurts; a shrunk player bounces on it, a full-size one crushes it. Two
// entity procedures let a level keep its mini chiggies alive while the
// player is about.
#pragma once

#include <cstdint>

#include "actors/creature.h"

namespace actors::chiggy {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ChiggyImpl;
extern const ActorImpl MiniChiggyImpl;
extern const creature::Kind kChiggy;
extern const creature::Kind kMiniChiggy;

enum ChiggyState : uint8_t {
    csIdle = 0,
    csWalk = 1,
    csTurn = 2,
    csWindUp = 3,
    csCurl = 4,
    csRev = 5,
    csRoll = 6,
    csSquashed = 7,  // under a rider: the trampoline
    csBounced = 8,
    csHurt = 9,
};
// The mini chiggy's.
enum MiniState : uint8_t {
    mcIdle = 0,
    mcWalk = 1,
    mcTurn = 2,
    mcSquashed = 3,  // under a shrunk rider: the trampoline
    mcHurt = 4,
    mcCrushed = 5,   // under a full-size rider
};

inline constexpr int64_t kHealth = 54;
inline constexpr int64_t kShellHealth = 24;  // the shell breaks at this health or below
inline constexpr int64_t kMiniHealth = 6;
inline constexpr int kSpecies = 6;
inline constexpr uint32_t kFlags = 0x142814;
inline constexpr uint32_t kBrokenFlags = 0x4060;  // set as the shell breaks (bit 13 cleared)
inline constexpr uint32_t kMiniFlags = 0x40854;
inline constexpr uint32_t kDeflected = 4;  // the hit answer of a shot the shell turns

// The record of both kinds (the mini chiggy leaves the ball's fields unused).
struct ChiggyData : creature::Creature {
    uint16_t angle = 0;      // the rolling ball's turn, 0x10000 a turn
    uint16_t keepAlive = 0;  // frames the spawner keeps it after a sighting
    int16_t spin = 0;        // the angle's change a frame
    bool turnNext = false;
    bool notRiddenLastFrame = false;
    bool uploadNow = true;
    uint8_t contactCooldown = 0;
    int64_t rideTop = 0;
    uint32_t lastCellFlags = 0;
    int32_t scale = 256;  // the mini chiggy's height while crushed
};

struct Chiggy : ChiggyData {
    static constexpr const ActorImpl* kind = &ChiggyImpl;
    static constexpr const creature::Kind* shape = &kChiggy;
};
struct MiniChiggy : ChiggyData {
    static constexpr const ActorImpl* kind = &MiniChiggyImpl;
    static constexpr const creature::Kind* shape = &kMiniChiggy;
};

// The record of either kind.
ChiggyData& dataOf(Actor* a);
bool armoured(const Actor* chiggy);
// The sight check: a full-size player who can be touched, in the few cells
// of ground ahead up to a wall, at its height (higher while he stands on a
// floor above its feet).
bool checkSeenPlayer(Actor* chiggy, bool facingLeft);
// The ride box's top, pixels: 11 px below the body's top (1 px for the mini
// chiggy), lower or higher as the trampoline squashes.
int64_t getRideTop(Actor* chiggy);
int64_t getMiniRideTop(Actor* mini);
// The end of a mini chiggy: its record waits 600 frames, a small splat,
// sound 57, gone. No shards.
void die(Actor* mini);

// Entity procedures: every live mini chiggy is kept beyond the spawner's far
// bounds (forbid) or let go again (allow).
void forbidMiniChiggyDespawn();
void allowMiniChiggyDespawn();

}  // namespace actors::chiggy
