// The zoo's chiggy: it idles and paces its exhibit and, when it sees the
// player in front of it, curls into a ball, hops, revs up on the spot and
// rolls off at speed until it bounces off a wall or an obstructive actor.
// The roll hurts nobody but the actors other creatures' attacks reach.
#pragma once

#include <cstdint>

#include "actors/creatures/chiggy.h"

namespace actors::zoo_chiggy {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ZooChiggyImpl;

enum ZooChiggyState : uint8_t {
    zcIdle = 0,
    zcWalk = 1,
    zcTurn = 2,
    zcWindUp = 3,
    zcCurl = 4,
    zcRev = 5,
    zcRoll = 6,
    zcRidden = 7,  // the trampoline under a rider, which only a rideable one would have
    zcBounce = 8,
};

inline constexpr int kSpecies = 6;
inline constexpr uint32_t kFlags = 0x102800;
inline constexpr uint16_t kKeepAlive = 1200;
// What the roll hits other actors with.
inline constexpr uint8_t kHitKind = 6;
inline constexpr int64_t kHitDamage = 18;

// The field chiggy's record serves: its angle, spin, keep-alive countdown,
// pending turn (turnNext), ride top and the cells under the last roll
// (lastCellFlags).
using ZooChiggyData = actors::chiggy::ChiggyData;

ZooChiggyData& dataOf(Actor* a);
// The player in the window on that side, on the row of the eye line: 22 px
// over its feet when he stands on a floor more than 7 px higher than its
// feet, else 6 px; five cells out.
bool checkSeenPlayer(Actor* a, bool lookLeft);
int64_t eyeLine(const Actor* a);

}  // namespace actors::zoo_chiggy
