// The zoo's maintenance bot: a hovering robot that flies to and fro along a
// polyline of its level, stopping at the nodes its stop mask marks to look
// around a few times. It has no drill form here and never attacks.
//
// spawnParam: bit 0 faces right, bits 2-10 the polyline, bits 11-26 the stop
// mask (bit n: stop at every node whose index mod 16 is n).
#pragma once

#include <cstdint>

#include "actors/creature.h"

namespace actors::zoo_maintenancebot {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ZooMaintenanceBotImpl;

enum ZooMaintenanceBotState : uint8_t {
    zmStopped = 0,
    zmTravelling = 1,
    zmLooking = 2,
    zmTurning = 3,
};

inline constexpr int kSpecies = 15;
inline constexpr uint32_t kFlags = 0x200000;
inline constexpr int64_t kStopTime = 60;
// Within this distance of a node on both axes (24.8) the robot has arrived:
// a stop node, then any other node.
inline constexpr int32_t kStopReach = 1280, kPassReach = 2048;

constexpr uint32_t param(bool facingRight, uint32_t polyline, uint32_t stopMask) {
    return (facingRight ? 1u : 0u) | (polyline & 0x1FF) << 2 | (stopMask & 0xFFFF) << 11;
}

struct ZooMaintenanceBotData : creature::Creature {
    static constexpr const ActorImpl* kind = &ZooMaintenanceBotImpl;
    int64_t looksLeft = 0;  // look-arounds still to do at this stop
    uint64_t polyline = 0;
    int64_t node = 0;       // the point it travels to
    bool forward = true;    // the node index rises
    bool turnCheck = false; // check the facing once on the next travelling update
    bool refused = false;   // made on a polyline the level does not have: gone at once
    uint16_t stopMask = 0;
};

ZooMaintenanceBotData& dataOf(Actor* a);
void setState(Actor* a, uint8_t state);
// The next node to and fro: past either end the way reverses.
void nextPolyNode(Actor* a);
bool facingRight(Actor* a);

}  // namespace actors::zoo_maintenancebot
