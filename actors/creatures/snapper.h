// The snapper: a caterpillar made of a head and a chain of body segments,
// each its own actor. The head walks the ground and writes where it has been
// into the chain's path; every body segment replays that path a fixed number
// of steps behind, so the chain keeps to the head's track exactly.
//
// A snapper may lie hidden as a flower until a player comes within 60 px at
// its height; then it rears up and its segments come out of the ground one
// every 16 frames. A hit on any segment makes the whole chain angry: it
// rears up and roars in a wave running out from that segment, then runs
// faster and turns only at walls, until its anger has run out at a wall.
// Jumping on a segment bounces the player and angers the chain (a stomp on
// an angry one renews its anger); touching one otherwise hurts. A body
// segment killed closes the gap behind it; a head killed hands the lead to
// the next segment. The last segment alone can be captured. Shrunk, the
// chain's white silhouettes shrink along its own path, scaled about the
// head, into a chain of mini snappers that walks on.
//
// spawnParam: bit 0 faces left, bit 2 starts hidden as a flower, bits 3-8
// the segments including the head (at most 16; more are cut to 16 with a
// log line), bit 9 a body segment (the head's own).
//
// The mini snapper is the small form: slower, it hurts only a shrunk player,
// a stomp angers it but never renews its anger, and it cannot be captured
// or shrunk. It is made only by the shrink.
#pragma once

#include <cstdint>

#include "actors/creature.h"
#include "systems/actors.h"

namespace actors::snapper {

using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::ActorRef;

extern const ActorImpl SnapperImpl;
extern const ActorImpl MiniSnapperImpl;
extern const ActorImpl SnapperShrinkEffectImpl;
extern const creature::Kind kSnapper;
extern const creature::Kind kMiniSnapper;

inline constexpr int kPathLength = 256;   // points of a chain's path
inline constexpr int kMaxSegments = 16;   // of a chain, the head among them
inline constexpr int kMaxChains = 24;     // chains (and shrinking chains) at once
inline constexpr int kSegmentSpacing = 16;  // path points between two segments
inline constexpr int64_t kHealth = 12;
inline constexpr int64_t kMiniHealth = 6;
inline constexpr uint16_t kAngerTime = 50;
inline constexpr uint16_t kHitCooldown = 5;
inline constexpr uint16_t kStompCooldown = 5;
inline constexpr uint16_t kEmergeInterval = 16;
inline constexpr uint16_t kKeepAlive = 10;  // frames a segment in the far bounds keeps its chain
inline constexpr int64_t kHurtTime = 20;
inline constexpr int kSpecies = 8;
inline constexpr uint16_t kSfxAngry = 11;
inline constexpr uint16_t kSfxStomp = 130;
inline constexpr uint32_t kBodySegmentBit = 0x200;
inline constexpr uint32_t kDisguisedBit = 0x4;
inline constexpr uint32_t kFlags = 0x344014;          // shots, slash, shrink, drill, blocks, platforms
inline constexpr uint32_t kEmergedFlags = 0x144014;   // the same but falling platforms
inline constexpr uint32_t kMiniFlags = 0x341014;      // never despawned, never shrunk
inline constexpr uint32_t kDyingFlags = 0x2;

// The snapper's states.
enum SnapperState : uint8_t {
    ssDisguised = 0,
    ssEmerging = 1,
    ssHurt = 2,
    ssFollowing = 4,
    ssWalking = 5,
    ssTurning = 6,
    ssRoaring = 7,
    ssGettingAngry = 8,
    ssCalming = 9,
    ssBecomingHead = 10,
};
// The mini snapper's.
enum MiniState : uint8_t {
    msHurt = 0,
    msFollowing = 2,
    msWalking = 3,
    msTurning = 4,
    msRoaring = 5,
    msGettingAngry = 6,
    msCalming = 7,
    msBecomingHead = 8,
};

// One point of the path: a body's top-left from the chain's origin, pixels.
struct PathPoint {
    int16_t x = 0, y = 0;
    bool operator==(const PathPoint&) const = default;
};

// What the segments of one chain share, held by each of them and by a
// shrink effect; free again once the last holder lets go.
struct Chain {
    ActorRef head, tail;
    int32_t originX = 0, originY = 0;  // the head's top-left when the chain began, pixels
    uint8_t writeIndex = 0;            // the next slot of the path
    uint16_t stompCooldown = 0, angerTimer = 0, hitCooldown = 0, keepAlive = 0;
    uint16_t segmentCount = 0;  // segments the chain should have
    uint16_t createdCount = 0;  // segments made so far
    uint16_t spawnTimer = 0;
    bool angry = false;
    PathPoint path[kPathLength] = {};
    PathPoint shrinkStart[kMaxSegments] = {}, shrinkEnd[kMaxSegments] = {};  // body top-lefts, pixels
    int32_t holders = 0;  // 0: the entry is free
    bool operator==(const Chain&) const = default;
};
struct Chains {
    Chain chain[kMaxChains] = {};
    bool operator==(const Chains&) const = default;
};
extern Chains chains;

// A segment of either kind.
struct Segment : creature::Creature {
    int8_t bob = -5, bobTarget = -5, bobDelay = 0;  // the sprite's vertical offset, pixels
    bool dying = false;
    uint16_t followDelay = 0, followTarget = 0;     // path points behind the newest
    ActorRef next, prev;                            // toward the tail, toward the head
    int16_t chain = -1;
};
struct Snapper : Segment {
    static constexpr const ActorImpl* kind = &SnapperImpl;
    static constexpr const creature::Kind* shape = &kSnapper;
};
struct MiniSnapper : Segment {
    static constexpr const ActorImpl* kind = &MiniSnapperImpl;
    static constexpr const creature::Kind* shape = &kMiniSnapper;
};

// ---- the chain's shared data

// A free entry held once, or -1 when every entry is taken.
int16_t newChain();
void holdChain(int16_t id);
void releaseChain(int16_t id);
Chain& chainOf(int16_t id);
int64_t freeChains();
// Writes a body's top-left as the newest point.
void recordPoint(Chain& c, const drune::types::Body& body);
// The point n steps back (1: the newest), pixels.
Vec2i pointBack(const Chain& c, int n);
// A body segment stands on the point `lag` steps back, its sprite words
// turned the way it moved across (kept when it moved only up or down); one
// inside the spawner's far bounds keeps the chain alive kKeepAlive frames more.
void followPath(Actor* a, prop::SpriteWords& words, Chain& c, int lag);

// ---- segments

// The segment record of an actor of either kind.
Segment& segmentOf(Actor* a);
bool isHead(Actor* a);
// The segments from the head to the tail.
int chainLength(Actor* head);
// The number of segments a spawnParam asks for, cut to 16.
uint16_t segmentsOf(uint32_t param);

// The mini segment i of a shrunk chain, at its place on the scaled path,
// linked after `previous`; none when the pool is full.
Actor* createMiniSnapper(int16_t chain, int i, Actor* previous, uint32_t param);

// The chain's anger: when it rises, sound 11; each segment that is not
// hurt rears up (or calms), the one given first and the others after it in
// a wave by their distance, both ways along the chain.
void applyAngriness(Actor* a, bool angry);

void moduleInit();

}  // namespace actors::snapper
