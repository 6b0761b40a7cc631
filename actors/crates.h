// Crates: boxes the player stands on, climbs into and walks about in,
// hidden. A crate falls, rides conveyors, tilts on slopes, carries what
// stands on it (crates stack), sinks through crate removal cells and is
// smashed only by a hit that kills outright. A crate spawner pushes a crate
// out of its place at a steady pace, within its own cap and the level's.
// An x-ray machine (actors/xraymachine.h) shows what is inside a crate
// standing in it and keeps its occupant in.
//
// The player's side of entering, steering from inside and leaving is in
// systems/player (rides.cpp); these are the operations it calls.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/anims.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::crates {

using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl CrateImpl;
extern const ActorImpl CrateSpawnerImpl;

enum CrateState : uint8_t {
    csEmerging = 0,  // moves out of its spawner, behind the foreground
    csIdle = 1,
    csEntering = 2,  // the player is climbing in
    csOccupied = 3,  // the player is inside and steers
    csLeaving = 4,   // sinks through the floor, then is gone
};

// More crates than this in the level and no spawner makes another.
inline constexpr int64_t kMaxLevelCrates = 5;

// The crates that exist and the shared arrow shown over a crate the player
// stands on.
struct State {
    int64_t numCrates = 0;
    int64_t crateArrowUsers = 0;
    drune::anims::AnimState crateArrowAnim = {};
    prop::SpriteWords crateArrowObj = {};
    bool crateArrowUpdated = false;
    bool operator==(const State&) const = default;
};
extern State state;

// ---- for the player
void playerEntered(Actor* crate, int64_t playerIndex);
void playerExited(Actor* crate);
bool playerCanEnter(Actor* crate);
// False in front of an x-ray machine.
bool playerCanExit(Actor* crate);
// True while the crate sinks out of the level.
bool playerMustExit(Actor* crate);
// The position at the start of the crate's current update.
Vec2f getCratePrevPos(Actor* crate);
int64_t getRideTop(Actor* crate);

// ---- for the levels' entity procedures
// Destroys every crate beyond the spawner's far bounds widened by 24 pixels.
void tryDespawnAllCrates();
// The same, then the conveyors run forwards again (switch group 15 off).
void tryDespawnAllCratesAndResetConveyors();
// Sprite priority (0..3) of a crate's sprite.
void setSpritePriority(Actor* crate, int priority);

// ---- what tests and the other kinds read
CrateState crateState(Actor* crate);
uint8_t crateTilt(Actor* crate);
bool crateXrayed(Actor* crate);
uint8_t crateContents(Actor* crate);
const drune::anims::AnimState& crateAnim(Actor* crate);
// Its sprite's priority (0..3).
int crateSpritePriority(Actor* crate);
Actor* crateCarrier(Actor* crate);
int32_t spawnerId(Actor* crate);

// ---- the shared arrow
void initCrateArrow();
void destroyCrateArrow();
void updateCrateArrow();
void prepDrawCrateArrow();

void moduleInit();

}  // namespace actors::crates
