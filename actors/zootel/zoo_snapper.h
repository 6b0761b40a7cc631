// The zoo's snapper: a long burrowing creature made of a head and a chain
// of body segments, each its own actor of this kind. The head crawls to and
// fro over its exhibit's floor writing where it has been into the path ring
// the chain shares (the snappers' chain record); each segment replays that
// path a fixed number of frames behind. A buried snapper lies dormant under
// the flower's leaves until the player comes near, then the head rises and
// the segments come out of the ground one every 16 frames. It never
// attacks. The spawner knows only the head: when the head goes, the whole
// chain goes with it.
//
// spawnParam: bit 0 faces left, bit 2 buried, bits 3-8 the parts (the head
// among them), bit 9 a segment of a head's making.
#pragma once

#include <cstdint>

#include "actors/creature.h"

namespace actors::zoo_snapper {

using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::ActorRef;

extern const ActorImpl ZooSnapperImpl;

enum ZooSnapperState : uint8_t {
    znDormant = 0,
    znEmerging = 1,
    znFollowing = 4,
    znCrawling = 5,
    znTurning = 6,
};

inline constexpr int kSpecies = 8;
inline constexpr uint8_t kHeadLayer = 120;
inline constexpr uint32_t kAwakeFlags = 0x100000;
inline constexpr uint32_t kGoingFlags = 0x2;
inline constexpr uint32_t kBuriedBit = 0x4, kSegmentBit = 0x200;
inline constexpr int kMaxParts = 63;  // what bits 3-8 hold
inline constexpr uint16_t kGrowInterval = 16;

constexpr uint32_t param(int parts, bool buried, bool faceLeft = false) {
    return (faceLeft ? 1u : 0u) | (buried ? kBuriedBit : 0u) | static_cast<uint32_t>(parts & 0x3F) << 3;
}
// How far behind the head's path the i-th part runs (the head counts as the 0th).
constexpr uint16_t lagOf(int i) { return static_cast<uint16_t>(16 * i + 4); }
// The layer of part i made with the head: each lower than the one before
// by i, down to 0 and no further (so the tail never draws over the head).
constexpr uint8_t layerOf(uint8_t before, int i) { return static_cast<uint8_t>(before > i ? before - i : 0); }

struct ZooSnapperData : creature::Creature {
    static constexpr const ActorImpl* kind = &ZooSnapperImpl;
    int8_t yOffset = -5, targetY = -5, offsetDelay = 0;  // the sprite's vertical offset, pixels
    bool destroyRequest = false;  // the head went: this part goes at its next update
    uint16_t lag = 0, targetLag = 0;
    ActorRef next, prev;          // toward the tail, toward the head
    int16_t chain = -1;           // the chain record, held once by each part
};

ZooSnapperData& dataOf(Actor* a);
bool isHead(Actor* a);
bool isTail(Actor* a);
bool facingLeft(Actor* a);

}  // namespace actors::zoo_snapper
