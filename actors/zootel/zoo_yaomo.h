// The zoo's yaomos (the yaomo and the alpha yaomo, one behaviour): big
// horned beasts that plod about their exhibit, stop on a planted foot and
// sometimes turn, and charge the player they spot: they paw the ground,
// rush until they ram a wall or an obstructive actor, knock any creature in
// their way with a hit, then reel back dazed under stars before they turn
// away. They never hurt the player.
#pragma once

#include <cstdint>

#include "actors/creature.h"
#include "systems/dazefx.h"

namespace actors::zoo_yaomo {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ZooYaomoImpl;
extern const ActorImpl ZooYaomoAlphaImpl;

enum ZooYaomoState : uint8_t {
    zyIdle = 0,
    zyWalk = 1,
    zyTurn = 2,
    zySpot = 3,
    zyCharge = 4,
    zyDazed = 5,
};

inline constexpr int kYaomoSpecies = 2;
inline constexpr int kAlphaSpecies = 5;
inline constexpr uint32_t kFlags = 0x100000;
inline constexpr int64_t kYaomoDamage = 30;
inline constexpr int64_t kAlphaDamage = 42;
inline constexpr int64_t kDazeTime = 180;

struct ZooYaomoData : creature::Creature {
    systems::dazefx::DazeStar* daze = nullptr;
    bool turnNext = false;          // turn instead of walking at the end of the next idle
    bool chargeAfterTurn = false;   // the turn in progress leads into a charge
    bool mountPending = false;      // the mount sound plays at the next ride
    int64_t rideTop = 0;            // pixels, body top + 1 as the last update began
};

ZooYaomoData& dataOf(Actor* a);
// The player in the window it faces, on the row 6 px over its feet, five
// cells out; the plain yaomo does not see him in the mini form.
bool checkSeenPlayer(Actor* a, bool lookLeft);

}  // namespace actors::zoo_yaomo
