// The zoo's prison bot: a heavy guard robot that idles and patrols its
// exhibit in lurching steps, turns at walls, ledges and obstructive actors,
// and stops to look when the player stands in front of it. It never shoots
// or hurts. Its turn test is its own, not the walkers' of the zoo.
#pragma once

#include <cstdint>

#include "actors/creature.h"

namespace actors::zoo_prisonbot {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ZooPrisonBotImpl;

enum ZooPrisonBotState : uint8_t {
    zpIdle = 0,
    zpWalk = 1,
    zpTurn = 2,
    zpNotice = 4,
};

inline constexpr int kSpecies = 12;
inline constexpr uint32_t kFlags = 0x100800;

struct ZooPrisonBotData : creature::Creature {
    static constexpr const ActorImpl* kind = &ZooPrisonBotImpl;
    int64_t noticeCooldown = 0;  // frames: no new noticing while above 0
    bool turnPending = false;    // turn when the idle time runs out
};

ZooPrisonBotData& dataOf(Actor* a);
// A wall or a ledge ahead (with ground behind), or an obstructive actor
// 20 px ahead.
bool shouldTurn(Actor* a);
// The player stands in the box in front of it: 30 px ahead of its centre,
// at the height 20 px over its feet.
bool playerInNoticeBox(Actor* a);

}  // namespace actors::zoo_prisonbot
