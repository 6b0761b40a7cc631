// The zoo's scan bot: it idles, rolls about its exhibit with a speed ramp,
// turns at walls, ledges, slopes it cannot climb and obstructive actors, and
// scans seven cells ahead for the player. One it keeps seeing makes it
// transform into its armed form and fire bursts of three zaps, which are
// only heard: nothing is hit in the zoo. When the player has gone it
// transforms back and looks around a few times before it settles.
//
// spawnParam: bit 0 faces right.
#pragma once

#include <cstdint>

#include "actors/robots/robots.h"

namespace actors::zoo_scanbot {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ZooScanBotImpl;

enum ZooScanBotState : uint8_t {
    zsIdle = 0,
    zsTurning = 1,
    zsWalking = 2,
    zsScanning = 4,
    zsLooking = 5,
    zsTransforming = 6,
    zsArmed = 7,
    zsCharging = 8,
    zsFiring = 9,
    zsTransformingBack = 10,
};

inline constexpr int kSpecies = 14;
inline constexpr uint32_t kFlags = 0x200800;
inline constexpr uint16_t kSfxZap = 73;
inline constexpr int32_t kTopSpeed = 768;
inline constexpr int32_t kDustFall = 760;  // a landing faster than this raises dust

struct ZooScanBotData : actors::robots::RobotBody {
    static constexpr const ActorImpl* kind = &ZooScanBotImpl;
    uint8_t state = zsIdle;
    int64_t timer = 0;
    int64_t sightings = 0;   // frames of sighting still needed before it transforms
    int64_t repeats = 0;     // look-arounds left while scanning; zaps left while firing
    bool turnPending = false;
    int32_t ramp = 0;        // extra acceleration or braking per frame, 24.8
};

ZooScanBotData& dataOf(Actor* a);
void setState(Actor* a, uint8_t state);
bool checkSeenPlayer(Actor* a);
bool shouldTurn(Actor* a);
bool facingLeft(Actor* a);

}  // namespace actors::zoo_scanbot
