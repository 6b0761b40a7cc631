// The segmented worm and its nest. When the player comes near, a chain of
// fourteen parts (a tip, the head and twelve body parts) slides out of the
// nest along one of the level's polylines and reaches toward the player:
// the closer the player, the farther it reaches. Touching any part hurts;
// the body parts can be stood on. A shot bursts a body part (the gap closes,
// the worm is pushed back); a shot on the head makes it flinch and pushes it
// back further. A head pushed home within 20 frames of the last hit or burst
// beats the worm for good: the nest spits five shards and becomes an
// entrance that swallows shots and takes the player to the destination its
// entity names; the player comes out of the destination nest in the mini
// form.
//
// Three kinds: the nest ("BollyNest", the spawned one) owns the worm record
// and makes the head ("BollyHead") and six segments ("BollySegment", two body
// parts each), which carry the parts' collision, hits and drawing.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/lib/lcoro.h"
#include "drune/types.h"
#include "actors/prop.h"
#include "systems/actors.h"
#include "systems/leveldata.h"

namespace actors::bolly {

using drune::anims::AnimState;
using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::ActorRef;
using systems::levels::SpawnInfo;

extern const ActorImpl BollyNestImpl;
extern const ActorImpl BollyHeadImpl;
extern const ActorImpl BollySegmentImpl;

inline constexpr int kParts = 14;     // 0 the tip, 1 the head, 2..13 the body
inline constexpr int kSegments = 6;   // segment k holds parts 2k + 2 and 2k + 3
inline constexpr int kWorms = 4;      // nests alive at once
inline constexpr int kSlotsNeeded = 8;  // the nest and its seven actors
inline constexpr int32_t kMaxStep = 768;  // the tip's most in a frame (24.8)

enum PartKind : uint8_t { pkNone = 0, pkHead = 1, pkRing = 2, pkPlain = 3 };
enum PartState : uint8_t { psIn = 0, psOut = 1, psHit = 2, psFinished = 3 };
enum WormMode : uint8_t { wmActive = 0, wmGone = 1 };

// Spawn word: bit 0 mirrored, bits 2-10 the polyline, bits 11-20 the reach (px).
inline bool mirroredOf(uint32_t param) { return param & 1; }
inline uint32_t polylineOf(uint32_t param) { return param >> 2 & 0x1FF; }
inline int64_t reachOf(uint32_t param) { return param >> 11 & 0x3FF; }

struct WormPart {
    uint8_t kind = pkNone;
    uint8_t state = psIn;
    int16_t tile = -1;  // first sprite tile while it holds them
    uint8_t bank = 0;
    bool hflip = false;  // ring parts only
    Vec2f targetPos{};   // centre, 24.8
    Vec2f shownPos{};    // drawn and collided centre, eased toward targetPos
    AnimState anim{};
    uint16_t graphic = 0;
    uint16_t burstTimer = 0;
    bool operator==(const WormPart&) const = default;
};

struct Worm {
    WormPart parts[kParts]{};
    uint8_t mode = wmActive;
    int64_t reach = 0;         // px
    int32_t retreatQueue = 0;  // push-back still to come, 24.8
    int32_t retreat = 0;       // push-back taken off the target, 24.8
    int64_t hold = 0;          // frames before the push-back decays
    int64_t shardTimer = 0;    // the beaten nest's shards drop while it runs
    bool operator==(const Worm&) const = default;
};

struct BollyNest {
    static constexpr const ActorImpl* kind = &BollyNestImpl;
    int8_t pathIndex = 0;   // the polyline point the tip heads for, or last passed
    uint16_t polylineId = 0;
    int32_t pathOffsetX = 0, pathOffsetY = 0;  // px added to every polyline point
    prop::SpriteWords nestWords{};  // priority 2, or 1 while the player is at its mouth
    prop::SpriteWords lipWords{};   // drawn in front of the mouth, priority 3
    bool held = false;      // tiles and palette
    bool uploadPending = true;
    bool mirrored = false;
    ActorRef head;
    int8_t worm = -1;       // index of its worm record
    int32_t maxStep = kMaxStep;
    int32_t progress = 0;   // path length the tip has travelled out, 24.8
    int32_t target = 0;     // path length it should be at, 24.8
    Vec2f lip{};            // the lip's top-left, 24.8
    uint8_t shardsDropped = 0;
    bool mouthLeft = true;  // the player has been out of the mouth since it came out of it
};

struct BollyHead {
    static constexpr const ActorImpl* kind = &BollyHeadImpl;
    uint8_t parts[2] = {0, 1};
    bool dead = false;
    bool started = false;   // drawn only after its first update
    uint16_t angle = 0;     // 0x10000 a turn
    int32_t dirX = 0, dirY = 0;
    ActorRef firstSegment;
    ActorRef nest;
    int8_t worm = -1;
};

struct BollySegment {
    static constexpr const ActorImpl* kind = &BollySegmentImpl;
    uint8_t parts[2] = {};
    bool dead = false;
    bool started = false;
    ActorRef next;
    int64_t rideTop = 0;
    int8_t worm = -1;
};

struct State {
    Worm worms[kWorms]{};
    bool used[kWorms] = {};
    bool operator==(const State&) const = default;
};
extern State state;

void moduleInit();

// ---- the nest's parts and its spawn

// The spawn hook: the nest's two cell kinds beside it (98 above, 99 below),
// in the two columns the mirroring picks.
void prepareBollyNestSpawn(const SpawnInfo* info);
// A nest whose polyline the level has, with at least one point (else it is
// logged and not made).
bool bollyNestIsSound(const SpawnInfo* info);

// A part set up: kind, state in, both positions, rest animation, graphic,
// tiles and palette (kinds 1 to 3).
void init(WormPart& part, uint8_t kind, Vec2f position);
// The part's 16 x 16 box (left, top, right, bottom in px) while it is out;
// else the empty box, which a union ignores.
void getHitbox(const WormPart& part, int64_t box[4]);
// The union of a segment's two parts' boxes.
void getTotalHitbox(Actor* segment, int64_t box[4]);
// The worm record of a nest, head or segment; nil when it has none.
Worm* wormOf(Actor* actor);
// The player runs into the beaten nest and the scene goes to `destination`.
void doEnterBollyNest(Actor* nest, uint32_t destination);

// ---- the scripts

void EnterBollyNest(drune::lib::lcoro::Coro&);
void LeaveBollyNest(drune::lib::lcoro::Coro&);

}  // namespace actors::bolly
