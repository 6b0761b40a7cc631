// The floating pickups of two-player levels. A power-up replaces the weapon
// of the player who touches it: the laser blade, or exactly one charge-shot
// kind (the altars hand the same ones out through applyPowerup). A pawstar
// is one of the collectibles each mission hides, numbered from 0; taking it
// counts it for the run and for good, with a toast of the mission's total.
//
// Both hover, drop and bounce as the pickup items do (actors/pickup.h),
// flash white, rise and stretch away once taken, and are not made again
// while their entity's bit in the level's collected table is set.
#pragma once

#include <cstdint>

#include "actors/multiplayer/mplayer.h"
#include "actors/pickup.h"
#include "actors/prop.h"
#include "systems/actors.h"
#include "systems/leveldata.h"

namespace actors::multiplayer {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl PowerupImpl;
extern const ActorImpl PawstarImpl;

// What the two kinds share, first in both records.
struct Floater {
    prop::SpriteWords sprite{};
    uint16_t graphic = 0;
    uint8_t mode = pickup::pmResting;  // 0 hovering, 2 falling, 3 bouncing
    uint8_t flags = 0;                 // bit 0 removal; pawstars: bit 1 found in an earlier run
    int32_t velocityY = 0;
    int32_t bobVel = 0;
    int32_t bobOffset = 0;  // added to the drawn y
    int32_t matrix[4] = {256, 0, 0, 256};
    int64_t phase = pickup::kIdle;
    prop::AnimState anim{};
};

inline constexpr uint8_t kRemoval = 1, kFoundBefore = 2;

namespace powerup {

enum PowerupKind : uint8_t { pwUnused = 0, pwSword = 1, pwShrink = 2, pwTeleport = 3, pwObsidian = 4, pwDrill = 5 };
inline constexpr int kKindCount = 6;

struct Powerup : Floater {
    static constexpr const ActorImpl* kind = &PowerupImpl;
    uint8_t powerupKind = pwUnused;
};

// The kind's name as the log prints it ("pwDrill"); "" outside 0..5.
const char* nameOf(uint8_t kind);
// The kind's graphic, 0 for none.
uint16_t graphicOf(uint8_t kind);
// Gives the kind's weapon to the player: the laser blade (no charge-shot
// kind), or one charge-shot kind alone; with announce, the toast and its
// sound. Kind 0 and unknown kinds only log.
void applyPowerup(mplayer::MPlayer& p, uint8_t kind, bool announce);

// Mode 2 (falling) also stops the bob.
void setMode(Actor* actor, uint8_t mode);
bool isCollecting(const Actor* actor);
bool isCollectable(const Actor* actor);
uint16_t getAnimId(bool kindPresent);

}  // namespace powerup

namespace pawstar {

struct Pawstar : Floater {
    static constexpr const ActorImpl* kind = &PawstarImpl;
    int64_t number = 0;       // 0..7 in the mission
    int64_t drawCounter = 0;  // found before: drawn on even counts only
};

void setMode(Actor* actor, uint8_t mode);
bool isCollecting(const Actor* actor);
bool isCollectable(const Actor* actor);
// The toast's text: "found/total" (its numbers in reading order in every
// language; the right-to-left toast lays them down so).
void formatCount(char* out, int capacity, int64_t found, int64_t total);

}  // namespace pawstar

}  // namespace actors::multiplayer
