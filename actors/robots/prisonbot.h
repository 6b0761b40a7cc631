// The prison bot: the lunar prison's guard robot. A patrolling bot (role 0)
// walks back and forth, turning at walls, ledges and obstructive actors,
// kicks a player standing close in front of it and fires a burst of five
// bullets at one it sees; the wardens (roles 1-4) stand still and talk when
// docile, each with its own dialogue; role 5 is a guard nobody talks to.
// The level lines make every bot docile (no shots, no kicks) or let them
// shoot on sight; a bot beaten down to its pinch health shoots anyway. It
// takes shots, slashes and the drill, turns on whoever hits it from behind,
// blows up into pieces (no shards) and can be captured when weakened.
//
// Spawn parameter: bits 2-8 the role.
#pragma once

#include <cstdint>

#include "actors/creature.h"
#include "systems/actors.h"

namespace actors::prisonbot {

using systems::actors::Actor;
using systems::actors::ActorImpl;
using drune::types::Vec2f;

extern const ActorImpl PrisonBotImpl;
extern const creature::Kind kPrisonBot;

enum BotState : uint8_t {
    bsIdle = 0,
    bsWalking = 1,
    bsTurning = 2,
    bsShooting = 3,
    bsKicking = 4,
    bsHurt = 5,
    bsExploding = 6,
};

enum Role : uint8_t {
    roPatrol = 0,
    roMineshaftEntranceWarden = 1,
    roMineshaftExitWarden = 2,  // and every role from 6 on
    roRudodirWarden = 3,
    roBarrierWarden = 4,
    roGuard = 5,  // stands, never talks
};

constexpr uint32_t botParam(uint8_t role) { return static_cast<uint32_t>(role & 0x7F) << 2; }

inline constexpr uint32_t kFlags = 0x140A14;
inline constexpr int kSpecies = 12;
// Pixels walked in the last game frame of each walking picture.
inline constexpr int32_t frameWalkSpeeds[16] = {1, 0, 2, 2, 1, 1, 4, 3, 3, 0, 1, 1, 0, 2, 3, 3};

struct PrisonBot : creature::Creature {
    static constexpr const ActorImpl* kind = &PrisonBotImpl;
    static constexpr const creature::Kind* shape = &kPrisonBot;
    uint8_t role = roPatrol;
    int64_t kickCooldown = 0;
    uint8_t turnPending = 0;
    uint8_t alerted = 0;  // hit: it hunts the player
    uint8_t docile = 0;
    int64_t targetPlayer = -1;  // whose slash or drill hit it last
};

PrisonBot& dataOf(Actor* bot);

// Health at the current difficulty: its maximum, and the pinch at which it
// shoots without leave and stops being docile.
int64_t PrisonBotMaxHealth();
int64_t PrisonBotPinchHealth();

// The level lines: every bot docile now (and every bot made later); every
// bot shooting at the players it sees.
void setPrisonBotsDocile(bool docile);
void setPrisonBotsShootOnSight(bool on);
bool prisonBotsDocile();
bool prisonBotsShootOnSight();

// A script's kick: at once, landing as an update's kick does (knockback
// always, damage only while no script runs).
void kick(Actor* bot);

// A docile talking warden standing idle.
bool canInteract(Actor* bot);
bool canWalkAround(Actor* bot);
bool shouldStopToShoot(Actor* bot);
// The centre x, pixels, of the player it goes by: the one whose melee hit it
// last, else the (nearer) player.
int64_t getPlayerCenterX(Actor* bot);
// Its sight: a level line from its centre, `range` px ahead, 10 px above its
// feet; the player is seen when the line crosses his body (reaching 10 px
// below his feet). Never an invisible or dead player. Player -1 in
// two-player play: the nearer one.
bool playerInRange(Actor* bot, int64_t player, int64_t range);
bool anyPlayerInRange(Actor* bot, int64_t range);
// At a wall, a ledge or an obstructive actor ahead; hunting, with the
// player behind it.
bool shouldTurn(Actor* bot);
// Its pieces from its body's top-left (24.8): five large, one small.
void doPrisonBotExplosion(Vec2f topLeft);

}  // namespace actors::prisonbot
