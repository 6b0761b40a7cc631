// The shard box: a chest of shards. Hits (whatever their kind) take its 12
// health and make it hop away; the last one bursts it open: the lid flies
// off, the box is broken for good in the save (every box counts towards an
// achievement) and it pours its shards out, a big one or a cluster of two a
// frame, ten more than its amount. A box broken in the save is made open. A
// ceiling box hangs upside down: it falls upward and pours downward. One box
// of the prison holds the player's seized things: opening it starts the
// script that hands them back.
//
// The returned items are that script's: a picture of one of the player's
// things drifting out of the box, homing on the player when the script says
// so, and taken in with a white flash.
//
// Spawn parameter: bit 0 mirrored, bit 1 on the ceiling, bits 2-9 the box's
// number, bits 10-25 its amount, bit 26 it hands back the player's things.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/anims.h"
#include "systems/actors.h"

namespace actors::shardbox {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ShardBoxImpl;
extern const ActorImpl RecoveredPlayerItemImpl;

enum BoxState : uint8_t {
    bxClosed = 0,
    bxHurt = 1,
    bxOpen = 2,
    bxBursting = 3,
};

inline constexpr uint32_t kMirrored = 1u << 0;
inline constexpr uint32_t kOnCeiling = 1u << 1;
inline constexpr uint32_t kGivesItemsBack = 1u << 26;
inline constexpr uint32_t kHitFlags = 0x40014;
constexpr uint32_t boxParam(uint8_t number, uint16_t amount, bool ceiling = false, bool givesItemsBack = false) {
    return (ceiling ? kOnCeiling : 0u) | uint32_t{number} << 2 | uint32_t{amount} << 10 |
           (givesItemsBack ? kGivesItemsBack : 0u);
}

struct ShardBox {
    static constexpr const ActorImpl* kind = &ShardBoxImpl;
    int32_t vx = 0, vy = 0;  // 24.8 per frame
    prop::SpriteWords words{};
    drune::anims::AnimState anim{};
    uint8_t state = bxClosed;
    uint8_t givesItemsBack = 0;
    uint8_t ceiling = 0;
    uint8_t boxNumber = 0;
    int64_t health = 12;
    int64_t amount = 0;
    int64_t shardsLeft = 0;  // still to pour
    int32_t lidVx = 0, lidVy = 0;
};

ShardBox& dataOf(Actor* box);
// Enters a state with its animation; open and bursting take no more hits.
void setState(Actor* box, uint8_t state);
// Bursts it open: the save, the lid, the shake and flash, the pour, and the
// script of the box that hands things back.
void open(Actor* box);

// ---- the returned items

enum ItemState : uint8_t {
    itDrifting = 0,
    itHoming = 1,
    itAbsorbed = 2,
};

struct RecoveredPlayerItem {
    static constexpr const ActorImpl* kind = &RecoveredPlayerItemImpl;
    int32_t vx = 0, vy = 0;
    uint8_t state = itDrifting;
    int8_t absorbStep = -4;  // -3 when taken in, counting up to 6
    prop::SpriteWords words{};
    drune::anims::AnimState anim{};
    int32_t bobSpeed = 0, bob = 512;  // the bob's offset added to the drawn y, 24.8
    int32_t matrix[4] = {256, 0, 0, 256};  // the stretch as it is taken in
    int16_t whiteBank = -1;  // its own all-white bank once taken in
};

RecoveredPlayerItem& itemOf(Actor* item);
// The script's moves: the picture it shows, a push, homing.
void setItemAnim(Actor* item, uint16_t anim);
void setItemVelocity(Actor* item, int32_t vx, int32_t vy);
void homeOnPlayer(Actor* item);

}  // namespace actors::shardbox
