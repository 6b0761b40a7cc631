// What a hit tells whoever it lands on: an actor's hit procedure, or the
// player through player_hit.
#pragma once

#include <cstdint>

#include "systems/actor.h"

namespace systems::actors {

enum HitKind : uint8_t {
    hkShot = 0,          // the player's bullet
    hkSlash = 1,         // the player's slash (damage 12)
    hkDrill = 2,         // the player's drill
    hkHyperBeam = 3,     // the player's hyper beam (damage 12 a frame)
    hkHurts = 6,         // hurts the player: breaks the shield, or kills without it
    hkHurtsAndThrows = 7,  // the same; a kill throws the player away from the source
    hkKills = 8,         // kills the player whatever the shield; destroys a shot
    hkMeetsShot = 9,     // told to a shot by a creature that moved into it (the source)
    hkOwnerlessShot = 12,  // a bullet that no player fired
};

struct HitInfo {
    uint8_t kind = hkShot;
    Actor* source = nullptr;  // or none
    int64_t damage = 0;
    int64_t player = 0;  // the player who hits, or who is hit
};

}  // namespace systems::actors
