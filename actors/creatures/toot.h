// The toots: small horn-nosed creatures of the music plain that sleep until
// a speaker of their colour blasts, then wake, toot and walk to the speaker
// that called them, hopping over gaps; zoo walls stop them and they weigh
// floor switches down while they stand on them. The first toot of each
// colour to reach the tower point takes its place on the tower (its quest
// bit set, the arrival script started); a later one of a colour already
// found dives into the ground and is gone. Scripts make the toots on the
// tower wake, turn and toot through the operations below.
//
// Spawn parameter: bits 10-12 the colour (0, 1, 2), bit 13 already on the
// tower (the level's records for the tower places carry it).
#pragma once

#include <cstdint>

#include "actors/creature.h"

namespace actors::toot {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl TootImpl;

enum TootState : uint8_t { tsAsleep = 0, tsWaking = 1, tsIdle = 2, tsWalking = 3, tsTooting = 4, tsVanishing = 5 };

inline constexpr int kColours = 3;
inline constexpr uint32_t kOnTowerBit = 1u << 13;
constexpr uint32_t tootParam(uint32_t colour, bool onTower = false) {
    return (colour & 7) << 10 | (onTower ? kOnTowerBit : 0u);
}

// The tower point (pixels): a toot whose centre x and bottom lie in these
// ranges has reached the tower.
inline constexpr int64_t kTowerLeft = 1084, kTowerRight = 1092, kTowerTop = 540, kTowerBottom = 548;

struct Toot : creature::Creature {
    static constexpr const ActorImpl* kind = &TootImpl;
    uint8_t called = 0;       // face the target on the next walking frame
    uint8_t onFloor = 0;
    uint8_t turning = 0;      // a turn is playing
    uint8_t arrived = 0;      // on the tower
    uint8_t held = 0;         // the playing animation must finish first
    int64_t variant = 0;      // the colour
    int64_t airFrames = 0;    // updates without floor contact
    int32_t targetX = 0;      // 24.8, where it walks to
};

void setState(Actor* toot, uint8_t state);
// Asleep: it wakes; otherwise nothing.
void wake(Actor* toot);
// Unless it is on the tower: it walks to x (24.8) and turns to face it.
void call(Actor* toot, int32_t x);
// It rises, toots and settles.
void toot(Actor* toot);
void setHflip(Actor* toot, bool flip);
// Its centre lies less than `distance` (24.8) from its target.
bool atTarget(Actor* toot, int32_t distance);

Toot& dataOf(Actor* toot);
int64_t colourOf(Actor* toot);
bool isAsleep(Actor* toot);
// The toot that last reached the tower (what the arrival script reads), or nil.
Actor* lastFinishedToot();

}  // namespace actors::toot
