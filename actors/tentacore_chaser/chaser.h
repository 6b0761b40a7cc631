// The chasing tentacle core: the boss's invulnerable twin that hunts the
// player through a long level. It stalks above the player, charges along the
// floor through obsidian blocks, and whenever the player has stood in the
// open (exposed cells) it rises and drops a block through a shade beam on
// that spot. A charge that smashes the marked block (code 9) ends the chase:
// the death callback runs and the chaser stays stunned for good.
#pragma once

#include <cstdint>

#include "actors/tentacore/tentacore.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::tentacore_chaser {

using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl TentacoreChaserImpl;
extern const ActorImpl TentacoreChaserShadeBeamImpl;

enum ChaserState : uint8_t {
    csWaiting = 0,
    csHovering = 1,
    csStalking = 2,
    csLiningUp = 3,
    csRegrouping = 4,
    csRising = 5,
    csAbove = 6,
    csDropping = 7,
    csTrembling = 8,
    csReleasing = 9,
    csDrifting = 10,
    csWindingUp = 11,
    csCharging = 12,
    csStunned = 13,
    csStunnedForGood = 14,
    csSettling = 15,
    csDying = 16,
};
enum Attack : uint8_t { atNone = 0, atCharge = 1, atDrop = 2 };

// Collision kinds of the chase's level: the open, where blocks are dropped on
// the player; a passage that keeps what was last seen; shelter from attacks.
inline constexpr uint8_t kExposedCell = 125, kKeepCell = 122, kShelterCell = 136;
// The code of the level block whose smashing ends the chase.
inline constexpr uint8_t kMarkedBlockCode = 9;

struct State {
    Actor* curTentacoreChaser = nullptr;
    bool canDropObsidian = false;
    int32_t lastPlayerExposedX = 0;  // 24.8
    int32_t lastPlayerFloorY = 0;    // 24.8
    uint8_t attackPattern = atNone;
    bool operator==(const State&) const = default;
};
extern State state;

// Starts the chase: hovering, the beams' picture and the effect opened.
void startFight(Actor* chaser);
// What scripts set before a chase: the point it steers towards (pixels) and
// which way it faces (both sprites).
void setGuideTarget(Actor* chaser, Vec2i pixels);
void faceLeft(Actor* chaser);
// Stores a state and applies its entry (timer, animation, sound, stun).
void setState(Actor* chaser, uint8_t state);
// The level's triggers: keep the chaser to the player's left, or not.
void chaserForceLeftEnable();
void chaserForceLeftDisable();
// The camera's extra focus, a fifth of the way from the player to the chaser.
void chaserCameraShenanigans();
// The first solid or one-way cell's top in the column of x, scanning down
// from the row of y at most 30 rows (then the last row scanned), pixels.
int64_t getFloorY(Vec2i point);
void guideTowards(Actor* chaser, Vec2i target, int32_t accel, int32_t damping);
void approachLinear(Actor* chaser, Vec2i target, int32_t step);
// A boss rock that catches up with the chaser strikes it.
void strike(Actor* chaser);

// What tests read.
struct ChaserView {
    uint8_t state;
    int16_t timer;
    bool forceLeft, facingRight, dazed;
    uint16_t anim;
    Vec2i vel, target;
};
ChaserView chaserView(Actor* chaser);
actors::tentacore::BeamView beamView(Actor* beam);

void moduleInit();

}  // namespace actors::tentacore_chaser
