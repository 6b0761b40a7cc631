// The bear duo's fight over the acid pit: an engine system that runs it
// through its phases. It owns the seven falling platforms over the pit,
// gives the two bears their patterns phase by phase (a grenadier and a
// shooter, then the other way round, then both guarding their sides in the
// finale), teleports them out while homing missiles chase the player and
// back in, counts the fight down on the boss health bar, drops every
// platform when a bear is beaten, keeps the camera between the player and
// the bears, and starts the fight's end script when the last bear falls.
//
// The bears can only be hurt by a platform landing on them or by a charge
// shot: the player beats one by standing on a platform over it until the
// platform falls. Only a beating after the phase's platforms have all come
// back counts.
//
// The fight's script opens it, creates the bears (bear A Dravik, bear B
// Kestrin) and assigns them, shows a bar of 20 and enters phase 1 (or the
// finale when the fight is resumed). The level's scene change closes it;
// the bears go with it, the platforms stay.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::ostrovanboss {

using systems::actors::Actor;
using systems::actors::ActorRef;

inline constexpr int kPlatforms = 7;
inline constexpr int64_t kFightHealth = 20;
inline constexpr int kPhases = 6;

enum Phase : uint8_t {
    phWaiting = 0,
    phGrenadierAndShooter = 1,  // bear B can be beaten
    phMissiles = 2,             // the bears away
    phSwapped = 3,              // bear A can be beaten
    phMissilePairs = 4,
    phFinale = 5,               // either bear
};

// The fight's fixed points (pixels): the platforms' spawn points, left to
// right, and their sizes (falling-platform parameter bits 2-5); the missiles'
// start row and the finale's two spawns.
extern const drune::types::Vec2i ovfpPoints[kPlatforms];
extern const uint8_t ovfpKinds[kPlatforms];
// Phase times (frames) by phase x 3 + difficulty; missile intervals by difficulty.
extern const int64_t maxPhaseTimes[kPhases * 3];
extern const int64_t missileIntervals[3];
inline constexpr int32_t kMissileRow = 752;
inline constexpr drune::types::Vec2i ptOstrovanMissileSpawnL = {96, 752};
inline constexpr drune::types::Vec2i ptOstrovanMissileSpawnR = {336, 752};

// The fight, while the coordinator is open.
struct Fight {
    uint8_t phase = phWaiting;
    ActorRef bearA;
    ActorRef bearB;
    ActorRef platforms[kPlatforms];
    int64_t missileTimer = 0;  // frames until the next missile
    int64_t phaseTime = 0;     // frames left of the phase
    int64_t health = 0;
    int64_t finaleTimer = 0;   // frames until the go signal passes to the other bear
    bool toggle = false;       // missile sides and the finale's go signal take turns by it
    bool endScriptPending = false;  // won while a script ran: started once it ends
    bool operator==(const Fight&) const = default;
};

struct State {
    drune::systems::System* ostrovanBossCoordinator = nullptr;
    // Set while the coordinator is open (a bear's daze is shorter then).
    bool ostrovanBossFightActive = false;
    Fight fight = {};
    bool operator==(const State&) const = default;
};
extern State state;

// Opens the coordinator in phase 0 with its seven platforms away, the
// ship-dust pictures loaded and the health at 20.
void openOstrovanBossCoordinator();
void assignActors(Actor* bearA, Actor* bearB);
void setOstrovanPhase(uint8_t phase);
// The finale, with 60 frames before the first bear can be beaten.
void skipToOstrovanFinale();
// Both bears hidden.
void hideActors();
// The look and sound of the bears teleporting: a flash, tall dust at both,
// a shake and the sound (157 in, 158 out).
void teleportEffects(uint16_t sound);
// The coordinator is open and the fight under way (phase not 0).
bool inBearsFight();

// The system's close (the level's scene change calls it).
void ostrovanBossCoordinator_close(drune::systems::System* sys);

void moduleInit();

}  // namespace actors::ostrovanboss

void openOstrovanBossCoordinator();
