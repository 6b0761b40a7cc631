// The crash site's props: the wrecked ship (placed by the level, four
// sprites), a broken wing that scripts move and detach, the hero lying after
// the crash, and small tossed items that bounce about and, in collect mode,
// home in on the player and are picked up.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/anims.h"
#include "systems/actors.h"

namespace actors::brokenship {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl BrokenShipImpl;
extern const ActorImpl BrokenWingImpl;
extern const ActorImpl CrashedMaxImpl;
extern const ActorImpl TossedItemImpl;

struct BrokenShip {
    static constexpr const ActorImpl* kind = &BrokenShipImpl;
    int32_t vx = 0;
    int32_t vy = 0;
    drune::anims::AnimState anim = {};
    int16_t tiles[4] = {-1, -1, -1, -1};  // the four parts' first tiles
    uint8_t dirty = 1;
    int32_t bank = 0;
};

struct BrokenWing {
    static constexpr const ActorImpl* kind = &BrokenWingImpl;
    int32_t vx = 0;
    int32_t vy = 0;
    drune::anims::AnimState anim = {};
    prop::SpriteWords words = {};
    uint8_t detached = 0;  // set by the script: the torn-off half
};

struct CrashedMax {
    static constexpr const ActorImpl* kind = &CrashedMaxImpl;
    int32_t vx = 0;
    int32_t vy = 0;
    prop::SpriteWords words = {};
    drune::anims::AnimState anim = {};
};

struct TossedItem {
    static constexpr const ActorImpl* kind = &TossedItemImpl;
    int32_t vx = 0;
    int32_t vy = 0;
    drune::anims::AnimState anim = {};
    prop::SpriteWords words = {};
    int32_t spinCarry = 0;
    uint8_t collect = 0;  // set by the script: home in and be picked up
    uint8_t homing = 0;
};

BrokenShip& brokenShipOf(Actor* actor);
BrokenWing& wingOf(Actor* actor);
CrashedMax& crashedOf(Actor* actor);
TossedItem& itemOf(Actor* actor);

}  // namespace actors::brokenship
